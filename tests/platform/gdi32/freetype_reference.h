// FreeType's own answers for the outline tests: the unhinted glyph decomposed into segments, and
// its mono and grey renders, taken in the same run as the GDI calls they are compared with.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32/windows.h"

namespace gdi_test {

// One drawing step in 26.6 units: 'M'ove, 'L'ine, 'Q' conic (control, end), 'C' cubic.
struct Segment {
    char kind;
    // One point for 'M' and 'L', two for 'Q', three for 'C'. The end point comes last, so
    // points.back() is where the next segment starts.
    std::vector<FT_Vector> points;
    // Exact to 1/64 pixel, with no tolerance. FT_Vector is a plain C struct without a comparison,
    // so x and y are compared by hand, after the sizes so that the index fits both lists.
    bool operator==(const Segment &o) const {
        if (kind != o.kind || points.size() != o.points.size())
            return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].x != o.points[i].x || points[i].y != o.points[i].y)
                return false;
        return true;
    }
};

// Lets a failed EXPECT_EQ print readable segments, such as "Q (0,64) (64,64)".
inline std::ostream &operator<<(std::ostream &out, const Segment &s) {
    out << s.kind;
    for (const auto &p : s.points)
        out << " (" << p.x << "," << p.y << ")";
    return out;
}

