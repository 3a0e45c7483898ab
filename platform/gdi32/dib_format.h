// The format of a device-independent bitmap as a BITMAPINFO describes it: size, depth, row
// order, channel masks and colour table, checked once so that the rows can be read safely.
#pragma once

#include <optional>
#include <vector>

#include "gdi_objects.h"
#include "raster/surface.h"

namespace tvx::gdi {

struct DibFormat {
    int width = 0;
    int height = 0; // rows, positive
    int bits = 0;
    bool top_down = false;
    DWORD compression = BI_RGB;
    raster::ChannelMasks masks = raster::kMasks888;
    std::vector<COLORREF> colors;
    size_t table_bytes = 0; // bytes after the header: the colour table or the masks
    int stride() const { return raster::dib_stride(width, bits); }
    size_t image_bytes() const { return size_t(stride()) * size_t(height); }

    // A view of rows that follow this format (`bits` is not written through it by readers).
    raster::Surface view(const void *bits) const;
};

// The format of `info`; DIB_PAL_COLORS tables are read as indices into the DC's palette. None
// for headers GDI does not draw: depths other than 1, 4, 8, 16, 24 and 32, compressed rows,
// empty or oversized images.
std::optional<DibFormat> dib_format(const BITMAPINFO *info, UINT usage, const DcObject *dc);

// The format's header as GDI reports it back.
BITMAPINFOHEADER header_of(const DibFormat &f);

} // namespace tvx::gdi
