// The path tool's Shape sub-tool: a press selects what it hits and a drag moves it; a press on
// nothing starts a rubber band or, with the lasso modifier, a lasso; the hover cursor tells a
// node from a segment.
#include <algorithm>
#include <cstdlib>

#include "drawing_bracket.h"
#include "hosts/app_services.h"
#include "hosts/view.h"
#include "ovxcrv/ovxcrv.h"
#include "ovxrip/ovxrip.h"
#include "path_tool.h"
#include "win32/winuser.h"

namespace {

// Carries a Shape gesture from press to release. ShapeStartDrag tries the transform handles first,
// then the path's nodes and segments, and otherwise starts a lasso or a rubber band. It records
// the outcome in transformActive's branch, dragHit, modifierBit or dragMode, and ShapeContinueDrag
// and ShapeEndDrag test those in the same order. The drag works on the path directly, and the
// release hands the result to the host as a command. HitTestNodes serves hovering and changes no
// selection.
constexpr int kHostCommandFlag = 7;
constexpr LONG kDragThreshold = 5; // logical pixels a press may move before it drags
// This and the next two are bits of GetCurrentMode(), tested separately, so they can be combined.
constexpr UINT kAddToSelection = 4;
constexpr UINT kControlsOnly = 8;
constexpr UINT kLassoModifier = 0x20;

bool is_empty(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

int CNodix::ShapeStartDrag(HDC dc, IBzlPath *path) {
    IBzlAppServices *s = services();
    if (!view || !s)
        return 0;
    POINT logical = GetCurrentLogicalPoint();
    POINT device = GetCurrentDevicePoint();
    UINT mode = GetCurrentMode();

    doubleClicked = 0;
    dragStarted = 0;
    rubber = RECT{0, 0, 0, 0};
    dragHit = 0;
    setHostCursor(49);
    buttonDown = 1;

    POINT doc = logical;
    s->DeviceToDocPoint(viewContext, doc, 1);
    RECT nodeRect = hitRectInPath(logical, nodeTolerance);
    RECT segmentRect = hitRectInPath(logical, segmentTolerance);
    POINT devicePath = toPath(device);
    if (!path)
        return 0;

    selectionBounds = GetNodeSelectionBounds(path);
    RECT box = {0, 0, 0, 0};
    path->GetBounds(box, 1);
    // The corners run round the box, so neighbouring entries share an edge.
    outline[0] = POINT{box.left, box.top};
    outline[1] = POINT{box.right, box.top};
    outline[2] = POINT{box.right, box.bottom};
    outline[3] = POINT{box.left, box.bottom};
    pressLogical = logical;
    DrawTransformHandles(nullptr);
    transformAction = HitTestTransformHandles();
    redrawArea = RECT{0, 0, 0, 0};
    if (transformAction != 18)
        return TransformStart(path); // a press on a handle never hit-tests the nodes

    transformAction = 18;
    rotateMode = 0;
    pressPoint = devicePath;
    // Drops a copy left by an earlier press before the pointer is overwritten.
    freeEditCopy();
    editCopy = s->NewEditObject();
    if (!editCopy) {
        reportFatal(__LINE__);
        buttonDown = 0;
        return 0;
    }
    // Taken before HitTest, which may change the selection, so the copy shows the path as it was
    // at the press.
    editCopy->TakeCopy(path);

    int selectionChanged = 0;
    dragHit =
        path->HitTest(drawingInfo, (mode & kAddToSelection) ? 1 : 0, (mode & kControlsOnly) ? 1 : 0,
                      &selectionChanged, pressPoint, device, nodeRect, segmentRect);
    if (!dragHit) {
        // Set only when nothing was hit. An older value does no harm on a hit, because the later
        // steps test dragHit first.
        modifierBit = (mode & kLassoModifier) ? 1 : 0;
        if (modifierBit) {
            path->DropSelection(drawingInfo, 0);
            // The previous recorder has to go before the pointer receives a new one.
            destroyRecorder();
            freehandInfo = CRV_FreehandInfoConstruct(13001, 0);
            // The first point has no predecessor, so it is added with drawLine as 0; later points
            // pass 1.
            AppendLassoPoint(dc, device.x, device.y, 0, 0);
        } else {
            rubber = rubberDrawn = RECT{0, 0, 0, 0};
            path->DropSelection(drawingInfo, 0);
            dragMode = 11;
        }
    } else if (selectionChanged) {
        path->BeginMove(elasticMode);
        path->Redraw();
        document()->Refresh(1);
    }
    return 1;
}

void CNodix::ShapeContinueDrag(HDC dc, IBzlPath *path) {
    IBzlAppServices *s = services();
    if (!view || !s || !path)
        return;
    if (transformActive) {
        TransformStep(dc, path);
        return;
    }
    POINT logical = GetCurrentLogicalPoint();
    // Snapping comes before the conversions, so the device point and the path units both follow
    // the snapped position.
    s->SnapPointInDirection(view, logical, 16, 1);
    POINT device = logical;
    RIPLogPtToDevPt(viewContext, &device, 1);
    POINT current = toPath(device);

    if (dragHit) {
        // Both axes must stay within the threshold to wait: (5, 5) does nothing, (6, 0) starts the
        // drag. Once dragStarted is set, moving back near the press no longer stops it.
        if (!dragStarted && std::abs(logical.x - pressLogical.x) <= kDragThreshold &&
            std::abs(logical.y - pressLogical.y) <= kDragThreshold)
            return;
        dragStarted = 1;
        // The offset is the total since the press, not since the last event: a press at 100000 and
        // a pointer at 150000 give 50000.
        path->MoveSelection(drawingInfo, current.x - pressPoint.x, current.y - pressPoint.y);
        IBzlDragRecord *record = path->GetDragRecord();
        IBzlNodeData *data = path->GetNodeData();
        int node = -1, other = -1;
        if (record && data && record->GetOpenEnds(&node, &other)) {
            const POINT *points = data->GetPoints();
            closingNode =
                withinTolerance(toPixels(points[node]), toPixels(points[other]), nodeTolerance) ? 1
                                                                                                : 0;
            setHostCursor(closingNode ? 82 : 49);
        }
        // Clears what the previous step drew. UpdateWindow repaints at once, before RedrawPath
        // draws the new position and receives redrawArea again. The press empties the area, so the
        // first step skips this.
        if (!is_empty(redrawArea)) {
            view->InvalidateArea(&redrawArea, TRUE);
            UpdateWindow(viewWindow);
        }
        if (IBzlCanvas *c = canvas())
            c->RedrawPath(path, dc, viewContext, &redrawArea);
        return;
    }
    if (modifierBit) {
        POINT p = device;
        s->DeviceToDocPoint(viewContext, p, 1);
        AppendLassoPoint(dc, p.x, p.y, 1, 0);
        return;
    }
    POINT start = GetStartLogicalPoint(), previous = GetPreviousLogicalPoint();
    // ConstrainTool replaces rubber, so hiding must come before it and showing after it. It clamps
    // local copies, leaving the tool's own points unchanged.
    HideToolUI();
    ConstrainTool(start, previous, logical);
    ShowToolUI();
}

void CNodix::ShapeEndDrag(HDC dc, IBzlPath *path) {
    IBzlAppServices *s = services();
    if (!view || !s)
        return;
    POINT logical = GetCurrentLogicalPoint();
    setHostCursor(35);
    dragMode = 10;
    buttonDown = 0;
    // A transform finishes on its own and skips all the node, lasso and rubber-band handling
    // below.
    if (transformActive) {
        TransformEnd(path);
        return;
    }

    if (path && dragHit) {
        if (dragStarted) {
            s->SnapPointInDirection(view, logical, 16, 1);
            POINT device = logical;
            RIPLogPtToDevPt(viewContext, &device, 1);
            POINT current = toPath(device);
            // Passes the whole offset once more, now as a host command, and needs closingNode
            // before it is reset.
            s->MoveNodes(document(), current.x - pressPoint.x, current.y - pressPoint.y,
                         elasticMode, drawingInfo, closingNode, kHostCommandFlag);
            closingNode = 0;
            // Keeps the block at the end from calling ApplyNodeEdit, since the command above has
            // already delivered the move.
            dragHit = 0;
            path->EndMove();
        } else {
            IBzlDragRecord *record = path->GetDragRecord();
            // A click without a drag activates the record it left, if that has an index. An active
            // record also makes the block below skip ApplyNodeEdit.
            if (record && !record->IsActive() && record->GetIndex() != -1) {
                record->SetActive(1);
                record->SetDrawingInfo(drawingInfo);
                record->Draw(drawingInfo, record->GetIndex(), record->GetValue());
            }
            path->Redraw();
        }
    } else if (path && modifierBit) {
        POINT device = GetCurrentDevicePoint();
        AppendLassoPoint(dc, device.x, device.y, 1, 0);
        FinishLasso(path);
        path->Redraw();
        document()->Refresh(1);
    } else if (path) {
        // Nothing was hit at the press, but setting this lets the block below pass the new
        // selection on through ApplyNodeEdit.
        dragHit = 1;
        // Must read rubber before it is zeroed below.
        path->SelectNodesInRect(logicalRectToPath(rubber));
        path->Redraw();
        document()->Refresh(1);
        rubber = rubberDrawn = RECT{0, 0, 0, 0};
    }

    if (path && dragHit) {
        IBzlDragRecord *record = path->GetDragRecord();
        if (!record || !record->IsActive())
            ApplyNodeEdit();
    }
    freeEditCopy();
    destroyRecorder();
}

void CNodix::ShapeDoubleClick(IBzlPath *path) {
    IBzlAppServices *s = services();
    if (!path || !s)
        return;
    path->EndMove();
    IBzlDragRecord *record = path->GetDragRecord();
    if (!record || record->GetIndex() == -1)
        return;
    // An active record that names a node is drawn, made inactive and handed to the host's
    // double-click command. Any other record with an index leads to the delete command instead.
    if (record->IsActive() && record->GetNodeIndex() != -1) {
        record->Draw(drawingInfo, record->GetIndex(), record->GetValue());
        record->SetActive(0);
        record->SetDrawingInfo(drawingInfo);
        s->NodeDoubleClickCommand(document(), kHostCommandFlag);
        return;
    }
    s->DeleteNodesCommand(document(), kHostCommandFlag);
}

int CNodix::HitTestNodes(POINT logical) {
    IBzlAppServices *s = services();
    IBzlPath *path = GetEditPath();
    if (!view || !s || !path)
        return -1;
    {
        nodix::DrawingBracket bracket(s, drawingInfo, viewWindow);
        RECT nodeRect = hitRectInPath(logical, nodeTolerance);
        RECT segmentRect = hitRectInPath(logical, segmentTolerance);
        POINT device = logical;
        RIPLogPtToDevPt(viewContext, &device, 1);
        POINT at = toPath(device);
        for (IBzlSubPath *sub = path->GetFirstSubPath(); sub; sub = sub->GetNext()) {
            const POINT *points = sub->GetPoints();
            const NODETYPE *types = sub->GetTypes();
            int count = sub->GetCount();
            // Nodes come before segments within a sub-path, as a node also lies on its segments.
            // Sub-paths are tried in order, and the first one hit decides.
            if (CRV_NodeHit(&nodeRect, points, types, count) != -1)
                return 49;
            double t = 0;
            if (CRV_PathHit(&segmentRect, at, &t, points, types, count) != -1)
                return 84;
        }
    }
    return -1;
}

void CNodix::ApplyNodeEdit() {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    IBzlPath *path = c ? c->GetPath() : nullptr;
    if (!s || !path)
        return;
    CBzlEditObject *edit = s->NewEditObject();
    if (!edit) {
        reportFatal(__LINE__);
        return;
    }
    // The edit object is a temporary copy of the canvas's current path; it is created, applied and
    // freed here, apart from editCopy.
    edit->TakeCopy(path);
    s->ApplyEditObject(document(), c->GetServiceValue(), edit, kHostCommandFlag);
    s->FreeEditObject(edit);
}

// The lasso's polygon selects the nodes inside it; the recorder goes with the gesture.
void CNodix::FinishLasso(IBzlPath *path) {
    // Without a recorder nothing is selected, and the selection stays dropped as the press left
    // it.
    if (freehandInfo)
        path->SelectNodesInLasso(freehandInfo, drawingInfo);
    destroyRecorder();
}
