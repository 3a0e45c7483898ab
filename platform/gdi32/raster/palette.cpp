// Nearest-colour search and the static colours of the system palette.
#include "palette.h"

#include <algorithm>

namespace tvx::gdi::raster {
namespace {

// Finds the nearest entry of a colour table by squared RGB distance and builds the default tables,
// mostly around these static colours. Their order matters: the first half goes to the low end of a
// system palette and the second half to the high end, and is_static_entry relies on the same
// split. The 8-bit table starts as such a palette and fills its free middle.
constexpr COLORREF kStatic[kStaticColorCount] = {
    rgb(0, 0, 0),       rgb(128, 0, 0),     rgb(0, 128, 0),     rgb(128, 128, 0),
    rgb(0, 0, 128),     rgb(128, 0, 128),   rgb(0, 128, 128),   rgb(192, 192, 192),
    rgb(192, 220, 192), rgb(166, 202, 240), rgb(255, 251, 240), rgb(160, 160, 164),
    rgb(128, 128, 128), rgb(255, 0, 0),     rgb(0, 255, 0),     rgb(255, 255, 0),
    rgb(0, 0, 255),     rgb(255, 0, 255),   rgb(0, 255, 255),   rgb(255, 255, 255),
};

} // namespace

int color_distance(COLORREF a, COLORREF b) {
    int dr = red_of(a) - red_of(b), dg = green_of(a) - green_of(b), db = blue_of(a) - blue_of(b);
    return dr * dr + dg * dg + db * db;
}

int nearest_index(std::span<const COLORREF> table, COLORREF color) {
    // The largest distance is 3 x 255 x 255 = 195075, so any first entry beats this start value.
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < table.size(); ++i) {
        int d = color_distance(table[i], color);
        if (d < bestDistance) {
            best = int(i);
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

std::span<const COLORREF> static_colors() {
    return kStatic;
}

bool is_static_entry(int index, int size) {
    int half = kStaticColorCount / 2;
    // A palette too small for both halves holds just the first `size` colours, unsplit.
    if (size < kStaticColorCount)
        return index >= 0 && index < size;
    // With 256 entries these are 0 to 9 and 246 to 255.
    return (index >= 0 && index < half) || (index >= size - half && index < size);
}

std::vector<COLORREF> initial_system_palette(int size) {
    // A negative size gives an empty palette, and copy_n below then copies nothing.
    std::vector<COLORREF> palette(size_t(std::max(size, 0)), rgb(0, 0, 0));
    int half = kStaticColorCount / 2;
    if (size < kStaticColorCount) {
        std::copy_n(kStatic, size, palette.begin());
        return palette;
    }
    std::copy_n(kStatic, half, palette.begin());
    std::copy_n(kStatic + half, half, palette.end() - half);
    return palette;
}

std::vector<COLORREF> default_colors_8() {
    std::vector<COLORREF> table = initial_system_palette(256);
    // The 216 cube colours fill entries 10 to 225 and the 20 greys 226 to 245, ending just before
    // the static colours at 246. Changing either count would overwrite those or leave black
    // entries.
    size_t i = kStaticColorCount / 2;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table[i++] = rgb(r * 51, g * 51, b * 51);
    for (int k = 1; k <= 20; ++k)
        table[i++] = rgb(k * 12, k * 12, k * 12);
    return table;
}

std::vector<COLORREF> default_colors_4() {
    return {rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
            rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(128, 128, 128),
            rgb(192, 192, 192), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
            rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};
}

} // namespace tvx::gdi::raster
