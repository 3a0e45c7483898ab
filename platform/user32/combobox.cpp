// The combo box: simple, drop-down and drop-down list, with its list, edit text and selection,
// the drop-down state, and notifications in the order Windows sends them.
#include <algorithm>
#include <optional>

#include "item_list.h"
#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

struct ComboState : ControlState {
    ItemList list;
    std::string edit;
    int selStart = 0, selEnd = 0;
    int limit = 0x7FFFFFFE;
    bool dropped = false;
    bool extendedUi = false;
    int itemHeight = 16, fieldHeight = 18;
    int top = 0;
};

int kind(DWORD style) {
    return int(style & 3);
}
bool has_edit(DWORD style) {
    return kind(style) != CBS_DROPDOWNLIST;
}
bool stores_strings(DWORD style) {
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

void set_current(ComboState &s, int index) {
    s.list.current = s.list.valid(index) ? index : -1;
    s.edit = s.list.current >= 0 ? s.list.items[size_t(s.list.current)].text : std::string();
    s.selStart = 0;
    s.selEnd = int(s.edit.size());
}

void close_up(HWND h, ComboState &s) {
    if (!s.dropped)
        return;
    s.dropped = false;
    notify_parent(h, CBN_CLOSEUP);
}

void drop_down(HWND h, ComboState &s, DWORD style) {
    if (s.dropped || kind(style) == CBS_SIMPLE)
        return;
    notify_parent(h, CBN_DROPDOWN);
    s.dropped = true;
}

void type_text(HWND h, ComboState &s, const char *text) {
    for (const char *p = text; p && *p; ++p) {
        std::string next = s.edit.substr(0, size_t(s.selStart)) + *p +
                           s.edit.substr(size_t(std::min<int>(s.selEnd, int(s.edit.size()))));
        if (int(next.size()) > s.limit)
            break;
        s.edit = next;
        s.selStart = s.selEnd = s.selStart + 1;
        notify_parent(h, CBN_EDITUPDATE);
        notify_parent(h, CBN_EDITCHANGE);
    }
}

// The combo box's spelling of the item messages it shares with the list box.
const ItemMessageCodes kItemCodes = {{{{CB_ADDSTRING, ItemMessage::Add},
                                       {CB_INSERTSTRING, ItemMessage::Insert},
                                       {CB_DELETESTRING, ItemMessage::Delete},
                                       {CB_RESETCONTENT, ItemMessage::Reset},
                                       {CB_GETCOUNT, ItemMessage::Count},
                                       {CB_GETLBTEXT, ItemMessage::Text},
                                       {CB_GETLBTEXTLEN, ItemMessage::TextLength},
                                       {CB_SETITEMDATA, ItemMessage::SetData},
                                       {CB_GETITEMDATA, ItemMessage::GetData},
                                       {CB_FINDSTRING, ItemMessage::Find},
                                       {CB_FINDSTRINGEXACT, ItemMessage::FindExact}}},
                                     CB_ERR,
                                     CB_ERRSPACE,
                                     UINT(CBN_ERRSPACE)};

ItemStyle item_style(DWORD style) {
    return {stores_strings(style), (style & CBS_SORT) != 0, true};
}

// The list: its selection, the drop-down, the item heights and the top index.
std::optional<LRESULT> list_message(HWND h, ComboState &s, DWORD style, UINT msg, WPARAM wp,
                                    LPARAM lp) {
    switch (msg) {
    case CB_SETCURSEL:
        set_current(s, int(wp));
        return s.list.current < 0 ? CB_ERR : s.list.current;
    case CB_GETCURSEL:
        return s.list.current;
    case CB_SELECTSTRING: {
        int i = s.list.find(LONG_PTR(int(wp)), reinterpret_cast<const char *>(lp), false);
        if (i < 0)
            return CB_ERR;
        set_current(s, i);
        return i;
    }
    case CB_SHOWDROPDOWN:
        if (wp)
            drop_down(h, s, style);
        else
            close_up(h, s);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped;
    case CB_SETITEMHEIGHT:
        if (LOWORD(lp) == 0 || LOWORD(lp) > 255)
            return CB_ERR;
        (int(wp) == -1 ? s.fieldHeight : s.itemHeight) = LOWORD(lp);
        return 0;
    case CB_GETITEMHEIGHT:
        return int(wp) == -1 ? s.fieldHeight : s.itemHeight;
    case CB_SETEXTENDEDUI:
        s.extendedUi = wp != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s.extendedUi;
    case CB_SETTOPINDEX:
        if (!s.list.valid(LONG_PTR(int(wp))))
            return CB_ERR;
        s.top = int(wp);
        return 0;
    case CB_GETTOPINDEX:
        return s.top;
    default:
        return std::nullopt;
    }
}

// A drop-down list has no edit field: setting its text selects the item of that text.
LRESULT set_text(ComboState &s, DWORD style, LPARAM lp) {
    const char *text = lp ? reinterpret_cast<const char *>(lp) : "";
    if (!has_edit(style)) {
        int i = s.list.find(-1, text, true);
        if (i < 0)
            return CB_ERR;
        set_current(s, i);
        return TRUE;
    }
    s.edit = text;
    s.selStart = s.selEnd = 0;
    return TRUE;
}

LRESULT set_edit_selection(ComboState &s, LPARAM lp) {
    int n = int(s.edit.size());
    int a = SHORT(LOWORD(lp)), b = SHORT(HIWORD(lp));
    s.selStart = a < 0 ? n : std::min(a, n);
    s.selEnd = b < 0 ? n : std::min(b, n);
    return TRUE;
}

LRESULT get_edit_selection(const ComboState &s, WPARAM start, LPARAM end) {
    if (start)
        *reinterpret_cast<DWORD *>(start) = DWORD(s.selStart);
    if (end)
        *reinterpret_cast<DWORD *>(end) = DWORD(s.selEnd);
    return MAKELONG(s.selStart, s.selEnd);
}

// The edit field: its text, limit and selection.
std::optional<LRESULT> edit_message(ComboState &s, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CB_LIMITTEXT:
        if (!has_edit(style))
            return CB_ERR;
        s.limit = wp ? int(wp) : 0x7FFFFFFE;
        return TRUE;
    case CB_SETEDITSEL:
        return has_edit(style) ? set_edit_selection(s, lp) : CB_ERR;
    case CB_GETEDITSEL:
        return has_edit(style) ? get_edit_selection(s, wp, lp) : CB_ERR;
    case WM_SETTEXT:
        return set_text(s, style, lp);
    case WM_GETTEXT:
        return copy_text(s.edit, wp, lp);
    case WM_GETTEXTLENGTH:
        return LRESULT(s.edit.size());
    default:
        return std::nullopt;
    }
}

