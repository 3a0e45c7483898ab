// The rendering library's text mask: the binding of ovxrip's two rasteriser entries, the curve
// that gathers a run's outlines, and the placement of each glyph through the context's mapping.
#include "fontbay/rip_text_mask.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "fontbay/access_slots.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_outline.h"
#include "fontbay/text_output.h"
#include "mfc/afxwin.h"
#include "tvxutl/ini.h"
#include "tvxutl/matrix.h"
#include "win32/kernel32.h"

using namespace fontbay;

namespace {

constexpr char kRipFileName[] = "ovxrip.dll";
constexpr int kProgramsDirChars = 260;
constexpr BYTE kSeparatorType = 0x02; // a move that continues the curve
constexpr int kFineUnit = 16;

// ovxrip bound by name: its module and the two entries, all null while unbound.
class FMRipDll {
public:
    // The library's unloading frees ovxrip (FMUnbindRipLibrary); the object itself holds no
    // more than the handle.
    virtual ~FMRipDll() = default;

    static FMRipDll &the() {
        static FMRipDll dll;
        return dll;
    }
    // Binds on first need; false (nothing kept) when the file or either entry is missing.
    bool bind() {
        if (module_)
            return true;
        char folder[kProgramsDirChars] = {};
        if (!INIGetProgramsDir(folder, kProgramsDirChars))
            return false;
        std::string path = folder;
        if (!path.empty() && path.back() != '\\' && path.back() != '/')
            path += '\\';
        path += kRipFileName;
        HMODULE module = LoadLibraryA(path.c_str());
        if (!module)
            return false;
        auto mapping = reinterpret_cast<RIPGetMappingModeEntry>(
            reinterpret_cast<void *>(GetProcAddress(module, RIP_GETMAPPINGMODE_NAME)));
        auto fill = reinterpret_cast<RIPPolyFillEntry>(
            reinterpret_cast<void *>(GetProcAddress(module, RIP_POLYFILL_NAME)));
        if (!mapping || !fill) {
            FreeLibrary(module);
            return false;
        }
        module_ = module;
        getMappingMode_ = mapping;
        polyFill_ = fill;
        return true;
    }
    void unbind() {
        if (module_)
            FreeLibrary(module_);
        module_ = nullptr;
        getMappingMode_ = nullptr;
        polyFill_ = nullptr;
    }
    RIPGetMappingModeEntry get_mapping_mode() const { return getMappingMode_; }
    RIPPolyFillEntry poly_fill() const { return polyFill_; }

private:
    FMRipDll() = default;
    HMODULE module_ = nullptr;
    RIPGetMappingModeEntry getMappingMode_ = nullptr;
    RIPPolyFillEntry polyFill_ = nullptr;
};

// The curve of a run: points and node types side by side, grown by the collection's rule.
class FMCurve {
public:
    virtual ~FMCurve() = default;

