// The results of a mapping pass: every missing font with its substitute, where the user picks
// other substitutes, marks choices temporary or permanent, installs a missing font from the
// Font Navigator catalogue, and keeps changed permanent choices as matching exceptions.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fontbay/panose/dialog_frame.h"
#include "fontbay/panose/dialog_text.h"
#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/font_list.h"
#include "fontbay/panose/font_manager_link.h"
#include "fontbay/panose/panose_dialogs.h"
#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/text_field.h"

namespace {

// Dialog units, not pixels: LB_SETTABSTOPS takes these figures as they are, while write_rows turns
// them into pixels with PanoseColumnWidth before it fits text into the columns.
constexpr int kSubstituteColumnUnits = 104; // the list's first tab stop
constexpr int kStatusColumnUnits = 196;     // its second
// The access level must equal this value exactly for rows to become installable; a different
// level, lower or higher, leaves the catalogue unused.
constexpr int kCatalogueInstallLevel = 2;
constexpr LONG_PTR kApplicationWithoutTemporaryChoices = 1;
constexpr size_t kPathRoom = 260;
// The two default choices have negative item data, so they cannot collide with the available
// fonts, whose item data is their index in availableList, from 0 up. on_substitute tells them
// apart by the sign.
constexpr LRESULT kItemPrefsDefault = -1;
constexpr LRESULT kItemFMDefault = -2;
constexpr UINT kStringSaveQuestion = 6980;
constexpr UINT kStringSaveCaption = 6981;
constexpr UINT kStringInstallFromCatalogue = 6982;
constexpr char kPopupClass[] = "PanoseResultPopup";

// One line of the list box. A row's position in ResultsState::rows is also its list item number,
// so the order must not change once write_rows has filled the list.
struct Row {
    // Index into both resultList and missingList, which run in parallel. An index is kept rather
    // than a pointer because the engine is locked afresh by each handler.
    uint16_t result;
    std::string substitute; // the substitute column's text before fitting
    std::string fullText;   // "missing -TO- substitute" when a column was shortened
    bool install = false;
    bool installable = false;
    bool permanent = false;
};

// Shared by the dialog's handlers, the list's subclass procedure and the pop-up code. It lives on
// the stack of ShowMatchingResults, so it lasts exactly as long as the modal dialog.
struct ResultsState {
    HGLOBAL engine;
    // When false, on_status changes just the rows and leaves the permanent flag of the engine's
    // results alone.
    bool owner;
    bool catalogue;
    bool application1;
    std::vector<Row> rows;
    // The list box's own window procedure. Null before open_results subclasses the list and again
    // after WM_DESTROY, and list_subclass tests it before forwarding.
    WNDPROC listProc = nullptr;
    HWND popup = nullptr;
    // The row the pop-up shows, or -1 when there is none. It lets on_list_mouse leave the pop-up
    // alone while the mouse stays on one row.
    int popupRow = -1;
};

// ---- the lists the engine object carries

PanoseFontRecord *record_of(GArray *list, uint16_t i) {
    // A null list gives a null record, as does an element that element_in_use reports as null, so
    // callers test one pointer for both cases.
    return list ? reinterpret_cast<PanoseFontRecord *>(list->element_in_use(i)) : nullptr;
}

// The missing font's name broken into what the font manager link asks for: family, weight and
// italic.
struct MissingStyle {
    char family[64];
    int weight;
    bool italic;
};
MissingStyle style_of(const PanoseFontRecord &missing) {
    MissingStyle s{};
    PanoseParseStyleSuffix(missing.name, nullptr, &s.italic, s.family, sizeof s.family, &s.weight);
    return s;
}

// Whether the catalogue holds the missing font; its file's path goes to `path`.
bool in_catalogue(const PanoseFontRecord &missing, std::string &path, bool tryInstall) {
    const MissingStyle s = style_of(missing);
    char buffer[kPathRoom] = "";
    // On failure `path` keeps its old content, so a row's substitute text is replaced only by a
    // path that was really found.
    if (!PanoseFontManager().isInCatalogue(s.family, s.weight, s.italic, buffer, tryInstall))
        return false;
    path = buffer;
    return true;
}

// The default flags are tested before the name, because a result that stands for a default must
// show the default's label. fill_substitutes puts the same strings in the combo box, which lets
// on_selection find a row's substitute there by its text.
std::string substitute_text(const PanoseEngine &engine, const PanoseSettings &settings,
                            const PanoseFontRecord &result) {
    if (result.flags & kPanoseResultPrefsDefault)
        return settings.preferences.defaultLabel;
    if (result.flags & kPanoseResultFMDefault)
        return engine.fmDefaultLabel;
    return PanoseDisplayForm(result.name, result.secondName);
}

// ---- the pop-up of a shortened row

LRESULT CALLBACK popup_proc(HWND popup, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT)
        return DefWindowProcA(popup, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(popup, &ps);
    // open_popup stores the row's selection state in the window's user data before it shows the
    // window, so the first paint already has the right colours.
    const bool selected = GetWindowLongPtrA(popup, GWLP_USERDATA) != 0;
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    char text[2 * kPathRoom] = "";
    const auto length =
        SendMessageA(popup, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    RECT area{};
    GetClientRect(popup, &area);
    // ETO_OPAQUE fills the whole client area with the background colour before drawing, so the
    // text and its background need no separate erase step.
    ExtTextOutA(dc, 1, 0, ETO_OPAQUE, &area, text, UINT(length), nullptr);
    EndPaint(popup, &ps);
    return 0;
}

// May be called when no pop-up is open. Handle and row are reset together, because on_list_mouse
// would otherwise take a destroyed pop-up's row for one still on show.
void close_popup(ResultsState &state) {
    if (state.popup)
        DestroyWindow(state.popup);
    state.popup = nullptr;
    state.popupRow = -1;
}

void register_popup_class() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = popup_proc;
    wc.hInstance = PanoseResourceModule();
    wc.lpszClassName = kPopupClass;
    RegisterClassA(&wc); // a second registration fails harmlessly
}

void open_popup(HWND dialog, ResultsState &state, HWND list, int row) {
    // Closing first keeps the pop-ups down to one, since the state has room for a single handle.
    close_popup(state);
    const std::string &text = state.rows[size_t(row)].fullText;
    RECT item{}, listArea{};
    SendMessageA(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    GetClientRect(list, &listArea);
    SIZE extent{0, 0};
    // The text is measured in a DC of the list, because the pop-up has to match the row it covers
    // and does not exist yet.
    GetTextExtentPoint32A(PanoseControlDC(list).get(), text.c_str(), int(text.size()), &extent);
    // At least about as wide as the list, so that the pop-up covers the shortened row even when
    // the full text is brief.
    const int width = std::max(int(extent.cx), int(listArea.right - listArea.left) - 3);
    // A fifth more than the text's height: 15 pixels of text give a pop-up of 18.
    const int height = extent.cy * 6 / 5;
    POINT at{item.left, item.top};
    ClientToScreen(list, &at);
    // Shifts the pop-up left when it would pass the right edge. On a screen 1024 wide, a pop-up of
    // 400 at x 700 moves to 624; one wider than the screen gives a negative limit and starts at 0.
    at.x = std::max(0, std::min(int(at.x), GetSystemMetrics(SM_CXSCREEN) - width));
    register_popup_class();
    state.popup = CreateWindowExA(WS_EX_TOPMOST, kPopupClass, text.c_str(), WS_POPUP, at.x, at.y,
                                  width, height, dialog, nullptr, PanoseResourceModule(), nullptr);
    // popupRow is still -1 here, so the next mouse move over the row tries again.
    if (!state.popup)
        return;
    state.popupRow = row;
    const bool selected = SendMessageA(list, LB_GETSEL, WPARAM(row), 0) > 0;
    SetWindowLongPtrA(state.popup, GWLP_USERDATA, selected ? 1 : 0);
    SendMessageA(state.popup, WM_SETFONT, SendMessageA(list, WM_GETFONT, 0, 0), FALSE);
    // Shown without activation. Taking the focus would send the list WM_KILLFOCUS, on which
    // list_subclass closes the pop-up again.
    ShowWindow(state.popup, SW_SHOWNOACTIVATE);
}

// Called for mouse moves over the list; decides whether the pop-up opens, stays, moves to another
// row or closes.
void on_list_mouse(HWND list, ResultsState &state, LPARAM lp) {
    HWND dialog = GetParent(list);
    HWND active = GetActiveWindow();
    // With another window active, such as a different application, mouse moves over the list open
    // nothing. The pop-up itself counts as part of the dialog.
    if (active != dialog && (!state.popup || active != state.popup))
        return;
    // The mouse message's lParam already holds client coordinates packed as this message wants
    // them. The answer has the nearest item in its low word and a nonzero high word when the point
    // is outside the client area.
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, lp);
    const int row = LOWORD(hit);
    const bool onRow = HIWORD(hit) == 0 && row < int(state.rows.size());
    // An empty fullText means that both columns fitted, so there is nothing more to show for this
    // row.
    if (!onRow || state.rows[size_t(row)].fullText.empty()) {
        close_popup(state);
        return;
    }
    // The same row leaves the open pop-up as it is; reopening it on each mouse move would make it
    // flicker.
    if (row != state.popupRow)
        open_popup(dialog, state, list, row);
}

// Watches the list's messages for the pop-up and then passes them on to the original procedure, so
// the list itself behaves as usual.
LRESULT CALLBACK list_subclass(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    auto *state = PanoseDialogState<ResultsState>(GetParent(list));
    // Covers messages that arrive while the list is subclassed but the state has no procedure to
    // forward to, as after WM_DESTROY has cleared it.
    if (!state || !state->listProc)
        return DefWindowProcA(list, msg, wp, lp);
    if (msg == WM_MOUSEMOVE)
        on_list_mouse(list, *state, lp);
    else if (msg == WM_KILLFOCUS)
        close_popup(*state);
    return CallWindowProcA(state->listProc, list, msg, wp, lp);
}

// ---- rows

std::vector<int> selected_rows(HWND dialog) {
    HWND list = GetDlgItem(dialog, kPanoseResultList);
    const LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    // Covers both an empty selection and LB_ERR, which is negative and must not become a vector
    // size.
    if (n <= 0)
        return {};
    std::vector<int> rows(static_cast<size_t>(n));
    SendMessageA(list, LB_GETSELITEMS, WPARAM(n), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
}

// The selected rows of the state's row data.
std::vector<Row *> selected_row_data(HWND dialog, ResultsState &state) {
    // The pointers lead into state.rows. They stay valid because the vector grows only in
    // make_rows, while the dialog opens.
    std::vector<Row *> rows;
    for (int r : selected_rows(dialog))
        if (r >= 0 && size_t(r) < state.rows.size())
            rows.push_back(&state.rows[size_t(r)]);
    return rows;
}

// Refills the list from the rows, keeping its top row and selection.
void write_rows(HWND dialog, ResultsState &state) {
    // The full texts are about to be rebuilt, so a pop-up showing an old one must go.
    close_popup(state);
    HWND list = GetDlgItem(dialog, kPanoseResultList);
    // Selection and top row are read before LB_RESETCONTENT, which discards both.
    const std::vector<int> selected = selected_rows(dialog);
    const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    PanoseEngineAccess access(state.engine);
    if (!access)
        return;
    PanoseEngine &engine = access.engine();
    const int missingWidth = PanoseColumnWidth(dialog, kSubstituteColumnUnits);
    // The second column lies between the two tab stops, 196 - 104 = 92 units wide.
    const int substituteWidth =
        PanoseColumnWidth(dialog, kStatusColumnUnits - kSubstituteColumnUnits);
    PanoseControlDC dc(list);
    for (Row &row : state.rows) {
        const PanoseFontRecord *result = record_of(engine.resultList, row.result);
        const PanoseFontRecord *missing = record_of(engine.missingList, row.result);
        // An empty item stands in for the missing line. Skipping it would shift the items after
        // it, and the selection would then act on the wrong rows.
        if (!result || !missing) {
            // Row r stays list item r, whatever happened to its result.
            row.fullText.clear();
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
            continue;
        }
        // Asks the catalogue again on each refill. Besides noticing a font that has gone, this
        // puts the file's path back into the substitute column when the user returns a row to
        // installing.
        if (row.install && row.installable && !in_catalogue(*missing, row.substitute, false))
            row.installable = row.install = false; // gone from the catalogue meanwhile
        // Must follow the catalogue check, because a row that has just lost its install mark needs
        // its substitute's name instead of the old path.
        if (!row.install)
            row.substitute = substitute_text(engine, access.settings(), *result);
        const std::string missingText = PanoseDisplayForm(missing->name, missing->secondName);
        bool cutMissing = false, cutSubstitute = false;
        std::string text =
            PanoseFitColumn(dc.get(), missingText, missingWidth, &cutMissing) + "\t" +
            PanoseFitColumn(dc.get(), row.substitute, substituteWidth, &cutSubstitute) + "\t" +
            (row.permanent ? engine.permanentWord : engine.temporaryWord);
        // Built from the unshortened texts when at least one column was cut, and cleared
        // otherwise, which is the sign for on_list_mouse to show no pop-up.
        row.fullText =
            cutMissing || cutSubstitute ? missingText + " -TO- " + row.substitute : std::string();
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Refilling scrolled the list to its start and cleared the selection. Since row order is
    // fixed, the old item numbers still name the same rows.
    SendMessageA(list, LB_SETTOPINDEX, WPARAM(top), 0);
    for (int r : selected)
        SendMessageA(list, LB_SETSEL, TRUE, r);
}

// The rows' order: by missing name, byte order.
void sort_results(PanoseEngine &engine, std::vector<Row> &rows) {
    GArray *results = engine.resultList;
    uint16_t n = 0;
    // An index is taken when both lists have a record there, so make_rows can use both pointers
    // without testing them.
    for (uint16_t i = 0; results && i < results->index_bound(); ++i)
        if (record_of(results, i) && record_of(engine.missingList, i))
            engine.order[n++] = i;
    // Sorts the indexes in the engine's own order array and leaves the records where they are,
    // since the two lists must stay parallel.
    PanoseShellSort(engine.order, n, [&](uint16_t a, uint16_t b) {
        // Byte order puts capitals before small letters: "Zapf" comes before "arial".
        return std::strcmp(record_of(engine.missingList, a)->name,
                           record_of(engine.missingList, b)->name) < 0;
    });
    for (uint16_t r = 0; r < n; ++r)
        rows.push_back(Row{engine.order[r], {}, {}});
}

// Builds the rows once, when the dialog opens, and gives them their first choices: installing
// where the catalogue has the font, the matched substitute elsewhere.
void make_rows(ResultsState &state, PanoseEngine &engine) {
    sort_results(engine, state.rows);
    for (Row &row : state.rows) {
        PanoseFontRecord *result = record_of(engine.resultList, row.result);
        const PanoseFontRecord *missing = record_of(engine.missingList, row.result);
        // The catalogue is asked only when installing is allowed. A hit leaves the file's path in
        // the substitute column's text.
        row.installable = state.catalogue && in_catalogue(*missing, row.substitute, true);
        row.install = row.installable;
        row.permanent = (result->flags & kPanoseResultPermanent) != 0;
        // This application keeps no temporary-or-permanent choice for substitutes, so the flag is
        // cleared in the row and in the engine's result alike. Clearing one alone would let the
        // list and save_exceptions disagree.
        if (state.application1 && !row.install) {
            row.permanent = false;
            result->flags &= ~kPanoseResultPermanent;
        }
    }
}

void add_substitute(HWND combo, const std::string &text, LRESULT data) {
    // The item data is set at the position the combo box returns, which need not be the end when
    // the box sorts its items.
    const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Negative answers are CB_ERR and CB_ERRSPACE; there is then no item to attach data to.
    if (at >= 0)
        SendMessageA(combo, CB_SETITEMDATA, WPARAM(at), data);
}

void fill_substitutes(HWND dialog, const PanoseEngine &engine, const PanoseSettings &settings) {
    HWND combo = GetDlgItem(dialog, kPanoseResultSubstitutes);
    add_substitute(combo, settings.preferences.defaultLabel, kItemPrefsDefault);
    add_substitute(combo, engine.fmDefaultLabel, kItemFMDefault);
    // Unused slots are skipped but the index is kept, so item data 5 means slot 5 of availableList
    // even if slot 3 is empty.
    for (uint16_t i = 0; engine.availableList && i < engine.availableList->index_bound(); ++i)
        if (const PanoseFontRecord *a = record_of(engine.availableList, i))
            add_substitute(combo, PanoseDisplayForm(a->name, a->secondName), LRESULT(i));
}

void show_status_pair(HWND dialog, bool shown) {
    for (int id : {kPanoseTemporaryRadio, kPanosePermanentRadio}) {
        ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
        // Hiding alone would still let a control's keyboard mnemonic reach it, so the pair is
        // disabled as well.
        EnableWindow(GetDlgItem(dialog, id), shown);
    }
    // A starting state; the selection notice posted by open_results makes on_selection set the
    // pair from the selected rows.
    CheckDlgButton(dialog, kPanosePermanentRadio, shown ? BST_CHECKED : BST_UNCHECKED);
}

// Runs once from WM_INITDIALOG. The rows must exist before write_rows shows them, and the tab
// stops before the first item is drawn.
void open_results(HWND dialog, ResultsState &state) {
    PanoseEngineAccess access(state.engine);
    if (!access || !access.engine().resultList || !access.engine().missingList) {
        EndDialog(dialog, kPanoseFailure);
        return;
    }
    PanoseEngine &engine = access.engine();
    HWND list = GetDlgItem(dialog, kPanoseResultList);
    const int tabs[] = {kSubstituteColumnUnits, kStatusColumnUnits};
    SendMessageA(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs));
    make_rows(state, engine);
    fill_substitutes(dialog, engine, access.settings());
    // From here on, mouse moves over the list pass through list_subclass. The returned procedure
    // is kept for forwarding and for WM_DESTROY to put back.
    state.listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_subclass)));
    write_rows(dialog, state);
    SendMessageA(list, LB_SETSEL, TRUE, 0);
    // LB_SETSEL sends the dialog no notification, so one is posted by hand. It is handled after
    // the dialog has finished opening and brings the buttons and combo box in line with the first
    // row.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPanoseResultList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    // Cleared after the lists are set up, so that on_ok asks about saving only when the user has
    // changed something here.
    engine.resultList->modified = 0;
    show_status_pair(dialog, state.owner || state.catalogue);
    if (state.application1) {
        char text[256] = "";
        PanoseLoadString(kStringInstallFromCatalogue, text, sizeof text);
        SetDlgItemTextA(dialog, kPanoseInstallRadio, text);
    }
}

