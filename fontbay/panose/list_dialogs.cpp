// The matching exceptions and alternate spellings dialogs: each list with its rows in sorted
// order, and the add and edit dialogs of one rule.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fontbay/panose/dialog_frame.h"
#include "fontbay/panose/dialog_text.h"
#include "fontbay/panose/font_manager_link.h"
#include "fontbay/panose/panose_dialogs.h"
#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/text_field.h"

namespace {

constexpr int kColumnUnits = 108;     // the rule list's one tab stop
constexpr int kExceptionTextMax = 99; // what the exception dialogs read of each field
constexpr int kSpellingTextMax = 63;
constexpr LRESULT kItemPrefsDefault = 0;
constexpr LRESULT kItemFMDefault = 1;
constexpr LRESULT kItemFont = 2;

enum class ListKind { Exceptions, Spellings };

struct ListInfo {
    UINT dialog, addDialog, editDialog;
};
const ListInfo &info_of(ListKind kind) {
    static const ListInfo exceptions{kPanoseExceptionsDialog, kPanoseAddExceptionDialog,
                                     kPanoseEditExceptionDialog};
    static const ListInfo spellings{kPanoseSpellingsDialog, kPanoseAddSpellingDialog,
                                    kPanoseEditSpellingDialog};
    return kind == ListKind::Exceptions ? exceptions : spellings;
}

GArray &list_of(PanoseSettings &settings, ListKind kind) {
    return kind == ListKind::Exceptions ? settings.exceptions : settings.spellings;
}

std::string upper(std::string text) {
    CharUpperBuffA(text.data(), DWORD(text.size()));
    return text;
}

// ---- sorted rows

// The sort key of an element: the exception's missing font in display form, upper-cased (byte
// order), or the spelling's Macintosh name (ignoring case).
std::string sort_key(ListKind kind, const uint8_t *element) {
    if (kind == ListKind::Exceptions) {
        PanoseException e = PanoseDecodeException(element);
        return upper(PanoseDisplayForm(e.missingName, e.missingSecondName));
    }
    return upper(PanoseDecodeSpelling(element).macintoshName);
}

// Builds the engine's row order from the elements in use and sorts it; the row count.
uint16_t sort_rows(PanoseEngine &engine, GArray &list, ListKind kind) {
    std::vector<std::string> keys(list.index_bound());
    uint16_t rows = 0;
    for (uint16_t i = 0; i < list.index_bound(); ++i) {
        const uint8_t *element = list.element_in_use(i);
        if (!element)
            continue;
        keys[i] = sort_key(kind, element);
        engine.order[rows++] = i;
    }
    PanoseShellSort(engine.order, rows, [&](uint16_t a, uint16_t b) {
        return std::strcmp(keys[a].c_str(), keys[b].c_str()) < 0;
    });
    return rows;
}

// The two columns of a row as the list shows them.
std::pair<std::string, std::string> columns_of(const PanoseEngine &engine,
                                               const PanoseSettings &settings, ListKind kind,
                                               const uint8_t *element) {
    if (kind == ListKind::Spellings) {
        PanoseSpelling s = PanoseDecodeSpelling(element);
        return {s.macintoshName, s.windowsName};
    }
    PanoseException e = PanoseDecodeException(element);
    std::string substitute;
    if (e.kind == kPanoseExceptionPrefsDefault)
        substitute = settings.preferences.defaultLabel;
    else if (e.kind == kPanoseExceptionFMDefault)
        substitute = engine.fmDefaultLabel;
    else if (e.kind == kPanoseExceptionSubstitute)
        substitute = PanoseDisplayForm(e.substituteName, e.substituteSecondName);
    return {PanoseDisplayForm(e.missingName, e.missingSecondName), substitute};
}

// ---- the list dialogs

struct ListState {
    HGLOBAL engine;
    ListKind kind;
};

// What an add or edit dialog works on.
struct RuleState {
    HGLOBAL engine;
    ListKind kind;
    uint16_t editing; // the element edited, kGArrayNoIndex when adding
    uint8_t substituteKind = kPanoseExceptionSubstitute;
    bool accepted = false;
};

INT_PTR run_rule_dialog(HWND parent, RuleState &rule);

void update_buttons(HWND dialog) {
    const bool rows = SendDlgItemMessageA(dialog, kPanoseRuleList, LB_GETCOUNT, 0, 0) > 0;
    EnableWindow(GetDlgItem(dialog, kPanoseEditButton), rows);
    EnableWindow(GetDlgItem(dialog, kPanoseRemoveButton), rows);
}

// Refills the rows in sorted order and selects `row` (clamped to the last; none when empty).
void fill_rows(HWND dialog, const ListState &state, int row) {
    HWND list = GetDlgItem(dialog, kPanoseRuleList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    PanoseEngineAccess access(state.engine);
    if (!access)
        return;
    GArray &rules = list_of(access.settings(), state.kind);
    GArrayLock held(rules);
    if (!held)
        return;
    const uint16_t rows = sort_rows(access.engine(), rules, state.kind);
    PanoseControlDC dc(list);
    const int width = PanoseColumnWidth(dialog, kColumnUnits);
    for (uint16_t r = 0; r < rows; ++r) {
        auto [left, right] = columns_of(access.engine(), access.settings(), state.kind,
                                        rules.element_in_use(access.engine().order[r]));
        std::string text =
            PanoseFitColumn(dc.get(), left, width) + "\t" + PanoseFitColumn(dc.get(), right, width);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (rows > 0)
        SendMessageA(list, LB_SETCURSEL, WPARAM(std::min<int>(row, rows - 1)), 0);
    update_buttons(dialog);
}

void open_list(HWND dialog, ListState &state) {
    int tabStop = kColumnUnits;
    SendDlgItemMessageA(dialog, kPanoseRuleList, LB_SETTABSTOPS, 1,
                        reinterpret_cast<LPARAM>(&tabStop));
    bool snapshot = false;
    {
        PanoseEngineAccess access(state.engine);
        snapshot = access && list_of(access.settings(), state.kind).snapshot() == kPanoseSuccess;
    }
    if (!snapshot) {
        PanoseEndDialog(dialog, IDCANCEL);
        return;
    }
    fill_rows(dialog, state, 0);
}

// The element of a row, or kGArrayNoIndex.
uint16_t element_of_row(const ListState &state, int row) {
    PanoseEngineAccess access(state.engine, false);
    if (!access || row < 0 || row >= kGArrayMaxElements)
        return kGArrayNoIndex;
    return access.engine().order[row];
}

int selected_row(HWND dialog) {
    return int(SendDlgItemMessageA(dialog, kPanoseRuleList, LB_GETCURSEL, 0, 0));
}

void on_add(HWND dialog, ListState &state) {
    const int row = std::max(selected_row(dialog), 0);
    const LRESULT top = SendDlgItemMessageA(dialog, kPanoseRuleList, LB_GETTOPINDEX, 0, 0);
    RuleState rule{state.engine, state.kind, kGArrayNoIndex};
    const INT_PTR result = run_rule_dialog(dialog, rule);
    if (rule.accepted) {
        fill_rows(dialog, state, row);
        SendDlgItemMessageA(dialog, kPanoseRuleList, LB_SETTOPINDEX, WPARAM(top), 0);
    }
    PanoseFollowChild(dialog, result);
}

void on_edit(HWND dialog, ListState &state) {
    const int row = selected_row(dialog);
    const uint16_t element = element_of_row(state, row);
    if (row < 0 || element == kGArrayNoIndex)
        return;
    RuleState rule{state.engine, state.kind, element};
    const INT_PTR result = run_rule_dialog(dialog, rule);
    if (rule.accepted)
        fill_rows(dialog, state, row);
    PanoseFollowChild(dialog, result);
}

void on_remove(HWND dialog, ListState &state) {
    const int row = selected_row(dialog);
    const uint16_t element = element_of_row(state, row);
    if (row < 0 || element == kGArrayNoIndex)
        return;
    {
        PanoseEngineAccess access(state.engine);
        if (!access)
            return;
        GArray &rules = list_of(access.settings(), state.kind);
        GArrayLock held(rules);
        if (!held || !rules.remove(element))
            return;
        rules.modified = 1;
    }
    fill_rows(dialog, state, row);
}

void on_close(HWND dialog, ListState &state, int button, bool chained) {
    {
        PanoseEngineAccess access(state.engine);
        if (access) {
            PanoseSettings &settings = access.settings();
            GArray &rules = list_of(settings, state.kind);
            if (button == IDOK) {
                rules.discard();
                if (rules.modified)
                    settings.modified = 1;
            } else {
                rules.restore();
            }
        }
    }
    PanoseEndDialog(dialog, button, chained);
}

INT_PTR CALLBACK list_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    INT_PTR answer = 0;
    auto *state = PanoseDialogState<ListState>(dialog);
    const UINT id = msg == WM_INITDIALOG ? info_of(reinterpret_cast<ListState *>(lp)->kind).dialog
                    : state              ? info_of(state->kind).dialog
                                         : 0;
    if (id && PanoseDialogConvention(dialog, id, msg, wp, lp, &answer))
        return answer;
    if (msg == WM_INITDIALOG) {
        PanoseDialogOpening(dialog, lp);
        open_list(dialog, *reinterpret_cast<ListState *>(lp));
        return TRUE;
    }
    if (!state || msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kPanoseAddButton:
        on_add(dialog, *state);
        break;
    case kPanoseEditButton:
        on_edit(dialog, *state);
        break;
    case kPanoseRuleList:
        if (HIWORD(wp) == LBN_DBLCLK)
            on_edit(dialog, *state);
        break;
    case kPanoseRemoveButton:
        on_remove(dialog, *state);
        break;
    case IDOK:
    case IDCANCEL:
        on_close(dialog, *state, LOWORD(wp), PanoseIsChainedClick(wp));
        break;
    }
    return TRUE;
}

INT_PTR edit_list(HGLOBAL engine, HWND parent, ListKind kind) {
    {
        PanoseEngineAccess access(engine);
        if (!access)
            return kPanoseFailure;
    }
    ListState state{engine, kind};
    return PanoseRunDialog(info_of(kind).dialog, parent, list_proc, &state);
}

// ---- add and edit one rule

std::string text_of(HWND dialog, int id, int most) {
    std::vector<char> buffer(size_t(most) + 1, 0);
    GetDlgItemTextA(dialog, id, buffer.data(), most + 1);
    return buffer.data();
}

// Adds an item to a combo box with its data, unless the box holds `plain` already.
void add_item(HWND combo, const std::string &text, const char *plain, LRESULT data) {
    if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(plain)) !=
        CB_ERR)
        return;
    LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0)
        SendMessageA(combo, CB_SETITEMDATA, WPARAM(at), data);
}

