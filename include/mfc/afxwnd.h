// The framework's window object, as far as the windowless callers need it: the window handle it
// wraps. Message maps and the window operations come with the windowed framework.
#pragma once

#include "mfc/afxwin.h"

class CWnd : public CCmdTarget {
public:
    CWnd() : m_hWnd(NULL) {}

    // The wrapped window; null when the object wraps none.
    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd;
};
