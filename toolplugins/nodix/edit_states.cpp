// The path tool's reset: the canvas's edit state chooses a sub-tool or names a one-shot path
// command, which the tool runs, mostly through a command of the host's services.
#include <iterator>

#include "drawing_bracket.h"
#include "hosts/app_services.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "path_tool.h"
#include "win32/winuser.h"

namespace {

constexpr int kShape = 350, kBezier = 351, kFreehand = 398;
constexpr int kHostCommandFlag = 7;
constexpr int kStretchKind = 1, kRotateKind = 3;

// The node commands: each runs with the state written as Bezier; the component writes Shape
// back afterwards.
struct NodeCommand {
    int state;
    // A member pointer lets one loop run all commands that take just the document and the flag.
    // Commands with other arguments or follow-up steps have their own case in OnResetTool.
    void (IBzlAppServices::*run)(IBzlDocument *, int);
};
constexpr NodeCommand kNodeCommands[] = {
    {357, &IBzlAppServices::AddNodesCommand},   {359, &IBzlAppServices::JoinNodesCommand},
    {360, &IBzlAppServices::BreakNodesCommand}, {362, &IBzlAppServices::ToLineCommand},
    {363, &IBzlAppServices::ToCurveCommand},    {364, &IBzlAppServices::CuspCommand},
    {365, &IBzlAppServices::SmoothCommand},     {367, &IBzlAppServices::SymmetricalCommand},
};

} // namespace

void CNodix::deselectCurrentNode(IBzlPath *path) {
    IBzlNodeData *data = path ? path->GetNodeData() : nullptr;
    if (!data)
        return;
    // Deselecting needs the old index, so it comes before the index is set to -1.
    data->DeselectNode(path->GetCurrentNode());
    path->SetCurrentNode(-1);
}

// Called after a command has cleared or replaced the path, when the old indexes could name nodes
// that are gone. Drag pending goes to 1, the value BezierEnd also leaves between presses.
void CNodix::resetEditMarks(IBzlPath *path) {
    if (!path)
        return;
    path->ClearHitNode(0);
    path->SetContinueMark(-1);
    path->SetCurrentNode(-1);
    path->SetCurrentSubPath(-1);
    path->SetEndPending(0);
    path->SetDragPending(1);
}

void CNodix::takeSelectionCentre(IBzlPath *path) {
    if (!view)
        return;
    RECT bounds = GetNodeSelectionBounds(path);
    // Half the size is added to the near edge, in whole numbers: left 10 and right 21 give 15.
    rotationCentre = POINT{bounds.left + (bounds.right - bounds.left) / 2,
                           bounds.top + (bounds.bottom - bounds.top) / 2};
    // The document gets the same centre as the tool; without a document only the tool's own is
    // updated.
    if (IBzlDocument *doc = document())
        doc->SetTransformCentre(rotationCentre);
}

// The transform kind goes to the settings; the handles come up in `mode` (0 stretch and
// scale, 1 rotate and skew) about the selection's centre.
void CNodix::showTransformHandles(IToolSettings *settings, int mode) {
    if (!settings)
        return;
    // Mode 1 gives kind 3 and action 3, mode 0 gives kind 1 and action 1. These values and the
    // centre are set before the handles are drawn.
    settings->SetTransformKind(mode ? kRotateKind : kStretchKind);
    takeSelectionCentre(GetEditPath());
    rotateMode = mode;
    transformAction = mode ? 3 : 1;
    DrawTransformHandles(nullptr);
    // The kind is read back after the drawing, and any value other than 3 is stored as 1.
    int kind = settings->GetTransformKind();
    settings->SetTransformKind(kind == kRotateKind ? kRotateKind : kStretchKind);
}

void CNodix::resetCursor(int hostCursor) {
    IBzlAppServices *s = services();
    HCURSOR cursor = s ? s->LoadToolCursor(hostCursor) : nullptr;
    // Cleared even when the cursor fails to load: the next Bezier press must start a new sub-path
    // after a reset.
    bezierSubPathOpen = 0;
    if (!cursor)
        return;
    SetCursor(cursor);
    // Windows puts a window class's cursor back whenever the mouse moves, so the class cursor is
    // removed to let the one just set stay.
    SetClassLongA(viewWindow, GCL_HCURSOR, 0);
}

