// Bitmap headers and colour tables for raster images of the rendering library.
#include "bitmap_info.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ovxrip/ovxrip.h"

namespace pickwell {

namespace {

// Builds the header and colour table that describe a raster image to GDI, in one heap block.
// MakeBitmapInfo lets layout_of turn the image kind into a bit depth and a colour count, sizes the
// block from them, and has FillPalette write the colours right behind the header. Both helpers
// look at the image's palette, so a kind accepted by one must suit the other, or the header is
// dropped again. A finished block goes back through FreeBitmapInfo.
constexpr int kHeaderSize = 40;
constexpr int kStandardColours = 16;
constexpr LONG kResolutionScale = 1000; // the image's pixels per 1000 m to pixels per metre

struct Layout {
    int bits = 0;
    int colours = 0;
    bool known = false;
};

Layout layout_of(int kind, const RIMAGE *image) {
    const RPALETTE *palette = image ? RIPGetPalette(image) : nullptr;
    switch (kind) {
    case 1:
        return {24, 0, true};
    case 5:
    case 99:
        return {8, 256, true};
    case 6:
        return {1, 2, true};
    case 8:
    case 10:
        // A header without colours would stand for a full table of 2^bits entries, which an
        // empty palette cannot fill.
        if (!palette || RIPGetPaletteSize(palette) <= 0)
            return {};
        return {RIPGetBitsPerPixel(image), RIPGetPaletteSize(palette), true};
    case 9:
        return {image ? RIPGetBitsPerPixel(image) : 4, kStandardColours, true};
    default:
        return {};
    }
}

// RGBQUAD stores blue first, so the swap is done here once and callers can pass red, green, blue.
RGBQUAD quad(BYTE red, BYTE green, BYTE blue) {
    return RGBQUAD{blue, green, red, 0};
}

} // namespace

int FillStandardPalette16(RGBQUAD *out) {
    for (int i = 0; i < 8; ++i) {
        // The three bits of i switch red, green and blue: i = 3 sets red and green, giving (128,
        // 128, 0) in entry 3 and (255, 255, 0) in entry 11.
        BYTE r = i & 1 ? 128 : 0, g = i & 2 ? 128 : 0, b = i & 4 ? 128 : 0;
        out[i] = quad(r, g, b);
        BYTE R = i & 1 ? 255 : 0, G = i & 2 ? 255 : 0, B = i & 4 ? 255 : 0;
        out[8 + i] = quad(R, G, B);
    }
    // The loop leaves entry 8 black, the same as entry 0, so this has to come after it.
    out[8] = quad(192, 192, 192);
    return 1;
}

int FillPalette(int kind, RGBQUAD *out, int count, const RIMAGE *image) {
    if (count <= 0 || !out)
        return 0;
    const RPALETTE *palette = image ? RIPGetPalette(image) : nullptr;
    bool paletteKind = kind == 5 || kind == 6 || kind == 99 || kind == 8 || kind == 10;
    if (kind == 9) {
        RGBQUAD standard[kStandardColours];
        FillStandardPalette16(standard);
        for (int i = 0; i < count; ++i)
            out[i] = i < kStandardColours ? standard[i] : RGBQUAD{0, 0, 0, 0};
        return 1;
    }
    if (!paletteKind || ((kind == 8 || kind == 10) && !palette))
        return 0;
    if (palette) {
        int size = RIPGetPaletteSize(palette);
        for (int i = 0; i < count; ++i) {
            BYTE r = 0, g = 0, b = 0;
            if (i < size)
                RIPGetPaletteEntry(palette, i, &r, &g, &b);
            out[i] = quad(r, g, b);
        }
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        // A table of 256 entries runs from 0 to 255 exactly; with more, the cast to BYTE would
        // start the ramp again at 0.
        BYTE level = count == 2 ? BYTE(i ? 255 : 0) : BYTE(i);
        out[i] = quad(level, level, level);
    }
    return 1;
}

BITMAPINFO *MakeBitmapInfo(int kind, LONG width, LONG height, const RIMAGE *image) {
    Layout layout = layout_of(kind, image);
    if (!layout.known || width <= 0 || height <= 0 || layout.bits <= 0)
        return nullptr;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes. The 64-bit arithmetic lets the size check below see the true product.
    uint64_t rowBytes = (uint64_t(width) * uint64_t(layout.bits) + 31) / 32 * 4;
    uint64_t imageSize = rowBytes * uint64_t(height);
    if (imageSize > UINT32_MAX)
        return nullptr;
    size_t bytes = size_t(kHeaderSize) + 4 * size_t(layout.colours);
    // BITMAPINFO already contains one colour entry, so a 24-bit header of 40 bytes is rounded up
    // to the full structure.
    auto *info = static_cast<BITMAPINFO *>(std::calloc(1, std::max(bytes, sizeof(BITMAPINFO))));
    if (!info)
        return nullptr;
    BITMAPINFOHEADER &h = info->bmiHeader;
    h.biSize = kHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(layout.bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(imageSize);
    h.biXPelsPerMeter = image ? RIPGetHRes(image) / kResolutionScale : 0;
    h.biYPelsPerMeter = image ? RIPGetVRes(image) / kResolutionScale : 0;
    h.biClrUsed = DWORD(layout.colours);
    h.biClrImportant = DWORD(layout.colours);
    if (layout.colours > 0 && !FillPalette(kind, info->bmiColors, layout.colours, image)) {
        std::free(info);
        return nullptr;
    }
    return info;
}

int FreeBitmapInfo(BITMAPINFO *info) {
    if (!info)
        return 0;
    std::free(info);
    return 1;
}

} // namespace pickwell
