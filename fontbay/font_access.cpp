// Opening, reusing, nesting and ending font accesses: the transformed-size rule, device probing,
// the search for a slot that already holds the font, small-capitals companions, LOGFONT
// accesses, shared information contexts, and the decision which output paths an access allows.
#include "fontbay/font_access.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "fontbay/atm_binding.h"
#include "fontbay/catalogue.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_creation.h"
#include "fontbay/font_manager_state.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxutl/utlstr.h"

using namespace fontbay;

namespace {

constexpr int kCapsShift = 29;
constexpr FMStyleWord kCapsMask = 3u << kCapsShift;
constexpr FMStyleWord kSmallCapsPair = 3u << kCapsShift;
constexpr int kHalfTurn = 180000000;
constexpr int kGdiSizeLimit = 5999;
constexpr int kAtmSizeLimit = 1999;
constexpr int kRtlGlyphOutput = 0x1;
constexpr int kRtlFontHasGlyphs = 0x2;
constexpr int kFarEastLastChar = 65023;
constexpr int kRtlLastChar = 64764;

FMAccessSlot &slot_at(int index) {
    return FMCaches::the().slots[index];
}

int normalised_angle(int64_t angle) {
    angle %= kFMFullTurn;
    return int(angle < 0 ? angle + kFMFullTurn : angle);
}

bool same_linear_part(const MATRIX &a, const MATRIX &b) {
    return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22;
}

int clamp_to_int(double v) {
    if (!(v == v))
        return 0;
    return int(std::clamp(v, -2147483647.0, 2147483647.0));
}

// The window and viewport origins and extents of a DC (extents never 0).
struct DcGeometry {
    POINT windowExt{1, 1}, viewportExt{1, 1}, windowOrg{0, 0}, viewportOrg{0, 0};
};

DcGeometry geometry_of(LPCGIDC dc) {
    DcGeometry g;
    if (!dc)
        return g;
    SIZE we = {1, 1}, ve = {1, 1};
    CgiGetWindowExt(dc, &we);
    CgiGetViewportExt(dc, &ve);
    g.windowExt = {we.cx ? we.cx : 1, we.cy ? we.cy : 1};
    g.viewportExt = {ve.cx ? ve.cx : 1, ve.cy ? ve.cy : 1};
    CgiGetWindowOrg(dc, &g.windowOrg);
    CgiGetViewportOrg(dc, &g.viewportOrg);
    return g;
}

bool same_point(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// What the device of a DC is, as far as the output paths care.
struct DeviceProbe {
    int depth = 0;
    bool rasterDisplay = false;
    bool enhancedMetafile = false;
    bool bitmap = false; // a memory DC over a bitmap
};

DeviceProbe probe_device(LPCGIDC dc) {
    DeviceProbe p;
    if (!dc)
        return p;
    DWORD type = GetObjectType(dc->hdc);
    p.enhancedMetafile = type == OBJ_ENHMETADC;
    p.rasterDisplay = CgiGetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY;
    p.bitmap = dc->kind == CGIDC_MEMORY || type == OBJ_MEMDC;
    if (p.bitmap) {
        BITMAP bm = {};
        HGDIOBJ bitmap = GetCurrentObject(dc->hdc, OBJ_BITMAP);
        if (bitmap && GetObjectA(bitmap, sizeof bm, &bm))
            p.depth = bm.bmPlanes * bm.bmBitsPixel;
    } else {
        p.depth = CgiGetDeviceCaps(dc, PLANES) * CgiGetDeviceCaps(dc, BITSPIXEL);
    }
    return p;
}

// The requested size of a size-0 access: the smaller side of the square (0, 0)-(6000, 6000)
// taken back through the caller's matrix; 6000 without one or when it cannot be inverted.
int size_for_zero(const MATRIX *matrix) {
    if (!matrix)
        return kFMMaxEffectiveSize;
    POINT p[2] = {{0, 0}, {kFMMaxEffectiveSize, kFMMaxEffectiveSize}};
    if (!UTLUnTransformPoint(matrix, p, 2))
        return kFMMaxEffectiveSize;
    int64_t dx = std::llabs(int64_t(p[1].x) - p[0].x);
    int64_t dy = std::llabs(int64_t(p[1].y) - p[0].y);
    return int(std::min<int64_t>(std::min(dx, dy), INT32_MAX));
}

// The device box of the font's cell (0, tmHeight)-(tmMaxCharWidth, 0) under the access's font
// matrix, its scale and the DC's extent ratios.
RECT device_cell_box(const FMAccessSlot &s) {
    double sx = s.scale * std::fabs(double(s.viewportExt.x) / s.windowExt.x);
    double sy = s.scale * std::fabs(double(s.viewportExt.y) / s.windowExt.y);
    const MATRIX &m = s.fontMatrix;
    double xs[2] = {0, double(s.textMetrics.tmMaxCharWidth)};
    double ys[2] = {0, double(s.textMetrics.tmHeight)};
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (double x : xs)
        for (double y : ys) {
            double dx = (m.m11 * x + m.m21 * y) * sx;
            double dy = (m.m12 * x + m.m22 * y) * sy;
            left = std::min(left, dx);
            right = std::max(right, dx);
            top = std::min(top, dy);
            bottom = std::max(bottom, dy);
        }
    return {clamp_to_int(std::floor(left)), clamp_to_int(std::floor(top)),
            clamp_to_int(std::ceil(right)), clamp_to_int(std::ceil(bottom))};
}

bool atm_can_smooth(const DeviceProbe &device) {
    return FMGlobals::the().atmVersion4 && device.rasterDisplay && AtmHasAntiAliasing();
}

// Which output paths the access allows, from its font's cell (step taken once per slot, when the
// metrics are first read): glyph bitmaps, ExtTextOut, the type manager's own drawing, grey levels.
void decide_output_paths(FMAccessSlot &s, const DeviceProbe &device) {
    RECT box = device_cell_box(s);
    bool atm = s.kind == kKindAtm;
    auto bitmaps_fit = [&](bool grey) {
        return FMGlyphImageFits(box, grey) && !(device.enhancedMetafile && device.rasterDisplay);
    };
    bool grey = (s.flags & kSlotAntiAliasing) != 0;
    int64_t width = int64_t(box.right) - box.left;
    int64_t height = int64_t(box.bottom) - box.top;
    int limit = atm ? kAtmSizeLimit : kGdiSizeLimit;
    bool within = width <= limit && height <= limit;

    s.flags &= ~(kSlotBitmapOutput | kSlotAtmWithinLimits);
    if (bitmaps_fit(grey))
        s.flags |= kSlotBitmapOutput;
    if (atm && within)
        s.flags |= kSlotAtmWithinLimits;
    if (!within)
        s.flags &= ~kSlotExtTextOut;

    if (grey && (s.flags & kSlotBitmapOutput)) {
        bool cannotSmooth = device.depth == 8 || (atm && !atm_can_smooth(device)) ||
                            (!atm && !FMGlobals::the().fontSmoothing);
        if (cannotSmooth)
            s.flags &= ~(kSlotExtTextOut | kSlotAtmWithinLimits);
        else if (!UTLIsPlatformNT() && !atm && s.escapement != 0)
            s.flags &= ~kSlotExtTextOut;
    }
    if (grey && !(s.flags & (kSlotExtTextOut | kSlotAtmWithinLimits))) {
        s.flags &= ~kSlotAntiAliasing;
        s.flags &= ~kSlotBitmapOutput;
        if (bitmaps_fit(false))
            s.flags |= kSlotBitmapOutput;
    }
    if (atm && (s.flags & kSlotExtTextOut) && device.bitmap && !atm_can_smooth(device))
        s.flags &= ~kSlotExtTextOut;
    if (device.enhancedMetafile && device.rasterDisplay)
        s.flags &= ~kSlotAtmWithinLimits;
}

const PHYSFACEDATA *face_of_slot(const FMAccessSlot &s, PHYSTYPEFACE **typeface = nullptr) {
    return FMFaceFromId(s.fontId, typeface);
}

void decide_right_to_left(FMAccessSlot &s) {
    const PHYSFACEDATA *face = face_of_slot(s);
    bool on = I18NIsRightToLeftSupportOn() && face && face->rightToLeft;
    s.rightToLeftFlags &= ~kRtlGlyphOutput;
    if (on && (GetFontLanguageInfo(s.dc->hdc) & GCP_GLYPHSHAPE))
        s.rightToLeftFlags |= kRtlGlyphOutput;
}

// The default font in the style nearest to `style`.
void use_default_font(FMFontId &id, FMStyleWord &style) {
    id = FMGlobals::the().defaultFont;
    FMNearestAvailableStyle(id, &style);
}

// The slot index holding a LOGFONT reservation identical to `lf`, or -1.
int reservation_of(const LOGFONTA &lf) {
    for (int i = 0; i < kFMSlotCount; ++i) {
        const FMAccessSlot &s = slot_at(i);
        if (s.fontId >= -kFMSlotCount && s.fontId <= -1 && FMSameLogfont(s.logfont, lf))
            return i;
    }
    return -1;
}

} // namespace

int FMAccessSlotFromHandle(int handle) {
    if (handle < 1 || handle > kFMSlotCount)
        return -1;
    return (slot_at(handle - 1).flags & kSlotInUse) ? handle - 1 : -1;
}

FMAccessSlot *FMAccessFromHandle(int handle) {
    int slot = FMAccessSlotFromHandle(handle);
    return slot < 0 ? nullptr : &slot_at(slot);
}

bool FMAntiAliasingAllowed() {
    return FMGlobals::the().antiAliasing != 0;
}

bool FMGlyphImageFits(const RECT &box, bool grey) {
    constexpr LONG kLimit = 1999;
    for (LONG v : {box.left, box.top, box.right, box.bottom})
        if (v < -kLimit || v > kLimit)
            return false;
    int64_t width = std::llabs(int64_t(box.right) - box.left);
    int64_t height = std::llabs(int64_t(box.bottom) - box.top);
    if (width >= 1997 || height >= 1997)
        return false;
    int64_t rows = height + 3;
    if (grey)
        return ((width + 3) * 4 + 31) / 32 * 4 * rows < 128000;
    return (width + 18) / 16 * 2 * rows < 64000;
}

int FMComputeTransformedSize(int size, const MATRIX *matrix, LPCGIDC dc, int *rotation,
                             int *rotateScale, POINT *windowExt, POINT *viewportExt,
                             double *scale) {
    int rot = 0, rs = 1;
    double sc = 1.0;
    DcGeometry g = geometry_of(dc);
    auto answer = [&](int result) {
        if (rotation)
            *rotation = normalised_angle(rot);
        if (rotateScale)
            *rotateScale = rs;
        if (scale)
            *scale = sc;
        if (windowExt)
            *windowExt = g.windowExt;
        if (viewportExt)
            *viewportExt = g.viewportExt;
        return result;
    };
    if (size == 0)
        return answer(0);
    if (!matrix && !dc)
        return answer(size);
    MATRIX m;
    if (matrix)
        m = *matrix;
    else
        UTLGetIdentityMatrix(&m);
    if (dc)
        UTLStretchMatrix(&m, double(g.viewportExt.x) / g.windowExt.x,
                         -double(g.viewportExt.y) / g.windowExt.y, 0, 0);
    int result = 0;
    if (dc && UTLIsPlatformNT()) {
        int64_t h = CgiGetHeightDP(dc, size);
        result = int(std::min<int64_t>(std::llabs(h), INT32_MAX));
    } else {
        LONG r = 0;
        double s = 1.0;
        if (UTLDecomposeRotateScaleMatrix(&m, &r, &s)) {
            rot = int(r);
            if (s < 0) {
                s = -s;
                rot = normalised_angle(int64_t(rot) + kHalfTurn);
            }
        } else {
            rs = 0;
            s = UTLGetMatrixMaximumStretch(&m);
        }
        result = clamp_to_int(std::trunc(double(size) * s + 0.5));
    }
    sc = double(result) / size;
    if (dc) {
        if (result > kFMMaxEffectiveSize) {
            sc *= double(kFMMaxEffectiveSize) / result;
            result = kFMMaxEffectiveSize;
            rs = 0;
        } else if (result < 1) {
            result = 1;
        }
    }
    return answer(result);
}

void FMSubstituteDefault(FMFontId id) {
    PHYSFACEDATA *face = FMFaceFromId(id);
    if (!face)
        return;
    FMFontId fallback = FMGlobals::the().defaultFont;
    face->linkId = id == fallback ? 0 : fallback;
    face->flags |= kFaceStoodIn;
}

bool FMSelectAccessFont(HDC dc, const FMAccessSlot &s, HGDIOBJ *previous) {
    HGDIOBJ replaced = nullptr;
    if (s.kind == kKindAtm) {
        if (!AtmSelectFont(dc, s.font, &replaced))
            return false;
    } else {
        replaced = SelectObject(dc, s.font);
        if (!replaced || replaced == HGDI_ERROR)
            return false;
    }
    if (previous)
        *previous = replaced;
    return true;
}

bool FMReadSlotMetrics(int slot) {
    if (slot < 0 || slot >= kFMSlotCount)
        return false;
    return FMGetAccessMetrics(slot);
}

FMGaspTable *FMSlotGaspTable(int slot) {
    if (slot < 0 || slot >= kFMSlotCount)
        return nullptr;
    FMAccessSlot &s = slot_at(slot);
    if (!s.gasp && s.dc && s.font)
        s.gasp = new FMGaspTable(s.dc->hdc);
    return s.gasp;
}

bool FMSlotMappingMatrix(int slot, MATRIX *matrix) {
    if (slot < 0 || slot >= kFMSlotCount || !matrix || !slot_at(slot).dc)
        return false;
    const FMAccessSlot &s = slot_at(slot);
    DcGeometry g = geometry_of(s.dc);
    double sx = double(g.viewportExt.x) / g.windowExt.x;
    double sy = double(g.viewportExt.y) / g.windowExt.y;
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    UTLStretchMatrix(&m, 1 / sx, -1 / std::fabs(sy), 0, 0);
    UTLTransformMatrix(&m, &s.callerMatrix);
    UTLPreciseTranslateMatrix(&m, g.viewportOrg.x - g.windowOrg.x * sx,
                              g.viewportOrg.y - g.windowOrg.y * sy);
    *matrix = m;
    return true;
}

bool FMScaleSlotPoints(int slot, POINT *points, int count, bool scaleOnly) {
    if (slot < 0 || slot >= kFMSlotCount || !slot_at(slot).dc || (count > 0 && !points))
        return false;
    DcGeometry g = geometry_of(slot_at(slot).dc);
    MATRIX stretch;
    UTLGetIdentityMatrix(&stretch);
    UTLStretchMatrix(&stretch, double(g.viewportExt.x) / g.windowExt.x,
                     -std::fabs(double(g.viewportExt.y) / g.windowExt.y), 0, 0);
    UTLTransformPoint(&stretch, points, count);
    MATRIX mapping;
    if (!scaleOnly && FMSlotMappingMatrix(slot, &mapping))
        UTLTransformPoint(&mapping, points, count);
    return true;
}

namespace {

// ---- opening an access, in four stages: the small-capitals companion, the request, the choice
// of a slot and the realisation of the slot's font.

// The arguments of an open, a size of 0 already replaced by the size it stands for.
struct OpenCall {
    LPCGIDC dc;
    FMFontId id;
    FMStyleWord style;
    int size;
    const MATRIX *matrix;
    int angle;
    int reserved;
    const LOGFONTA *logfont;
};

// The small-capitals companion of an access being opened. It is ended with the holder unless the
// open commits, when the main slot's chained handle is what ends it.
class CompanionAccess {
public:
    CompanionAccess() = default;
    ~CompanionAccess() { end(); }
    CompanionAccess(const CompanionAccess &) = delete;
    CompanionAccess &operator=(const CompanionAccess &) = delete;

