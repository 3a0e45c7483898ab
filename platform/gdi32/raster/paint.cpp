// Runs, coverage blending and blits through a clip region, with the generic ternary operation
// on raw pixel values.
#include "paint.h"

#include <climits>
#include <cstring>

#include "palette.h"
#include "rop.h"

namespace tvx::gdi::raster {
namespace {

// Draws into a surface row by row: a drawing call cuts its x range to the surface, the clip cuts
// that into visible pieces, and a callback writes the pixels of each piece. Fills and blits
// combine raw pixel values through a ternary operation, while coverage blending works on colour
// channels. A blit first settles its source: pixels shared with the destination are copied,
// destination columns and rows get their spans of source pixels, and each row is sampled when its
// first visible piece comes up. Tiles are built beforehand in the destination's format, so
// painting reads their values without converting them.
int floor_mod(int v, int m) {
    int r = v % m;
    // The remainder takes the sign of v, so -3 with m = 8 gives -3 and becomes 5. Tiles thus
    // repeat evenly to the left of and above their origin.
    return r < 0 ? r + m : r;
}

// d + (c - d) x coverage / 255 to the nearest level, the same way up and down, is
// (d x (255 - coverage) + c x coverage + 127) / 255 for every d, c and coverage: no sign to
// branch on, all in non-negative integers, and full coverage gives c itself.
int mix(int d, int c, int coverage) {
    return (d * (255 - coverage) + c * coverage + 127) / 255;
}

// A colour's blue, green and red bytes, in the order a 24-bit row holds them.
struct Ink {
    explicit Ink(COLORREF color)
        : blue(blue_of(color)), green(green_of(color)), red(red_of(color)) {}
    unsigned blue, green, red;
};

// Mixes the ink into pixels [l, r) of a 24-bit row by `coverage` (0 to 255), as mix() does.
inline void blend_bgr(uint8_t *row, int l, int r, unsigned coverage, const Ink &ink) {
    // Unsigned, so a coverage above 255 would wrap to a huge factor.
    const unsigned keep = 255 - coverage;
    // The ink's share and the rounding term are the same for the whole run and are computed once.
    // A channel's sum is at most 255 x 255 + 127.
    const unsigned blue = ink.blue * coverage + 127, green = ink.green * coverage + 127,
                   red = ink.red * coverage + 127;
    for (uint8_t *p = row + 3 * l, *end = row + 3 * r; p < end; p += 3) {
        p[0] = uint8_t((p[0] * keep + blue) / 255u);
        p[1] = uint8_t((p[1] * keep + green) / 255u);
        p[2] = uint8_t((p[2] * keep + red) / 255u);
    }
}

// The source pixels behind one destination column or row: [first, last) of the source area.
struct Span {
    int first, last;
};

// Gives each destination pixel along one axis its source span. Shrinking with `block` splits the
// whole source into adjoining spans: 10 pixels onto 4 give [0, 2), [2, 5), [5, 7), [7, 10).
// Otherwise the one source pixel under the destination pixel's centre is taken: 2 pixels onto 4
// give 0, 0, 1, 1.
std::vector<Span> sample_spans(int destExtent, int sourceExtent, bool mirror, bool block) {
    std::vector<Span> out(static_cast<size_t>(destExtent));
    for (int i = 0; i < destExtent; ++i) {
        int first, last;
        if (block && sourceExtent > destExtent) {
            first = int(int64_t(i) * sourceExtent / destExtent);
            last = std::max(first + 1, int(int64_t(i + 1) * sourceExtent / destExtent));
        } else {
            first = int((int64_t(2 * i + 1) * sourceExtent) / (2 * int64_t(destExtent)));
            last = first + 1;
        }
        // Mirroring counts the span from the far end, so [0, 2) of 10 becomes [8, 10). It still
        // runs upwards, and load() needs no notion of direction.
        if (mirror)
            out[size_t(i)] = {sourceExtent - last, sourceExtent - first};
        else
            out[size_t(i)] = {first, last};
    }
    return out;
}

// One destination row of source values: `valid` is false where the source lies outside its
// surface.
class SourceRows {
public:
    // Both arguments are kept by reference and must outlive this object. The pixel map is built
    // from source.surface here, so that pointer must be set, and already point at any snapshot,
    // before construction.
    SourceRows(const Surface &destination, const BlitSource &source, int destWidth, int destHeight)
        : dst_(destination), src_(source), map_(*source.surface, destination, source.colors) {
        bool block = source.mode != StretchMode::ColorOnColor;
        columns_ = sample_spans(destWidth, source.area.width(), source.mirror_x, block);
        rows_ = sample_spans(destHeight, source.area.height(), source.mirror_y, block);
        values_.resize(size_t(destWidth));
        valid_.resize(size_t(destWidth));
    }

