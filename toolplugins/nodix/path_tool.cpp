// nodix's path tool.
#include "path_tool.h"

#include "hosts/bzlcom.h"
#include "nodix_component.h"

// The context menu of the path tool is the host's menu 7.
CNodix::CNodix() : com_(new (std::nothrow) CBzlCom) {
    useXORCursor = 0;
    buttonDown = 0;
    useBlockUndo = 0;
    contextMenuID = 7;
}

CNodix::~CNodix() {
    delete com_;
}

int CNodix::GetToolID() {
    return nodix::kPathToolCommand;
}

int CNodix::DrawToolUI(int) {
    return 0;
}
