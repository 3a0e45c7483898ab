// The font manager's life cycle: the counted first initialisation that builds the catalogue, the
// last shutdown that frees it, rebuilding on device changes and font-change messages, and the
// bookkeeping of font changes that fontbay makes itself.
#include <cstring>

#include "fontbay/access_slots.h"
#include "fontbay/atm_binding.h"
#include "fontbay/catalogue.h"
#include "fontbay/default_fonts.h"
#include "fontbay/document_fonts.h"
#include "fontbay/error_box.h"
#include "fontbay/font_creation.h"
#include "fontbay/font_enumeration.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/font_navigator.h"
#include "fontbay/panose_hooks.h"
#include "fontbay/script_fonts.h"
#include "mfc/afxwin.h"
#include "tvxutl/uimisc.h"

using namespace fontbay;

namespace {

constexpr int kCheckSize = 1000;
constexpr int kFaceNameRoom = 33;

// The screen DC of the layer for the length of a scope.
class ScreenDC {
public:
    ScreenDC() : dc_(CgiGetDC(NULL)) {}
    ~ScreenDC() {
        if (dc_)
            CgiReleaseDC(NULL, dc_);
    }
    // A copy would release the same DC a second time.
    ScreenDC(const ScreenDC &) = delete;
    ScreenDC &operator=(const ScreenDC &) = delete;
    LPCGIDC get() const { return dc_; }

private:
    LPCGIDC dc_;
};

void mark_every_face(int state) {
    FMForEachFace([state](FMFontId, PHYSTYPEFACE &, PHYSFACEDATA &face) {
        face.state = state;
        return true;
    });
}

// Confirms an unconfirmed face when the display realises exactly its family: its font in the
// lowest style it has, at size 1000.
void confirm_face(LPCGIDC ic, FMFontId id, const PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
    FMStyleWord lowest = lowest_bit(FMStyleWord(face.styleMask) & kStyleBits);
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    if (!FMCreateFontForId(ic, id, lowest, kCheckSize, 0, &font, &previous, nullptr))
        return;
    // Zero-filled and one char longer than GetTextFaceA is told, so the name ends in a zero
    // whatever the call writes.
    char realised[kFaceNameRoom + 1] = "";
    int length = GetTextFaceA(ic->hdc, kFaceNameRoom, realised);
    // GDI realises a substitute when a family is missing, so creating the font proves nothing;
    // only the realised name does. The comparison is exact, case included, and a mismatch or a
    // font that cannot be made leaves the face unconfirmed.
    if (length > 0 && std::strcmp(realised, typeface.name) == 0)
        face.state = kFaceAvailable;
    // The old font goes back first, since a font must not be deleted while it is selected into a
    // DC.
    SelectObject(ic->hdc, previous);
    DeleteObject(font);
}

// Re-checks every unconfirmed face of the two font sources on an information context of the
// display; false when there is none.
bool confirm_unconfirmed_faces() {
    // Only a missing information context gives false; faces that stay unconfirmed do not change
    // the result.
    LPCGIDC ic = CgiCreateIC("DISPLAY", NULL, NULL, NULL);
    if (!ic)
        return false;
    FMForEachFace([ic](FMFontId id, PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
        if (face.state == kFaceUnconfirmed &&
            (typeface.kind == kKindAtm || typeface.kind == kKindGdi))
            confirm_face(ic, id, typeface, face);
        return true;
    });
    CgiDeleteDC(ic);
    return true;
}

// A document face that stands for an installed font follows that font's state and styles.
void follow_linked_faces() {
    FMForEachFace([](FMFontId, PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
        // Copies the linked face's state as it stands now, so this pass has to come after the
        // confirmation. A face whose link no longer leads to a face keeps its own state and
        // styles.
        if (face.linkId > 0 && typeface.is_document() && typeface.documentId != 0)
            if (const PHYSFACEDATA *linked = FMFaceFromId(face.linkId)) {
                face.state = linked->state;
                face.styleMask = linked->styleMask;
            }
        return true;
    });
}

// The first initialisation: everything the catalogue and the defaults need.
bool build_font_manager(LPCGIDC dc, int includeDeviceFonts) {
    FMGlobals &globals = FMGlobals::the();
    FMInitCaches();
    BOOL smoothing = FALSE;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    globals.fontSmoothing = smoothing != 0;
    UTLGetIdentityMatrix(&globals.identity);
    FMResetCatalogue();
    // The major version is in the low byte: 0x0104 gives 4 and sets atmVersion4, 0x0503 gives 3
    // and does not. Without ATM the switch-off flag stays set, so this enumeration and the later
    // ones in this file leave its fonts out.
    if (AtmLoad())
        globals.atmVersion4 = (AtmGetVersion() & 0xFF) > 3;
    else
        globals.noAtmFonts = 1;
    int enumerated = FMEnumerateFonts(dc, !globals.noGdiFonts, !globals.noAtmFonts,
                                      includeDeviceFonts, globals.simulateStyles);
    bool success = false;
    if (FMFontCatalogue::the().numberOfFamilies > 0) {
        bool defaults = FMChooseDefaultFonts();
        // The defaults are chosen even after a failed enumeration, but the script fonts are looked
        // up only when both steps before succeeded. The bitmap cache is set up either way.
        success = enumerated && defaults && FMLookUpScriptFonts();
        globals.bitmapCache = BMBInit(FMGetResourceInstance());
    } else {
        FMErrorBox(kFMNoFontsString);
    }
    globals.fontsCreatedAfterStartUp = 1;
    return success;
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI XFMInitFontManager(void) {
    return XFMInitFontManagerEx(0, 0, 0);
}

TVX_EXPORT int WINAPI XFMInitFontManagerEx(int noGdiFonts, int noAtmFonts, int simulateStyles) {
    // Makes this library's MFC module state current until the function returns, so that MFC code
    // finds this module's data and not the calling program's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FMGlobals &globals = FMGlobals::the();
    // A nonzero argument switches a source off and zero leaves an earlier setting alone, so a
    // later call cannot switch a source back on. simulateStyles, in contrast, takes the value of
    // each call that gets that far.
    if (noGdiFonts)
        globals.noGdiFonts = noGdiFonts;
    if (noAtmFonts)
        globals.noAtmFonts = noAtmFonts;
    if (globals.both_sources_off())
        return 0;
    globals.simulateStyles = simulateStyles;
    if (!CgiInitialize())
        return 0;
    ScreenDC screen;
    return XFMInitDevFontManager(screen.get(), 0);
}

TVX_EXPORT int WINAPI XFMInitDevFontManager(LPCGIDC cgiDC, int includeDeviceFonts) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FMGlobals &globals = FMGlobals::the();
    if (globals.both_sources_off())
        return 0;
    // Counted before building, so that the shutdown after a failed build takes the count from 1 to
    // 0 and frees what was built. A further call only raises the count, say from 1 to 2, and its
    // DC and device-font choice go unused.
    if (globals.referenceCount++ != 0)
        return 1;
    bool success = build_font_manager(cgiDC, includeDeviceFonts);
    if (!success)
        XFMShutdownFontManager();
    return success ? 1 : 0;
}

TVX_EXPORT int WINAPI XFMShutdownFontManager(void) {
    return XFMShutdownFontManagerEx(0);
}

TVX_EXPORT int WINAPI XFMShutdownFontManagerEx(int documentId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FMGlobals &globals = FMGlobals::the();
    FMRemoveDocumentFonts(documentId);
    int result = 1;
    // The document's fonts go at every call, the shared state only at the last: after two
    // initialisations the first shutdown goes from 2 to 1 and keeps the catalogue, the second
    // reaches 0 and frees it.
    if (--globals.referenceCount == 0) {
        FMRemoveTemporaryFonts();
        if (FMFontCatalogue::the().numberOfFaces > 0) {
            result = FMResetCatalogue();
            FMFreeCaches();
            PanoseShutdown();
        }
        AtmRelease();
        BMBShutdown(globals.bitmapCache);
        globals.bitmapCache = 0;
    }
    CgiShutdown();
    // A surplus shutdown goes from 0 to -1, which skips the freeing above; back at 0, the next
    // initialisation counts as the first again.
    if (globals.referenceCount < 0)
        globals.referenceCount = 0;
    return result;
}

TVX_EXPORT int WINAPI XFMReinitDevFontManager(LPCGIDC cgiDC) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FMGlobals &globals = FMGlobals::the();
    if (globals.both_sources_off())
        return 0;
    PanoseFreeAvailableFonts();
    int result = 1;
    if (globals.initialised()) {
        // Only device typefaces lose their state before the enumeration on the new DC; faces of
        // other typefaces keep theirs.
        FMFontCatalogue::the().for_each_typeface([](int, PHYSTYPEFACE &typeface) {
            if (typeface.is_device())
                typeface.for_each_face(
                    [](BYTE, PHYSFACEDATA &face) { face.state = kFaceUnconfirmed; });
            return true;
        });
        result = FMEnumerateFonts(cgiDC, !globals.noGdiFonts, !globals.noAtmFonts, 1,
                                  globals.simulateStyles);
    }
    FMFreeCaches();
    FMInitCaches();
    return result;
}

