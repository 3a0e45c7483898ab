// Window objects: the handle maps, message maps and their dispatch, reflection of control
// notifications, and the window procedure that answers a handler's exception.
#include <map>
#include <memory>
#include <utility>

#include "module_state.h"

// Ties window handles to objects and carries messages from the window procedure to their handlers.
// AfxWndProc finds the object in the calling thread's permanent map, WindowProc tries OnWndMsg,
// and DefWindowProc hands what no entry answers to the procedure the window had before it was
// subclassed. Creation runs under a thread hook, so the object is attached before the window's
// first message arrives. The maps, the pending object and the current message are kept per thread,
// so an attached object is found only from the thread that attached it.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The objects of the calling thread's windows: their own, and temporary ones made on request.
struct HandleMaps {
    std::map<HWND, CWnd *> permanent;
    // Owned here until AfxDeleteTempMap, after which pointers to them are dead.
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
};
thread_local HandleMaps t_maps;

// The object a window being made is to be attached to, when its first message comes.
thread_local CWnd *t_creating = nullptr;
thread_local HHOOK t_hook = nullptr;

// The message the thread's window objects are handling, for Default().
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// AfxWndProc saves and restores it around each message, as handlers can send further messages.
thread_local CurrentMessage t_current{};

LRESULT CALLBACK attach_on_create(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND && t_creating) {
        // Taken out before use, so that windows made meanwhile, such as children made in a
        // WM_CREATE handler, are not attached to the same object. wp is the new window's handle.
        CWnd *wnd = std::exchange(t_creating, nullptr);
        wnd->SubclassWindow(reinterpret_cast<HWND>(wp));
    }
    return CallNextHookEx(t_hook, code, wp, lp);
}

// Whether an entry answers a message; a command's entry also names its code and id range (none:
// any id).
bool answers(const AFX_MSGMAP_ENTRY &e, UINT message, UINT code, UINT id) {
    if (e.nMessage != message)
        return false;
    if (message != WM_COMMAND && message != WM_REFLECT_BASE + WM_COMMAND)
        return true;
    // An entry naming 100 to 110 answers id 105 when the code matches. Reflected lookups pass id
    // 0, which an entry with both bounds 0 accepts.
    bool anyId = e.nID == 0 && e.nLastID == 0;
    return e.nCode == code && (anyId || (id >= e.nID && id <= e.nLastID));
}

// The entry of `map`, or of its base classes' maps, for a message.
const AFX_MSGMAP_ENTRY *find_entry(const AFX_MSGMAP *map, UINT message, UINT code, UINT id) {
    // The most derived map comes first, so its entry hides one for the same message in a base map;
    // an entry with message 0 ends each table.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY *e = map->lpEntries; e && e->nMessage; ++e)
            if (answers(*e, message, code, id))
                return e;
    return nullptr;
}

// The control a notification to `parent` comes from, when it is a child of `parent`.
HWND notifying_child(HWND parent, UINT message, LPARAM lp) {
    HWND child = nullptr;
    switch (message) {
    case WM_COMMAND:
        // Menu and accelerator commands carry no window here, so they yield null.
        child = reinterpret_cast<HWND>(lp);
        break;
    case WM_DRAWITEM:
        child = reinterpret_cast<const DRAWITEMSTRUCT *>(lp)->hwndItem;
        break;
    case WM_COMPAREITEM:
        child = reinterpret_cast<const COMPAREITEMSTRUCT *>(lp)->hwndItem;
        break;
    case WM_MEASUREITEM:
        child = ::GetDlgItem(parent, int(reinterpret_cast<const MEASUREITEMSTRUCT *>(lp)->CtlID));
        break;
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
        child = reinterpret_cast<HWND>(lp);
        break;
    default:
        return nullptr;
    }
    return child && child != parent && ::GetParent(child) == parent ? child : nullptr;
}

} // namespace

// ---- command targets
const AFX_MSGMAP *CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP *PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
    const AFX_MSGMAP_ENTRY *e = find_entry(GetMessageMap(), WM_COMMAND, UINT(nCode), nID);
    if (!e)
        return FALSE;
    // The handler's result is dropped: finding an entry is what makes the command handled. lParam
    // is 0, so the handler does not learn from it which control sent the command.
    e->pfn(this, MAKEWPARAM(nID, nCode), 0);
    return TRUE;
}

// ---- windows
CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL) {}

CWnd::~CWnd() {
    // A temporary object is not in the permanent map, so it leaves its window alone. count comes
    // first because operator[] would add an entry.
    if (m_hWnd && t_maps.permanent.count(m_hWnd) && t_maps.permanent[m_hWnd] == this) {
        HWND h = m_hWnd;
        ::DestroyWindow(h);
        // A subclassed window has been detached by AfxWndProc at WM_NCDESTROY; one joined by
        // Attach alone is still linked here.
        if (m_hWnd == h)
            Detach();
    }
}

