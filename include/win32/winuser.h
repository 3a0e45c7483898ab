// user32 windows: classes, window procedures, the per-thread message queue, timers, focus and
// capture, dialogs from resource tables and the standard controls. Headless: no pixels.
#pragma once

#include "win32/types.h"
#include "win32/user32.h"

extern "C" {

// The result goes straight back to whoever sent the message and its meaning depends on the
// message: from WM_CREATE, 0 lets creation go on and -1 makes it fail. Messages the procedure does
// not handle must reach DefWindowProcA, or closing, painting and text storage stop working for the
// window.
typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Unlike a WNDPROC, this answers only whether the message was handled: nonzero for yes, zero to
// let the dialog's default handling run. A real result is stored with SetWindowLongPtrA at
// DWLP_MSGRESULT before returning nonzero. WM_INITDIALOG, WM_COMPAREITEM and the WM_CTLCOLOR
// family are exceptions whose value is returned directly.
typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);
// Receives the window, WM_TIMER, the timer id and the tick count. DispatchMessageA makes the call,
// so a thread that does not pump messages gets no timer callbacks.
typedef void(CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// A message posted with PostThreadMessageA has a NULL hwnd, so DispatchMessageA has no window
// procedure to give it to and the loop must handle it first. The time is a 32-bit tick count that
// wraps: compare by unsigned subtraction, as 0x00000010 - 0xFFFFFFF0 gives 0x20, or 32 ms.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// The two extra sizes are byte counts, not element counts. The class name may be a string or an
// atom in the low word, so it must not be read as text before that is checked. The background may
// be a real brush or a COLOR_ index plus one; the one is added because COLOR_SCROLLBAR is 0 and
// would look like no brush.
typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

// Set cbSize to sizeof(WNDCLASSEXA) before use. The record cannot stand in for a WNDCLASSA: its
// first field is the size, where the shorter record has the style.
typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, *LPWNDCLASSEXA;

// WM_NCCREATE and WM_CREATE carry a pointer to this in lParam. lpCreateParams is the last argument
// of CreateWindowExA, the usual way to hand an object to a window procedure before the window
// handle has been returned. For a child window hMenu holds the control id, not a menu.
typedef struct tagCREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

// Stands first in WM_NOTIFY records, so a handler can read lParam as an NMHDR, check hwndFrom or
// idFrom together with code, and only then cast to the larger record. Codes are not unique across
// control types, so code alone does not justify the cast.
typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;

// Sent with UDN_DELTAPOS before the position changes: iPos is the current value and iDelta the
// proposed step, so 5 and 1 announce a move to 6. A nonzero result refuses the step; a dialog
// procedure must give that result through DWLP_MSGRESULT.
typedef struct _NM_UPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
} NMUPDOWN, *LPNMUPDOWN;

// Pointed to by lParam of WM_HELP. iContextType decides how the next fields are read: with
// HELPINFO_WINDOW, iCtrlId is a control id and hItemHandle a window handle. MousePos is in screen
// coordinates.
typedef struct tagHELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
} HELPINFO, *LPHELPINFO;
#define HELPINFO_WINDOW 0x0001

// fMask says which fields count, and the rest are neither read nor filled; cbSize must be set
// first. The page shortens the reachable range: the highest position is nMax - (nPage - 1) when
// nPage is at least 1, so a range of 0 to 99 with a page of 10 stops at 90.
typedef struct tagSCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
} SCROLLINFO;

// ---- owner-drawn controls: what a list box or combo box asks its owner to draw, measure and
// compare
#define ODT_MENU 1
// These values are control types to be compared for equality, not bits: ODT_COMBOBOX is 3, which
// is ODT_MENU and ODT_LISTBOX combined.
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5

// The reason for the drawing request, as bits. ODA_SELECT and ODA_FOCUS report that a state
// changed, not that it is now on; the new state is in the ODS_ bits.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004

// State bits combine, so test them with &: a selected item that also has the focus arrives as
// 0x0011. ODS_COMBOBOXEDIT marks drawing in a combo box's selection field instead of in its list.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_COMBOBOXEDIT 0x1000

