// The outline core: the character chosen (small capitals from the companion access), the font
// put on a screen DC under a magnifying mapping where needed, the outline read from its source
// and brought back by the output transform; and the three exports over the slot's cache.
#include "fontbay/glyph_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "atm/atm.h"
#include "fontbay/atm_binding.h"
#include "fontbay/catalogue.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_cache.h"
#include "fontbay/native_outline.h"
#include "fontbay/type1_outline.h"
#include "tvxutl/utlstr.h"
#include "win32/gdi32.h"
#include "win32/user32.h"

using fontbay::FMCurveNodes;

namespace {

// Both the size above which a font is read shrunk and the size that magnification aims for without
// passing it.
constexpr int kMaxSourceSize = 6000;
constexpr int kSmallSize = 3000;
constexpr int kOlderPlatformMagnification = 320;
// Cancels out of the mapping, since both extents carry it; only the ratio of window to viewport
// matters.
constexpr int kExtentUnit = 100;
constexpr int kMillionths = 1000000;
constexpr int kFullTurn = 360000000;
constexpr int kFineFactor = 16;

// The font of an access selected into a screen DC, optionally under a magnifying or shrinking
// mapping; the DC's font and mapping are put back when it goes.
class ScreenOutlineDC {
public:
    ScreenOutlineDC(const FMAccessSlot &s) : dc_(GetDC(nullptr)) {
        if (!dc_)
            return;
        // On failure previous_ is left alone by the destructor, but the DC is still released, so
        // callers test ready() before using dc() or map().
        selected_ = FMSelectAccessFont(dc_, s, &previous_);
    }
    ~ScreenOutlineDC() {
        if (!dc_)
            return;
        if (mapped_) {
            // The mode goes back before the extents, because GDI ignores extents set in fixed
            // modes such as MM_TEXT; if the old mode was a scalable one, its own extents must
            // follow it.
            SetMapMode(dc_, mode_);
            SetWindowExtEx(dc_, window_.cx, window_.cy, nullptr);
            SetViewportExtEx(dc_, viewport_.cx, viewport_.cy, nullptr);
        }
        if (selected_)
            SelectObject(dc_, previous_);
        ReleaseDC(nullptr, dc_);
    }
    ScreenOutlineDC(const ScreenOutlineDC &) = delete;
    ScreenOutlineDC &operator=(const ScreenOutlineDC &) = delete;

