// The DC's coordinate spaces: world to page (the world transform), page to device (the mapping
// mode), and their product.
#pragma once

#include <optional>

#include "gdi_objects.h"
#include "tvxplat/rounding.h"

namespace tvx::gdi {

// An affine map with XFORM's meaning: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    // This map followed by `then`.
    Affine followed_by(const Affine &then) const;
    std::optional<Affine> inverse() const;
    double x(double px, double py) const { return px * m11 + py * m21 + dx; }
    double y(double px, double py) const { return px * m12 + py * m22 + dy; }
};

// Page to device: (p - window origin) * viewport extent / window extent + viewport origin.
Affine page_to_device(const DcState &state);
// Logical to device: the world transform (in GM_ADVANCED) followed by page to device.
Affine world_to_device(const DcState &state);

using tvx::round_to_long;

} // namespace tvx::gdi
