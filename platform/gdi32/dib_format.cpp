// Reading a BITMAPINFO: its header, masks and colour table.
#include "dib_format.h"

#include <cstring>

#include "raster_objects.h"

namespace tvx::gdi {
namespace {

// Images beyond this many bytes are refused rather than allocated or read.
constexpr size_t kMaxImageBytes = size_t(1) << 30;

bool valid_depth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

raster::ChannelMasks masks_from(const uint8_t *p) {
    DWORD m[3];
    std::memcpy(m, p, sizeof m);
    return {m[0], m[1], m[2]};
}

} // namespace

// Wraps the caller's rows without copying them, so they must outlive the use of the surface.
// `this->bits` is the depth; the plain name is the pointer parameter.
raster::Surface DibFormat::view(const void *bits) const {
    raster::Surface s;
    s.bits = static_cast<uint8_t *>(const_cast<void *>(bits));
    s.width = width;
    s.height = height;
    s.bits_per_pixel = this->bits;
    s.stride = stride();
    s.top_down = top_down;
    s.colors = colors;
    s.masks = masks;
    return s;
}

std::optional<DibFormat> dib_format(const BITMAPINFO *info, UINT usage, const DcObject *dc) {
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    const BITMAPINFOHEADER &h = info->bmiHeader;
    DibFormat f;
    f.width = h.biWidth;
    f.bits = h.biBitCount;
    f.compression = h.biCompression;
    // INT32_MIN is refused because its negation does not fit an int; the sign is dropped just
    // below, where -480 becomes 480 rows, top down.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1 ||
        !valid_depth(f.bits))
        return std::nullopt;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.top_down = h.biHeight < 0;
    // The product is taken in 64 bits so that it cannot wrap. An image of 16384 by 16384 at 32
    // bits is exactly at the limit and passes.
    if (uint64_t(f.stride()) * uint64_t(f.height) > kMaxImageBytes)
        return std::nullopt;
    const uint8_t *after = reinterpret_cast<const uint8_t *>(info) + h.biSize;
    if (f.compression == BI_BITFIELDS) {
        if (f.bits != 16 && f.bits != 32)
            return std::nullopt;
        // A plain header keeps its masks after it; the larger headers hold them at byte 40.
        const uint8_t *at = h.biSize == sizeof(BITMAPINFOHEADER)
                                ? after
                                : reinterpret_cast<const uint8_t *>(info) + 40;
        f.masks = masks_from(at);
        // Only a plain header has its masks outside itself; the larger ones already count them in
        // biSize, so table_bytes stays 0.
        if (h.biSize == sizeof(BITMAPINFOHEADER))
            f.table_bytes = 12;
    } else if (f.compression != BI_RGB) {
        return std::nullopt;
    } else if (f.bits == 16) {
        f.masks = raster::kMasks555;
    }
    if (f.bits <= 8) {
        // The table is full unless biClrUsed names fewer entries: at 8 bits, 16 gives 16 entries,
        // while 0 or 300 gives 256.
        size_t count = size_t(1) << f.bits;
        if (h.biClrUsed > 0 && h.biClrUsed < count)
            count = h.biClrUsed;
        if (usage == DIB_PAL_COLORS) {
            auto palette = dc ? find_as<PaletteObject>(dc->state.raster.palette) : nullptr;
            std::vector<COLORREF> logical = palette ? palette->colors() : std::vector<COLORREF>{};
            for (size_t i = 0; i < count; ++i) {
                WORD index;
                std::memcpy(&index, after + 2 * i, 2);
                // An index past the palette's end, or a missing palette, yields black rather than
                // failing the whole bitmap.
                f.colors.push_back(index < logical.size() ? logical[index] : 0);
            }
            f.table_bytes = 2 * count;
        } else {
            for (size_t i = 0; i < count; ++i) {
                const uint8_t *q = after + 4 * i;
                // Table entries are stored blue, green, red and a reserved byte.
                f.colors.push_back(RGB(q[2], q[1], q[0]));
            }
            f.table_bytes = 4 * count;
        }
    }
    return f;
}

// Puts the row order back into the sign of the height, the reverse of dib_format(). Masks and
// colours are not part of the result, only the colour count.
BITMAPINFOHEADER header_of(const DibFormat &f) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = f.width;
    h.biHeight = f.top_down ? -f.height : f.height;
    h.biPlanes = 1;
    h.biBitCount = WORD(f.bits);
    h.biCompression = f.compression;
    h.biSizeImage = DWORD(f.image_bytes());
    h.biClrUsed = f.bits <= 8 ? DWORD(f.colors.size()) : 0;
    return h;
}

} // namespace tvx::gdi
