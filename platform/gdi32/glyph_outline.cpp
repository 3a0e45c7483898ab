// GetGlyphOutline: glyph metrics, the native outline (TTPOLYGONHEADER and TTPOLYCURVE records
// with quadratic splines, 16.16 values, y up), its cubic Bezier form, and the monochrome and
// grey bitmaps, all in device units under the font's transform and the caller's MAT2.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "realized_font.h"

#include FT_OUTLINE_H

namespace tvx::gdi {
namespace {

struct Record {
    WORD type; // TT_PRIM_LINE, TT_PRIM_QSPLINE, TT_PRIM_CSPLINE
    std::vector<FT_Vector> points;
};

struct Contour {
    FT_Vector start;
    std::vector<Record> records;
};

void add_points(std::vector<Record> &records, WORD type, std::initializer_list<FT_Vector> pts,
                bool mergeable) {
    if (mergeable && !records.empty() && records.back().type == type) {
        records.back().points.insert(records.back().points.end(), pts);
        return;
    }
    records.push_back(Record{type, pts});
}

// Splits an outline into contours of GDI records: runs of on-curve points are lines, runs of
// conic controls end in the on-curve point after them, cubic pairs likewise; the closing line
// back to the start is implicit, a closing curve ends at the start.
std::vector<Contour> contours_of(const FT_Outline &o) {
    std::vector<Contour> contours;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        int last = o.contours[c];
        int n = last - first + 1;
        if (n <= 0) {
            first = last + 1;
            continue;
        }
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[i]); };
        // The start as FreeType takes it: the first point when it is on the curve, else the
        // last when that one is, else the midpoint of the two.
        Contour contour;
        int from = first + 1, steps = n - 1;
        if (tag(first) == FT_CURVE_TAG_ON) {
            contour.start = o.points[first];
        } else if (tag(last) == FT_CURVE_TAG_ON) {
            contour.start = o.points[last];
            from = first;
        } else {
            contour.start = {(o.points[last].x + o.points[first].x) / 2,
                             (o.points[last].y + o.points[first].y) / 2};
            from = first;
            steps = n;
        }
        std::vector<FT_Vector> conics, cubics;
        auto finish = [&](FT_Vector end) {
            if (!conics.empty()) {
                conics.push_back(end);
                contour.records.push_back(Record{TT_PRIM_QSPLINE, conics});
            } else if (cubics.size() >= 2) {
                add_points(contour.records, TT_PRIM_CSPLINE, {cubics[0], cubics[1], end}, true);
            } else {
                add_points(contour.records, TT_PRIM_LINE, {end}, true);
            }
            conics.clear();
            cubics.clear();
        };
        for (int i = from; i < from + steps; ++i) {
            switch (tag(i)) {
            case FT_CURVE_TAG_ON:
                finish(o.points[i]);
                break;
            case FT_CURVE_TAG_CONIC:
                conics.push_back(o.points[i]);
                break;
            default:
                cubics.push_back(o.points[i]);
                break;
            }
        }
        if (!conics.empty() || !cubics.empty())
            finish(contour.start);
        contours.push_back(std::move(contour));
        first = last + 1;
    }
    return contours;
}

// 26.6 to 16.16.
FT_Vector to_fixed(const FT_Vector &v) {
    return {v.x * 1024, v.y * 1024};
}

FT_Vector third_towards(const FT_Vector &from, const FT_Vector &to) {
    return {from.x + FT_Pos(std::lround((to.x - from.x) * 2.0 / 3.0)),
            from.y + FT_Pos(std::lround((to.y - from.y) * 2.0 / 3.0))};
}