int CALLBACK add_font(const char *name, int, const char *secondName, const void *, LPARAM user) {
    auto *combo = reinterpret_cast<HWND>(user);
    const bool exceptions = GetDlgCtrlID(combo) == kPanoseSubstituteCombo;
    add_item(combo, exceptions ? PanoseDisplayForm(name, secondName) : name, name, kItemFont);
    return 1;
}

void open_exception(HWND dialog, RuleState &rule, PanoseEngine &engine, PanoseSettings &settings) {
    HWND combo = GetDlgItem(dialog, kPanoseSubstituteCombo);
    SendDlgItemMessageA(dialog, kPanoseMissingEdit, EM_LIMITTEXT, kExceptionTextMax, 0);
    SendMessageA(combo, CB_LIMITTEXT, kExceptionTextMax, 0);
    const std::string prefsLabel = settings.preferences.defaultLabel;
    const std::string fmLabel = engine.fmDefaultLabel;
    add_item(combo, prefsLabel, prefsLabel.c_str(), kItemPrefsDefault);
    add_item(combo, fmLabel, fmLabel.c_str(), kItemFMDefault);
    PanoseFontManager().enumAvailableFonts(add_font, reinterpret_cast<LPARAM>(combo));
    if (rule.editing == kGArrayNoIndex)
        return;
    const uint8_t *element = settings.exceptions.element_in_use(rule.editing);
    if (!element)
        return;
    const PanoseException e = PanoseDecodeException(element);
    // The missing font with its second name, so that OK without a change keeps both.
    SetDlgItemTextA(dialog, kPanoseMissingEdit,
                    PanoseDisplayForm(e.missingName, e.missingSecondName).c_str());
    rule.substituteKind = e.kind;
    std::string substitute = fmLabel;
    if (e.kind == kPanoseExceptionPrefsDefault)
        substitute = prefsLabel;
    else if (e.kind == kPanoseExceptionSubstitute)
        substitute = PanoseDisplayForm(e.substituteName, e.substituteSecondName);
    else if (e.kind != kPanoseExceptionFMDefault)
        rule.substituteKind = kPanoseExceptionSubstitute;
    SetDlgItemTextA(dialog, kPanoseSubstituteCombo, substitute.c_str());
}

