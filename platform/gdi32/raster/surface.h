// A view of pixel rows: 1, 4, 8, 16, 24 or 32 bits per pixel, top-down or bottom-up, with a
// colour table for the indexed formats and channel masks for 16 and 32 bits. Pixels are read
// and written as raw values of the format and converted to and from COLORREF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win32/types.h"

namespace tvx::gdi::raster {

struct ChannelMasks {
    uint32_t red, green, blue;
    bool operator==(const ChannelMasks &) const = default;
};
constexpr ChannelMasks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr ChannelMasks kMasks565{0xF800, 0x07E0, 0x001F};
constexpr ChannelMasks kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

// Bytes per row: device-independent rows pad to 32 bits, device bitmaps to 16 bits.
constexpr int dib_stride(int width, int bits) {
    return int(((int64_t(width) * bits + 31) / 32) * 4);
}
constexpr int ddb_stride(int width, int bits) {
    return int(((int64_t(width) * bits + 15) / 16) * 2);
}

struct Surface {
    uint8_t *bits = nullptr; // the first row in memory
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int stride = 0; // bytes from one memory row to the next
    bool top_down = true;
    std::vector<COLORREF> colors;   // 1, 4 and 8 bits: the colour table
    ChannelMasks masks = kMasks888; // 16 and 32 bits
    // A monochrome device bitmap: colours meet it through the DC's text and background colours
    // instead of a colour table.
    bool monochrome_device = false;

    bool indexed() const { return bits_per_pixel <= 8; }
    uint32_t value_mask() const {
        return bits_per_pixel >= 32 ? 0xFFFFFFFFu : (1u << bits_per_pixel) - 1;
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    uint8_t *row(int y) const {
        int memoryRow = top_down ? y : height - 1 - y;
        return bits + ptrdiff_t(memoryRow) * stride;
    }
    uint32_t pixel(int x, int y) const { return read_pixel(row(y), x); }
    void set_pixel(int x, int y, uint32_t value) const { write_pixel(row(y), x, value); }
    uint32_t read_pixel(const uint8_t *row, int x) const;
    void write_pixel(uint8_t *row, int x, uint32_t value) const;

    COLORREF color_of(uint32_t value) const;
    // The raw value that shows `color`: packed channels, or the nearest table entry.
    uint32_t value_of(COLORREF color) const;
};

// The black and white table of monochrome device bitmaps.
std::vector<COLORREF> monochrome_colors();

// Pixel storage that owns its rows (top-down, DIB padding unless a stride is given).
class OwnedSurface {
public:
    OwnedSurface(int width, int height, int bits, int stride = 0);
    OwnedSurface(OwnedSurface &&) = default;
    OwnedSurface &operator=(OwnedSurface &&) = default;
    OwnedSurface(const OwnedSurface &) = delete;
    OwnedSurface &operator=(const OwnedSurface &) = delete;
    Surface &surface() { return surface_; }
    const Surface &surface() const { return surface_; }

private:
    std::vector<uint8_t> storage_;
    Surface surface_;
};

} // namespace tvx::gdi::raster