// ---- the selection

struct SelectionSummary {
    bool any = false;
    bool someTemporary = false, somePermanent = false;
    bool someInstall = false, someNotInstall = false, someInstallable = false;
    bool sameSubstitute = true;
    std::string substitute;
};

SelectionSummary summarise(const std::vector<Row *> &selected) {
    SelectionSummary s;
    for (const Row *r : selected) {
        const Row &row = *r;
        // Comparing with the row before is enough: A, A, B turns the flag false at the third row,
        // and nothing sets it back. The first row has nothing to be compared with.
        if (s.any && row.substitute != s.substitute)
            s.sameSubstitute = false;
        s.substitute = row.substitute;
        s.any = true;
        (row.permanent ? s.somePermanent : s.someTemporary) = true;
        (row.install ? s.someInstall : s.someNotInstall) = true;
        s.someInstallable = s.someInstallable || row.installable;
    }
    return s;
}

void check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Sets the controls to describe the selected rows. on_status and on_install_choice call it as
// well, since their click may have left rows unchanged while the radio button already moved.
void on_selection(HWND dialog, ResultsState &state) {
    const SelectionSummary s = summarise(selected_row_data(dialog, state));
    HWND combo = GetDlgItem(dialog, kPanoseResultSubstitutes);
    // With differing substitutes, no selection, or a text the combo box lacks, such as a catalogue
    // path, the result is CB_ERR, and CB_SETCURSEL with -1 clears the box.
    const LRESULT at = s.any && s.sameSubstitute
                           ? SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                          reinterpret_cast<LPARAM>(s.substitute.c_str()))
                           : CB_ERR;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
    // A mixed selection checks neither button of a pair: one temporary and one permanent row leave
    // both empty.
    check(dialog, kPanoseTemporaryRadio, s.someTemporary && !s.somePermanent);
    check(dialog, kPanosePermanentRadio, s.somePermanent && !s.someTemporary);
    // `any` is needed because an empty selection has no row that is not installed and would
    // otherwise check this button.
    check(dialog, kPanoseInstallRadio, s.any && !s.someNotInstall);
    check(dialog, kPanoseUseSubstituteRadio, s.any && !s.someInstall);
    const bool statusShown = state.owner || state.catalogue;
    // For the application without temporary choices, the selected rows must all be installs before
    // the status can be changed. Elsewhere the owner can change it freely, and others as soon as
    // one selected row is an install.
    const bool statusEnabled =
        state.application1 ? s.any && !s.someNotInstall : state.owner || s.someInstall;
    EnableWindow(GetDlgItem(dialog, kPanoseTemporaryRadio), statusShown && statusEnabled);
    EnableWindow(GetDlgItem(dialog, kPanosePermanentRadio), statusShown && statusEnabled);
    // Enabled for a mixed selection too; on_substitute passes over the rows marked for install.
    EnableWindow(combo, s.someNotInstall);
    EnableWindow(GetDlgItem(dialog, kPanoseInstallRadio), s.someInstallable);
    close_popup(state);
}

