// The exported font combo box classes of the host's class library: OvxFontCombo fills, draws,
// measures and sorts itself through the font list code; MyFontCB adds type-ahead and keeps the
// selection across a cancelled drop-down for a combo that the host fills and draws.
#pragma once

#include "fontbay/font_lists.h"
#include "mfc/afxwnd.h"

class TVX_EXPORT_CLASS OvxFontCombo : public CComboBox {
public:
    OvxFontCombo();
    ~OvxFontCombo() override;
    // Draws an entry with the font list's item drawing; the focus rectangle around it.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Every entry is 18 pixels high.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The font list's order, without face names.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

protected:
    // Fills the new combo with the non-symbol fonts, Type 1 fonts included.
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);

    DECLARE_MESSAGE_MAP()
};

class TVX_EXPORT_CLASS MyFontCB : public CComboBox {
public:
    explicit MyFontCB(int controlId);
    ~MyFontCB() override;
    // Keeps the selection bookkeeping of the drop-down's notifications, then the base handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;
    // The type-ahead prefix with its terminator.
    const WCHAR *GetTypeAheadPrefix() const { return m_prefix; }

protected:
    UINT OnGetDlgCode();
    // Type-ahead: the entry the prefix selects, or -1.
    int OnCharToItem(UINT nChar, CListBox *pListBox, UINT nIndex);
    // Backspace steps the prefix back; the paging and arrow keys empty it.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    int TypeAhead(WCHAR c);
    int MatchPrefix() const;

    int m_controlId;
    WCHAR m_prefix[kFNTPrefixSize];
    int m_savedSelection;
    BOOL m_typing;
    BOOL m_cancelled;
};
