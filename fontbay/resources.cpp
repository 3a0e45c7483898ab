// The font manager's resources: the message texts, the two list bitmaps (the icon strip and the
// separator bar), and the PANOSE matcher's texts, built-in database, settings defaults, dialogs
// and their help maps.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/dialog_frame.h"
#include "fontbay/panose/engine_resources.h"
#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace {

const TvxStringResource kStrings[] = {
    {6976, " (PANOSE default)"},
    {6977, " (Tavix default)"},
    {6978, "Temp"},
    {6979, "Perm"},
    {6980, "Save changes to your font matching exceptions file?"},
    {6981, "Save changes"},
    {6982, "Install font from Bitstream Font Navigator Font Catalog"},
    {6984, "Blank font name"},
    {6985, "Font names may not be left blank."},
    {6986, "Exception conflict"},
    {6987, "A matching exception already exists for this font."},
    {6988, "Duplicate Macintosh name"},
    {6989, "An alternate spelling rule for this Macintosh font name already exists."},
    {6990, "Duplicate Windows name"},
    {6991, "An alternate spelling rule for this Windows font name already exists."},
    {6992, "Memory allocation failure"},
    {6993, "An error occurred allocating memory."},
    {6994, "List full"},
    {6995, "No more entries can be added to the required list."},
    {28672, "Font Manager"},
    {28673, "No fonts were found.  This application may not have been properly installed."},
    {28674, "No fonts were found.  This application may not have been properly installed."},
    {28677, "(Not Found) "},
};

// The list bitmaps, 24-bit bottom-up device-independent bitmaps made once: resource 1 is the
// strip of 20 x 12 icon cells (x 0 GDI "T", 20 Type 1 "a", 40 device "D"; the same 60 further
// right in grey for fonts not installed for good), resource 2 the 241 x 6 separator bar.
constexpr int kCellWidth = 20, kCellHeight = 12, kStripWidth = 120, kStripHeight = 24;
constexpr int kBarWidth = 241, kBarHeight = 6;

// 8 x 8 marks, one byte a row, the high bit leftmost.
constexpr unsigned char kMarks[3][8] = {
    {0xFE, 0x92, 0x10, 0x10, 0x10, 0x10, 0x38, 0x00}, // T
    {0x00, 0x3C, 0x02, 0x3E, 0x42, 0x46, 0x3A, 0x00}, // a
    {0xF8, 0x44, 0x42, 0x42, 0x42, 0x44, 0xF8, 0x00}, // D
};
constexpr unsigned kMarkColours[2][3] = {{0x00007F, 0x7F0000, 0x007F00}, // installed
                                         {0x808080, 0x808080, 0x808080}};
constexpr unsigned kPaper = 0xFFFFFF, kBarColour = 0x808080;

std::vector<unsigned char> dib_of(int width, int height, unsigned (*pixel)(int x, int y)) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> dib(40 + size_t(stride) * size_t(height), 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            dib[at + size_t(i)] = (unsigned char)(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, unsigned(width));
    put32(8, unsigned(height));
    put32(12, 1 | 24u << 16); // planes, bits per pixel
    for (int y = 0; y < height; ++y) {
        unsigned char *row = dib.data() + 40 + size_t(height - 1 - y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            unsigned c = pixel(x, y);
            row[3 * x] = (unsigned char)c; // blue, green, red
            row[3 * x + 1] = (unsigned char)(c >> 8);
            row[3 * x + 2] = (unsigned char)(c >> 16);
        }
    }
    return dib;
}

unsigned strip_pixel(int x, int y) {
    int cell = x / kCellWidth, mx = x % kCellWidth - 6, my = y % kCellHeight - 2;
    if (y >= kCellHeight || mx < 0 || mx >= 8 || my < 0 || my >= 8)
        return kPaper;
    int kind = cell % 3, temporary = cell / 3;
    return (kMarks[kind][my] & (0x80 >> mx)) ? kMarkColours[temporary][kind] : kPaper;
}
unsigned bar_pixel(int, int y) {
    return y >= 2 && y <= 3 ? kBarColour : kPaper;
}

