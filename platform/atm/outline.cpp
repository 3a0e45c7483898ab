// ATMGetOutlineA: the outline of one character of the Type 1 font selected into a DC, read from
// the font file through FreeType in font units, brought to the DC's device size with y growing
// downward, transformed by the caller's matrix and handed to the caller's four callbacks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "atm/atm.h"
#include "tvxplat/cp1252.h"
#include "type_manager.h"

namespace tvx::atm {
namespace {

// GDI marks the text metrics of a font the type manager realises with this aspect.
constexpr LONG kType1Marker = 1001;
// The largest em, in device pixels, the type manager renders (as GDI does).
constexpr double kMaxEm = 16384;
constexpr double kDefaultUnitsPerEm = 1000;

// The selected font as the type manager sees it: its face and the device pixels per font unit.
struct DeviceFont {
    std::shared_ptr<const fonts::FaceInfo> face;
    double scale_x = 0;
    double scale_y = 0;
};

double extent_ratio(LONG viewport, LONG window) {
    if (viewport == 0 || window == 0)
        return 1;
    return std::fabs(double(viewport) / double(window));
}

// The Type 1 face GDI realised for the DC's font, and its size in device pixels under the DC's
// mapping mode; nothing when the DC's font is not one of the type manager's.
std::optional<DeviceFont> selected_font(HDC dc) {
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc, &tm) || tm.tmDigitizedAspectY != kType1Marker)
        return std::nullopt;
    WCHAR name[LF_FACESIZE] = {};
    if (GetTextFaceW(dc, LF_FACESIZE, name) <= 0)
        return std::nullopt;
    LOGFONTW lf{};
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    if (!font || GetObjectW(font, sizeof lf, &lf) <= 0)
        return std::nullopt;
    FaceMatch match = find_face(name, tm.tmWeight, tm.tmItalic != 0);
    if (!match.face)
        return std::nullopt;

    SIZE window{1, 1}, viewport{1, 1};
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    double sx = extent_ratio(viewport.cx, window.cx), sy = extent_ratio(viewport.cy, window.cy);
    // A negative height is the em; otherwise GDI's cell gives it through the internal leading.
    double em = lf.lfHeight < 0 ? std::round(-double(lf.lfHeight) * sy)
                                : double(tm.tmHeight - tm.tmInternalLeading) * sy;
    em = std::clamp(em, 1.0, kMaxEm);
    double upem = match.face->units_per_em > 0 ? match.face->units_per_em : kDefaultUnitsPerEm;
    return DeviceFont{match.face, em * sx / sy / upem, em / upem};
}

// The glyph of a code: bytes of the font's own encoding for a symbol font, of Windows ANSI for
// a text font; UTF-16 above 255. 0 (.notdef) when the font lacks it.
FT_UInt glyph_of(FT_Face face, const fonts::FaceInfo &info, WORD code) {
    if (info.symbol)
        return FT_Get_Char_Index(face, code >= 0xF000 && code <= 0xF0FF ? code - 0xF000 : code);
    FT_ULong unicode = code <= 0xFF ? FT_ULong(cp1252::to_unicode(uint8_t(code))) : code;
    return FT_Get_Char_Index(face, unicode);
}

// One step of an outline in font units.
struct Step {
    enum Kind { Move, Line, Curve, Close } kind;
    FT_Vector p[3];
};

struct Collector {
    std::vector<Step> steps;
    FT_Vector current{0, 0};
    bool open = false;

    void move(const FT_Vector &p) {
        if (open)
            steps.push_back({Step::Close, {}});
        steps.push_back({Step::Move, {p}});
        current = p;
        open = true;
    }
    void line(const FT_Vector &p) {
        steps.push_back({Step::Line, {p}});
        current = p;
    }
    void curve(const FT_Vector &c1, const FT_Vector &c2, const FT_Vector &end) {
        steps.push_back({Step::Curve, {c1, c2, end}});
        current = end;
    }
    // A quadratic segment as the cubic that draws it.
    void conic(const FT_Vector &q, const FT_Vector &end) {
        FT_Vector c1{current.x + (q.x - current.x) * 2 / 3, current.y + (q.y - current.y) * 2 / 3};
        FT_Vector c2{end.x + (q.x - end.x) * 2 / 3, end.y + (q.y - end.y) * 2 / 3};
        curve(c1, c2, end);
    }
    void finish() {
        if (open)
            steps.push_back({Step::Close, {}});
        open = false;
    }
};

Collector &collector(void *user) {
    return *static_cast<Collector *>(user);
}