void open_spelling(HWND dialog, RuleState &rule, PanoseSettings &settings) {
    HWND combo = GetDlgItem(dialog, kPanoseWindowsNameCombo);
    SendMessageA(combo, CB_LIMITTEXT, kSpellingTextMax, 0);
    SendDlgItemMessageA(dialog, kPanoseMacintoshNameEdit, EM_LIMITTEXT, kSpellingTextMax, 0);
    PanoseFontManager().enumAvailableFonts(add_font, reinterpret_cast<LPARAM>(combo));
    if (rule.editing == kGArrayNoIndex)
        return;
    const uint8_t *element = settings.spellings.element_in_use(rule.editing);
    if (!element)
        return;
    const PanoseSpelling s = PanoseDecodeSpelling(element);
    SetDlgItemTextA(dialog, kPanoseWindowsNameCombo, s.windowsName);
    SetDlgItemTextA(dialog, kPanoseMacintoshNameEdit, s.macintoshName);
}

void open_rule(HWND dialog, RuleState &rule) {
    PanoseEngineAccess access(rule.engine);
    if (!access) {
        EndDialog(dialog, kPanoseFailure);
        return;
    }
    GArrayLock held(list_of(access.settings(), rule.kind));
    if (rule.kind == ListKind::Exceptions)
        open_exception(dialog, rule, access.engine(), access.settings());
    else
        open_spelling(dialog, rule, access.settings());
}