// Pointed to by lParam of WM_DRAWITEM. For an empty list box itemID is (UINT)-1, so check it
// before fetching text or using itemData; only the focus is to be shown then. Objects selected
// into hDC must be put back before returning, as the control goes on using it.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// The owner answers WM_MEASUREITEM by writing itemHeight. There is no window handle here, so the
// control is known by CtlID. A fixed-height list asks once, while it is being created and so
// before WM_INITDIALOG, when data set up by that message does not exist yet; a variable-height
// list asks per item.
typedef struct tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

// Used to place items in a sorted owner-drawn list that keeps no strings. The answer is -1, 0 or 1
// as the first item sorts before, equal to or after the second. An item still being inserted has
// no index, so compare by the itemData values and not by the ids.
typedef struct tagCOMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    ULONG_PTR itemData1;
    UINT itemID2;
    ULONG_PTR itemData2;
    DWORD dwLocaleId;
} COMPAREITEMSTRUCT, *PCOMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;

// ---- hooks: only the computer-based-training hook of the calling thread, which hears of each
// window the thread makes (HCBT_CREATEWND) before its first message; nonzero refuses it. Each
// hook of the thread is called, newest first.
DECLARE_HANDLE(HHOOK);
typedef LRESULT(CALLBACK *HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
#define WH_CBT 5
#define HCBT_CREATEWND 3
// For HCBT_CREATEWND, wParam is the handle of the new window and lParam points here. The window
// has not had its first message yet, so its own procedure has set up no state that a hook could
// rely on.
typedef struct tagCBT_CREATEWNDA {
    CREATESTRUCTA *lpcs;
    HWND hwndInsertAfter;
} CBT_CREATEWNDA, *LPCBT_CREATEWNDA;
// Keep the returned handle, since UnhookWindowsHookEx needs it. A hook meant for a single dialog
// has to be removed afterwards, or it goes on hearing of later windows of the thread.
TVX_EXPORT HHOOK WINAPI SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread);
TVX_EXPORT BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
TVX_EXPORT LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---- painting
typedef struct tagPAINTSTRUCT {
    // BeginPaint fills this record and EndPaint must get the same one back. The drawing code uses
    // hdc, fErase and rcPaint; the remaining fields belong to the system.
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

// ---- messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
// The length leaves out the terminator while the size given to WM_GETTEXT includes it: for "abc"
// this answers 3 and the buffer needs 4 bytes.
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Belongs to the thread's queue and not to a window, so it does not reach a window procedure. It
// makes GetMessageA return 0, which ends the usual message loop.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_SETTINGCHANGE WM_WININICHANGE
#define WM_FONTCHANGE 0x001D
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_ICONERASEBKGND 0x0027
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_SETICON 0x0080
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
// Comes before WM_CREATE and must be answered with nonzero, or creation fails. At the other end
// WM_NCDESTROY follows WM_DESTROY and is the last message of the window, which makes it the place
// to free an object tied to the handle.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control or menu id, the high word the notification code, and
// lParam the control's window or 0 for a menu. Control 100 reporting EN_CHANGE gives 0x03000064,
// so comparing the whole wParam with an id works only when the code is 0, as for BN_CLICKED.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
// The low word of wParam is an SB_ request code. The high word carries a position only for
// SB_THUMBPOSITION and SB_THUMBTRACK, and has just 16 bits; larger ranges must read nTrackPos
// through SBM_GETSCROLLINFO.
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
// In this group wParam is the DC and lParam the control's window, and the result is the background
// brush. The owner keeps that brush, so it must outlive the message and be deleted by the code
// that made it.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_CAPTURECHANGED 0x0215
#define WM_DROPFILES 0x0233
// From here up to WM_APP the numbers are private to a window class, and the same value means
// different things to different classes: WM_USER + 0 is DM_GETDEFID to a dialog. Messages an
// application sends across classes should start at WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

// ---- window styles
#define WS_OVERLAPPED 0x00000000L
// This is the top bit of 32, so a style held in a LONG, as in CREATESTRUCTA, is negative for a
// popup. Test it with & and not by comparing sizes.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. A window with only a border also gives a nonzero result for
// style & WS_CAPTION, so compare the masked value with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. On a child control the bit
// means grouping or tab order, on a top-level window the caption button.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// The sum of WS_CAPTION, WS_SYSMENU, WS_THICKFRAME and the two box styles: 0xC00000 + 0x80000 +
// 0x40000 + 0x20000 + 0x10000 = 0xCF0000.
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_APPWINDOW 0x00040000L
// The smallest int, which no real coordinate uses. The cast is needed because the bare constant is
// unsigned.
#define CW_USEDEFAULT ((int)0x80000000)

// ---- window longs and class longs
#define GWLP_WNDPROC (-4)
// Negative indexes name values the system keeps for each window; indexes from 0 up are byte
// offsets into the cbWndExtra bytes. The GWL_ names give the same index as the GWLP_ ones, but a
// pointer or handle has to go through the LongPtr calls, since a LONG holds 32 bits.
#define GWL_WNDPROC GWLP_WNDPROC
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_ID GWLP_ID
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_USERDATA GWLP_USERDATA
#define DWLP_MSGRESULT 0
// The dialog offsets are laid out for 8-byte values: the message result at 0, the procedure at 8
// and the user value at 16. Replacing them with literal numbers would break where pointers have
// another size.
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DWL_MSGRESULT DWLP_MSGRESULT
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCL_HCURSOR GCLP_HCURSOR
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCLP_HICONSM (-34)

// Commands, not flags: they cannot be combined. SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE and
// SW_SHOWNA show a window without taking activation from the current one.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// The SWP_NO flags switch parts of SetWindowPos off, so a flags value of 0 moves, sizes, reorders
// and activates at once. To change only the size, pass SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
// which is 0x0016.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
// Special handles get their meaning from the parameter they are passed in: HWND_TOP and
// HWND_DESKTOP are both 0. The LONG_PTR cast below widens -1 and -2 to the full width of a
// pointer.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)
#define HWND_BROADCAST ((HWND)0xffff)
#define HWND_DESKTOP ((HWND)0)

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// ---- keys and mouse
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_APPS 0x5D
#define VK_F1 0x70
// Button and key bits in wParam of mouse messages. They are not the VK_ codes: shift is 0x0004
// here and 0x10 there.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// ---- buttons
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
// Button types are numbers in the low four bits, not flags: BS_AUTOCHECKBOX (3) contains the bits
// of BS_CHECKBOX (2). Mask first and compare for equality; BS_PUSHLIKE lies outside the mask and
// is tested on its own.
#define BS_TYPEMASK 0x0000000FL
#define BS_PUSHLIKE 0x00001000L
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// ---- edit controls
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L
// The return value packs start and end into 16 bits each, so longer texts need the pointers passed
// in wParam and lParam. The end is the position after the last selected character; equal values
// mean just a caret.
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_FMTLINES 0x00C8
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Comes after the text has changed and been displayed, while EN_UPDATE comes before the display.
// Setting a single-line edit's text from code raises it too, so a handler that writes to its own
// control needs a guard against re-entry.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

// ---- list boxes
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
// An owner-drawn list without this style stores the pointer given to LB_ADDSTRING as the item's
// data instead of copying the text, so the caller must keep that memory alive. CBS_HASSTRINGS does
// the same for combo boxes.
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NOSEL 0x4000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
// The argument order differs from LB_SETCURSEL: here wParam is the on or off flag and lParam the
// index, with -1 for all items. This one is for multiple-selection lists, LB_SETCURSEL for
// single-selection ones.
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
// There is no size argument, so the buffer must already hold the LB_GETTEXTLEN result plus one for
// the terminator. CB_GETLBTEXT has the same rule.
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9
#define LB_OKAY 0
// Index 0 is a valid item, so results must be compared with LB_ERR and not tested for zero.
// LB_GETCURSEL also answers it when nothing is selected.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// ---- combo boxes
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// The kind of combo box is a number in the low two bits: 3 here is not CBS_SIMPLE and CBS_DROPDOWN
// together. Mask with 3 before comparing.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_SETEXTENDEDUI 0x0155
#define CB_GETEXTENDEDUI 0x0156
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// This is -1, while the list box's LBN_ERRSPACE is -2, so the two notifications cannot share one
// constant.
#define CBN_ERRSPACE (-1)
// Sent before the edit field shows the new choice, so a handler should use CB_GETCURSEL and
// CB_GETLBTEXT; reading the combo box's window text can still give the old one.
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---- scroll bars
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
// These choose a bar, while the SB_ names from SB_LINEUP on are request codes. The values overlap,
// as SB_HORZ and SB_LINEUP are both 0, so only the context tells them apart.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Leaves out SIF_DISABLENOSCROLL, which is an option and not a field: 0x01 | 0x02 | 0x04 | 0x10 =
// 0x17.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// ---- up-down (spin) controls
#define UPDOWN_CLASSA "msctls_updown32"
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
// Packs both limits into lParam as 16-bit values, upper limit in the low word and lower limit in
// the high word: 0 to 100 is 0x00000064. UDM_SETRANGE32 takes the lower limit in wParam and the
// upper in lParam. With the upper below the lower, the up arrow decreases the value.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
// The subtraction wraps in unsigned arithmetic to match the UINT code of NMHDR. UDN_DELTAPOS is
// therefore -722 seen as 0xFFFFFD2E, and should be compared as unsigned.
#define UDN_FIRST (0U - 721)
#define UDN_DELTAPOS (UDN_FIRST - 1)

// ---- statics
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_SIMPLE 0x0000000BL
#define SS_BITMAP 0x0000000EL
#define SS_NOTIFY 0x00000100L
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// ---- dialogs
#define DS_3DLOOK 0x0004L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CONTEXTHELP 0x2000L
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// DM_GETDEFID puts this in the high word and the id in the low word: a default button with id 1
// answers 0x534B0001. With no default button the result is 0, so check the high word before using
// the id.
#define DC_HASDEFID 0x534B
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- cursors, icons, metrics, colours
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// Predefined cursors and icons are loaded with a NULL instance. The numbers overlap, as IDC_ARROW
// and IDI_APPLICATION are both 32512; LoadCursorA or LoadIconA decides which kind is meant.
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_DBCSENABLED 42
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_MIDEASTENABLED 74
#define SM_CMONITORS 80

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

// ---- errors the window calls leave for GetLastError (the others are kernel32's)
#define ERROR_INVALID_WINDOW_HANDLE 1400L
// Set when WS_CHILD is asked for without a parent window.
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L

// ---- window classes and windows
TVX_EXPORT ATOM WINAPI RegisterClassA(const WNDCLASSA *wc);
TVX_EXPORT BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance);
TVX_EXPORT int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int size);
// For a WS_CHILD window the menu argument is the control id cast to HMENU. The window procedure
// already runs during this call, so a variable that is to receive the result is not yet set when
// WM_CREATE arrives. NULL means failure.
TVX_EXPORT HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                       DWORD style, int x, int y, int width, int height,
                                       HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#define CreateWindowA(c, n, s, x, y, w, h, p, m, i, l)                                             \
    CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, l)
