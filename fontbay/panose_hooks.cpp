// The PANOSE glue: the library's one engine, opened on first need and closed at the last
// shutdown, the catalogue's faces as its available fonts, the font manager's default as its
// fallback, the lists of a mapping pass, and the PANOSE exports.
#include "fontbay/panose_hooks.h"

#include <cstring>
#include <string>

#include "fontbay/catalogue.h"
#include "fontbay/face_lookup.h"
#include "fontbay/panose/font_list.h"
#include "fontbay/panose/font_manager_link.h"
#include "fontbay/panose/map_fonts.h"
#include "fontbay/panose/panose_dialogs.h"
#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/panose_lookup.h"
#include "fontbay/panose/text_field.h"
#include "mfc/afxwin.h"
#include "tvxutl/ini.h"

using namespace fontbay;

namespace {

constexpr int kNumberKind = 2; // the only kind of PanoseGetNumber: a PANOSE 1.0 number
constexpr int kNumberSize = int(kPanoseDigits);
constexpr int kFolderRoom = 260;

// The library-wide state of the glue (one caller at a time).
struct PanoseGlue {
    HGLOBAL engine = nullptr;
    HGLOBAL available = nullptr;
    HGLOBAL missing = nullptr;
    HGLOBAL results = nullptr;
    uint16_t resultCursor = 0;
    bool availableFreed = false; // raised whenever the available list is freed

    static PanoseGlue &the() {
        static PanoseGlue glue;
        return glue;
    }
};

// What XFMEnumAvailablePanoseFonts hands over for one face and style.
struct AvailableStyle {
    uint16_t typefaceIndex;
    PanoseWeight weight; // bits 6-7: the low two bits of the face's source kind
};

// Calls fn(engineName, info, record) for every style of every available face (of the subset
// only when asked); stops when fn returns false.
template <class Fn> void for_each_available_style(bool subset, Fn fn) {
    bool go = true;
    FMForEachListedFace(kFaceSymbol | kFaceNonSymbol, 0, [&](const FMFaceInfo &info) {
        if (!(info.flags & FM_FACE_AVAILABLE) || (subset && !(info.flags & FM_FACE_IN_SUBSET)))
            return true;
        for (FMStyleWord bit = 1; go && bit <= kHeaviestStyle; bit <<= 1) {
            if (!(FMStyleWord(info.styleMask) & bit))
                continue;
            char name[kPanoseFontNameMax + 1];
            PanoseBuildFontName(info.typefaceName, bit, name, sizeof name);
            PanoseWeight weight = PanoseWeightFromStyle(bit);
            AvailableStyle record = {uint16_t(font_id_index(info.fontId)),
                                     PanoseMakeWeight(PanoseWeightClass(weight),
                                                      PanoseWeightIsItalic(weight), info.kind)};
            go = fn(name, info, record);
        }
        return go;
    });
}

// The settings file: "panose100.bin" in the suite's custom folder.
std::string settings_path() {
    char folder[kFolderRoom] = "";
    if (INIGetCustomDir(folder, sizeof folder) <= 0)
        return kPanoseSettingsFileName;
    return std::string(folder) + "\\" + kPanoseSettingsFileName;
}

// Whether the preferences' default font is among the available fonts.
bool prefs_default_available(HGLOBAL engine) {
    char wanted[sizeof(PanosePreferences::defaultName)] = "";
    {
        PanoseEngineAccess access(engine);
        if (!access)
            return false;
        PanoseCopyField(wanted, access.settings().preferences.defaultName);
    }
    bool found = false;
    for_each_available_style(false, [&](const char *name, const FMFaceInfo &, AvailableStyle) {
        found = std::strcmp(name, wanted) == 0;
        return !found;
    });
    return found;
}

// Looks the preferences' default font up among the available fonts; when it is not there the
// fallback default stands in for it for this run. Whether it was found.
bool PanoseEnumAvailableIntoPrefs(HGLOBAL engine) {
    bool found = prefs_default_available(engine);
    PanoseEngineAccess access(engine, false);
    if (access)
        access.engine().prefsDefaultMissing = found ? 0 : 1;
    return found;
}

// What the engine's dialogs ask of the font manager.
void link_font_manager() {
    PanoseSetFontManagerLink({XFMEnumAvailablePanoseFonts, XFMGetFontNavigatorAccess,
                              XFMGetCallingApplication, XFMIsFontInFontNavigatorCatalog,
                              XFMInstallFontNavigatorFont});
}

bool PanoseOpenEngine() {
    PanoseGlue &glue = PanoseGlue::the();
    link_font_manager();
    std::string path = settings_path();
    HGLOBAL engine = nullptr;
    if (PanoseEngineOpen(&engine, path.c_str(), 0) != kPanoseSuccess || !engine)
        return false;
    glue.engine = engine;
    PanoseSeedDefaultFont();
    PanoseEnumAvailableIntoPrefs(engine);
    return true;
}

int PanoseIsMatchingAllowed(HGLOBAL engine) {
    PanoseEngineAccess access(engine);
    return access && access.settings().preferences.allowMatching ? 1 : 0;
}

// The number of a name (kind 2 only): 10, or 0 for another kind or an engine that cannot be
// locked. No name stores the unknown number; no output only reports the size.
int PanoseGetNumber(HGLOBAL engine, int kind, const char *name, uint8_t *out) {
    PanoseEngineAccess access(engine, false);
    if (kind != kNumberKind || !access)
        return 0;
    if (!out)
        return kNumberSize;
    if (name)
        PanoseLookupByName(name, out);
    else
        std::memcpy(out, kPanoseUnknown.data(), kPanoseDigits);
    return kNumberSize;
}

void free_list(HGLOBAL &list) {
    if (list)
        PanoseDeleteFontList(list);
    list = nullptr;
}

bool build_available_list(bool subset) {
    PanoseGlue &glue = PanoseGlue::the();
    HGLOBAL list = nullptr;
    bool failed = false;
    for_each_available_style(
        subset, [&](const char *name, const FMFaceInfo &info, AvailableStyle record) {
            uint8_t charset = info.charset;
            int32_t index = int32_t(uint32_t(record.typefaceIndex) | uint32_t(record.weight) << 16);
            failed = PanoseListAddFont(glue.engine, &list, kPanoseTagName, name, kPanoseTagCharset,
                                       &charset, kPanoseTagSecondName, info.faceName,
                                       kPanoseTagIndex, &index, kPanoseTagEnd) != kPanoseSuccess;
            return !failed;
        });
    if (failed || !list) {
        free_list(list);
        return false;
    }
    glue.available = list;
    return true;
}

void fill_unknown(BYTE *number) {
    std::memcpy(number, kPanoseUnknown.data(), kPanoseDigits);
}

} // namespace

