// GetGlyphOutline: glyph metrics, the native outline (TTPOLYGONHEADER and TTPOLYCURVE records
// with quadratic splines, 16.16 values, y up), its cubic Bezier form, and the monochrome and
// grey bitmaps, all in device units under the font's transform and the caller's MAT2.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "realized_font.h"

#include FT_OUTLINE_H

namespace tvx::gdi {
namespace {

// The largest glyph bitmap handed out (a huge MAT2 must not ask for more than memory holds).
constexpr uint64_t kMaxBitmapBytes = 64ull << 20;

// Writes TTPOLYGONHEADER and TTPOLYCURVE records into the caller's buffer as the outline is
// walked, counting the size as it goes; nothing is written past the buffer's end.
class RecordWriter {
public:
    RecordWriter(uint8_t *out, size_t capacity) : out_(out), capacity_(out ? capacity : 0) {}

    size_t size() const { return size_; }
    bool fits() const { return size_ <= capacity_; }

    void begin_contour(const FT_Vector &start) {
        header_at_ = size_;
        reserve(sizeof(TTPOLYGONHEADER));
        start_ = start;
    }
    // Appends a point to the open record of its type, or opens one; quadratic runs are closed
    // by their on-curve point, so that the next run gets a record of its own.
    void point(WORD type, const FT_Vector &p) {
        if (!open_ || type != type_) {
            close_record();
            record_at_ = size_;
            reserve(4);
            open_ = true;
            type_ = type;
            count_ = 0;
        }
        put(size_, p);
        reserve(sizeof(POINTFX));
        ++count_;
    }
    void close_record() {
        if (!open_)
            return;
        open_ = false;
        if (record_at_ + 4 > capacity_)
            return;
        std::memcpy(out_ + record_at_, &type_, 2);
        std::memcpy(out_ + record_at_ + 2, &count_, 2);
    }
    void end_contour() {
        close_record();
        if (header_at_ + sizeof(TTPOLYGONHEADER) > capacity_)
            return;
        DWORD cb = DWORD(size_ - header_at_), type = TT_POLYGON_TYPE;
        std::memcpy(out_ + header_at_, &cb, 4);
        std::memcpy(out_ + header_at_ + 4, &type, 4);
        put(header_at_ + 8, start_);
    }

private:
    void reserve(size_t n) { size_ += n; }
    void put(size_t at, const FT_Vector &p) {
        if (at + sizeof(POINTFX) > capacity_)
            return;
        // 26.6 to 16.16.
        POINTFX fx;
        auto fixed = [](FT_Pos v) {
            uint32_t bits = uint32_t(int64_t(v) * 1024);
            return FIXED{WORD(bits & 0xFFFF), SHORT(int32_t(bits) >> 16)};
        };
        fx.x = fixed(p.x);
        fx.y = fixed(p.y);
        std::memcpy(out_ + at, &fx, sizeof fx);
    }

