// The matching preferences dialog: allow matching, show the results, the tolerance and the
// preferences' default font, with the doors to the exceptions and alternate spellings.
#include <algorithm>
#include <string>

#include "fontbay/panose/dialog_frame.h"
#include "fontbay/panose/font_manager_link.h"
#include "fontbay/panose/panose_dialogs.h"
#include "fontbay/panose/panose_engine.h"

namespace {

// Runs the preferences dialog on the live settings: each control writes its change at once, and OK
// has nothing left to store. Opening the dialog takes a snapshot of the preferences and saves one
// engine flag, and Cancel puts both back. PanoseEditPrefs passes a PrefsState to prefs_proc, which
// routes messages to the handlers. The state keeps only the engine handle, so each handler that
// touches the settings opens its own PanoseEngineAccess and gives up when that fails.
constexpr int kLineStep = 1;
constexpr int kPageStep = 5;
// Room for the 63 characters of the longest engine font name and the terminator.
constexpr size_t kNameRoom = 64;

// The controls that only matter while matching is allowed.
constexpr int kMatchingControls[] = {
    kPanoseShowResultsCheck, kPanoseDefaultFontList, kPanoseToleranceBar,     kPanoseToleranceLabel,
    kPanoseDefaultFontLabel, kPanoseToleranceValue,  kPanoseExactLabel,       kPanoseNormalLabel,
    kPanoseLooseLabel,       kPanoseSpellingsButton, kPanoseExceptionsButton,
};

// The flag is kept here because it belongs to the engine and not to the preferences, so Cancel has
// to restore it separately.
struct PrefsState {
    HGLOBAL engine;
    uint32_t savedDefaultMissing; // the engine's stand-in flag when the dialog opened
};

// The allow check box is not in the list, so matching can be switched on again after it was
// switched off.
void enable_matching_controls(HWND dialog, bool on) {
    for (int id : kMatchingControls)
        EnableWindow(GetDlgItem(dialog, id), on);
}

// Keeps the bar and the number beside it in step; both the opening and the scrolling go through
// here.
void show_tolerance(HWND dialog, int value) {
    SendDlgItemMessageA(dialog, kPanoseToleranceBar, SBM_SETPOS, WPARAM(value), TRUE);
    SetDlgItemInt(dialog, kPanoseToleranceValue, UINT(value), FALSE);
}

// Adds a name only if the list lacks it, so a font enumerated twice appears once. The comparison
// ignores case. The list's window handle travels in the user parameter.
int CALLBACK add_font_name(const char *name, int, const char *, const void *, LPARAM user) {
    HWND list = reinterpret_cast<HWND>(user);
    if (SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name)) ==
        CB_ERR)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    return 1;
}

void fill_default_fonts(HWND dialog, const char *current) {
    HWND list = GetDlgItem(dialog, kPanoseDefaultFontList);
    PanoseFontManager().enumAvailableFonts(add_font_name, reinterpret_cast<LPARAM>(list));
    // An exact match, ignoring case: a prefix would take "Sans-Bold" for "Sans".
    LRESULT at =
        SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(current));
    // When the stored font is not in the list the first entry is selected, but the setting itself
    // is left alone: a selection made by message sends no CBN_SELENDOK.
    SendMessageA(list, CB_SETCURSEL, at == CB_ERR ? 0 : WPARAM(at), 0);
}

void open_prefs(HWND dialog, PrefsState &state) {
    PanoseEngineAccess access(state.engine);
    if (!access) {
        EndDialog(dialog, kPanoseFailure);
        return;
    }
    PanoseSettings &settings = access.settings();
    state.savedDefaultMissing = access.engine().prefsDefaultMissing;
    // Has to come before any control can change a setting, since Cancel returns to this state.
    settings.snapshot_preferences();
    const PanosePreferences &p = settings.preferences;
    // The range is set before the position, because a scroll bar confines a position to its
    // current range.
    SendDlgItemMessageA(dialog, kPanoseToleranceBar, SBM_SETRANGE, 0, kPanoseToleranceMax);
    EnableWindow(GetDlgItem(dialog, kPanoseAllowCheck), TRUE);
    CheckDlgButton(dialog, kPanoseAllowCheck, p.allowMatching ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kPanoseShowResultsCheck, p.showResults ? BST_CHECKED : BST_UNCHECKED);
    show_tolerance(dialog, p.tolerance);
    fill_default_fonts(dialog, p.defaultName);
    enable_matching_controls(dialog, p.allowMatching != 0);
}

// The tolerance a scroll code moves to from `now`.
int scrolled_tolerance(int code, int thumb, int now) {
    // The result may lie outside the range: a page left from 2 gives -3. The caller clamps it.
    switch (code) {
    case SB_LINELEFT:
        return now - kLineStep;
    case SB_LINERIGHT:
        return now + kLineStep;
    case SB_PAGELEFT:
        return now - kPageStep;
    case SB_PAGERIGHT:
        return now + kPageStep;
    case SB_THUMBTRACK:
        return thumb;
    case SB_LEFT:
        return 0;
    case SB_RIGHT:
        return kPanoseToleranceMax;
    // SB_THUMBPOSITION and SB_ENDSCROLL end here and change nothing; the SB_THUMBTRACK messages of
    // a drag have already moved the value.
    default:
        return now;
    }
}