TVX_EXPORT BOOL WINAPI DestroyWindow(HWND hwnd);
TVX_EXPORT BOOL WINAPI IsWindow(HWND hwnd);
TVX_EXPORT BOOL WINAPI IsChild(HWND parent, HWND hwnd);
TVX_EXPORT HWND WINAPI GetParent(HWND hwnd);
TVX_EXPORT HWND WINAPI GetDesktopWindow(void);
TVX_EXPORT HWND WINAPI GetDlgItem(HWND dialog, int id);
TVX_EXPORT int WINAPI GetDlgCtrlID(HWND hwnd);
TVX_EXPORT LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index);
// Returns the previous value, which may properly be 0. To tell that from failure, clear the last
// error before the call and read GetLastError after it.
TVX_EXPORT LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
TVX_EXPORT LONG WINAPI GetWindowLongA(HWND hwnd, int index);
TVX_EXPORT LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
// Changes the class, so windows sharing it are affected and not just the one whose handle is
// passed.
TVX_EXPORT DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value);
// A subclass procedure passes messages on to the one it replaced through this call. The value read
// from GWLP_WNDPROC may be a special handle instead of a code address, so it should not be called
// directly.
TVX_EXPORT LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
TVX_EXPORT LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The result tells whether the window was disabled before, not whether the call worked. ShowWindow
// likewise answers the earlier visibility.
TVX_EXPORT BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
TVX_EXPORT BOOL WINAPI IsWindowEnabled(HWND hwnd);
TVX_EXPORT BOOL WINAPI ShowWindow(HWND hwnd, int command);
TVX_EXPORT BOOL WINAPI IsWindowVisible(HWND hwnd);
// A window marked by InvalidateRect gets WM_PAINT from UpdateWindow; BeginPaint unmarks it. The
// paint DC is a DC of the screen (no pixels are drawn for windows) and rcPaint the client area.
TVX_EXPORT BOOL WINAPI UpdateWindow(HWND hwnd);
TVX_EXPORT BOOL WINAPI InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);
TVX_EXPORT HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
TVX_EXPORT BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *paint);
// A window is iconic from SW_MINIMIZE (or SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE) until
// SW_RESTORE (or SW_SHOWNORMAL, SW_SHOWMAXIMIZED).
TVX_EXPORT BOOL WINAPI IsIconic(HWND hwnd);
TVX_EXPORT BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
TVX_EXPORT BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);
// TRUE when the point lies in the rectangle: left and top edges inside, right and bottom outside.
TVX_EXPORT BOOL WINAPI PtInRect(const RECT *rect, POINT point);
TVX_EXPORT BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
TVX_EXPORT BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy,
                                    UINT flags);
