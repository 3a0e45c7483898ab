// The type manager's binding: "ATMLIB" loaded by name, its entries resolved with GetProcAddress,
// "ATMProperlyLoaded" asked once, and the wrappers that return a code of their own when an entry
// is missing.
#include "fontbay/atm_binding.h"

#include <cstring>

#include "fontbay/style_word.h"
#include "tvxutl/utlstr.h"
#include "win32/kernel32.h"

namespace {

// A null pointer means that the entry was not resolved, so callers test the one they need before
// calling through it.
struct AtmEntries {
    BOOL(WINAPI *properlyLoaded)(void);
    int(WINAPI *finish)(void);
    WORD(WINAPI *getVersion)(void);
    int(WINAPI *getVersionEx)(ATMVERSIONINFOA *);
    BOOL(WINAPI *fontAvailable)(LPCSTR, int, BYTE, BYTE, BYTE, BOOL *);
    int(WINAPI *selectObject)(HDC, HGDIOBJ, WORD, HGDIOBJ *);
    WORD(WINAPI *setFlags)(WORD, WORD);
    int(WINAPI *getOutline)(HDC, WORD, const ATMFixedMatrix *, ATMMoveToProc, ATMLineToProc,
                            ATMCurveToProc, ATMClosePathProc, LPVOID);
    int(WINAPI *showText)(HDC, int, int, LPCSTR, int, const ATMFixedPoint *,
                          const ATMFixedMatrix *, WORD, RECT *, ATMFixedPoint *);
};

// One binding is shared by the whole process. The module can be held while `loaded` is still
// false, because the library must first confirm that it is properly loaded.
struct AtmBinding {
    bool loaded = false;
    HMODULE module = nullptr;
    AtmEntries entries = {};