    // Samples one row, counted from the top of the target, into values_ and valid_. It overwrites
    // the row before, so value() and valid() speak of the last row loaded.
    void load(int destRow) {
        const Surface &s = *src_.surface;
        Span r = rows_[size_t(destRow)];
        for (size_t i = 0; i < columns_.size(); ++i) {
            Span c = columns_[i];
            bool any = false;
            // AND must start from all ones and OR from zero, or the start value would show in the
            // result.
            uint32_t acc = src_.mode == StretchMode::BlackOnWhite ? 0xFFFFFFFFu : 0;
            int red = 0, green = 0, blue = 0, n = 0;
            for (int y = r.first; y < r.last; ++y) {
                int sy = src_.area.top + y;
                // Source pixels off the surface are skipped. A span partly outside is made from
                // the pixels inside; one wholly outside leaves `any` false, and blit() then keeps
                // the destination pixel.
                if (sy < 0 || sy >= s.height)
                    continue;
                const uint8_t *row = s.row(sy);
                for (int x = c.first; x < c.last; ++x) {
                    int sx = src_.area.left + x;
                    if (sx < 0 || sx >= s.width)
                        continue;
                    // Mapped to the destination's format first, so AND and OR combine destination
                    // values.
                    uint32_t v = map_(s.read_pixel(row, sx));
                    any = true;
                    switch (src_.mode) {
                    case StretchMode::BlackOnWhite:
                        acc &= v;
                        break;
                    case StretchMode::WhiteOnBlack:
                        acc |= v;
                        break;
                    case StretchMode::Halftone: {
                        // Averaging needs colours: a raw value may be a table index, and the mean
                        // of two indices is no mean of their colours.
                        COLORREF col = dst_.color_of(v);
                        red += red_of(col);
                        green += green_of(col);
                        blue += blue_of(col);
                        ++n;
                        // Kept for a span with a single readable pixel, which needs no average.
                        acc = v;
                        break;
                    }
                    case StretchMode::ColorOnColor:
                        acc = v;
                        break;
                    }
                }
            }
            // Adding n / 2 rounds to the nearest level: 10 and 13 give (23 + 1) / 2 = 12. With n =
            // 1 the mapped value stands and is spared the way through a colour and back.
            if (src_.mode == StretchMode::Halftone && n > 1)
                acc =
                    dst_.value_of(rgb((red + n / 2) / n, (green + n / 2) / n, (blue + n / 2) / n));
            values_[i] = acc & dst_.value_mask();
            valid_[i] = any;
        }
    }
    uint32_t value(int i) const { return values_[size_t(i)]; }
    bool valid(int i) const { return valid_[size_t(i)]; }

private:
    const Surface &dst_;
    const BlitSource &src_;
    PixelMap map_;
    std::vector<Span> columns_, rows_;
    std::vector<uint32_t> values_;
    std::vector<bool> valid_;
};

// A copy of the source area when it shares its pixels with the destination, so that a blit
// onto itself reads the pixels as they were before it.
std::optional<OwnedSurface> snapshot_if_shared(const Surface &dst, BlitSource &source) {
    if (source.surface->bits != dst.bits)
        return std::nullopt;
    const Surface &s = *source.surface;
    // Only rows the source area can reach are copied, but the copy has the full size, so source
    // coordinates hold for it unchanged.
    IntRect area = source.area.intersected({0, 0, s.width, s.height});
    OwnedSurface copy(s.width, s.height, s.bits_per_pixel, s.stride);
    Surface &c = copy.surface();
    // With the same colours, masks and monochrome flag, the copied raw values keep their meaning
    // when the pixel map is built from the copy.
    c.colors = s.colors;
    c.masks = s.masks;
    c.monochrome_device = s.monochrome_device;
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(c.row(y), s.row(y), size_t(s.stride));
    return copy;
}

} // namespace

Pattern Pattern::solid(uint32_t value) {
    Pattern p;
    p.solid_ = value;
    return p;
}

// The origin is the destination point where tile pixel (0, 0) falls. An empty `paint` means that
// the whole tile is painted.
Pattern Pattern::tiled(OwnedSurface tile, std::vector<bool> paint, int originX, int originY) {
    Pattern p;
    p.tile_.emplace(std::move(tile));
    p.paint_ = std::move(paint);
    p.origin_x_ = originX;
    p.origin_y_ = originY;
    return p;
}

// Index into paint_, row by row. For an 8 x 8 tile with origin (2, 0), the point (0, 1) gives 1 x
// 8 + 6 = 14.
int Pattern::tile_index(int x, int y) const {
    const Surface &t = tile_->surface();
    return floor_mod(y - origin_y_, t.height) * t.width + floor_mod(x - origin_x_, t.width);
}

uint32_t Pattern::at(int x, int y) const {
    if (!tile_)
        return solid_;
    const Surface &t = tile_->surface();
    // Without this a tile with no pixels would make floor_mod divide by zero.
    if (t.width <= 0 || t.height <= 0)
        return 0;
    return t.pixel(floor_mod(x - origin_x_, t.width), floor_mod(y - origin_y_, t.height));
}

bool Pattern::paints(int x, int y) const {
    if (!tile_ || paint_.empty())
        return true;
    return paint_[size_t(tile_index(x, y))];
}

bool hatch_bit(int style, int x, int y) {
    // The low three bits repeat the hatch every 8 pixels, for negative coordinates too: -1 becomes
    // 7.
    x &= 7;
    y &= 7;
    switch (style) {
    case 0: // HS_HORIZONTAL
        return y == 7;
    case 1: // HS_VERTICAL
        return x == 7;
    case 2: // HS_FDIAGONAL: top left to bottom right
        return x == y;
    case 3: // HS_BDIAGONAL: bottom left to top right
        return x + y == 7;
    case 4: // HS_CROSS
        return x == 7 || y == 7;
    case 5: // HS_DIAGCROSS
        return x == y || x + y == 7;
    default:
        return false;
    }
}

Pattern hatch_pattern(const Surface &destination, int style, COLORREF color, COLORREF background,
                      bool transparent, int originX, int originY) {
    OwnedSurface tile(8, 8, destination.bits_per_pixel);
    Surface &t = tile.surface();
    t.colors = destination.colors;
    t.masks = destination.masks;
    t.monochrome_device = destination.monochrome_device;
    uint32_t fg = destination.value_of(color), bg = destination.value_of(background);
    // Used only in transparent mode, where it ends up true on the hatch lines alone. An opaque
    // hatch passes an empty list instead, which lets paints() answer without an index.
    std::vector<bool> paint(64, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool line = hatch_bit(style, x, y);
            t.set_pixel(x, y, line ? fg : bg);
            if (transparent)
                paint[size_t(y * 8 + x)] = line;
        }
    return Pattern::tiled(std::move(tile), transparent ? std::move(paint) : std::vector<bool>{},
                          originX, originY);
}

Pattern bitmap_pattern(const Surface &destination, const Surface &bitmap, MonoColors colors,
                       int originX, int originY) {
    OwnedSurface tile(bitmap.width, bitmap.height, destination.bits_per_pixel);
    Surface &t = tile.surface();
    // The tile takes on the destination's format before convert_area writes into it.
    t.colors = destination.colors;
    t.masks = destination.masks;
    t.monochrome_device = destination.monochrome_device;
    convert_area(bitmap, 0, 0, t, 0, 0, bitmap.width, bitmap.height, colors);
    return Pattern::tiled(std::move(tile), {}, originX, originY);
}

// Surface and clip are held by reference and must outlive the painter. A clip of one band with one
// interval is also stored as a rectangle, which saves the band search on each row. It is taken
// once, so the region must not change while the painter is in use.
Painter::Painter(const Surface &destination, const Region &clip) : dst_(destination), clip_(clip) {
    const auto &bands = clip.bands();
    if (bands.size() == 1 && bands[0].intervals.size() == 1)
        clip_rect_ = IntRect{bands[0].intervals[0].left, bands[0].top, bands[0].intervals[0].right,
                             bands[0].bottom};
}

void Painter::fill_run(int y, int x0, int x1, const Pattern &pattern, uint8_t rop) const {
    if (y < 0 || y >= dst_.height)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst_.width);
    if (x0 >= x1)
        return;
    uint8_t *row = dst_.row(y);
    uint32_t mask = dst_.value_mask();
    // The destination is read only if the result depends on it. For 0xF0, which yields the
    // pattern, the test is (0x78 ^ 0xF0) & 0x55 = 0, and any d would do.
    bool needsDest = rop3_uses_destination(rop);
    for_each_visible(y, x0, x1, [&](int l, int r) {
        for (int x = l; x < r; ++x) {
            if (!pattern.paints(x, y))
                continue;
            uint32_t d = needsDest ? dst_.read_pixel(row, x) : 0;
            // apply_rop3 complements whole 32-bit words, so bits above the pixel's own can come
            // out set; the mask drops them.
            dst_.write_pixel(row, x, apply_rop3(rop, d, 0, pattern.at(x, y)) & mask);
        }
    });
}