const std::vector<unsigned char> kIconStrip = dib_of(kStripWidth, kStripHeight, strip_pixel);
const std::vector<unsigned char> kSeparatorBar = dib_of(kBarWidth, kBarHeight, bar_pixel);

// The PANOSE preferences of a fresh settings file: allow matching, show the results (u32 each)
// and the tolerance (u16).
const unsigned char kPanosePreferenceDefaults[] = {1, 0, 0, 0, 1, 0, 0, 0, 30, 0};
// Its default matching exceptions, four strings each; the empty string ends them.
const unsigned char kPanoseDefaultExceptions[] = {0};

// ---- the PANOSE dialogs

constexpr DWORD kDialogStyle =
    DS_SETFONT | DS_MODALFRAME | DS_CONTEXTHELP | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kTab = WS_TABSTOP;
constexpr int kLabel = -1; // a static that needs no id
constexpr DWORD kRuleListStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | kTab;

const TvxDialogItem kPrefsItems[] = {
    {kPanoseAllowCheck, "BUTTON", "Allow &font matching", BS_AUTOCHECKBOX | kTab, 10, 8, 130, 10,
     0},
    {kPanoseShowResultsCheck, "BUTTON", "Show &mapping results", BS_AUTOCHECKBOX | kTab, 10, 22,
     130, 10, 0},
    {kPanoseToleranceLabel, "STATIC", "Substitution &tolerance:", SS_LEFT, 10, 40, 100, 8, 0},
    {kPanoseToleranceBar, "SCROLLBAR", "", SBS_HORZ | kTab, 10, 52, 130, 10, 0},
    {kPanoseToleranceValue, "STATIC", "15", SS_LEFT, 146, 53, 20, 8, 0},
    {kPanoseExactLabel, "STATIC", "Exact", SS_LEFT, 10, 64, 30, 8, 0},
    {kPanoseNormalLabel, "STATIC", "Normal", SS_LEFT, 62, 64, 30, 8, 0},
    {kPanoseLooseLabel, "STATIC", "Loose", SS_LEFT, 118, 64, 30, 8, 0},
    {kPanoseDefaultFontLabel, "STATIC", "&Default font:", SS_LEFT, 10, 82, 100, 8, 0},
    {kPanoseDefaultFontList, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 10, 94, 150, 80,
     0},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | kTab, 172, 8, 50, 14, 0},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 172, 26, 50, 14, 0},
    {kPanoseSpellingsButton, "BUTTON", "&Spellings...", BS_PUSHBUTTON | kTab, 172, 50, 50, 14, 0},
    {kPanoseExceptionsButton, "BUTTON", "&Exceptions...", BS_PUSHBUTTON | kTab, 172, 68, 50, 14, 0},
};

// The two list dialogs: headers over the two columns (the tab stop at 108), the rule list and
// the buttons.
#define RULE_LIST_ITEMS(leftId, leftText, rightId, rightText)                                      \
    {leftId, "STATIC", leftText, SS_LEFT, 10, 6, 100, 8, 0},                                       \
        {rightId, "STATIC", rightText, SS_LEFT, 118, 6, 100, 8, 0},                                \
        {kPanoseRuleList, "LISTBOX", "", kRuleListStyle, 10, 16, 226, 110, 0},                     \
        {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | kTab, 244, 16, 50, 14, 0},                       \
        {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 244, 34, 50, 14, 0},                  \
        {kPanoseAddButton, "BUTTON", "&Add...", BS_PUSHBUTTON | kTab, 244, 58, 50, 14, 0},         \
        {kPanoseEditButton, "BUTTON", "&Edit...", BS_PUSHBUTTON | kTab, 244, 76, 50, 14, 0}, {     \
        kPanoseRemoveButton, "BUTTON", "&Remove", BS_PUSHBUTTON | kTab, 244, 94, 50, 14, 0         \
    }

const TvxDialogItem kSpellingsItems[] = {RULE_LIST_ITEMS(
    kPanoseMacintoshHeader, "Macintosh name:", kPanoseWindowsHeader, "Windows name:")};
const TvxDialogItem kExceptionsItems[] = {RULE_LIST_ITEMS(
    kPanoseMissingHeader, "Missing font:", kPanoseSubstituteHeader, "Substituted font:")};
