// Extension modules and their libraries in the resource chains.
#include <vector>

#include "module_state.h"

// Links extension libraries into a module state's chain and takes them out again.
// AfxInitExtensionModule records the handles, a CDynLinkLibrary built from them puts itself at the
// head of the current state's chain, and AfxTermExtensionModule deletes the libraries, whose
// destructors unlink them.
IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE &state, HMODULE hModule) {
    if (!hModule)
        return FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE &state, BOOL bAll) {
    if (!state.bInitialized)
        return;
    std::lock_guard guard(tvx::mfc::chain_lock());
    AFX_MODULE_STATE *own = TvxMfcModuleStateOf(state.hModule);
    // Libraries are collected first, because each destructor unlinks its node from the chain being
    // walked. The destructors take chain_lock again on this thread, so it must remain a recursive
    // lock.
    std::vector<CDynLinkLibrary *> doomed;
    tvx::mfc::for_each_module_state([&](AFX_MODULE_STATE &chain) {
        for (CDynLinkLibrary *lib = chain.m_pLibraryHead; lib; lib = lib->m_pNextDLL)
            if (lib->m_hModule == state.hModule || (bAll && &chain == own))
                doomed.push_back(lib);
    });
    for (CDynLinkLibrary *lib : doomed)
        delete lib;
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE &state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    join(AfxGetModuleState());
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE) {
    join(AfxGetModuleState());
}

void CDynLinkLibrary::join(AFX_MODULE_STATE *state) {
    std::lock_guard guard(tvx::mfc::chain_lock());
    m_pModuleState = state;
    m_pNextDLL = state->m_pLibraryHead;
    state->m_pLibraryHead = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard guard(tvx::mfc::chain_lock());
    // Since link holds the address of the pointer leading to each library, removing the head needs
    // no special case.
    for (CDynLinkLibrary **link = &m_pModuleState->m_pLibraryHead; *link;
         link = &(*link)->m_pNextDLL) {
        if (*link == this) {
            *link = m_pNextDLL;
            break;
        }
    }
}
