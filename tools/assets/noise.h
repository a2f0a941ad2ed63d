// Deterministic integer noise for the generated pictures: the same inputs give
// the same bytes on every machine.
#pragma once

#include <cstdint>

namespace vxa {

inline uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// 0..255 at a lattice point.
inline int lattice(int x, int y, uint32_t seed) { return static_cast<int>(hash(x, y, seed) & 0xFF); }

// Value noise 0..255, smooth over cells of `cell` pixels; wraps every `period` cells
// (0: no wrap) so textures tile.
inline int smoothNoise(int x, int y, int cell, uint32_t seed, int period = 0) {
    auto fl = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int cx = fl(x, cell), cy = fl(y, cell);
    const int fx = x - cx * cell, fy = y - cy * cell;
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    const int a = lattice(wrap(cx), wrap(cy), seed), b = lattice(wrap(cx + 1), wrap(cy), seed);
    const int c = lattice(wrap(cx), wrap(cy + 1), seed), d = lattice(wrap(cx + 1), wrap(cy + 1), seed);
    // Smoothstep weights in 0..cell*cell*... kept in integers.
    auto ease = [cell](int f) { return (3 * f * f * cell - 2 * f * f * f) ; };  // 0..cell^3
    const int wx = ease(fx), wy = ease(fy), full = cell * cell * cell;
    const int64_t top = int64_t{a} * (full - wx) + int64_t{b} * wx;
    const int64_t bottom = int64_t{c} * (full - wx) + int64_t{d} * wx;
    return static_cast<int>((top * (full - wy) + bottom * wy) / (int64_t{full} * full));
}

// Two octaves of value noise, 0..255.
inline int cloudNoise(int x, int y, int cell, uint32_t seed, int period = 0) {
    return (smoothNoise(x, y, cell, seed, period) * 2 +
            smoothNoise(x, y, cell / 2 > 0 ? cell / 2 : 1, seed + 17, period * 2)) / 3;
}

inline int isqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = 0, bit = int64_t{1} << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int>(r);
}

}  // namespace vxa
