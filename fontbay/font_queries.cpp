// Queries hosts put to the catalogue about single fonts: face by family, PostScript names from the
// font ini, language and character-set lookups, Far East and right-to-left questions, character
// case, the version-2.0 font-name map and the Font Navigator catalogue.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fn3api/fn3api.h"
#include "fontbay/char_metrics.h"
#include "fontbay/face_lists.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/font_navigator.h"
#include "mfc/afxwin.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxutl/ini.h"
#include "win32/kernel32.h"

using namespace fontbay;

namespace {

constexpr int kPsEntrySize = 80;
constexpr int kMap20FaceEntrySize = 64;
constexpr int kMap20NameEntrySize = 128;
constexpr int kResidentDigits = 7;
constexpr int kDefaultSizeFactor = 1000;
constexpr int kFarEastFontNameSize = 64;
constexpr std::string_view kSeparators = "\t, ";

// Copies at most size - 1 characters into a zeroed buffer; nothing for a size of 0 or less.
void copy_bounded(char *to, int size, std::string_view from) {
    if (!to || size <= 0)
        return;
    std::memset(to, 0, size_t(size));
    // One byte is kept for the terminator, which the zeroed buffer supplies: a size of 4 turns
    // "Arial" into "Ari".
    size_t n = std::min(from.size(), size_t(size - 1));
    std::memcpy(to, from.data(), n);
}

std::string_view trim_trailing_separators(std::string_view s) {
    // Text made up of separators alone gives an empty view. Separators at the front of other text
    // stay.
    size_t end = s.find_last_not_of(kSeparators);
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// The PostScript name and the resident flag of a font ini entry (tab, comma or blank between).
void split_ps_entry(const char *entry, bool found, char *psNameBuf, int psNameLen, int *resident) {
    std::string_view rest(entry);
    // Without a separator, cut is npos and the whole entry is the name.
    size_t cut = rest.find_first_of(kSeparators);
    copy_bounded(psNameBuf, psNameLen, rest.substr(0, cut));
    if (!resident)
        return;
    *resident = found ? 1 : 0;
    // An entry with a name alone keeps the answer set above: resident if the entry was found. A
    // second field overrules it, so "Courier, 0" gives the name Courier and the flag 0.
    if (cut == std::string_view::npos)
        return;
    rest.remove_prefix(cut);
    size_t start = rest.find_first_not_of(kSeparators);
    if (start == std::string_view::npos)
        return;
    // atoi needs a terminator, which a view does not have, so at most seven characters are copied
    // into a string first.
    std::string digits(rest.substr(start, kResidentDigits));
    *resident = std::atoi(digits.c_str()) != 0;
}

PHYSFACEDATA *face_of(FMFontId id, PHYSTYPEFACE **typeface = nullptr) {
    return FMFaceFromId(id, typeface);
}

bool is_far_east(const PHYSFACEDATA *face) {
    return face && (face->flags & kFaceFarEast);
}

// Windows marks the vertical variant of a Far East font with a leading @. The name must not be
// null; an empty one gives false.
bool named_vertical(const char *name) {
    return name[0] == '@';
}

// The internationalisation library's default Far East text font; empty when there is none.
std::string default_far_east_font_name() {
    char name[kFarEastFontNameSize] = {};
    I18NGetDefaultFarEastFontName(name, kFarEastFontNameSize);
    return name;
}

// The empty test keeps a missing default font name from matching any typeface.
bool named_like(const PHYSTYPEFACE &typeface, const std::string &name) {
    return !name.empty() && FMNameEquals(typeface.name, name.c_str());
}

// The size factor of one of the four styles of the version-2.0 map, in the entry's order.
int size_factor_slot(FMStyleWord style) {
    // Styles other than these four give -1, and XFMMap20Face then leaves the caller's size factor
    // as it was.
    switch (style & kStyleBits) {
    case 0x40:
        return 0;
    case 0x1000:
        return 1;
    case 0x80:
        return 2;
    case 0x2000:
        return 3;
    default:
        return -1;
    }
}

// The face name and the four size factors (regular, bold, italic, bold italic) of a map entry.
struct Map20Entry {
    std::string faceName;
    // Slots the parser does not reach keep 1000.
    int factors[4] = {kDefaultSizeFactor, kDefaultSizeFactor, kDefaultSizeFactor,
                      kDefaultSizeFactor};
};

// Reads from the right, because the face name may itself contain blanks. "Times New Roman 1000
// 1000 980 990" fills slots 3 down to 0 with 990, 980, 1000 and 1000, and what remains is the
// name. The entry has to carry all four numbers, since the last four words are taken as factors.
Map20Entry parse_map20_entry(std::string_view entry) {
    Map20Entry parsed;
    entry = trim_trailing_separators(entry);
    for (int slot = 3; slot >= 0; --slot) {
        size_t cut = entry.find_last_of(kSeparators);
        if (cut == std::string_view::npos)
            break;
        parsed.factors[slot] = std::atoi(std::string(entry.substr(cut + 1)).c_str());
        entry = trim_trailing_separators(entry.substr(0, cut));
    }
    parsed.faceName = std::string(entry);
    return parsed;
}

// Of the families that have `charset`, the one to stand for `given` (-1 for none): an equal
// name at once, else the containing or contained name nearest in length, else the first.
int family_for_charset(BYTE charset, const PHYSTYPEFACE *given) {
    // Indexes start at -1 because 0 can be a real family.
    int first = -1, nearest = -1;
    size_t nearestDistance = 0;
    std::string_view wanted = given ? given->name : "";
    FMFontCatalogue::the().for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        // In this walk, returning true moves on to the next family and false ends it.
        if (!typeface.face(charset))
            return true;
        if (first < 0)
            first = index;
        // With no name to compare, the first family that has the character set is enough.
        if (!given)
            return false;
        std::string_view name = typeface.name;
        if (name == wanted) {
            nearest = index;
            return false;
        }
        if (name.find(wanted) != std::string_view::npos ||
            wanted.find(name) != std::string_view::npos) {
            // For "Arial", the family "Arial CE" is 3 characters away and "Arial Narrow" 7, so
            // "Arial CE" wins. On a tie the earlier family stays, as only a smaller distance
            // replaces it.
            size_t distance = name.size() > wanted.size() ? name.size() - wanted.size()
                                                          : wanted.size() - name.size();
            if (nearest < 0 || distance < nearestDistance) {
                nearest = index;
                nearestDistance = distance;
            }
        }
        return true;
    });
    return nearest >= 0 ? nearest : first;
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI XFMGetFaceFromFamily(const char *name, int charset, FMFaceInfo *info,
                                           int *usedDefault) {
    return XFMGetFaceFromFamilyEx(name, charset, info, usedDefault, 0);
}

// All three pointers are required; if one is null the result is 0 and nothing is written.
TVX_EXPORT int WINAPI XFMGetFaceFromFamilyEx(const char *name, int charset, FMFaceInfo *info,
                                             int *usedDefault, int documentId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!name || !info || !usedDefault)
        return 0;
    return FMGetFaceFromName(name, BYTE(charset), info, usedDefault, documentId);
}