// ---- commands

// The −1 choice: the preferences' default as this run has it, on the first available record
// of that name; false when none is available.
bool choose_prefs_default(const PanoseEngine &engine, const PanoseSettings &settings,
                          PanoseFontRecord &result) {
    // The default is looked up by name among the available fonts because the result needs that
    // font's index and character set, which the preferences do not hold.
    const PanoseRunDefault wanted = PanosePrefsDefaultForRun(engine, settings.preferences);
    for (uint16_t i = 0; engine.availableList && i < engine.availableList->index_bound(); ++i) {
        const PanoseFontRecord *a = record_of(engine.availableList, i);
        if (!a || std::strcmp(a->name, wanted.name) != 0)
            continue;
        PanoseCopyField(result.name, wanted.name);
        result.secondName[0] = 0;
        std::memcpy(result.panose, wanted.number, kPanoseDigits);
        result.fontWord = a->index;
        result.charset = a->charset;
        result.status = kPanoseStatusPrefsDefault;
        // The two default flags exclude each other, so setting one clears the other;
        // substitute_text and save_exceptions choose by them.
        result.flags = (result.flags | kPanoseResultPrefsDefault) & ~kPanoseResultFMDefault;
        return true;
    }
    return false;
}

void choose_fm_default(const PanoseEngine &engine, PanoseFontRecord &result) {
    PanoseCopyField(result.name, engine.fmDefaultName);
    result.secondName[0] = 0;
    std::memcpy(result.panose, engine.fmDefaultNumber, kPanoseDigits);
    // This default is not taken from availableList, so there is no record index to store.
    result.fontWord = -1;
    result.status = kPanoseStatusFound;
    result.flags = (result.flags | kPanoseResultFMDefault) & ~kPanoseResultPrefsDefault;
}

