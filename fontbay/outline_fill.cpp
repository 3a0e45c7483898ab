// Filled glyph outlines: polygons built from a glyph's device outline, kept in the glyph cache,
// and filled at each glyph's device position in sixteenths of a pixel (accesses with glyph-bitmap
// output) or whole pixels.
#include "fontbay/outline_fill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "fontbay/access_slots.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_cache.h"
#include "fontbay/glyph_outline.h"
#include "fontbay/text_output.h"
#include "tvxutl/matrix.h"

using namespace fontbay;

namespace {

// Only sizes the reservation in FMBuildGlyphPolygons; the flattening itself is bounded by
// kFlattenPoints.
constexpr int kCurvePoints = 257;   // room per curve when the block is sized
constexpr int kFlattenPoints = 255; // most points one curve flattens into
constexpr LONG kFlattenTolerance = 1;
constexpr int kFineUnit = 16;        // sixteenths of a pixel
constexpr WORD kFirstPrintable = 33; // codes below are never drawn (spaces and controls)

bool same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// A cached polygon block, owned by the cache until its next store.
struct PolygonView {
    int polygons = 0;
    const POINT *points = nullptr;
    const INT *counts = nullptr;
};

// Decides both the scale of the cached outline and the mapping it is filled under. The two uses
// have to agree, or glyphs come out 16 times too large or too small.
bool fine_units(const FMAccessSlot &s) {
    return (s.flags & kSlotBitmapOutput) != 0;
}

// The polygons of a code from the cache, built and stored on a miss.
std::optional<PolygonView> glyph_polygons(int slot, WORD code) {
    FMGlyphPayload payload{};
    // The payload holds the polygon count, the address of the points and the address of the
    // counts. Both addresses lie in one block, so the second is never freed on its own.
    if (FMGlyphCacheFetch(slot, code, &payload, kGlyphPolygons))
        return PolygonView{int(payload.words[0]), reinterpret_cast<const POINT *>(payload.words[1]),
                           reinterpret_cast<const INT *>(payload.words[2])};
    // The access functions take the access's number, which is one above its slot index.
    auto outline = FMOutlineInDeviceSpace(slot + 1, code, fine_units(FMSlotAt(slot)));
    if (!outline)
        return std::nullopt;
    FMGlyphPolygons polygons =
        FMBuildGlyphPolygons(outline->points.data(), outline->types.data(), outline->size());
    // Points come first and counts follow in the same block: one triangle takes 3 points of 8
    // bytes, so its count sits at offset 24 and the block is 28 bytes long.
    size_t pointBytes = polygons.points.size() * sizeof(POINT);
    size_t bytes = pointBytes + polygons.counts.size() * sizeof(INT);
    void *block = bytes ? std::malloc(bytes) : nullptr;
    if (bytes && !block)
        return std::nullopt;
    auto *base = static_cast<BYTE *>(block);
    if (bytes) {
        std::memcpy(base, polygons.points.data(), pointBytes);
        std::memcpy(base + pointBytes, polygons.counts.data(), bytes - pointBytes);
    }
    // A glyph without polygons is stored too, with a count of 0 and null addresses, so an empty
    // result is not mistaken for a failure.
    payload.words[0] = polygons.counts.size();
    payload.words[1] = reinterpret_cast<UINT_PTR>(block);
    payload.words[2] = bytes ? reinterpret_cast<UINT_PTR>(base + pointBytes) : 0;
    FMGlyphCacheStore(slot, code, payload, kGlyphPolygons);
    return PolygonView{int(polygons.counts.size()), reinterpret_cast<const POINT *>(block),
                       reinterpret_cast<const INT *>(payload.words[2])};
}

// The DC's mapping, put back when the holder goes: the mode first, then (in a scalable mode)
// the extents, then the origins.
class MappingHold {
public:
    explicit MappingHold(LPCGIDC dc) : dc_(dc) {
        mode_ = CgiGetMapMode(dc);
        CgiGetWindowExt(dc, &windowExt_);
        CgiGetViewportExt(dc, &viewportExt_);
        CgiGetWindowOrg(dc, &windowOrg_);
        CgiGetViewportOrg(dc, &viewportOrg_);
    }
    ~MappingHold() {
        // Extents set in MM_TEXT are ignored, so the mode has to be back before them. The window
        // extent precedes the viewport extent because an isotropic mode adjusts the viewport to
        // the window already set.
        CgiSetMapMode(dc_, mode_);
        if (mode_ != MM_TEXT) {
            CgiSetWindowExt(dc_, windowExt_.cx, windowExt_.cy, nullptr);
            CgiSetViewportExt(dc_, viewportExt_.cx, viewportExt_.cy, nullptr);
        }
        CgiSetWindowOrg(dc_, windowOrg_.x, windowOrg_.y, nullptr);
        CgiSetViewportOrg(dc_, viewportOrg_.x, viewportOrg_.y, nullptr);
    }
    MappingHold(const MappingHold &) = delete;
    MappingHold &operator=(const MappingHold &) = delete;
    int mode() const { return mode_; }

private:
    LPCGIDC dc_;
    int mode_;
    // The extents start at 1 so that a failed query does not leave zero extents to be put back.
    SIZE windowExt_{1, 1}, viewportExt_{1, 1};
    POINT windowOrg_{0, 0}, viewportOrg_{0, 0};
};

bool fill(LPCGIDC dc, const PolygonView &p) {
    // Several contours go out in one call, since the alternate fill mode can leave an inner
    // contour open as a hole only when it sees them together.
    if (p.polygons == 1)
        return CgiPolygon(dc, p.points, p.counts[0]) != 0;
    return CgiPolyPolygon(dc, p.points, p.counts, p.polygons) != 0;
}

// The fill of a run: the fill mode, and the pen or the stock black pen and brush, put back when
// the holder goes.
class FillState {
public:
    FillState(HDC dc, COLORREF colour, bool image) : dc_(dc) {
        // An image run selects black for pen and brush. A plain colour selects only a pen and
        // keeps the DC's brush; kFMBrushColour keeps both. The old handles stay null where nothing
        // was replaced, which tells the destructor what to put back.
        oldFillMode_ = SetPolyFillMode(dc, ALTERNATE);
        if (image) {
            oldPen_ = SelectObject(dc, GetStockObject(BLACK_PEN));
            oldBrush_ = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        } else if (colour != kFMBrushColour) {
            pen_ = CreatePen(PS_SOLID, 0, colour);
            if (pen_)
                oldPen_ = SelectObject(dc, pen_);
        }
    }
    ~FillState() {
        if (oldBrush_)
            SelectObject(dc_, oldBrush_);
        // The old pen is selected before the created one is deleted, because a pen must not be
        // deleted while a DC holds it.
        if (oldPen_)
            SelectObject(dc_, oldPen_);
        if (pen_)
            DeleteObject(pen_);
        if (oldFillMode_ && oldFillMode_ != ALTERNATE)
            SetPolyFillMode(dc_, oldFillMode_);
    }
    FillState(const FillState &) = delete;
    FillState &operator=(const FillState &) = delete;

private:
    HDC dc_;
    int oldFillMode_ = 0;
    HPEN pen_ = nullptr;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr;
};

} // namespace

