// Bitmaps: device bitmaps (monochrome and colour), DIB sections, compatible bitmaps, and the
// conversions of GetDIBits and SetDIBits between a bitmap and a caller's DIB rows.
#include <cstring>

#include "dib_format.h"
#include "display.h"
#include "drawing.h"
#include "raster/convert.h"
#include "raster/palette.h"

namespace tvx::gdi {
namespace {

// Creates GDI bitmaps and copies pixels between them and a caller's memory. new_pixels() allocates
// zeroed rows with a surface pointing into them, the device or DIB section builder adds colours
// and masks, and add_bitmap() wraps the result in an object and returns its handle. GetDIBits()
// and SetDIBits() view the caller's buffer as a second surface and convert pixel by pixel through
// a PixelMap. Apart from GdiFlush(), the exported calls hold gdi_lock() for their whole length,
// and the raw pointers from bitmap_of() depend on that.
constexpr uint64_t kMaxBitmapBytes = uint64_t(1) << 30;

// Zero is not in the list, which is how CreateBitmap() refuses a plane or bit count of 0.
bool valid_depth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Fills the BITMAP record before the move, which leaves `pixels` empty. Only a DIB section reports
// the address of its pixels; a device bitmap shows null there. `pixels` must not be null.
HBITMAP add_bitmap(std::shared_ptr<BitmapPixels> pixels) {
    const raster::Surface &s = pixels->surface;
    BITMAP bm{0,
              s.width,
              s.height,
              s.stride,
              1,
              WORD(s.bits_per_pixel),
              pixels->dib_section ? pixels->storage.data() : nullptr};
    auto object = std::make_shared<BitmapObject>(bm);
    object->pixels = std::move(pixels);
    return static_cast<HBITMAP>(add_object(std::move(object)));
}

std::shared_ptr<BitmapPixels> new_pixels(int width, int height, int bits, int stride) {
    // The product is formed in 64 bits, so a large size cannot wrap to below the limit. A 16384 x
    // 16384 bitmap of 32 bits comes to exactly 1 GiB and still passes.
    if (width <= 0 || height <= 0 || uint64_t(stride) * uint64_t(height) > kMaxBitmapBytes)
        return nullptr;
    auto p = std::make_shared<BitmapPixels>();
    p->storage.assign(size_t(stride) * size_t(height), 0);
    raster::Surface &s = p->surface;
    // The surface points into the storage of the same object, so the storage must not be resized
    // afterwards, and a copy has to be pointed at its own rows.
    s.bits = p->storage.data();
    s.width = width;
    s.height = height;
    s.bits_per_pixel = bits;
    s.stride = stride;
    s.top_down = true;
    return p;
}

// A colour device bitmap of the screen's format.
std::shared_ptr<BitmapPixels> screen_bitmap_pixels(int width, int height) {
    return device_bitmap_pixels(width, height, display().bits_per_pixel());
}

// A DIB section of a format (colours, masks, row order).
std::shared_ptr<BitmapPixels> dib_section_pixels(const DibFormat &f) {
    auto p = new_pixels(f.width, f.height, f.bits, f.stride());
    if (!p)
        return nullptr;
    p->dib_section = true;
    p->header = header_of(f);
    p->surface.top_down = f.top_down;
    p->surface.colors = f.colors;
    p->surface.masks = f.masks;
    // This copy of the masks is what bitmap_object_info() reports in dsBitfields.
    if (f.bits == 16 || f.bits == 32) {
        p->masks[0] = f.masks.red;
        p->masks[1] = f.masks.green;
        p->masks[2] = f.masks.blue;
    }
    return p;
}

// The format of a DIB section's pixels, to make another like it.
DibFormat format_of(const BitmapPixels &p) {
    DibFormat f;
    f.width = p.surface.width;
    f.height = p.surface.height;
    f.bits = p.surface.bits_per_pixel;
    f.top_down = p.surface.top_down;
    f.compression = p.header.biCompression;
    f.masks = p.surface.masks;
    f.colors = p.surface.colors;
    return f;
}

// The colour table GetDIBits reports for a depth of 8 bits or less.
std::vector<COLORREF> table_for(int bits, const raster::Surface &source) {
    if (bits == 1)
        return raster::monochrome_colors();
    // A source of the same indexed depth reports its own colours; other sources get a standard
    // table or the system palette.
    if (source.indexed() && !source.monochrome_device && source.bits_per_pixel == bits &&
        !source.colors.empty())
        return source.colors;
    if (bits == 4)
        return raster::default_colors_4();
    if (display().palette)
        return display().system_palette;
    return raster::default_colors_8();
}

void write_table(const std::vector<COLORREF> &colors, LPBITMAPINFO info, UINT usage) {
    // The table begins after biSize bytes rather than after a fixed struct, so longer headers work
    // too. The caller must have room for colors.size() entries of 4 bytes, or of 2 with
    // DIB_PAL_COLORS.
    uint8_t *out = reinterpret_cast<uint8_t *>(info) + info->bmiHeader.biSize;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            WORD index = WORD(i);
            std::memcpy(out + 2 * i, &index, 2);
        } else {
            // RGBQUAD stores blue first, while COLORREF keeps red in the low byte: pure red
            // 0x000000FF becomes the bytes 0, 0, 255, 0.
            RGBQUAD q{GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]), 0};
            std::memcpy(out + 4 * i, &q, 4);
        }
    }
}

