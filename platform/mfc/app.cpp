// The command target, thread and application objects, without windows.
#include <cstdlib>
#include <cstring>
#include <string>

#include "module_state.h"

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

LRESULT CWinThread::ProcessWndProcException(CException *e, const tagMSG *) {
    if (e)
        e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return 0;
}

namespace {

// The module's file name without folder and extension.
std::string module_title(HINSTANCE module) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, sizeof path);
    std::string name = path;
    auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) : m_hInstance(NULL), m_pszAppName(NULL), m_ownedName(NULL) {
    std::lock_guard guard(tvx::mfc::chain_lock());
    AFX_MODULE_STATE *state = TvxMfcModuleStateOf(this);
    state->m_pCurrentWinApp = this;
    state->m_nAppThreadID = GetCurrentThreadId();
    m_hInstance = state->m_hCurrentInstanceHandle;
    std::string name = lpszAppName ? lpszAppName : module_title(m_hInstance);
    m_ownedName = strdup(name.c_str());
    m_pszAppName = m_ownedName;
}

CWinApp::~CWinApp() {
    std::lock_guard guard(tvx::mfc::chain_lock());
    tvx::mfc::for_each_module_state([this](AFX_MODULE_STATE &state) {
        if (state.m_pCurrentWinApp == this)
            state.m_pCurrentWinApp = NULL;
    });
    std::free(m_ownedName);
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