const AFX_MSGMAP *CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP *PASCAL CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CWnd *PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    auto it = t_maps.permanent.find(hWnd);
    return it == t_maps.permanent.end() ? nullptr : it->second;
}

CWnd *PASCAL CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (CWnd *own = FromHandlePermanent(hWnd))
        return own;
    auto &slot = t_maps.temporary[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void AFXAPI AfxDeleteTempMap() {
    auto temporary = std::move(t_maps.temporary);
    for (auto &[h, wnd] : temporary)
        wnd->m_hWnd = NULL; // a temporary object never destroys its window
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    t_maps.permanent[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    // Breaks the link only; the window lives on with its present procedure.
    HWND h = std::exchange(m_hWnd, HWND(NULL));
    if (h)
        t_maps.permanent.erase(h);
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attach comes first, so that AfxWndProc finds the object from the first message it receives.
    if (!Attach(hWnd))
        return FALSE;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    // Put back before Detach, which clears the handle needed here.
    if (m_pfnSuper)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = NULL;
    return Detach();
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd *pParent) {
    HWND control = pParent ? ::GetDlgItem(pParent->m_hWnd, int(nID)) : NULL;
    return control ? SubclassWindow(control) : FALSE;
}

namespace tvx::mfc {

void while_creating(CWnd *wnd, const std::function<void()> &make) {
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, attach_on_create, NULL, GetCurrentThreadId());
    // Saved and put back so that calls can nest, as when a handler makes another window during
    // make().
    HHOOK outer = std::exchange(t_hook, hook);
    CWnd *outerCreating = std::exchange(t_creating, wnd);
    make();
    t_creating = outerCreating;
    t_hook = outer;
    ::UnhookWindowsHookEx(hook);
}

} // namespace tvx::mfc

// Handlers already run on this object during the call, so m_hWnd is set before CreateEx returns.
// An object that has a window is refused.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    if (m_hWnd)
        return FALSE;
    HWND h = NULL;
    tvx::mfc::while_creating(this, [&] {
        h = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                              nHeight, hWndParent, nIDorHMenu, NULL, lpParam);
    });
    if (!h && m_hWnd)
        Detach(); // refused at WM_NCCREATE or WM_CREATE
    return h != NULL;
}

// The control id travels in the menu parameter, and the edges become a size: left 10 and right 110
// give width 100.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                  CWnd *pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : NULL, reinterpret_cast<HMENU>(uintptr_t(nID)),
                    lpParam);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

// Called by AfxWndProc as its last use of the object, with m_hWnd already null, so an override may
// delete the object.
void CWnd::PostNcDestroy() {}

CWnd *CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

CWnd *CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWinApp *app = AfxGetApp();
    ::WinHelpA(m_hWnd, app ? app->m_pszHelpFilePath : NULL, nCmd, dwData);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Uses the parameters as they arrived, even if the handler changed its own copies.
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) {
    UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const AFX_MSGMAP_ENTRY *e = find_entry(GetMessageMap(), WM_REFLECT_BASE + message, code, 0);
    if (!e)
        return FALSE;
    LRESULT result = e->pfn(this, wParam, lParam);
    if (pResult)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) {
    // The control's own object gets its notification first; if it answers, the parent's map is not
    // consulted. Controls with only a temporary object or none are passed over.
    if (HWND child = notifying_child(m_hWnd, message, lParam))
        if (CWnd *control = FromHandlePermanent(child))
            if (control->OnChildNotify(message, wParam, lParam, pResult))
                return TRUE;
    if (message == WM_COMMAND) {
        // A wParam of 0x00030065 gives id 101 and code 3.
        if (!OnCmdMsg(LOWORD(wParam), HIWORD(wParam)))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY *e = find_entry(GetMessageMap(), message, 0, 0);
    if (!e)
        return FALSE;
    *pResult = e->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// A handler's exception is answered by the thread object of the module state in effect (the
// program's application unless a library switched its own in), then deleted.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd *wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    CurrentMessage outer = std::exchange(t_current, CurrentMessage{hWnd, message, wParam, lParam});
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException *e) {
        MSG msg{hWnd, message, wParam, lParam, 0, {0, 0}};
        CWinThread *thread = AfxGetThread();
        // Without a thread object the exception is dropped with result 0.
        result = thread ? thread->ProcessWndProcException(e, &msg) : 0;
        e->Delete();
    }
    t_current = outer;
    // WM_NCDESTROY is the last message a window gets, so the link ends here, after the handlers
    // and the former procedure have run. The map is asked again because a handler may have
    // detached the object already.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == wnd) {
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}
