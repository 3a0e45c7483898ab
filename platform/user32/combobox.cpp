// The combo box: simple, drop-down and drop-down list, with its list, edit text and selection,
// the drop-down state, and notifications in the order Windows sends them.
#include <algorithm>
#include <cstring>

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

} // namespace

LRESULT CALLBACK combobox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<ComboState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    auto item_text = [&](LPARAM p) {
        return stores_strings(style) && p ? std::string(reinterpret_cast<const char *>(p))
                                          : std::string();
    };
    auto added = [&](int index) -> LRESULT {
        if (index == -2) {
            notify_parent(h, CBN_ERRSPACE);
            return CB_ERRSPACE;
        }
        return index < 0 ? CB_ERR : index;
    };
    LONG_PTR data = stores_strings(style) ? 0 : lp; // owner-drawn items without strings
    switch (msg) {
    case CB_ADDSTRING:
        return added(s->list.add(item_text(lp), data, (style & CBS_SORT) && stores_strings(style)));
    case CB_INSERTSTRING:
        return added(s->list.insert(LONG_PTR(int(wp)), item_text(lp), data));
    case CB_DELETESTRING: {
        int left = s->list.remove(LONG_PTR(wp));
        return left < 0 ? CB_ERR : left;
    }
    case CB_RESETCONTENT:
        s->list.clear();
        s->edit.clear();
        return CB_OKAY;
    case CB_GETCOUNT:
        return s->list.count();
    case CB_GETLBTEXT: {
        if (!s->list.valid(LONG_PTR(wp)))
            return CB_ERR;
        const ListItem &item = s->list.items[wp];
        if (!stores_strings(style)) {
            std::memcpy(reinterpret_cast<void *>(lp), &item.data, sizeof item.data);
            return sizeof item.data;
        }
        std::memcpy(reinterpret_cast<char *>(lp), item.text.c_str(), item.text.size() + 1);
        return LRESULT(item.text.size());
    }
    case CB_GETLBTEXTLEN:
        if (!s->list.valid(LONG_PTR(wp)))
            return CB_ERR;
        return stores_strings(style) ? LRESULT(s->list.items[wp].text.size()) : sizeof(LONG_PTR);
    case CB_SETITEMDATA:
        if (!s->list.valid(LONG_PTR(wp)))
            return CB_ERR;
        s->list.items[wp].data = lp;
        return CB_OKAY;
    case CB_GETITEMDATA:
        return s->list.valid(LONG_PTR(wp)) ? s->list.items[wp].data : CB_ERR;
    case CB_SETCURSEL:
        set_current(*s, int(wp));
        return s->list.current < 0 ? CB_ERR : s->list.current;
    case CB_GETCURSEL:
        return s->list.current;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        if (!stores_strings(style)) {
            for (int i = 0; i < s->list.count(); ++i)
                if (s->list.items[size_t(i)].data == lp)
                    return i;
            return CB_ERR;
        }
        int i = s->list.find(LONG_PTR(int(wp)), reinterpret_cast<const char *>(lp),
                             msg == CB_FINDSTRINGEXACT);
        return i < 0 ? CB_ERR : i;
    }
    case CB_SELECTSTRING: {
        int i = s->list.find(LONG_PTR(int(wp)), reinterpret_cast<const char *>(lp), false);
        if (i < 0)
            return CB_ERR;
        set_current(*s, i);
        return i;
    }
    case CB_SHOWDROPDOWN:
        if (wp)
            drop_down(h, *s, style);
        else
            close_up(h, *s);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped;
    case CB_LIMITTEXT:
        if (!has_edit(style))
            return CB_ERR;
        s->limit = wp ? int(wp) : 0x7FFFFFFE;
        return TRUE;
    case CB_SETEDITSEL: {
        if (!has_edit(style))
            return CB_ERR;
        int n = int(s->edit.size());
        int a = SHORT(LOWORD(lp)), b = SHORT(HIWORD(lp));
        s->selStart = a < 0 ? n : std::min(a, n);
        s->selEnd = b < 0 ? n : std::min(b, n);
        return TRUE;
    }
    case CB_GETEDITSEL:
        if (!has_edit(style))
            return CB_ERR;
        if (wp)
            *reinterpret_cast<DWORD *>(wp) = DWORD(s->selStart);
        if (lp)
            *reinterpret_cast<DWORD *>(lp) = DWORD(s->selEnd);
        return MAKELONG(s->selStart, s->selEnd);
    case CB_SETITEMHEIGHT:
        if (LOWORD(lp) == 0 || LOWORD(lp) > 255)
            return CB_ERR;
        (int(wp) == -1 ? s->fieldHeight : s->itemHeight) = LOWORD(lp);
        return 0;
    case CB_GETITEMHEIGHT:
        return int(wp) == -1 ? s->fieldHeight : s->itemHeight;
    case CB_SETEXTENDEDUI:
        s->extendedUi = wp != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s->extendedUi;
    case CB_SETTOPINDEX:
        if (!s->list.valid(LONG_PTR(int(wp))))
            return CB_ERR;
        s->top = int(wp);
        return 0;
    case CB_GETTOPINDEX:
        return s->top;
    case WM_SETTEXT: {
        const char *text = lp ? reinterpret_cast<const char *>(lp) : "";
        if (!has_edit(style)) {
            int i = s->list.find(-1, text, true);
            if (i < 0)
                return CB_ERR;
            set_current(*s, i);
            return TRUE;
        }
        s->edit = text;
        s->selStart = s->selEnd = 0;
        return TRUE;
    }
    case WM_GETTEXT:
        return copy_text(s->edit, wp, lp);
    case WM_GETTEXTLENGTH:
        return LRESULT(s->edit.size());
    case WM_SETFOCUS:
        notify_parent(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        close_up(h, *s);
        notify_parent(h, CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (has_edit(style) ? DLGC_HASSETSEL : 0);
    case TVXM_USER_DROPDOWN:
        if (GetFocus() != h)
            SetFocus(h);
        drop_down(h, *s, style);
        return 0;
    case TVXM_USER_PICK:
        // A pick in the open list: the choice is confirmed, the list closes, then the change.
        if (!s->list.valid(LONG_PTR(wp)))
            return CB_ERR;
        if (!s->dropped && kind(style) != CBS_SIMPLE)
            drop_down(h, *s, style);
        set_current(*s, int(wp));
        notify_parent(h, CBN_SELENDOK);
        close_up(h, *s);
        notify_parent(h, CBN_SELCHANGE);
        return 0;
    case TVXM_USER_CANCEL:
        if (!s->dropped)
            return 0;
        notify_parent(h, CBN_SELENDCANCEL);
        close_up(h, *s);
        return 0;
    case TVXM_USER_SELECT:
        // Arrow keys on the closed control change the selection at once.
        if (!s->list.valid(LONG_PTR(wp)))
            return CB_ERR;
        if (GetFocus() != h)
            SetFocus(h);
        set_current(*s, int(wp));
        notify_parent(h, CBN_SELCHANGE);
        return 0;
    case TVXM_USER_TYPE:
        if (!has_edit(style))
            return 0;
        if (GetFocus() != h)
            SetFocus(h);
        type_text(h, *s, reinterpret_cast<const char *>(lp));
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace tvx::ui
