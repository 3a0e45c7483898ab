// One-bit and grey mask operations: edges of a one-bit image, a one-bit image from a grey
// mask by threshold, and the mask pixel test.
#include <algorithm>

#include "pixel_store.h"

using namespace ovxrip;

namespace {

// A mask pixel as a grey level 0-255 (one-bit masks give 0 or 255); 0 outside the mask.
int mask_level(const RIMAGE &mask, int64_t x, int64_t y) {
    if (!contains(mask, x, y))
        return 0;
    uint64_t v = get_pixel(mask, LONG(x), LONG(y));
    switch (mask.bitsPerPixel) {
    case 1:
        return v ? 255 : 0;
    case 16:
        return int(v >> 8);
    default:
        return int(v & 0xFF);
    }
}

bool on(const RIMAGE &image, int64_t x, int64_t y, bool outsideOff) {
    if (!contains(image, x, y))
        return !outsideOff;
    return get_pixel(image, LONG(x), LONG(y)) != 0;
}

bool is_edge(const RIMAGE &image, int64_t x, int64_t y, DWORD flags) {
    bool outsideOff = flags & RIP_EDGE_OUTSIDE_OFF;
    if (!contains(image, x, y) || !get_pixel(image, LONG(x), LONG(y)))
        return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            bool diagonal = dx && dy;
            if ((dx || dy) && (!diagonal || (flags & RIP_EDGE_8CONNECTED)) &&
                !on(image, x + dx, y + dy, outsideOff))
                return true;
        }
    return false;
}

template <typename Visit> void for_each_clipped(RIMAGE &image, Visit visit) {
    for (LONG y = std::max<LONG>(image.clip.bottom, 0); y <= image.clip.top; ++y)
        for (LONG x = std::max<LONG>(image.clip.left, 0); x <= image.clip.right; ++x)
            visit(x, y);
}

} // namespace

extern "C" {

TVX_EXPORT BOOL RIPEdgeDetectBWImage(const RIMAGE *source, RIMAGE *target, int mode, POINT offset,
                                     DWORD flags) {
    if (!source || !target || source->bitsPerPixel != 1 || target->bitsPerPixel != 1 ||
        (mode != 0 && mode != 1))
        return FALSE;
    for_each_clipped(*target, [&](LONG x, LONG y) {
        bool edge = is_edge(*source, int64_t(x) - offset.x, int64_t(y) - offset.y, flags);
        if (edge || mode == 0)
            set_pixel(*target, x, y, edge ? 1 : 0);
    });
    return TRUE;
}

TVX_EXPORT BOOL RIPSetBWImgFromGrayImg(RIMAGE *target, const RIMAGE *mask, LONG x, LONG y,
                                       int threshold) {
    if (!target || !mask || target->bitsPerPixel != 1)
        return FALSE;
    for_each_clipped(*target, [&](LONG i, LONG j) {
        int level = mask_level(*mask, int64_t(x) + i, int64_t(y) + j);
        set_pixel(*target, i, j, level >= threshold ? 1 : 0);
    });
    return TRUE;
}

TVX_EXPORT BOOL RIPIsSoftMaskPixelON(const RIMAGE *mask, LONG x, LONG y) {
    return mask && contains(*mask, x, y) && get_pixel(*mask, x, y) != 0;
}
}
