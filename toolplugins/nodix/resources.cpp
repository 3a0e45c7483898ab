// nodix's resources: the tool's name, the shortcut table, and the icon strips of its items
// (24 x 24 and 16 x 16 icons in 2 rows of 10, 4 bits per pixel) with a 13 x 13 image.
#include <array>
#include <cstdint>

#include "hosts/component.h"
#include "tvxplat/icon_dib.h"
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {2003, "Path Tool"},
};

// One entry: bytes 2 and 3 hold the tool command 34508, low byte first.
const unsigned char kShortcuts[] = {0xFF, 0x10, 0xCC, 0x86, 0xBE, 0x00};

// ---- icon bitmaps

using namespace tvx::icons;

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
    return make_dib4<Width, Height>([](int x, int y) { return icon_pixel(x, y, Cell); });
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