// Turns move, line and curve nodes into closed polygons without repeated end points. The first
// pass only counts, for the reservations; the second collects points from `start` on and closes a
// contour at each move and at the end.
FMGlyphPolygons FMBuildGlyphPolygons(const POINT *points, const BYTE *types, size_t count) {
    FMGlyphPolygons out;
    size_t room = 0, moves = 0;
    for (size_t i = 0; i < count; ++i) {
        BYTE kind = node_kind(types[i]);
        moves += kind == kNodeKindMove;
        room += kind == kNodeKindCurveEnd ? kCurvePoints : 1;
    }
    out.points.reserve(room);
    // One more than the moves, as nodes ahead of the first move can form a contour too.
    out.counts.reserve(moves + 1);
    size_t start = 0;
    auto close = [&] {
        // The polygon calls close a figure themselves, so an end point equal to the start is
        // dropped: (0,0), (10,0), (10,10), (0,0) becomes a polygon of 3. Fewer than 3 points
        // enclose no area, and the contour is cut off again without a count.
        size_t n = out.points.size() - start;
        if (n > 1 && same(out.points.back(), out.points[start])) {
            out.points.pop_back();
            --n;
        }
        if (n < 3)
            out.points.resize(start);
        else
            out.counts.push_back(INT(n));
        start = out.points.size();
    };
    for (size_t i = 0; i < count; ++i) {
        switch (node_kind(types[i])) {
        case kNodeKindMove:
            close();
            out.points.push_back(points[i]);
            break;
        case kNodeKindLine:
            // The size test comes first because, in a contour without points yet, back() would
            // belong to the previous contour or to an empty vector.
            if (out.points.size() == start || !same(out.points.back(), points[i]))
                out.points.push_back(points[i]);
            break;
        case kNodeKindCurveEnd: {
            // A curve needs its two control points just before it and a current point to start
            // from; otherwise it is left out, end point included.
            if (i < 2 || out.points.size() == start)
                break;
            POINT bezier[4] = {out.points.back(), points[i - 2], points[i - 1], points[i]};
            POINT flat[kFlattenPoints];
            int n = UTLAdaptiveBezToLinesEx(bezier, flat, kFlattenPoints, kFlattenTolerance);
            out.points.insert(out.points.end(), flat, flat + n);
            break;
        }
        default: // control points are taken with their curve's end
            break;
        }
    }
    close();
    return out;
}