    bool ready() const { return dc_ && selected_; }
    HDC dc() const { return dc_; }
    // Window extent `window` × 100, viewport extent `viewport` × 100.
    void map(int window, int viewport) {
        // Call this at most once per object: a second call would save the magnifying mapping as
        // the state to restore. choose_mapping keeps to this, with one call on each path that
        // maps.
        mode_ = GetMapMode(dc_);
        GetWindowExtEx(dc_, &window_);
        GetViewportExtEx(dc_, &viewport_);
        // The extents take effect only in a scalable mode, so this comes first. With window 1 and
        // viewport 20 the extents are 100 and 2000, and one logical unit covers 20 device units.
        SetMapMode(dc_, MM_ANISOTROPIC);
        SetWindowExtEx(dc_, window * kExtentUnit, window * kExtentUnit, nullptr);
        SetViewportExtEx(dc_, viewport * kExtentUnit, viewport * kExtentUnit, nullptr);
        mapped_ = true;
    }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
    bool selected_ = false;
    bool mapped_ = false;
    int mode_ = MM_TEXT;
    SIZE window_{1, 1}, viewport_{1, 1};
};

// The factor the outline comes back by: points read under the mapping are multiplied by it.
double choose_mapping(ScreenOutlineDC &screen, int size, const MATRIX *output, bool scaleUpSmall) {
    if (size <= 0)
        return 1;
    if (size > kMaxSourceSize) {
        // Adding 1 after the division keeps the mapped size below the limit even at exact
        // multiples: 15000 gives 3 and is read at 5000, while 12000 also gives 3 and is read at
        // 4000.
        int k = size / kMaxSourceSize + 1;
        screen.map(k, 1);
        return k;
    }
    int magnify = 1;
    if (scaleUpSmall && size <= kSmallSize) {
        // Size 12 gives 500, or 320 on the older platform; size 3000 gives 2. Integer division
        // keeps the magnified size within 6000.
        magnify = kMaxSourceSize / size;
        if (!UTLIsPlatformNT())
            magnify = std::min(magnify, kOlderPlatformMagnification);
    } else if (UTLIsPlatformNT() && size < kMaxSourceSize && output) {
        // Without small-size scaling, the magnification follows what the output transform will
        // enlarge anyway, so that detail is read rather than stretched. Size 1000 with a stretch
        // of 2.5 gives 2500 / 1000, cut to 2. With scaleUpSmall set, sizes reaching this branch
        // are above 3000, where the quotient stays below 2 and no mapping is made.
        double stretch = UTLGetMatrixMaximumStretch(output);
        if (stretch > 1)
            magnify = int(std::min(size * stretch, double(kMaxSourceSize)) / size);
    }
    if (magnify <= 1)
        return 1;
    screen.map(1, magnify);
    return 1.0 / magnify;
}

// The type manager's reports into the collector.
BOOL WINAPI atm_move(const ATMFixedPoint *p, LPVOID data) {
    // `data` is the collector that collect_type1 hands to AtmGetOutline. Its answer goes back
    // unchanged, so a step it refuses is reported to the type manager.
    return static_cast<fontbay::FMType1OutlineCollector *>(data)->move_to(p->x, p->y);
}
BOOL WINAPI atm_line(const ATMFixedPoint *p, LPVOID data) {
    return static_cast<fontbay::FMType1OutlineCollector *>(data)->line_to(p->x, p->y);
}
BOOL WINAPI atm_curve(const ATMFixedPoint *a, const ATMFixedPoint *b, const ATMFixedPoint *c,
                      LPVOID data) {
    return static_cast<fontbay::FMType1OutlineCollector *>(data)->curve_to(a->x, a->y, b->x, b->y,
                                                                           c->x, c->y);
}
BOOL WINAPI atm_close(LPVOID data) {
    return static_cast<fontbay::FMType1OutlineCollector *>(data)->close_path();
}

std::optional<FMCurveNodes> collect_type1(HDC dc, UINT character, bool finePrecision) {
    // The collector lives on the stack for one walk; AtmGetOutline fills it through the four
    // callbacks, and finish() is called once the walk has returned.
    fontbay::FMType1OutlineCollector collector(finePrecision);
    int status = AtmGetOutline(dc, WORD(character), nullptr, atm_move, atm_line, atm_curve,
                               atm_close, &collector);
    auto nodes = collector.finish();
    // A walk the type manager did not finish (a callback refused, an unknown font) fails, with
    // or without nodes.
    if (!nodes || status != ATM_NOERR)
        return std::nullopt;
    return nodes;
}

MATRIX identity() {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    return m;
}

// Copies a node list into heap buffers the caller frees; false (nothing left behind) without
// memory.
bool heap_copy(const POINT *points, const BYTE *types, size_t n, POINT **outPoints,
               BYTE **outTypes) {
    *outPoints = nullptr;
    *outTypes = nullptr;
    // An empty glyph succeeds with null buffers. Passing 0 to malloc may return null, which the
    // test below would take for lack of memory.
    if (n == 0)
        return true;
    auto *p = static_cast<POINT *>(std::malloc(n * sizeof(POINT)));
    auto *t = static_cast<BYTE *>(std::malloc(n));
    // Either allocation may have succeeded alone; free accepts null, so both are passed to it. The
    // caller's pointers are set only once both blocks exist.
    if (!p || !t) {
        std::free(p);
        std::free(t);
        return false;
    }
    std::memcpy(p, points, n * sizeof(POINT));
    std::memcpy(t, types, n);
    *outPoints = p;
    *outTypes = t;
    return true;
}

} // namespace

LONG FMWholeDegrees(int escapement) {
    // Halves round away from zero: 12500000 becomes 13 degrees. The remainder is taken after
    // rounding, so 359600000 rounds to 360 degrees and comes back as 0. A negative angle keeps its
    // sign.
    int64_t degrees = std::llround(double(escapement) / kMillionths);
    return LONG((degrees * kMillionths) % kFullTurn);
}

