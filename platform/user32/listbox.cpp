// The list box: strings with item data, single, multiple and extended selection, tab stops,
// the top index and item rectangles, and notifications for user actions.
#include <algorithm>
#include <cstring>

#include "item_list.h"
#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

struct ListBoxState : ControlState {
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
bool stores_strings(DWORD style) {
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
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

LRESULT get_text(const ListBoxState &s, DWORD style, WPARAM index, LPARAM out) {
    if (!s.list.valid(LONG_PTR(index)))
        return LB_ERR;
    const ListItem &item = s.list.items[index];
    if (!stores_strings(style)) {
        if (out)
            std::memcpy(reinterpret_cast<void *>(out), &item.data, sizeof item.data);
        return sizeof item.data;
    }
    if (out)
        std::memcpy(reinterpret_cast<char *>(out), item.text.c_str(), item.text.size() + 1);
    return LRESULT(item.text.size());
}

} // namespace

LRESULT CALLBACK listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<ListBoxState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    auto item_text = [&](LPARAM p) {
        return stores_strings(style) && p ? std::string(reinterpret_cast<const char *>(p))
                                          : std::string();
    };
    auto added = [&](int index) -> LRESULT {
        if (index == -2) {
            notify(h, style, LBN_ERRSPACE);
            return LB_ERRSPACE;
        }
        return index < 0 ? LB_ERR : index;
    };
    LONG_PTR data = stores_strings(style) ? 0 : lp; // owner-drawn items without strings
    switch (msg) {
    case LB_ADDSTRING:
        return added(s->list.add(item_text(lp), data, (style & LBS_SORT) && stores_strings(style)));
    case LB_INSERTSTRING:
        return added(s->list.insert(LONG_PTR(int(wp)), item_text(lp), data));
    case LB_DELETESTRING: {
        int left = s->list.remove(LONG_PTR(wp));
        return left < 0 ? LB_ERR : left;
    }
    case LB_RESETCONTENT:
        s->list.clear();
        s->caret = s->anchor = -1;
        s->top = 0;
        return 0;
    case LB_GETCOUNT:
        return s->list.count();
    case LB_GETTEXT:
        return get_text(*s, style, wp, lp);
    case LB_GETTEXTLEN:
        if (!s->list.valid(LONG_PTR(wp)))
            return LB_ERR;
        return stores_strings(style) ? LRESULT(s->list.items[wp].text.size()) : sizeof(LONG_PTR);
    case LB_SETITEMDATA:
        if (!s->list.valid(LONG_PTR(wp)))
            return LB_ERR;
        s->list.items[wp].data = lp;
        return LB_OKAY;
    case LB_GETITEMDATA:
        return s->list.valid(LONG_PTR(wp)) ? s->list.items[wp].data : LB_ERR;
    case LB_SETCURSEL:
        if (multi(style))
            return LB_ERR;
        s->list.current = s->list.valid(LONG_PTR(int(wp))) ? int(wp) : -1;
        return s->list.current == -1 ? LB_ERR : s->list.current;
    case LB_GETCURSEL:
        if (multi(style))
            return s->caret;
        return s->list.current;
    case LB_SETSEL: {
        if (!multi(style))
            return LB_ERR;
        int index = int(lp);
        if (index == -1) {
            for (auto &item : s->list.items)
                item.selected = wp != 0;
            return LB_OKAY;
        }
        if (!s->list.valid(index))
            return LB_ERR;
        s->list.items[size_t(index)].selected = wp != 0;
        s->caret = index;
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!s->list.valid(LONG_PTR(int(wp))))
            return LB_ERR;
        return multi(style) ? s->list.items[wp].selected : int(wp) == s->list.current;
    case LB_GETSELCOUNT:
        if (!multi(style))
            return LB_ERR;
        return std::count_if(s->list.items.begin(), s->list.items.end(),
                             [](const ListItem &i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!multi(style))
            return LB_ERR;
        int *out = reinterpret_cast<int *>(lp);
        int n = 0;
        for (int i = 0; i < s->list.count() && n < int(wp); ++i)
            if (s->list.items[size_t(i)].selected)
                out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!multi(style))
            return LB_ERR;
        int first = msg == LB_SELITEMRANGE ? LOWORD(lp) : int(wp);
        int last = msg == LB_SELITEMRANGE ? HIWORD(lp) : int(lp);
        bool select = msg == LB_SELITEMRANGE ? wp != 0 : first <= last;
        for (int i = std::max(0, std::min(first, last));
             i <= std::max(first, last) && i < s->list.count(); ++i)
            s->list.items[size_t(i)].selected = select;
        return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        if (!stores_strings(style)) {
            for (int i = 0; i < s->list.count(); ++i)
                if (s->list.items[size_t(i)].data == lp)
                    return i;
            return LB_ERR;
        }
        int i = s->list.find(LONG_PTR(int(wp)), reinterpret_cast<const char *>(lp),
                             msg == LB_FINDSTRINGEXACT);
        return i < 0 ? LB_ERR : i;
    }
    case LB_SELECTSTRING: {
        int i = s->list.find(LONG_PTR(int(wp)), reinterpret_cast<const char *>(lp), false);
        if (i < 0)
            return LB_ERR;
        if (multi(style))
            s->list.items[size_t(i)].selected = true;
        else
            s->list.current = i;
        return i;
    }
    case LB_SETTOPINDEX:
        if (!s->list.valid(LONG_PTR(int(wp))) && !(wp == 0 && s->list.count() == 0))
            return LB_ERR;
        s->top = int(wp);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lp) == 0 || LOWORD(lp) > 255)
            return LB_ERR;
        s->itemHeight = LOWORD(lp);
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return s->itemHeight;
    case LB_GETITEMRECT: {
        if (!s->list.valid(LONG_PTR(int(wp))) && !(wp == 0 && s->list.count() == 0))
            return LB_ERR;
        RECT client;
        GetClientRect(h, &client);
        int y = (int(wp) - s->top) * s->itemHeight;
        *reinterpret_cast<RECT *>(lp) = RECT{0, y, client.right, y + s->itemHeight};
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        int index = s->top + GET_Y_LPARAM(lp) / std::max(1, s->itemHeight);
        bool outside = !s->list.valid(index);
        return MAKELONG(WORD(std::min(index, std::max(0, s->list.count() - 1))), outside);
    }
    case LB_SETTABSTOPS:
        s->tabStops.assign(reinterpret_cast<const int *>(lp),
                           reinterpret_cast<const int *>(lp) + wp);
        return TRUE;
    case LB_SETCARETINDEX:
        if (!s->list.valid(LONG_PTR(int(wp))))
            return LB_ERR;
        s->caret = int(wp);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return multi(style) ? s->caret : s->list.current;
    case LB_SETANCHORINDEX:
        s->anchor = int(wp);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return s->anchor;
    case LB_SETHORIZONTALEXTENT:
        s->horizontalExtent = int(wp);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s->horizontalExtent;
    case WM_SETFOCUS:
        notify(h, style, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify(h, style, LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TVXM_USER_SELECT:
        user_select(h, *s, style, int(wp), lp);
        return 0;
    case TVXM_USER_DBLCLK:
        user_select(h, *s, style, int(wp), 0);
        notify(h, style, LBN_DBLCLK);
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace tvx::ui
