// The path tool's Bezier and Freehand sub-tools: Bezier adds a node at each press (a drag makes
// it a curve node and pulls its control point; a press on a sub-path's start closes it), and
// Freehand records the pointer for the host to fit. The recorder also serves Shape's lasso.
#include <algorithm>
#include <cstdlib>

#include "hosts/app_services.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxcrv/ovxcrv.h"
#include "ovxrip/ovxrip.h"
#include "path_tool.h"
#include "win32/gdi32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

constexpr int kHostCommandFlag = 7;
constexpr LONG kCurveThreshold = 5; // logical pixels a Bezier press moves before it pulls
constexpr int kRecorderCapacity = 13001;

// All four edges count as inside, and the edges may come in either order: left 10 with right 4
// accepts x from 4 to 10. Callers therefore need not normalise the hit rectangle.
bool in_rect(const RECT &r, POINT p) {
    return p.x >= std::min(r.left, r.right) && p.x <= std::max(r.left, r.right) &&
           p.y >= std::min(r.top, r.bottom) && p.y <= std::max(r.top, r.bottom);
}

} // namespace

// Walks the whole list without stopping at the first match, so with several open sub-paths the
// last one wins. A null path gives null.
IBzlSubPath *CNodix::currentOpenSubPath(IBzlPath *path) {
    IBzlSubPath *open = nullptr;
    for (IBzlSubPath *sub = path ? path->GetFirstSubPath() : nullptr; sub; sub = sub->GetNext())
        if (!sub->IsClosed())
            open = sub;
    return open;
}

// Returns 1 when the recorder took the point. A refused point gives 0, with a beep only if
// `drawLine` is set. `forLine` chooses which of the recorder's two append calls is used.
int CNodix::AppendLassoPoint(HDC dc, LONG x, LONG y, int drawLine, int forLine) {
    IBzlAppServices *s = services();
    if (!view || !s || !freehandInfo)
        return 0;
    // The previous point has to be read before the append, which makes the new point the last one.
    // An empty recorder gives no previous point, so the first point draws no line.
    POINT last = {0, 0};
    bool hadLast = drawLine && CRV_FreehandInfoGetLastPoint(freehandInfo, &last);
    int accepted = forLine ? CRV_FreehandInfoAppendPointForLine(freehandInfo, x, y)
                           : CRV_FreehandInfoAppendPoint(freehandInfo, x, y);
    if (!accepted) {
        if (drawLine)
            MessageBeep(0);
        return 0;
    }
    if (hadLast) {
        // The conversions work on copies and serve the drawn line only; the recorder keeps the
        // coordinates as they were passed in.
        POINT from = last, to = {x, y};
        s->DeviceToDocPoint(viewContext, from, 1);
        s->DeviceToDocPoint(viewContext, to, 1);
        RIPDevPtToLogPt(viewContext, &from, 1);
        RIPDevPtToLogPt(viewContext, &to, 1);
        DrawXORLine(dc, from, to);
    }
    return 1;
}

