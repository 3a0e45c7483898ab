// Text output into a DC's pixels: TextOut and ExtTextOut place the glyphs of the selected font
// along the baseline by the text alignment and the dx array, under the world transform, over an
// opaque box or rectangle, clipped when asked; inside a path bracket the outlines go to the path.
#include <cmath>

#include "drawing.h"
#include "realized_font.h"
#include "text_log.h"
#include "tvxplat/font_smoothing.h"

#include FT_OUTLINE_H

namespace tvx::gdi {
namespace {

using raster::PointF;

PointF operator+(PointF a, PointF b) {
    return {a.x + b.x, a.y + b.y};
}
PointF operator*(PointF a, double k) {
    return {a.x * k, a.y * k};
}

// The run's geometry in device pixels (y down).
struct Layout {
    PointF baseline;          // origin of the first glyph
    PointF along;             // unit vector of the baseline
    PointF up;                // glyph space's y axis: one pixel up from the baseline
    std::vector<double> pens; // distance of each glyph's origin from the first, along the line
    double total = 0;         // the advance of the whole run
};

// Distance along the baseline, in device pixels, of one logical unit.
double device_per_logical(const Affine &m, PointF along) {
    // A transform without an inverse has no usable scale, so one logical unit counts as one pixel.
    auto inverse = m.inverse();
    if (!inverse)
        return 1;
    // Takes a step of one pixel along the baseline back to logical units; the offset plays no part
    // in a direction. Its length is logical units per pixel, so the result is the reciprocal: a
    // scale of 2 gives 0.5 here and returns 2.
    double lx = inverse->m11 * along.x + inverse->m21 * along.y;
    double ly = inverse->m12 * along.x + inverse->m22 * along.y;
    double length = std::hypot(lx, ly);
    return length > 0 ? 1 / length : 1;
}

// The font's own quality setting decides when it asks for or against smoothing. Other qualities,
// or a missing font object, leave it to the system-wide setting.
bool smoothed(const DcObject &dc) {
    auto font = find_as<FontObject>(dc.state.font);
    BYTE quality = font ? font->logfont.lfQuality : DEFAULT_QUALITY;
    if (quality == ANTIALIASED_QUALITY)
        return true;
    if (quality == NONANTIALIASED_QUALITY)
        return false;
    return TvxGdiGetFontSmoothing() != FALSE;
}

// Glyph outline callbacks that add a glyph to a path or to an outline, placed at an origin.
struct Placement {
    PointF origin;
    PointF at(const FT_Vector *v) const { return raster::placed_glyph_point(origin, *v); }
};

// What the outline callbacks receive through FreeType's user pointer. One of path and outline is
// set and the other is null; the callbacks test path first.
struct PathSink {
    Placement place;
    PathRecord *path;
    raster::Outline *outline;
};

// Starts a contour. In a path the contour before it is closed first, because FreeType reports no
// end of a contour. Returning 0 tells FreeType to go on.
int sink_move(const FT_Vector *to, void *user) {
    auto *s = static_cast<PathSink *>(user);
    if (s->path) {
        path_close_figure(*s->path);
        // Taken before the point is added, so it is the index of the figure's first point.
        s->path->figure_start = int(s->path->points.size());
        s->path->points.push_back({s->place.at(to), PT_MOVETO});
    } else {
        s->outline->move_to(s->place.at(to));
    }
    return 0;
}

int sink_line(const FT_Vector *to, void *user) {
    auto *s = static_cast<PathSink *>(user);
    if (s->path)
        s->path->points.push_back({s->place.at(to), PT_LINETO});
    else
        s->outline->line_to(s->place.at(to));
    return 0;
}

int sink_cubic(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
    auto *s = static_cast<PathSink *>(user);
    PointF a = s->place.at(c1), b = s->place.at(c2), e = s->place.at(to);
    if (s->path) {
        // A path stores a curve as three entries in a row, two controls and the end, so their
        // order matters.
        for (PointF p : {a, b, e})
            s->path->points.push_back({p, PT_BEZIERTO});
    } else {
        s->outline->cubic_to(a, b, e);
    }
    return 0;
}

int sink_conic(const FT_Vector *c, const FT_Vector *to, void *user) {
    auto *s = static_cast<PathSink *>(user);
    PointF q = s->place.at(c), e = s->place.at(to);
    // An outline takes quadratic pieces as they are, so no conversion is needed there.
    if (!s->path) {
        s->outline->conic_to(q, e);
        return 0;
    }
    // Paths hold cubic pieces only: the quadratic one as the cubic that draws it.
    PointF p0 = s->path->points.empty() ? PointF{} : s->path->points.back().p;
    // The cubic's controls lie two thirds of the way from each end to the quadratic control. From
    // (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
    PointF a{p0.x + (q.x - p0.x) * 2 / 3, p0.y + (q.y - p0.y) * 2 / 3};
    PointF b{e.x + (q.x - e.x) * 2 / 3, e.y + (q.y - e.y) * 2 / 3};
    for (PointF p : {a, b, e})
        s->path->points.push_back({p, PT_BEZIERTO});
    return 0;
}

void add_glyph(FT_Outline *glyph, PointF origin, PathRecord *path, raster::Outline *outline) {
    if (outline) // a conic piece adds two points for one of the glyph's, and a figure one more
        outline->reserve(size_t(2 * glyph->n_points + glyph->n_contours));
    PathSink sink{{origin}, path, outline};
    // The callbacks stand in the order FreeType's structure asks for: move, line, conic, cubic.
    // The two zeros leave the coordinates unscaled and unshifted.
    FT_Outline_Funcs funcs{sink_move, sink_line, sink_conic, sink_cubic, 0, 0};
    FT_Outline_Decompose(glyph, &funcs, &sink);
    // The last contour has no move after it to close it, so it is closed here.
    if (path)
        path_close_figure(*path);
}

// The corners go round the shape in turn. Taking two side vectors instead of a width and height
// lets boxes follow a slanted baseline.
raster::Outline parallelogram(PointF origin, PointF a, PointF b) {
    PointF pts[4] = {origin, origin + a, origin + a + b, origin + b};
    raster::Outline o;
    o.add_polygon(pts, 4);
    return o;
}

void paint_solid(const DrawContext &c, const raster::Region &clip, const raster::Outline &o,
                 COLORREF color) {
    raster::Painter p(c.surface(), clip);
    raster::Pattern solid = raster::Pattern::solid(c.value_of(color));
    // The fill is limited to the clip's bounds, and the painter was given the clip itself for its
    // exact shape.
    raster::fill_runs(o, raster::FillRule::Winding, clip.bounds(),
                      [&](int y, int x0, int x1) { p.fill_run(y, x0, x1, solid, 0xF0); });
}

// The device rectangle of a logical one (its bounding box under rotation).
raster::Region device_rect_region(const DrawContext &c, const RECT &r) {
    // The four mapped corners are filled as a polygon, so a turned rectangle gives runs that
    // follow its slanted sides. Rows outside the clip's bounds are not produced.
    PointF pts[4] = {c.device(r.left, r.top), c.device(r.right, r.top), c.device(r.right, r.bottom),
                     c.device(r.left, r.bottom)};
    raster::Outline o;
    o.add_polygon(pts, 4);
    std::vector<raster::IntRect> runs;
    raster::fill_runs(o, raster::FillRule::Winding, c.clip().bounds(), [&](int y, int x0, int x1) {
        runs.push_back({x0, y, x1, y + 1});
    });
    return raster::Region::from_runs(std::move(runs));
}

// Does the work for the four text calls. The order matters: opaque rectangle, glyph lookup,
// layout, background box, glyphs, then underline and strike-out, so that later parts cover earlier
// ones. The current position is updated last.
template <class Char>
BOOL ext_text_out(HDC hdc, int x, int y, UINT options, const RECT *rect, const Char *text,
                  UINT count, const INT *dx, bool ansi) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c || (count > 0 && !text) || count > 0x7FFFFFFF)
        return FALSE;
    DcObject &dc = c->dc();
    const RasterState &st = c->state();
    PathRecord *path = c->recording();
    // Painted before the count is checked, so a call with no text and ETO_OPAQUE can be used to
    // fill a rectangle. It needs no font, and it is skipped while a path is being recorded.
    if ((options & ETO_OPAQUE) && rect && !path) {
        raster::Region box = device_rect_region(*c, *rect);
        raster::Painter p(c->surface(), c->clip());
        raster::Pattern bk = raster::Pattern::solid(c->value_of(st.bk_color));
        for (const auto &r : box.rects())
            p.blit(r, nullptr, &bk, 0xF0);
    }
    if (count == 0)
        return TRUE;
    auto font = realized_font(dc);
    if (!font)
        return FALSE;
    if (!font->outline())
        return TRUE; // fonts without outlines have no pixels to give
    // The lock is held until the function returns, because the lookups, advances and outlines
    // below all use the face.
    fonts::LockedFace face = fonts::FontStore::the().lock_face(*font->face().info);
    if (!face)
        return FALSE;

