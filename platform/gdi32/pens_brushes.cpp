// Pens and brushes: their creation, the stock pens, brushes and default palette, the brush
// origin, the default drawing state of a DC, and GetObject for the drawing objects.
#include <cstring>

#include "drawing.h"
#include "raster/palette.h"

namespace tvx::gdi {
namespace {

// Handles by stock object number. Numbers in range that are not pens, brushes or the palette, such
// as those of the fonts, keep a null handle.
struct StockObjects {
    HGDIOBJ objects[DEFAULT_PALETTE + 1] = {};

    StockObjects() {
        const std::pair<int, COLORREF> brushes[] = {
            {WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
            {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
            {BLACK_BRUSH, RGB(0, 0, 0)},
        };
        for (auto [index, color] : brushes)
            objects[index] = stock(std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, color, 0}));
        objects[NULL_BRUSH] = stock(std::make_shared<BrushObject>(LOGBRUSH{BS_NULL, 0, 0}));
        const std::pair<int, LOGPEN> pens[] = {
            {WHITE_PEN, LOGPEN{PS_SOLID, {0, 0}, RGB(255, 255, 255)}},
            {BLACK_PEN, LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)}},
            {NULL_PEN, LOGPEN{PS_NULL, {0, 0}, RGB(0, 0, 0)}},
        };
        // The style is given twice: inside the LOGPEN, which GetObject copies out, and as the
        // pen's own style.
        for (const auto &[index, logpen] : pens)
            objects[index] = stock(std::make_shared<PenObject>(OBJ_PEN, logpen, logpen.lopnStyle));
        std::vector<PALETTEENTRY> entries;
        for (COLORREF c : raster::static_colors())
            entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        objects[DEFAULT_PALETTE] = stock(std::make_shared<PaletteObject>(std::move(entries)));
    }

    // Marks the object before it gets a handle, so that DeleteObject never meets it as an ordinary
    // object it could remove.
    static HGDIOBJ stock(std::shared_ptr<GdiObject> object) {
        object->stock = true;
        return add_object(std::move(object));
    }
};

// Built on first use, and the build takes gdi_lock through add_object. Callers should already hold
// that lock: otherwise a thread building here could wait for the lock while its holder waits for
// the build.
StockObjects &stock_objects() {
    static StockObjects s;
    return s;
}

// A null buffer asks for the size, a size of zero or less copies nothing, and a short buffer gets
// the leading bytes. The result is the number of bytes copied.
int copy_out(const void *source, int size, int bufferSize, void *buffer) {
    if (!buffer)
        return size;
    if (bufferSize <= 0)
        return 0;
    int n = bufferSize < size ? bufferSize : size;
    std::memcpy(buffer, source, size_t(n));
    return n;
}

HBRUSH add_brush(std::shared_ptr<BrushObject> brush) {
    return static_cast<HBRUSH>(add_object(std::move(brush)));
}

// Accepts the plain styles from PS_SOLID to PS_INSIDEFRAME, PS_NULL among them; user styles and
// added geometric flags fall outside the range.
bool valid_pen_style(int style) {
    return style >= PS_SOLID && style <= PS_INSIDEFRAME;
}

} // namespace

HGDIOBJ raster_stock_object(int index) {
    std::lock_guard guard(gdi_lock());
    if (index < 0 || index > DEFAULT_PALETTE)
        return nullptr;
    return stock_objects().objects[index];
}

// Overwrites the whole state and counts no selections. create_dc calls count_selections
// afterwards, so a state whose selections are already counted must have them taken off before it
// comes here.
void init_raster_state(RasterState &state) {
    const StockObjects &stock = stock_objects();
    state = RasterState{};
    state.pen = stock.objects[BLACK_PEN];
    state.brush = stock.objects[WHITE_BRUSH];
    state.palette = stock.objects[DEFAULT_PALETTE];
}