#undef RULE_LIST_ITEMS

const TvxDialogItem kSpellingItems[] = {
    {kLabel, "STATIC", "&Windows name:", SS_LEFT, 8, 10, 66, 8, 0},
    {kPanoseWindowsNameCombo, "COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | kTab,
     76, 8, 140, 80, 0},
    {kLabel, "STATIC", "&Macintosh name:", SS_LEFT, 8, 28, 66, 8, 0},
    {kPanoseMacintoshNameEdit, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | kTab, 76, 26, 140, 12, 0},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | kTab, 56, 48, 50, 14, 0},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 116, 48, 50, 14, 0},
};

const TvxDialogItem kExceptionItems[] = {
    {kLabel, "STATIC", "&Missing font:", SS_LEFT, 8, 10, 66, 8, 0},
    {kPanoseMissingEdit, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | kTab, 76, 8, 160, 12, 0},
    {kLabel, "STATIC", "&Substituted font:", SS_LEFT, 8, 28, 66, 8, 0},
    {kPanoseSubstituteCombo, "COMBOBOX", "",
     CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT | WS_VSCROLL | kTab, 76, 26, 160, 80, 0},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | kTab, 66, 48, 50, 14, 0},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 126, 48, 50, 14, 0},
};

const TvxDialogItem kResultsItems[] = {
    {kPanoseMissingHeader, "STATIC", "&Missing font:", SS_LEFT, 10, 6, 100, 8, 0},
    {kPanoseSubstituteHeader, "STATIC", "Substituted font:", SS_LEFT, 114, 6, 90, 8, 0},
    {kPanoseStatusLabel, "STATIC", "Status:", SS_LEFT, 206, 6, 40, 8, 0},
    {kPanoseResultList, "LISTBOX", "",
     LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | kTab, 10, 16, 236,
     100, 0},
    {kPanoseInstallRadio, "BUTTON", "Install Font", BS_RADIOBUTTON | WS_GROUP | kTab, 10, 122, 230,
     10, 0},
    {kPanoseUseSubstituteRadio, "BUTTON", "Use PANOSE Substitute:", BS_RADIOBUTTON, 10, 138, 100,
     10, 0},
    {kPanoseResultSubstitutes, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | kTab, 114,
     136, 132, 80, 0},
    {kPanoseTemporaryRadio, "BUTTON", "&Temporary", BS_RADIOBUTTON | WS_GROUP | kTab, 10, 156, 60,
     10, 0},
    {kPanosePermanentRadio, "BUTTON", "&Permanent", BS_RADIOBUTTON, 80, 156, 60, 10, 0},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 254, 16, 50, 14, 0},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 254, 34, 50, 14, 0},
};

template <size_t N>
constexpr TvxDialogTemplate panose_dialog(short cx, short cy, const char *caption,
                                          const TvxDialogItem (&items)[N]) {
    return {kDialogStyle, 0, 0, cx, cy, caption, "MS Sans Serif", 8, items, N, 0};
}

const TvxDialogTemplate kPrefsDialog =
    panose_dialog(230, 120, "PANOSE Font Matching Preferences", kPrefsItems);
const TvxDialogTemplate kSpellingsDialog =
    panose_dialog(302, 134, "Alternate Spellings", kSpellingsItems);
const TvxDialogTemplate kAddSpellingDialog =
    panose_dialog(224, 70, "Add Alternate Spelling", kSpellingItems);
const TvxDialogTemplate kEditSpellingDialog =
    panose_dialog(224, 70, "Edit Alternate Spelling", kSpellingItems);
const TvxDialogTemplate kExceptionsDialog =
    panose_dialog(302, 134, "PANOSE Font Matching Exceptions", kExceptionsItems);
const TvxDialogTemplate kAddExceptionDialog =
    panose_dialog(244, 70, "Add Matching Exception", kExceptionItems);
const TvxDialogTemplate kEditExceptionDialog =
    panose_dialog(244, 70, "Edit Matching Exception", kExceptionItems);
const TvxDialogTemplate kResultsDialog =
    panose_dialog(312, 176, "Font Matching Results", kResultsItems);