    std::vector<UINT> glyphs(count);
    // With ETO_GLYPH_INDEX the text is an array of 16-bit glyph numbers, whatever the character
    // type, and count is the number of glyphs.
    const WORD *indices = reinterpret_cast<const WORD *>(text);
    for (UINT i = 0; i < count; ++i) {
        if (options & ETO_GLYPH_INDEX)
            glyphs[i] = indices[i];
        else if (ansi)
            glyphs[i] = font->glyph_of_code(face.get(), UINT(uint8_t(text[i])));
        else
            glyphs[i] = font->glyph_of_unicode(face.get(), UINT(text[i]));
    }

    const Linear &m = font->glyph_matrix();
    Layout lay;
    // The matrix's first column is where the glyph's x axis goes. Scaled to length 1, it makes
    // distances along the line count in pixels; y changes sign because device y runs down. A zero
    // column falls back to a horizontal line.
    double along_len = std::hypot(m.xx, m.yx);
    lay.along = along_len > 0 ? PointF{m.xx / along_len, -m.yx / along_len} : PointF{1, 0};
    // The second column, which is not scaled to length 1. For an upright font with yy 1 it is (0,
    // -1).
    lay.up = {m.xy, -m.yy};
    double scale = device_per_logical(c->to_device(), lay.along);
    // Each pen position is stored before its own advance is added: advances of 10, 12 and 8 give
    // pens 0, 10 and 22 and a total of 30. Entries of dx are logical units and replace the font's
    // advance.
    for (UINT i = 0; i < count; ++i) {
        lay.pens.push_back(lay.total);
        lay.total += dx ? dx[i] * scale : double(font->device_advance(face.get(), glyphs[i]));
    }