// Returns 0 only for an id without face information. A missing font ini or entry is no failure:
// the PostScript name is then empty and the resident flag 0.
TVX_EXPORT int WINAPI XFMGetFontInfo(FMFontId id, FMStyleWord style, char *nameBuf, int nameLen,
                                     char *psNameBuf, int psNameLen, int *resident) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FMFaceInfo info;
    if (!FMFillFaceInfo(id, &info))
        return 0;
    // The ini is read only if the caller wants something from it.
    if (psNameBuf || resident) {
        // Entries are kept per style, so the key is the typeface name with the suffix for the
        // style asked for.
        std::string key = std::string(info.typefaceName) + style_suffix(style);
        char iniFile[MAX_PATH] = {};
        char entry[kPsEntrySize] = {};
        bool found = false;
        if (INIGetFntIniFile(iniFile, int(sizeof iniFile)))
            found =
                FNTINIGetEntryPSResidentFonts(iniFile, key.c_str(), entry, int(sizeof entry)) > 0;
        split_ps_entry(entry, found, psNameBuf, psNameLen, resident);
    }
    copy_bounded(nameBuf, nameLen, info.typefaceName);
    return 1;
}

// Tries the given font first: its own face, then its family in the language's character set, then,
// if accepted, its ANSI face. After that comes the catalogue. The result is 0 for an unknown
// language or a null foundId.
TVX_EXPORT int WINAPI XFMFindFontForLanguageID(int languageId, FMFontId id, FMFontId *foundId,
                                               int searchCatalogue, int useGivenFont,
                                               int acceptAnsiFace) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::optional<BYTE> charset = FMCharsetOfLanguage(languageId);
    if (!charset || !foundId)
        return 0;
    PHYSTYPEFACE *given = nullptr;
    PHYSFACEDATA *face = useGivenFont ? face_of(id, &given) : nullptr;
    int result = 0;
    if (face) {
        // A symbol font is accepted for any language, since its characters do not belong to one.
        if (face->charset == *charset || face->charset == SYMBOL_CHARSET) {
            *foundId = id;
            return 1;
        }
        int index = font_id_index(id);
        // The family has the wanted character set under another face, so the new id keeps the
        // family index and changes only the character set.
        if (given->face(*charset)) {
            *foundId = make_font_id(index, *charset);
            return 1;
        }
        // If the family has no ANSI face either, the given id is stored as a fallback. It is the
        // final answer when the catalogue is not to be searched; otherwise a family found there
        // replaces it.
        if (acceptAnsiFace) {
            if (given->face(ANSI_CHARSET)) {
                *foundId = make_font_id(index, ANSI_CHARSET);
                return 1;
            }
            *foundId = id;
            result = 1;
            if (!searchCatalogue)
                return 1;
        }
    } else {
        // Without a face the id counts as not given, even if the lookup filled in a typeface.
        given = nullptr;
    }
    // The search is skipped only when there was a given font. Without one the catalogue is
    // searched even if searchCatalogue is 0.
    if (!searchCatalogue && given)
        return result;
    int index = family_for_charset(*charset, given);
    if (index < 0)
        return 0;
    *foundId = make_font_id(index, *charset);
    return 1;
}