TVX_EXPORT BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point);
TVX_EXPORT BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point);
// A RECT can be converted as two points by passing a count of 2. The result packs the applied
// offset into two words, so 0 can simply mean that the origins coincide.
TVX_EXPORT int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
TVX_EXPORT HWND WINAPI SetFocus(HWND hwnd);
TVX_EXPORT HWND WINAPI GetActiveWindow(void);
TVX_EXPORT HWND WINAPI SetCapture(HWND hwnd);
TVX_EXPORT BOOL WINAPI ReleaseCapture(void);
TVX_EXPORT HWND WINAPI GetCapture(void);

// ---- messages and the queue
TVX_EXPORT LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
#define SendMessage SendMessageA
// Returns before the message is handled, so pointers in wp or lp must stay valid until then; the
// address of a local variable is suitable for SendMessageA only.
TVX_EXPORT BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
#define PostMessage PostMessageA
TVX_EXPORT BOOL WINAPI PostThreadMessageA(DWORD thread, UINT msg, WPARAM wp, LPARAM lp);
// Returns 0 for WM_QUIT and -1 on error, so a loop that tests only for nonzero would go on with an
// unfilled record after a failure.
TVX_EXPORT BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last);
TVX_EXPORT BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Call it before DispatchMessageA: it posts the WM_CHAR for a key press and leaves the key message
// itself unchanged.
TVX_EXPORT BOOL WINAPI TranslateMessage(const MSG *msg);
TVX_EXPORT LRESULT WINAPI DispatchMessageA(const MSG *msg);
// With a window, reusing an id replaces the running timer. With a NULL window a new id is chosen
// and returned, and KillTimer needs that one.
TVX_EXPORT UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
TVX_EXPORT BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);
TVX_EXPORT UINT WINAPI RegisterWindowMessageA(LPCSTR name);
// A key that is down sets the high bit, which makes the SHORT negative; the low bit is the toggle
// state. Test for < 0, because nonzero can also mean a toggled key that is up.
TVX_EXPORT SHORT WINAPI GetKeyState(int key);
TVX_EXPORT SHORT WINAPI GetAsyncKeyState(int key);