    void hold(int handle) {
        end();
        handle_ = handle;
    }
    int get() const { return handle_; }
    // Ends the companion now.
    void end() {
        if (handle_)
            XFMEndFontAccess(std::exchange(handle_, 0));
    }
    // The open committed: the main slot holds the companion from now on.
    void release() { handle_ = 0; }

private:
    int handle_ = 0;
};

// Stage 1. Small capitals: a companion access at 80 % of the size, chained to this one, and the
// style of the pair's main access. False when the companion cannot be opened (the reason is in
// `failure` then).
bool open_companion(OpenCall &call, bool chained, CompanionAccess &companion,
                    FMOpenFailure *failure) {
    FMStyleWord caps = (call.style & kCapsMask) >> kCapsShift;
    if (caps == 3) {
        call.style &= ~kCapsMask;
        return true;
    }
    if (caps != 1 || chained)
        return true;
    int companionSize = std::max(1, int(int64_t(call.size) * 8 / 10));
    int handle = FMOpenFontAccess(call.dc, call.id, call.style, companionSize, call.matrix,
                                  call.angle, call.reserved, call.logfont, true, failure);
    if (!handle)
        return false;
    companion.hold(handle);
    call.style = (call.style & ~kCapsMask) | kSmallCapsPair;
    return true;
}

// Everything an open decided before it touches a slot.
struct OpenRequest {
    LPCGIDC dc;
    FMFontId id;
    FMStyleWord style;
    int size;
    MATRIX callerMatrix;
    int angle;
    std::optional<LOGFONTA> logfont; // the caller's or a reservation's
    bool antiAliasing;
    DeviceProbe device;
    DcGeometry geometry;
    int effectiveSize;
    int rotation;
    int rotateScale;
    double scale;
    PHYSTYPEFACE *typeface; // of the font used
    PHYSFACEDATA *face;

