// Raw pixel access per format and the conversion of raw values to and from colours.
#include "surface.h"

#include <bit>

#include "palette.h"

namespace tvx::gdi::raster {
namespace {

// One channel of a mask widened to 8 bits by repeating its top bits, so that a full channel
// gives 255.
BYTE channel_of(uint32_t value, uint32_t mask) {
    // std::countr_zero gives 32 for a zero mask, and a shift by 32 is undefined, so an absent
    // channel leaves here as 0.
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    // The width is a count of set bits, which equals the field's extent only for a mask whose bits
    // are contiguous.
    int width = std::popcount(mask);
    uint32_t v = (value & mask) >> shift;
    if (width >= 8)
        return BYTE(v >> (width - 8));
    uint32_t wide = v << (8 - width);
    // For a 5-bit channel, 0x10 becomes 0x80 and the pass at 5 ORs in 0x80 >> 5, giving 0x84; 0x1F
    // becomes 0xF8 | 0x07 = 0xFF. Narrower channels take more passes.
    for (int filled = width; filled < 8; filled += width)
        wide |= v << (8 - width) >> filled;
    return BYTE(wide);
}

// An 8-bit channel cut to the width of a mask (its low bits dropped).
uint32_t pack_channel(BYTE c, uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    // With 5 bits, 200 (0xC8) packs to 25, which channel_of widens to 206, so a round trip is not
    // exact.
    uint32_t v = width >= 8 ? uint32_t(c) << (width - 8) : uint32_t(c) >> (8 - width);
    return (v << shift) & mask;
}

} // namespace

uint32_t Surface::read_pixel(const uint8_t *r, int x) const {
    switch (bits_per_pixel) {
    case 1:
        // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted right by 6.
        return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? r[x >> 1] & 0x0F : r[x >> 1] >> 4;
    case 8:
        return r[x];
    case 16:
        // Assembling single bytes fixes the order as little-endian and puts no alignment demand on
        // the row.
        return uint32_t(r[2 * x]) | uint32_t(r[2 * x + 1]) << 8;
    case 24:
        return uint32_t(r[3 * x]) | uint32_t(r[3 * x + 1]) << 8 | uint32_t(r[3 * x + 2]) << 16;
    case 32:
        return uint32_t(r[4 * x]) | uint32_t(r[4 * x + 1]) << 8 | uint32_t(r[4 * x + 2]) << 16 |
               uint32_t(r[4 * x + 3]) << 24;
    default:
        return 0;
    }
}

void Surface::write_pixel(uint8_t *r, int x, uint32_t v) const {
    switch (bits_per_pixel) {
    case 1: {
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        // Pixels below 8 bits share a byte, so the write merges into it and keeps the neighbours.
        r[x >> 3] = (v & 1) ? uint8_t(r[x >> 3] | bit) : uint8_t(r[x >> 3] & ~bit);
        break;
    }
    case 4:
        r[x >> 1] = (x & 1) ? uint8_t((r[x >> 1] & 0xF0) | (v & 0x0F))
                            : uint8_t((r[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    case 8:
        r[x] = uint8_t(v);
        break;
    case 16:
        r[2 * x] = uint8_t(v);
        r[2 * x + 1] = uint8_t(v >> 8);
        break;
    case 24:
        r[3 * x] = uint8_t(v);
        r[3 * x + 1] = uint8_t(v >> 8);
        r[3 * x + 2] = uint8_t(v >> 16);
        break;
    case 32:
        r[4 * x] = uint8_t(v);
        r[4 * x + 1] = uint8_t(v >> 8);
        r[4 * x + 2] = uint8_t(v >> 16);
        r[4 * x + 3] = uint8_t(v >> 24);
        break;
    default:
        break;
    }
}

COLORREF Surface::color_of(uint32_t value) const {
    // This test must precede indexed(), which is also true at 1 bit and would look in the colour
    // table.
    if (monochrome_device)
        return (value & 1) ? rgb(255, 255, 255) : rgb(0, 0, 0);
    if (indexed()) {
        // A value past a short table shows the last entry, and an empty table shows black.
        if (value < colors.size())
            return colors[value] & 0xFFFFFF;
        return colors.empty() ? 0 : colors.back() & 0xFFFFFF;
    }
    if (bits_per_pixel == 24 || (bits_per_pixel == 32 && masks == kMasks888))
        return rgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    return rgb(channel_of(value, masks.red), channel_of(value, masks.green),
               channel_of(value, masks.blue));
}

uint32_t Surface::value_of(COLORREF color) const {
    if (monochrome_device) {
        COLORREF bw[2] = {rgb(0, 0, 0), rgb(255, 255, 255)};
        // The index in bw is itself the raw value: 0 for black, 1 for white.
        return uint32_t(nearest_index(bw, color & 0xFFFFFF));
    }
    if (indexed())
        return uint32_t(nearest_index(colors, color & 0xFFFFFF)) & value_mask();
    if (bits_per_pixel == 24 || (bits_per_pixel == 32 && masks == kMasks888))
        return uint32_t(red_of(color)) << 16 | uint32_t(green_of(color)) << 8 | blue_of(color);
    return pack_channel(red_of(color), masks.red) | pack_channel(green_of(color), masks.green) |
           pack_channel(blue_of(color), masks.blue);
}

std::vector<COLORREF> monochrome_colors() {
    return {rgb(0, 0, 0), rgb(255, 255, 255)};
}

OwnedSurface::OwnedSurface(int width, int height, int bits, int stride) {
    surface_.width = width;
    surface_.height = height;
    surface_.bits_per_pixel = bits;
    surface_.stride = stride > 0 ? stride : dib_stride(width, bits);
    // A zero or negative height allocates no rows.
    storage_.assign(size_t(surface_.stride) * size_t(height > 0 ? height : 0), 0);
    // The view points into storage_. Moving a vector hands over its buffer, so the defaulted moves
    // keep this pointer valid, whereas a memberwise copy would still view the source's rows.
    surface_.bits = storage_.data();
    if (bits == 16)
        surface_.masks = kMasks555;
}

} // namespace tvx::gdi::raster