    static AtmBinding &the() {
        static AtmBinding binding;
        return binding;
    }
};

// The pointer type is deduced from the field that receives it, so the field's declaration alone
// fixes the signature. A name that the library doesn't export leaves the field null.
template <class T> void resolve(HMODULE module, const char *name, T &entry) {
    entry = reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

void resolve_entries(AtmBinding &b) {
    AtmEntries &e = b.entries;
    resolve(b.module, "ATMProperlyLoaded", e.properlyLoaded);
    resolve(b.module, "ATMFinish", e.finish);
    resolve(b.module, "ATMGetVersion", e.getVersion);
    resolve(b.module, "ATMGetVersionExA", e.getVersionEx);
    resolve(b.module, "ATMFontAvailableA", e.fontAvailable);
    resolve(b.module, "ATMSelectObject", e.selectObject);
    resolve(b.module, "ATMSetFlags", e.setFlags);
    resolve(b.module, "ATMGetOutlineA", e.getOutline);
}

void clear_binding(AtmBinding &b) {
    // The entries are cleared before the module is freed, so that no pointer into an unloaded
    // library stays behind.
    b.entries = {};
    if (b.module)
        FreeLibrary(b.module);
    b.module = nullptr;
    b.loaded = false;
}

// The weight class (100 to 900) and slant of a style's one-hot bit.
void weight_of_style(FMStyleWord style, LONG &weight, BYTE &italic) {
    // The style is converted through a zeroed LOGFONT, from which only weight and slant are taken;
    // any nonzero italic value becomes 1.
    LOGFONTA lf = {};
    FMWeightFromStyle(&style, &lf);
    weight = lf.lfWeight;
    italic = lf.lfItalic ? 1 : 0;
}

} // namespace

// Success is remembered and later calls return at once. Failure is not: each later call on the
// newer platform tries the library again, so installing it while the process runs can still take
// effect.
bool AtmLoad() {
    AtmBinding &b = AtmBinding::the();
    if (b.loaded)
        return true;
    if (!UTLIsPlatformNT())
        return false; // the 16-bit bridge of the older platform is not part of this build
    b.module = LoadLibraryA("ATMLIB");
    if (b.module) {
        resolve_entries(b);
        // Both the entry and a nonzero answer from it are needed; a library without
        // "ATMProperlyLoaded" counts as not loaded.
        b.loaded = b.entries.properlyLoaded && b.entries.properlyLoaded();
    }
    // Unloading also cleans up after a failed attempt, including the case where no module was
    // found.
    if (!b.loaded)
        AtmUnload();
    return b.loaded;
}

// Returns the code of "ATMFinish", or kAtmNotBound when that entry is absent; the binding is
// cleared in both cases unless the type manager reports that it is busy.
int AtmUnload() {
    AtmBinding &b = AtmBinding::the();
    int code = kAtmNotBound;
    if (b.entries.finish) {
        code = b.entries.finish();
        // While busy, the module, the entries and the loaded state all stay as they were, so the
        // binding remains usable and unloading can be repeated later.
        if (code == kAtmBusy)
            return code;
    }
    clear_binding(b);
    return code;
}

bool AtmIsLoaded() {
    return AtmBinding::the().loaded;
}

// Does not load the library itself: before a successful AtmLoad, or without the entry, the version
// is 0.
int AtmGetVersion() {
    const AtmEntries &e = AtmBinding::the().entries;
    return e.getVersion ? int(e.getVersion()) : 0;
}

bool AtmHasAntiAliasing() {
    const AtmEntries &e = AtmBinding::the().entries;
    if (!e.getVersionEx)
        return false;
    ATMVERSIONINFOA info = {};
    // The structure's size is filled in before the call, and its capabilities are read only if the
    // call succeeds.
    info.size = sizeof info;
    return e.getVersionEx(&info) == ATM_NOERR && (info.capabilities & ATM_CAPS_ANTIALIAS);
}

int AtmFontAvailable(const char *faceName, LONG weight, BYTE italic, BYTE underline, BYTE strikeOut,
                     int *outFlags) {
    // The output is zeroed before the early return, so a caller never reads an unset value when
    // the entry or the name is missing.
    if (outFlags)
        *outFlags = 0;
    const AtmEntries &e = AtmBinding::the().entries;
    if (!e.fontAvailable || !faceName)
        return 0;
    // The entry always gets a valid place for its flag, even when the caller passes no `outFlags`.
    BOOL flag = FALSE;
    int result = e.fontAvailable(faceName, int(weight), italic, underline, strikeOut, &flag);
    if (outFlags)
        *outFlags = flag;
    return result;
}

bool AtmSelectFont(HDC dc, HFONT font, HGDIOBJ *previous) {
    HGDIOBJ replaced = nullptr;
    // The replaced object is held locally and handed on only after success, so `previous` is
    // untouched on failure.
    if (XFM_ATMSelectObject(dc, font, 0, &replaced) != ATM_SELECTED)
        return false;
    if (previous)
        *previous = replaced;
    return true;
}

int AtmGetOutline(HDC dc, WORD character, const ATMFixedMatrix *matrix, ATMMoveToProc moveTo,
                  ATMLineToProc lineTo, ATMCurveToProc curveTo, ATMClosePathProc closePath,
                  void *data) {
    const AtmBinding &b = AtmBinding::the();
    // Two failures are told apart: with the type manager loaded but lacking this entry the result
    // is kAtmEntryMissing, otherwise kAtmNotBound.
    if (!b.entries.getOutline)
        return b.loaded ? kAtmEntryMissing : kAtmNotBound;
    return b.entries.getOutline(dc, character, matrix, moveTo, lineTo, curveTo, closePath, data);
}

int AtmShowText(HDC dc, int x, int y, LPCSTR text, int count, const ATMFixedPoint *deltas,
                const ATMFixedMatrix *matrix, WORD flags, RECT *box, ATMFixedPoint *next,
                DWORD, int result) {
    // Here nothing is drawn and the caller's own `result` comes back unchanged, so the caller
    // decides what this path reports.
    if (UTLIsPlatformNT())
        return result; // the newer platform draws Type 1 text through GDI
    // The older platform's entry lives behind its 16-bit bridge, which this build does not have:
    // the entry is bound only where that bridge resolved it.
    const AtmEntries &e = AtmBinding::the().entries;
    if (!e.showText)
        return 0;
    return e.showText(dc, x, y, text, count, deltas, matrix, flags, box, next);
}

int AtmSetFlags(WORD, WORD) {
    return 0; // on this platform the type manager's flags are left as they are
}

int FMAtmHasFont(const char *name, FMStyleWord style) {
    // Loads the type manager on demand; a null name is rejected first and so never triggers a
    // load.
    if (!name || !AtmLoad())
        return 0;
    LONG weight = 0;
    BYTE italic = 0;
    weight_of_style(style, weight, italic);
    // The font is asked for without underline or strikeout, and any nonzero answer is reduced to
    // 1.
    return AtmFontAvailable(name, weight, italic, 0, 0, nullptr) ? 1 : 0;
}

extern "C" {

TVX_EXPORT int WINAPI XFMIsATMProperlyLoaded(void) {
    return AtmLoad() ? 1 : 0;
}

TVX_EXPORT int WINAPI XFMIsATMFontAvailable(const LOGFONTA *logfont) {
    if (!logfont || !AtmLoad())
        return 0;
    // The extra zeroed byte ends the name even when the face name fills all LF_FACESIZE bytes
    // without a NUL.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, logfont->lfFaceName, LF_FACESIZE);
    return AtmFontAvailable(name, logfont->lfWeight, logfont->lfItalic, logfont->lfUnderline,
                            logfont->lfStrikeOut, nullptr);
}

// On the newer platform this is a plain GDI selection and `options` has no effect; on the older
// one the type manager's entry does the work, and 0 means that it is missing.
TVX_EXPORT int WINAPI XFM_ATMSelectObject(HDC dc, HGDIOBJ font, WORD options, HGDIOBJ *previous) {
    if (!UTLIsPlatformNT()) {
        const AtmEntries &e = AtmBinding::the().entries;
        return e.selectObject ? e.selectObject(dc, font, options, previous) : 0;
    }
    HGDIOBJ replaced = SelectObject(dc, font);
    if (previous)
        *previous = replaced;
    // SelectObject reports failure as null or HGDI_ERROR, and both become ATM_SELECTERROR. By then
    // `previous` has already been written, so it is meaningful only with ATM_SELECTED.
    return replaced && replaced != HGDI_ERROR ? ATM_SELECTED : ATM_SELECTERROR;
}

} // extern "C"