    const LOGFONTA *logfont_or_null() const { return logfont ? &*logfont : nullptr; }
};

// Stage 2. The request: the sizes, the device, and the font that is used: the default font with
// a reservation's LOGFONT, the default for an id that names no usable face, the font a document
// or temporary face is linked to. Nothing when no face can be had.
std::optional<OpenRequest> make_request(const OpenCall &call) {
    OpenRequest r = {};
    r.dc = call.dc;
    if (call.logfont)
        r.logfont = *call.logfont;
    r.size = call.size;
    if (call.matrix)
        r.callerMatrix = *call.matrix;
    else
        UTLGetIdentityMatrix(&r.callerMatrix);
    r.effectiveSize = FMComputeTransformedSize(call.size, call.matrix, call.dc, &r.rotation,
                                               &r.rotateScale, nullptr, nullptr, &r.scale);
    if (r.effectiveSize < 1 || !(r.scale > 0)) {
        r.effectiveSize = std::max(1, r.effectiveSize);
        r.scale = double(r.effectiveSize) / (call.size > 0 ? call.size : 1);
    }
    r.geometry = geometry_of(call.dc);
    r.device = probe_device(call.dc);
    r.antiAliasing =
        call.dc && FMAntiAliasingAllowed() && r.device.rasterDisplay && r.device.depth > 8;
    r.angle = normalised_angle(call.angle);

    FMFontId id = call.id;
    FMStyleWord style = call.style;
    // A LOGFONT reservation names the LOGFONT of its slot; the access uses the default font.
    if (!call.logfont && id >= -kFMSlotCount && id <= -1) {
        const FMAccessSlot &reservation = slot_at(-id - 1);
        if (reservation.fontId == id)
            r.logfont = reservation.logfont;
        use_default_font(id, style);
    }
    PHYSTYPEFACE *typeface = nullptr;
    PHYSFACEDATA *face = FMFaceFromId(id, &typeface);
    if (!face || face->state != kFaceAvailable) {
        use_default_font(id, style);
        face = FMFaceFromId(id, &typeface);
    }
    if (face && (typeface->is_document() || !typeface->is_permanent()) && face->linkId >= 0) {
        id = face->linkId ? face->linkId : FMGlobals::the().defaultFont;
        face = FMFaceFromId(id, &typeface);
    }
    if (!face)
        return std::nullopt;
    if (!r.logfont)
        FMValidateStyleForId(id, &style);
    r.id = id;
    r.style = style;
    r.typeface = typeface;
    r.face = face;
    return r;
}

bool slot_matches_font(const FMAccessSlot &s, const OpenRequest &r) {
    if (!s.font || s.fontId != r.id || s.style != r.style)
        return false;
    bool fromLogfont = (s.flags & kSlotFromLogfont) != 0;
    if (fromLogfont != r.logfont.has_value())
        return false;
    return !r.logfont || FMSameLogfont(s.logfont, *r.logfont);
}

bool slot_matches_size(const FMAccessSlot &s, const OpenRequest &r) {
    return s.requestedSize == r.size && s.angle == r.angle &&
           s.antiAliasingAsked == r.antiAliasing &&
           same_linear_part(s.callerMatrix, r.callerMatrix);
}

// A slot that already holds the font for this request, and the first slot of the font whose
// `gasp` table a new slot may share.
struct SlotSearch {
    int reusable = -1;
    int gaspDonor = -1;
};

SlotSearch search_slots(const OpenRequest &r) {
    SlotSearch found;
    for (int i = 0; i < kFMSlotCount; ++i) {
        const FMAccessSlot &s = slot_at(i);
        bool inUse = (s.flags & kSlotInUse) != 0;
        bool ic = (s.flags & kSlotOwnsInformationContext) != 0;
        if ((r.dc && inUse) || !slot_matches_font(s, r))
            continue;
        if (found.gaspDonor < 0 && r.dc && s.gasp && !ic)
            found.gaspDonor = i;
        if (!slot_matches_size(s, r))
            continue;
        if (!r.dc && ic) {
            found.reusable = i;
            return found;
        }
        if (r.dc && !ic && same_point(s.windowExt, r.geometry.windowExt) &&
            same_point(s.viewportExt, r.geometry.viewportExt)) {
            found.reusable = i;
            return found;
        }
    }
    return found;
}

// An access being opened: the slot it fills and the information context made for it. Unless the
// open commits, the context is deleted and the slot released, so that a half-made slot keeps
// nothing (a reused idle slot loses its font too). The slot of a shared information context
// belongs to the opens before this one and is left as it is.
class PendingAccess {
public:
    PendingAccess() = default;
    ~PendingAccess();
    PendingAccess(const PendingAccess &) = delete;
    PendingAccess &operator=(const PendingAccess &) = delete;

