// The framework's window classes: CWnd with its message maps, reflection of control
// notifications to the control's own object, dialogs, the list controls, device contexts for
// painting, the file dialog and the program's entry.
#pragma once

#include "mfc/afxwin.h"
#include "win32/commdlg.h"
#include "win32/gdi32.h"
#include "win32/shell32.h"
#include "win32/winuser.h"

class CWnd;
class CDC;
class CComboBox;
class CListBox;

// ---- message maps. An entry calls its handler through a thunk that unpacks the message's
// parameters; a class's map chains to its base class's.
typedef LRESULT (*AFX_PTHUNK)(CCmdTarget *target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // 0 ends the map
    UINT nCode;    // a WM_COMMAND notification code
    UINT nID;      // first and last control or command id; 0, 0: any
    UINT nLastID;
    AFX_PTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP *(*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY *lpEntries;
};

// A notification reflected to the control that sent it arrives as this plus its message.
#define WM_REFLECT_BASE 0xBC00

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP *PASCAL GetThisMessageMap();                                           \
    const AFX_MSGMAP *GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP *theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP *PASCAL theClass::GetThisMessageMap() {                                       \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries};      \
    return &messageMap;                                                                            \
    }

#define AFX_THUNK(body)                                                                            \
    [](CCmdTarget *t, WPARAM wParam, LPARAM lParam) -> LRESULT {                                   \
        ThisClass *self = static_cast<ThisClass *>(t);                                             \
        (void)self;                                                                                \
        (void)wParam;                                                                              \
        (void)lParam;                                                                              \
        body                                                                                       \
    }

#define ON_MESSAGE(message, memberFxn)                                                             \
    { message, 0, 0, 0, AFX_THUNK(return self->memberFxn(wParam, lParam);) }                       \
    ,
#define ON_COMMAND(id, memberFxn)                                                                  \
    { WM_COMMAND, 0, UINT(id), UINT(id), AFX_THUNK(self->memberFxn(); return 0;) }                 \
    ,
#define ON_CONTROL(code, id, memberFxn)                                                            \
    { WM_COMMAND, UINT(code), UINT(id), UINT(id), AFX_THUNK(self->memberFxn(); return 0;) }        \
    ,
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    { WM_REFLECT_BASE + WM_COMMAND, UINT(code), 0, 0, AFX_THUNK(self->memberFxn(); return 0;) }    \
    ,
#define ON_WM_CREATE()                                                                             \
    {                                                                                              \
        WM_CREATE, 0, 0, 0,                                                                        \
            AFX_THUNK(return self->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));)           \
    }                                                                                              \
    ,
#define ON_WM_DESTROY()                                                                            \
    { WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy(); return 0;) }                               \
    ,
#define ON_WM_PAINT()                                                                              \
    { WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint(); return 0;) }                                   \
    ,
#define ON_WM_SYSCOMMAND()                                                                         \
    { WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK(self->OnSysCommand(UINT(wParam), lParam); return 0;) }     \
    ,
#define ON_WM_QUERYDRAGICON()                                                                      \
    {                                                                                              \
        WM_QUERYDRAGICON, 0, 0, 0,                                                                 \
            AFX_THUNK(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)                  \
    }                                                                                              \
    ,
#define ON_WM_DROPFILES()                                                                          \
    {                                                                                              \
        WM_DROPFILES, 0, 0, 0,                                                                     \
            AFX_THUNK(self->OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;)               \
    }                                                                                              \
    ,
#define ON_WM_GETDLGCODE()                                                                         \
    { WM_GETDLGCODE, 0, 0, 0, AFX_THUNK(return LRESULT(self->OnGetDlgCode());) }                   \
    ,
#define ON_WM_KEYDOWN()                                                                            \
    {                                                                                              \
        WM_KEYDOWN, 0, 0, 0,                                                                       \
            AFX_THUNK(self->OnKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)    \
    }                                                                                              \
    ,
#define ON_WM_CHARTOITEM()                                                                         \
    {                                                                                              \
        WM_CHARTOITEM, 0, 0, 0,                                                                    \
            AFX_THUNK(return self->OnCharToItem(                                                   \
                LOWORD(wParam),                                                                    \
                reinterpret_cast<CListBox *>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))),    \
                HIWORD(wParam));)                                                                  \
    }                                                                                              \
    ,
#define ON_WM_DRAWITEM_REFLECT()                                                                   \
    {                                                                                              \
        WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0,                                                    \
            AFX_THUNK(self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;)    \
    }                                                                                              \
    ,
#define ON_WM_MEASUREITEM_REFLECT()                                                                \
    {                                                                                              \
        WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0,                                                 \
            AFX_THUNK(self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));            \
                      return TRUE;)                                                                \
    }                                                                                              \
    ,