// ---- Bezier
void CNodix::BezierStart(HDC, IBzlPath *path) {
    IBzlAppServices *s = services();
    // These marks are reset before the null checks, so a press without a path or services still
    // leaves no node index or pull from the press before.
    buttonDown = 1;
    doubleClicked = 0;
    pullingControl = 0;
    addedNode = -1;
    POINT logical = GetCurrentLogicalPoint();
    // The press is kept in two units: path units for adding the node and measuring the pull,
    // logical pixels for the threshold test in BezierContinue.
    bezierPress = toPath(GetCurrentDevicePoint());
    pressLogical = logical;
    if (!path || !s)
        return;
    path->SetDragPending(1);
    bezierNodeKind = -1;
    if (!view)
        return;

    // This comes before the indexes change below, because it needs the sub-path and node that were
    // current until this press.
    IBzlNodeData *data = path->GetNodeData();
    if (data)
        data->DrawControls(drawingInfo, 0, path->GetCurrentSubPath(), path->GetCurrentNode());
    RECT hit = {0, 0, 0, 0};
    s->MakeHitRect(logical.x, logical.y, hit, nodeTolerance);

    // A press on the first node of an open sub-path closes it.
    IBzlSubPath *closed = nullptr;
    // Sub-paths with fewer than two nodes are skipped, so pressing again on a lone first node does
    // not close it. The loop ends at the first match, because closingPath is then set.
    for (IBzlSubPath *sub = path->GetFirstSubPath(); sub && !closingPath; sub = sub->GetNext()) {
        if (sub->IsClosed() || sub->GetCount() < 2)
            continue;
        POINT first = toLogical(sub->GetPoints()[0]);
        s->DeviceToDocPoint(viewContext, first, 0);
        if (!in_rect(hit, first))
            continue;
        if (data)
            data->DeselectNode(path->GetCurrentNode());
        path->SetContinueMark(-1);
        path->SetCurrentNode(-1);
        path->SetDragPending(1);
        closingPath = 1;
        sub->SetClosed(1);
        // The value stored is the index of the sub-path's last node: a first index of 4 and a
        // count of 3 give 6.
        path->SetCurrentSubPath(sub->GetFirstIndex() + sub->GetCount() - 1);
        closed = sub;
    }
    // A closing press adds no node. closingPath stays set so that BezierContinue ignores the
    // moves, and BezierEnd clears it at the release.
    if (closingPath) {
        bezierSubPathOpen = 1;
        if (data)
            data->ShowClosed(drawingInfo, closed, 1);
        return;
    }

    // The continue mark becomes 0 only when the press lies on the last node of the current open
    // sub-path; otherwise it stays at -1.
    path->SetContinueMark(-1);
    path->ClearHitNode(0);
    if (IBzlSubPath *open = currentOpenSubPath(path)) {
        POINT last = toLogical(open->GetPoints()[open->GetCount() - 1]);
        if (in_rect(hit, last))
            path->SetContinueMark(0);
    }
    // The -1 stored here leads to the first branch further down, which adds the node as the start
    // of a new sub-path.
    if (!bezierSubPathOpen || !data) {
        path->StartSubPath();
        path->SetCurrentSubPath(-1);
        bezierSubPathOpen = 1;
    }
    // The node data is asked for again, since `data` is null if the path had none when the press
    // began.
    if (path->GetCurrentSubPath() == -1 && path->GetHitNode() == -1)
        if (IBzlNodeData *fresh = path->GetNodeData())
            fresh->Initialise(drawingInfo);
    if (path->HasSelection())
        if (IBzlNodeData *current = path->GetNodeData())
            path->SetCurrentNode(current->DropCurrentNode());

    // Captures by reference, so it draws whatever addedNode and the current sub-path are at the
    // call. Both must be set before it is called.
    auto showNewNode = [&] {
        if (IBzlNodeData *shown = path->GetNodeData()) {
            shown->UpdateNode(drawingInfo);
            shown->ShowNode(drawingInfo);
            shown->DrawControls(drawingInfo, 2, path->GetCurrentSubPath(), addedNode);
        }
    };
    // Three cases follow: the first node of a new sub-path, a further node, or a press on an
    // existing node, which ends the sub-path.
    if (path->GetCurrentSubPath() == -1) {
        addedNode =
            s->AddNode(document(), bezierPress.x, bezierPress.y, 1, -1, 0, kHostCommandFlag);
        path->SetCurrentSubPath(0);
        bezierNodeKind = 0;
        showNewNode();
    } else if (path->GetHitNode() == -1) {
        // Kind 2 tells BezierContinue that a node precedes this one, whose dragged flag it may
        // have to clear.
        if (bezierNodeKind == -1)
            bezierNodeKind = 2;
        int current = path->GetCurrentNode();
        // Without a current node the new one is added with -1 and the stored index moves on by
        // one, from 3 to 4 for example. With one, its index is passed to AddNode, it gets the
        // dragged flag and it stops being current.
        if (current == -1) {
            addedNode =
                s->AddNode(document(), bezierPress.x, bezierPress.y, 0, -1, 0, kHostCommandFlag);
            path->SetCurrentSubPath(path->GetCurrentSubPath() + 1);
        } else {
            addedNode = s->AddNode(document(), bezierPress.x, bezierPress.y, 0, current, 0,
                                   kHostCommandFlag);
            path->SetCurrentSubPath(current);
            if (IBzlNodeData *marked = path->GetNodeData())
                marked->GetTypes()[current] |= RIP_NODE_DRAGGED;
            path->SetCurrentNode(-1);
        }
        showNewNode();
    } else if (data) {
        // The new node takes the exact position of the node that was hit, not that of the press.
        // endingPath makes BezierEnd finish the sub-path at the release.
        int node = path->GetHitNode();
        const POINT at = data->GetPoints()[node];
        addedNode =
            s->AddNode(document(), at.x, at.y, 0, path->GetCurrentNode(), 1, kHostCommandFlag);
        endingPath = 1;
        path->SetEndPending(0);
    }
    if (IBzlNodeData *redraw = path->GetNodeData())
        redraw->RedrawSubPath(drawingInfo);
}

