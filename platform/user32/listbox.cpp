// The list box: strings with item data, single, multiple and extended selection, tab stops,
// the top index and item rectangles, and notifications for user actions.
#include <algorithm>
#include <optional>

#include "item_list.h"
#include "owner_draw.h"
#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

struct ListBoxState : OwnerDrawnState {
    ItemList list;
    int current = -1; // single selection
    int caret = -1;
    int anchor = -1;
    int top = 0;
    int itemHeight = 16;
    int horizontalExtent = 0;
    std::vector<int> tabStops;
};

bool multi(DWORD style) {
    return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}
bool owner_drawn(DWORD style) {
    return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}
bool stores_strings(DWORD style) {
    return !owner_drawn(style) || (style & LBS_HASSTRINGS);
}

// An owner-drawn list box asks its owner to draw, measure and compare its items.
OwnerDraw owner_draw(HWND h, DWORD style) {
    if (!owner_drawn(style))
        return {};
    return {h, GetParent(h), ODT_LISTBOX, UINT(GetDlgCtrlID(h))};
}

RowLayout rows(const ListBoxState &s, DWORD style) {
    return {s.top, s.itemHeight, (style & LBS_OWNERDRAWVARIABLE) != 0};
}

bool is_selected(const ListBoxState &s, DWORD style, int i) {
    return multi(style) ? s.list.items[size_t(i)].selected : i == s.list.current;
}

// The item that shows the focus: the caret, or the selection of a single-selection list.
int focus_item(const ListBoxState &s, DWORD style) {
    return multi(style) ? s.caret : s.list.current;
}

UINT item_state(HWND h, const ListBoxState &s, DWORD style, int i) {
    UINT state = is_selected(s, style, i) ? ODS_SELECTED : 0;
    if (i == focus_item(s, style) && GetFocus() == h)
        state |= ODS_FOCUS;
    if (style & WS_DISABLED)
        state |= ODS_DISABLED;
    return state;
}

// Draws the visible ones of `items` with `action`; a list that is not shown draws nothing.
void draw(HWND h, ListBoxState &s, DWORD style, const std::vector<int> &items, UINT action) {
    if (!owner_drawn(style) || !IsWindowVisible(h))
        return;
    draw_rows(owner_draw(h, style), s.listImage, s.list, rows(s, style), client_size(h), items,
              action, [&](int i) { return item_state(h, s, style, i); });
}

void draw_all(HWND h, ListBoxState &s, DWORD style) {
    draw(h, s, style, every_item(s.list), ODA_DRAWENTIRE);
}

std::vector<bool> selection_of(const ListBoxState &s, DWORD style) {
    std::vector<bool> selected(size_t(s.list.count()));
    for (int i = 0; i < s.list.count(); ++i)
        selected[size_t(i)] = is_selected(s, style, i);
    return selected;
}

// After a selection change the items that lost the selection are drawn, then those that won it.
void draw_selection_change(HWND h, ListBoxState &s, DWORD style, const std::vector<bool> &before) {
    std::vector<bool> after = selection_of(s, style);
    if (after.size() != before.size())
        return;
    std::vector<int> lost, won;
    for (size_t i = 0; i < after.size(); ++i)
        if (before[i] != after[i])
            (after[i] ? won : lost).push_back(int(i));
    lost.insert(lost.end(), won.begin(), won.end());
    draw(h, s, style, lost, ODA_SELECT);
}

bool changes_selection(UINT msg) {
    switch (msg) {
    case LB_SETCURSEL:
    case LB_SETSEL:
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    case LB_SELECTSTRING:
    case TVXM_USER_SELECT:
    case TVXM_USER_DBLCLK:
    case WM_CHAR:
        return true;
    default:
        return false;
    }
}

void notify(HWND h, DWORD style, UINT code) {
    if (style & LBS_NOTIFY)
        notify_parent(h, code);
}

void select_only(ListBoxState &s, int index) {
    for (int i = 0; i < s.list.count(); ++i)
        s.list.items[size_t(i)].selected = i == index;
}

void user_select(HWND h, ListBoxState &s, DWORD style, int index, LPARAM keys) {
    if (!s.list.valid(index) || (style & LBS_NOSEL))
        return;
    if (GetFocus() != h)
        SetFocus(h);
    if (!multi(style)) {
        s.list.current = index;
    } else if (style & LBS_MULTIPLESEL) {
        s.list.items[size_t(index)].selected = !s.list.items[size_t(index)].selected;
        s.anchor = index;
    } else if (keys & MK_SHIFT) {
        int a = s.anchor < 0 ? index : s.anchor;
        if (!(keys & MK_CONTROL))
            select_only(s, -1);
        for (int i = std::min(a, index); i <= std::max(a, index); ++i)
            s.list.items[size_t(i)].selected = true;
    } else if (keys & MK_CONTROL) {
        s.list.items[size_t(index)].selected = !s.list.items[size_t(index)].selected;
        s.anchor = index;
    } else {
        select_only(s, index);
        s.anchor = index;
    }
    s.caret = index;
    notify(h, style, LBN_SELCHANGE);
}

