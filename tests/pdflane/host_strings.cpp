// The host's two style names, as the drawing host's resources supply them: an extension
// library that joins the loading program's resource chain at load and leaves it when freed.
#include "mfc/afxwin.h"
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {22287, "Default"},
    {22288, "Current Settings"},
};
const TvxModuleResources kTables = {kStrings, 2, nullptr, 0, nullptr, 0};

AFX_EXTENSION_MODULE extension = {FALSE, NULL, NULL};

} // namespace

TVX_MODULE_RESOURCES(kTables)

extern "C" TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(extension, instance))
            return FALSE;
        new CDynLinkLibrary(extension);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(extension);
    }
    return TRUE;
}
