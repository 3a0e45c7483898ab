// The drawing part of a DC's state, which SaveDC keeps with the rest: the pen, brush and
// palette, colours, modes, the current position and the clip region.
#pragma once

#include <array>
#include <memory>

#include "win32/gdi32.h"

namespace tvx::gdi {

namespace raster {
class Region;
}

struct RasterState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ palette = nullptr;
    bool background_palette = false;
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT brush_org{0, 0};
    POINT current{0, 0}; // logical
    // Device units; null when the DC has no clip region.
    std::shared_ptr<const raster::Region> clip;
};

// Gives a DC state its default pen, brush and palette (under gdi_lock()).
void init_raster_state(RasterState &state);
// The handles of a state that count as selected.
inline std::array<HGDIOBJ, 3> raster_selections(const RasterState &s) {
    return {s.pen, s.brush, s.palette};
}

} // namespace tvx::gdi