// A pick in the open list: the choice is confirmed, the list closes, then the change.
LRESULT user_pick(HWND h, ComboState &s, DWORD style, WPARAM index) {
    if (!s.list.valid(LONG_PTR(index)))
        return CB_ERR;
    if (!s.dropped && kind(style) != CBS_SIMPLE)
        drop_down(h, s, style);
    set_current(s, int(index));
    notify_parent(h, CBN_SELENDOK);
    close_up(h, s);
    notify_parent(h, CBN_SELCHANGE);
    return 0;
}

// Arrow keys on the closed control change the selection at once.
LRESULT user_select(HWND h, ComboState &s, WPARAM index) {
    if (!s.list.valid(LONG_PTR(index)))
        return CB_ERR;
    if (GetFocus() != h)
        SetFocus(h);
    set_current(s, int(index));
    notify_parent(h, CBN_SELCHANGE);
    return 0;
}

// What a simulated user does.
std::optional<LRESULT> user_message(HWND h, ComboState &s, DWORD style, UINT msg, WPARAM wp,
                                    LPARAM lp) {
    switch (msg) {
    case TVXM_USER_DROPDOWN:
        if (GetFocus() != h)
            SetFocus(h);
        drop_down(h, s, style);
        return 0;
    case TVXM_USER_PICK:
        return user_pick(h, s, style, wp);
    case TVXM_USER_CANCEL:
        if (!s.dropped)
            return 0;
        notify_parent(h, CBN_SELENDCANCEL);
        close_up(h, s);
        return 0;
    case TVXM_USER_SELECT:
        return user_select(h, s, wp);
    case TVXM_USER_TYPE:
        if (!has_edit(style))
            return 0;
        if (GetFocus() != h)
            SetFocus(h);
        type_text(h, s, reinterpret_cast<const char *>(lp));
        return 0;
    default:
        return std::nullopt;
    }
}

// Focus and the dialog manager's question.
LRESULT window_message(HWND h, ComboState &s, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SETFOCUS:
        notify_parent(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        close_up(h, s);
        notify_parent(h, CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (has_edit(style) ? DLGC_HASSETSEL : 0);
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace

LRESULT CALLBACK combobox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<ComboState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    if (msg == CB_RESETCONTENT)
        s->edit.clear(); // the edit text goes with the items
    if (auto answer = answer_item_message(h, s->list, kItemCodes, item_style(style), msg, wp, lp))
        return *answer;
    if (auto answer = list_message(h, *s, style, msg, wp, lp))
        return *answer;
    if (auto answer = edit_message(*s, style, msg, wp, lp))
        return *answer;
    if (auto answer = user_message(h, *s, style, msg, wp, lp))
        return *answer;
    return window_message(h, *s, style, msg, wp, lp);
}

} // namespace tvx::ui
