// An extension library as the suite's libraries are: at load it initialises its extension module
// and joins the loading program's resource chain; its exports switch to its own module state.
#include "mfc/afxwin.h"
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {41001, "Greeting from the extension"},
    {41002, "Value %d of %s"},
};
const unsigned char kBlob[] = {1, 2, 3};
const TvxBlobResource kBlobs[] = {{{10, nullptr}, {41003, nullptr}, kBlob, sizeof kBlob}};
const TvxModuleResources kTables = {kStrings, 2, kBlobs, 1, nullptr, 0};

AFX_EXTENSION_MODULE extension = {FALSE, NULL, NULL};

// The library's own application object: it answers the exceptions of window handlers that run
// while its state is in effect.
class CExtApp : public CWinApp {
public:
    CExtApp() : CWinApp("Extension") {}
    LRESULT ProcessWndProcException(CException *, const tagMSG *) override {
        ++caught;
        return 77;
    }
    int caught = 0;
};
CExtApp extApp;

} // namespace

TVX_MODULE_RESOURCES(kTables)

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(extension, instance))
            return FALSE;
        new CDynLinkLibrary(extension);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(extension);
    }
    return TRUE;
}

// In the library's own state: its resource module and a string loaded there.
TVX_EXPORT HINSTANCE WINAPI TestExtResourceHandle(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetResourceHandle();
}

TVX_EXPORT BOOL WINAPI TestExtLoadString(UINT id, LPSTR buffer, int size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CString text;
    if (!text.LoadString(id) || text.GetLength() >= size)
        return FALSE;
    lstrcpyA(buffer, text);
    return TRUE;
}

// Sends a message in the library's own state; the exceptions its application answered so far.
TVX_EXPORT LRESULT WINAPI TestExtSendMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return SendMessageA(window, message, wp, lp);
}

TVX_EXPORT int WINAPI TestExtCaughtExceptions(void) {
    return extApp.caught;
}

} // extern "C"
