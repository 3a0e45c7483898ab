// The LOGFONT of a catalogue face (weight and slant from the style, the face's charset, output
// precision by source, the angle in tenths of a degree), its explicit width while the first
// initialisation runs, and its selection in MM_TEXT where the DC layer asks for it.
#include "fontbay/font_creation.h"

#include <cstdlib>

#include "fontbay/atm_binding.h"
#include "fontbay/catalogue.h"
#include "fontbay/font_manager_state.h"
#include "tvxutl/utlstr.h"

using namespace fontbay;

namespace {

constexpr int kAngleUnitsPerTenthDegree = 100000;

LONG magnitude(LONG value) {
    return value < 0 ? (value == INT32_MIN ? INT32_MAX : -value) : value;
}

// The width GDI would give the font at `size`, measured on the display: size × average width /
// em height. 0 when it cannot be measured.
LONG measured_width(const LOGFONTA &lf, int size) {
    LPCGIDC ic = CgiCreateIC("DISPLAY", NULL, NULL, NULL);
    if (!ic)
        return 0;
    LONG width = 0;
    if (HFONT probe = CreateFontIndirectA(&lf)) {
        HGDIOBJ previous = SelectObject(ic->hdc, probe);
        TEXTMETRICA tm;
        if (previous && GetTextMetricsA(ic->hdc, &tm) && tm.tmHeight - tm.tmInternalLeading > 0)
            width = MulDiv(size, tm.tmAveCharWidth, tm.tmHeight - tm.tmInternalLeading);
        if (previous)
            SelectObject(ic->hdc, previous);
        DeleteObject(probe);
    }
    CgiDeleteDC(ic);
    return width > 0 ? width : 0;
}

// The LOGFONT of a face; false for an invalid id.
bool logfont_of_face(FMFontId id, FMStyleWord style, int size, int angle, LOGFONTA &lf, int &kind) {
    PHYSTYPEFACE *typeface = nullptr;
    PHYSFACEDATA *face = FMFaceFromId(id, &typeface);
    if (!face)
        return false;
    kind = typeface->kind;
    lf = {};
    lf.lfHeight = -size;
    lf.lfEscapement = lf.lfOrientation = angle / kAngleUnitsPerTenthDegree;
    FMWeightFromStyle(&style, &lf);
    bool symbol = (face->flags & kFaceSymbol) && !(kind == kKindAtm && UTLIsPlatformNT());
    lf.lfCharSet = symbol ? BYTE(SYMBOL_CHARSET) : face->charset;
    lf.lfOutPrecision = kind == kKindAtm        ? OUT_DEFAULT_PRECIS
                        : typeface->is_device() ? OUT_STROKE_PRECIS
                                                : OUT_TT_ONLY_PRECIS;
    bool unlinkedDocument = kind == kKindGdi && typeface->is_document() && face->linkId <= 0;
    lf.lfClipPrecision = unlinkedDocument ? CLIP_EMBEDDED : CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = face->pitchAndFamily;
    FMCopyName(lf.lfFaceName, typeface->name);
    return true;
}

// Selects the font, in MM_TEXT when the DC has a mapping mode and the DC layer wants metrics and
// selection made there; the replaced object, or null.
HGDIOBJ select_font(LPCGIDC dc, HFONT font, int kind) {
    int mapMode = CgiGetMapMode(dc);
    bool inText = mapMode != MM_TEXT && CgiGetCompatibilityMode() == 2;
    SIZE windowExt = {}, viewportExt = {};
    if (inText) {
        CgiGetWindowExt(dc, &windowExt);
        CgiGetViewportExt(dc, &viewportExt);
        CgiSetMapMode(dc, MM_TEXT);
    }
    HGDIOBJ previous = nullptr;
    if (kind == kKindAtm) {
        if (!AtmSelectFont(dc->hdc, font, &previous))
            previous = nullptr;
    } else {
        previous = SelectObject(dc->hdc, font);
    }
    if (inText) {
        CgiSetMapMode(dc, mapMode);
        CgiSetWindowExt(dc, windowExt.cx, windowExt.cy, NULL);
        CgiSetViewportExt(dc, viewportExt.cx, viewportExt.cy, NULL);
    }
    return previous;
}

bool is_metafile(HDC dc) {
    DWORD type = GetObjectType(dc);
    return type == OBJ_METADC || type == OBJ_ENHMETADC;
}

} // namespace

int FMCreateFontForId(LPCGIDC dc, FMFontId id, FMStyleWord style, int size, int angle, HFONT *font,
                      HGDIOBJ *previous, const LOGFONTA *given) {
    if (!dc || !font || !previous)
        return 0;
    LOGFONTA lf = {};
    int kind = kKindGdi;
    if (given) {
        lf = *given;
        lf.lfHeight = -magnitude(CgiGetHeightDP(dc, magnitude(lf.lfHeight)));
        if (lf.lfWidth)
            lf.lfWidth = magnitude(CgiGetWidthDP(dc, lf.lfWidth));
    } else {
        if (!logfont_of_face(id, style, size, angle, lf, kind))
            return 0;
        if (!FMGlobals::the().fontsCreatedAfterStartUp) {
            lf.lfWidth = measured_width(lf, size);
            if (!lf.lfWidth)
                return 0;
        }
    }
    HFONT created = CreateFontIndirectA(&lf);
    if (!created)
        return 0;
    HGDIOBJ replaced = select_font(dc, created, kind);
    if (!replaced) {
        DeleteObject(created);
        return 0;
    }
    TEXTMETRICA tm;
    if (!is_metafile(dc->hdc) && !GetTextMetricsA(dc->hdc, &tm)) {
        SelectObject(dc->hdc, replaced);
        DeleteObject(created);
        return 0;
    }
    *font = created;
    *previous = replaced;
    return 1;
}