// Owns one FreeType library and one face at a fixed pixel size. Check ok() before anything that
// loads a glyph.
class FreeTypeFace {
public:
    FreeTypeFace(const std::string &path, long pixels) {
        FT_Init_FreeType(&library_);
        // The size is in 26.6 points, and at 72 dpi a point is a pixel: 12 pixels become 768, the
        // same em that a GDI height of -12 asks for. When the file does not open, the size call is
        // skipped.
        ok_ = FT_New_Face(library_, path.c_str(), 0, &face_) == 0 &&
              FT_Set_Char_Size(face_, 0, pixels * 64, 72, 72) == 0;
        if (ok_)
            FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    }
    ~FreeTypeFace() {
        // The face has to go before the library that it belongs to. It is also freed when opening
        // worked but setting the size failed.
        if (face_)
            FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    FT_Face face() const { return face_; }

    // The unhinted outline of a character, optionally transformed by a 16.16 matrix.
    FT_Outline *load(FT_ULong c, const FT_Matrix *matrix = nullptr) {
        // Hinting would move the points, and an embedded bitmap could take the place of the
        // outline.
        if (FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return nullptr;
        // Changes the glyph slot in place. The glyph was loaded afresh just above, so matrices do
        // not add up over calls.
        if (matrix)
            FT_Outline_Transform(&face_->glyph->outline, matrix);
        // The outline belongs to the face's glyph slot and lasts until the next load.
        return &face_->glyph->outline;
    }

    std::vector<Segment> decompose(FT_ULong c, const FT_Matrix *matrix = nullptr) {
        std::vector<Segment> out;
        FT_Outline *outline = load(c, matrix);
        if (!outline)
            return out;
        // Zeroed so that shift and delta are 0 and the coordinates arrive unchanged.
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector *to, void *u) {
            static_cast<std::vector<Segment> *>(u)->push_back({'M', {*to}});
            // A value other than 0 would stop the decomposition here.
            return 0;
        };
        funcs.line_to = [](const FT_Vector *to, void *u) {
            static_cast<std::vector<Segment> *>(u)->push_back({'L', {*to}});
            return 0;
        };
        funcs.conic_to = [](const FT_Vector *c, const FT_Vector *to, void *u) {
            static_cast<std::vector<Segment> *>(u)->push_back({'Q', {*c, *to}});
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to,
                            void *u) {
            static_cast<std::vector<Segment> *>(u)->push_back({'C', {*c1, *c2, *to}});
            return 0;
        };
        FT_Outline_Decompose(outline, &funcs, &out);
        return out;
    }

    // A render of the outline (transformed by `matrix` when given) into a box whose lower left
    // corner is (left, bottom) in pixels.
    std::vector<uint8_t> render(FT_ULong c, bool mono, long left, long bottom, unsigned width,
                                unsigned rows, int *pitch, const FT_Matrix *matrix = nullptr) {
        FT_Outline *outline = load(c, matrix);
        *pitch = mono ? int((width + 7) / 8) : int(width);
        // Rows are padded to whole bytes: 10 pixels take 2 bytes in mono and 10 in grey. GDI pads
        // its rows to 4 bytes, so the two pitches must be kept apart.
        std::vector<uint8_t> bits(size_t(*pitch) * rows, 0);
        if (!outline)
            return bits;
        // FreeType draws relative to (0, 0), so the box's lower left corner is moved there, in
        // 1/64 pixel: a left of 2 shifts by -128.
        FT_Outline_Translate(outline, -left * 64, -bottom * 64);
        FT_Bitmap bitmap{};
        bitmap.rows = rows;
        bitmap.width = width;
        // A positive pitch puts the top row first, as in GDI's glyph bitmaps.
        bitmap.pitch = *pitch;
        bitmap.buffer = bits.data();
        bitmap.pixel_mode = mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
        bitmap.num_grays = mono ? 2 : 256;
        FT_Outline_Get_Bitmap(library_, outline, &bitmap);
        return bits;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

inline FT_Pos fixed_to_26_6(const FIXED &f) {
    // Joins the signed whole part and the fraction into one 16.16 number; the unsigned casts keep
    // a negative value's sign bits out of the shift.
    int32_t v = int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract);
    // From 16 fraction bits to 6: 1.5 is 98304, and 98304 / 1024 = 96 = 1.5 * 64.
    return v / 1024;
}

inline FT_Vector point_of(const POINTFX &p) {
    return {fixed_to_26_6(p.x), fixed_to_26_6(p.y)};
}

// The records of a GGO_NATIVE or GGO_BEZIER buffer, read the way a caller reads them.
struct NativeContour {
    POINTFX start;
    std::vector<std::pair<WORD, std::vector<POINTFX>>> records;
};

inline std::vector<NativeContour> read_native(const std::vector<uint8_t> &buffer) {
    std::vector<NativeContour> contours;
    size_t at = 0;
    // A rest too short for a header ends the loop and is reported by the size check after it. An
    // empty buffer gives no contours.
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
        TTPOLYGONHEADER header;
        // Copied out because a position in a byte buffer need not be aligned for the structure.
        std::memcpy(&header, buffer.data() + at, sizeof header);
        EXPECT_EQ(header.dwType, DWORD(TT_POLYGON_TYPE));
        // A cb of 0 would keep the loop on the same spot, and one that is too large would lead
        // past the buffer.
        if (header.cb < sizeof header || at + header.cb > buffer.size()) {
            ADD_FAILURE() << "bad polygon size";
            break;
        }
        NativeContour c{header.pfxStart, {}};
        size_t p = at + sizeof header, end = at + header.cb;
        // Each record starts with two WORDs, its type and its point count. Points take 8 bytes
        // each, so a record of 3 points is 4 + 24 = 28 bytes long.
        while (p + 4 <= end) {
            WORD type, count;
            std::memcpy(&type, buffer.data() + p, 2);
            std::memcpy(&count, buffer.data() + p + 2, 2);
            p += 4;
            std::vector<POINTFX> pts(count);
            std::memcpy(pts.data(), buffer.data() + p, count * sizeof(POINTFX));
            p += count * sizeof(POINTFX);
            c.records.emplace_back(type, pts);
        }
        EXPECT_EQ(p, end);
        contours.push_back(c);
        at = end;
    }
    EXPECT_EQ(at, buffer.size());
    return contours;
}

// GDI's native records as the segments FreeType's decomposition gives: implied on-curve points
// between quadratic controls at their midpoint, and the closing line back to the start.
inline std::vector<Segment> segments_of(const std::vector<NativeContour> &contours) {
    std::vector<Segment> out;
    for (const auto &c : contours) {
        FT_Vector start = point_of(c.start);
        out.push_back({'M', {start}});
        FT_Vector last = start;
        WORD last_type = TT_PRIM_LINE;
        for (const auto &[type, pts] : c.records) {
            last_type = type;
            if (type == TT_PRIM_LINE) {
                for (const auto &p : pts)
                    out.push_back({'L', {point_of(p)}});
            } else if (type == TT_PRIM_QSPLINE) {
                // All points but the last are controls, so 5 points give 4 conics. Halving in
                // whole 1/64 units is also what FreeType does, which lets the lists be compared
                // exactly.
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    FT_Vector q = point_of(pts[i]), next = point_of(pts[i + 1]);
                    FT_Vector end = i + 2 == pts.size()
                                        ? next
                                        : FT_Vector{(q.x + next.x) / 2, (q.y + next.y) / 2};
                    out.push_back({'Q', {q, end}});
                }
            } else {
                for (size_t i = 0; i + 2 < pts.size(); i += 3)
                    out.push_back(
                        {'C', {point_of(pts[i]), point_of(pts[i + 1]), point_of(pts[i + 2])}});
            }
            // Needs at least one point in the record.
            last = point_of(pts.back());
        }
        // FreeType closes a contour with a line after a straight ending, and adds none when the
        // last curve already ran back to the start.
        if (last_type == TT_PRIM_LINE || last.x != start.x || last.y != start.y)
            out.push_back({'L', {start}});
    }
    return out;
}

// An all-zero MAT2 would flatten the glyph to a point, so both diagonal entries need their 1.0.
inline MAT2 identity_mat2() {
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    return m;
}

} // namespace gdi_test