int FMFillGlyphPolygons(int slot, WORD code, int x, int y) {
    if (slot < 0 || slot >= kFMSlotCount)
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    if (!s.dc)
        return 0;
    auto polygons = glyph_polygons(slot, code);
    if (!polygons)
        return 0;
    // Nothing to fill, as for a space, counts as success.
    if (polygons->polygons == 0)
        return 1;
    POINT device{x, y};
    // The position has to be converted while the caller's mapping is still in force. The mapping
    // is restored after each glyph, so the next position converts the same way.
    if (!CgiLPtoDP(s.dc, &device, 1))
        return 0;
    MappingHold mapping(s.dc);
    // Sixteen window units make one pixel, so an outline point at x = 160 lands 10 pixels right of
    // device.x. Both extents are positive, so y grows downwards as on the device.
    if (fine_units(s)) {
        // The scalable mode first: extents set in MM_TEXT would not count.
        CgiSetMapMode(s.dc, MM_ANISOTROPIC);
        CgiSetWindowExt(s.dc, kFineUnit, kFineUnit, nullptr);
        CgiSetViewportExt(s.dc, 1, 1, nullptr);
    } else if (mapping.mode() != MM_TEXT) {
        CgiSetMapMode(s.dc, MM_TEXT);
    }
    CgiSetWindowOrg(s.dc, 0, 0, nullptr);
    CgiSetViewportOrg(s.dc, device.x, device.y, nullptr);
    return fill(s.dc, *polygons) ? 1 : 0;
}

int FMDrawOutlineText(int slot, int count, const WORD *codes, const POINT *positions,
                      const RECT *rectangle, const void *image, COLORREF colour) {
    if (slot < 0 || slot >= kFMSlotCount || !codes || !positions)
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    if (!s.dc)
        return 0;
    int first = 0, last = 0;
    if (!XFMGetFontCharRange(slot + 1, &first, &last, nullptr))
        return 0;
    bool glyphMode = FMGlyphOutputOn(s);
    FMTextImage picture{rectangle, image};
    HDC dc = s.dc->hdc;
    // Made before the image step, so the early return below also puts the DC's pen, brush and fill
    // mode back.
    FillState state(dc, colour, bool(picture));
    if (picture && !FMInvertImage(dc, picture))
        return 0;
    int ok = 1;
    for (int i = 0; i < count && ok; ++i) {
        WORD code = codes[i];
        // Character codes outside the font's range or below 33 are passed over without failing the
        // run: with a range of 32 to 255, code 32 is skipped and 65 drawn. Glyph indices have no
        // such range and are all drawn.
        if (!glyphMode && (code < std::max<int>(first, kFirstPrintable) || code > last))
            continue;
        ok = FMFillGlyphPolygons(slot, code, positions[i].x, positions[i].y);
    }
    // The second half of the image step runs even when a glyph failed, which is why the loop ends
    // through `ok` instead of returning.
    if (picture)
        FMInvertImage(dc, picture);
    return ok;
}
