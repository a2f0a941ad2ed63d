// Fuzz target: one PCX file through the image loader.
#include <cstddef>
#include <cstdint>

#include "fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vx::fuzz::checkImageLoad(data, size, ".pcx");
    return 0;
}