void Painter::blend_run(int y, int x0, int x1, int coverage, COLORREF color) const {
    if (y < 0 || y >= dst_.height || coverage <= 0)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst_.width);
    if (x0 >= x1)
        return;
    uint8_t *row = dst_.row(y);
    // 24-bit rows are mixed as bytes, with no conversion to values and back. Coverage 255 needs no
    // case of its own, as (ink x 255 + 127) / 255 is the ink.
    if (dst_.bits_per_pixel == 24) {
        const Ink ink(color);
        for_each_visible(y, x0, x1,
                         [&](int l, int r) { blend_bgr(row, l, r, unsigned(coverage), ink); });
        return;
    }
    // Pixels with a colour table are replaced or left alone: 128 writes the colour, 127 writes
    // nothing. Other formats are replaced at 255 and mixed below it.
    bool full = coverage >= 255 || (dst_.indexed() && coverage >= 128);
    if (dst_.indexed() && !full)
        return;
    uint32_t solid = dst_.value_of(color);
    for_each_visible(y, x0, x1, [&](int l, int r) {
        for (int x = l; x < r; ++x) {
            if (full) {
                dst_.write_pixel(row, x, solid);
                continue;
            }
            COLORREF d = dst_.color_of(dst_.read_pixel(row, x));
            COLORREF m = rgb(mix(red_of(d), red_of(color), coverage),
                             mix(green_of(d), green_of(color), coverage),
                             mix(blue_of(d), blue_of(color), coverage));
            dst_.write_pixel(row, x, dst_.value_of(m));
        }
    });
}

