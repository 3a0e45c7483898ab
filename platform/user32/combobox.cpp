// The combo box: simple, drop-down and drop-down list, with its list, edit text and selection,
// the drop-down state, and notifications in the order Windows sends them.
#include <algorithm>
#include <optional>

#include "item_list.h"
#include "owner_draw.h"
#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

struct ComboState : OwnerDrawnState {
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
bool owner_drawn(DWORD style) {
    return style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
}
bool stores_strings(DWORD style) {
    return !owner_drawn(style) || (style & CBS_HASSTRINGS);
}

// An owner-drawn combo box sends its draw, measure and compare requests to its own window, so
// that a subclass sees them first; its class procedure passes them on to the parent.
OwnerDraw owner_draw(HWND h, DWORD style) {
    if (!owner_drawn(style))
        return {};
    return {h, h, ODT_COMBOBOX, UINT(GetDlgCtrlID(h))};
}

RowLayout rows(const ComboState &s, DWORD style) {
    return {s.top, s.itemHeight, (style & CBS_OWNERDRAWVARIABLE) != 0};
}

// The selection field of a drop-down list shows the selected item, drawn by the owner.
void draw_field(HWND h, ComboState &s, DWORD style, UINT action) {
    if (!owner_drawn(style) || has_edit(style) || !IsWindowVisible(h))
        return;
    UINT state = ODS_COMBOBOXEDIT;
    if (GetFocus() == h)
        state |= ODS_SELECTED | ODS_FOCUS;
    if (style & WS_DISABLED)
        state |= ODS_DISABLED;
    int current = s.list.current;
    SIZE size{client_size(h).cx, s.fieldHeight};
    LONG_PTR data = s.list.valid(current) ? s.list.items[size_t(current)].data : 0;
    draw_items(owner_draw(h, style), s.fieldImage, size,
               {{current, action, state, RECT{0, 0, size.cx, size.cy}, data}});
}

// The open list draws its visible ones of `items`, the selected one highlighted.
void draw_list(HWND h, ComboState &s, DWORD style, const std::vector<int> &items, UINT action) {
    if (!owner_drawn(style) || !s.dropped || !IsWindowVisible(h))
        return;
    draw_rows(owner_draw(h, style), s.listImage, s.list, rows(s, style), client_size(h), items,
              action, [&](int i) { return i == s.list.current ? UINT(ODS_SELECTED) : 0u; });
}

void draw_open_list(HWND h, ComboState &s, DWORD style) {
    draw_list(h, s, style, every_item(s.list), ODA_DRAWENTIRE);
}

void paint(HWND h, ComboState &s, DWORD style) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    draw_field(h, s, style, ODA_DRAWENTIRE);
    draw_open_list(h, s, style);
    EndPaint(h, &ps);
}

void select_item(ComboState &s, int index) {
    s.list.current = s.list.valid(index) ? index : -1;
    s.edit = s.list.current >= 0 ? s.list.items[size_t(s.list.current)].text : std::string();
    s.selStart = 0;
    s.selEnd = int(s.edit.size());
}

