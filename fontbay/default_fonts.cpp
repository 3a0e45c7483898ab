// Choosing, setting and reading the default fonts.
#include "fontbay/default_fonts.h"

#include "fontbay/catalogue.h"
#include "fontbay/error_box.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/panose_hooks.h"
#include "tvxi18n/tvxi18n.h"

using namespace fontbay;

namespace {

bool is_far_east(const PHYSFACEDATA &face) {
    return (face.flags & kFaceFarEast) != 0;
}
bool is_right_to_left(const PHYSFACEDATA &face) {
    return face.rightToLeft != 0;
}

// Regular, or the face's nearest style to it.
FMStyleWord regular_for(FMFontId id) {
    // The call takes the wanted style in and may overwrite it with what the face offers; if it
    // leaves the variable alone, the answer stays kRegular.
    FMStyleWord style = kRegular;
    FMNearestAvailableStyle(id, &style);
    return style;
}

// On Far East Windows: "Arial" when the catalogue has it, else the first face that is neither
// Far East nor a document font.
void choose_roman_font() {
    FMGlobals &globals = FMGlobals::the();
    FMFaceInfo info;
    int usedDefault = 1;
    FMFontId roman = kNoFont;
    if (FMGetFaceFromName("Arial", 0, &info, &usedDefault, 0) && !usedDefault)
        roman = info.fontId;
    if (roman == kNoFont) {
        FMForEachFace([&](FMFontId id, PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
            if (is_far_east(face) || typeface.is_document())
                return true;
            roman = id;
            return false;
        });
    }
    globals.defaultRomanFont = roman;
    // Only the style bits are replaced; other bits of the word survive.
    globals.defaultRomanStyle = (globals.defaultRomanStyle & ~kStyleBits) | kRegular;
}

} // namespace

// Takes the first suitable face of each kind in catalogue order. Zero means "still open" while
// choosing, and kNoFont means "looked for and not found", so the order of the steps after the loop
// matters.
bool FMChooseDefaultFonts() {
    FMGlobals &globals = FMGlobals::the();
    // A new catalogue: defaults of an earlier one name other faces.
    globals.defaultFont = globals.defaultFarEastFont = globals.defaultRtlFont = 0;
    globals.defaultRomanFont = 0;
    FMIterator it;
    for (PHYSFACEDATA *face = FMFirstFontId(&it); face; face = FMNextFontId(&it)) {
        if (face->flags & kFaceSymbol)
            continue;
        FMFontId id = it.fontId;
        // Tested before Far East, so a face that is both fills only the right-to-left slot.
        if (is_right_to_left(*face)) {
            if (!globals.defaultRtlFont)
                XFMSetDefaultRTLFont(id, regular_for(id));
        } else if (is_far_east(*face)) {
            if (!globals.defaultFarEastFont)
                XFMSetDefaultFarEastFont(id, regular_for(id));
        } else if (!globals.defaultFont) {
            // The setter can refuse a face, which leaves defaultFont at 0, and the next plain face
            // gets its turn.
            XFMSetDefaultFont(id, regular_for(id));
        }
        if (globals.defaultFont && globals.defaultRtlFont && globals.defaultFarEastFont)
            break;
    }
    // Second pass with no filter: symbol, right-to-left and Far East faces qualify too, and the
    // first one the setter accepts ends it.
    if (!globals.defaultFont) {
        for (PHYSFACEDATA *face = FMFirstFontId(&it); face; face = FMNextFontId(&it))
            if (XFMSetDefaultFont(it.fontId, regular_for(it.fontId)))
                break;
    }
    bool ok = true;
    // Reports and carries on, so the slots below are still filled in when the result is false.
    auto fail = [&] {
        FMErrorBox(kFMNoDefaultFontString);
        ok = false;
    };
    switch (I18NGetWindowKind()) {
    case I18N_WINDOWS_FAR_EAST:
        if (!globals.defaultFarEastFont || !globals.defaultFont)
            fail();
        // kNoFont here keeps the zero test further down from putting the plain default font in
        // this slot.
        if (!globals.defaultFarEastFont)
            globals.defaultFarEastFont = kNoFont;
        break;
    case I18N_WINDOWS_RIGHT_TO_LEFT:
        if (!globals.defaultRtlFont || !globals.defaultFont)
            fail();
        if (!globals.defaultRtlFont)
            globals.defaultRtlFont = kNoFont;
        break;
    default:
        if (!globals.defaultFont)
            fail();
        break;
    }
    // Must precede the two copies below. With an empty catalogue all the slots end as kNoFont;
    // with one plain face of id 5 on other Windows kinds, the Far East and right-to-left slots
    // both become 5.
    if (!globals.defaultFont)
        globals.defaultFont = globals.defaultRomanFont = kNoFont;
    if (globals.defaultFarEastFont == 0)
        globals.defaultFarEastFont = globals.defaultFont;
    if (globals.defaultRtlFont == 0)
        globals.defaultRtlFont = globals.defaultFont;
    return ok;
}