    uint8_t *out_;
    size_t capacity_;
    size_t size_ = 0, header_at_ = 0, record_at_ = 0;
    FT_Vector start_{};
    bool open_ = false;
    WORD type_ = 0, count_ = 0;
};

FT_Vector midpoint(const FT_Vector &a, const FT_Vector &b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

FT_Vector two_thirds_toward(const FT_Vector &from, const FT_Vector &to) {
    return {from.x + (to.x - from.x) * 2 / 3, from.y + (to.y - from.y) * 2 / 3};
}

// Walks an outline into records: runs of on-curve points are lines, a run of conic controls
// with the on-curve point after it is one quadratic spline (or, for GGO_BEZIER, one cubic per
// implied segment), cubic pairs with their end are cubic splines. A contour starts where
// FreeType starts it; the closing line back to the start is implicit, a closing curve ends at
// the start.
// The control box of the outline's points comes back as the walk visits each point once.
FT_BBox write_records(const FT_Outline &o, bool bezier, RecordWriter &writer) {
    RecordWriter w = writer; // a copy of its own, which the records it writes cannot alias
    FT_BBox box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    auto grow = [&box](const FT_Vector &p) {
        box.xMin = std::min(box.xMin, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.xMax = std::max(box.xMax, p.x);
        box.yMax = std::max(box.yMax, p.y);
    };
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        int last = o.contours[c];
        if (last < first) {
            first = last + 1;
            continue;
        }
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[i]); };
        FT_Vector start;
        int from = first + 1, to = last;
        if (tag(first) == FT_CURVE_TAG_ON) {
            start = o.points[first];
        } else if (tag(last) == FT_CURVE_TAG_ON) {
            start = o.points[last];
            from = first;
            to = last - 1;
        } else {
            start = midpoint(o.points[last], o.points[first]);
            from = first;
        }
        w.begin_contour(start);
        grow(start);
        FT_Vector current = start, conic{}, cubic[2];
        bool has_conic = false;
        int cubics = 0;
        auto on_curve = [&](const FT_Vector &p) __attribute__((always_inline)) {
            if (has_conic) {
                if (bezier) {
                    w.point(TT_PRIM_CSPLINE, two_thirds_toward(current, conic));
                    w.point(TT_PRIM_CSPLINE, two_thirds_toward(p, conic));
                    w.point(TT_PRIM_CSPLINE, p);
                } else {
                    w.point(TT_PRIM_QSPLINE, p);
                    w.close_record();
                }
                has_conic = false;
            } else if (cubics == 2) {
                w.point(TT_PRIM_CSPLINE, cubic[0]);
                w.point(TT_PRIM_CSPLINE, cubic[1]);
                w.point(TT_PRIM_CSPLINE, p);
            } else {
                w.point(TT_PRIM_LINE, p);
            }
            cubics = 0;
            current = p;
        };
        for (int i = from; i <= to; ++i) {
            const FT_Vector &p = o.points[i];
            grow(p);
            switch (tag(i)) {
            case FT_CURVE_TAG_ON:
                on_curve(p);
                break;
            case FT_CURVE_TAG_CONIC:
                if (bezier && has_conic) {
                    FT_Vector end = midpoint(conic, p);
                    w.point(TT_PRIM_CSPLINE, two_thirds_toward(current, conic));
                    w.point(TT_PRIM_CSPLINE, two_thirds_toward(end, conic));
                    w.point(TT_PRIM_CSPLINE, end);
                    current = end;
                } else if (!bezier && !has_conic) {
                    w.close_record();
                }
                if (!bezier)
                    w.point(TT_PRIM_QSPLINE, p);
                conic = p;
                has_conic = true;
                break;
            default:
                if (cubics < 2)
                    cubic[cubics++] = p;
                break;
            }
        }
        if (has_conic || cubics == 2)
            on_curve(start);
        w.end_contour();
        first = last + 1;
    }
    writer = w;
    return box;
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

GLYPHMETRICS glyph_metrics(const LoadedGlyph &glyph, const FT_BBox &box, long *bottom) {
    GLYPHMETRICS gm{1, 1, {0, 0}, 0, 0};
    *bottom = 0;
    if (glyph.outline->n_points > 0) {
        long left = floor_pixels(box.xMin), right = ceil_pixels(box.xMax);
        long top = ceil_pixels(box.yMax);
        *bottom = floor_pixels(box.yMin);
        gm.gmBlackBoxX = UINT(std::max(1L, right - left));
        gm.gmBlackBoxY = UINT(std::max(1L, top - *bottom));
        gm.gmptGlyphOrigin = {LONG(left), LONG(top)};
    }
    gm.gmCellIncX = SHORT(std::lround(glyph.advance.x / 64.0));
    gm.gmCellIncY = SHORT(std::lround(glyph.advance.y / 64.0));
    return gm;
}

// The records of the thread's last outline size query, for the call with a buffer that follows.
struct LastOutline {
    std::weak_ptr<const RealizedFont> font;
    UINT character = 0, format = 0;
    bool ansi = false;
    MAT2 matrix{};
    GLYPHMETRICS metrics{};
    // The records in the first `size` bytes of room that only grows and is never cleared: it is
    // written before it is read.
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity = 0, size = 0;