// For an unknown id the character set is reported as DEFAULT_CHARSET and the result is 0.
TVX_EXPORT int WINAPI XFMGetCharSet(FMFontId id, int *charset) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PHYSFACEDATA *face = face_of(id);
    if (charset)
        *charset = face ? face->charset : DEFAULT_CHARSET;
    return face ? 1 : 0;
}

TVX_EXPORT int WINAPI XFMGetCodePage(FMFontId id, int *codePage) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The system's ANSI code page is written first, so a caller has a usable value even when the
    // result is 0.
    if (codePage)
        *codePage = int(GetACP());
    PHYSFACEDATA *face = face_of(id);
    if (!face)
        return 0;
    CHARSETINFO info = {};
    // With TCI_SRCCHARSET the function expects the character set number itself in the pointer
    // argument, not the address of one. Character set 128, for example, gives code page 932.
    auto source = reinterpret_cast<DWORD *>(UINT_PTR(face->charset));
    if (!TranslateCharsetInfo(source, &info, TCI_SRCCHARSET))
        return 0;
    if (codePage)
        *codePage = int(info.ciACP);
    return 1;
}

// True is -1 here, not 1, so callers should test for nonzero. The flag tested covers Far East
// faces in general.
TVX_EXPORT int WINAPI XFMIsJapaneseFont(FMFontId id) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return is_far_east(face_of(id)) ? -1 : 0;
}

TVX_EXPORT int WINAPI XFMIsRTLFont(FMFontId id) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PHYSFACEDATA *face = face_of(id);
    return face ? face->rightToLeft : 0;
}