TVX_EXPORT int WINAPI XFMWndFontMessage(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // This call uses up one pending change, so it is made exactly once per message; a change
    // fontbay made itself ends here without a rebuild.
    if (XFMInstallingTemporaryFonts())
        return 1;
    FMGlobals &globals = FMGlobals::the();
    if (!globals.initialised())
        return 1;
    PanoseFreeAvailableFonts();
    mark_every_face(kFaceUnconfirmed);
    int enumerated = 0;
    {
        ScreenDC screen;
        enumerated = FMEnumerateFonts(screen.get(), !globals.noGdiFonts, !globals.noAtmFonts, 0,
                                      globals.simulateStyles);
    }
    bool confirmed = confirm_unconfirmed_faces();
    follow_linked_faces();
    PanoseFreeAvailableFonts();
    FMLookUpScriptFonts();
    // Counted before the idle slots are released. Open accesses turn the result into 0, though the
    // refresh above has been carried out in full.
    int openAccesses = FMSlotsInUse();
    FMReleaseIdleSlots();
    return enumerated && confirmed && openAccesses == 0 ? 1 : 0;
}

TVX_EXPORT int WINAPI XFMInstallingTemporaryFonts(void) {
    FMGlobals &globals = FMGlobals::the();
    // Not a plain query: with two changes pending, two calls return 1 and use them up, and the
    // third returns the installing flag.
    if (globals.pendingTemporaryChanges > 0) {
        --globals.pendingTemporaryChanges;
        return 1;
    }
    return globals.installingTemporaryFonts;
}

} // extern "C"