void PanoseFreeAvailableFonts() {
    PanoseGlue &glue = PanoseGlue::the();
    free_list(glue.available);
    glue.availableFreed = true;
}

void PanoseSeedDefaultFont() {
    PanoseGlue &glue = PanoseGlue::the();
    if (!glue.engine)
        return;
    FMFontId id = kNoFont;
    FMStyleWord style = 0;
    FMFaceInfo info;
    if (!XFMGetDefaultFont(&id, &style) || !XFMGetFace(id, &info))
        return;
    FMNearestAvailableStyle(id, &style);
    char name[kPanoseFontNameMax + 1];
    PanoseBuildFontName(info.typefaceName, style, name, sizeof name);
    PanoseSetFMDefaultFont(glue.engine, name);
}

int PanoseShutdown() {
    PanoseGlue &glue = PanoseGlue::the();
    PanoseFreeAvailableFonts();
    PanoseFreeMappingLists();
    if (glue.engine)
        PanoseEngineClose(glue.engine, kPanoseCloseSaveIfChanged);
    glue.engine = nullptr;
    return 1;
}

int PanoseEnsureEngine() {
    return PanoseGlue::the().engine || PanoseOpenEngine() ? 1 : 0;
}

int PanoseIsMappingAllowed() {
    return PanoseEnsureEngine() ? PanoseIsMatchingAllowed(PanoseGlue::the().engine) : 0;
}

int PanoseEnsureAvailableFonts(int subset) {
    if (!PanoseEnsureEngine())
        return 0;
    return PanoseGlue::the().available || build_available_list(subset != 0) ? 1 : 0;
}

int PanoseAddMissingFont(const char *name, BYTE charset, const char *secondName,
                         const uint8_t *panose, int index) {
    PanoseGlue &glue = PanoseGlue::the();
    if (!glue.engine || !name)
        return 0;
    int32_t entry = index;
    uint16_t result =
        panose ? PanoseListAddFont(glue.engine, &glue.missing, kPanoseTagName, name,
                                   kPanoseTagCharset, &charset, kPanoseTagSecondName, secondName,
                                   kPanoseTagNumber, panose, kPanoseTagIndex, &entry, kPanoseTagEnd)
               : PanoseListAddFont(glue.engine, &glue.missing, kPanoseTagName, name,
                                   kPanoseTagCharset, &charset, kPanoseTagSecondName, secondName,
                                   kPanoseTagIndex, &entry, kPanoseTagEnd);
    return result == kPanoseSuccess ? 1 : 0;
}