// ---- cursors and system information
TVX_EXPORT HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
TVX_EXPORT HCURSOR WINAPI SetCursor(HCURSOR cursor);
TVX_EXPORT HCURSOR WINAPI GetCursor(void);
TVX_EXPORT int WINAPI GetSystemMetrics(int index);
// The colour of a system colour index of the classic scheme; 0 for an unknown index.
TVX_EXPORT DWORD WINAPI GetSysColor(int index);
// The system owns this brush, so the caller must not delete it.
TVX_EXPORT HBRUSH WINAPI GetSysColorBrush(int index);

// ---- the display: no pixels are drawn for windows, so every window's DC (and the desktop's,
// and GetDC(NULL)) is a DC of the screen in its default state
TVX_EXPORT HDC WINAPI GetDC(HWND hwnd);
// Pairs with GetDC. A DC from BeginPaint is given back through EndPaint instead.
TVX_EXPORT int WINAPI ReleaseDC(HWND hwnd, HDC dc);

#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETWORKAREA 0x0030
#define SPI_GETFONTSMOOTHING 0x004A
#define SPI_SETFONTSMOOTHING 0x004B
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002

#if __has_include("win32/gdi32.h")
} // extern "C"
#include "win32/gdi32.h"
extern "C" {
typedef struct tagNONCLIENTMETRICSA {
    // Set to sizeof(NONCLIENTMETRICSA) before SPI_GETNONCLIENTMETRICS, because a different size is
    // refused.
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTA lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTA lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTA lfMenuFont;
    LOGFONTA lfStatusFont;
    LOGFONTA lfMessageFont;
} NONCLIENTMETRICSA, *LPNONCLIENTMETRICSA;
#endif

// Font smoothing is on until set otherwise (for the current platform root). The non-client
// metrics are those of the classic look, with 8-point Tahoma (lfHeight -11) for every font;
// cbSize must be the record's size. The work area is the whole screen.
TVX_EXPORT BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
TVX_EXPORT BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

// Draws the dotted focus rectangle (it inverts: drawing it twice removes it).
TVX_EXPORT BOOL WINAPI DrawFocusRect(HDC dc, const RECT *rect);

// ---- icons: a handle stands for (module, id); WM_SETICON keeps one per size and answers the
// previous one, WM_GETICON reads it back. DrawIcon draws nothing (no pixels for windows) and
// is recorded, as WinHelpA is.
#define ICON_SMALL 0
#define ICON_BIG 1
#define WM_GETICON 0x007F
TVX_EXPORT HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
TVX_EXPORT BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_FINDER 0x000B
TVX_EXPORT BOOL WINAPI WinHelpA(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);

// The system uses the low four bits of wParam in WM_SYSCOMMAND, so mask with 0xFFF0 before
// comparing: 0xF063 & 0xFFF0 is SC_CLOSE.
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// ---- dialogs
TVX_EXPORT INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent,
                                          DLGPROC proc, LPARAM param);
#define DialogBoxA(i, n, p, f) DialogBoxParamA(i, n, p, f, 0)
// Returns at once with the window, while DialogBoxParamA runs until EndDialog supplies its result.
// A dialog made here is closed with DestroyWindow, not with EndDialog.
TVX_EXPORT HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent,
                                          DLGPROC proc, LPARAM param);
TVX_EXPORT BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
TVX_EXPORT BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
TVX_EXPORT LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp);
TVX_EXPORT UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
TVX_EXPORT BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
// An invalid number gives 0, the same as a real zero, and only *translated tells them apart.
// isSigned decides whether a leading minus is accepted; the signed value then comes back in the
// UINT and must be cast to int.
TVX_EXPORT UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned);
TVX_EXPORT BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
TVX_EXPORT BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
TVX_EXPORT UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
// Clears the buttons with ids from first to last and checks the given one, so the ids of a radio
// group should be consecutive and not include other controls.
TVX_EXPORT BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check);

} // extern "C"
