// pdflane's exported entries: the library's start-up as an extension module of the host's
// framework, and the one component.
#include <memory>
#include <new>

#include "mfc/afxwin.h"
#include "pdflane/pdf_component.h"

namespace {

AFX_EXTENSION_MODULE g_extension = {FALSE, nullptr, nullptr};
HINSTANCE g_instance = nullptr;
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

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        return start_extension_module(instance) ? TRUE : FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) {
        g_component.reset();
        AfxTermExtensionModule(g_extension);
    }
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

} // extern "C"