void choose_available(const PanoseFontRecord &a, PanoseFontRecord &result) {
    std::memcpy(result.name, a.name, sizeof result.name);
    std::memcpy(result.secondName, a.secondName, sizeof result.secondName);
    std::memcpy(result.panose, a.panose, sizeof result.panose);
    result.fontWord = a.index;
    result.charset = a.charset;
    result.status = kPanoseStatusFound;
    // Without this, a row moved from a default to a named font would keep showing the default's
    // label and be saved as a default.
    result.flags &= ~(kPanoseResultPrefsDefault | kPanoseResultFMDefault);
}

// Gives the combo box's choice to the selected rows that are not being installed, then rewrites
// the list.
void on_substitute(HWND dialog, ResultsState &state) {
    HWND combo = GetDlgItem(dialog, kPanoseResultSubstitutes);
    const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return;
    const LRESULT data = SendMessageA(combo, CB_GETITEMDATA, WPARAM(at), 0);
    {
        // The access ends with this block, before write_rows opens its own.
        PanoseEngineAccess access(state.engine);
        if (!access)
            return;
        PanoseEngine &engine = access.engine();
        const PanoseFontRecord *available =
            data >= 0 ? record_of(engine.availableList, uint16_t(data)) : nullptr;
        // The item names an available font whose record is no longer in use, so the results are
        // left as they were.
        if (data >= 0 && !available)
            return;
        for (Row *selected : selected_row_data(dialog, state)) {
            Row &row = *selected;
            PanoseFontRecord *result = record_of(engine.resultList, row.result);
            if (row.install || !result)
                continue;
            // A named font is taken directly. Item data -1 tries the preferences' default and
            // falls back to the other default when that font is not available; -2 goes straight to
            // the other default.
            if (available)
                choose_available(*available, *result);
            else if (data != kItemPrefsDefault ||
                     !choose_prefs_default(engine, access.settings(), *result))
                choose_fm_default(engine, *result);
            // save_exceptions keeps a result only when it has this flag and the permanent one, so
            // an untouched match is never saved.
            result->flags |= kPanoseResultChanged;
        }
        engine.resultList->modified = 1;
    }
    write_rows(dialog, state);
}

