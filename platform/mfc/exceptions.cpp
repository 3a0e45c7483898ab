// The framework's exceptions and the one static memory exception.
#include <algorithm>
#include <cstring>

#include "mfc/afxwin.h"

// Supplies the exception base with its message box, and a memory exception that is thrown by
// pointer. ReportError takes its text from GetErrorMessage, which CMemoryException replaces with
// its own; Delete frees an exception only if it was built with a positive flag.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

namespace {

void copy_message(const char *text, LPSTR out, UINT size) {
    if (!out || size == 0)
        return;
    // The size includes the terminator: with 4, Out of memory. is cut to Out.
    size_t n = std::min<size_t>(std::strlen(text), size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() = default;

void CException::Delete() {
    if (m_bAutoDelete > 0)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    copy_message("", lpszError, nMaxError);
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    char text[512];
    CString message;
    // The exception's own text comes first, then the string resource if an ID was given, then the
    // fixed sentence.
    if (GetErrorMessage(text, sizeof text))
        message = text;
    else if (!nMessageID || !message.LoadString(nMessageID))
        message = "An unknown error has occurred.";
    CWinApp *app = AfxGetApp();
    return MessageBoxA(nullptr, message, app ? app->m_pszAppName : nullptr, nType);
}

CMemoryException::CMemoryException() : CException(TRUE) {}

CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}

CMemoryException::~CMemoryException() = default;

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    copy_message("Out of memory.", lpszError, nMaxError);
    return TRUE;
}

void AFXAPI AfxThrowMemoryException() {
    // Being static, the object needs no heap when memory has run out; FALSE keeps Delete from
    // freeing it.
    static CMemoryException memoryException(FALSE);
    throw &memoryException;
}