// Quadratic records become cubic ones (16.16 values), as GGO_BEZIER gives them.
void to_bezier(Contour &c) {
    std::vector<Record> out;
    FT_Vector current = c.start;
    for (const auto &r : c.records) {
        if (r.type != TT_PRIM_QSPLINE) {
            // Cubic records hold whole triples, so merging keeps them in threes.
            for (const auto &p : r.points)
                add_points(out, r.type, {p}, true);
            current = r.points.back();
            continue;
        }
        for (size_t i = 0; i + 1 < r.points.size(); ++i) {
            FT_Vector q = r.points[i];
            FT_Vector end = i + 2 == r.points.size()
                                ? r.points[i + 1]
                                : FT_Vector{(r.points[i].x + r.points[i + 1].x) / 2,
                                            (r.points[i].y + r.points[i + 1].y) / 2};
            add_points(out, TT_PRIM_CSPLINE,
                       {third_towards(current, q), third_towards(end, q), end}, true);
            current = end;
        }
    }
    c.records = std::move(out);
}

size_t size_of(const std::vector<Contour> &contours) {
    size_t total = 0;
    for (const auto &c : contours) {
        total += sizeof(TTPOLYGONHEADER);
        for (const auto &r : c.records)
            total += 4 + sizeof(POINTFX) * r.points.size();
    }
    return total;
}

POINTFX pointfx(const FT_Vector &v) {
    POINTFX p;
    p.x.fract = WORD(uint32_t(v.x) & 0xFFFF);
    p.x.value = SHORT(int32_t(v.x) >> 16);
    p.y.fract = WORD(uint32_t(v.y) & 0xFFFF);
    p.y.value = SHORT(int32_t(v.y) >> 16);
    return p;
}

void write_contours(const std::vector<Contour> &contours, uint8_t *out) {
    for (const auto &c : contours) {
        uint8_t *header = out;
        out += sizeof(TTPOLYGONHEADER);
        for (const auto &r : c.records) {
            WORD type = r.type, count = WORD(r.points.size());
            std::memcpy(out, &type, 2);
            std::memcpy(out + 2, &count, 2);
            out += 4;
            for (const auto &p : r.points) {
                POINTFX fx = pointfx(p);
                std::memcpy(out, &fx, sizeof fx);
                out += sizeof fx;
            }
        }
        TTPOLYGONHEADER h;
        h.cb = DWORD(out - header);
        h.dwType = TT_POLYGON_TYPE;
        h.pfxStart = pointfx(c.start);
        std::memcpy(header, &h, sizeof h);
    }
}

std::vector<Contour> native_contours(const FT_Outline &outline, bool bezier) {
    auto contours = contours_of(outline);
    for (auto &c : contours) {
        c.start = to_fixed(c.start);
        for (auto &r : c.records)
            for (auto &p : r.points)
                p = to_fixed(p);
        if (bezier)
            to_bezier(c);
    }
    return contours;
}

int gray_levels(UINT kind) {
    switch (kind) {
    case GGO_GRAY2_BITMAP:
        return 4;
    case GGO_GRAY4_BITMAP:
        return 16;
    case GGO_GRAY8_BITMAP:
        return 64;
    default:
        return 0;
    }
}

// Renders the outline into the caller's buffer: rows top down, each padded to 4 bytes; bits
// for GGO_BITMAP, one byte of 0..levels per pixel for the grey formats.
bool render(FT_Face face, FT_Outline *outline, const GLYPHMETRICS &gm, long bottom, int levels,
            uint8_t *out, size_t pitch) {
    FT_Outline_Translate(outline, -gm.gmptGlyphOrigin.x * 64, -bottom * 64);
    FT_Bitmap bitmap{};
    bitmap.rows = gm.gmBlackBoxY;
    bitmap.width = gm.gmBlackBoxX;
    std::vector<uint8_t> gray;
    if (levels == 0) {
        std::memset(out, 0, pitch * gm.gmBlackBoxY);
        bitmap.pitch = int(pitch);
        bitmap.buffer = out;
        bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
        bitmap.num_grays = 2;
    } else {
        gray.assign(size_t(gm.gmBlackBoxX) * gm.gmBlackBoxY, 0);
        bitmap.pitch = int(gm.gmBlackBoxX);
        bitmap.buffer = gray.data();
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        bitmap.num_grays = 256;
    }
    if (FT_Outline_Get_Bitmap(face->glyph->library, outline, &bitmap) != 0)
        return false;
    if (levels == 0)
        return true;
    for (UINT y = 0; y < gm.gmBlackBoxY; ++y) {
        uint8_t *row = out + y * pitch;
        std::memset(row, 0, pitch);
        for (UINT x = 0; x < gm.gmBlackBoxX; ++x)
            row[x] = uint8_t((gray[y * gm.gmBlackBoxX + x] * levels + 127) / 255);
    }
    return true;
}