void CNodix::OnResetTool(IToolSettings *settings) {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    IBzlDocument *doc = document();
    if (!view || !s || !c)
        return;
    // Built only after the null check, because its constructor calls the services at once. It
    // detaches the device context on every return below.
    nodix::DrawingBracket bracket(s, drawingInfo, viewWindow);
    c->Refresh();
    CTool::OnResetTool(settings);
    IBzlPath *path = GetEditPath();
    int state = c->GetEditState();
    // Each state but Shape first puts the transform handles away. The two transform commands, 382
    // and 383, then bring them up again with fresh values.
    if (state != kShape) {
        DrawTransformHandles(nullptr);
        transformAction = 18;
        rotateMode = 0;
    }
    // The match uses the state read above, so writing Bezier to the canvas does not disturb it.
    // The return keeps a node command out of the switch.
    for (const NodeCommand &command : kNodeCommands) {
        if (command.state == state) {
            c->SetEditState(kBezier);
            (s->*command.run)(doc, kHostCommandFlag);
            return;
        }
    }
    switch (state) {
    case kShape:
        if (!path)
            return;
        path->Redraw();
        doc->Refresh(1);
        deselectCurrentNode(path);
        subToolKind = 1;
        resetCursor(35);
        return;
    case kBezier:
        if (!path)
            return;
        path->DropSelection(drawingInfo, 0);
        if (IBzlNodeData *data = path->GetNodeData()) {
            IBzlSubPath *current = path->GetFirstSubPath();
            // Steps along the list by index: 2 reaches the third sub-path, and an index past the
            // end gives null. For -1 no step is taken and null is passed below.
            for (int i = path->GetCurrentSubPath(); current && i > 0; --i)
                current = current->GetNext();
            data->ShowClosed(drawingInfo, path->GetCurrentSubPath() >= 0 ? current : nullptr, 1);
        }
        subToolKind = 0;
        resetCursor(79);
        return;
    case kFreehand:
        if (!path)
            return;
        path->Redraw();
        deselectCurrentNode(path);
        subToolKind = 1;
        resetCursor(80);
        return;
    case 352:
        s->CreatePath(doc, kHostCommandFlag);
        return;
    case 353:
        // The marks are reset only if the command reports success; otherwise the path's current
        // node and sub-path stay as they were.
        if (s->ClearPathCommand(doc, kHostCommandFlag))
            resetEditMarks(GetEditPath());
        return;
    case 354:
        s->MaskToPath(doc, kHostCommandFlag);
        // The new path is left in Shape, with no marks from the path that was there before.
        c->SetEditState(kShape);
        resetEditMarks(GetEditPath());
        return;
    case 355:
        deselectCurrentNode(path);
        s->PathToMask(doc, kHostCommandFlag);
        return;
    case 356:
        s->ServicePathCommand(doc, c->GetServiceValue(), kHostCommandFlag);
        return;
    case 358:
        s->DeleteNodesCommand(doc, kHostCommandFlag);
        // The path is fetched again after the deletion. resumeState changes only if nodes are left
        // to edit.
        if (IBzlPath *after = c->GetPath(); after && after->GetNodeCount() > 0)
            resumeState = kShape;
        return;
    case 370:
        s->ReversePathCommand(doc, kHostCommandFlag);
        return;
    case 372:
        deselectCurrentNode(path);
        return;
    case 379:
        if (settings)
            elasticMode = settings->GetElasticMode();
        return;
    case 380:
        if (settings)
            s->ApplySmoothingCommand(doc, settings->GetSmoothingValue(), kHostCommandFlag);
        return;
    case 381:
        s->FitPathCommand(doc, kHostCommandFlag);
        return;
    case 382:
        showTransformHandles(settings, 1);
        return;
    case 383:
        showTransformHandles(settings, 0);
        return;
    case 397:
        // The node is deselected before the stroke command runs, as it is before the path becomes
        // a mask.
        deselectCurrentNode(path);
        s->StrokePathCommand(doc, kHostCommandFlag);
        return;
    default:
        return;
    }
}