// A new selection: the field shows the new item, the open list moves its highlight.
void set_current(HWND h, ComboState &s, DWORD style, int index) {
    int old = s.list.current;
    select_item(s, index);
    if (old == s.list.current)
        return;
    draw_list(h, s, style, {old, s.list.current}, ODA_SELECT);
    draw_field(h, s, style, ODA_DRAWENTIRE);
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
    draw_open_list(h, s, style);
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

ItemStyle item_style(HWND h, const ComboState &s, DWORD style) {
    return {stores_strings(style),
            (style & CBS_SORT) != 0,
            true,
            owner_draw(h, style),
            (style & CBS_OWNERDRAWVARIABLE) != 0,
            s.itemHeight};
}

// The list: its selection, the drop-down, the item heights and the top index.
std::optional<LRESULT> list_message(HWND h, ComboState &s, DWORD style, UINT msg, WPARAM wp,
                                    LPARAM lp) {
    switch (msg) {
    case CB_SETCURSEL:
        set_current(h, s, style, int(wp));
        return s.list.current < 0 ? CB_ERR : s.list.current;
    case CB_GETCURSEL:
        return s.list.current;
    case CB_SELECTSTRING: {
        int i = s.list.find(LONG_PTR(int(wp)), reinterpret_cast<const char *>(lp), false);
        if (i < 0)
            return CB_ERR;
        set_current(h, s, style, i);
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
        if (int(wp) == -1)
            s.fieldHeight = LOWORD(lp);
        else if (!(style & CBS_OWNERDRAWVARIABLE))
            s.itemHeight = LOWORD(lp);
        else if (s.list.valid(LONG_PTR(int(wp))))
            s.list.items[wp].height = LOWORD(lp);
        else
            return CB_ERR;
        return 0;
    case CB_GETITEMHEIGHT:
        if (int(wp) == -1)
            return s.fieldHeight;
        if (!(style & CBS_OWNERDRAWVARIABLE))
            return s.itemHeight;
        return s.list.valid(LONG_PTR(int(wp))) ? row_height(s.list, rows(s, style), int(wp))
                                               : CB_ERR;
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
LRESULT set_text(HWND h, ComboState &s, DWORD style, LPARAM lp) {
    const char *text = lp ? reinterpret_cast<const char *>(lp) : "";
    if (!has_edit(style)) {
        int i = s.list.find(-1, text, true);
        if (i < 0)
            return CB_ERR;
        set_current(h, s, style, i);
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
std::optional<LRESULT> edit_message(HWND h, ComboState &s, DWORD style, UINT msg, WPARAM wp,
                                    LPARAM lp) {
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
        return set_text(h, s, style, lp);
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
    set_current(h, s, style, int(index));
    notify_parent(h, CBN_SELENDOK);
    close_up(h, s);
    notify_parent(h, CBN_SELCHANGE);
    return 0;
}

// Arrow keys on the closed control change the selection at once.
LRESULT user_select(HWND h, ComboState &s, DWORD style, WPARAM index) {
    if (!s.list.valid(LONG_PTR(index)))
        return CB_ERR;
    if (GetFocus() != h)
        SetFocus(h);
    set_current(h, s, style, int(index));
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
        return user_select(h, s, style, wp);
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

// An owner-drawn combo box asks the height of its field (itemID -1) at creation, and of its
// items too when they all have one height.
void measure_fixed(HWND h, ComboState &s, DWORD style) {
    if (!owner_drawn(style))
        return;
    OwnerDraw od = owner_draw(h, style);
    int width = client_size(h).cx;
    s.fieldHeight = measure_item(od, -1, 0, width, s.fieldHeight);
    if (!(style & CBS_OWNERDRAWVARIABLE))
        s.itemHeight = measure_item(od, 0, 0, width, s.itemHeight);
}

// A typed character: an owner-drawn combo box without strings asks its own window which item it
// selects (WM_CHARTOITEM; below 0: none). Backspace and other control characters are keys.
void type_char(HWND h, ComboState &s, DWORD style, WPARAM c) {
    if (stores_strings(style) || c < 32)
        return;
    LRESULT item = SendMessageA(h, WM_CHARTOITEM, MAKEWPARAM(WORD(c), WORD(s.list.current)),
                                reinterpret_cast<LPARAM>(h));
    if (item >= 0 && s.list.valid(item)) {
        set_current(h, s, style, int(item));
        notify_parent(h, CBN_SELCHANGE);
    }
}

// Focus, painting, keys, the owner-draw requests and the dialog manager's question.
LRESULT window_message(HWND h, ComboState &s, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        measure_fixed(h, s, style);
        return 0;
    case WM_PAINT:
        paint(h, s, style);
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM: {
        HWND parent = GetParent(h);
        return parent ? SendMessageA(parent, msg, wp, lp) : 0;
    }
    case WM_CHARTOITEM:
        return -1;
    case WM_CHAR:
        type_char(h, s, style, wp);
        return 0;
    case WM_SETFOCUS:
        draw_field(h, s, style, ODA_FOCUS);
        notify_parent(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        close_up(h, s);
        draw_field(h, s, style, ODA_FOCUS);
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
    if (auto answer =
            answer_item_message(h, s->list, kItemCodes, item_style(h, *s, style), msg, wp, lp))
        return *answer;
    if (auto answer = list_message(h, *s, style, msg, wp, lp))
        return *answer;
    if (auto answer = edit_message(h, *s, style, msg, wp, lp))
        return *answer;
    if (auto answer = user_message(h, *s, style, msg, wp, lp))
        return *answer;
    return window_message(h, *s, style, msg, wp, lp);
}

} // namespace tvx::ui