    // The DC of the access: the caller's or that of a shared information context.
    void use_dc(LPCGIDC dc) { dc_ = dc; }
    // An information context made for this access, deleted unless the open commits.
    void own_ic(LPCGIDC ic) { dc_ = ownedIc_ = ic; }
    void take_slot(int index, bool reused, bool sharedIc) {
        index_ = index;
        reused_ = reused;
        sharedIc_ = sharedIc;
    }

    LPCGIDC dc() const { return dc_; }
    int index() const { return index_; }
    FMAccessSlot &slot() const { return slot_at(index_); }
    bool reused() const { return reused_; }
    bool shared_ic() const { return sharedIc_; }

    // The access is open: its slot keeps the context and everything else; the handle.
    int commit() {
        ownedIc_ = nullptr;
        return std::exchange(index_, -1) + 1;
    }

private:
    LPCGIDC dc_ = nullptr;
    LPCGIDC ownedIc_ = nullptr;
    int index_ = -1;
    bool reused_ = false;
    bool sharedIc_ = false;
};

PendingAccess::~PendingAccess() {
    // The context goes first, so that the slot's font is no longer selected when it is deleted.
    if (ownedIc_)
        CgiDeleteDC(ownedIc_);
    if (index_ < 0 || sharedIc_)
        return;
    slot_at(index_).dc = nullptr; // deleted above, or the caller's
    FMSlotRelease(index_);
}

// Stage 3. The slot: one that already holds the font for the request (an open information
// context's is shared), else the least recently used idle one; the DC of the access; and the
// `gasp` table of another slot of the font for a slot that has none.
FMOpenFailure choose_slot(const OpenRequest &r, PendingAccess &pending) {
    SlotSearch search = search_slots(r);
    bool reused = search.reusable >= 0;
    bool sharedIc = reused && !r.dc && (slot_at(search.reusable).flags & kSlotInUse);
    if (r.dc) {
        pending.use_dc(r.dc);
    } else if (sharedIc) {
        pending.use_dc(slot_at(search.reusable).dc);
    } else {
        LPCGIDC ic = CgiCreateIC("DISPLAY", NULL, NULL, NULL);
        if (!ic)
            return FMOpenFailure::NoInformationContext;
        pending.own_ic(ic);
    }
    int index = reused ? search.reusable : FMSlotEvict();
    if (index < 0)
        return FMOpenFailure::NoSlot;
    pending.take_slot(index, reused, sharedIc);
    FMAccessSlot &s = pending.slot();
    if (!s.gasp && search.gaspDonor >= 0 && search.gaspDonor != index) {
        s.gasp = slot_at(search.gaspDonor).gasp;
        s.gasp->AddRef();
    }
    return FMOpenFailure::None;
}

// Fills a newly taken slot for the request: the DC's extents and origins (1 and 0 for an
// information context, whose access without a LOGFONT is measured at the full 6000), the LOGFONT
// key, the font matrix, the sizes, the angles and the flags.
void fill_new_slot(FMAccessSlot &s, const OpenRequest &r, int chained) {
    int effective = r.effectiveSize;
    double scale = r.scale;
    if (r.dc) {
        s.windowExt = r.geometry.windowExt;
        s.viewportExt = r.geometry.viewportExt;
        s.windowOrg = r.geometry.windowOrg;
        s.viewportOrg = r.geometry.viewportOrg;
    } else {
        s.flags |= kSlotOwnsInformationContext;
        s.windowExt = s.viewportExt = {1, 1};
        s.windowOrg = s.viewportOrg = {0, 0};
        if (!r.logfont) {
            scale *= double(kFMMaxEffectiveSize) / effective;
            effective = kFMMaxEffectiveSize;
        }
    }
    if (r.logfont) {
        s.flags |= kSlotFromLogfont;
        s.logfont = *r.logfont;
    } else {
        s.logfont = {};
    }
    MATRIX fm;
    UTLGetIdentityMatrix(&fm);
    UTLRotateMatrix(&fm, LONG(r.angle));
    UTLTransformMatrix(&fm, &r.callerMatrix);
    UTLSetMatrixDisplacement(&fm, 0, 0);
    UTLStretchMatrix(&fm, 1 / scale, 1 / scale, 0, 0);
    s.fontMatrix = fm;
    // The baseline offset is used in requested-size units (extents, outlines), so it comes from
    // the requested size; the font itself is made at half the effective size.
    FMSuperSubVector(r.style, r.size, &s.superSubVector);
    FMStyleWord superSub = (r.style >> kSuperSubShift) & kSuperSubMask;
    if (superSub == 1 || superSub == 2)
        effective = std::max(1, effective / 2);
    s.effectiveSize = effective;
    s.fontId = r.id;
    if (r.rotateScale)
        s.flags |= kSlotExtTextOut;
    s.style = r.style;
    s.requestedSize = r.size;
    s.callerMatrix = r.callerMatrix;
    s.scale = scale;
    s.escapement = normalised_angle(int64_t(r.angle) + r.rotation);
    s.chainedHandle = chained;
    s.angle = r.angle;
    s.antiAliasingAsked = r.antiAliasing;
    if (r.antiAliasing)
        s.flags |= kSlotAntiAliasing;
}

// Stage 4. Fills a new slot or brings a reused one the caller's matrix and companion; then,
// unless the slot is a shared information context's, binds it to the DC with its font (created
// when the slot has none, selected otherwise), reading the metrics and deciding the output paths
// the first time.
FMOpenFailure realise(const OpenRequest &r, PendingAccess &pending, CompanionAccess &companion) {
    FMAccessSlot &s = pending.slot();
    if (!pending.reused()) {
        fill_new_slot(s, r, companion.get());
    } else {
        s.callerMatrix = r.callerMatrix;
        // A shared pair holds its companion once for all its openers and ends it with its last
        // end: this open's count on the companion is given back.
        if (pending.shared_ic())
            companion.end();
        else
            s.chainedHandle = companion.get();
    }
    if (pending.shared_ic())
        return FMOpenFailure::None;

    s.dc = pending.dc();
    if (!pending.reused()) {
        s.kind = r.typeface->kind;
        s.styleSimulated = (r.style & kStyleBits & FMStyleWord(r.face->simulatedStyles)) ? 1 : 0;
    }
    if (s.kind != kKindAtm && s.kind != kKindGdi)
        return FMOpenFailure::Font;
    bool created = false;
    if (!s.font) {
        HFONT font = nullptr;
        HGDIOBJ previous = nullptr;
        if (!FMCreateFontForId(s.dc, s.fontId, s.style, s.effectiveSize, s.escapement, &font,
                               &previous, r.logfont_or_null()))
            return FMOpenFailure::Font;
        s.font = font;
        s.previousFont = previous;
        created = true;
    }
    if (!(s.flags & kSlotMetricsRead) && FMReadSlotMetrics(pending.index()))
        decide_output_paths(s, r.device);
    if (!created && !FMSelectAccessFont(s.dc->hdc, s, &s.previousFont))
        return FMOpenFailure::Font;
    return FMOpenFailure::None;
}

// The open succeeded: the slot is in use (by one more opener of a shared information context),
// its chained handle holds the companion, and right-to-left output is decided. The handle.
int commit(PendingAccess &pending, CompanionAccess &companion) {
    FMAccessSlot &s = pending.slot();
    s.nesting = pending.shared_ic() ? s.nesting + 1 : 1;
    s.flags |= kSlotInUse;
    FMSlotTouch(pending.index());
    decide_right_to_left(s);
    companion.release();
    return pending.commit();
}

int refuse(FMOpenFailure why, FMOpenFailure *failure) {
    if (failure)
        *failure = why;
    return 0;
}

} // namespace

int FMOpenFontAccess(LPCGIDC dc, FMFontId id, FMStyleWord style, int size, const MATRIX *matrix,
                     int angle, int reserved, const LOGFONTA *logfont, bool chained,
                     FMOpenFailure *failure) {
    if (failure)
        *failure = FMOpenFailure::None;
    // A size of 0 becomes the size it stands for first: a small-capitals companion is sized
    // from that.
    if (size == 0)
        size = size_for_zero(matrix);
    OpenCall call = {dc, id, style, size, matrix, angle, reserved, logfont};
    CompanionAccess companion;
    if (!open_companion(call, chained, companion, failure))
        return 0;
    std::optional<OpenRequest> request = make_request(call);
    if (!request)
        return refuse(FMOpenFailure::Font, failure);
    // Undone, when the open fails, before the companion is ended.
    PendingAccess pending;
    if (FMOpenFailure why = choose_slot(*request, pending); why != FMOpenFailure::None)
        return refuse(why, failure);
    if (FMOpenFailure why = realise(*request, pending, companion); why != FMOpenFailure::None)
        return refuse(why, failure);
    return commit(pending, companion);
}

extern "C" {

TVX_EXPORT int WINAPI XFMBeginFontAccess(LPCGIDC cgiDC, FMFontId id, FMStyleWord style, int size,
                                         const MATRIX *matrix, int angle, int reserved) {
    if (cgiDC)
        for (const FMAccessSlot &s : FMCaches::the().slots)
            if ((s.flags & kSlotInUse) && s.dc == cgiDC)
                return 0; // one access per DC
    FMOpenFailure why = FMOpenFailure::None;
    int handle =
        FMOpenFontAccess(cgiDC, id, style, size, matrix, angle, reserved, nullptr, false, &why);
    if (handle) {
        XFMSetOutputGlyphs(handle, 1);
        return handle;
    }
    // Without a slot or an information context no font would open: the face is not to blame.
    if (why == FMOpenFailure::NoSlot || why == FMOpenFailure::NoInformationContext)
        return 0;
    FMSubstituteDefault(id);
    return FMOpenFontAccess(cgiDC, 0, style, size, matrix, angle, reserved, nullptr, false,
                            nullptr);
}

TVX_EXPORT int WINAPI XFMBeginFontAccessDefaultFont(LPCGIDC cgiDC, int size, const MATRIX *matrix,
                                                    int angle, int reserved) {
    const FMGlobals &g = FMGlobals::the();
    return XFMBeginFontAccess(cgiDC, g.defaultFont, g.defaultStyle, size, matrix, angle, reserved);
}

TVX_EXPORT int WINAPI XFMEndFontAccess(int handle) {
    int index = FMAccessSlotFromHandle(handle);
    if (index < 0)
        return 0;
    FMAccessSlot &s = slot_at(index);
    bool ownsIc = (s.flags & kSlotOwnsInformationContext) != 0;
    int count = s.nesting--;
    if (ownsIc && count > 1)
        return 1;
    if (s.dc) {
        SelectObject(s.dc->hdc, GetStockObject(SYSTEM_FONT));
        if (ownsIc)
            CgiDeleteDC(s.dc);
    }
    s.dc = nullptr;
    s.flags &= ~kSlotInUse;
    s.nesting = 0;
    FMSlotTouch(index);
    int chained = s.chainedHandle;
    s.chainedHandle = 0;
    if (chained)
        XFMEndFontAccess(chained);
    return 1;
}

TVX_EXPORT int WINAPI XFMGetTransformedSize(int size, const MATRIX *matrix) {
    return FMComputeTransformedSize(size, matrix, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr);
}

TVX_EXPORT int WINAPI XFMDisableExtTextOut(int handle) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    if (!s)
        return 0;
    s->flags &= ~kSlotExtTextOut;
    return 1;
}

TVX_EXPORT LPCGIDC WINAPI XFMGetCgiDC(int handle) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    return s ? s->dc : nullptr;
}

