// Each of rotatePoint's six steps is a sum of two 16-bit products in 32 bits,
// wrapping, then divided by 1024 toward zero and cut to 16 bits. SSE2's
// multiply-add of 16-bit pairs (pmaddwd) forms exactly that sum: two products
// exact in 32 bits, added modulo 2^32 (the one sum that leaves 32 bits,
// 2 * 2^30, wraps as the scalar sum does). Steps that read the same two
// coordinates share one interleave, so eight points take twelve multiply-adds
// and a few shifts per result.
#include "base/turn_lanes.h"

#include "base/vector_path.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VX_TURN_LANES_AVX2 1
#endif

namespace vx {

namespace {

// The plain loop, and the tail the lanes leave.
void turnOneByOne(const Rotation& q, int16_t* x, int16_t* y, int16_t* z, int n) {
    for (int i = 0; i < n; ++i) {
        const Point16 r = rotatePoint(q, {x[i], y[i], z[i]});
        x[i] = r.x, y[i] = r.y, z[i] = r.z;
    }
}

#if defined(__SSE2__)

// The 16-bit factor pair (first, second) in every 32-bit lane, as pmaddwd pairs
// it with an interleaved (a, b): a * first + b * second.
__m128i factorPair(int16_t first, int16_t second) {
    return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(first)) |
                                               (static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16)));
}

// detail::scaled on four sums, each result sign-extended in its 32-bit lane: a
// negative sum gets 1023 added (truncation toward zero), and bits 10..25 of the
// biased sum are the low 16 bits of the quotient.
__m128i scaled4(__m128i sum) {
    const __m128i bias = _mm_and_si128(_mm_srai_epi32(sum, 31), _mm_set1_epi32(1023));
    return _mm_srai_epi32(_mm_slli_epi32(_mm_add_epi32(sum, bias), 6), 16);
}

// Eight results of scaled(a * first + b * second) from the pairs (a, b) held
// interleaved in lo (points 0..3) and hi (points 4..7).
__m128i step8(__m128i lo, __m128i hi, __m128i factors) {
    return _mm_packs_epi32(scaled4(_mm_madd_epi16(lo, factors)), scaled4(_mm_madd_epi16(hi, factors)));
}

#if defined(VX_TURN_LANES_AVX2)

// factorPair, scaled4 and step8 in 256 bits, for turnBy16.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i factorPair16(int16_t first, int16_t second) {
    return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(first)) |
                                                  (static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16)));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i scaled8(__m256i sum) {
    const __m256i bias = _mm256_and_si256(_mm256_srai_epi32(sum, 31), _mm256_set1_epi32(1023));
    return _mm256_srai_epi32(_mm256_slli_epi32(_mm256_add_epi32(sum, bias), 6), 16);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i step16(__m256i lo, __m256i hi, __m256i factors) {
    return _mm256_packs_epi32(scaled8(_mm256_madd_epi16(lo, factors)), scaled8(_mm256_madd_epi16(hi, factors)));
}

// The same steps sixteen points at a time, on the AVX2 path. The 256-bit
// interleaves, multiply-adds and packs work on each 128-bit half as the 128-bit
// ones do, so each half holds eight consecutive points exactly as turnBy8's loop
// does. Returns the points turned: whole steps of sixteen.
[[gnu::target("avx2")]] int turnBy16(const Rotation& f, int16_t* x, int16_t* y, int16_t* z, int n) {
    const __m256i fx1 = factorPair16(f.cb, f.negNb), fz1 = factorPair16(f.nb, f.cb);
    const __m256i frz = factorPair16(f.ca, f.negNa), fz2 = factorPair16(f.na, f.ca);
    const __m256i fxo = factorPair16(f.cc, f.nc), fyo = factorPair16(f.negNc, f.cc);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
        const __m256i py = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i));
        const __m256i pz = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + i));
        const __m256i xzLo = _mm256_unpacklo_epi16(px, pz), xzHi = _mm256_unpackhi_epi16(px, pz);
        const __m256i x1 = step16(xzLo, xzHi, fx1), z1 = step16(xzLo, xzHi, fz1);
        const __m256i zyLo = _mm256_unpacklo_epi16(z1, py), zyHi = _mm256_unpackhi_epi16(z1, py);
        const __m256i rz = step16(zyLo, zyHi, frz), z2 = step16(zyLo, zyHi, fz2);
        const __m256i xzLo2 = _mm256_unpacklo_epi16(x1, z2), xzHi2 = _mm256_unpackhi_epi16(x1, z2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(x + i), step16(xzLo2, xzHi2, fxo));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + i), step16(xzLo2, xzHi2, fyo));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(z + i), rz);
    }
    return i;
}

#endif

// Points first.. in steps of eight; returns where the steps end.
int turnBy8(const Rotation& f, int16_t* x, int16_t* y, int16_t* z, int first, int n) {
    // The pairs of rotatePoint: x1 = (x, z)(cb, -nb), z1 = (x, z)(nb, cb);
    // rz = (z1, y)(ca, -na), z2 = (z1, y)(na, ca); x' = (x1, z2)(cc, nc),
    // y' = (x1, z2)(-nc, cc).
    const __m128i fx1 = factorPair(f.cb, f.negNb), fz1 = factorPair(f.nb, f.cb);
    const __m128i frz = factorPair(f.ca, f.negNa), fz2 = factorPair(f.na, f.ca);
    const __m128i fxo = factorPair(f.cc, f.nc), fyo = factorPair(f.negNc, f.cc);
    int i = first;
    for (; i + 8 <= n; i += 8) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        const __m128i py = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i));
        const __m128i pz = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z + i));
        const __m128i xzLo = _mm_unpacklo_epi16(px, pz), xzHi = _mm_unpackhi_epi16(px, pz);
        const __m128i x1 = step8(xzLo, xzHi, fx1), z1 = step8(xzLo, xzHi, fz1);
        const __m128i zyLo = _mm_unpacklo_epi16(z1, py), zyHi = _mm_unpackhi_epi16(z1, py);
        const __m128i rz = step8(zyLo, zyHi, frz), z2 = step8(zyLo, zyHi, fz2);
        const __m128i xzLo2 = _mm_unpacklo_epi16(x1, z2), xzHi2 = _mm_unpackhi_epi16(x1, z2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), step8(xzLo2, xzHi2, fxo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + i), step8(xzLo2, xzHi2, fyo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(z + i), rz);
    }
    return i;
}

#endif

}  // namespace

void turnPoints(const Rotation& q, int16_t* x, int16_t* y, int16_t* z, int n) {
    int i = 0;
    [[maybe_unused]] const VectorPath path = vectorPath();
#if defined(VX_TURN_LANES_AVX2)
    if (path == VectorPath::Avx2) i = turnBy16(q, x, y, z, n);
#endif
#if defined(__SSE2__)
    if (path != VectorPath::Plain) i = turnBy8(q, x, y, z, i, n);
#endif
    turnOneByOne(q, x + i, y + i, z + i, n - i);
}

}  // namespace vx