PanoseError store_spelling(GArray &spellings, const std::string &macintosh,
                           const std::string &windows, uint16_t editing) {
    PanoseSpelling rule{};
    PanoseCopyField(rule.macintoshName, std::string(PanoseTrimmed(macintosh)).c_str());
    PanoseCopyField(rule.windowsName, std::string(PanoseTrimmed(windows)).c_str());
    if (!rule.macintoshName[0] || !rule.windowsName[0])
        return PanoseError::BlankFontName;
    for (uint16_t i = 0; i < spellings.index_bound(); ++i) {
        const uint8_t *element = spellings.element_in_use(i);
        if (!element || i == editing)
            continue;
        const PanoseSpelling other = PanoseDecodeSpelling(element);
        if (std::strcmp(other.macintoshName, rule.macintoshName) == 0)
            return PanoseError::DuplicateMacintoshName;
        if (std::strcmp(other.windowsName, rule.windowsName) == 0)
            return PanoseError::DuplicateWindowsName;
    }
    uint8_t bytes[kPanoseSpellingSize];
    PanoseEncodeSpelling(rule, bytes);
    if (editing == kGArrayNoIndex)
        return spellings.append(bytes);
    spellings.modified = 1;
    return spellings.write(editing, bytes) ? PanoseError::None : PanoseError::NoMemory;
}

PanoseError store_rule(HWND dialog, const RuleState &rule, PanoseSettings &settings) {
    if (rule.kind == ListKind::Spellings)
        return store_spelling(
            settings.spellings, text_of(dialog, kPanoseMacintoshNameEdit, kSpellingTextMax),
            text_of(dialog, kPanoseWindowsNameCombo, kSpellingTextMax), rule.editing);
    PanoseException e{};
    PanoseSplitDisplayForm(text_of(dialog, kPanoseMissingEdit, kExceptionTextMax), e.missingName,
                           e.missingSecondName);
    PanoseSplitDisplayForm(text_of(dialog, kPanoseSubstituteCombo, kExceptionTextMax),
                           e.substituteName, e.substituteSecondName);
    e.kind = rule.substituteKind;
    return PanoseStoreException(settings.exceptions, e, rule.editing);
}