const TvxDialogResource kDialogs[] = {
    {{kPanosePrefsDialog, nullptr}, &kPrefsDialog},
    {{kPanoseSpellingsDialog, nullptr}, &kSpellingsDialog},
    {{kPanoseAddSpellingDialog, nullptr}, &kAddSpellingDialog},
    {{kPanoseEditSpellingDialog, nullptr}, &kEditSpellingDialog},
    {{kPanoseExceptionsDialog, nullptr}, &kExceptionsDialog},
    {{kPanoseAddExceptionDialog, nullptr}, &kAddExceptionDialog},
    {{kPanoseEditExceptionDialog, nullptr}, &kEditExceptionDialog},
    {{kPanoseResultsDialog, nullptr}, &kResultsDialog},
};

// A help map: (control id, context id) pairs of u32, ended by a 0 pair; a control's context is
// (dialog id + 0x8000) * 65536 + its id.
std::vector<uint8_t> help_map(UINT dialog, std::initializer_list<int> controls) {
    std::vector<uint8_t> map;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            map.push_back(uint8_t(v >> (8 * i)));
    };
    for (int id : controls) {
        put32(uint32_t(id));
        put32((dialog + 0x8000u) * 65536u + uint32_t(id));
    }
    put32(0);
    put32(0);
    return map;
}

const std::vector<uint8_t> kHelpMaps[] = {
    help_map(kPanosePrefsDialog,
             {28110, 28111, 28112, 28113, 28114, 28115, 28116, 28117, 28118, 28119, 28120, 28121}),
    help_map(kPanoseSpellingsDialog, {28101, 28102, 28103, 28104, 28107, 28108}),
    help_map(kPanoseAddSpellingDialog, {28147, 28148}),
    help_map(kPanoseEditSpellingDialog, {28147, 28148}),
    help_map(kPanoseExceptionsDialog, {28101, 28102, 28103, 28104, 28105, 28106}),
    help_map(kPanoseAddExceptionDialog, {28099, 28100}),
    help_map(kPanoseEditExceptionDialog, {28099, 28100}),
    help_map(kPanoseResultsDialog, {28105, 28106, 28123, 28124, 28125, 28127, 28128, 28129, 28144}),
};
constexpr WORD kHelpMapType = 4096;

TvxBlobResource help_map_resource(WORD dialog, const std::vector<uint8_t> &map) {
    return {{kHelpMapType, nullptr}, {dialog, nullptr}, map.data(), map.size()};
}

const TvxBlobResource kBlobs[] = {
    {{2, nullptr}, {1, nullptr}, kIconStrip.data(), kIconStrip.size()},
    {{2, nullptr}, {2, nullptr}, kSeparatorBar.data(), kSeparatorBar.size()},
    PanoseBuiltinDatabaseResource(),
    {{kPanoseRcDataType, nullptr},
     {kPanoseRcPreferenceDefaults, nullptr},
     kPanosePreferenceDefaults,
     sizeof kPanosePreferenceDefaults},
    {{kPanoseRcDataType, nullptr},
     {kPanoseRcDefaultExceptions, nullptr},
     kPanoseDefaultExceptions,
     sizeof kPanoseDefaultExceptions},
    help_map_resource(kPanosePrefsDialog, kHelpMaps[0]),
    help_map_resource(kPanoseSpellingsDialog, kHelpMaps[1]),
    help_map_resource(kPanoseAddSpellingDialog, kHelpMaps[2]),
    help_map_resource(kPanoseEditSpellingDialog, kHelpMaps[3]),
    help_map_resource(kPanoseExceptionsDialog, kHelpMaps[4]),
    help_map_resource(kPanoseAddExceptionDialog, kHelpMaps[5]),
    help_map_resource(kPanoseEditExceptionDialog, kHelpMaps[6]),
    help_map_resource(kPanoseResultsDialog, kHelpMaps[7]),
};

const TvxModuleResources kTables = {kStrings, sizeof kStrings / sizeof kStrings[0],
                                    kBlobs,   sizeof kBlobs / sizeof kBlobs[0],
                                    kDialogs, sizeof kDialogs / sizeof kDialogs[0]};

} // namespace

TVX_MODULE_RESOURCES(kTables)