// Bitmap row of a DIB scan line (scan lines of bottom-up DIBs count from the bottom).
int row_of_scan(int scan, int height, bool topDown) {
    return topDown ? scan : height - 1 - scan;
}

// Gives null for a bitmap object without pixels as well as for a bad handle. The pointer owns
// nothing, so it may be used only while the lock is held and the object stays registered.
BitmapObject *bitmap_of(HBITMAP handle) {
    auto b = find_as<BitmapObject>(handle);
    return b && b->pixels ? b.get() : nullptr;
}

} // namespace

std::shared_ptr<BitmapPixels> device_bitmap_pixels(int width, int height, int bits) {
    if (!valid_depth(bits))
        return nullptr;
    auto p = new_pixels(width, height, bits, raster::ddb_stride(width, bits));
    if (!p)
        return nullptr;
    raster::Surface &s = p->surface;
    switch (bits) {
    case 1:
        // This flag, not the depth, makes blits translate the two pixel values through DC colours;
        // dib_section_pixels() does not set it for a 1-bit section.
        s.monochrome_device = true;
        s.colors = raster::monochrome_colors();
        break;
    case 4:
        s.colors = raster::default_colors_4();
        break;
    case 8:
        // Records whether the colours come from the display's palette or from the fixed default
        // table.
        p->system_palette = display().palette;
        s.colors = p->system_palette ? display().system_palette : raster::default_colors_8();
        break;
    case 16:
        s.masks = raster::kMasks555;
        break;
    default:
        break;
    }
    return p;
}

std::shared_ptr<BitmapPixels> copy_pixels(const BitmapPixels &pixels) {
    auto p = std::make_shared<BitmapPixels>(pixels);
    // The copied surface still holds the address of the old rows; without this line, drawing on
    // the copy would change the original.
    p->surface.bits = p->storage.data();
    return p;
}

