// The per-script role table, the LOGFONT entry that turns a LOGFONT into a catalogue font and
// style (directly, through [FontSubstitutes] or through a role), and the access it opens.
#include "fontbay/script_fonts.h"

#include <cstring>

#include "fontbay/access_entry.h"
#include "fontbay/access_slots.h"
#include "fontbay/catalogue.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/fontbay.h"
#include "tvxi18n/tvxi18n.h"
#include "win32/kernel32.h"

using namespace fontbay;

namespace {

// One row per role. FMLookUpScriptFonts reads the Latin column on every system, but the Hebrew or
// the Arabic one only when that is the language of Windows.
struct RoleFamilies {
    const char *latin;
    const char *hebrew;
    const char *arabic;
};

// The role's value is the index, so the rows must keep the order of FMScriptRole. Light and plain
// sans share their families.
const RoleFamilies kRoleFamilies[kRoleCount] = {
    {"Arial", "Arial (Hebrew)", "Arial (Arabic)"},
    {"Arial", "Arial (Hebrew)", "Arial (Arabic)"},
    {"Arial Black", "Arial (Hebrew)", "Arial (Arabic)"},
    {"Times New Roman", "Times New Roman (Hebrew)", "Times New Roman (Arabic)"},
    {"Courier New", "Courier New (Hebrew)", "Courier New (Arabic)"},
    {"BrushScript BT", "Times New Roman (Hebrew)", "Times New Roman (Arabic)"},
    {"AlgerianD", "Times New Roman (Hebrew)", "Times New Roman (Arabic)"},
};

struct RoleTable {
    FMRoleFont latin[kRoleCount];
    FMRoleFont rightToLeft[kRoleCount];

    // Every role starts as missing, because a zeroed entry would hold id 0, which make_font_id
    // gives for index 0 and charset 0.
    RoleTable() {
        for (int i = 0; i < kRoleCount; ++i)
            latin[i] = rightToLeft[i] = {kNoFont, int(kRegular)};
    }
    static RoleTable &the() {
        static RoleTable table;
        return table;
    }
};

// The lookup writes to locals, and the role takes them only on success, so a failed one is exactly
// kNoFont with the regular style.
FMRoleFont look_up(const char *family, BYTE charset) {
    FMRoleFont role = {kNoFont, int(kRegular)};
    FMFontId id = kNoFont;
    int mask = int(kRegular);
    if (FMFindFaceOrDefault(family, charset, &id, &mask))
        role = {id, mask};
    return role;
}

// The Hebrew (177) and Arabic (178) charsets, the same values the right-to-left roles are looked
// up with.
bool is_right_to_left_charset(BYTE charset) {
    return charset == 177 || charset == 178;
}

// A LOGFONT's face name as at most 31 characters, read from at most its 32 bytes.
void logfont_name(const LOGFONTA &lf, char (&name)[kFMNameSize]) {
    // A face name may fill all 32 bytes without a terminator; the extra zero byte ends it before
    // FMCopyName reads it.
    char bounded[LF_FACESIZE + 1] = {};
    std::memcpy(bounded, lf.lfFaceName, LF_FACESIZE);
    FMCopyName(name, bounded);
}

} // namespace

// Overwrites all entries, so a role whose family has gone becomes missing again instead of keeping
// its former id.
int FMLookUpScriptFonts() {
    RoleTable &table = RoleTable::the();
    LANGID language = I18NGetWindowsLanguage();
    for (int i = 0; i < kRoleCount; ++i) {
        table.latin[i] = look_up(kRoleFamilies[i].latin, 0);
        if (language == I18N_LANG_HEBREW)
            table.rightToLeft[i] = look_up(kRoleFamilies[i].hebrew, 177);
        else if (language == I18N_LANG_ARABIC)
            table.rightToLeft[i] = look_up(kRoleFamilies[i].arabic, 178);
        else
            table.rightToLeft[i] = {kNoFont, int(kRegular)};
    }
    return 1;
}

// The role indexes the table unchecked and must be below kRoleCount.
FMRoleFont FMScriptRoleFont(FMScriptRole role, bool rightToLeft) {
    const RoleTable &table = RoleTable::the();
    return rightToLeft ? table.rightToLeft[role] : table.latin[role];
}