// Keeps the order of the entries, so a position in the result is also a palette index, as
// GetNearestPaletteIndex needs.
std::vector<COLORREF> PaletteObject::colors() const {
    std::vector<COLORREF> out;
    out.reserve(entries.size());
    for (const auto &e : entries)
        out.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
    return out;
}

// Serves both GetObjectA and GetObjectW, which deal with fonts before they call it. Types without
// a description here, such as regions, give 0.
int get_raster_object(const GdiObject &object, int size, void *buffer) {
    if (PenObject::is(object.type)) {
        const auto &pen = static_cast<const PenObject &>(object);
        if (object.type == OBJ_PEN)
            return copy_out(&pen.logpen, sizeof(LOGPEN), size, buffer);
        // An extended pen is described as solid with no style entries. The copy stops before
        // elpStyleEntry, and the zeroed structure leaves the entry count at 0.
        EXTLOGPEN ext{};
        ext.elpPenStyle = pen.style;
        ext.elpWidth = DWORD(pen.width());
        ext.elpBrushStyle = BS_SOLID;
        ext.elpColor = pen.logpen.lopnColor;
        return copy_out(&ext, int(offsetof(EXTLOGPEN, elpStyleEntry)), size, buffer);
    }
    if (BrushObject::is(object.type))
        return copy_out(&static_cast<const BrushObject &>(object).logbrush, sizeof(LOGBRUSH), size,
                        buffer);
    if (PaletteObject::is(object.type)) {
        // For a palette GetObject gives only the number of entries, as a 2-byte WORD;
        // GetPaletteEntries reads the colours. The limit in CreatePalette keeps the number well
        // within a WORD.
        WORD count = WORD(static_cast<const PaletteObject &>(object).entries.size());
        return copy_out(&count, sizeof count, size, buffer);
    }
    if (BitmapObject::is(object.type))
        return bitmap_object_info(static_cast<const BitmapObject &>(object), size, buffer);
    return 0;
}

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    if (!valid_pen_style(style))
        return nullptr;
    // A negative width is stored as 0, so -3 reads back as 0. Only the x part of the LOGPEN width
    // is used; y stays 0.
    LOGPEN logpen{UINT(style), {width < 0 ? 0 : width, 0}, color};
    return static_cast<HPEN>(add_object(std::make_shared<PenObject>(OBJ_PEN, logpen, UINT(style))));
}

TVX_EXPORT HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return add_brush(std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, color, 0}));
}

TVX_EXPORT HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color) {
    // The hatch styles are consecutive numbers, so a range test covers them; the chosen one goes
    // into the hatch field of the LOGBRUSH.
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS)
        return nullptr;
    return add_brush(std::make_shared<BrushObject>(LOGBRUSH{BS_HATCHED, color, ULONG_PTR(style)}));
}

TVX_EXPORT HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
    std::lock_guard guard(gdi_lock());
    auto object = find_as<BitmapObject>(bitmap);
    if (!object || !object->pixels)
        return nullptr;
    auto brush = std::make_shared<BrushObject>(LOGBRUSH{BS_PATTERN, 0, ULONG_PTR(bitmap)});
    // The brush gets its own copy of the pixels, so drawing on the bitmap or deleting it later
    // does not change the brush. The handle in the LOGBRUSH is not counted as a selection and does
    // not keep the bitmap alive.
    brush->pattern = copy_pixels(*object->pixels);
    return add_brush(std::move(brush));
}

TVX_EXPORT BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    // The old origin has to be read before it is overwritten below; a caller that does not want it
    // passes null.
    if (previous)
        *previous = dc->state.raster.brush_org;
    dc->state.raster.brush_org = {x, y};
    return TRUE;
}

// Here a null pointer is a failure, while SetBrushOrgEx accepts one, because returning the origin
// is all this call does.
TVX_EXPORT BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->state.raster.brush_org;
    return TRUE;
}

} // extern "C"