// The list box's spelling of the item messages it shares with the combo box.
const ItemMessageCodes kItemCodes = {{{{LB_ADDSTRING, ItemMessage::Add},
                                       {LB_INSERTSTRING, ItemMessage::Insert},
                                       {LB_DELETESTRING, ItemMessage::Delete},
                                       {LB_RESETCONTENT, ItemMessage::Reset},
                                       {LB_GETCOUNT, ItemMessage::Count},
                                       {LB_GETTEXT, ItemMessage::Text},
                                       {LB_GETTEXTLEN, ItemMessage::TextLength},
                                       {LB_SETITEMDATA, ItemMessage::SetData},
                                       {LB_GETITEMDATA, ItemMessage::GetData},
                                       {LB_FINDSTRING, ItemMessage::Find},
                                       {LB_FINDSTRINGEXACT, ItemMessage::FindExact}}},
                                     LB_ERR,
                                     LB_ERRSPACE,
                                     UINT(LBN_ERRSPACE)};

ItemStyle item_style(HWND h, const ListBoxState &s, DWORD style) {
    return {stores_strings(style),
            (style & LBS_SORT) != 0,
            (style & LBS_NOTIFY) != 0,
            owner_draw(h, style),
            (style & LBS_OWNERDRAWVARIABLE) != 0,
            s.itemHeight};
}

LRESULT set_sel(ListBoxState &s, DWORD style, bool select, int index) {
    if (!multi(style))
        return LB_ERR;
    if (index == -1) {
        for (auto &item : s.list.items)
            item.selected = select;
        return LB_OKAY;
    }
    if (!s.list.valid(index))
        return LB_ERR;
    s.list.items[size_t(index)].selected = select;
    s.caret = index;
    return LB_OKAY;
}

LRESULT get_sel_items(const ListBoxState &s, DWORD style, int room, int *out) {
    if (!multi(style))
        return LB_ERR;
    int n = 0;
    for (int i = 0; i < s.list.count() && n < room; ++i)
        if (s.list.items[size_t(i)].selected)
            out[n++] = i;
    return n;
}

// LB_SELITEMRANGE packs the range into lParam and says whether to select; LB_SELITEMRANGEEX
// selects from wParam to lParam, or deselects when they come the other way round.
LRESULT select_range(ListBoxState &s, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    if (!multi(style))
        return LB_ERR;
    int first = msg == LB_SELITEMRANGE ? LOWORD(lp) : int(wp);
    int last = msg == LB_SELITEMRANGE ? HIWORD(lp) : int(lp);
    bool select = msg == LB_SELITEMRANGE ? wp != 0 : first <= last;
    for (int i = std::max(0, std::min(first, last));
         i <= std::max(first, last) && i < s.list.count(); ++i)
        s.list.items[size_t(i)].selected = select;
    return LB_OKAY;
}

LRESULT select_string(ListBoxState &s, DWORD style, WPARAM start, LPARAM text) {
    int i = s.list.find(LONG_PTR(int(start)), reinterpret_cast<const char *>(text), false);
    if (i < 0)
        return LB_ERR;
    if (multi(style))
        s.list.items[size_t(i)].selected = true;
    else
        s.list.current = i;
    return i;
}

// The selection: single, multiple or extended, with the caret and the anchor.
std::optional<LRESULT> selection_message(ListBoxState &s, DWORD style, UINT msg, WPARAM wp,
                                         LPARAM lp) {
    switch (msg) {
    case LB_SETCURSEL:
        if (multi(style))
            return LB_ERR;
        s.list.current = s.list.valid(LONG_PTR(int(wp))) ? int(wp) : -1;
        return s.list.current == -1 ? LB_ERR : s.list.current;
    case LB_GETCURSEL:
        return multi(style) ? s.caret : s.list.current;
    case LB_SETSEL:
        return set_sel(s, style, wp != 0, int(lp));
    case LB_GETSEL:
        if (!s.list.valid(LONG_PTR(int(wp))))
            return LB_ERR;
        return multi(style) ? s.list.items[wp].selected : int(wp) == s.list.current;
    case LB_GETSELCOUNT:
        if (!multi(style))
            return LB_ERR;
        return std::count_if(s.list.items.begin(), s.list.items.end(),
                             [](const ListItem &i) { return i.selected; });
    case LB_GETSELITEMS:
        return get_sel_items(s, style, int(wp), reinterpret_cast<int *>(lp));
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
        return select_range(s, style, msg, wp, lp);
    case LB_SELECTSTRING:
        return select_string(s, style, wp, lp);
    case LB_SETCARETINDEX:
        if (!s.list.valid(LONG_PTR(int(wp))))
            return LB_ERR;
        s.caret = int(wp);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return multi(style) ? s.caret : s.list.current;
    case LB_SETANCHORINDEX:
        s.anchor = int(wp);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return s.anchor;
    default:
        return std::nullopt;
    }
}

// A row `index` is on the list, or the top of an empty list.
bool valid_row(const ListBoxState &s, WPARAM index) {
    return s.list.valid(LONG_PTR(int(index))) || (index == 0 && s.list.count() == 0);
}