std::optional<FMCachedOutline> FMCachedGlyphOutline(int handle, UINT character,
                                                    bool finePrecision) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return std::nullopt;
    // Without this test the cast below would fold codes together: 0x10041 would find or replace
    // the entry of 0x41.
    if (character > 0xFFFF) // the cache and the characters of an access are 16-bit
        return std::nullopt;
    // The kind is part of the fetch's match, so an outline taken at one precision is not returned
    // for the other.
    int32_t kind = finePrecision ? kGlyphFineOutline : kGlyphOutline;
    FMGlyphPayload payload{};
    if (FMGlyphCacheFetch(slot, uint16_t(character), &payload, kind))
        return FMCachedOutline{size_t(payload.words[0]),
                               reinterpret_cast<const POINT *>(payload.words[1]),
                               reinterpret_cast<const BYTE *>(payload.words[2])};
    auto nodes = FMOutlineForChar(handle, character, finePrecision);
    if (!nodes || nodes->size() > fontbay::kMaxOutlineNodes)
        return std::nullopt;
    // The cache takes the node list's own blocks.
    size_t count = nodes->size();
    // After release() the node list no longer frees these blocks; the store takes them over. The
    // pointers returned below are therefore borrowed, and a caller that keeps the outline must
    // copy it before another store.
    POINT *points = nodes->points.release();
    BYTE *types = nodes->types.release();
    payload.words[0] = count;
    payload.words[1] = reinterpret_cast<UINT_PTR>(points);
    payload.words[2] = reinterpret_cast<UINT_PTR>(types);
    FMGlyphCacheStore(slot, uint16_t(character), payload, kind);
    return FMCachedOutline{count, points, types};
}

std::optional<FMCurveNodes> FMGetGlyphOutlineCore(int handle, UINT character, const MATRIX *output,
                                                  bool finePrecision, bool scaleUpSmall) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return std::nullopt;
    const FMAccessSlot &main = FMSlotAt(slot);
    // The capitals mode is read from the access asked for, while the source may become its
    // companion. With a valid companion, 'a' on a pair's main access turns into 'A' read from the
    // companion; without one, 'A' is read from this access.
    int caps = FMCapsMode(main);
    bool glyphOutput = FMGlyphOutputOn(main);
    BYTE charset = main.textMetrics.tmCharSet;
    int source = handle;
    // Small capitals: a lower-case letter is the companion's capital.
    if (caps == kFMCapsPairMain && FMIsAsciiLower(character, charset) &&
        FMAccessSlotFromHandle(main.chainedHandle) >= 0)
        source = main.chainedHandle;
    if (caps && !glyphOutput)
        character = FMToUpper(character, charset);
    // Tested after the substitution, because it is the substituted character in the source's font
    // that will be read.
    if (!XFMIsCharDefined(source, character))
        return std::nullopt;
    const FMAccessSlot &s = FMSlotAt(source - 1);
    if (s.kind != kKindAtm && s.kind != kKindGdi)
        return std::nullopt;

    // Must outlive both outline reads below, which need its font and mapping; its destructor
    // restores the DC on every return path.
    ScreenOutlineDC screen(s);
    if (!screen.ready())
        return std::nullopt;
    // Has to run before the outline is read, since it sets the mapping the points are read under.
    // `back` undoes it: a magnification of 20 gives 1 / 20.
    double back = choose_mapping(screen, s.effectiveSize, output, scaleUpSmall);
    // A companion's outline comes at its own effective size: it is brought to this access's
    // before the output transform (they differ on information contexts, where both read at the
    // largest size).
    if (source != handle && s.scale > 0)
        back *= main.scale / s.scale;
    MATRIX transform = identity();
    std::optional<FMCurveNodes> nodes;
    // The two sources need opposite rotation signs, and only the Type 1 points have their y
    // negated here. Both branches end with the stretch by `back`, so the output transform added
    // later works on effective-size units.
    if (s.kind == kKindGdi) {
        UTLRotateMatrix(&transform, -FMWholeDegrees(s.escapement));
        UTLStretchMatrix(&transform, back, back, 0, 0);
        fontbay::FMNativeGlyphRequest request{character, FMGlyphOutputOn(s),
                                              s.textMetrics.tmCharSet,
                                              s.textMetrics.tmCharSet == SYMBOL_CHARSET};
        nodes = fontbay::GlyphOutlineToCurve(screen.dc(), request, finePrecision);
    } else {
        UTLRotateMatrix(&transform, FMWholeDegrees(s.escapement));
        UTLStretchMatrix(&transform, 1, -1, 0, 0);
        UTLStretchMatrix(&transform, back, back, 0, 0);
        nodes = collect_type1(screen.dc(), character, finePrecision);
    }
    if (!nodes)
        return std::nullopt;
    if (output)
        UTLTransformMatrix(&transform, output);
    // An empty list is a success, as for a glyph without ink, but it has no first node to mark.
    if (!nodes->empty()) {
        UTLTransformPoint(&transform, nodes->points.data(), int(nodes->size()));
        nodes->types[0] |= fontbay::kNodeFirstOfList;
    }
    return nodes;
}

