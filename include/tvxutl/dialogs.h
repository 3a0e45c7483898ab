// tvxutl dialog helpers: the suite's look for dialog controls, centring, and context help from
// a dialog's help map.
#pragma once

#include "win32/types.h"

extern "C" {

// Gives the dialog's controls the suite's look (3D or flat). FALSE for a window that is none.
TVX_EXPORT BOOL WINAPI CTLCLASS_RedefineControlClasses(HWND dialog, BOOL look3D);
// Answers a WM_CTLCOLOR* message of a dialog with the look's brush: the 3D face colour for the
// dialog and static controls in the 3D look, the window colour otherwise.
TVX_EXPORT HBRUSH WINAPI CTLCLASS_SetControlColorEx(HWND dialog, UINT message, WPARAM dc,
                                                    LPARAM control, BOOL look3D);
// The height in pixels of the dialog font (8 point at 96 dpi).
TVX_EXPORT int WINAPI CTLCLASS_GetDialogFontHeight(void);
// Centres a window on its parent (or owner), or on the screen when it has none, keeping it on
// the screen.
TVX_EXPORT BOOL WINAPI UTLCenterWindowOnParent(HWND window);
// WM_HELP of a dialog: looks up the control in the dialog's help map (resource type 4096 named
// by the dialog id, pairs of u32 control id and context id ended by a 0 pair) and opens the
// help file at that context. FALSE when the control has no entry.
TVX_EXPORT BOOL WINAPI UTLStandardHelp(HWND dialog, LPARAM helpInfo, LPCSTR helpFile,
                                       UINT dialogId);
// WM_CONTEXTMENU of a dialog: the "What's This?" help of the control under the click.
TVX_EXPORT BOOL WINAPI UTLStandardContextMenu(HWND dialog, WPARAM control, LPARAM point,
                                              LPCSTR helpFile, UINT dialogId);

} // extern "C"