    // Records of this glyph in this form, of a font still alive.
    bool holds(UINT c, bool a, UINT fmt, const MAT2 &m) const {
        return character == c && ansi == a && format == fmt &&
               std::memcmp(&matrix, &m, sizeof m) == 0 && !font.expired();
    }
    // The same of the same live font: a weak pointer that shares the font's owner is not
    // expired while `f` holds it.
    bool matches(const std::shared_ptr<const RealizedFont> &f, UINT c, bool a, UINT fmt,
                 const MAT2 &m) const {
        return holds(c, a, fmt, m) && f && !font.owner_before(f) && !f.owner_before(font);
    }
    // Room for `n` bytes of records; the last records are forgotten. False without memory.
    bool make_room(size_t n) {
        font.reset();
        size = 0;
        if (n <= capacity)
            return true;
        bytes.reset(new (std::nothrow) uint8_t[n]);
        capacity = bytes ? n : 0;
        return bytes != nullptr;
    }
    void remember(const std::shared_ptr<const RealizedFont> &f, UINT c, bool a, UINT fmt,
                  const MAT2 &m, const GLYPHMETRICS &gm) {
        font = f;
        character = c;
        ansi = a;
        format = fmt;
        matrix = m;
        metrics = gm;
    }
};

// The most bytes the records of an outline can take: a polygon header per contour, and for
// every point (and the closing one) three points of a cubic with a record header each.
size_t record_bound(const FT_Outline &o) {
    size_t contours = size_t(std::max<short>(o.n_contours, 0));
    size_t points = size_t(std::max<short>(o.n_points, 0));
    return contours * sizeof(TTPOLYGONHEADER) + (points + contours) * 3 * (4 + sizeof(POINTFX));
}

LastOutline &last_outline() {
    thread_local LastOutline last;
    return last;
}

// The call with a buffer that follows a size query of the same glyph of the same live font:
// the records kept by the query, copied out, without a share of the font; nullopt otherwise.
std::optional<DWORD> remembered_records(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics,
                                        DWORD size, LPVOID buffer, const MAT2 &matrix, bool ansi) {
    std::lock_guard guard(gdi_lock());
    auto *object = locked_as<DcObject>(dc);
    if (!object)
        return std::nullopt;
    const std::shared_ptr<const RealizedFont> &font = realized_font(*object);
    const LastOutline &last = last_outline();
    if (!font || !font->outline() || !last.matches(font, character, ansi, format, matrix))
        return std::nullopt;
    *metrics = last.metrics;
    if (size < last.size)
        return GDI_ERROR;
    if (last.size)
        std::memcpy(buffer, last.bytes.get(), last.size);
    return DWORD(last.size);
}

DWORD glyph_outline(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                    LPVOID buffer, const MAT2 *matrix, bool ansi) {
    UINT kind = format & ~UINT(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (!metrics || !matrix || kind > GGO_GRAY8_BITMAP)
        return GDI_ERROR;
    if (buffer && size > 0 && last_outline().holds(character, ansi, format, *matrix))
        if (std::optional<DWORD> copied =
                remembered_records(dc, character, format, metrics, size, buffer, *matrix, ansi))
            return *copied;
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
    long bottom = 0;
    if (kind == GGO_NATIVE || kind == GGO_BEZIER) {
        bool bezier = kind == GGO_BEZIER;
        if (!buffer || size == 0) {
            // A size query is mostly followed by the same call with a buffer: keep the records,
            // written once into room for the most they can take.
            LastOutline &last = last_outline();
            if (!last.make_room(record_bound(*outline)))
                return GDI_ERROR;
            RecordWriter writer(last.bytes.get(), last.capacity);
            FT_BBox box = write_records(*outline, bezier, writer);
            if (!writer.fits()) { // the bound is the most: this only guards it
                if (!last.make_room(writer.size()))
                    return GDI_ERROR;
                writer = RecordWriter(last.bytes.get(), last.capacity);
                box = write_records(*outline, bezier, writer);
            }
            last.size = writer.size();
            *metrics = glyph_metrics(*loaded, box, &bottom);
            last.remember(font, character, ansi, format, *matrix, *metrics);
            return DWORD(last.size);
        }
        RecordWriter writer(static_cast<uint8_t *>(buffer), size);
        FT_BBox box = write_records(*outline, bezier, writer);
        *metrics = glyph_metrics(*loaded, box, &bottom);
        DWORD needed = DWORD(writer.size());
        return writer.fits() ? needed : GDI_ERROR;
    }
    FT_BBox box{};
    FT_Outline_Get_CBox(outline, &box);
    GLYPHMETRICS gm = glyph_metrics(*loaded, box, &bottom);
    if (kind == GGO_METRICS) {
        *metrics = gm;
        return 1;
    }
    int levels = gray_levels(kind);
    uint64_t pitch = levels ? (uint64_t(gm.gmBlackBoxX) + 3) & ~uint64_t(3)
                            : ((uint64_t(gm.gmBlackBoxX) + 31) / 32) * 4;
    uint64_t bytes = outline->n_points == 0 ? 0 : pitch * gm.gmBlackBoxY;
    if (bytes > kMaxBitmapBytes)
        return GDI_ERROR;
    DWORD needed = DWORD(bytes);
    *metrics = gm;
    if (needed == 0 || !buffer || size == 0)
        return needed;
    if (size < needed)
        return GDI_ERROR;
    if (!render(face.get(), outline, gm, bottom, levels, static_cast<uint8_t *>(buffer),
                size_t(pitch)))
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
