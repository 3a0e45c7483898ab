// Scroll bar controls and the up-down (spin) control.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tvxplat/ui.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

// A new scroll bar has the range 0 to 100, no page and position 0. Changes to range, page and
// position go through apply, which keeps the position inside the range.
struct ScrollBarState : ControlState {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
};

// The highest position that can be reached. With a page it is where the page's end meets nMax, so
// 0 to 100 with a page of 10 stops at 100 - 10 + 1 = 91. With page 0 it is nMax itself.
int max_pos(const SCROLLINFO &i) {
    return i.nPage ? std::max(i.nMin, i.nMax - int(i.nPage) + 1) : i.nMax;
}

// Takes over the parts of `in` that its mask names and returns the resulting position. Range comes
// before page and page before position, since each is limited by what was set ahead of it.
int apply(SCROLLINFO &i, const SCROLLINFO &in) {
    if (in.fMask & SIF_RANGE) {
        i.nMin = in.nMin;
        i.nMax = in.nMax;
    }
    if (in.fMask & SIF_PAGE)
        i.nPage = std::min<UINT>(in.nPage, UINT(std::max(0, i.nMax - i.nMin + 1)));
    if (in.fMask & SIF_POS)
        i.nPos = in.nPos;
    // Done whatever the mask names, so a new range pulls the position along: position 80 becomes
    // 50 when the range shrinks to 0 to 50 with no page. The max keeps the upper bound from
    // falling below nMin, which std::clamp requires.
    i.nPos = std::clamp(i.nPos, i.nMin, std::max(i.nMin, max_pos(i)));
    return i.nPos;
}

void read(const SCROLLINFO &i, SCROLLINFO *out) {
    if (out->fMask & SIF_RANGE) {
        out->nMin = i.nMin;
        out->nMax = i.nMax;
    }
    if (out->fMask & SIF_PAGE)
        out->nPage = i.nPage;
    if (out->fMask & SIF_POS)
        out->nPos = i.nPos;
    if (out->fMask & SIF_TRACKPOS)
        out->nTrackPos = i.nTrackPos;
}

struct UpDownState : ControlState {
    int minimum = 100, maximum = 0; // the control's own default: up moves towards 0
    int pos = 0;
    HWND buddy = nullptr;
};

void show_in_buddy(const UpDownState &s, DWORD style) {
    if (!s.buddy || !(style & UDS_SETBUDDYINT))
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", s.pos);
    SetWindowTextA(s.buddy, buf);
}

