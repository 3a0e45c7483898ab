// tintpick's resources: the command texts, the shortcut table, and the icon strips of its items
// (24 x 24 and 16 x 16 icons in 2 rows of 10, 4 bits per pixel).
#include <array>
#include <cstdint>

#include "hosts/component.h"
#include "tvxplat/icon_dib.h"
#include "tvxplat/resources.h"

namespace {

// A command text is a row of fields, each introduced by the byte 0x01; the literals are split
// after each mark so that the mark does not run into the field's first letter.
const TvxStringResource kStrings[] = {
    {2002, "Eyedropper Tool"},
    {34514, "\x01"
            "CT=Eyedropper Tool \x01"
            "TT=Eyedropper Tool\x01"
            "LP=Selects a color from the image"},
    {50000, "\x01"
            "CT=Eyedropper 1X1 \x01"
            "TT Eyedropper 1X1"},
    {50001, "\x01"
            "CT=Eyedropper 3X3 \x01"
            "TT Eyedropper 3X3"},
    {50002, "\x01"
            "CT=Eyedropper 5X5 \x01"
            "TT Eyedropper 5X5"},
    {50003, "\x01"
            "CT=Eyedropper Selection \x01"
            "TT Eyedropper Selection"},
    {50004, "\x01"
            "CT=Co&lor\x01"
            "TT=Opens the Color Docker window"},
};

// One entry in the layout of the host's tables: a flag byte and a kind byte, the command
// 34514 low byte first, and the key code 'E' low byte first.
const unsigned char kShortcuts[] = {0xFF, 0x10, 0xD2, 0x86, 0x45, 0x00};

// ---- icon bitmaps

using namespace tvx::icons;

// The colour index of pixel (x, y), y counted from the top, in a strip of cells of `cell`
// pixels: a grey frame on silver and a dropper drawn as a black diagonal from the top right,
// whose tip (bottom left) has a colour that tells the icons apart.
constexpr uint8_t icon_pixel(int x, int y, int cell) {
    int cx = x % cell, cy = y % cell;
    int index = (y / cell) * 10 + x / cell;
    if (cx == 0 || cy == 0 || cx == cell - 1 || cy == cell - 1)
        return kGrey;
    int tip = cell / 4;
    if (cx <= tip + 1 && cy >= cell - tip - 2)
        return uint8_t(9 + index % 6);
    int diagonal = cx + cy - (cell - 1);
    if (diagonal >= -1 && diagonal <= 1)
        return kBlack;
    return kSilver;
}

template <int Width, int Height, int Cell> constexpr auto make_bitmap() {
    return make_dib4<Width, Height>([](int x, int y) { return icon_pixel(x, y, Cell); });
}

constexpr auto kIcons24 = make_bitmap<240, 48, 24>();
constexpr auto kIcons16 = make_bitmap<160, 32, 16>();

const TvxBlobResource kBlobs[] = {
    {{RT_TAVIX_SHORTCUTS, nullptr}, {666, nullptr}, kShortcuts, sizeof kShortcuts},
    {{2, nullptr}, {2000, nullptr}, kIcons24.data(), kIcons24.size()},
    {{2, nullptr}, {2001, nullptr}, kIcons16.data(), kIcons16.size()},
};

const TvxModuleResources kTables = {
    kStrings, std::size(kStrings), kBlobs, std::size(kBlobs), nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