FMScriptRole FMRoleForLogfont(BYTE pitchAndFamily, LONG weight) {
    // The family sits in the high four bits: values below 16 state none and 96 or more lie past
    // FF_DECORATIVE. Both give plain sans whatever the weight, which leaves FF_SWISS alone for the
    // default case.
    if (pitchAndFamily < 16 || pitchAndFamily >= 96)
        return kRoleSans;
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return kRoleRoman;
    case FF_MODERN:
        return kRoleModern;
    case FF_SCRIPT:
        return kRoleScript;
    case FF_DECORATIVE:
        return kRoleDecorative;
    default: // FF_SWISS
        // Weight 0 means no preference and stays plain sans; 300 is still light, 800 already
        // heavy.
        if (weight >= 1 && weight <= 300)
            return kRoleLightSans;
        return weight >= 800 ? kRoleHeavySans : kRoleSans;
    }
}

int FMAngleFromEscapement(LONG escapement) {
    // The remainder keeps the sign of the escapement, so a negative one is moved up a full turn:
    // -900 becomes 2700 and then 270000000.
    int64_t tenths = int64_t(escapement) % 3600;
    if (tenths < 0)
        tenths += 3600;
    return int(tenths * 100000);
}

extern "C" {

// The name is tried in the catalogue first; after that comes either the LOGFONT's own slot or the
// substitute and then the role. A result of 1 does not promise a font, since the id stays kNoFont
// when the role is missing too.
TVX_EXPORT int WINAPI XFMGetIndexStyleFromLogFont(LPCGIDC, LOGFONTA *lf, int tryLogfontAccess,
                                                  FMFontId *id, FMStyleWord *style, int *found) {
    if (!lf || !id || !style)
        return 0;
    char name[kFMNameSize];
    logfont_name(*lf, name);
    FMFontId fontId = kNoFont;
    int mask = int(kRegular);
    LONG weight = lf->lfWeight;
    if (FMFindFaceOrDefault(name, lf->lfCharSet, &fontId, &mask)) {
        *style = FMStyleForWeight(FMStyleWord(mask), weight, lf->lfItalic);
    } else if (tryLogfontAccess) {
        // There is no family mask on this path, so the style comes straight from the weight and
        // italic flag.
        fontId = FMSlotForLogfont(lf);
        *style = FMStyleFromWeight(lf);
    } else {
        char substitute[kFMNameSize] = "";
        GetProfileStringA("FontSubstitutes", name, "", substitute, kFMNameSize);
        bool substituted = substitute[0] != 0;
        // The caller's LOGFONT takes the substitute's name, and keeps it even if the catalogue
        // lacks that face as well.
        if (substituted)
            std::memcpy(lf->lfFaceName, substitute, kFMNameSize);
        if (!substituted || !FMFindFaceOrDefault(substitute, lf->lfCharSet, &fontId, &mask)) {
            // The role must be chosen before the weight is reset. A light or heavy role already
            // expresses the weight through its family, so its regular style is wanted: Swiss at
            // 900 picks the heavy role, then asks it for 400. Weight 0 also becomes 400, so that
            // FMStyleForWeight searches the mask instead of returning its fallback at once.
            FMScriptRole role = FMRoleForLogfont(lf->lfPitchAndFamily, weight);
            if (role == kRoleLightSans || role == kRoleHeavySans || weight == 0)
                weight = 400;
            FMRoleFont roleFont = FMScriptRoleFont(role, is_right_to_left_charset(lf->lfCharSet));
            if (roleFont.id != kNoFont) {
                fontId = roleFont.id;
                mask = roleFont.styleMask;
            }
        }
        *style = FMStyleForWeight(FMStyleWord(mask), weight, lf->lfItalic);
    }
    *id = fontId;
    *style |= logfont_decorations(*lf);
    if (found)
        *found = 1;
    return 1;
}

TVX_EXPORT int WINAPI XFMBeginFontAccessFromLogfont(LPCGIDC dc, LOGFONTA *lf, int reserved) {
    if (!lf)
        return 0;
    FMFontId id = kNoFont;
    FMStyleWord style = 0;
    int found = 0;
    // With tryLogfontAccess 0 the substitutes and roles are used, so the face name in the caller's
    // LOGFONT may change here.
    XFMGetIndexStyleFromLogFont(dc, lf, 0, &id, &style, &found);
    // The sign only tells character height from cell height and is dropped. INT32_MIN has no
    // positive counterpart and becomes INT32_MAX.
    LONG height =
        lf->lfHeight == INT32_MIN ? INT32_MAX : (lf->lfHeight < 0 ? -lf->lfHeight : lf->lfHeight);
    return FMBeginFontAccess(dc, id, style, int(height), &FMGlobals::the().identity,
                             FMAngleFromEscapement(lf->lfEscapement), reserved);
}

} // extern "C"