int clamp_to_range(const UpDownState &s, int v) {
    return std::clamp(v, std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
}

// The parent may veto or change the step through UDN_DELTAPOS; only then does the position move,
// the buddy show it, and the parent hear of it as a scroll message.
void spin(HWND h, UpDownState &s, DWORD style, int delta) {
    // The up arrow moves towards the maximum, whichever way round the range is.
    int step = s.maximum >= s.minimum ? delta : -delta;
    NMUPDOWN nm{{h, UINT_PTR(GetDlgCtrlID(h)), UDN_DELTAPOS}, s.pos, step};
    HWND parent = GetParent(h);
    if (parent &&
        SendMessageA(parent, WM_NOTIFY, WPARAM(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&nm)))
        return;
    int lo = std::min(s.minimum, s.maximum), hi = std::max(s.minimum, s.maximum);
    // The step is read back from nm, since the parent may have rewritten iDelta while handling the
    // notification.
    int next = s.pos + nm.iDelta;
    // Wrapping goes to the opposite end however far the step overshoots: in 0 to 10, position 10
    // plus 3 gives 0, not 2. Without UDS_WRAP the clamp below keeps it at 10.
    if (style & UDS_WRAP)
        next = next > hi ? lo : next < lo ? hi : next;
    s.pos = std::clamp(next, lo, hi);
    show_in_buddy(s, style);
    UINT scrollMsg = (style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    if (parent) {
        SendMessageA(parent, scrollMsg, MAKEWPARAM(SB_THUMBPOSITION, WORD(s.pos)),
                     reinterpret_cast<LPARAM>(h));
        SendMessageA(parent, scrollMsg, MAKEWPARAM(SB_ENDSCROLL, WORD(s.pos)),
                     reinterpret_cast<LPARAM>(h));
    }
}

} // namespace

LRESULT CALLBACK scrollbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<ScrollBarState>(h);
    if (!s)
        return 0;
    SCROLLINFO &i = s->info;
    switch (msg) {
    case SBM_SETPOS: {
        int old = i.nPos;
        SCROLLINFO in{sizeof in, SIF_POS, 0, 0, 0, int(wp), 0};
        apply(i, in);
        return old;
    }
    case SBM_GETPOS:
        return i.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = i.nPos;
        SCROLLINFO in{sizeof in, SIF_RANGE, int(wp), int(lp), 0, 0, 0};
        apply(i, in);
        return old;
    }
    case SBM_GETRANGE:
        if (wp)
            *reinterpret_cast<int *>(wp) = i.nMin;
        if (lp)
            *reinterpret_cast<int *>(lp) = i.nMax;
        return 0;
    case SBM_SETSCROLLINFO:
        return apply(i, *reinterpret_cast<const SCROLLINFO *>(lp));
    case SBM_GETSCROLLINFO:
        read(i, reinterpret_cast<SCROLLINFO *>(lp));
        return TRUE;
    case TVXM_USER_SCROLL: {
        HWND parent = GetParent(h);
        UINT scrollMsg = (GetWindowLongA(h, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        // Only the track position is recorded here; nPos stays as it is until a message sets it.
        i.nTrackPos = int(lp);
        if (parent) {
            SendMessageA(parent, scrollMsg, MAKEWPARAM(WORD(wp), WORD(lp)),
                         reinterpret_cast<LPARAM>(h));
            SendMessageA(parent, scrollMsg, MAKEWPARAM(SB_ENDSCROLL, 0),
                         reinterpret_cast<LPARAM>(h));
        }
        return 0;
    }
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

LRESULT CALLBACK updown_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = control_state<UpDownState>(h);
    if (!s)
        return 0;
    DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
    switch (msg) {
    case WM_CREATE:
        // The buddy is the sibling just before this control, so it must have been created first.
        if (style & UDS_AUTOBUDDY)
            s->buddy = GetWindow(h, GW_HWNDPREV);
        return 0;
    case UDM_SETRANGE:
        // The words are signed 16-bit values, maximum in the low one: 0xFFF6 there means -10.
        s->maximum = SHORT(LOWORD(lp));
        s->minimum = SHORT(HIWORD(lp));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(WORD(s->maximum), WORD(s->minimum));
    case UDM_SETRANGE32:
        s->minimum = int(wp);
        s->maximum = int(lp);
        return 0;
    case UDM_GETRANGE32:
        if (wp)
            *reinterpret_cast<int *>(wp) = s->minimum;
        if (lp)
            *reinterpret_cast<int *>(lp) = s->maximum;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = s->pos;
        s->pos = clamp_to_range(*s, msg == UDM_SETPOS ? SHORT(LOWORD(lp)) : int(lp));
        show_in_buddy(*s, style);
        return msg == UDM_SETPOS ? LRESULT(WORD(old)) : old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool error = false;
        // The buddy's text may have been edited, so it is parsed afresh. Empty text or trailing
        // characters, as in "12a", count as an error and leave the position alone; "250" in a
        // range of 0 to 100 is taken as 100.
        if (s->buddy && (style & UDS_SETBUDDYINT)) {
            char buf[32];
            GetWindowTextA(s->buddy, buf, sizeof buf);
            char *end = nullptr;
            long v = std::strtol(buf, &end, 10);
            error = end == buf || *end;
            if (!error)
                s->pos = clamp_to_range(*s, int(v));
        }
        if (msg == UDM_GETPOS32) {
            if (lp)
                *reinterpret_cast<BOOL *>(lp) = error;
            return s->pos;
        }
        return MAKELONG(WORD(s->pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        s->buddy = reinterpret_cast<HWND>(wp);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s->buddy);
    case TVXM_USER_SPIN:
        spin(h, *s, style, int(wp));
        return 0;
    default:
        return DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace tvx::ui
