// Cosmetic lines by exact integer stepping, and wide lines through FT_Stroker.
#include "line.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace tvx::gdi::raster {

void cosmetic_line(IntPoint a, IntPoint b, const RunSink &sink) {
    // Widened before subtracting, as the difference of two ints may not fit an int.
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (adx == 0 && ady == 0)
        return;
    if (adx >= ady) {
        // One run per row: consecutive pixels of the same y.
        int64_t runStart = a.x, runY = a.y;
        for (int64_t i = 0; i < adx; ++i) {
            // Rounds the distance from the start and then applies the sign, so halves move away
            // from `a` in both directions. From (0,0) to (5,2) the offsets are 0, 0, 1, 1, 2,
            // giving the runs (0, 0, 2), (1, 2, 4) and (2, 4, 5).
            int64_t y = a.y + sy * ((2 * i * ady + adx) / (2 * adx));
            int64_t x = a.x + sx * i;
            if (y != runY) {
                // The finished run ended one step back, at x - sx. Going left, its start is the
                // larger x, so the ends are ordered first: from (5,0) to (0,2), row 0 covers x 5
                // and 4 and is reported as 4 to 6.
                int64_t lo = std::min(runStart, x - sx), hi = std::max(runStart, x - sx);
                sink(int(runY), int(lo), int(hi + 1));
                runStart = x;
                runY = y;
            }
        }
        // The loop reports a run when the row changes, which leaves the last one open. adx is at
        // least 1 here, so it holds at least one pixel.
        int64_t last = a.x + sx * (adx - 1);
        sink(int(runY), int(std::min(runStart, last)), int(std::max(runStart, last) + 1));
        return;
    }
    // In a steep line each step is a new row, so every run is one pixel long; rows come in
    // descending y when the line goes up.
    for (int64_t i = 0; i < ady; ++i) {
        int64_t x = a.x + sx * ((2 * i * adx + ady) / (2 * ady));
        int64_t y = a.y + sy * i;
        sink(int(y), int(x), int(x + 1));
    }
}

namespace {

// A FreeType library separate from the filling rasteriser's, with its own lock, so stroking and
// filling do not wait for each other. If initialisation fails, the pointer stays null and
// stroke_polyline returns an empty outline.
struct StrokerLibrary {
    std::mutex lock;
    FT_Library library = nullptr;
    StrokerLibrary() { FT_Init_FreeType(&library); }
    ~StrokerLibrary() {
        if (library)
            FT_Done_FreeType(library);
    }
};

StrokerLibrary &stroker_library() {
    static StrokerLibrary s;
    return s;
}

PointF from_26_6(const FT_Vector *v) {
    return {v->x / 64.0, v->y / 64.0};
}

// The decomposition callbacks receive the result Outline as `user`; returning 0 lets FreeType go
// on, any other value would stop it.
int move_to(const FT_Vector *to, void *user) {
    static_cast<Outline *>(user)->move_to(from_26_6(to));
    return 0;
}
int line_to(const FT_Vector *to, void *user) {
    static_cast<Outline *>(user)->line_to(from_26_6(to));
    return 0;
}
int conic_to(const FT_Vector *c, const FT_Vector *to, void *user) {
    static_cast<Outline *>(user)->conic_to(from_26_6(c), from_26_6(to));
    return 0;
}
int cubic_to(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
    static_cast<Outline *>(user)->cubic_to(from_26_6(c1), from_26_6(c2), from_26_6(to));
    return 0;
}

FT_Stroker_LineCap cap_of(LineCap c) {
    switch (c) {
    case LineCap::Square:
        return FT_STROKER_LINECAP_SQUARE;
    case LineCap::Flat:
        return FT_STROKER_LINECAP_BUTT;
    default:
        return FT_STROKER_LINECAP_ROUND;
    }
}

FT_Stroker_LineJoin join_of(LineJoin j) {
    switch (j) {
    case LineJoin::Bevel:
        return FT_STROKER_LINEJOIN_BEVEL;
    case LineJoin::Miter:
        // With this join FreeType falls back to a bevel where the miter limit is exceeded.
        return FT_STROKER_LINEJOIN_MITER_FIXED;
    default:
        return FT_STROKER_LINEJOIN_ROUND;
    }
}

} // namespace

Outline stroke_polyline(const std::vector<PointF> &points, bool closed, const StrokeStyle &style) {
    Outline result;
    if (points.empty() || style.width <= 0)
        return result;
    auto &lib = stroker_library();
    std::lock_guard guard(lib.lock);
    FT_Stroker stroker = nullptr;
    if (!lib.library || FT_Stroker_New(lib.library, &stroker) != 0)
        return result;
    // FreeType takes the radius in 1/64 pixel, so half the width times 64 is width * 32: a width
    // of 3 gives 96, or 1.5 pixels. The miter limit is 16.16 fixed point, 10 becoming 655360.
    FT_Stroker_Set(stroker, FT_Fixed(std::lround(style.width * 32)), cap_of(style.cap),
                   join_of(style.join), FT_Fixed(std::lround(style.miter_limit * 65536)));
    auto fixed = [](PointF p) {
        return FT_Vector{FT_Pos(std::lround(p.x * 64)), FT_Pos(std::lround(p.y * 64))};
    };
    FT_Vector start = fixed(points[0]);
    // The last argument marks the path as open: 1 puts caps on both ends, 0 makes EndSubPath join
    // the end back to the start.
    bool ok = FT_Stroker_BeginSubPath(stroker, &start, closed ? 0 : 1) == 0;
    for (size_t i = 1; ok && i < points.size(); ++i) {
        FT_Vector to = fixed(points[i]);
        ok = FT_Stroker_LineTo(stroker, &to) == 0;
    }
    // A single point still gets its caps: a zero-length piece.
    if (ok && points.size() == 1)
        ok = FT_Stroker_LineTo(stroker, &start) == 0;
    ok = ok && FT_Stroker_EndSubPath(stroker) == 0;
    FT_UInt nPoints = 0, nContours = 0;
    // The counts size the arrays below and must fit the short indices of the contour ends; a
    // larger stroke yields an empty result.
    if (ok && FT_Stroker_GetCounts(stroker, &nPoints, &nContours) == 0 && nPoints > 0 &&
        nPoints < 32767 && nContours < 32767) {
        std::vector<FT_Vector> pts(nPoints);
        std::vector<char> tags(nPoints);
        std::vector<short> contours(nContours);
        // Export appends after the points and contours already counted in the outline, so both
        // counts must start at zero.
        FT_Outline outline{};
        outline.points = pts.data();
        outline.tags = tags.data();
        outline.contours = contours.data();
        FT_Stroker_Export(stroker, &outline);
        FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
        FT_Outline_Decompose(&outline, &funcs, &result);
    }
    // Reached after failed steps too, since they clear `ok` instead of returning, and still under
    // the lock that guards the library.
    FT_Stroker_Done(stroker);
    return result;
}

} // namespace tvx::gdi::raster
