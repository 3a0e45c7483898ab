// The font combo box classes: OvxFontCombo over the font list code, MyFontCB's type-ahead and
// selection bookkeeping.
#include "fontbay/font_combos.h"
#include "fontbay/font_list_entries.h"

#include <string>

namespace {

constexpr int kItemHeight = 18;
constexpr WCHAR kBackspace = 8;
// One element of the buffer is kept for the terminator, so a full prefix is still a valid string
// for MatchPrefix.
constexpr size_t kPrefixChars = kFNTPrefixSize - 1;

} // namespace

// ---- OvxFontCombo
BEGIN_MESSAGE_MAP(OvxFontCombo, CComboBox)
ON_WM_CREATE()
ON_WM_DRAWITEM_REFLECT()
ON_WM_COMPAREITEM_REFLECT()
ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

OvxFontCombo::OvxFontCombo() = default;
OvxFontCombo::~OvxFontCombo() = default;

// The list is filled through the parent window and the control id, so a combo created without a
// parent stays empty but is still created. Only -1 from the base handling makes creation fail.
int OvxFontCombo::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (Default() == -1)
        return -1;
    if (!lpCreateStruct || !lpCreateStruct->hwndParent)
        return 0;
    FNTFillFontList(lpCreateStruct->hwndParent, GetDlgCtrlID(), 1, 0, 0);
    return 0;
}

void OvxFontCombo::DrawItem(LPDRAWITEMSTRUCT d) {
    if (!d)
        return;
    RECT focus = fontbay::grown(d->rcItem);
    // DrawFocusRect inverts pixels, so the same call draws the rectangle when focus arrives and
    // removes it when focus leaves.
    if (d->itemAction == ODA_FOCUS) {
        DrawFocusRect(d->hDC, &focus);
        return;
    }
    // An empty combo passes item id -1, which has no entry behind it to draw.
    if (!(d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) || int(d->itemID) < 0)
        return;
    const WCHAR noPrefix[] = {0};
    int drawn = FNTDrawFontListItemPartHilited(
        d->hDC, FMFontId(d->itemData), &d->rcItem, (d->itemState & ODS_SELECTED) != 0,
        (d->itemState & ODS_DISABLED) != 0, noPrefix, (d->itemState & ODS_COMBOBOXEDIT) != 0, 0, 0);
    if (drawn == 0 && (d->itemState & ODS_FOCUS))
        DrawFocusRect(d->hDC, &focus);
}

void OvxFontCombo::MeasureItem(LPMEASUREITEMSTRUCT m) {
    if (m)
        m->itemHeight = kItemHeight;
}

int OvxFontCombo::CompareItem(LPCOMPAREITEMSTRUCT c) {
    return FNTCompareFontEntryItems(c, 0);
}

// ---- MyFontCB
BEGIN_MESSAGE_MAP(MyFontCB, CComboBox)
ON_WM_GETDLGCODE()
ON_WM_CHARTOITEM()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

MyFontCB::MyFontCB(int controlId)
    : m_controlId(controlId), m_prefix{}, m_savedSelection(0), m_typing(FALSE), m_cancelled(FALSE) {
}
MyFontCB::~MyFontCB() = default;

// DLGC_WANTCHARS is added to the base answer so that a dialog hands typed characters to the combo
// instead of trying them as mnemonics.
UINT MyFontCB::OnGetDlgCode() {
    return UINT(Default()) | DLGC_WANTCHARS;
}

int MyFontCB::MatchPrefix() const {
    if (!m_prefix[0])
        return -1;
    HWND parent = ::GetParent(m_hWnd);
    return FNTGetItemMatchingStr(parent, m_controlId, 1, m_prefix);
}

// Edits the prefix and returns the entry it selects. Setting m_typing tells OnChildNotify that the
// next CBN_SELCHANGE comes from typing and must leave m_savedSelection alone.
int MyFontCB::TypeAhead(WCHAR c) {
    m_typing = TRUE;
    // When the selection has moved away from the prefix's match, the old prefix is stale and
    // typing starts afresh.
    if (m_prefix[0] && MatchPrefix() != GetCurSel())
        m_prefix[0] = 0;
    size_t length = std::char_traits<char16_t>::length(m_prefix);
    bool placed = false;
    if (c == kBackspace) {
        if (length)
            m_prefix[--length] = 0;
    } else if (length < kPrefixChars) {
        m_prefix[length++] = c;
        m_prefix[length] = 0;
        placed = true;
    }
    // A prefix emptied by backspace leads back to the selection saved before typing.
    int answer = m_prefix[0] ? MatchPrefix() : m_savedSelection;
    // A character that leads nowhere is taken back: if "Ar" selects entry 3 and "Arx" nothing, the
    // prefix returns to "Ar" and the answer is 3. A failed first character leaves an empty prefix
    // and -1.
    if (answer == -1 && placed) {
        m_prefix[--length] = 0;
        answer = MatchPrefix();
    }
    return answer;
}

int MyFontCB::OnCharToItem(UINT nChar, CListBox *, UINT) {
    return TypeAhead(WCHAR(nChar));
}

void MyFontCB::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_BACK) {
        int found = TypeAhead(kBackspace);
        // SetCurSel sends no notification, so the parent is told by hand with the CBN_SELCHANGE
        // that follows.
        if (found >= 0)
            SetCurSel(found);
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(m_controlId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(m_hWnd));
    } else if (fontbay::key_ends_prefix(nChar)) {
        m_prefix[0] = 0;
    }
    Default();
}

BOOL MyFontCB::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) {
    if (message == WM_COMMAND) {
        switch (HIWORD(wParam)) {
        case CBN_SELCHANGE:
            if (!m_typing)
                m_savedSelection = GetCurSel();
            m_typing = FALSE;
            break;
        case CBN_SETFOCUS:
            m_cancelled = FALSE;
            break;
        case CBN_DROPDOWN:
            m_prefix[0] = 0;
            break;
        case CBN_CLOSEUP:
            // The cancel comes before the close-up; the flag waits for the next confirmed end.
            m_prefix[0] = 0;
            break;
        case CBN_SELENDOK:
            // After a cancel, the next confirmed end puts back the selection recorded then, unless
            // gaining focus has cleared the flag in between.
            if (m_cancelled)
                SetCurSel(m_savedSelection);
            m_cancelled = FALSE;
            break;
        case CBN_SELENDCANCEL:
            m_savedSelection = GetCurSel();
            m_cancelled = TRUE;
            m_prefix[0] = 0;
            break;
        default:
            break;
        }
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}