void CNodix::BezierContinue(HDC, IBzlPath *path) {
    if (closingPath || !path)
        return;
    POINT logical = GetCurrentLogicalPoint();
    // Runs once per press, when the pointer first leaves the threshold. A move of (4, 4) is still
    // ignored, while (5, 0) starts the curve.
    if (path->GetDragPending()) {
        if (std::abs(logical.x - pressLogical.x) < kCurveThreshold &&
            std::abs(logical.y - pressLogical.y) < kCurveThreshold)
            return;
        // BezierEnd also reads this flag: cleared, it means that a drag took place and has to be
        // ended.
        path->SetDragPending(0);
        IBzlNodeData *data = path->GetNodeData();
        if (!data || addedNode < 0)
            return;
        // MakeCurve may give the node another index, and addedNode must follow it. Only a changed
        // index counts as a control point to pull; otherwise later moves do nothing.
        int node = data->MakeCurve(addedNode);
        pullingControl = node != addedNode;
        addedNode = node;
        NODETYPE *types = data->GetTypes();
        int control = NNControl(types, node, data->GetCount());
        if (control >= 0) {
            data->DrawControls(drawingInfo, 1, path->GetCurrentSubPath(), control);
            // The node before the new curve no longer starts a dragged piece.
            if (bezierNodeKind == 2 && control - 1 >= 0)
                types[control - 1] &= NODETYPE(~RIP_NODE_DRAGGED);
        }
        data->SetControlIndex(-1);
        data->SetSegmentIndex(-1);
        data->SetSegmentValue(-1.0);
        // The mode is handed over as the drag starts, so a change made through the reset applies
        // from the next drag on.
        data->SetElastic(elasticMode);
    }
    if (!pullingControl)
        return;
    // The offset is measured from the press, not from the previous move: a press at x 100 passes
    // 30 at 130, then 40 at 140.
    POINT current = toPath(GetCurrentDevicePoint());
    path->MoveSelection(drawingInfo, current.x - bezierPress.x, current.y - bezierPress.y);
}

void CNodix::BezierEnd(HDC, IBzlPath *path) {
    // After a double click the release only clears the mark; all the steps below are skipped.
    if (doubleClicked) {
        doubleClicked = 0;
        return;
    }
    buttonDown = 0;
    if (closingPath) {
        closingPath = 0;
        return;
    }
    if (!path)
        return;
    IBzlNodeData *data = path->GetNodeData();
    if (!path->GetDragPending() && data) {
        data->EndDrag();
        nudgeActive = 0;
    }
    // If the node is not accepted, the current sub-path goes back to -1, so the next press starts
    // a new sub-path.
    if (data && data->AcceptNode()) {
        data->DrawControls(drawingInfo, 1, path->GetCurrentSubPath(), addedNode);
    } else {
        if (data)
            data->DeselectNode(path->GetCurrentNode());
        path->SetCurrentSubPath(-1);
    }
    // Finishes the sub-path after a press on an existing node. The indexes are cleared last, so
    // the next press begins afresh.
    if (endingPath) {
        if (data)
            data->EndSubPath(0);
        path->DropSelection(drawingInfo, 0);
        path->StartSubPath();
        if (IBzlCanvas *c = canvas())
            c->SetEditState(351);
        path->SetCurrentNode(-1);
        path->SetCurrentSubPath(-1);
        endingPath = 0;
    }
    path->SetDragPending(1);
    pullingControl = 0;
}

// Gives 81 over the last node of an open sub-path, 82 over the first node of the current one, and
// -1 when neither applies. The ends are tested first, so a lone node, being both, gives 81.
int CNodix::BezierHoverCursor(POINT logical) {
    IBzlAppServices *s = services();
    IBzlPath *path = GetEditPath();
    if (!s || !path)
        return -1;
    RECT hit = {0, 0, 0, 0};
    s->MakeHitRect(logical.x, logical.y, hit, nodeTolerance);
    for (IBzlSubPath *sub = path->GetFirstSubPath(); sub; sub = sub->GetNext()) {
        if (sub->IsClosed())
            continue;
        POINT last = toLogical(sub->GetPoints()[sub->GetCount() - 1]);
        if (in_rect(hit, last))
            return 81;
    }
    IBzlSubPath *open = currentOpenSubPath(path);
    if (open && withinTolerance(toLogical(open->GetPoints()[0]), logical, nodeTolerance))
        return 82;
    return -1;
}

