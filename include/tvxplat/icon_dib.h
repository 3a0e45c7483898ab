// Icon bitmaps for a module's resource tables, drawn at compile time: 4-bit device-independent
// bitmaps (header, the standard sixteen-colour palette, rows bottom-up) whose pixels a function
// of (x, y) from the top-left corner gives as palette indices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tvx::icons {

inline constexpr int kHeaderSize = 40;
inline constexpr int kPaletteSize = 16 * 4;

constexpr int row_bytes(int width) {
    return (width * 4 + 31) / 32 * 4;
}
constexpr size_t dib_size(int width, int height) {
    return size_t(kHeaderSize + kPaletteSize + row_bytes(width) * height);
}

// The sixteen colours of the standard 4-bit palette, as red, green, blue.
inline constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
inline constexpr uint8_t kBlack = 0, kSilver = 7, kGrey = 8, kRed = 9, kWhite = 15;

template <size_t N> constexpr void put32(std::array<uint8_t, N> &out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

template <size_t N> constexpr void put16(std::array<uint8_t, N> &out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// The bitmap of `Width` x `Height` pixels; `pixel(x, y)` gives each pixel's palette index.
template <int Width, int Height, class Pixel> constexpr auto make_dib4(Pixel pixel) {
    std::array<uint8_t, dib_size(Width, Height)> dib{};
    put32(dib, 0, kHeaderSize);
    put32(dib, 4, uint32_t(Width));
    put32(dib, 8, uint32_t(Height)); // positive: rows bottom-up
    put16(dib, 12, 1);
    put16(dib, 14, 4);
    put32(dib, 20, uint32_t(row_bytes(Width) * Height));
    put32(dib, 32, 16);
    for (int i = 0; i < 16; ++i) {
        size_t at = size_t(kHeaderSize + 4 * i);
        dib[at] = kPalette[i][2];
        dib[at + 1] = kPalette[i][1];
        dib[at + 2] = kPalette[i][0];
    }
    for (int y = 0; y < Height; ++y) {
        size_t row = size_t(kHeaderSize + kPaletteSize + row_bytes(Width) * (Height - 1 - y));
        for (int x = 0; x < Width; ++x) {
            uint8_t colour = pixel(x, y);
            uint8_t &byte = dib[row + size_t(x / 2)];
            byte = uint8_t(x % 2 ? (byte | colour) : (colour << 4));
        }
    }
    return dib;
}

} // namespace tvx::icons