TVX_EXPORT int WINAPI XFMIsVerticalFont(FMFontId id) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PHYSTYPEFACE *typeface = nullptr;
    PHYSFACEDATA *face = face_of(id, &typeface);
    // The face test must come first: typeface may still be null when no face was found.
    return is_far_east(face) && named_vertical(typeface->name) ? 1 : 0;
}

// Switches between a family and its @ variant. The result is 0 for an unknown id, and the id
// itself when the face is not Far East, already runs the wanted way or has no counterpart in the
// catalogue.
TVX_EXPORT FMFontId WINAPI XFMGetAlternateJapaneseFont(FMFontId id, int vertical) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PHYSTYPEFACE *typeface = nullptr;
    PHYSFACEDATA *face = face_of(id, &typeface);
    if (!face)
        return 0;
    bool isVertical = named_vertical(typeface->name);
    if (!is_far_east(face) || isVertical == (vertical != 0))
        return id;
    // The counterpart's name differs only by the @: it is dropped from a vertical name and put
    // before a horizontal one. The search then stays in the same character set.
    std::string other =
        isVertical ? std::string(typeface->name + 1) : "@" + std::string(typeface->name);
    FMFontId found = FMFindFontId(other.c_str(), font_id_charset(id));
    return found > 0 ? found : id;
}

TVX_EXPORT int WINAPI XFMIsDefaultFarEastFont(FMFontId id) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    PHYSTYPEFACE *typeface = nullptr;
    PHYSFACEDATA *face = face_of(id, &typeface);
    return is_far_east(face) && named_like(*typeface, default_far_east_font_name()) ? 1 : 0;
}

TVX_EXPORT FMFontId WINAPI XFMGetDefaultFarEastFontIndex(int vertical) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::string name = default_far_east_font_name();
    FMFontId found = 0;
    FMForEachFace([&](FMFontId id, const PHYSTYPEFACE &typeface, const PHYSFACEDATA &face) {
        // Within a family the first Far East face is kept. The walk does not stop there, so if
        // several families match the name, the last one counts.
        bool familyHasOne = found && font_id_index(found) == font_id_index(id);
        if (!familyHasOne && is_far_east(&face) && named_like(typeface, name))
            found = id;
        return true;
    });
    // The default name may lead to either variant, so the direction asked for is settled here.
    return found ? XFMGetAlternateJapaneseFont(found, vertical) : 0;
}

TVX_EXPORT int WINAPI XFMDocumentFontsPresent(int documentId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    bool present = false;
    FMFontCatalogue::the().for_each_typeface([&](int, const PHYSTYPEFACE &typeface) {
        // Each family overwrites the answer, which works because the walk ends at the first match.
        // A documentId of 0 asks about any document's fonts.
        present = typeface.is_document() && (documentId == 0 || typeface.documentId == documentId);
        return !present;
    });
    return present ? 1 : 0;
}

TVX_EXPORT UINT WINAPI XFMToUpper(UINT c, int charset) {
    return FMToUpper(c, BYTE(charset));
}

TVX_EXPORT UINT WINAPI XFMToLower(UINT c, int charset) {
    return FMToLower(c, BYTE(charset));
}

// Returns 1 for any name that is not null, whether or not the map knows it; usedDefault tells the
// caller if the default font was put in.
TVX_EXPORT int WINAPI XFMMap20Face(const char *oldName, FMStyleWord style, FMFontId *id,
                                   FMStyleWord *styleOut, int *sizeFactor, int *usedDefault) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!oldName)
        return 0;
    // Without a map entry the buffer stays empty, the parsed face name is empty too, and the
    // default font is used.
    char entry[kMap20FaceEntrySize] = {};
    FNTINIGetEntryFontMapV20(nullptr, oldName, entry, int(sizeof entry));
    Map20Entry parsed = parse_map20_entry(entry);
    FMFaceInfo info;
    int defaulted = 1;
    // The order matters: info and defaulted count only once the lookup has succeeded. A lookup
    // that fell back on a default face is not taken as a match.
    bool found = !parsed.faceName.empty() &&
                 FMGetFaceFromName(parsed.faceName.c_str(), ANSI_CHARSET, &info, &defaulted, 0) &&
                 !defaulted && (info.flags & FM_FACE_AVAILABLE);
    if (found) {
        int slot = size_factor_slot(style);
        if (id)
            *id = info.fontId;
        if (styleOut)
            *styleOut = style;
        if (sizeFactor && slot >= 0)
            *sizeFactor = parsed.factors[slot];
    } else {
        const FMGlobals &globals = FMGlobals::the();
        if (id)
            *id = globals.defaultFont;
        if (styleOut)
            *styleOut = globals.defaultStyle;
        if (sizeFactor)
            *sizeFactor = kDefaultSizeFactor;
    }
    if (usedDefault)
        *usedDefault = found ? 0 : 1;
    return 1;
}

