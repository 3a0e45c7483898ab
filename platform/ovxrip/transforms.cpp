// Geometric pixel operations: mirror, flip, rotation, whole-image stretch and affine
// distortion. Every operation samples the nearest source pixel of a target pixel's centre.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ovxrip/rcontext.h"
#include "pixel_store.h"

using namespace ovxrip;

namespace {

bool same_kind(const RIMAGE &a, const RIMAGE &b) {
    return a.type == b.type && a.bitsPerPixel == b.bitsPerPixel;
}

// Calls `sample(x, y)` for every pixel of the target's clip; it returns the source position
// (floating) of that pixel's centre, whose pixel is copied when it lies in the source.
template <typename Sample> void resample(const RIMAGE &source, RIMAGE &target, Sample sample) {
    for (LONG y = std::max<LONG>(target.clip.bottom, 0); y <= target.clip.top; ++y)
        for (LONG x = std::max<LONG>(target.clip.left, 0); x <= target.clip.right; ++x) {
            auto [sx, sy] = sample(x + 0.5, y + 0.5);
            double fx = std::floor(sx), fy = std::floor(sy);
            if (fx >= 0 && fy >= 0 && fx < source.width && fy < source.height)
                set_pixel(target, x, y, get_pixel(source, LONG(fx), LONG(fy)));
        }
}

// Cosine and sine of whole degrees, exact at the right angles.
void turn(int degrees, double &c, double &s) {
    int d = ((degrees % 360) + 360) % 360;
    switch (d) {
    case 0:
        c = 1, s = 0;
        return;
    case 90:
        c = 0, s = 1;
        return;
    case 180:
        c = -1, s = 0;
        return;
    case 270:
        c = 0, s = -1;
        return;
    default:
        c = std::cos(d * M_PI / 180.0);
        s = std::sin(d * M_PI / 180.0);
    }
}

} // namespace

extern "C" {

TVX_EXPORT BOOL RIPMirrorImage(RIMAGE *image) {
    if (!image)
        return FALSE;
    for (LONG y = 0; y < image->height; ++y)
        for (LONG x = 0, z = image->width - 1; x < z; ++x, --z) {
            uint64_t left = get_pixel(*image, x, y);
            set_pixel(*image, x, y, get_pixel(*image, z, y));
            set_pixel(*image, z, y, left);
        }
    return TRUE;
}

TVX_EXPORT BOOL RIPFlipImage(RIMAGE *image) {
    if (!image)
        return FALSE;
    for (LONG y = 0, z = image->height - 1; y < z; ++y, --z)
        std::swap_ranges(row(*image, y), row(*image, y) + image->stride, row(*image, z));
    return TRUE;
}

TVX_EXPORT RIMAGE *RIPRotateImage(const CRasterizerContext *, const RIMAGE *source, int degrees,
                                  DWORD) {
    if (!source)
        return nullptr;
    double c, s;
    turn(degrees, c, s);
    double w = source->width, h = source->height;
    // The turned image's bounding box; a hair below whole numbers is taken as whole.
    LONG width = LONG(std::max(1.0, std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-9)));
    LONG height = LONG(std::max(1.0, std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-9)));
    RIMAGE *turned = make_image(source->type, width, height, source->bitsPerPixel);
    if (!turned)
        return nullptr;
    turned->xResolution = source->xResolution;
    turned->yResolution = source->yResolution;
    turned->flags = source->flags | RIP_RIMAGE_SHAREDPALETTE;
    turned->palette = source->palette;
    double cx = width / 2.0, cy = height / 2.0;
    resample(*source, *turned, [&](double x, double y) {
        double u = x - cx, v = y - cy;
        return std::pair{u * c + v * s + w / 2, -u * s + v * c + h / 2};
    });
    return turned;
}

TVX_EXPORT BOOL RIPStretchBlitInContext(const CRasterizerContext *, const RIMAGE *source,
                                        RIMAGE *target) {
    if (!source || !target || !same_kind(*source, *target))
        return FALSE;
    double fx = double(source->width) / target->width;
    double fy = double(source->height) / target->height;
    resample(*source, *target, [&](double x, double y) { return std::pair{x * fx, y * fy}; });
    return TRUE;
}

TVX_EXPORT BOOL RIPAffineDistort(const CRasterizerContext *, const RIMAGE *source, RIMAGE *target,
                                 DWORD, const MATRIX *m, LONG dx, LONG dy) {
    if (!source || !target || !m || !same_kind(*source, *target))
        return FALSE;
    double det = m->m11 * m->m22 - m->m21 * m->m12;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return FALSE;
    resample(*source, *target, [&](double x, double y) {
        double u = x - dx - m->dx, v = y - dy - m->dy;
        return std::pair{(m->m22 * u - m->m21 * v) / det, (m->m11 * v - m->m12 * u) / det};
    });
    return TRUE;
}
}