void on_status(HWND dialog, ResultsState &state, bool permanent) {
    bool changed = false;
    {
        PanoseEngineAccess access(state.engine, false);
        if (!access)
            return;
        PanoseEngine &engine = access.engine();
        for (Row *selected : selected_row_data(dialog, state)) {
            Row &row = *selected;
            // Rows that already have the status are skipped; otherwise a click on the checked
            // button would mark them changed and bring up the save question.
            if (row.permanent == permanent)
                continue;
            row.permanent = permanent;
            changed = true;
            PanoseFontRecord *result = record_of(engine.resultList, row.result);
            // The row's own status has been set by now, and install_marked reads it there. The
            // engine's flag is changed for an owner alone.
            if (!state.owner || !result)
                continue;
            result->flags = permanent ? result->flags | kPanoseResultPermanent
                                      : result->flags & ~kPanoseResultPermanent;
            result->flags |= kPanoseResultChanged;
        }
        if (changed)
            engine.resultList->modified = 1;
    }
    if (changed)
        write_rows(dialog, state);
    on_selection(dialog, state);
}

void on_install_choice(HWND dialog, ResultsState &state, bool install) {
    bool changed = false;
    {
        PanoseEngineAccess access(state.engine, false);
        if (!access)
            return;
        for (Row *selected : selected_row_data(dialog, state)) {
            Row &row = *selected;
            // In a mixed selection, rows the catalogue lacks keep their substitutes while the
            // others turn to installing.
            if (row.install == install || (install && !row.installable))
                continue;
            row.install = install;
            changed = true;
            // An application that keeps no temporary choices makes a substitute temporary.
            PanoseFontRecord *result = record_of(access.engine().resultList, row.result);
            if (!install && state.application1 && result) {
                row.permanent = false;
                result->flags &= ~kPanoseResultPermanent;
            }
        }
    }
    if (changed)
        write_rows(dialog, state);
    on_selection(dialog, state);
}