namespace {

// The translation by the access's superscript or subscript offset at its effective size.
MATRIX offset_of(const FMAccessSlot &s, bool finePrecision) {
    // Fine points come in sixteenths, so the offset must grow by the same factor. An offset of 3
    // at scale 2 becomes 6, or 96 with fine precision.
    double unit = finePrecision ? kFineFactor : 1;
    MATRIX m = identity();
    UTLPreciseTranslateMatrix(&m, s.superSubVector.x * s.scale * unit,
                              s.superSubVector.y * s.scale * unit);
    return m;
}

} // namespace

std::optional<FMCurveNodes> FMOutlineForChar(int handle, UINT character, bool finePrecision) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return std::nullopt;
    const FMAccessSlot &s = FMSlotAt(slot);
    MATRIX output = offset_of(s, finePrecision);
    // Takes the effective size back to the requested one, offset included: at scale 2, an offset
    // of 6 becomes 3 again.
    UTLStretchMatrix(&output, 1 / s.scale, 1 / s.scale, 0, 0);
    return FMGetGlyphOutlineCore(handle, character, &output, finePrecision, true);
}

std::optional<FMCurveNodes> FMOutlineInDeviceSpace(int handle, UINT character, bool finePrecision) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return std::nullopt;
    const FMAccessSlot &s = FMSlotAt(slot);
    MATRIX output = offset_of(s, finePrecision);
    // The offset is in the access's own units, so it is set before the font matrix and is turned
    // and stretched with the glyph.
    UTLTransformMatrix(&output, &s.fontMatrix);
    // A zero window extent counts as a ratio of 1, which avoids dividing by zero; a viewport of
    // 300 over a window of 100 gives 3.
    double sx = s.windowExt.x ? double(s.viewportExt.x) / s.windowExt.x : 1;
    double sy = s.windowExt.y ? double(s.viewportExt.y) / s.windowExt.y : 1;
    UTLStretchMatrix(&output, sx, sy, 0, 0);
    return FMGetGlyphOutlineCore(handle, character, &output, finePrecision, true);
}

extern "C" {

TVX_EXPORT int WINAPI XFMGetCharOutline(int handle, UINT character, MEMCONTEXT context,
                                        MEMHANDLE *block) {
    if (!block)
        return 0;
    *block = nullptr;
    auto outline = FMCachedGlyphOutline(handle, character, false);
    if (!outline)
        return 0;
    size_t n = outline->count;
    // Three nodes take 39 bytes: points at 4 to 27, types at 28 to 30, and the last 8 bytes left
    // unwritten.
    auto *bytes = static_cast<uint8_t *>(MEMMANAllocLock(context, block, DWORD(n * 9 + 12)));
    if (!bytes)
        return 0;
    uint16_t count = uint16_t(n);
    std::memcpy(bytes, &count, sizeof count);
    uint8_t *at = bytes + 4;
    for (size_t i = 0; i < n; ++i, at += 8) {
        int32_t xy[2] = {outline->points[i].x, outline->points[i].y};
        std::memcpy(at, xy, sizeof xy);
    }
    // After the loop `at` stands just past the last point. An empty outline may have a null types
    // pointer, which memcpy must not be given.
    if (n)
        std::memcpy(at, outline->types, n);
    return 1;
}

TVX_EXPORT int WINAPI XFMGetCharOutlineQuickly(int handle, UINT character, POINT **points,
                                               BYTE **types, unsigned *count) {
    if (!points || !types || !count)
        return 0;
    *points = nullptr;
    *types = nullptr;
    *count = 0;
    auto outline = FMCachedGlyphOutline(handle, character, false);
    // The outline is copied because the caller frees its buffers, while the cache keeps ownership
    // of its own.
    if (!outline || !heap_copy(outline->points, outline->types, outline->count, points, types))
        return 0;
    *count = unsigned(outline->count);
    return 1;
}

TVX_EXPORT int WINAPI XFMGetCharOutlineScaled(int handle, UINT character, POINT **points,
                                              BYTE **types, int *count) {
    if (!points || !types || !count)
        return 0;
    *points = nullptr;
    *types = nullptr;
    *count = 0;
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return 0;
    MATRIX output = offset_of(FMSlotAt(slot), false);
    // The output here is a plain translation and small sizes are not scaled up, so the font is
    // read unmagnified; a size above 6000 is still shrunk and brought back. The new blocks pass
    // straight to the caller.
    auto nodes = FMGetGlyphOutlineCore(handle, character, &output, false, false);
    if (!nodes || nodes->size() > fontbay::kMaxOutlineNodes)
        return 0;
    *count = int(nodes->size());
    *points = nodes->points.release();
    *types = nodes->types.release();
    return 1;
}

} // extern "C"
