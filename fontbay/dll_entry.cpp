// The library's module entry: at load it joins the loading program's resource chain as an
// extension module and lets the library object keep the module instance; at unload it lets the
// rendering library go.
#include "fontbay/library_object.h"
#include "fontbay/rip_text_mask.h"

namespace {

AFX_EXTENSION_MODULE fontbayModule = {FALSE, NULL, NULL};

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(fontbayModule, instance))
            return FALSE;
        try {
            new CDynLinkLibrary(fontbayModule);
        } catch (CMemoryException *e) {
            e->Delete();
            return FALSE;
        }
        FMTheApp().InitInstance();
    } else if (reason == DLL_PROCESS_DETACH) {
        FMTheApp().ExitInstance();
        FMUnbindRipLibrary();
        AfxTermExtensionModule(fontbayModule);
    }
    return TRUE;
}

} // extern "C"