// Keeps every changed permanent choice as a matching exception (the fonts to be installed
// need none).
void save_exceptions(const ResultsState &state, PanoseEngine &engine, PanoseSettings &settings) {
    GArrayLock held(settings.exceptions);
    // Without the lock no exception is kept, but on_ok still goes on to install and close.
    if (!held)
        return;
    for (const Row &row : state.rows) {
        const PanoseFontRecord *result = record_of(engine.resultList, row.result);
        const PanoseFontRecord *missing = record_of(engine.missingList, row.result);
        // Both bits are required: a result that was changed but is temporary, or permanent but
        // unchanged, is passed over.
        constexpr int32_t kSaved = kPanoseResultChanged | kPanoseResultPermanent;
        if (row.install || !result || !missing || (result->flags & kSaved) != kSaved)
            continue;
        PanoseException e{};
        PanoseCopyField(e.missingName, missing->name);
        PanoseCopyField(e.missingSecondName, missing->secondName);
        PanoseCopyField(e.substituteName, result->name);
        PanoseCopyField(e.substituteSecondName, result->secondName);
        // The names are stored in each case; the kind records whether the choice was a default or
        // this particular font.
        e.kind = (result->flags & kPanoseResultPrefsDefault) ? kPanoseExceptionPrefsDefault
                 : (result->flags & kPanoseResultFMDefault)  ? kPanoseExceptionFMDefault
                                                             : kPanoseExceptionSubstitute;
        PanoseStoreException(settings.exceptions, e, kGArrayNoIndex);
    }
}

