// The headless user interface: dialog templates for module resources, the script of user
// actions that modal loops run when idle, and what a simulated user can do to a control.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/types.h"

// One control of a dialog template; position and size in dialog units.
struct TvxDialogItem {
    int id;
    const char *className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", ...
    const char *text;
    DWORD style; // WS_CHILD | WS_VISIBLE are added
    short x, y, cx, cy;
    DWORD exStyle;
};

struct TvxDialogTemplate {
    DWORD style;
    short x, y, cx, cy;
    const char *caption;
    const char *fontName; // with DS_SETFONT
    WORD pointSize;
    const TvxDialogItem *items;
    size_t itemCount;
    DWORD exStyle;
};

// Private messages through which a simulated user acts on a control; each control answers
// them by changing its state and notifying its parent as a real user action would.
#define TVXM_FIRST 0x7F00
#define TVXM_USER_CLICK (TVXM_FIRST + 0)    // buttons
#define TVXM_USER_TYPE (TVXM_FIRST + 1)     // edit, combo edit: lParam = const char* typed
#define TVXM_USER_SELECT (TVXM_FIRST + 2)   // list, combo: wParam = index, lParam = MK_ keys
#define TVXM_USER_DROPDOWN (TVXM_FIRST + 3) // combo
#define TVXM_USER_PICK (TVXM_FIRST + 4)     // combo: wParam = index picked in the drop-down
#define TVXM_USER_CANCEL (TVXM_FIRST + 5)   // combo: closes the drop-down without a pick
#define TVXM_USER_SCROLL (TVXM_FIRST + 6)   // scroll bar: wParam = SB_ code, lParam = position
#define TVXM_USER_SPIN (TVXM_FIRST + 7)     // up-down: wParam = delta (signed)
#define TVXM_USER_DBLCLK (TVXM_FIRST + 8)   // list: wParam = index

// A focus rectangle drawn with DrawFocusRect.
struct TvxFocusRect {
    HDC dc;
    RECT rect;
};

// The image an owner-drawn control's items were drawn on: 0x00RRGGBB pixels, rows top down.
struct TvxItemImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A call of DrawIcon or WinHelpA, as recorded.
struct TvxIconDraw {
    HDC dc;
    int x, y;
    HICON icon;
};
struct TvxHelpCall {
    HWND window;
    std::string file;
    UINT command;
    ULONG_PTR data;
};

namespace tvx::ui {

// The image of an owner-drawn list box's items or a combo box's list, or with `field` of a
// combo box's selection field; empty when none was drawn.
TVX_EXPORT TvxItemImage item_image(HWND control, bool field = false);

// The icons drawn and the help calls made since the last reset, in order.
TVX_EXPORT std::vector<TvxIconDraw> drawn_icons();
TVX_EXPORT std::vector<TvxHelpCall> help_calls();

// The focus rectangles drawn since the last reset, in order.
TVX_EXPORT std::vector<TvxFocusRect> focus_rects();
TVX_EXPORT void clear_focus_rects();

// How many times MessageBeep sounded since the last reset.
TVX_EXPORT int beep_count();
TVX_EXPORT void reset_beep_count();

// Queues an action that a modal loop runs the next time it has no message to handle.
TVX_EXPORT void push_action(std::function<void()> action);
// Runs the next queued action; false when there is none.
TVX_EXPORT bool run_next_action();
TVX_EXPORT size_t pending_actions();
// Drops queued actions and the keyboard state; closes the windows left open.
TVX_EXPORT void reset();

// The dialog that a user would be looking at: the innermost modal dialog, else the active window.
TVX_EXPORT HWND current_dialog();
// Sets the state of a key as GetKeyState and GetAsyncKeyState report it.
TVX_EXPORT void set_key_state(int vk, bool down);
// Presses a key in a dialog: Enter, Escape and Tab act as the dialog manager does; other keys go
// to the focus window as WM_KEYDOWN, then at once the WM_CHAR of a character or backspace, then
// WM_KEYUP.
TVX_EXPORT void press_key(HWND dialog, int vk);

// Files dropped on a window (WM_DROPFILES with an HDROP the window frees with DragFinish).
TVX_EXPORT void drop_files(HWND target, const std::vector<std::string> &files, POINT at);

// Answers of the common file dialog: a path (empty means cancel).
TVX_EXPORT void push_file_dialog_answer(const std::string &path);
// An answer of several files of one folder, in the order chosen (empty means cancel).
TVX_EXPORT void push_file_dialog_selection(const std::vector<std::string> &paths);

} // namespace tvx::ui