void Painter::blend_spans(int y, const FT_Span *spans, int count, COLORREF color) const {
    // Other formats go through blend_run span by span, which applies the rule for colour tables to
    // each.
    if (dst_.bits_per_pixel != 24) {
        for (int i = 0; i < count; ++i)
            blend_run(y, spans[i].x, spans[i].x + spans[i].len, spans[i].coverage, color);
        return;
    }
    if (y < 0 || y >= dst_.height || count <= 0)
        return;
    // The row's clip is looked up once for all its spans.
    int first = INT_MAX, last = INT_MIN;
    // Finds the range that encloses all spans, in whatever order they come: [2, 5) and [9, 12)
    // give [2, 12). The gap stays unpainted because each visible piece is cut to the spans again
    // below.
    for (int i = 0; i < count; ++i) {
        first = std::min<int>(first, spans[i].x);
        last = std::max<int>(last, spans[i].x + spans[i].len);
    }
    uint8_t *row = dst_.row(y);
    const Ink ink(color);
    for_each_visible(y, std::max(first, 0), std::min(last, dst_.width), [&](int l, int r) {
        for (int i = 0; i < count; ++i) {
            // The test for x0 < x1 also drops spans that lie wholly beside the surface or this
            // piece.
            int x0 = std::max<int>(spans[i].x, l), x1 = std::min<int>(spans[i].x + spans[i].len, r);
            if (x0 < x1)
                blend_bgr(row, x0, x1, spans[i].coverage, ink);
        }
    });
}