const FT_Outline_Funcs kCollect = {
    [](const FT_Vector *p, void *u) {
        collector(u).move(*p);
        return 0;
    },
    [](const FT_Vector *p, void *u) {
        collector(u).line(*p);
        return 0;
    },
    [](const FT_Vector *q, const FT_Vector *p, void *u) {
        collector(u).conic(*q, *p);
        return 0;
    },
    [](const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *p, void *u) {
        collector(u).curve(*c1, *c2, *p);
        return 0;
    },
    0,
    0,
};

// The contour ends of an outline must rise and stay inside its points.
bool well_formed(const FT_Outline &o) {
    if (o.n_points < 0 || o.n_contours < 0 || (o.n_contours > 0 && !o.contours))
        return false;
    int previous = -1;
    for (int i = 0; i < o.n_contours; ++i) {
        if (o.contours[i] <= previous || o.contours[i] >= o.n_points)
            return false;
        previous = o.contours[i];
    }
    return true;
}

// The steps of a glyph's outline in font units, read under the font store's lock; nothing when
// the file cannot be read or its outline is damaged.
std::optional<std::vector<Step>> read_outline(const fonts::FaceInfo &info, WORD code) {
    fonts::LockedFace locked = fonts::FontStore::the().lock_face(info);
    FT_Face face = locked.get();
    if (!face)
        return std::nullopt;
    FT_UInt glyph = glyph_of(face, info, code);
    if (face->num_glyphs <= 0 || glyph >= FT_UInt(face->num_glyphs))
        glyph = 0;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || !well_formed(face->glyph->outline))
        return std::nullopt;
    Collector c;
    if (FT_Outline_Decompose(&face->glyph->outline, &kCollect, &c) != 0)
        return std::nullopt;
    c.finish();
    return std::move(c.steps);
}

ATMFixed to_fixed(double v) {
    if (!(v == v))
        return 0;
    double scaled = std::round(v * 65536.0);
    return ATMFixed(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}

double from_fixed(ATMFixed v) {
    return v / 65536.0;
}

// Font units to device pixels (y down), then the caller's matrix.
struct Placement {
    double sx, sy;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    ATMFixedPoint operator()(const FT_Vector &v) const {
        double x = double(v.x) * sx, y = -double(v.y) * sy;
        return {to_fixed(a * x + c * y + tx), to_fixed(b * x + d * y + ty)};
    }
};

Placement placement_of(const DeviceFont &font, const ATMFixedMatrix *m) {
    Placement p{font.scale_x, font.scale_y};
    if (m) {
        p.a = from_fixed(m->a);
        p.b = from_fixed(m->b);
        p.c = from_fixed(m->c);
        p.d = from_fixed(m->d);
        p.tx = from_fixed(m->tx);
        p.ty = from_fixed(m->ty);
    }
    return p;
}

} // namespace
} // namespace tvx::atm

using namespace tvx::atm;

extern "C" {

TVX_EXPORT int WINAPI ATMGetOutlineA(HDC dc, WORD character, const ATMFixedMatrix *matrix,
                                     ATMMoveToProc moveTo, ATMLineToProc lineTo,
                                     ATMCurveToProc curveTo, ATMClosePathProc closePath,
                                     LPVOID data) {
    if (!installed())
        return ATM_NOTUP;
    if (!dc || !moveTo || !lineTo || !curveTo || !closePath)
        return ATM_BADPARAMETER;
    auto font = selected_font(dc);
    if (!font)
        return ATM_INVALIDFONT;
    auto steps = read_outline(*font->face, character);
    if (!steps)
        return ATM_INVALIDFONT;
    // The callbacks run without the font store's lock: they may call GDI.
    Placement place = placement_of(*font, matrix);
    for (const Step &s : *steps) {
        BOOL go = TRUE;
        switch (s.kind) {
        case Step::Move: {
            ATMFixedPoint p = place(s.p[0]);
            go = moveTo(&p, data);
            break;
        }
        case Step::Line: {
            ATMFixedPoint p = place(s.p[0]);
            go = lineTo(&p, data);
            break;
        }
        case Step::Curve: {
            ATMFixedPoint c1 = place(s.p[0]), c2 = place(s.p[1]), end = place(s.p[2]);
            go = curveTo(&c1, &c2, &end, data);
            break;
        }
        case Step::Close:
            go = closePath(data);
            break;
        }
        if (!go)
            return ATM_CANCELLED;
    }
    return ATM_NOERR;
}

} // extern "C"
