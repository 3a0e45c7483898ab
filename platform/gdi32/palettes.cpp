// Logical palettes, their selection and realisation into the palette display's system palette,
// and colour matching through them.
#include <cstring>

#include "display.h"
#include "drawing.h"
#include "raster/palette.h"

namespace tvx::gdi {
namespace {

// CreatePalette refuses a longer palette outright and does not cut it down.
constexpr size_t kMaxPaletteEntries = 1024;

std::shared_ptr<PaletteObject> palette_of(HGDIOBJ handle) {
    return find_as<PaletteObject>(handle);
}

// Puts each colour of a logical palette into the system palette: an entry that already holds
// the colour serves it, else a free entry takes it; when none is free the colour maps to the
// nearest entry. The number of entries the palette newly took.
UINT realize_into_system(const PaletteObject &palette, Display &d) {
    UINT added = 0;
    for (const auto &e : palette.entries) {
        COLORREF c = RGB(e.peRed, e.peGreen, e.peBlue);
        bool present = false;
        // A matching colour counts only in a static or taken entry. A free entry may hold the same
        // value, but nothing has claimed it and a later colour could overwrite it.
        for (size_t i = 0; i < d.system_palette.size() && !present; ++i)
            present = d.system_palette[i] == c &&
                      (raster::is_static_entry(int(i), kPaletteSize) || d.taken[i]);
        // PC_NOCOLLAPSE asks for an entry of its own even when the colour is present. Without the
        // flag, two equal colours in one palette share an entry: the first takes it, the second
        // finds it, and the count is 1.
        if (present && !(e.peFlags & PC_NOCOLLAPSE))
            continue;
        // Takes the lowest free entry. Earlier colours of the palette are therefore served first,
        // and when the loop finds nothing free the system palette and the count stay as they are.
        for (int i = 0; i < kPaletteSize; ++i) {
            if (raster::is_static_entry(i, kPaletteSize) || d.taken[size_t(i)])
                continue;
            d.system_palette[size_t(i)] = c;
            d.taken[size_t(i)] = true;
            ++added;
            break;
        }
    }
    // The screen surface has its own colour table, which must follow the system palette for its
    // pixel indexes to show the new colours.
    d.screen.surface().colors = d.system_palette;
    return added;
}

} // namespace

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HPALETTE WINAPI CreatePalette(const LOGPALETTE *palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxPaletteEntries)
        return nullptr;
    // palPalEntry is declared with one element but runs on for palNumEntries, which the caller's
    // memory must really hold. The entries are copied, so the caller may free the LOGPALETTE
    // afterwards.
    std::vector<PALETTEENTRY> entries(palette->palPalEntry,
                                      palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(add_object(std::make_shared<PaletteObject>(std::move(entries))));
}

// A null buffer asks for the number of entries, whatever start and count are.
TVX_EXPORT UINT WINAPI GetPaletteEntries(HPALETTE handle, UINT start, UINT count,
                                         LPPALETTEENTRY entries) {
    std::lock_guard guard(gdi_lock());
    auto palette = palette_of(handle);
    if (!palette)
        return 0;
    UINT size = UINT(palette->entries.size());
    if (!entries)
        return size;
    // Keeps size - start from wrapping below. With 16 entries, start 10 and count 20 the call
    // copies 6.
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

TVX_EXPORT UINT WINAPI GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
    std::lock_guard guard(gdi_lock());
    auto palette = palette_of(handle);
    if (!palette)
        return CLR_INVALID;
    // The top byte of a COLORREF holds flags and not colour, so it is masked off before the
    // comparison.
    return UINT(tvx::gdi::raster::nearest_index(palette->colors(), color & 0xFFFFFF));
}

// Only records the choice in the DC and moves the selection count; the system palette does not
// change until RealizePalette.
TVX_EXPORT HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE handle, BOOL background) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    auto palette = palette_of(handle);
    if (!dc || !palette)
        return nullptr;
    RasterState &s = dc->state.raster;
    HGDIOBJ previous = s.palette;
    // Selecting the same palette again takes its count down and then up, so it ends unchanged.
    if (auto old = find_object(previous))
        --old->selections;
    ++palette->selections;
    s.palette = handle;
    s.background_palette = background != FALSE;
    return static_cast<HPALETTE>(previous);
}

TVX_EXPORT UINT WINAPI RealizePalette(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return GDI_ERROR;
    auto palette = palette_of(dc->state.raster.palette);
    Display &d = display();
    // The stock palette, which a new DC starts with, is built from the static colours and so has
    // nothing to add. Zero is also the answer on a display without a palette, while a bad DC gives
    // GDI_ERROR.
    if (!palette || !d.palette || palette->stock)
        return 0;
    return realize_into_system(*palette, d);
}

TVX_EXPORT UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count,
                                               LPPALETTEENTRY entries) {
    std::lock_guard guard(gdi_lock());
    if (!find_dc(hdc))
        return 0;
    const Display &d = display();
    if (!d.palette)
        return 0;
    UINT size = UINT(d.system_palette.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) {
        COLORREF c = d.system_palette[start + i];
        // The system palette is kept as COLORREFs, so each is split into its parts, with the flags
        // set to zero.
        entries[i] = {GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    return n;
}

// Converts the colour to a pixel value of the DC's surface and back, which gives the colour that
// the surface can really show.
TVX_EXPORT COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF c = resolve_color(*dc, color);
    auto surface = surface_of(*dc);
    // Without a surface the screen's format decides: an indexed screen still rounds to one of its
    // colours, any other returns the resolved colour as it is.
    if (!surface) {
        raster::Surface screen = screen_format();
        return screen.indexed() ? screen.color_of(screen.value_of(c)) : c;
    }
    return surface->color_of(surface->value_of(c));
}

} // extern "C"