void on_scroll(HWND dialog, PanoseSettings &settings, WPARAM wp) {
    // The thumb position is the high word of wp, taken as a signed 16-bit number.
    const int value =
        scrolled_tolerance(LOWORD(wp), short(HIWORD(wp)), settings.preferences.tolerance);
    settings.set_tolerance(std::clamp(value, 0, int(kPanoseToleranceMax)));
    // Shows the value read back from the settings, so the display agrees with what they hold after
    // the call.
    show_tolerance(dialog, settings.preferences.tolerance);
}

void on_default_font(HWND dialog, PanoseEngine &engine, PanoseSettings &settings) {
    HWND list = GetDlgItem(dialog, kPanoseDefaultFontList);
    LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // CB_GETLBTEXT takes no buffer size, so the length is tested first. It excludes the
    // terminator: 63 characters still fit, while 64 are refused and the old default stays.
    if (at == CB_ERR || SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(at), 0) >= LRESULT(kNameRoom))
        return;
    char name[kNameRoom] = "";
    SendMessageA(list, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(name));
    settings.set_default_font(name);
    engine.prefsDefaultMissing = 0; // chosen among the available fonts
}

// A command that works on the settings; false when they cannot be locked.
bool on_setting(HWND dialog, PrefsState &state, int id, int code) {
    PanoseEngineAccess access(state.engine);
    if (!access)
        return false;
    PanoseSettings &settings = access.settings();
    switch (id) {
    case kPanoseAllowCheck:
        settings.set_allow_matching(IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        // The box is set again from the stored value, so it shows the setting and not merely the
        // click.
        CheckDlgButton(dialog, id, settings.preferences.allowMatching ? BST_CHECKED : 0);
        enable_matching_controls(dialog, settings.preferences.allowMatching != 0);
        break;
    case kPanoseShowResultsCheck:
        settings.set_show_results(IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        CheckDlgButton(dialog, id, settings.preferences.showResults ? BST_CHECKED : 0);
        break;
    case kPanoseDefaultFontList:
        // Acts only once the user has confirmed a choice; the list's other notifications are
        // ignored.
        if (code == CBN_SELENDOK)
            on_default_font(dialog, access.engine(), settings);
        break;
    // Undoes both halves, the preferences from the snapshot and the engine's flag from the dialog
    // state. Closing the dialog is left to on_command.
    case IDCANCEL:
        settings.restore_preferences();
        access.engine().prefsDefaultMissing = state.savedDefaultMissing;
        break;
    }
    return true;
}

// The two child dialogs get the engine handle and are opened while this function holds no access
// of its own. OK only closes; Cancel restores through on_setting first and then closes.
void on_command(HWND dialog, PrefsState &state, WPARAM wp) {
    const int id = LOWORD(wp), code = HIWORD(wp);
    switch (id) {
    case kPanoseSpellingsButton:
        PanoseFollowChild(dialog, PanoseEditSpellings(state.engine, dialog));
        return;
    case kPanoseExceptionsButton:
        PanoseFollowChild(dialog, PanoseEditExceptions(state.engine, dialog));
        return;
    case IDOK:
        PanoseEndDialog(dialog, IDOK, PanoseIsChainedClick(wp));
        return;
    case IDCANCEL:
        on_setting(dialog, state, id, code);
        PanoseEndDialog(dialog, IDCANCEL, PanoseIsChainedClick(wp));
        return;
    default:
        on_setting(dialog, state, id, code);
    }
}

INT_PTR CALLBACK prefs_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    INT_PTR answer = 0;
    // The shared dialog handling sees each message first and, when it takes one, supplies the
    // answer.
    if (PanoseDialogConvention(dialog, kPanosePrefsDialog, msg, wp, lp, &answer))
        return answer;
    if (msg == WM_INITDIALOG) {
        PanoseDialogOpening(dialog, lp);
        open_prefs(dialog, *reinterpret_cast<PrefsState *>(lp));
        return TRUE;
    }
    auto *state = PanoseDialogState<PrefsState>(dialog);
    // Messages such as WM_SETFONT reach a dialog procedure before WM_INITDIALOG, so the state can
    // still be null.
    if (!state)
        return FALSE;
    // For a scroll bar control lp carries its window handle; scrolling from any other source is
    // not taken as a tolerance change.
    if (msg == WM_HSCROLL &&
        reinterpret_cast<HWND>(lp) == GetDlgItem(dialog, kPanoseToleranceBar)) {
        PanoseEngineAccess access(state->engine);
        if (access)
            on_scroll(dialog, access.settings(), wp);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        on_command(dialog, *state, wp);
        return TRUE;
    }
    return FALSE;
}

} // namespace

// Returns kPanoseFailure without showing a dialog when the engine cannot be accessed, otherwise
// the result of the dialog run.
INT_PTR PanoseEditPrefs(HGLOBAL engine, HWND parent) {
    {
        // This access is only a test and goes out of scope before the dialog starts; the handlers
        // then open their own.
        PanoseEngineAccess access(engine);
        if (!access)
            return kPanoseFailure;
    }
    // The dialog works through a pointer to this local, which must outlive the run. The zero is
    // replaced by the engine's flag in open_prefs.
    PrefsState state{engine, 0};
    return PanoseRunDialog(kPanosePrefsDialog, parent, prefs_proc, &state);
}