void Painter::blit(const IntRect &target, const BlitSource *source, const Pattern *pattern,
                   uint8_t rop) const {
    // Only the loops use the clipped rectangle. Scaling and source offsets go by the full target,
    // so clipping does not shift or rescale the picture.
    IntRect visible = target.intersected({0, 0, dst_.width, dst_.height});
    if (visible.empty() || !clip_.overlaps(visible))
        return;
    // A source or pattern the operation ignores is dropped here, so its unreadable or unpainted
    // pixels do not hold back the result.
    bool useSource = source && source->surface && rop3_uses_source(rop);
    bool usePattern = pattern && rop3_uses_pattern(rop);
    bool needsDest = rop3_uses_destination(rop);
    if (useSource && source->area.empty())
        return;
    // A local copy of the description, so that its surface can be swapped for the snapshot without
    // touching the caller's.
    BlitSource src = useSource ? *source : BlitSource{};
    std::optional<OwnedSurface> copy;
    if (useSource && (copy = snapshot_if_shared(dst_, src)))
        src.surface = &copy->surface();
    std::optional<SourceRows> rows;
    // Must follow the swap, since SourceRows binds to the surface it is given. `src` and `copy`
    // are declared earlier and so outlive it.
    if (useSource)
        rows.emplace(dst_, src, target.width(), target.height());
    uint32_t mask = dst_.value_mask();
    for (int y = visible.top; y < visible.bottom; ++y) {
        bool loaded = false;
        uint8_t *row = dst_.row(y);
        for_each_visible(y, visible.left, visible.right, [&](int l, int r) {
            // A row is sampled at its first visible piece and reused for the others; rows clipped
            // away entirely are not sampled.
            if (rows && !loaded) {
                rows->load(y - target.top);
                loaded = true;
            }
            for (int x = l; x < r; ++x) {
                // An operand that is not in use enters the operation as 0.
                uint32_t s = 0, p = 0;
                if (rows) {
                    if (!rows->valid(x - target.left))
                        continue;
                    s = rows->value(x - target.left);
                }
                if (usePattern) {
                    if (!pattern->paints(x, y))
                        continue;
                    p = pattern->at(x, y);
                }
                uint32_t d = needsDest ? dst_.read_pixel(row, x) : 0;
                dst_.write_pixel(row, x, apply_rop3(rop, d, s, p) & mask);
            }
        });
    }
}

} // namespace tvx::gdi::raster