// Installs the fonts of the rows marked for install and takes their results out of the pass:
// its final look finds them as named.
void install_marked(const ResultsState &state, PanoseEngine &engine) {
    std::vector<uint16_t> installed;
    for (const Row &row : state.rows) {
        const PanoseFontRecord *missing = record_of(engine.missingList, row.result);
        if (!row.install || !missing)
            continue;
        // The second argument is 0 for a permanent installation and 1 for a temporary one. A font
        // that fails to install stays in the lists with its substitute.
        if (PanoseFontManager().installFamily(style_of(*missing).family, row.permanent ? 0 : 1))
            installed.push_back(row.result);
    }
    // Highest index first, so that a removal cannot shift the entries still to be removed: 7, then
    // 3, then 1.
    std::sort(installed.rbegin(), installed.rend());
    for (uint16_t i : installed) {
        // The same index is removed from both lists, which keeps result and missing font paired.
        engine.resultList->remove(i);
        engine.missingList->remove(i);
    }
}

void on_ok(HWND dialog, ResultsState &state) {
    bool modified = false;
    {
        // A short access just to read the flag; it ends before the message box, which can stay
        // open for as long as the user likes.
        PanoseEngineAccess access(state.engine, false);
        if (!access)
            return;
        modified = access.engine().resultList->modified != 0;
    }
    // The answer that holds when nothing was modified and no question is asked: install and close,
    // but save no exceptions.
    int answer = IDNO;
    if (modified) {
        char question[256] = "", caption[128] = "";
        PanoseLoadString(kStringSaveQuestion, question, sizeof question);
        PanoseLoadString(kStringSaveCaption, caption, sizeof caption);
        answer = MessageBoxA(dialog, question, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancelling the question returns to the dialog with the choices intact.
        if (answer == IDCANCEL)
            return;
    }
    close_popup(state);
    PanoseEngineAccess access(state.engine);
    if (!access)
        return;
    // Saving comes before installing, because install_marked removes list entries and the rows'
    // indexes are then no longer reliable.
    if (answer == IDYES)
        save_exceptions(state, access.engine(), access.settings());
    install_marked(state, access.engine());
    EndDialog(dialog, kPanoseSuccess);
}

void on_command(HWND dialog, ResultsState &state, WPARAM wp) {
    const int code = HIWORD(wp);
    switch (LOWORD(wp)) {
    case kPanoseResultList:
        if (code == LBN_SELCHANGE)
            on_selection(dialog, state);
        break;
    case kPanoseResultSubstitutes:
        if (code == CBN_SELENDOK)
            on_substitute(dialog, state);
        break;
    case kPanoseTemporaryRadio:
    case kPanosePermanentRadio:
        if (code == BN_CLICKED)
            on_status(dialog, state, LOWORD(wp) == kPanosePermanentRadio);
        break;
    case kPanoseInstallRadio:
    case kPanoseUseSubstituteRadio:
        if (code == BN_CLICKED)
            on_install_choice(dialog, state, LOWORD(wp) == kPanoseInstallRadio);
        break;
    case IDOK:
        on_ok(dialog, state);
        break;
    case IDCANCEL:
        // Cancelling saves no exceptions and installs nothing. Choices already written into the
        // engine's results are not undone here; the caller is told by the return value.
        close_popup(state);
        EndDialog(dialog, kPanoseCancelled);
        break;
    }
}

INT_PTR CALLBACK results_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    INT_PTR answer = 0;
    if (PanoseDialogConvention(dialog, kPanoseResultsDialog, msg, wp, lp, &answer))
        return answer;
    // lParam carries the state that ShowMatchingResults handed to PanoseRunDialog. Messages that
    // come before this one find no state and are left unhandled below.
    if (msg == WM_INITDIALOG) {
        PanoseDialogOpening(dialog, lp);
        open_results(dialog, *reinterpret_cast<ResultsState *>(lp));
        return TRUE;
    }
    auto *state = PanoseDialogState<ResultsState>(dialog);
    if (!state)
        return FALSE;
    switch (msg) {
    // The mouse is over the dialog itself and so has left the list, which receives its own mouse
    // messages.
    case WM_MOUSEMOVE:
        close_popup(*state);
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, *state, wp);
        return TRUE;
    case WM_DESTROY:
        close_popup(*state);
        // The list still exists when its parent gets WM_DESTROY. Its own procedure is put back
        // now, so its last messages do not go through a state that is about to end.
        if (state->listProc)
            SetWindowLongPtrA(GetDlgItem(dialog, kPanoseResultList), GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(state->listProc));
        state->listProc = nullptr;
        return FALSE;
    }
    return FALSE;
}

} // namespace

