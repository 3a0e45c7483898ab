// The conventions of the PANOSE dialogs.
#include "fontbay/panose/dialog_frame.h"

#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/panose_result.h"
#include "tvxutl/dialogs.h"
#include "tvxutl/ini.h"
#include "tvxutl/uimisc.h"

namespace {

// Carries a dialog from opening to close. The state passed to PanoseRunDialog arrives as the
// LPARAM that PanoseDialogOpening stores in the window, and the closing button comes back as the
// modal result. PanoseFollowChild turns a child's chained result into a marked click on the
// parent, whose procedure can pass that mark to PanoseEndDialog and so close the next dialog up.
constexpr int kHelpFileRoom = 260;
// The notification code of the OK or Cancel that a child's chained result presses.
constexpr WORD kChainedClick = 0x7F;

bool is_colour_message(UINT msg) {
    return msg == WM_CTLCOLOR || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

} // namespace

INT_PTR PanoseRunDialog(UINT id, HWND parent, DLGPROC proc, void *state) {
    INT_PTR result = DialogBoxParamA(PanoseResourceModule(), MAKEINTRESOURCEA(id), parent, proc,
                                     reinterpret_cast<LPARAM>(state));
    return result == -1 ? INT_PTR(kPanoseFailure) : result;
}

void PanoseDialogOpening(HWND dialog, LPARAM state) {
    // Until this runs PanoseDialogState gives null, and messages such as WM_SETFONT arrive before
    // WM_INITDIALOG.
    SetWindowLongPtrA(dialog, DWLP_USER, state);
    CTLCLASS_RedefineControlClasses(dialog, INIGet3DLook());
    UTLCenterWindowOnParent(dialog);
}

bool PanoseDialogConvention(HWND dialog, UINT id, UINT msg, WPARAM wp, LPARAM lp, INT_PTR *answer) {
    if (is_colour_message(msg)) {
        // For colour messages the procedure's own return value is the brush, so *answer must carry
        // the handle, not TRUE.
        HBRUSH brush = CTLCLASS_SetControlColorEx(dialog, msg, wp, lp, INIGet3DLook());
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(brush));
        *answer = reinterpret_cast<INT_PTR>(brush);
        return true;
    }
    if (msg != WM_HELP && msg != WM_CONTEXTMENU)
        return false;
    char helpFile[kHelpFileRoom] = "";
    UTLGetHelpFileName(helpFile, sizeof helpFile);
    if (msg == WM_HELP)
        UTLStandardHelp(dialog, lp, helpFile, id);
    else
        UTLStandardContextMenu(dialog, wp, lp, helpFile, id);
    *answer = TRUE;
    return true;
}

void PanoseEndDialog(HWND dialog, int button, bool chained) {
    // GetKeyState sets the high bit of its short while the key is down, hence the test for a
    // negative value.
    const bool alt = chained || GetKeyState(VK_MENU) < 0;
    INT_PTR result = kPanoseDialogClosed;
    if (alt)
        result = button == IDOK ? kPanoseDialogChainedOk : kPanoseDialogChainedCancel;
    EndDialog(dialog, result);
}

bool PanoseFollowChild(HWND dialog, INT_PTR childResult) {
    if (childResult != kPanoseDialogChainedOk && childResult != kPanoseDialogChainedCancel)
        return false;
    // The button's own work (keeping or restoring) runs as if the user had pressed it.
    const int button = childResult == kPanoseDialogChainedOk ? IDOK : IDCANCEL;
    // Sent, not posted, so the command has been handled when this returns. For IDOK the WPARAM is
    // 0x007F0001; a real click has notification code 0.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, kChainedClick),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return true;
}

bool PanoseIsChainedClick(WPARAM commandWParam) {
    return HIWORD(commandWParam) == kChainedClick;
}