    // With TA_UPDATECP the text starts at the current position and the x and y arguments are
    // ignored.
    POINT ref = (st.text_align & TA_UPDATECP) ? st.current : POINT{x, y};
    PointF start = c->device(ref.x, ref.y);
    // TA_CENTER includes the bit of TA_RIGHT, so it serves as the mask and the results are
    // compared for equality.
    UINT horizontal = st.text_align & TA_CENTER;
    // The start moves back along the baseline, not along x, so rotated text stays aligned. A run
    // of 30 pixels moves by 15 when centred and by 30 when right-aligned.
    if (horizontal == TA_CENTER)
        start = start + lay.along * (-lay.total / 2);
    else if (horizontal == TA_RIGHT)
        start = start + lay.along * (-lay.total);
    const TEXTMETRICW &tm = font->device_metrics();
    // TA_BASELINE includes the bit of TA_BOTTOM and is the mask here. The reference point is the
    // bottom of the cell for TA_BOTTOM, one descent under the baseline, and the top by default,
    // one ascent over it.
    UINT vertical = st.text_align & TA_BASELINE;
    if (vertical == TA_BASELINE)
        lay.baseline = start;
    else if (vertical == TA_BOTTOM)
        lay.baseline = start + lay.up * tm.tmDescent;
    else
        lay.baseline = start + lay.up * (-tm.tmAscent);

    raster::Region clip = c->clip();
    // Narrows a local copy, so the DC's own clip stays as it was. The background, glyphs and lines
    // below all use it.
    if ((options & ETO_CLIPPED) && rect)
        clip = clip.combined(device_rect_region(*c, *rect), raster::RegionOp::And);

    // With an ascent of 12 and a height of 15, the box runs from 12 pixels over the baseline to 3
    // under it.
    PointF cellTop = lay.up * tm.tmAscent, cellDown = lay.up * (-double(tm.tmHeight));
    if (st.bk_mode == OPAQUE && !path)
        paint_solid(*c, clip,
                    parallelogram(lay.baseline + cellTop, lay.along * lay.total, cellDown),
                    st.bk_color);

