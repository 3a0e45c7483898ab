// The pick tools' OLE drag and drop: the picked pixels offered through the host's data source,
// the drag run by the framework, a move-drop finished by the host.
#include <cstdlib>

#include "ghost_image.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "mfc/afxole.h"
#include "ovxrip/ovxrip.h"
#include "pick_tool.h"
#include "win32/winuser.h"

void CPickwell::ReleaseDragObjects() {
    IBzlAppServices *s = services();
    if (dataSource) {
        if (s)
            s->ReleaseDataSource(dataSource);
        else
            delete dataSource;
        dataSource = nullptr;
    }
    if (dropSource) {
        if (s)
            s->ReleaseDropSource(dropSource);
        else
            delete dropSource;
        dropSource = nullptr;
    }
}

// Every drag makes its own drop source, and whatever it ends with, the OLE objects are released
// once, the document leaves drag mode and the remembered canvas is forgotten.
int CPickwell::RunDrag(const DragRoad &road) {
    if (TransformCoupDeGrace()) {
        buttonDown = 0;
        return 0;
    }
    IBzlDocument *doc = document();
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    if (!view || !doc || !s)
        return 0;
    doc->SetDragMode(1);
    int result = 0;
    auto finish = [&] {
        ReleaseDragObjects();
        doc->SetDragMode(0);
        dragCanvas = nullptr;
        return result;
    };
    ReleaseDragObjects();
    dropSource = s->CreateDropSource(view);
    if (!dropSource) {
        pickwell::ReportFatal(road.unit, road.dropSourceLine);
        return finish();
    }
    POINT start = GetStartDevicePoint();
    RECT picked = {0, 0, 0, 0};
    GetPickBounds(&picked);
    RECT rect = {0, 0, 0, 0};
    RIMAGE *image = c ? road.takeImage(*c, rect) : nullptr;
    if (!image) {
        pickwell::ReportFatal(road.unit, road.imageLine);
        return finish();
    }
    POINT offset = {start.x - picked.left, picked.top - start.y};
    SIZE size = {LONG(std::labs(rect.right - rect.left)), LONG(std::labs(rect.top - rect.bottom))};
    dragCanvas = c;
    dataSource = s->CreateDataSource(doc, image, offset, size, 0, 0, 1); // it owns the image now
    if (!dataSource)
        return finish();
    doc->AttachDataSource(dataSource);
    doc->DragBegins();
    DROPEFFECT effect = dataSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                                               nullptr, dropSource);
    doc->DragEnded();
    doc->AttachDataSource(nullptr);
    IToolSettings *settings = GetToolSettings();
    bool stillCurrent = settings && settings->GetToolCommand() == road.command;
    if (effect == DROPEFFECT_MOVE && dragCanvas && stillCurrent) {
        road.finishMove(*doc);
        dragCanvas = nullptr;
        if (IDataServices *data = dataServices())
            data->RefreshSelection();
    }
    if (effect == DROPEFFECT_COPY && road.afterCopy)
        road.afterCopy();
    if (dropSource->IsDragActive()) {
        SetCapture(viewWindow);
        action = PCK_MOVE;
    } else {
        action = PCK_NONE;
        if (transformPending)
            result = 1;
    }
    dropSource->SetDragActive(0);
    if (effect != DROPEFFECT_NONE)
        result = 1;
    return finish();
}
