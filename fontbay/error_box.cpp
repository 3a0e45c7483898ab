// The font manager's message box: text and caption from the library's string table.
#include "fontbay/error_box.h"

#include "fontbay/font_manager_state.h"
#include "mfc/afxwin.h"

namespace {

// Large enough for every string of the table, so that a text is shown whole.
constexpr int kStringRoom = 1024;

} // namespace

HINSTANCE FMGetResourceInstance() {
    HINSTANCE module = FMGlobals::the().moduleInstance;
    return module ? module : AfxGetResourceHandle();
}

void FMErrorBox(UINT stringId) {
    HINSTANCE module = FMGetResourceInstance();
    char text[kStringRoom];
    char caption[kStringRoom];
    if (LoadStringA(module, stringId, text, kStringRoom) <= 0 ||
        LoadStringA(module, kFMCaptionString, caption, kStringRoom) <= 0)
        return;
    MessageBoxA(NULL, text, caption, MB_TASKMODAL | MB_ICONWARNING);
}
