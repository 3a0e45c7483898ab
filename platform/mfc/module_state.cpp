// Module states: one per module, made on first use and kept for the life of the process; the
// calling thread's current state; and the resource lookups through a state's chain.
#include "module_state.h"

#include <map>
#include <memory>

#include "tvxplat/resources.h"

namespace tvx::mfc {
namespace {

struct Registry {
    std::recursive_mutex lock;
    std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> states;

    // Never destroyed: libraries may leave their chains while the process exits.
    static Registry &the() {
        static Registry *registry = new Registry;
        return *registry;
    }
};

thread_local AFX_MODULE_STATE *t_current = nullptr;

AFX_MODULE_STATE *program_state() {
    static AFX_MODULE_STATE *program = state_of_module(GetModuleHandleA(nullptr));
    return program;
}

// Walks the chain of the current state in lookup order: the current resource module, then the
// libraries (newest first), system libraries last. Stops at the first module `has` accepts.
template <class Has> HINSTANCE search_chain(Has has) {
    std::lock_guard guard(chain_lock());
    AFX_MODULE_STATE *state = AfxGetModuleState();
    if (state->m_hCurrentResourceHandle && has(state->m_hCurrentResourceHandle))
        return state->m_hCurrentResourceHandle;
    for (BOOL system : {FALSE, TRUE})
        for (CDynLinkLibrary *lib = state->m_pLibraryHead; lib; lib = lib->m_pNextDLL)
            if ((lib->m_bSystem != 0) == (system != 0) && lib->m_hResource && has(lib->m_hResource))
                return lib->m_hResource;
    return nullptr;
}

} // namespace

std::recursive_mutex &chain_lock() {
    return Registry::the().lock;
}

void for_each_module_state(const std::function<void(AFX_MODULE_STATE &)> &visit) {
    auto &registry = Registry::the();
    std::lock_guard guard(registry.lock);
    for (auto &[module, state] : registry.states)
        visit(*state);
}

AFX_MODULE_STATE *state_of_module(HMODULE module) {
    if (!module)
        return AfxGetModuleState();
    auto &registry = Registry::the();
    std::lock_guard guard(registry.lock);
    auto &slot = registry.states[module];
    if (!slot)
        slot = std::make_unique<AFX_MODULE_STATE>(module);
    return slot.get();
}

} // namespace tvx::mfc

using namespace tvx::mfc;

AFX_MODULE_STATE::AFX_MODULE_STATE(HINSTANCE module)
    : m_hCurrentInstanceHandle(module), m_hCurrentResourceHandle(module), m_pCurrentWinApp(NULL),
      m_nAppThreadID(0), m_pLibraryHead(NULL) {}

AFX_MODULE_STATE *AFXAPI AfxGetModuleState() {
    return t_current ? t_current : program_state();
}

AFX_MODULE_STATE *AFXAPI AfxSetModuleState(AFX_MODULE_STATE *state) {
    AFX_MODULE_STATE *previous = t_current;
    t_current = state;
    return previous;
}

extern "C" TVX_EXPORT AFX_MODULE_STATE *TvxMfcModuleStateOf(const void *addressInModule) {
    return state_of_module(TvxModuleFromAddress(addressInModule));
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    HINSTANCE found = search_chain(
        [&](HINSTANCE module) { return FindResourceA(module, lpszName, lpszType) != nullptr; });
    return found ? found : AfxGetResourceHandle();
}

HINSTANCE AFXAPI AfxFindStringResourceHandle(UINT nID) {
    return search_chain([nID](HINSTANCE module) { return TvxFindString(module, nID) != nullptr; });
}
