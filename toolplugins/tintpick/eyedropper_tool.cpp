// The eyedropper tool.
#include "eyedropper_tool.h"

#include "hosts/app_services.h"
#include "hosts/bzlcom.h"
#include "mfc/atltypes.h"

namespace {

// The eyedropper's context menu in the host.
constexpr int kContextMenu = 11;

// The host's application services through the tool's lookup; null without them.
IBzlAppServices *services(CBzlCom *com) {
    void *out = nullptr;
    if (!com || !com->QueryInterface(BZL_APP_SERVICES, &out))
        return nullptr;
    return static_cast<IBzlAppServices *>(out);
}

} // namespace

CTintpick::CTintpick() : com(new (std::nothrow) CBzlCom) {
    contextMenuID = kContextMenu;
    useXORCursor = 0;
    symmetryXORCursor = 0;
    useBlockUndo = 0;
    buttonDown = 0;
    keyRepeat = 0;
    frequentUpdate = 0;
}

CTintpick::~CTintpick() {
    delete com;
}

int CTintpick::OnContextMenu(UINT flags, LONG position) {
    if (contextMenuOff)
        return 0;
    return CTool::OnContextMenu(flags, position);
}

void CTintpick::OnMouseMove(UINT flags, CPoint point) {
    if (IBzlAppServices *host = services(com)) {
        BzlFeedback feedback;
        feedback.kind = 1;
        feedback.flag = 1;
        host->ShowFeedback(&feedback);
    }
    CTool::OnMouseMove(flags, point);
}

void CTintpick::ConstrainTool(POINT &, POINT &, POINT &) {}