Linear linear_of(const MAT2 &m) {
    auto value = [](const FIXED &f) { return f.value + f.fract / 65536.0; };
    return {value(m.eM11), value(m.eM21), value(m.eM12), value(m.eM22)};
}

DWORD glyph_outline(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                    LPVOID buffer, const MAT2 *matrix, bool ansi) {
    UINT kind = format & ~UINT(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (!metrics || !matrix || kind > GGO_GRAY8_BITMAP)
        return GDI_ERROR;
    auto font = realized_font(dc);
    if (!font || !font->outline())
        return GDI_ERROR;
    fonts::LockedFace face = fonts::FontStore::the().lock_face(*font->face().info);
    if (!face)
        return GDI_ERROR;
    UINT glyph = character;
    if (!(format & GGO_GLYPH_INDEX))
        glyph = ansi ? font->glyph_of_code(face.get(), character)
                     : font->glyph_of_unicode(face.get(), character);
    auto loaded = load_glyph(*font, face, glyph, font->glyph_matrix().then(linear_of(*matrix)));
    if (!loaded)
        return GDI_ERROR;

    FT_Outline *outline = loaded->outline;
    bool empty = outline->n_points == 0;
    GLYPHMETRICS gm{1, 1, {0, 0}, 0, 0};
    long bottom = 0;
    if (!empty) {
        FT_BBox box;
        FT_Outline_Get_CBox(outline, &box);
        long left = floor_pixels(box.xMin), right = ceil_pixels(box.xMax);
        long top = ceil_pixels(box.yMax);
        bottom = floor_pixels(box.yMin);
        gm.gmBlackBoxX = UINT(std::max(1L, right - left));
        gm.gmBlackBoxY = UINT(std::max(1L, top - bottom));
        gm.gmptGlyphOrigin = {LONG(left), LONG(top)};
    }
    gm.gmCellIncX = SHORT(std::lround(loaded->advance.x / 64.0));
    gm.gmCellIncY = SHORT(std::lround(loaded->advance.y / 64.0));

    if (kind == GGO_METRICS) {
        *metrics = gm;
        return 1;
    }
    if (kind == GGO_NATIVE || kind == GGO_BEZIER) {
        auto contours = native_contours(*outline, kind == GGO_BEZIER);
        DWORD needed = DWORD(size_of(contours));
        *metrics = gm;
        if (needed == 0 || !buffer || size == 0)
            return needed;
        if (size < needed)
            return GDI_ERROR;
        write_contours(contours, static_cast<uint8_t *>(buffer));
        return needed;
    }
    int levels = gray_levels(kind);
    size_t pitch = levels ? (gm.gmBlackBoxX + 3) & ~3u : ((gm.gmBlackBoxX + 31) / 32) * 4;
    DWORD needed = empty ? 0 : DWORD(pitch * gm.gmBlackBoxY);
    *metrics = gm;
    if (needed == 0 || !buffer || size == 0)
        return needed;
    if (size < needed)
        return GDI_ERROR;
    if (!render(face.get(), outline, gm, bottom, levels, static_cast<uint8_t *>(buffer), pitch))
        return GDI_ERROR;
    return needed;
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT DWORD WINAPI GetGlyphOutlineA(HDC dc, UINT character, UINT format,
                                         LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                                         const MAT2 *matrix) {
    return glyph_outline(dc, character, format, metrics, size, buffer, matrix, true);
}

TVX_EXPORT DWORD WINAPI GetGlyphOutlineW(HDC dc, UINT character, UINT format,
                                         LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                                         const MAT2 *matrix) {
    return glyph_outline(dc, character, format, metrics, size, buffer, matrix, false);
}

} // extern "C"
