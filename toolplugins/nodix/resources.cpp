// nodix's resources: the tool's name, the shortcut table, and the icon strips of its items
// (24 x 24 and 16 x 16 icons in 2 rows of 10, 4 bits per pixel) with a 13 x 13 image.
#include <array>
#include <cstdint>

#include "hosts/component.h"
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {2003, "Path Tool"},
};

// One entry: bytes 2 and 3 hold the tool command 34508, low byte first.
const unsigned char kShortcuts[] = {0xFF, 0x10, 0xCC, 0x86, 0xBE, 0x00};

// ---- icon bitmaps, drawn at compile time as device-independent bitmaps

constexpr int kHeaderSize = 40;
constexpr int kPaletteSize = 16 * 4;
constexpr int row_bytes(int width) {
    return (width * 4 + 31) / 32 * 4;
}
constexpr size_t dib_size(int width, int height) {
    return size_t(kHeaderSize + kPaletteSize + row_bytes(width) * height);
}

// The sixteen colours of the standard 4-bit palette, as red, green, blue.
constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
constexpr uint8_t kBlack = 0, kSilver = 7, kGrey = 8;

template <size_t N> constexpr void put32(std::array<uint8_t, N> &out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

template <size_t N> constexpr void put16(std::array<uint8_t, N> &out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// The colour index of pixel (x, y), y counted from the top, in a strip of cells of `cell`
// pixels (a cell as large as the bitmap for a single image): a grey frame on silver, a path
// drawn as a black diagonal, and a node square whose colour tells the icons apart.
constexpr uint8_t icon_pixel(int x, int y, int cell) {
    int cx = x % cell, cy = y % cell;
    int index = (y / cell) * 10 + x / cell;
    if (cx == 0 || cy == 0 || cx == cell - 1 || cy == cell - 1)
        return kGrey;
    int third = cell / 3;
    if (cx >= third && cx < cell - third && cy >= third && cy < cell - third)
        return uint8_t(9 + index % 6);
    if (cx + cy == cell - 1)
        return kBlack;
    return kSilver;
}

template <int Width, int Height, int Cell> constexpr auto make_bitmap() {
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
            uint8_t colour = icon_pixel(x, y, Cell);
            uint8_t &byte = dib[row + size_t(x / 2)];
            byte = uint8_t(x % 2 ? (byte | colour) : (colour << 4));
        }
    }
    return dib;
}

constexpr auto kIcons24 = make_bitmap<240, 48, 24>();
constexpr auto kIcons16 = make_bitmap<160, 32, 16>();
constexpr auto kImage13 = make_bitmap<13, 13, 13>();

const TvxBlobResource kBlobs[] = {
    {{RT_TAVIX_SHORTCUTS, nullptr}, {999, nullptr}, kShortcuts, sizeof kShortcuts},
    {{2, nullptr}, {2000, nullptr}, kIcons24.data(), kIcons24.size()},
    {{2, nullptr}, {2001, nullptr}, kIcons16.data(), kIcons16.size()},
    {{2, nullptr}, {2002, nullptr}, kImage13.data(), kImage13.size()},
};

const TvxModuleResources kTables = {
    kStrings, std::size(kStrings), kBlobs, std::size(kBlobs), nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
