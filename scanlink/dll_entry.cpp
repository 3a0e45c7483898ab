// The library's module entry and InitializeTwainModule: scanlink joins the loading program's
// resource chain as an extension module, and any other module's chain on request.
#include "mfc/afxwin.h"
#include "twain_protocol.h"

namespace {

AFX_EXTENSION_MODULE scanlinkModule = {FALSE, NULL, NULL};

} // namespace

extern "C" {

TVX_EXPORT CDynLinkLibrary *WINAPI InitializeTwainModule(void) {
    // Throws the framework's memory exception when the object cannot be made.
    return new CDynLinkLibrary(scanlinkModule);
}

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(scanlinkModule, instance))
            return FALSE;
        try {
            new CDynLinkLibrary(scanlinkModule);
        } catch (CMemoryException *e) {
            e->Delete();
            return FALSE;
        }
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(scanlinkModule);
    }
    return TRUE;
}

} // extern "C"