// ---- Freehand
void CNodix::FreehandStart(HDC dc, IBzlPath *path) {
    IBzlAppServices *s = services();
    if (!s)
        return;
    buttonDown = 1;
    POINT device = GetCurrentDevicePoint();
    s->DeviceToDocPoint(viewContext, device, 1);
    freehandStart = device;
    freehandStartLogical = GetCurrentLogicalPoint();
    RECT square = {0, 0, 0, 0};
    s->MakeHitRect(freehandStartLogical.x, freehandStartLogical.y, square, freehandTolerance);
    // With this raster operation, drawing the same line twice restores the pixels beneath. The pen
    // and brush are stock objects and need no deletion.
    if (dc) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SetROP2(dc, R2_NOTXORPEN);
    }
    doubleClicked = 0;
    freehandRecording = 1;
    destroyRecorder();
    freehandInfo = CRV_FreehandInfoConstruct(kRecorderCapacity, 0);
    if (!path)
        return;
    // The recorder is seeded with the end of the open sub-path, so the stroke continues from that
    // node instead of from the press.
    IBzlSubPath *open = path->GetNodeData() ? currentOpenSubPath(path) : nullptr;
    if (open && freehandInfo) {
        POINT end = toPixels(open->GetPoints()[open->GetCount() - 1]);
        CRV_FreehandInfoAppendPoint(freehandInfo, end.x, end.y);
    }
    path->StartSubPath();
}

void CNodix::FreehandContinue(HDC dc, IBzlPath *path) {
    POINT logical = GetCurrentLogicalPoint();
    // Points close to the press are not recorded, so a shaky click leaves freehandMoved at 0 and
    // FreehandEnd makes no path from it.
    if (!withinTolerance(logical, freehandStartLogical, nodeTolerance)) {
        POINT device = GetCurrentDevicePoint();
        AppendLassoPoint(dc, device.x, device.y, 1, 0);
        freehandMoved = 1;
    }
    // The closing cursor is taken back at each move and set again below only if the pointer is
    // still near the first node.
    if (closingNode) {
        closingNode = 0;
        setHostCursor(80);
    }
    if (closingPath && path && path->GetNodeData()) {
        IBzlSubPath *open = currentOpenSubPath(path);
        if (open && withinTolerance(toLogical(open->GetPoints()[0]), logical, nodeTolerance)) {
            closingNode = 1;
            setHostCursor(82);
        }
    }
}

void CNodix::FreehandEnd(HDC dc, IBzlPath *path) {
    IBzlAppServices *s = services();
    buttonDown = 0;
    if (view && path && s && freehandMoved) {
        freehandMoved = 0;
        POINT device = GetCurrentDevicePoint();
        AppendLassoPoint(dc, device.x, device.y, 1, 0);
        // The edit object copies the path before the stroke changes it, so the copy must stay
        // ahead of the closing and fitting below.
        CBzlEditObject *edit = s->NewEditObject();
        if (!edit) {
            reportFatal(__LINE__);
        } else {
            edit->TakeCopy(path);
            // A stroke that ends on the first node of the sub-path it continues closes it.
            IBzlSubPath *open = path->GetNodeData() ? currentOpenSubPath(path) : nullptr;
            POINT last = {0, 0};
            if (open && CRV_FreehandInfoGetLastPoint(freehandInfo, &last)) {
                POINT first = toPixels(open->GetPoints()[0]);
                if (withinTolerance(first, last, nodeTolerance)) {
                    // The last recorded point is moved exactly onto the first node, so that the
                    // ends meet without a gap of up to the tolerance.
                    CRV_FreehandInfoSetLastPoint(freehandInfo, first.x, first.y);
                    open->CloseOnFirstNode(1);
                    closingPath = 1;
                }
            }
            // The setting is scaled by a hundredth: 50 becomes 0.5. Without settings it is 0.
            double smoothness = toolSettings ? toolSettings->GetFreehandSmoothness() * 0.01 : 0;
            s->CreateFreehandPath(document(), drawingInfo, freehandInfo, smoothness, nodeTolerance,
                                  closingPath, kHostCommandFlag);
            RECT area = {0, 0, 0, 0};
            POINT p = {0, 0};
            // Collects the bounds of the recorded points for repainting. The first point sets the
            // rectangle, as starting from zeros would draw the origin into it.
            for (int i = 0; CRV_FreehandInfoGetPoint(freehandInfo, i, &p, nullptr); ++i) {
                RIPDevPtToLogPt(viewContext, &p, 1);
                area = i == 0 ? RECT{p.x, p.y, p.x, p.y}
                              : RECT{std::min(area.left, p.x), std::min(area.top, p.y),
                                     std::max(area.right, p.x), std::max(area.bottom, p.y)};
            }
            s->WidenRect(view, area, 5, 5);
            view->InvalidateArea(&area, FALSE);
            IBzlCanvas *c = canvas();
            s->ApplyEditObject(document(), c ? c->GetServiceValue() : 0, edit, kHostCommandFlag);
            s->FreeEditObject(edit);
            closingPath = 0;
        }
    }
    freehandMoved = 0;
    // The recorder goes last, after the fitting and the bounds have read its points, and also when
    // no path was made.
    destroyRecorder();
    freehandRecording = 0;
}
