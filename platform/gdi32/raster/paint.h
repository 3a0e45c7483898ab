// Painting into a surface through a clip region: runs of pen or brush pixels under a ternary
// raster operation, coverage blending, and blits with an optional source that may be stretched.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "convert.h"
#include "fill.h"
#include "region.h"
#include "surface.h"

namespace tvx::gdi::raster {

// Brush or pen pixels in the destination's format: one value, or a tile repeated from the
// brush origin. A tile may leave some of its pixels unpainted (the background of a hatched
// brush in transparent mode).
class Pattern {
public:
    static Pattern solid(uint32_t value);
    // `tile` is already in the destination's format; `paint` (tile-sized, may be empty) says
    // which tile pixels are painted.
    static Pattern tiled(OwnedSurface tile, std::vector<bool> paint, int originX, int originY);

    bool is_solid() const { return !tile_; }
    uint32_t at(int x, int y) const;
    bool paints(int x, int y) const;

private:
    int tile_index(int x, int y) const;
    uint32_t solid_ = 0;
    std::optional<OwnedSurface> tile_;
    std::vector<bool> paint_;
    int origin_x_ = 0, origin_y_ = 0;
};

// The six hatch styles HS_HORIZONTAL to HS_DIAGCROSS as 8 x 8 tiles: true where the hatch
// line is.
bool hatch_bit(int style, int x, int y);

// Pattern tiles for brushes: a hatch in the brush colour over the background colour (or
// leaving the background alone), and a bitmap converted to the destination's format.
Pattern hatch_pattern(const Surface &destination, int style, COLORREF color, COLORREF background,
                      bool transparent, int originX, int originY);
Pattern bitmap_pattern(const Surface &destination, const Surface &bitmap, MonoColors colors,
                       int originX, int originY);

enum class StretchMode { ColorOnColor, BlackOnWhite, WhiteOnBlack, Halftone };

// The source of a blit: an area of a surface (normalised: positive extents) and whether it is
// mirrored against the destination on each axis.
struct BlitSource {
    const Surface *surface = nullptr;
    IntRect area;
    bool mirror_x = false;
    bool mirror_y = false;
    StretchMode mode = StretchMode::ColorOnColor;
    std::optional<MonoColors> colors; // the DC colours for monochrome device bitmaps
};

class Painter {
public:
    Painter(const Surface &destination, const Region &clip);

    // Runs [x0, x1) of row y with the pattern under the ternary operation (source bits 0).
    void fill_run(int y, int x0, int x1, const Pattern &pattern, uint8_t rop) const;
    // Mixes `color` into a run by `coverage` (0 to 255); formats with a colour table take the
    // colour where coverage is at least half.
    void blend_run(int y, int x0, int x1, int coverage, COLORREF color) const;
    // The same for the rasteriser's coverage spans of one row, as blend_run does each.
    void blend_spans(int y, const FT_Span *spans, int count, COLORREF color) const;
    // The destination rectangle (normalised) from the source, or from the pattern alone.
    void blit(const IntRect &target, const BlitSource *source, const Pattern *pattern,
              uint8_t rop) const;

    const Surface &destination() const { return dst_; }
    const Region &clip() const { return clip_; }

private:
    // The clip's intervals of row y within [x0, x1): f(left, right) for each.
    template <class F> void for_each_visible(int y, int x0, int x1, F f) const {
        if (!clip_rect_) {
            clip_.for_each_in_row(y, x0, x1, f);
            return;
        }
        if (y < clip_rect_->top || y >= clip_rect_->bottom)
            return;
        int l = std::max(x0, clip_rect_->left), r = std::min(x1, clip_rect_->right);
        if (l < r)
            f(l, r);
    }

    const Surface &dst_;
    const Region &clip_;
    std::optional<IntRect> clip_rect_; // the clip when it is one rectangle, as most are
};

} // namespace tvx::gdi::raster
