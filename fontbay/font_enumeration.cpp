// The two enumeration callbacks: one call per family and character set, which classifies the
// font, gathers its styles with a nested enumeration and hands the face to the catalogue; and one
// call per style, which adds the style bit to the accumulator of its class.
#include "fontbay/font_enumeration.h"

#include <cstring>

#include "fontbay/atm_binding.h"
#include "fontbay/enumerated_faces.h"
#include "fontbay/font_manager_state.h"
#include "tvxi18n/tvxi18n.h"

using namespace fontbay;

namespace {

// tmDigitizedAspectY of the type manager's fonts in GDI's enumeration.
constexpr LONG kAtmMarker = 1001;

// Travels through the enumeration's LPARAM to both callbacks. gdi, atm and device choose which
// classes are wanted; the three style masks are scratch space that family_callback clears,
// style_callback fills and family_callback then reads.
struct EnumerationContext {
    bool atmLoaded;
    HDC dc;
    int gdi;
    int atm;
    int device;
    int simulate;
    int trueTypeStyles;
    int atmStyles;
    int deviceStyles;
};

// What one enumerated font is.
struct FontClass {
    bool trueType = false;
    bool atm = false;
    bool device = false;
    bool symbol = false;
    bool farEast = false;
};

// Both callbacks classify with this function, so a family and its styles are judged by the same
// rules. At most one of trueType, atm and device comes out true, and none may.
FontClass classify(const LOGFONTA &lf, const TEXTMETRICA &tm, DWORD fontType,
                   const EnumerationContext &context) {
    FontClass c;
    bool marker = tm.tmDigitizedAspectY == kAtmMarker;
    bool raster = (fontType & RASTER_FONTTYPE) != 0;
    c.trueType = !raster && (fontType & TRUETYPE_FONTTYPE) && !marker;
    // Fonts with the type manager's marker also count as symbol by family: lfPitchAndFamily 0x52
    // masked with 0xF0 gives 0x50, FF_DECORATIVE, whatever the character set.
    c.symbol = marker
                   ? tm.tmCharSet == SYMBOL_CHARSET || (lf.lfPitchAndFamily & 0xF0) == FF_DECORATIVE
                   : tm.tmCharSet == SYMBOL_CHARSET;
    c.farEast = I18NIsFarEastCharset(tm.tmCharSet) != 0;
    // A font type of 0 is neither raster, TrueType nor device; such a font is a candidate only in
    // the OEM character set and with the global switch on.
    bool deviceCandidate =
        (fontType & DEVICE_FONTTYPE) ||
        (FMGlobals::the().includeScreenOemFonts && fontType == 0 && lf.lfCharSet == OEM_CHARSET);
    if (!c.trueType && (deviceCandidate || marker) && !raster && context.atmLoaded) {
        // The extra byte keeps the name terminated even when all LF_FACESIZE characters are used.
        char name[LF_FACESIZE + 1] = {};
        std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
        int flags = 0;
        c.atm = AtmFontAvailable(name, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
                                 &flags) != 0;
    }
    // Decided after the type manager has been asked, so a font it knows is not also taken as a
    // device font.
    c.device = deviceCandidate && !c.atm && !(fontType & TRUETYPE_FONTTYPE);
    return c;
}

int CALLBACK style_callback(const LOGFONTA *logfont, const TEXTMETRICA *metrics, DWORD fontType,
                            LPARAM param) {
    auto &context = *reinterpret_cast<EnumerationContext *>(param);
    FontClass c = classify(*logfont, *metrics, fontType, context);
    int style = int(FMStyleFromWeight(logfont) | logfont_decorations(*logfont));
    // Fonts of different classes can share a family name, so each style goes to the mask of its
    // own class and the record gets only the styles of its kind.
    if (c.trueType && context.gdi)
        context.trueTypeStyles |= style;
    else if (c.atm && context.atm)
        context.atmStyles |= style;
    else if (c.device && context.device)
        context.deviceStyles |= style;
    return 1;
}

// Returning 1 goes on to the next font, also for one that is skipped; returning 0 stops the
// enumeration, which enumerate reports as failure.
int CALLBACK family_callback(const LOGFONTA *logfont, const TEXTMETRICA *metrics, DWORD fontType,
                             LPARAM param) {
    auto &context = *reinterpret_cast<EnumerationContext *>(param);
    // EnumFontFamiliesExA passes an ENUMLOGFONTEXA whose first member is the LOGFONT; the cast
    // gives access to the script name.
    const auto &font = *reinterpret_cast<const ENUMLOGFONTEXA *>(logfont);
    FontClass c = classify(*logfont, *metrics, fontType, context);
    if (!(c.trueType && context.gdi) && !(c.atm && context.atm) && !(c.device && context.device))
        return 1;

    // The context is shared by all families, so styles left from the previous one would otherwise
    // leak into this face.
    context.trueTypeStyles = context.atmStyles = context.deviceStyles = 0;
    LOGFONTA family = {};
    std::memcpy(family.lfFaceName, logfont->lfFaceName, LF_FACESIZE);
    family.lfCharSet = logfont->lfCharSet;
    // style_callback never stops the nested enumeration, so 0 here means that the call itself
    // failed.
    if (!EnumFontFamiliesExA(context.dc, &family, style_callback, param, 0))
        return 0;

    char script[LF_FACESIZE + 1] = {};
    std::memcpy(script, font.elfScript, LF_FACESIZE);
    // The record borrows the caller's LOGFONT and the local script buffer, so its pointers hold
    // only until this callback returns.
    FMEnumRecord record = {};
    record.logfont = logfont;
    record.scriptName = script;
    record.symbol = c.symbol;
    record.farEast = c.farEast;
    record.device = c.device;
    record.permanent = FMGlobals::the().installingTemporaryFonts ? 0 : 1;
    record.state = kFaceAvailable;
    if (c.atm) {
        record.styleMask = context.atmStyles;
        // When the nested pass found no type manager style, the style of the font at hand is used,
        // which may still be 0.
        if (!record.styleMask)
            record.styleMask = int(FMStyleFromWeight(logfont) | logfont_decorations(*logfont));
        record.kind = kKindAtm;
    } else if (c.trueType) {
        record.styleMask = context.trueTypeStyles;
        record.kind = kKindGdi;
        record.simulateStyles = context.simulate;
    } else {
        record.styleMask = context.deviceStyles;
        record.kind = kKindGdi;
    }
    if (!record.styleMask)
        return 1;
    if (!FMAddEnumeratedFace(&record))
        return 0;
    // A symbol face is handed over twice, first as symbol and then, with the same names and
    // styles, as an ordinary one.
    if (record.symbol) {
        record.symbol = 0;
        if (!FMAddEnumeratedFace(&record))
            return 0;
    }
    return 1;
}

int enumerate(LPCGIDC dc, const char *family, int gdi, int atm, int device, int simulate) {
    if (!dc)
        return 0;
    EnumerationContext context = {};
    context.atmLoaded = AtmLoad();
    context.dc = dc->hdc;
    context.gdi = gdi;
    context.atm = atm;
    context.device = device;
    context.simulate = simulate;
    LOGFONTA lf = {};
    // With DEFAULT_CHARSET a family is reported once for each character set it supports, which is
    // why family_callback narrows its nested pass to one.
    lf.lfCharSet = DEFAULT_CHARSET;
    if (family)
        std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
    FMEnumerationIndex index; // each record finds its family by name, not by a walk
    int result =
        EnumFontFamiliesExA(dc->hdc, &lf, family_callback, reinterpret_cast<LPARAM>(&context), 0);
    // EnumFontFamiliesExA returns the last callback's value, so an enumeration stopped by a failed
    // add ends as 0.
    return result == 1 ? 1 : 0;
}

} // namespace

int FMEnumerateFonts(LPCGIDC dc, int gdi, int atm, int device, int simulate) {
    return enumerate(dc, nullptr, gdi, atm, device, simulate);
}

// Looks on the screen for GDI and type manager fonts only, without device fonts or simulated
// styles. A failed CgiGetDC gives 0 through the null check in enumerate.
int FMEnumerateFamily(const char *name) {
    if (!name)
        return 0;
    LPCGIDC screen = CgiGetDC(NULL);
    int result = enumerate(screen, name, 1, 1, 0, 0);
    if (screen)
        CgiReleaseDC(NULL, screen);
    return result;
}
