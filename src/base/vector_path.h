// Which build of the loops that have a vector form runs, chosen once per process.
#pragma once

namespace vx {

// Plain: every loop a point at a time, as written. Sse2: the 128-bit lanes that
// every x86-64 has. Avx2: the 256-bit lanes as well, where the processor has them.
// Each gives the plain loop's results exactly.
enum class VectorPath { Plain, Sse2, Avx2 };

// The widest path this build and processor offer, or Plain when the environment
// variable VANTORIX_PLAIN is 1 (so that tests run the plain loops on any machine).
// Read at the first call and kept: it never changes while the program runs.
VectorPath vectorPath();

}  // namespace vx