int bitmap_object_info(const BitmapObject &bitmap, int size, void *buffer) {
    const BitmapPixels *p = bitmap.pixels.get();
    bool section = p && p->dib_section;
    // The answer depends on the size passed in: a section gives a DIBSECTION only when one fits,
    // and a plain BITMAP otherwise. A null buffer with size 0 therefore reports sizeof(BITMAP)
    // even for a section.
    int needed =
        section && size >= int(sizeof(DIBSECTION)) ? int(sizeof(DIBSECTION)) : int(sizeof(BITMAP));
    if (!buffer)
        return needed;
    if (size < int(sizeof(BITMAP)))
        return 0;
    if (needed == int(sizeof(BITMAP))) {
        std::memcpy(buffer, &bitmap.bitmap, sizeof(BITMAP));
        return needed;
    }
    DIBSECTION ds{};
    ds.dsBm = bitmap.bitmap;
    ds.dsBmih = p->header;
    std::memcpy(ds.dsBitfields, p->masks, sizeof ds.dsBitfields);
    std::memcpy(buffer, &ds, sizeof ds);
    return needed;
}

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                       const void *bits) {
    std::lock_guard guard(gdi_lock());
    // An empty size gives a 1 x 1 monochrome bitmap instead of a failure, whatever depth was asked
    // for.
    if (width == 0 || height == 0)
        return add_bitmap(device_bitmap_pixels(1, 1, 1));
    // Multiplied in 64 bits so that the range test sees the true product: 2 planes of 0x80000004
    // bits would wrap to a valid-looking 8 in 32 bits.
    uint64_t depth = uint64_t(planes) * bitsPerPixel;
    if (width < 0 || height < 0 || depth > 32 || !valid_depth(int(depth)))
        return nullptr;
    auto p = device_bitmap_pixels(width, height, int(depth));
    if (!p)
        return nullptr;
    // Reads stride times height bytes from the caller, whose rows must be padded as ddb_stride()
    // lays them out. Without `bits` the pixels stay zero.
    if (bits)
        std::memcpy(p->storage.data(), bits, p->storage.size());
    return add_bitmap(std::move(p));
}

TVX_EXPORT HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return add_bitmap(device_bitmap_pixels(1, 1, 1));
    // What is selected into a memory DC decides the format: a monochrome bitmap gives a monochrome
    // one and a DIB section gives another section like it. A colour device bitmap falls through to
    // the screen's format.
    if (dc->kind == DcKind::Memory) {
        auto selected = find_as<BitmapObject>(dc->state.bitmap);
        const BitmapPixels *p = selected ? selected->pixels.get() : nullptr;
        if (p && p->surface.monochrome_device)
            return add_bitmap(device_bitmap_pixels(width, height, 1));
        if (p && p->dib_section) {
            DibFormat f = format_of(*p);
            f.width = width;
            f.height = height;
            return add_bitmap(dib_section_pixels(f));
        }
    }
    auto p = screen_bitmap_pixels(width, height);
    return p ? add_bitmap(std::move(p)) : nullptr;
}

TVX_EXPORT HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO *info, UINT usage, void **bits,
                                           HANDLE section, DWORD offset) {
    std::lock_guard guard(gdi_lock());
    // Cleared before the checks, so the failure returns below leave the caller with null and not
    // an old address.
    if (bits)
        *bits = nullptr;
    if (section)
        return nullptr;
    auto dc = find_dc(hdc);
    if (usage == DIB_PAL_COLORS && !dc)
        return nullptr;
    auto f = dib_format(info, usage, dc.get());
    if (!f)
        return nullptr;
    auto p = dib_section_pixels(*f);
    if (!p)
        return nullptr;
    // The address outlives the move below, because that moves the shared pointer and not the
    // storage it leads to.
    if (bits)
        *bits = p->storage.data();
    return add_bitmap(std::move(p));
}

