// Dialogs, the list controls' reflected notifications, painting DCs, the file dialog, and the
// program's entry through its application object.
#include <cstring>
#include <string>

#include "module_state.h"

// Runs modal dialogs, hands owner-draw requests to list controls, wraps painting and file
// selection, and takes the program from start to exit code. CDialog::DoModal gives Windows the
// template and dialog_proc, which calls the object's OnInitDialog; OnOK and OnCancel end the
// dialog's loop, and their code becomes DoModal's result. The combo and list boxes share
// owner_draw_notify through OnChildNotify. AfxWinMain expects the application object to exist
// already.
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CFileDialog, CObject)

namespace {

// The dialog procedure of every dialog object: initialisation goes to the object; the rest
// reaches it through its window procedure first.
INT_PTR CALLBACK dialog_proc(HWND h, UINT message, WPARAM, LPARAM) {
    // FALSE tells Windows that the message was not handled here, so its default dialog handling
    // goes on.
    if (message != WM_INITDIALOG)
        return FALSE;
    // The object is found by its window handle, not by the address DoModal passes along, so it
    // must be attached before WM_INITDIALOG arrives. If none is found, TRUE lets Windows set the
    // focus itself.
    auto *dialog = dynamic_cast<CDialog *>(CWnd::FromHandlePermanent(h));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

// The reflected requests of an owner-drawn list control go to its virtual operations.
template <class Control>
BOOL owner_draw_notify(Control &control, UINT message, LPARAM lParam, LRESULT *pResult) {
    // Drawing and measuring answer TRUE; a comparison replaces this with CompareItem's order.
    LRESULT result = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        result = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    default:
        // FALSE makes OnChildNotify pass the message on to CWnd, with *pResult untouched.
        return FALSE;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

} // namespace

// ---- dialogs
CDialog::CDialog(UINT nIDTemplate, CWnd *pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)),
      m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CDialog::DoModal() {
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, MAKEINTRESOURCEA(5));
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    INT_PTR result = -1;
    tvx::mfc::while_creating(this, [&] {
        result = ::DialogBoxParamA(module, m_lpszTemplateName, parent, dialog_proc,
                                   reinterpret_cast<LPARAM>(this));
    });
    // The window is gone once DialogBoxParamA returns, so a handle still held here is stale and
    // has to be dropped.
    if (m_hWnd)
        Detach();
    AfxDeleteTempMap(); // the dialog's loop is over: what it lent out goes
    return result;
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CDialog::OnDestroy() {
    Default();
}
void CDialog::OnPaint() {
    Default();
}
HCURSOR CDialog::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CDialog::OnDropFiles(HDROP) {
    Default();
}

// ---- list controls
CComboBox::CComboBox() = default;
CComboBox::~CComboBox() = default;
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) {
    return owner_draw_notify(*this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

CListBox::CListBox() = default;
CListBox::~CListBox() = default;
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) {
    return owner_draw_notify(*this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- device contexts
CDC::CDC() : m_hDC(NULL) {}
CDC::~CDC() = default;

// The window handle is kept in the object, so EndPaint gets the same window as BeginPaint even if
// pWnd has been detached since.
CPaintDC::CPaintDC(CWnd *pWnd) : m_ps{}, m_hWnd(pWnd ? pWnd->m_hWnd : NULL) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
}

// ---- the open-file dialog
CFileDialog::CFileDialog(BOOL, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd *pParentWnd)
    : m_ofn{}, m_szFileName{}, m_strFilter(lpszFilter ? lpszFilter : ""),
      m_strDefExt(lpszDefExt ? lpszDefExt : "") {
    // The buffer starts zeroed and its last byte is not written here, so a long name is cut but
    // stays terminated.
    if (lpszFileName)
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : NULL;
    // m_ofn points into this object's own members, here and below, so they must live as long as it
    // is used. The dialog writes the chosen path into the same buffer, where GetPathName reads it.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = lpszDefExt ? static_cast<LPCSTR>(m_strDefExt) : NULL;
    // The filter's '|' separators become the terminators the dialog reads.
    if (!m_strFilter.IsEmpty()) {
        // Text|*.txt|| becomes Text, *.txt and an empty string that ends the list. The pointer
        // stays in use, so m_strFilter must not change afterwards.
        char *filter = m_strFilter.GetBuffer(0);
        for (char *p = filter; *p; ++p)
            if (*p == '|')
                *p = '\0';
        m_ofn.lpstrFilter = filter;
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    // A cancelled dialog and a failed one both give IDCANCEL.
    return ::GetOpenFileNameA(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

POSITION CFileDialog::GetStartPosition() const {
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile)
                                               : NULL;
}

// A multiple selection is the folder, then the names, each ended by a null, and an empty name;
// one file alone comes as its whole path.
CString CFileDialog::GetNextPathName(POSITION &pos) const {
    // The position is a plain pointer into the file buffer. With the folder C:\pics and the names
    // a.bmp and b.bmp, the first call steps over the folder, returns C:\pics\a.bmp and leaves pos
    // at b.bmp; the second finds the empty name behind it, sets pos to NULL and returns
    // C:\pics\b.bmp.
    const char *at = reinterpret_cast<const char *>(pos);
    const char *folder = m_ofn.lpstrFile;
    // A nonzero byte behind the first terminator means that names follow the folder.
    const bool multiple = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && folder[std::strlen(folder) + 1];
    if (!multiple) {
        pos = NULL;
        return CString(folder);
    }
    if (at == folder)
        at += std::strlen(folder) + 1;
    const char *next = at + std::strlen(at) + 1;
    pos = *next ? reinterpret_cast<POSITION>(const_cast<char *>(next)) : NULL;
    std::string path = folder;
    // A POSIX folder joins with its own separator; a drive folder with a backslash.
    const bool posix = path.find('\\') == std::string::npos && path.find('/') != std::string::npos;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += posix ? '/' : '\\';
    return CString(path.append(at).c_str());
}

// ---- the program
void AFXAPI AfxEnableControlContainer() {}

int AFXAPI AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // This has to run on the thread that constructed the application object; elsewhere
    // AfxGetThread gives NULL and the result is -1.
    CWinThread *thread = AfxGetThread();
    CWinApp *app = AfxGetApp();
    if (!thread || !app)
        return -1;
    // If InitApplication fails, InitInstance is not called. After either failure Run is skipped,
    // so ExitInstance is called here to supply the exit code.
    if (!app->InitApplication() || !thread->InitInstance()) {
        if (thread->m_pMainWnd && thread->m_pMainWnd->m_hWnd)
            thread->m_pMainWnd->DestroyWindow();
        int code = thread->ExitInstance();
        AfxDeleteTempMap();
        return code;
    }
    int code = thread->Run();
    AfxDeleteTempMap();
    return code;
}