extern "C" {

TVX_EXPORT int WINAPI XFMSetDefaultFont(FMFontId id, FMStyleWord style) {
    int mask = 0;
    FMStyleWord bits = style & kStyleBits;
    // Every requested style bit must be in the face's mask: asking for two styles fails if the
    // face has just one. A refusal changes nothing.
    if (!FMGetFaceStyles(id, &mask) || !bits || (FMStyleWord(mask) & bits) != bits)
        return 0;
    FMGlobals &globals = FMGlobals::the();
    globals.defaultFont = id;
    globals.defaultStyle = style;
    // Runs after defaultFont is stored, since it takes no argument and works from the globals.
    PanoseSeedDefaultFont();
    if (I18NIsFarEastWindows())
        choose_roman_font();
    return 1;
}

TVX_EXPORT int WINAPI XFMSetDefaultRTLFont(FMFontId id, FMStyleWord) {
    FMGlobals::the().defaultRtlFont = id;
    return 1;
}

TVX_EXPORT int WINAPI XFMSetDefaultFarEastFont(FMFontId id, FMStyleWord) {
    FMGlobals &globals = FMGlobals::the();
    // defaultFont is lent to the new face while the seeding runs, then put back. Going through
    // XFMSetDefaultFont instead would also change defaultStyle and the Roman choice.
    FMFontId defaultFont = globals.defaultFont;
    globals.defaultFont = id;
    PanoseSeedDefaultFont();
    globals.defaultFont = defaultFont;
    globals.defaultFarEastFont = id;
    return 1;
}

TVX_EXPORT int WINAPI XFMGetDefaultFont(FMFontId *id, FMStyleWord *style) {
    const FMGlobals &globals = FMGlobals::the();
    if (id)
        *id = globals.defaultFont;
    if (style)
        *style = globals.defaultStyle;
    return 1;
}

// The style handed out is the one stored by XFMSetDefaultFont, as XFMSetDefaultRTLFont keeps only
// the id. Either pointer may be null.
TVX_EXPORT int WINAPI XFMGetDefaultRTLFont(FMFontId *id, FMStyleWord *style) {
    const FMGlobals &globals = FMGlobals::the();
    if (id)
        *id = globals.defaultRtlFont;
    if (style)
        *style = globals.defaultStyle;
    return 1;
}

TVX_EXPORT int WINAPI XFMGetDefaultFarEastFont(FMFontId *id, FMStyleWord *style) {
    const FMGlobals &globals = FMGlobals::the();
    if (id)
        *id = globals.defaultFarEastFont;
    if (style)
        *style = globals.defaultStyle;
    return 1;
}

// A separate Roman font is kept only on Far East Windows, where each successful XFMSetDefaultFont
// chooses it anew; elsewhere the plain default answers.
TVX_EXPORT int WINAPI XFMGetDefaultRomanFont(FMFontId *id, FMStyleWord *style) {
    if (!I18NIsFarEastWindows())
        return XFMGetDefaultFont(id, style);
    const FMGlobals &globals = FMGlobals::the();
    if (id)
        *id = globals.defaultRomanFont;
    if (style)
        *style = globals.defaultRomanStyle;
    return 1;
}

} // extern "C"
