// Buttons: push buttons, check boxes (two and three states) and radio buttons with their groups.
#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

// Runs the window procedures of buttons and static controls. button_proc fetches the window's
// state and current style for each message, and the click messages and the space key all go
// through click(), which updates the check before telling the parent. Auto radio buttons clear
// their group by sending BM_SETCHECK, which notifies nobody. static_proc keeps just an image
// handle, in a window property.
struct ButtonState : ControlState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
};

bool is_radio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Unchecks the other auto radio buttons of the group that holds `h`.
void uncheck_group(HWND h) {
    HWND parent = GetParent(h);
    if (!parent)
        return;
    // The walk is circular and stops on returning to `h`; a button alone in its group gets itself
    // back at once.
    for (HWND other = GetNextDlgGroupItem(parent, h, FALSE); other && other != h;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if ((GetWindowLongA(other, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The parent is told last, so a BN_CLICKED handler that asks for BM_GETCHECK sees the new state.
// Types outside the switch only notify.
void click(HWND h, ButtonState &s, DWORD style) {
    if (style & WS_DISABLED)
        return;
    if (GetFocus() != h && (style & WS_TABSTOP))
        SetFocus(h);
    switch (style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0.
        s.check = (s.check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        s.check = BST_CHECKED;
        uncheck_group(h);
        break;
    }
    notify_parent(h, BN_CLICKED);
}

} // namespace

LRESULT CALLBACK button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<ButtonState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    switch (msg) {
    case BM_GETCHECK:
        return s->check;
    case BM_SETCHECK:
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            return 0;
        // Two-state types store any nonzero value as 1, so 2 becomes 1; three-state types wrap, so
        // 5 becomes 2.
        s->check = (type == BS_3STATE || type == BS_AUTO3STATE) ? UINT(wp) % 3 : (wp ? 1u : 0u);
        return 0;
    case BM_GETSTATE:
        return LRESULT(s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0));
    case BM_SETSTATE:
        s->pushed = wp != 0;
        return 0;
    case BM_SETSTYLE:
        // Replaces the type bits alone; the other style bits survive.
        SetWindowLongA(h, GWL_STYLE, LONG((style & ~BS_TYPEMASK) | (wp & BS_TYPEMASK)));
        return 0;
    case BM_CLICK:
    case TVXM_USER_CLICK:
        click(h, *s, style);
        return 0;
    case WM_CHAR:
        if (wp == ' ')
            click(h, *s, style);
        return 0;
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (is_radio(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

LRESULT CALLBACK static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case STM_SETICON:
    case STM_SETIMAGE: {
        // Icon and image messages share one property. The previous handle goes back to the sender,
        // and nothing here frees it.
        HANDLE old = GetPropA(h, "tvx.image");
        SetPropA(h, "tvx.image", reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : lp));
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(GetPropA(h, "tvx.image"));
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case TVXM_USER_CLICK:
        if (GetWindowLongA(h, GWL_STYLE) & SS_NOTIFY)
            notify_parent(h, 0); // STN_CLICKED
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace tvx::ui