    bool smooth = smoothed(dc);
    COLORREF ink = resolve_color(dc, st.text_color);
    raster::Painter painter(c->surface(), clip);
    raster::Pattern solid = raster::Pattern::solid(c->value_of(ink));
    raster::Outline o; // one outline, emptied for every glyph, keeps its room
    bool ok = true;
    for (UINT i = 0; i < count; ++i) {
        // Uses the same matrix as the layout, and skips the advance because the pens already hold
        // it. A glyph that can't be loaded leaves a gap: the rest is still drawn, but the call
        // returns FALSE.
        auto loaded = load_glyph(*font, face, glyphs[i], m, GlyphAdvance::Skipped);
        if (!loaded) {
            ok = false;
            continue;
        }
        PointF origin = lay.baseline + lay.along * lay.pens[i];
        if (path) {
            add_glyph(loaded->outline, origin, path, nullptr);
            continue;
        }
        auto blend = [&](int yy, const FT_Span *spans, int n) {
            painter.blend_spans(yy, spans, n, ink);
        };
        if (smooth) {
            auto drawn =
                raster::fill_glyph_coverage_rows(*loaded->outline, origin, clip.bounds(), blend);
            // The direct route can report that a glyph is out of its range, and that glyph then
            // goes through the general outline below. Any other result finishes the glyph.
            if (drawn != raster::GlyphFill::OutOfRange) {
                ok = drawn == raster::GlyphFill::Drawn && ok;
                continue;
            }
        }
        o.clear();
        add_glyph(loaded->outline, origin, nullptr, &o);
        // The fill stands before "&& ok" so that an earlier failure doesn't keep this glyph from
        // being drawn. Smoothed text blends partial coverage, and the other branch sets whole
        // pixels.
        if (smooth)
            ok = raster::fill_coverage_rows(o, raster::FillRule::Winding, clip.bounds(), blend) &&
                 ok;
        else
            ok = raster::fill_runs(
                     o, raster::FillRule::Winding, clip.bounds(),
                     [&](int yy, int x0, int x1) { painter.fill_run(yy, x0, x1, solid, 0xF0); }) &&
                 ok;
    }

    // Underline below the baseline, strike-out through the middle of the lower-case letters.
    auto lf = find_as<FontObject>(dc.state.font);
    // A sixteenth of the em, but at least one pixel: an em of 32 gives 2 and an em of 10 gives 1.
    double thickness = std::max(1.0, std::round(font->em() / 16));
    // The line starts half the descent under the baseline, at least one pixel, and grows
    // downwards. It is one shape over the whole run, so there are no breaks between glyphs.
    if (lf && lf->logfont.lfUnderline && !path)
        paint_solid(*c, clip,
                    parallelogram(lay.baseline + lay.up * (-std::max(1.0, tm.tmDescent / 2.0)),
                                  lay.along * lay.total, lay.up * (-thickness)),
                    ink);
    // The top edge lies a third of the ascent over the baseline: 4 pixels for an ascent of 12.
    if (lf && lf->logfont.lfStrikeOut && !path)
        paint_solid(*c, clip,
                    parallelogram(lay.baseline + lay.up * (tm.tmAscent / 3.0),
                                  lay.along * lay.total, lay.up * (-thickness)),
                    ink);

    if (st.text_align & TA_UPDATECP) {
        // Left-aligned text leaves the position at the end of the run. For right alignment start
        // was already moved back by the total, so the position goes to the run's left end; centred
        // text returns to the reference point.
        PointF end = horizontal == TA_RIGHT ? start : start + lay.along * lay.total;
        if (horizontal == TA_CENTER)
            end = c->device(ref.x, ref.y);
        // The position is kept in logical units, so the device point is mapped back and rounded.
        // Without an inverse it stays where it was.
        if (auto back = c->to_device().inverse())
            dc.state.raster.current = {round_to_long(back->x(end.x, end.y)),
                                       round_to_long(back->y(end.x, end.y))};
    }
    return ok ? TRUE : FALSE;
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    // Must come before the cast, which would turn a negative count into a huge one.
    if (count < 0)
        return FALSE;
    return ext_text_out(dc, x, y, 0, nullptr, text, UINT(count), nullptr, true);
}

TVX_EXPORT BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (count < 0)
        return FALSE;
    return ext_text_out(dc, x, y, 0, nullptr, text, UINT(count), nullptr, false);
}

TVX_EXPORT BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT *rect,
                                   LPCSTR text, UINT count, const INT *dx) {
    // The call is noted before its arguments are looked at. When it has to fail, it returns before
    // anything is drawn.
    if (!note_ansi_text_out(count))
        return FALSE;
    return ext_text_out(dc, x, y, options, rect, text, count, dx, true);
}

TVX_EXPORT BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT *rect,
                                   LPCWSTR text, UINT count, const INT *dx) {
    // The wide form goes straight to the drawing code and is not noted in the log.
    return ext_text_out(dc, x, y, options, rect, text, count, dx, false);
}

} // extern "C"
