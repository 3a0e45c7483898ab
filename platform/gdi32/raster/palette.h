// Colour matching against palettes and colour tables, and the static colours of a palette
// display's system palette.
#pragma once

#include <span>
#include <vector>

#include "win32/types.h"

namespace tvx::gdi::raster {

constexpr BYTE red_of(COLORREF c) {
    return BYTE(c);
}
constexpr BYTE green_of(COLORREF c) {
    return BYTE(c >> 8);
}
constexpr BYTE blue_of(COLORREF c) {
    return BYTE(c >> 16);
}
constexpr COLORREF rgb(int r, int g, int b) {
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}

// Squared distance of two colours in RGB space.
int color_distance(COLORREF a, COLORREF b);

// The entry nearest to `color` (the first of equally near ones); 0 for an empty table.
int nearest_index(std::span<const COLORREF> table, COLORREF color);

// The 20 static colours: the first ten stand at the start of a 256-entry system palette, the
// last ten at its end (black is entry 0, white entry 255).
inline constexpr int kStaticColorCount = 20;
std::span<const COLORREF> static_colors();

// The colour table of 8-bit pixels without a palette of their own: the static colours at both
// ends, a 6 x 6 x 6 colour cube and a grey ramp between them.
std::vector<COLORREF> default_colors_8();
// The 16 colours of 4-bit pixels: the dark and bright primaries and greys.
std::vector<COLORREF> default_colors_4();

// A system palette of `size` entries: the static colours split between both ends, black in
// the free entries between.
std::vector<COLORREF> initial_system_palette(int size);
// Whether an entry of a system palette of `size` entries holds a static colour.
bool is_static_entry(int index, int size);

} // namespace tvx::gdi::raster
