// The library object: the application object that keeps the module instance and hands
// structured exceptions that escaped a window procedure to the crash-recovery library, and the
// exception that carries a structured-exception code.
#pragma once

#include "mfc/afxwin.h"

class CSeException : public CException {
    DECLARE_DYNCREATE(CSeException)
public:
    CSeException();
    explicit CSeException(UINT code);

    UINT GetSeCode() const { return m_nSeCode; }
    // Structured exceptions are reported by the recovery library, never here: 0.
    int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) override;

private:
    UINT m_nSeCode;
};

class CTheApp : public CWinApp {
public:
    // Stores the module instance for the library's resource lookups.
    BOOL InitInstance() override;
    // A CSeException goes to the recovery library (bound on first need) and counts as handled
    // (1); any other exception is left alone (0).
    LRESULT ProcessWndProcException(CException *e, const tagMSG *pMsg) override;
};

// The library's one application object.
CTheApp &FMTheApp();
// Binds "tvxrcvy.dll" (next to the program when the loader does not find it) with all six
// entries, once; false when it or an entry is missing.
bool FMBindRecoveryLibrary();