#define ON_WM_COMPAREITEM_REFLECT()                                                                \
    {                                                                                              \
        WM_REFLECT_BASE + WM_COMPAREITEM, 0, 0, 0,                                                 \
            AFX_THUNK(return self->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));)    \
    }                                                                                              \
    ,

// ---- windows
class TVX_EXPORT_CLASS CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    // Destroys the window it still wraps.
    virtual ~CWnd();
    const AFX_MSGMAP *GetMessageMap() const override;
    // A notification its parent reflected to it: TRUE (and the answer in *pResult) when the
    // control's own handling answered it, which then goes no further. By default, the reflected
    // entries of its message map.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy();

    // The object of a window: its own when one wraps it, else a temporary one that lives until
    // the thread's message loop is next idle (or the thread ends); null for no window.
    static CWnd *PASCAL FromHandle(HWND hWnd);
    static CWnd *PASCAL FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();

    // Creates the window; the object wraps it from before WM_CREATE arrives.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = NULL);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT &rect, CWnd *pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    // Wraps the dialog's control `nID` and routes its messages through this object first.
    BOOL SubclassDlgItem(UINT nID, CWnd *pParent);
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();

    // The wrapped window; null when the object wraps none.
    HWND GetSafeHwnd() const { return m_hWnd; }
    CWnd *GetDlgItem(int nID) const;
    CWnd *GetParent() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    void SetWindowText(LPCSTR text) { SendMessage(WM_SETTEXT, 0, LPARAM(text ? text : "")); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, NULL, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // Sets the big or the small icon; the previous one.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    // Help from the application's help file.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // The window's default procedure for the message being handled.
    LRESULT Default();

    HWND m_hWnd;

protected:
    WNDPROC m_pfnSuper; // the procedure the window had before this object's

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    static const AFX_MSGMAP *PASCAL GetThisMessageMap();
};

// The window procedure of every window an object wraps.
TVX_EXPORT LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Deletes the calling thread's temporary window objects.
TVX_EXPORT void AFXAPI AfxDeleteTempMap();

// ---- dialogs: modal ones from a template of the resource chain.
class TVX_EXPORT_CLASS CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd *pParentWnd = NULL);
    virtual ~CDialog();

    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    UINT m_nIDHelp;
    LPCSTR m_lpszTemplateName;
    CWnd *m_pParentWnd;

protected:
    // The framework's defaults: the default window procedure for WM_SYSCOMMAND and WM_PAINT,
    // nothing more at WM_DESTROY, no drag icon, dropped files released.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDestroy();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDropFiles(HDROP hDropInfo);

    DECLARE_MESSAGE_MAP()
};

// ---- the list controls
class TVX_EXPORT_CLASS CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox();
    virtual ~CComboBox();
    // WM_DRAWITEM, WM_MEASUREITEM and WM_COMPAREITEM reflected by the parent go to these.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return int(SendMessage(CB_SETCURSEL, WPARAM(nSelect))); }
    int AddString(LPCSTR s) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(s))); }
    DWORD_PTR GetItemData(int i) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(i))); }
};

class TVX_EXPORT_CLASS CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox();
    virtual ~CListBox();
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return int(SendMessage(LB_SETCURSEL, WPARAM(nSelect))); }
};

// ---- device contexts
class TVX_EXPORT_CLASS CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    virtual ~CDC();
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }

    HDC m_hDC;
};

// BeginPaint on construction, EndPaint on destruction.
class TVX_EXPORT_CLASS CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd *pWnd);
    virtual ~CPaintDC();

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// ---- the open-file dialog: the path chosen, or with OFN_ALLOWMULTISELECT each path of the
// selection. A selection of many files needs a larger name buffer in m_ofn.
class TVX_EXPORT_CLASS CFileDialog : public CObject {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter's parts are separated by '|'.
    CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL,
                CWnd *pParentWnd = NULL);
    virtual ~CFileDialog();
    // IDOK when the user chose a file, else IDCANCEL.
    virtual INT_PTR DoModal();
    CString GetPathName() const;
    // The first path of the selection, or null when there is none.
    POSITION GetStartPosition() const;
    // The path at pos; pos moves to the next one, or null after the last.
    CString GetNextPathName(POSITION &pos) const;

    OPENFILENAMEA m_ofn;

private:
    char m_szFileName[MAX_PATH];
    CString m_strFilter, m_strDefExt;
};

// Runs the program's application: InitApplication, InitInstance, and when that succeeded its
// message loop; then ExitInstance. The program's exit code.
TVX_EXPORT int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                                 int nCmdShow);
// Hosting ActiveX controls needs nothing here.
TVX_EXPORT void AFXAPI AfxEnableControlContainer();