TVX_EXPORT int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits,
                                LPBITMAPINFO info, UINT usage) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    BitmapObject *bitmap = bitmap_of(hbm);
    if (!dc || !bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    raster::Surface source = surface_of(*bitmap->pixels);
    BITMAPINFOHEADER &h = info->bmiHeader;
    // A bit count of 0 is a query: the header is filled in, and neither a colour table nor pixels
    // are written.
    if (h.biBitCount == 0) {
        // Only the bitmap's own format is asked for.
        h.biWidth = source.width;
        h.biHeight = source.height;
        h.biPlanes = 1;
        h.biBitCount = WORD(source.bits_per_pixel);
        h.biCompression = BI_RGB;
        h.biSizeImage =
            DWORD(raster::dib_stride(source.width, source.bits_per_pixel)) * DWORD(source.height);
        return 1;
    }
    // Only the sign of the caller's height is kept, as the choice of row order. The sizes become
    // those of the bitmap, so the copy does not scale.
    LONG wanted = h.biHeight;
    h.biWidth = source.width;
    h.biHeight = wanted < 0 ? -source.height : source.height;
    h.biPlanes = 1;
    if (h.biBitCount <= 8)
        h.biClrUsed = 0;
    // Read as RGB whatever `usage` says, because the colour table in `info` is output here:
    // write_table() overwrites it below.
    auto f = dib_format(info, DIB_RGB_COLORS, dc.get());
    if (!f)
        return 0;
    if (f->bits <= 8) {
        f->colors = table_for(f->bits, source);
        write_table(f->colors, info, usage);
    }
    h.biSizeImage = DWORD(f->image_bytes());
    // Without a buffer the call still completes the header and the colour table, and returns the
    // number of scan lines.
    if (!bits)
        return source.height;
    if (start >= UINT(source.height))
        return 0;
    // Subtracting first avoids the overflow that start + lines could have. With 100 rows, start 90
    // and 20 lines, 10 are copied.
    UINT count = std::min<UINT>(lines, UINT(source.height) - start);
    raster::Surface target = f->view(bits);
    target.height = int(count);
    target.top_down = true; // memory row k holds scan line start + k
    raster::PixelMap map(source, target);
    for (UINT k = 0; k < count; ++k) {
        const uint8_t *from = source.row(row_of_scan(int(start + k), source.height, f->top_down));
        uint8_t *to = target.row(int(k));
        for (int x = 0; x < source.width; ++x)
            target.write_pixel(to, x, map(source.read_pixel(from, x)));
    }
    return int(count);
}

TVX_EXPORT int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void *bits,
                                const BITMAPINFO *info, UINT usage) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    BitmapObject *bitmap = bitmap_of(hbm);
    if (!bitmap || !bits || (usage == DIB_PAL_COLORS && !dc))
        return 0;
    auto f = dib_format(info, usage, dc.get());
    if (!f || start >= UINT(f->height))
        return 0;
    raster::Surface target = surface_of(*bitmap->pixels);
    UINT count = std::min<UINT>(lines, UINT(f->height) - start);
    raster::Surface source = f->view(bits);
    source.height = int(count);
    source.top_down = true;
    raster::PixelMap map(source, target);
    int written = 0;
    for (UINT k = 0; k < count; ++k) {
        int row = row_of_scan(int(start + k), f->height, f->top_down);
        // Rows are placed by the height of the DIB, which may exceed that of the bitmap: of a
        // 10-row DIB sent to a 6-row bitmap, rows 6 to 9 are skipped and 6 is returned.
        if (row < 0 || row >= target.height)
            continue;
        const uint8_t *from = source.row(int(k));
        uint8_t *to = target.row(row);
        int width = std::min(source.width, target.width);
        for (int x = 0; x < width; ++x)
            target.write_pixel(to, x, map(source.read_pixel(from, x)));
        ++written;
    }
    return written;
}

TVX_EXPORT LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG size, LPVOID bits) {
    std::lock_guard guard(gdi_lock());
    BitmapObject *bitmap = bitmap_of(hbm);
    if (!bitmap || size < 0)
        return 0;
    const raster::Surface &s = bitmap->pixels->surface;
    LONG rowBytes = raster::ddb_stride(s.width, s.bits_per_pixel);
    LONG total = rowBytes * s.height;
    if (!bits)
        return total;
    LONG copied = 0;
    // Rows go out from the top down with device bitmap padding, whatever the stride in storage.
    // The last one may be partial: with 4-byte rows and size 10, the copies are 4, 4 and 2 bytes.
    for (int y = 0; y < s.height && copied < size; ++y) {
        LONG n = std::min(rowBytes, size - copied);
        std::memcpy(static_cast<uint8_t *>(bits) + copied, s.row(y),
                    size_t(std::min(n, LONG(s.stride))));
        copied += n;
    }
    return copied;
}

// Has nothing to wait for: SetDIBits() and SetPixel(), for instance, write their pixels before
// they return.
TVX_EXPORT BOOL WINAPI GdiFlush(void) {
    return TRUE;
}

} // extern "C"
