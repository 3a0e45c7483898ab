// Pixel blocks of the texture engine: 24-bit pixels (blue, green, red) in rows at a stride,
// palettes of 256 (or 257) entries, and colours given as red, green, blue.
#pragma once

#include <cstddef>
#include <cstdint>

namespace texmill {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A block: w pixels of 3 bytes per row, h rows, row y at bits + y * stride. An operation on
// channel 0 reads or writes byte 0 of each pixel; channel(1) points it at byte 1.
struct Block {
    uint8_t *bits = nullptr;
    ptrdiff_t stride = 0;
    int32_t w = 0;
    int32_t h = 0;

    uint8_t *at(int64_t x, int64_t y) const { return bits + y * stride + x * 3; }
    uint8_t *row(int64_t y) const { return bits + y * stride; }
    Block channel(int c) const { return {bits + c, stride, w, h}; }
    bool empty() const { return w <= 0 || h <= 0; }
};

// Calls f(pixel) for every pixel, rows in order and pixels left to right.
template <typename F> void for_each_pixel(const Block &b, F f) {
    for (int32_t y = 0; y < b.h; ++y) {
        uint8_t *p = b.row(y);
        for (int32_t x = 0; x < b.w; ++x, p += 3)
            f(p);
    }
}

// A palette buffer: 257 entries of 3 bytes (the 257th only receives the last point of a
// fractal line of 257 points).
struct Palette {
    uint8_t e[257 * 3] = {};

    Block block(int32_t n = 256) { return {e, 0, n, 1}; }
    Block segment(int32_t start, int32_t n) { return {e + 3 * start, 0, n, 1}; }
    const uint8_t *entry(int i) const { return e + 3 * i; }
};

} // namespace texmill
