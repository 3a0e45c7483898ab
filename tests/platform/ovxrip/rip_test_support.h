// Helpers for the rendering library's tests: owning image handles and pixel read-back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ovxrip/ovxrip.h"

namespace riptest {

struct ImageDeleter {
    void operator()(RIMAGE *image) const { RIPDestroyImage(image); }
};
using Image = std::unique_ptr<RIMAGE, ImageDeleter>;

inline Image make(int type, LONG width, LONG height) {
    return Image(RIPCreateImageEx2(type, width, height, 0, 0, 1, 0, nullptr, nullptr));
}

// The rows of the whole image as RIPGetImageData hands them out (bottom row first).
inline std::vector<uint8_t> all_rows(const RIMAGE *image) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    size_t stride = (size_t(w) * size_t(RIPGetBitsPerPixel(image)) + 31) / 32 * 4;
    std::vector<uint8_t> out(stride * size_t(h));
    RIPGetImageData(image, 0, 0, w, h, out.data());
    return out;
}

// One pixel's value: its bytes little-endian, or its bits for sub-byte pixels.
inline uint64_t pixel(const RIMAGE *image, LONG x, LONG y) {
    uint8_t bytes[8] = {};
    RIPGetImageData(image, x, y, 1, 1, bytes);
    int bits = RIPGetBitsPerPixel(image);
    if (bits < 8)
        return bytes[0] >> (8 - bits);
    uint64_t v = 0;
    for (int i = bits / 8 - 1; i >= 0; --i)
        v = (v << 8) | bytes[i];
    return v;
}

inline void put(RIMAGE *image, LONG x, LONG y, uint64_t value) {
    int bits = RIPGetBitsPerPixel(image);
    uint8_t bytes[8] = {};
    if (bits < 8)
        bytes[0] = uint8_t(value << (8 - bits));
    else
        for (int i = 0; i < bits / 8; ++i)
            bytes[i] = uint8_t(value >> (8 * i));
    RIPSetImageData(image, x, y, 1, 1, 8, bytes, 0);
}

// A one-bit image from rows of '#' (1) and '.' (0), the first string being the top row.
inline Image bw_from(const std::vector<const char *> &rows) {
    LONG h = LONG(rows.size()), w = LONG(std::char_traits<char>::length(rows[0]));
    Image image = make(RIP_IMAGE_BW, w, h);
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x)
            put(image.get(), x, h - 1 - y, rows[size_t(y)][x] == '#');
    return image;
}

// The inverse of bw_from, for any image: nonzero pixels are '#'.
inline std::vector<std::string> picture(const RIMAGE *image) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    std::vector<std::string> rows;
    for (LONG y = h - 1; y >= 0; --y) {
        std::string r;
        for (LONG x = 0; x < w; ++x)
            r += pixel(image, x, y) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

} // namespace riptest