TVX_EXPORT int WINAPI XFMMap20FontName(const char *oldName, char *buffer, int length) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!buffer || length <= 0)
        return 0;
    // The buffer is emptied before the remaining checks, so a result of 0 leaves an empty string,
    // not old text.
    buffer[0] = '\0';
    if (!oldName)
        return 0;
    char entry[kMap20NameEntrySize] = {};
    FNTINIGetEntryFontMapV20(nullptr, oldName, entry, int(sizeof entry));
    std::string_view rest(entry);
    // Only blanks and tabs are skipped, so an entry that begins with a comma yields an empty name
    // and the result 0.
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    rest.remove_prefix(start);
    std::string_view name = rest.substr(0, rest.find_first_of(kSeparators));
    copy_bounded(buffer, length, name);
    return buffer[0] ? 1 : 0;
}

TVX_EXPORT int WINAPI XFMInstallFontNavigatorFont(const char *name, int temporary) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FMInstallFromFontNavigator(name, temporary);
}

TVX_EXPORT int WINAPI XFMIsFontInFontNavigatorCatalog(const char *name, int value1, int value2,
                                                      char *pathBuf, int tryInstall) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!name || fnGetCapabilities() != 1)
        return 0;
    FNFONTINFO info = {};
    // TrueType is asked first and Type 1 only if that fails; the library answers 0 for success.
    if (fnGetFontInfo(name, FN_FONT_TRUETYPE, value1, value2, 0, &info) != 0 &&
        fnGetFontInfo(name, FN_FONT_TYPE1, value1, value2, 0, &info) != 0)
        return 0;
    if (tryInstall) {
        // Any type other than TrueType is handled as Type 1.
        int type = info.type == FN_FONT_TRUETYPE ? FN_FONT_TRUETYPE : FN_FONT_TYPE1;
        FMGlobals &globals = FMGlobals::the();
        // A Type 1 installation's font change is fontbay's own: count it beforehand.
        auto framed = [&](auto call) {
            if (type == FN_FONT_TYPE1)
                ++globals.pendingTemporaryChanges;
            int failed = call();
            if (failed && type == FN_FONT_TYPE1 && globals.pendingTemporaryChanges > 0)
                --globals.pendingTemporaryChanges;
            return failed;
        };
        // The trial installs the family and takes it out again at once. Only a failed installation
        // makes the answer 0; the result of the removal is ignored. Each of the two calls is
        // counted by itself, so a successful Type 1 trial leaves pendingTemporaryChanges 2 higher.
        if (framed([&] { return fnInstallFontFamily(name, type, 1, -1); }))
            return 0;
        framed([&] { return fnRemoveFontFamily(name, type, 1); });
    }
    if (pathBuf) {
        // The terminator is forced so that strcpy stops within the field. pathBuf needs room for
        // MAX_PATH characters, as no length is passed in.
        info.filePath[MAX_PATH - 1] = '\0';
        std::strcpy(pathBuf, info.filePath);
    }
    return 1;
}

// Ignores its arguments, changes nothing and returns 0, as the next function does.
TVX_EXPORT int WINAPI XFMSetKernPairExceptions(int, int, int, int, int) {
    return 0;
}

TVX_EXPORT int WINAPI XFMSetTrackingScaleFactor(int, int, int) {
    return 0;
}

} // extern "C"
