// Palettes: entries, their classification, and the palette of an image.
#include <algorithm>

#include "pixel_store.h"

namespace {

bool is_grey(const std::array<BYTE, 3> &e) {
    return e[0] == e[1] && e[1] == e[2];
}

} // namespace

extern "C" {

TVX_EXPORT RPALETTE *RIPCreatePalette(int type, int count) {
    return ovxrip::make_palette(type, count);
}

TVX_EXPORT void RIPDestroyPalette(RPALETTE *palette) {
    ovxrip::free_palette(palette);
}

TVX_EXPORT int RIPGetPaletteSize(const RPALETTE *palette) {
    return palette ? int(palette->entries.size()) : 0;
}

TVX_EXPORT int RIPGetPaletteType(const RPALETTE *palette) {
    return palette ? palette->type : 0;
}

TVX_EXPORT BOOL RIPSetPaletteEntry(RPALETTE *palette, int index, BYTE red, BYTE green, BYTE blue) {
    if (!palette || index < 0 || size_t(index) >= palette->entries.size())
        return FALSE;
    palette->entries[size_t(index)] = {red, green, blue};
    return TRUE;
}

TVX_EXPORT BOOL RIPGetPaletteEntry(const RPALETTE *palette, int index, BYTE *red, BYTE *green,
                                   BYTE *blue) {
    if (!palette || index < 0 || size_t(index) >= palette->entries.size())
        return FALSE;
    const auto &e = palette->entries[size_t(index)];
    if (red)
        *red = e[0];
    if (green)
        *green = e[1];
    if (blue)
        *blue = e[2];
    return TRUE;
}

TVX_EXPORT int RIPDeterminePaletteType(RPALETTE *palette) {
    if (!palette)
        return 0;
    const auto &e = palette->entries;
    if (e.empty())
        palette->type = RIP_PALETTE_EMPTY;
    else if (e.size() == 2 && e[0] == std::array<BYTE, 3>{0, 0, 0} &&
             e[1] == std::array<BYTE, 3>{255, 255, 255})
        palette->type = RIP_PALETTE_BW;
    else if (std::all_of(e.begin(), e.end(), is_grey))
        palette->type = RIP_PALETTE_GRAY;
    else
        palette->type = RIP_PALETTE_COLOR;
    return palette->type;
}

TVX_EXPORT BOOL RIPSetPalette(RIMAGE *image, RPALETTE *palette) {
    if (!image)
        return FALSE;
    image->palette = palette;
    return TRUE;
}

TVX_EXPORT RPALETTE *RIPGetPalette(const RIMAGE *image) {
    return image ? image->palette : nullptr;
}
}