TVX_EXPORT int WINAPI XFMSetOutputGlyphs(int handle, int on) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    if (!s)
        return 0;
    if (!I18NIsRightToLeftSupportOn()) {
        s->rightToLeftFlags &= ~kRtlGlyphOutput;
        return 1;
    }
    if (!(s->rightToLeftFlags & kRtlFontHasGlyphs) &&
        (GetFontLanguageInfo(s->dc->hdc) & (GCP_GLYPHSHAPE | FLI_GLYPHS)))
        s->rightToLeftFlags |= kRtlFontHasGlyphs;
    const PHYSFACEDATA *face = face_of_slot(*s);
    bool output = on && (s->rightToLeftFlags & kRtlFontHasGlyphs) && face && face->rightToLeft;
    s->rightToLeftFlags = (s->rightToLeftFlags & ~kRtlGlyphOutput) | (output ? kRtlGlyphOutput : 0);
    return 1;
}

TVX_EXPORT int WINAPI XFMGetOutputGlyphs(int handle) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    return s && (s->rightToLeftFlags & kRtlGlyphOutput) ? -1 : 0;
}

TVX_EXPORT int WINAPI XFMGetScaleUp(int handle, double *scale) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    if (!s)
        return 0;
    if (scale)
        *scale = s->scale;
    return 1;
}