LRESULT item_rect(HWND h, const ListBoxState &s, WPARAM index, LPARAM out) {
    if (!valid_row(s, index))
        return LB_ERR;
    RECT client;
    GetClientRect(h, &client);
    int y = (int(index) - s.top) * s.itemHeight;
    *reinterpret_cast<RECT *>(out) = RECT{0, y, client.right, y + s.itemHeight};
    return LB_OKAY;
}

// Rows: the top index, their height and rectangles, tab stops and the horizontal extent.
std::optional<LRESULT> layout_message(HWND h, ListBoxState &s, DWORD style, UINT msg, WPARAM wp,
                                      LPARAM lp) {
    switch (msg) {
    case LB_SETTOPINDEX:
        if (!valid_row(s, wp))
            return LB_ERR;
        s.top = int(wp);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lp) == 0 || LOWORD(lp) > 255)
            return LB_ERR;
        if (!(style & LBS_OWNERDRAWVARIABLE))
            s.itemHeight = LOWORD(lp);
        else if (s.list.valid(LONG_PTR(int(wp))))
            s.list.items[wp].height = LOWORD(lp);
        else
            return LB_ERR;
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        if (!(style & LBS_OWNERDRAWVARIABLE))
            return s.itemHeight;
        return s.list.valid(LONG_PTR(int(wp))) ? row_height(s.list, rows(s, style), int(wp))
                                               : LB_ERR;
    case LB_GETITEMRECT:
        return item_rect(h, s, wp, lp);
    case LB_ITEMFROMPOINT: {
        int index = s.top + GET_Y_LPARAM(lp) / std::max(1, s.itemHeight);
        bool outside = !s.list.valid(index);
        return MAKELONG(WORD(std::min(index, std::max(0, s.list.count() - 1))), outside);
    }
    case LB_SETTABSTOPS:
        s.tabStops.assign(reinterpret_cast<const int *>(lp),
                          reinterpret_cast<const int *>(lp) + wp);
        return TRUE;
    case LB_SETHORIZONTALEXTENT:
        s.horizontalExtent = int(wp);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s.horizontalExtent;
    default:
        return std::nullopt;
    }
}

// A list box of fixed-height owner-drawn items asks its owner their height once.
void measure_fixed(HWND h, ListBoxState &s, DWORD style) {
    if (owner_drawn(style) && !(style & LBS_OWNERDRAWVARIABLE))
        s.itemHeight = measure_item(owner_draw(h, style), 0, 0, client_size(h).cx, s.itemHeight);
}

void paint(HWND h, ListBoxState &s, DWORD style) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    draw_all(h, s, style);
    EndPaint(h, &ps);
}

void draw_focus(HWND h, ListBoxState &s, DWORD style) {
    draw(h, s, style, {focus_item(s, style)}, ODA_FOCUS);
}

// A typed character: an owner-drawn list without strings that wants the keyboard lets its owner
// choose the item (WM_CHARTOITEM; below 0: no choice).
void type_char(HWND h, ListBoxState &s, DWORD style, WPARAM c) {
    if (stores_strings(style) || !(style & LBS_WANTKEYBOARDINPUT))
        return;
    LRESULT item =
        SendMessageA(GetParent(h), WM_CHARTOITEM, MAKEWPARAM(WORD(c), WORD(focus_item(s, style))),
                     reinterpret_cast<LPARAM>(h));
    if (item >= 0)
        user_select(h, s, style, int(item), 0);
}

// Focus, painting, keys, the dialog manager's question and what a simulated user does.
LRESULT window_message(HWND h, ListBoxState &s, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        measure_fixed(h, s, style);
        return 0;
    case WM_PAINT:
        paint(h, s, style);
        return 0;
    case WM_SETFOCUS:
        draw_focus(h, s, style);
        notify(h, style, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        draw_focus(h, s, style);
        notify(h, style, LBN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        type_char(h, s, style, wp);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TVXM_USER_SELECT:
        user_select(h, s, style, int(wp), lp);
        return 0;
    case TVXM_USER_DBLCLK:
        user_select(h, s, style, int(wp), 0);
        notify(h, style, LBN_DBLCLK);
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace

LRESULT CALLBACK listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<ListBoxState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    if (msg == LB_RESETCONTENT) {
        s->caret = s->anchor = -1; // the positions go with the items
        s->top = 0;
    }
    if (auto answer =
            answer_item_message(h, s->list, kItemCodes, item_style(h, *s, style), msg, wp, lp))
        return *answer;
    std::vector<bool> before;
    bool drawsSelection = owner_drawn(style) && changes_selection(msg);
    if (drawsSelection)
        before = selection_of(*s, style);
    std::optional<LRESULT> answer = selection_message(*s, style, msg, wp, lp);
    if (!answer)
        answer = layout_message(h, *s, style, msg, wp, lp);
    if (!answer)
        answer = window_message(h, *s, style, msg, wp, lp);
    if (drawsSelection)
        draw_selection_change(h, *s, style, before);
    return *answer;
}

} // namespace tvx::ui
