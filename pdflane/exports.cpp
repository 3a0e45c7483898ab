// pdflane's exported entries: the library's start-up (COM for the loading thread, the extension
// module of the host's framework, the ATL module with its object map), the one component, and
// the COM server with its self-registration.
#include <memory>
#include <new>

#include "atl/atlbase.h"

CComModule _Module;

#include "mfc/afxwin.h"
#include "pdflane/automation_object.h"
#include "pdflane/pdf_component.h"
#include "pdflane/registration.h"

namespace {

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_PDFVBASettings, WPDFVBASettings)
END_OBJECT_MAP()

AFX_EXTENSION_MODULE g_extension = {FALSE, nullptr, nullptr};
HINSTANCE g_instance = nullptr;
bool g_comInitialized = false; // CoInitialize succeeded and is balanced at detach
std::unique_ptr<pdflane::WPDFComponent> g_component;

// Joins the loading program's resource chain, so that the host finds the caption and the
// bitmaps; false when the module cannot be set up.
bool start_extension_module(HINSTANCE instance) {
    if (!AfxInitExtensionModule(g_extension, instance))
        return false;
    if (!new (std::nothrow) CDynLinkLibrary(g_extension)) {
        AfxTermExtensionModule(g_extension);
        return false;
    }
    return true;
}

void end_com() {
    if (g_comInitialized)
        CoUninitialize();
    g_comInitialized = false;
}

BOOL attach(HINSTANCE instance) {
    g_instance = instance;
    g_comInitialized = SUCCEEDED(CoInitialize(nullptr));
    if (!start_extension_module(instance)) {
        end_com();
        return FALSE;
    }
    if (FAILED(_Module.Init(ObjectMap, instance, &LIBID_OvxPDFVBA))) {
        AfxTermExtensionModule(g_extension);
        end_com();
        return FALSE;
    }
    DisableThreadLibraryCalls(instance);
    return TRUE;
}

void detach() {
    g_component.reset();
    _Module.Term();
    AfxTermExtensionModule(g_extension);
    end_com();
}

// A key of the type library's registration, present or not.
bool type_library_registered() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "TypeLib\\{A2524FD2-50C1-11D3-8EA3-0090271BECDD}\\1.0", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        return attach(instance);
    if (reason == DLL_PROCESS_DETACH)
        detach();
    return TRUE;
}

// The component, made on the first call and kept until DestroyTavixComponent; null when it
// cannot be made.
TVX_EXPORT ITavixCmn_Component *CreateTavixComponent() {
    if (!g_component)
        g_component.reset(new (std::nothrow) pdflane::WPDFComponent(g_instance));
    return g_component.get();
}

TVX_EXPORT void DestroyTavixComponent() {
    g_component.reset();
}

TVX_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object) {
    return _Module.GetClassObject(clsid, riid, object);
}

TVX_EXPORT HRESULT WINAPI DllCanUnloadNow() {
    return _Module.GetLockCount() == 0 ? S_OK : S_FALSE;
}

// Every step runs: the component's keys, then the class's script and the type library. The
// first failure is the result (E_FAIL for the component's keys).
TVX_EXPORT HRESULT WINAPI DllRegisterServer() {
    bool component = pdflane::RegisterMasterComponent(g_instance) == 1;
    HRESULT server = _Module.RegisterServer(TRUE);
    return component ? server : E_FAIL;
}

// Every step runs; E_FAIL when a key stays or the type library's unregistration cannot be
// reached. A key that was already absent counts as removed.
TVX_EXPORT HRESULT WINAPI DllUnregisterServer() {
    bool component = pdflane::UnregisterMasterComponent() == 1;
    bool script = SUCCEEDED(_Module.UnregisterServer(FALSE));
    HRESULT library = _Module.UnRegisterTypeLib();
    bool unreachable = library == HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    bool libraryGone = SUCCEEDED(library) || (!unreachable && !type_library_registered());
    return component && script && libraryGone ? S_OK : E_FAIL;
}

} // extern "C"