TVX_EXPORT int WINAPI XFMGetIndexAndStyle(int handle, FMFontId *id, FMStyleWord *style) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    if (!s)
        return 0;
    FMFontId fontId = s->fontId;
    FMStyleWord fontStyle = s->style;
    if (s->flags & kSlotFromLogfont) {
        int reservation = reservation_of(s->logfont);
        if (reservation >= 0)
            fontId = slot_at(reservation).fontId;
        fontStyle = FMStyleFromWeight(&s->logfont) | logfont_decorations(s->logfont);
    }
    if (id)
        *id = fontId;
    if (style)
        *style = fontStyle;
    return 1;
}

TVX_EXPORT int WINAPI XFMIsDeviceFont(int handle) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    if (!s)
        return 0;
    if (s->flags & kSlotFromLogfont)
        return reservation_of(s->logfont) >= 0 ? 1 : 0;
    if (FMGlobals::the().callingApplication != 1)
        return 0;
    PHYSTYPEFACE *typeface = nullptr;
    return face_of_slot(*s, &typeface) && typeface->is_device() ? 1 : 0;
}

TVX_EXPORT int WINAPI XFMGetFontCharRange(int handle, int *first, int *last, int *defaultChar) {
    int index = FMAccessSlotFromHandle(handle);
    if (index < 0 || !FMReadSlotMetrics(index))
        return 0;
    const FMAccessSlot &s = slot_at(index);
    const TEXTMETRICA &tm = s.textMetrics;
    int low = tm.tmFirstChar;
    int high = I18NIsFarEastCharset(tm.tmCharSet) ? kFarEastLastChar : tm.tmLastChar;
    if (s.rightToLeftFlags & kRtlGlyphOutput) {
        low = 0;
        high = kRtlLastChar;
    }
    if (first)
        *first = low;
    if (last)
        *last = high;
    if (defaultChar)
        *defaultChar = tm.tmDefaultChar;
    return 1;
}

