// The command target, thread and application objects, without windows.
#include <cstdlib>
#include <cstring>
#include <string>

#include "module_state.h"

// Gives a program its application object and message loop. Constructing a CWinApp enters it,
// together with the constructing thread's ID, in a module state; AfxGetApp, AfxGetThread and
// AfxGetMainWnd answer from that state, so the object must exist before they can find it. Run then
// pumps the thread's messages and ends through ExitInstance, whose value it returns.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

CWinThread::CWinThread() : m_pMainWnd(NULL), m_nThreadID(GetCurrentThreadId()) {}
CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() {
    return FALSE;
}
int CWinThread::ExitInstance() {
    return 0;
}
CWnd *CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

BOOL CWinThread::OnIdle(LONG) {
    AfxDeleteTempMap();
    return FALSE;
}

// Peeks without removing, so an empty queue leads to OnIdle instead of a wait. OnIdle gets 0, 1, 2
// and so on while it returns nonzero; once it returns FALSE, the second GetMessageA blocks until a
// message comes, and the count starts again at 0. GetMessageA returns 0 for WM_QUIT, which ends
// the loop.
int CWinThread::Run() {
    for (LONG idle = 0;;) {
        MSG msg;
        if (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!::GetMessageA(&msg, NULL, 0, 0))
                return ExitInstance();
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            idle = 0;
            continue;
        }
        if (OnIdle(idle++))
            continue;
        if (!::GetMessageA(&msg, NULL, 0, 0))
            return ExitInstance();
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        idle = 0;
    }
}

LRESULT CWinThread::ProcessWndProcException(CException *e, const tagMSG *) {
    if (e)
        e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return 0;
}

namespace {

// The module's file name (with its folder) without its extension.
std::string module_stem(HINSTANCE module) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, sizeof path);
    std::string name = path;
    auto slash = name.find_last_of("\\/");
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    auto dot = name.rfind('.');
    // Only a dot past the first character of the file name starts an extension: in C:\v1.2\tool
    // the last dot is at 5 and the name starts at 8, so nothing is cut.
    if (dot != std::string::npos && dot > start)
        name.erase(dot);
    return name;
}

// The module's file name without folder and extension.
std::string module_title(HINSTANCE module) {
    std::string stem = module_stem(module);
    auto slash = stem.find_last_of("\\/");
    return slash == std::string::npos ? stem : stem.substr(slash + 1);
}

// The module's file name with the extension .HLP.
std::string help_path(HINSTANCE module) {
    return module_stem(module) + ".HLP";
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_hInstance(NULL), m_pszAppName(NULL), m_pszHelpFilePath(NULL), m_ownedName(NULL),
      m_ownedHelpPath(NULL) {
    std::lock_guard guard(tvx::mfc::chain_lock());
    // The state is looked up by this object's address, not through AfxGetModuleState. AfxGetThread
    // later compares the caller with the thread ID stored here.
    AFX_MODULE_STATE *state = TvxMfcModuleStateOf(this);
    state->m_pCurrentWinApp = this;
    state->m_nAppThreadID = GetCurrentThreadId();
    m_hInstance = state->m_hCurrentInstanceHandle;
    std::string name = lpszAppName ? lpszAppName : module_title(m_hInstance);
    m_ownedName = strdup(name.c_str());
    m_pszAppName = m_ownedName;
    m_ownedHelpPath = strdup(help_path(m_hInstance).c_str());
    m_pszHelpFilePath = m_ownedHelpPath;
}

CWinApp::~CWinApp() {
    std::lock_guard guard(tvx::mfc::chain_lock());
    tvx::mfc::for_each_module_state([this](AFX_MODULE_STATE &state) {
        if (state.m_pCurrentWinApp == this)
            state.m_pCurrentWinApp = NULL;
    });
    // Only the owned copies are freed, so a program may point m_pszAppName or m_pszHelpFilePath
    // elsewhere but must not free the strings set by the constructor.
    std::free(m_ownedName);
    std::free(m_ownedHelpPath);
}

const AFX_MSGMAP *CWinApp::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP *PASCAL CWinApp::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return LoadIcon(MAKEINTRESOURCEA(nIDResource));
}

BOOL CWinApp::Enable3dControls() {
    return TRUE;
}

void CWinApp::OnHelp() {
    CWnd *main = AfxGetMainWnd();
    ::WinHelpA(main ? main->m_hWnd : NULL, m_pszHelpFilePath, HELP_FINDER, 0);
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return 0;
}
void CWinApp::EnableModeless(BOOL) {}

CWinApp *AFXAPI AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

// Gives NULL on a thread other than the one that constructed the application object, and
// AfxGetMainWnd then does the same; AfxGetApp makes no such test.
CWinThread *AFXAPI AfxGetThread() {
    AFX_MODULE_STATE *state = AfxGetModuleState();
    if (!state->m_pCurrentWinApp || state->m_nAppThreadID != GetCurrentThreadId())
        return NULL;
    return state->m_pCurrentWinApp;
}

CWnd *AFXAPI AfxGetMainWnd() {
    CWinThread *thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : NULL;
}