uint16_t ShowMatchingResults(HWND parent, HGLOBAL engine, int ownerFlag) {
    {
        // Tested before the dialog is made, so that an unusable engine fails without a window
        // appearing. The block ends the access before the modal loop starts.
        PanoseEngineAccess access(engine);
        if (!access || !access.engine().resultList || !access.engine().missingList)
            return kPanoseFailure;
    }
    const PanoseFontManagerLink &fm = PanoseFontManager();
    ResultsState state{engine,
                       ownerFlag != 0,
                       fm.catalogueAccess() == kCatalogueInstallLevel,
                       fm.callingApplication() == kApplicationWithoutTemporaryChoices,
                       {}};
    const INT_PTR result = PanoseRunDialog(kPanoseResultsDialog, parent, results_proc, &state);
    // Other values, such as the -1 of a dialog that could not be created, become the plain failure
    // code.
    if (result == kPanoseSuccess || result == kPanoseCancelled)
        return uint16_t(result);
    return kPanoseFailure;
}

// Gives the pop-up's current handle, or null when none is open. The dialog still owns the window
// and destroys it when the mouse moves on.
HWND PanoseResultsPopup(HWND dialog) {
    auto *state = PanoseDialogState<ResultsState>(dialog);
    return state ? state->popup : nullptr;
}
