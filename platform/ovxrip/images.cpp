// Image creation, destruction, the image's properties, and pixel data in and out.
#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "pixel_store.h"

using namespace ovxrip;

namespace {

// RIPSetImageData rejects a call with any other flag bit instead of ignoring the bit.
constexpr DWORD kKnownDataFlags = RIP_DATA_INVERT | RIP_DATA_ONEBIT;

// A rectangle of `width` x `rows` pixels at (x, y) lies inside the image.
bool fits(const RIMAGE &image, LONG x, LONG y, LONG width, LONG rows) {
    // The sums are made in 64 bits because x = 1 with width 2147483647 would overflow a LONG and
    // could seem to fit. Empty rectangles pass, even at the far edge.
    return x >= 0 && y >= 0 && width >= 0 && rows >= 0 && int64_t(x) + width <= image.width &&
           int64_t(y) + rows <= image.height;
}

} // namespace

extern "C" {

TVX_EXPORT RIMAGE *RIPCreateImageEx2(int type, LONG width, LONG height, LONG xResolution,
                                     LONG yResolution, int planes, DWORD flags,
                                     const CLR_COLORSPEC *, LPVOID reserved) {
    int bits = bits_of_type(type);
    // A type with no known depth, more than one plane or a non-null `reserved` is refused before
    // anything is allocated. The colour specification is accepted but not used.
    if (bits == 0 || planes != 1 || reserved)
        return nullptr;
    RIMAGE *image = make_image(type, width, height, bits);
    if (!image)
        return nullptr;
    image->xResolution = xResolution;
    image->yResolution = yResolution;
    image->flags = flags;
    return image;
}

// The short form: resolution 0 in both directions, one plane and no flags.
TVX_EXPORT RIMAGE *RIPCreateImageEx(int type, LONG width, LONG height, const CLR_COLORSPEC *color) {
    return RIPCreateImageEx2(type, width, height, 0, 0, 1, 0, color, nullptr);
}

TVX_EXPORT RIMAGE *RIPCreatePalettedImageEx2(RPALETTE *palette, LONG width, LONG height,
                                             int bitsPerPixel, int samplesPerPixel,
                                             LONG xResolution, LONG yResolution, int planes,
                                             DWORD flags, const CLR_COLORSPEC *, LPVOID reserved) {
    bool depthOk = bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8;
    if (!palette || !depthOk || samplesPerPixel != 1 || planes != 1 || reserved)
        return nullptr;
    RIMAGE *image = make_image(RIP_IMAGE_PALETTED, width, height, bitsPerPixel);
    if (!image)
        return nullptr;
    image->xResolution = xResolution;
    image->yResolution = yResolution;
    // The image borrows the caller's palette. The flag is added whatever the caller passed, so
    // that RIPDestroyImage leaves the palette alone; the caller must keep it alive while the image
    // uses it and free it afterwards.
    image->flags = flags | RIP_RIMAGE_SHAREDPALETTE;
    image->palette = palette;
    return image;
}

TVX_EXPORT void RIPDestroyImage(RIMAGE *image) {
    if (!image)
        return;
    // The palette is released only when the image owns it, and before the image that holds the
    // pointer is freed.
    if (!(image->flags & RIP_RIMAGE_SHAREDPALETTE))
        RIPDestroyPalette(image->palette);
    free_image(image);
}

TVX_EXPORT void RIPCompactMemory(void) {
    ::malloc_trim(0);
}

// This and the getters below answer 0 for a null image, so 0 alone does not tell a missing image
// from a stored zero.
TVX_EXPORT int RIPGetImageType(const RIMAGE *image) {
    return image ? image->type : 0;
}
TVX_EXPORT LONG RIPGetImageWidth(const RIMAGE *image) {
    return image ? image->width : 0;
}
TVX_EXPORT LONG RIPGetImageHeight(const RIMAGE *image) {
    return image ? image->height : 0;
}
TVX_EXPORT int RIPGetBitsPerPixel(const RIMAGE *image) {
    return image ? image->bitsPerPixel : 0;
}
TVX_EXPORT LONG RIPGetHRes(const RIMAGE *image) {
    return image ? image->xResolution : 0;
}
TVX_EXPORT LONG RIPGetVRes(const RIMAGE *image) {
    return image ? image->yResolution : 0;
}
TVX_EXPORT DWORD RIPGetRIMAGEFlags(const RIMAGE *image) {
    return image ? image->flags : 0;
}
// Replaces the whole word instead of merging. For a borrowed palette the caller must carry
// RIP_RIMAGE_SHAREDPALETTE over, because RIPDestroyImage reads it to decide who owns the palette.
TVX_EXPORT void RIPSetRIMAGEFlags(RIMAGE *image, DWORD flags) {
    if (image)
        image->flags = flags;
}

TVX_EXPORT BOOL RIPSetImageData(RIMAGE *image, LONG x, LONG y, LONG width, LONG rows, LONG stride,
                                const void *data, DWORD flags) {
    if (!image || !data || !fits(*image, x, y, width, rows) || (flags & ~kKnownDataFlags))
        return FALSE;
    // RIP_DATA_ONEBIT describes the source and converts nothing, so it is valid only for an image
    // of the same depth.
    if ((flags & RIP_DATA_ONEBIT) && image->bitsPerPixel != 1)
        return FALSE;
    uint64_t bytes = packed_row_bytes(width, image->bitsPerPixel);
    // The stride may be larger than the packed row but not smaller, or rows would overlap.
    // Negative strides are refused, so rows always run forward in memory. With no rows nothing is
    // read and the stride is not checked.
    if (rows > 0 && (stride < 0 || uint64_t(stride) < bytes))
        return FALSE;
    bool invert = flags & RIP_DATA_INVERT;
    size_t bits = size_t(width) * size_t(image->bitsPerPixel);
    // Offsets are in bits because small pixels share bytes: x = 3 at 4 bits per pixel starts at
    // bit 12, in the middle of the second byte.
    size_t firstBit = size_t(x) * size_t(image->bitsPerPixel);
    const auto *src = static_cast<const uint8_t *>(data);
    for (LONG i = 0; i < rows; ++i, src += stride)
        copy_bits(row(*image, y + i), firstBit, src, 0, bits, invert);
    return TRUE;
}

TVX_EXPORT BOOL RIPGetImageData(const RIMAGE *image, LONG x, LONG y, LONG width, LONG height,
                                void *out) {
    if (!image || !out || !fits(*image, x, y, width, height))
        return FALSE;
    // Rows are written at the padded size, so `out` must have room for `height` times this many
    // bytes; the function cannot check that.
    size_t outStride = size_t(padded_row_bytes(width, image->bitsPerPixel));
    size_t bits = size_t(width) * size_t(image->bitsPerPixel);
    size_t firstBit = size_t(x) * size_t(image->bitsPerPixel);
    auto *dst = static_cast<uint8_t *>(out);
    for (LONG i = 0; i < height; ++i, dst += outStride) {
        // Clears the row first, so the bits after the last pixel and the padding come out as 0 and
        // not as whatever the caller's buffer held.
        std::memset(dst, 0, outStride);
        copy_bits(dst, 0, row(*image, y + i), firstBit, bits, false);
    }
    return TRUE;
}

TVX_EXPORT BOOL RIPMemsetData(RIMAGE *image, BYTE value) {
    if (!image)
        return FALSE;
    // Fills bytes, not pixels, padding included: at 4 bits per pixel the value 0x12 gives
    // neighbouring pixels 1 and 2. The clip rectangle is not consulted.
    std::fill(image->pixels.begin(), image->pixels.end(), value);
    return TRUE;
}

TVX_EXPORT BOOL RIPSetClipRect(RIMAGE *image, const RRect *clip, RRect *previous) {
    if (!image)
        return FALSE;
    // Written before `clip` is read, so the two pointers must not name the same rectangle.
    if (previous)
        *previous = image->clip;
    RRect whole;
    RIPSetDevRect(&whole, image->width, image->height);
    // A null `clip` removes the restriction by setting the clip to the full image.
    if (!clip) {
        image->clip = whole;
        return TRUE;
    }
    // Works on a copy, so putting the edges in order does not alter the caller's rectangle. The
    // intersection then keeps the stored clip within the image.
    RRect wanted = *clip;
    RIPMakeGoodRRect(&wanted);
    RIPIntersectRRect(&image->clip, &wanted, &whole);
    return TRUE;
}
}
