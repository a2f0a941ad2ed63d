#include "base/vector_path.h"

#include <cstdlib>
#include <cstring>

namespace vx {

namespace {

VectorPath choosePath() {
    const char* plain = std::getenv("VANTORIX_PLAIN");
    if (plain != nullptr && std::strcmp(plain, "1") == 0) return VectorPath::Plain;
#if defined(__x86_64__) && defined(__GNUC__)
    // GCC and clang alike answer from the processor's own feature bits.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? VectorPath::Avx2 : VectorPath::Sse2;
#else
    return VectorPath::Plain;
#endif
}

}  // namespace

VectorPath vectorPath() {
    static const VectorPath chosen = choosePath();
    return chosen;
}

}  // namespace vx
