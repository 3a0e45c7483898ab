// The edit control: text with a limit, the selection, typing with EN_UPDATE and EN_CHANGE,
// read-only, number-only and case-forcing styles.
#include <algorithm>
#include <cctype>

#include "tvxplat/cp1252.h"
#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

struct EditState : ControlState {
    int selStart = 0, selEnd = 0;
    int limit = 32767;
    bool modified = false;
};

std::string text_of(HWND h) {
    std::string t(size_t(DefWindowProcA(h, WM_GETTEXTLENGTH, 0, 0)), '\0');
    DefWindowProcA(h, WM_GETTEXT, t.size() + 1, reinterpret_cast<LPARAM>(t.data()));
    return t;
}

void store(HWND h, const std::string &t) {
    DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
}

void clamp(EditState &s, int n) {
    s.selStart = std::clamp(s.selStart, 0, n);
    s.selEnd = std::clamp(s.selEnd, 0, n);
}

// Types one character as the user would; false when the limit stopped it.
bool type_char(HWND h, EditState &s, DWORD style, char c) {
    if (style & ES_READONLY)
        return true;
    std::string t = text_of(h);
    clamp(s, int(t.size()));
    int a = std::min(s.selStart, s.selEnd), b = std::max(s.selStart, s.selEnd);
    if (c == '\b') {
        if (a == b && a > 0)
            --a;
        t.erase(size_t(a), size_t(b - a));
    } else {
        if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c)))
            return true;
        if (int(t.size()) - (b - a) + 1 > s.limit) {
            notify_parent(h, EN_MAXTEXT);
            return false;
        }
        if (style & ES_UPPERCASE)
            c = char(tvx::cp1252::to_upper(uint8_t(c)));
        if (style & ES_LOWERCASE)
            c = char(tvx::cp1252::to_lower(uint8_t(c)));
        t.replace(size_t(a), size_t(b - a), 1, c);
        ++a;
    }
    s.selStart = s.selEnd = a;
    s.modified = true;
    notify_parent(h, EN_UPDATE);
    store(h, t);
    notify_parent(h, EN_CHANGE);
    return true;
}

} // namespace

LRESULT CALLBACK edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<EditState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    switch (msg) {
    case WM_SETTEXT: {
        notify_parent(h, EN_UPDATE);
        LRESULT r = DefWindowProcA(h, msg, wp, lp);
        s->selStart = s->selEnd = 0;
        s->modified = false;
        notify_parent(h, EN_CHANGE);
        return r;
    }
    case EM_SETSEL: {
        int n = int(text_of(h).size());
        int a = int(wp), b = int(lp);
        if (a == -1) {
            s->selStart = s->selEnd = std::clamp(s->selEnd, 0, n);
            return 0;
        }
        s->selStart = std::clamp(a, 0, n);
        s->selEnd = b < 0 ? n : std::clamp(b, 0, n);
        return 0;
    }
    case EM_GETSEL: {
        int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
        if (wp)
            *reinterpret_cast<DWORD *>(wp) = DWORD(a);
        if (lp)
            *reinterpret_cast<DWORD *>(lp) = DWORD(b);
        return MAKELONG(a, b);
    }
    case EM_REPLACESEL: {
        std::string t = text_of(h);
        clamp(*s, int(t.size()));
        int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
        std::string in = lp ? reinterpret_cast<const char *>(lp) : "";
        t.replace(size_t(a), size_t(b - a), in);
        store(h, t);
        s->selStart = s->selEnd = a + int(in.size());
        s->modified = true;
        notify_parent(h, EN_CHANGE);
        return 0;
    }
    case EM_LIMITTEXT:
        s->limit = wp ? int(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return s->limit;
    case EM_GETMODIFY:
        return s->modified;
    case EM_SETMODIFY:
        s->modified = wp != 0;
        return 0;
    case EM_SETREADONLY:
        SetWindowLongA(h, GWL_STYLE, LONG(wp ? style | ES_READONLY : style & ~DWORD(ES_READONLY)));
        return TRUE;
    case EM_GETLINECOUNT: {
        if (!(style & ES_MULTILINE))
            return 1;
        std::string t = text_of(h);
        return 1 + std::count(t.begin(), t.end(), '\n');
    }
    case EM_FMTLINES:
        return (style & ES_MULTILINE) ? LRESULT(wp != 0) : 0;
    case EM_SCROLLCARET:
        return TRUE;
    case WM_CHAR:
        if (wp == '\r' && !(style & ES_MULTILINE))
            return 0;
        type_char(h, *s, style, char(wp == '\r' ? '\n' : wp));
        return 0;
    case WM_SETFOCUS:
        notify_parent(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify_parent(h, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((style & ES_MULTILINE) && (style & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    case TVXM_USER_TYPE:
        if (GetFocus() != h)
            SetFocus(h);
        for (const char *p = reinterpret_cast<const char *>(lp); p && *p; ++p)
            if (!type_char(h, *s, style, *p))
                break;
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace tvx::ui