    // Appends nodes; false (the curve as it was) when memory runs out.
    bool append(const POINT *points, const BYTE *types, size_t n) {
        try {
            reserve(points_.size() + n);
            points_.insert(points_.end(), points, points + n);
            types_.insert(types_.end(), types, types + n);
            return true;
        } catch (const std::bad_alloc &) {
            points_.resize(types_.size());
            return false;
        }
    }
    size_t size() const { return types_.size(); }
    POINT *points() { return points_.data(); }
    BYTE *types() { return types_.data(); }
    void clear() {
        points_.clear();
        types_.clear();
    }

private:
    // By an eighth of the current size, clamped to 4 to 1024 elements, at least to `needed`.
    void reserve(size_t needed) {
        if (needed <= points_.capacity())
            return;
        size_t step = std::clamp<size_t>(points_.size() / 8, 4, 1024);
        size_t room = std::max(needed, points_.size() + step);
        points_.reserve(room);
        types_.reserve(room);
    }
    std::vector<POINT> points_;
    std::vector<BYTE> types_;
};

// The context's fill rule set to winding for the call, put back when the holder goes.
class WindingFill {
public:
    explicit WindingFill(CRasterizerContext *context)
        : context_(context), saved_(context->windingFill) {
        context_->windingFill = 1;
    }
    ~WindingFill() { context_->windingFill = saved_; }
    WindingFill(const WindingFill &) = delete;
    WindingFill &operator=(const WindingFill &) = delete;

private:
    CRasterizerContext *context_;
    LONG saved_;
};

// The context's mapping as GetMappingMode reports it.
struct RipMapping {
    POINT a{}, b{};
    SIZE c{}, d{};
    double to_device_y(double y) const { return b.y + (y - a.y) * d.cy / c.cy; }
    double to_logical_y(double y) const { return a.y + (y - b.y) * c.cy / d.cy; }
    double to_device_x(double x) const { return b.x + (x - a.x) * d.cx / c.cx; }
    double to_logical_x(double x) const { return a.x + (x - b.x) * c.cx / d.cx; }
};

double round_away(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

// A logical coordinate moved onto the nearest device pixel, and back.
double snap_y(const RipMapping &m, double y) {
    return m.to_logical_y(round_away(m.to_device_y(y)));
}
double snap_x(const RipMapping &m, double x) {
    return m.to_logical_x(round_away(m.to_device_x(x)));
}

// Stretches the matrix in y about `originY` so that the logical y of `p` (transformed) lands on
// a whole device row.
void fit_row(MATRIX &m, const RipMapping &mapping, POINT p, double originY) {
    double y = p.x * m.m12 + p.y * m.m22 + m.dy;
    double target = snap_y(mapping, y);
    if (y == originY)
        return;
    UTLStretchMatrix(&m, 1, (target - originY) / (y - originY), 0, originY);
}

// The placement of one glyph: the access's rotation and matrix (no displacement), its origin at
// the position snapped to device pixels, fitted by the raster-data flag, shifted half a pixel.
MATRIX placement(const FMAccessSlot &s, POINT position, const RipMapping &mapping, bool fine,
                 const FMCachedOutline &outline) {
    const FMRipRasterData &rip = FMRipRaster();
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    if (fine)
        UTLStretchMatrix(&m, 1.0 / kFineUnit, 1.0 / kFineUnit, 0, 0);
    UTLRotateMatrix(&m, LONG(s.angle));
    MATRIX linear = s.callerMatrix;
    UTLSetMatrixDisplacement(&linear, 0, 0);
    UTLTransformMatrix(&m, &linear);
    double ox = position.x, oy = position.y;
    double nx = rip.mode ? snap_x(mapping, ox) : ox, ny = snap_y(mapping, oy);
    UTLPreciseTranslateMatrix(&m, nx, ny);
    bool unrotated = s.angle == 0 && UTLIsClearMatrix(&m);
    if (rip.flag == 1 && unrotated) {
        RECT box{};
        if (UTLGetBBox(outline.points, int(outline.count), &box))
            fit_row(m, mapping, POINT{box.left, box.top}, ny);
    } else if (rip.flag == 2 && unrotated) {
        LONG ascent = s.textMetrics.tmAscent * (fine ? kFineUnit : 1);
        fit_row(m, mapping, POINT{0, ascent}, ny);
    }
    UTLPreciseTranslateMatrix(&m, -0.5 * mapping.c.cx / mapping.d.cx,
                              -0.5 * mapping.c.cy / mapping.d.cy);
    return m;
}

class TextMask {
public:
    TextMask(CRasterizerContext *context, RIPPolyFillEntry fill) : context_(context), fill_(fill) {}

    // Adds one glyph's outline placed by `m`; false when memory or the filler fails.
    bool add(const FMCachedOutline &outline, const MATRIX &m) {
        if (outline.count == 0)
            return true;
        size_t start = curve_.size();
        std::vector<POINT> points;
        std::vector<BYTE> types;
        if (start > 0) {
            points.push_back(outline.points[0]);
            types.push_back(kSeparatorType);
        }
        points.insert(points.end(), outline.points, outline.points + outline.count);
        types.insert(types.end(), outline.types, outline.types + outline.count);
        types[start > 0 ? 1 : 0] &= BYTE(~kNodeFirstOfList);
        UTLTransformPoint(&m, points.data(), int(points.size()));
        if (curve_.append(points.data(), types.data(), types.size()))
            return true;
        // Out of memory: what is gathered is filled, and the glyph starts a new curve.
        if (!flush())
            return false;
        size_t skip = start > 0 ? 1 : 0;
        return curve_.append(points.data() + skip, types.data() + skip, types.size() - skip);
    }
    bool flush() {
        if (curve_.size() == 0)
            return true;
        int ok = fill_(context_, curve_.points(), curve_.types(), int(curve_.size()));
        curve_.clear();
        return ok != 0;
    }

private:
    CRasterizerContext *context_;
    RIPPolyFillEntry fill_;
    FMCurve curve_;
};

int text_mask(int handle, int count, const WORD *codes, const POINT *positions,
              CRasterizerContext *context) {
    if (!context || !codes || !positions || count < 0)
        return 0;
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    if (!(s.flags & kSlotAntiAliasing) || !s.dc)
        return 0;
    FMRipDll &dll = FMRipDll::the();
    if (!dll.bind())
        return 0;
    WindingFill winding(context);
    RipMapping mapping;
    dll.get_mapping_mode()(context, mapping.a, mapping.b, mapping.c, mapping.d);
    if (!mapping.c.cx || !mapping.c.cy || !mapping.d.cx || !mapping.d.cy)
        return 0;
    bool fine = FMRipRaster().target == nullptr;
    TextMask mask(context, dll.poly_fill());
    for (int i = 0; i < count; ++i) {
        auto outline = FMCachedGlyphOutline(handle, codes[i], fine);
        if (!outline)
            return 0;
        // The outline stays the cache's until the next store: it is placed and copied at once.
        if (!mask.add(*outline, placement(s, positions[i], mapping, fine, *outline)))
            return 0;
    }
    return mask.flush() ? 1 : 0;
}

} // namespace

void FMUnbindRipLibrary() {
    FMRipDll::the().unbind();
}

extern "C" {

TVX_EXPORT int WINAPI XFMGetTextMaskFromRIP(int handle, int count, const WORD *codes,
                                            const POINT *positions, CRasterizerContext *context) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return text_mask(handle, count, codes, positions, context);
}

} // extern "C"