int PanoseMapMissingFonts(HWND parentWindow, int quiet, int ownerFlag) {
    PanoseGlue &glue = PanoseGlue::the();
    // A catalogue rebuild during the pass (a font installed from the results dialog) must not
    // free the list the pass works on.
    HGLOBAL inUse = glue.available;
    glue.available = nullptr;
    glue.availableFreed = false;
    int cancelled = 0;
    HGLOBAL results = PanoseMapFonts(
        glue.engine, inUse, glue.missing, parentWindow, kPanoseSpellMacintoshToWindows,
        quiet ? kPanoseResultsNever : kPanoseResultsIfWanted, ownerFlag, &cancelled);
    if (glue.availableFreed) {
        free_list(inUse); // the catalogue changed: a list built meanwhile is the current one
    } else {
        free_list(glue.available);
        glue.available = inUse;
    }
    free_list(glue.results);
    glue.results = results;
    glue.resultCursor = 0;
    if (results)
        return 0;
    return cancelled ? -2 : -1;
}

bool PanoseGetMappedFont(PanoseMappedFont *row) {
    PanoseGlue &glue = PanoseGlue::the();
    if (!row || !glue.results || glue.resultCursor == kGArrayNoIndex)
        return false;
    char name[kPanoseFontNameMax + 1] = "";
    uint8_t charset = 0, flag = 0;
    int32_t index = -1, fontWord = -1;
    int16_t status = 0;
    glue.resultCursor = PanoseListGetFont(
        glue.engine, glue.results, glue.resultCursor, kPanoseTagName, name, kPanoseTagCharset,
        &charset, kPanoseTagIndex, &index, kPanoseTagFontWord, &fontWord, kPanoseTagStatus, &status,
        kPanoseTagFlags, &flag, kPanoseTagEnd);
    if (index < 0 && glue.resultCursor == kGArrayNoIndex)
        return false;
    row->index = index;
    row->permanent = flag & 1;
    row->kind = FM_MAPPED_FM_DEFAULT;
    if (fontWord != -1) {
        row->fontId = make_font_id(fontWord & 0xFFFF, charset);
        row->style = StyleFromPanoseWeight(PanoseWeight(uint32_t(fontWord) >> 16), 0);
        row->kind = status == kPanoseStatusPrefsDefault || status == kPanoseStatusPrefsDefault + 1
                        ? FM_MAPPED_PREFS_DEFAULT
                        : FM_MAPPED_SUBSTITUTE;
    }
    if (row->kind == FM_MAPPED_FM_DEFAULT || !FMIsValidFontId(row->fontId)) {
        XFMGetDefaultFont(&row->fontId, &row->style);
        row->kind = FM_MAPPED_FM_DEFAULT;
        return true;
    }
    FMNearestAvailableStyle(row->fontId, &row->style);
    return true;
}

void PanoseFreeMappingLists() {
    PanoseGlue &glue = PanoseGlue::the();
    free_list(glue.missing);
    free_list(glue.results);
    glue.resultCursor = 0;
}

extern "C" {

TVX_EXPORT int WINAPI XFMIsPanoseMappingEnabled(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return PanoseIsMappingAllowed();
}

TVX_EXPORT int WINAPI XFMEnumAvailablePanoseFonts(FMPanoseFontProc callback, LPARAM user) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!callback)
        return 0;
    for_each_available_style(
        false, [&](const char *name, const FMFaceInfo &info, AvailableStyle record) {
            return callback(name, info.charset, info.faceName, &record, user) != 0;
        });
    return 1;
}

TVX_EXPORT int WINAPI XFMEditPanosePrefs(HWND parentWindow) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!PanoseEnsureEngine())
        return 0;
    return PanoseEditPrefs(PanoseGlue::the().engine, parentWindow) == kPanoseFailure ? 0 : 1;
}

TVX_EXPORT int WINAPI XFMGetPanoseNumber(FMFontId id, FMStyleWord style, BYTE *number) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!number)
        return 0;
    FMFaceInfo info;
    if (!FMFillFaceInfo(id, &info) || !PanoseEnsureEngine()) {
        fill_unknown(number);
        return 0;
    }
    char name[kPanoseFontNameMax + 1];
    PanoseBuildFontName(info.typefaceName, style, name, sizeof name);
    if (PanoseGetNumber(PanoseGlue::the().engine, kNumberKind, name, number) != kNumberSize) {
        fill_unknown(number);
        return 0;
    }
    return 1;
}

TVX_EXPORT int WINAPI XFMGetPanoseNumberFromName(const char *name, BYTE *number) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!number)
        return 0;
    if (!PanoseEnsureEngine() ||
        PanoseGetNumber(PanoseGlue::the().engine, kNumberKind, name, number) != kNumberSize) {
        fill_unknown(number);
        return 0;
    }
    return 1;
}

} // extern "C"
