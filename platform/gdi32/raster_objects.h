// The drawing objects of GDI (pens, brushes, palettes, regions, bitmap pixels) and the drawing
// state a DC saves and restores: its pen, brush and palette, colours, modes, current position
// and clip region.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi_objects.h"
#include "raster/region.h"
#include "raster/surface.h"

namespace tvx::gdi {

// The pixels behind a bitmap handle. A DIB section's rows are the memory its creator writes;
// a device bitmap's rows are top-down with 16-bit padding.
struct BitmapPixels {
    std::vector<uint8_t> storage;
    raster::Surface surface; // views `storage`
    bool dib_section = false;
    BITMAPINFOHEADER header{}; // a DIB section's header as created
    DWORD masks[3] = {};       // a DIB section's channel masks (16 and 32 bits)
    // A colour device bitmap of the palette display holds system palette indices.
    bool system_palette = false;
};

struct PenObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_PEN || t == OBJ_EXTPEN; }
    PenObject(DWORD type, const LOGPEN &l, DWORD ext) : GdiObject(type), logpen(l), style(ext) {}
    LOGPEN logpen;
    DWORD style; // the full style with end cap, join and type bits
    int width() const { return logpen.lopnWidth.x; }
    int kind() const { return int(style & PS_STYLE_MASK); }
};

struct BrushObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_BRUSH; }
    explicit BrushObject(const LOGBRUSH &l) : GdiObject(OBJ_BRUSH), logbrush(l) {}
    LOGBRUSH logbrush;
    std::shared_ptr<const BitmapPixels> pattern; // pattern brushes: a copy of the bitmap
};

struct PaletteObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_PAL; }
    explicit PaletteObject(std::vector<PALETTEENTRY> e)
        : GdiObject(OBJ_PAL), entries(std::move(e)) {}
    std::vector<PALETTEENTRY> entries;
    std::vector<COLORREF> colors() const;
};

struct RegionObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_REGION; }
    explicit RegionObject(raster::Region r) : GdiObject(OBJ_REGION), region(std::move(r)) {}
    raster::Region region;
};

// A path under construction or closed: device points with the PT_ types.
struct PathRecord {
    struct Point {
        raster::PointF p;
        BYTE type;
    };
    bool open = false; // inside BeginPath / EndPath
    std::vector<Point> points;
    int figure_start = -1; // index of the current figure's move, -1 when none is open
};

// Stock pens, brushes and the default palette (null for other indices); made on first use.
HGDIOBJ raster_stock_object(int index);
// Device bitmap pixels: top-down rows with 16-bit padding, zeroed; 1 bit is monochrome.
std::shared_ptr<BitmapPixels> device_bitmap_pixels(int width, int height, int bits);
// Makes a DC's clip region `region` combined with the current one by an RGN_ mode (RGN_COPY
// with null removes it); the result's complexity or ERROR.
int select_clip_region(DcObject &dc, const raster::Region *region, int mode);
// A copy of bitmap pixels (pattern brushes keep one).
std::shared_ptr<BitmapPixels> copy_pixels(const BitmapPixels &pixels);
// GetObject of a bitmap: BITMAP, or DIBSECTION for a DIB section when the buffer holds one.
int bitmap_object_info(const BitmapObject &bitmap, int size, void *buffer);
// GetObject for pens, brushes, palettes and bitmaps: the bytes copied (or needed), 0 when the
// object is none of these.
int get_raster_object(const GdiObject &object, int size, void *buffer);

} // namespace tvx::gdi