TVX_EXPORT int WINAPI XFMIsCharDefined(int handle, UINT character) {
    int first = 0, last = 0;
    if (!XFMGetFontCharRange(handle, &first, &last, nullptr))
        return 0;
    const FMAccessSlot &s = slot_at(handle - 1);
    if ((s.style & kCapsMask) && !(s.rightToLeftFlags & kRtlGlyphOutput))
        character = FMToUpper(character, s.textMetrics.tmCharSet);
    return int(character) >= first && int(character) <= last ? 1 : 0;
}

TVX_EXPORT DWORD WINAPI XFMGetFontLanguageInfo(int handle) {
    FMAccessSlot *s = FMAccessFromHandle(handle);
    return s && s->dc ? GetFontLanguageInfo(s->dc->hdc) : 0;
}

TVX_EXPORT HFONT WINAPI XFMCreateWindowsFont(LPCGIDC cgiDC, FMFontId id, FMStyleWord style,
                                             int size, int angle) {
    if (!cgiDC)
        return nullptr;
    FMGlobals &g = FMGlobals::the();
    int createdAfterStartUp = g.fontsCreatedAfterStartUp;
    g.fontsCreatedAfterStartUp = 0;
    int handle = XFMBeginFontAccess(cgiDC, id, style, size, &g.identity, angle, 0);
    HFONT copy = nullptr;
    if (handle) {
        HGDIOBJ selected = SelectObject(cgiDC->hdc, GetStockObject(SYSTEM_FONT));
        LOGFONTA lf = {};
        if (selected) {
            SelectObject(cgiDC->hdc, selected);
            if (GetObjectA(selected, sizeof lf, &lf) == int(sizeof lf))
                copy = CreateFontIndirectA(&lf);
        }
        XFMEndFontAccess(handle);
    }
    g.fontsCreatedAfterStartUp = createdAfterStartUp ? createdAfterStartUp : 1;
    if (copy)
        SelectObject(cgiDC->hdc, copy);
    return copy;
}

TVX_EXPORT int WINAPI XFMGetLeadingInfo(int handle, int internal) {
    int index = FMAccessSlotFromHandle(handle);
    if (index < 0 || !FMReadSlotMetrics(index))
        return 0;
    const FMAccessSlot &s = slot_at(index);
    if (s.kind != kKindAtm && s.kind != kKindGdi)
        return 0;
    return internal ? s.textMetrics.tmInternalLeading : s.textMetrics.tmExternalLeading;
}

TVX_EXPORT int WINAPI XFMEnableAntiAliasing(int enable) {
    FMGlobals &g = FMGlobals::the();
    int previous = g.antiAliasing;
    g.antiAliasing = enable;
    return previous;
}

} // extern "C"
