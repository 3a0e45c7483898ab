// The insides of ovxrip's images and palettes, and the pixel access that every operation
// shares: row addresses, single pixels of any depth, bit-exact row copies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ovxrip/rimage.h"

struct _rpalette {
    int type = RIP_PALETTE_EMPTY;
    std::vector<std::array<BYTE, 3>> entries; // red, green, blue
};

struct _rimage {
    int type = 0;
    LONG width = 0;
    LONG height = 0;
    int bitsPerPixel = 0;
    LONG xResolution = 0;
    LONG yResolution = 0;
    DWORD flags = 0;
    RPALETTE *palette = nullptr;
    RRect clip{};
    size_t stride = 0;
    std::vector<uint8_t> pixels; // height rows of `stride` bytes, bottom row first
};

namespace ovxrip {

// Bits per pixel of an image type made by RIPCreateImageEx2, or 0 for other types.
int bits_of_type(int type);
// Bytes of one row of `width` pixels padded to 4 bytes; 0 when that does not fit the bound.
uint64_t padded_row_bytes(int64_t width, int bitsPerPixel);
// Bytes that `width` pixels occupy without padding.
uint64_t packed_row_bytes(int64_t width, int bitsPerPixel);

// A new zero-filled image, or null when the pixels cannot be had; free_image frees it.
RIMAGE *make_image(int type, LONG width, LONG height, int bitsPerPixel);
void free_image(RIMAGE *image);
// A new palette of `count` black entries, or null; free_palette frees it.
RPALETTE *make_palette(int type, int count);
void free_palette(RPALETTE *palette);

inline uint8_t *row(RIMAGE &image, LONG y) {
    return image.pixels.data() + size_t(y) * image.stride;
}
inline const uint8_t *row(const RIMAGE &image, LONG y) {
    return image.pixels.data() + size_t(y) * image.stride;
}
inline bool contains(const RIMAGE &image, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}
inline bool in_clip(const RIMAGE &image, int64_t x, int64_t y) {
    return x >= image.clip.left && x <= image.clip.right && y >= image.clip.bottom &&
           y <= image.clip.top;
}

// One pixel as an unsigned value: bytes little-endian, sub-byte pixels as their bits.
uint64_t get_pixel(const RIMAGE &image, LONG x, LONG y);
void set_pixel(RIMAGE &image, LONG x, LONG y, uint64_t value);

// Copies `count` bits, most significant first, from bit `srcBit` of `src` to bit `dstBit` of
// `dst`, complementing them when `invert` is set; other bits of `dst` are kept.
void copy_bits(uint8_t *dst, size_t dstBit, const uint8_t *src, size_t srcBit, size_t count,
               bool invert);

} // namespace ovxrip