void on_rule_ok(HWND dialog, RuleState &rule, WPARAM wp) {
    PanoseError error = PanoseError::None;
    {
        PanoseEngineAccess access(rule.engine);
        if (!access)
            return;
        GArrayLock held(list_of(access.settings(), rule.kind));
        error = held ? store_rule(dialog, rule, access.settings()) : PanoseError::NoMemory;
        if (error != PanoseError::None)
            access.engine().errorWord = PanoseErrorCode(error);
    }
    if (error != PanoseError::None) {
        ShowPanoseError(rule.engine, true);
        return;
    }
    rule.accepted = true;
    PanoseEndDialog(dialog, IDOK, PanoseIsChainedClick(wp));
}

void on_substitute_chosen(HWND dialog, RuleState &rule) {
    HWND combo = GetDlgItem(dialog, kPanoseSubstituteCombo);
    LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return;
    const LRESULT data = SendMessageA(combo, CB_GETITEMDATA, WPARAM(at), 0);
    rule.substituteKind = uint8_t(data);
    if (data == kItemPrefsDefault || data == kItemFMDefault)
        SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

INT_PTR CALLBACK rule_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    INT_PTR answer = 0;
    auto *rule = msg == WM_INITDIALOG ? reinterpret_cast<RuleState *>(lp)
                                      : PanoseDialogState<RuleState>(dialog);
    if (!rule)
        return FALSE;
    const ListInfo &info = info_of(rule->kind);
    const UINT id = rule->editing == kGArrayNoIndex ? info.addDialog : info.editDialog;
    if (PanoseDialogConvention(dialog, id, msg, wp, lp, &answer))
        return answer;
    if (msg == WM_INITDIALOG) {
        PanoseDialogOpening(dialog, lp);
        open_rule(dialog, *rule);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kPanoseSubstituteCombo:
        if (HIWORD(wp) == CBN_EDITCHANGE)
            rule->substituteKind = kPanoseExceptionSubstitute;
        else if (HIWORD(wp) == CBN_SELCHANGE)
            on_substitute_chosen(dialog, *rule);
        break;
    case IDOK:
        on_rule_ok(dialog, *rule, wp);
        break;
    case IDCANCEL:
        PanoseEndDialog(dialog, IDCANCEL, PanoseIsChainedClick(wp));
        break;
    }
    return TRUE;
}

INT_PTR run_rule_dialog(HWND parent, RuleState &rule) {
    const ListInfo &info = info_of(rule.kind);
    return PanoseRunDialog(rule.editing == kGArrayNoIndex ? info.addDialog : info.editDialog,
                           parent, rule_proc, &rule);
}

bool same_missing_font(const PanoseException &a, const PanoseException &b) {
    return std::strcmp(a.missingName, b.missingName) == 0 &&
           std::strcmp(a.missingSecondName, b.missingSecondName) == 0;
}

template <size_t N> void trim_field(char (&field)[N]) {
    PanoseCopyField(field, std::string(PanoseTrimmed(field)).c_str());
}

} // namespace

INT_PTR PanoseEditExceptions(HGLOBAL engine, HWND parent) {
    return edit_list(engine, parent, ListKind::Exceptions);
}

INT_PTR PanoseEditSpellings(HGLOBAL engine, HWND parent) {
    return edit_list(engine, parent, ListKind::Spellings);
}

PanoseError PanoseStoreException(GArray &exceptions, PanoseException exception, uint16_t editing) {
    trim_field(exception.missingName);
    trim_field(exception.missingSecondName);
    if (!exception.missingName[0])
        return PanoseError::BlankFontName;
    if (exception.kind == kPanoseExceptionSubstitute) {
        trim_field(exception.substituteName);
        if (!exception.substituteName[0])
            return PanoseError::BlankFontName;
    }
    uint16_t target = editing;
    for (uint16_t i = 0; i < exceptions.index_bound(); ++i) {
        const uint8_t *element = exceptions.element_in_use(i);
        if (!element || i == target ||
            !same_missing_font(PanoseDecodeException(element), exception))
            continue;
        if (target != kGArrayNoIndex)
            return PanoseError::ExceptionConflict;
        target = i; // adding for a font that has an exception: it is replaced
    }
    uint8_t bytes[kPanoseExceptionSize];
    PanoseEncodeException(exception, bytes);
    if (target == kGArrayNoIndex)
        return exceptions.append(bytes);
    if (!exceptions.write(target, bytes))
        return PanoseError::NoMemory;
    exceptions.modified = 1;
    return PanoseError::None;
}
