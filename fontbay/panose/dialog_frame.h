// What every PANOSE dialog shares: the dialog and control ids, running a dialog modally with its
// state, the suite's control look, centring, help through the dialog's help map, and the Alt
// chaining of OK and Cancel.
#pragma once

#include <cstdint>

#include "win32/windows.h"

enum PanoseDialogId : UINT {
    kPanosePrefsDialog = 6976,
    kPanoseSpellingsDialog = 6977,
    kPanoseAddSpellingDialog = 6978,
    kPanoseEditSpellingDialog = 6979,
    kPanoseExceptionsDialog = 6980,
    kPanoseAddExceptionDialog = 6981,
    kPanoseEditExceptionDialog = 6982,
    kPanoseResultsDialog = 6983,
};

// Control ids.
enum PanoseControlId : int {
    // Add and edit exception.
    kPanoseMissingEdit = 28099,
    kPanoseSubstituteCombo = 28100,
    // The two list dialogs.
    kPanoseRuleList = 28101,
    kPanoseAddButton = 28102,
    kPanoseRemoveButton = 28103,
    kPanoseEditButton = 28104,
    kPanoseMissingHeader = 28105, // also the results dialog's
    kPanoseSubstituteHeader = 28106,
    kPanoseMacintoshHeader = 28107,
    kPanoseWindowsHeader = 28108,
    // Preferences.
    kPanoseToleranceBar = 28110,
    kPanoseAllowCheck = 28111,
    kPanoseSpellingsButton = 28112,
    kPanoseExceptionsButton = 28113,
    kPanoseShowResultsCheck = 28114,
    kPanoseDefaultFontList = 28115,
    kPanoseToleranceValue = 28116,
    kPanoseDefaultFontLabel = 28117,
    kPanoseToleranceLabel = 28118,
    kPanoseExactLabel = 28119,
    kPanoseNormalLabel = 28120,
    kPanoseLooseLabel = 28121,
    // Results.
    kPanoseResultSubstitutes = 28123,
    kPanoseResultList = 28124,
    kPanoseStatusLabel = 28125,
    kPanoseTemporaryRadio = 28127,
    kPanoseInstallRadio = 28128,
    kPanoseUseSubstituteRadio = 28129,
    kPanosePermanentRadio = 28144,
    // Add and edit spelling.
    kPanoseWindowsNameCombo = 28147,
    kPanoseMacintoshNameEdit = 28148,
};

// A dialog's result: 0 after OK or Cancel; with Alt held (or when a child dialog closed that
// way), 1 after OK and 2 after Cancel, so that the dialog that opened it closes too.
inline constexpr INT_PTR kPanoseDialogClosed = 0;
inline constexpr INT_PTR kPanoseDialogChainedOk = 1;
inline constexpr INT_PTR kPanoseDialogChainedCancel = 2;

// Runs dialog `id` of the engine's module over parent, with `state` as the procedure's state;
// the dialog's result, or kPanoseFailure when it cannot be made.
INT_PTR PanoseRunDialog(UINT id, HWND parent, DLGPROC proc, void *state);

// WM_INITDIALOG's share: keeps the state, gives the controls the suite's look and centres the
// dialog on its parent.
void PanoseDialogOpening(HWND dialog, LPARAM state);
// The state given to PanoseRunDialog.
template <class State> State *PanoseDialogState(HWND dialog) {
    return reinterpret_cast<State *>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The colour messages, WM_HELP and WM_CONTEXTMENU of dialog `id`: true when msg is one of them,
// with what the procedure returns in *answer.
bool PanoseDialogConvention(HWND dialog, UINT id, UINT msg, WPARAM wp, LPARAM lp, INT_PTR *answer);

// Ends the dialog with IDOK or IDCANCEL: kPanoseDialogClosed, or while Alt is held or when
// `chained`, the chained result of the button.
void PanoseEndDialog(HWND dialog, int button, bool chained = false);
// A child dialog's chained result closes this dialog with the same button (a WM_COMMAND of
// IDOK or IDCANCEL for which PanoseIsChainedClick holds); true when it did.
bool PanoseFollowChild(HWND dialog, INT_PTR childResult);
bool PanoseIsChainedClick(WPARAM commandWParam);
