// The host's application and nudge services: one process-wide object that serves the current
// editor. The path geometry it offers is simple and exact; the node commands are recorded.
#include <cmath>
#include <numbers>

#include "call_record.h"
#include "editor_private.h"
#include "hosts/tool.h"
#include "win32/winuser.h"

namespace tvx::hosts {

namespace {

// A copy of the path as it was before a change.
struct EditSnapshot {
    std::optional<PathState> path;
};

HCURSOR host_cursor(int) {
    return LoadCursorA(nullptr, IDC_ARROW);
}

CanvasState *canvas_of_current() {
    auto *editor = current_editor();
    return editor && editor->document ? &editor->document->state() : nullptr;
}

} // namespace

} // namespace tvx::hosts

// The host's record of a path; it is only ever made and freed by the services.
class CBzlEditObject {
public:
    tvx::hosts::EditSnapshot snapshot;
};

namespace tvx::hosts {

CTool *tool_object(ITool *tool) {
    return tool ? dynamic_cast<CTool *>(tool) : nullptr;
}

void end_current_tool(BitmapEditor::Private &editor) {
    ITool *old = editor.tool;
    editor.tool = nullptr;
    editor.settings.toolCommand = 0;
    if (CTool *tool = tool_object(old)) {
        if (tool->view)
            tool->OnEndView();
        tool->OnEndTool();
    }
    delete old;
}

void start_tool(BitmapEditor::Private &editor, int command, ITool *tool) {
    end_current_tool(editor);
    editor.tool = tool;
    editor.settings.toolCommand = tool ? command : 0;
    CTool *object = tool_object(tool);
    if (!object)
        return;
    object->SetToolSettings(&editor.settingsObject);
    object->OnNewTool(&editor.settingsObject);
    if (editor.view)
        object->OnNewView(editor.view.get());
}

HostServices &HostServices::the() {
    static HostServices services;
    return services;
}

CBzlEditObject *HostServices::NewEditObject() {
    auto scripted = on_call("Services", "NewEditObject");
    if (scripted && !*scripted)
        return nullptr;
    auto *object = new CBzlEditObject;
    if (CanvasState *canvas = canvas_of_current())
        object->snapshot.path = canvas->path;
    return object;
}

void HostServices::FreeEditObject(CBzlEditObject *object) {
    on_call("Services", "FreeEditObject", object);
    delete object;
}

void HostServices::UpdateTools() {
    on_call("Services", "UpdateTools");
    auto *editor = current_editor();
    if (CTool *tool = editor ? tool_object(editor->tool) : nullptr)
        tool->OnResetTool(&editor->settingsObject);
}

HCURSOR HostServices::LoadToolCursor(int cursor) {
    on_call("Services", "LoadToolCursor", cursor);
    return host_cursor(cursor);
}

double HostServices::ComputeRotateAngle(POINT centre, POINT reference, POINT pointer) {
    auto scripted = on_call("Services", "ComputeRotateAngle", centre, reference, pointer);
    double from = std::atan2(double(reference.y - centre.y), double(reference.x - centre.x));
    double to = std::atan2(double(pointer.y - centre.y), double(pointer.x - centre.x));
    return scripted_or(scripted, (to - from) * 180.0 / std::numbers::pi);
}

void HostServices::SetCentreMark(POINT centre) {
    on_call("Services", "SetCentreMark", centre);
    if (auto *editor = current_editor())
        editor->centreMark = centre;
}

void HostServices::MapHandlePoint(POINT &point, const CRasterizerContext *context, int index) {
    on_call("Services", "MapHandlePoint", point, context, index);
}

void HostServices::DeviceToDocPoint(const CRasterizerContext *context, POINT &point, int precise) {
    on_call("Services", "DeviceToDocPoint", context, point, precise);
}

void HostServices::DrawCentreMark(HWND window) {
    on_call("Services", "DrawCentreMark", window);
}

void HostServices::DrawHandles(int mode, const POINT *points, HWND window, HDC dc, int xorDraw) {
    on_call("Services", "DrawHandles", mode, points, window, dc, xorDraw);
}

// A handle is hit within 3 points of it; the first hit in handle order wins.
int HostServices::HitTestHandles(const CRasterizerContext *context, int mode, const POINT *points,
                                 POINT point, int *index) {
    auto scripted = on_call("Services", "HitTestHandles", context, mode, points, point);
    int found = -1;
    for (int i = 0; points && i < 9 && found < 0; ++i)
        if (std::abs(points[i].x - point.x) <= 3 && std::abs(points[i].y - point.y) <= 3)
            found = i;
    if (index)
        *index = found;
    return scripted_or(scripted, found >= 0 ? 1 : 0);
}

// Corners and edge midpoints clockwise from the top-left corner, then the centre.
void HostServices::GetHandlePoints(const RECT &bounds, POINT *points) {
    on_call("Services", "GetHandlePoints", bounds);
    if (!points)
        return;
    LONG midX = bounds.left + (bounds.right - bounds.left) / 2;
    LONG midY = bounds.top + (bounds.bottom - bounds.top) / 2;
    const POINT handles[9] = {{bounds.left, bounds.top},
                              {midX, bounds.top},
                              {bounds.right, bounds.top},
                              {bounds.right, midY},
                              {bounds.right, bounds.bottom},
                              {midX, bounds.bottom},
                              {bounds.left, bounds.bottom},
                              {bounds.left, midY},
                              {midX, midY}};
    for (int i = 0; i < 9; ++i)
        points[i] = handles[i];
}

// The scale that takes the grabbed handle from the bounds to the current point, about the anchor.
void HostServices::ComputeStretch(IBzlView *view, const RECT &bounds, int handleIndex,
                                  POINT current, POINT anchor, POINT centre, LONG width,
                                  LONG height, double *scaleX, double *scaleY) {
    on_call("Services", "ComputeStretch", view, bounds, handleIndex, current, anchor, centre, width,
            height);
    POINT handles[9];
    GetHandlePoints(bounds, handles);
    POINT grabbed = handles[handleIndex >= 0 && handleIndex < 9 ? handleIndex : 8];
    auto scale = [](LONG from, LONG to, LONG fixed) {
        return from == fixed ? 1.0 : double(to - fixed) / double(from - fixed);
    };
    if (scaleX)
        *scaleX = scale(grabbed.x, current.x, anchor.x);
    if (scaleY)
        *scaleY = scale(grabbed.y, current.y, anchor.y);
}

void HostServices::GetRotateReference(const RECT &bounds, int handleIndex, POINT *point) {
    on_call("Services", "GetRotateReference", bounds, handleIndex);
    POINT handles[9];
    GetHandlePoints(bounds, handles);
    if (point)
        *point = handles[handleIndex >= 0 && handleIndex < 9 ? handleIndex : 0];
}

HCURSOR HostServices::GetStretchCursor(int handleIndex) {
    on_call("Services", "GetStretchCursor", handleIndex);
    return host_cursor(handleIndex);
}

HCURSOR HostServices::GetSkewCursor(int handleIndex) {
    on_call("Services", "GetSkewCursor", handleIndex);
    return host_cursor(handleIndex);
}

int HostServices::SnapPointInDirection(IBzlView *view, POINT &point, int direction, int flag) {
    return scripted_or(on_call("Services", "SnapPointInDirection", view, point, direction, flag),
                       0);
}

void HostServices::WidenRect(IBzlView *view, RECT &rect, int dx, int dy) {
    on_call("Services", "WidenRect", view, rect, dx, dy);
    rect.left -= dx;
    rect.right += dx;
    rect.top -= dy;
    rect.bottom += dy;
}

IBzlPath *HostServices::CreatePath(IBzlDocument *document, int flag) {
    auto scripted = on_call("Services", "CreatePath", document, flag);
    auto *editor = current_editor();
    if ((scripted && !*scripted) || !editor || !editor->document)
        return nullptr;
    CanvasState &canvas = editor->document->state();
    if (!canvas.path)
        canvas.path.emplace();
    return &editor->document->canvasObject().pathObject();
}

// Appends the node (or puts it after `after`); a node that starts a sub-path becomes current.
int HostServices::AddNode(IBzlDocument *document, LONG x, LONG y, int startsSubPath, int after,
                          int onNode, int flag) {
    auto scripted =
        on_call("Services", "AddNode", document, x, y, startsSubPath, after, onNode, flag);
    CanvasState *canvas = canvas_of_current();
    if (!canvas || !canvas->path)
        return scripted_or(scripted, -1);
    auto &nodes = canvas->path->nodes;
    size_t at = after >= 0 && size_t(after) < nodes.size() ? size_t(after) + 1 : nodes.size();
    nodes.insert(nodes.begin() + ptrdiff_t(at), PathNode{x, y, BYTE(startsSubPath ? 0 : 1)});
    return scripted_or(scripted, int(at));
}

void HostServices::NodeDoubleClickCommand(IBzlDocument *document, int flag) {
    on_call("Services", "NodeDoubleClickCommand", document, flag);
}

void HostServices::MoveNodes(IBzlDocument *document, LONG dx, LONG dy, int elastic,
                             CRV_DRAWINGINFO *info, int closingNode, int flag) {
    on_call("Services", "MoveNodes", document, dx, dy, elastic, info, closingNode, flag);
}

void HostServices::MaskToPath(IBzlDocument *document, int flag) {
    on_call("Services", "MaskToPath", document, flag);
}

void HostServices::PathToMask(IBzlDocument *document, int flag) {
    on_call("Services", "PathToMask", document, flag);
}

void HostServices::AddNodesCommand(IBzlDocument *document, int flag) {
    on_call("Services", "AddNodesCommand", document, flag);
}

void HostServices::DeleteNodesCommand(IBzlDocument *document, int flag) {
    on_call("Services", "DeleteNodesCommand", document, flag);
}

void HostServices::JoinNodesCommand(IBzlDocument *document, int flag) {
    on_call("Services", "JoinNodesCommand", document, flag);
}

void HostServices::BreakNodesCommand(IBzlDocument *document, int flag) {
    on_call("Services", "BreakNodesCommand", document, flag);
}

void HostServices::SmoothPath(IBzlDocument *document, CRV_DRAWINGINFO *info, double amount,
                              int flag) {
    on_call("Services", "SmoothPath", document, info, amount, flag);
}

void HostServices::ToLineCommand(IBzlDocument *document, int flag) {
    on_call("Services", "ToLineCommand", document, flag);
}

void HostServices::ToCurveCommand(IBzlDocument *document, int flag) {
    on_call("Services", "ToCurveCommand", document, flag);
}

void HostServices::CuspCommand(IBzlDocument *document, int flag) {
    on_call("Services", "CuspCommand", document, flag);
}

void HostServices::SmoothCommand(IBzlDocument *document, int flag) {
    on_call("Services", "SmoothCommand", document, flag);
}

void HostServices::SymmetricalCommand(IBzlDocument *document, int flag) {
    on_call("Services", "SymmetricalCommand", document, flag);
}

// The path takes the state the edit object holds.
void HostServices::ApplyEditObject(IBzlDocument *document, int value, CBzlEditObject *object,
                                   int flag) {
    on_call("Services", "ApplyEditObject", document, value, object, flag);
    CanvasState *canvas = canvas_of_current();
    if (canvas && object)
        canvas->path = object->snapshot.path;
}

void HostServices::OpenPathDocker(IBzlDocument *document, int flag) {
    on_call("Services", "OpenPathDocker", document, flag);
}

int HostServices::CreateFreehandPath(IBzlDocument *document, CRV_DRAWINGINFO *info,
                                     CRV_FREEHANDINFO *freehand, double smoothness, int tolerance,
                                     int closing, int flag) {
    return scripted_or(on_call("Services", "CreateFreehandPath", document, info, freehand,
                               smoothness, tolerance, closing, flag),
                       1);
}

void HostServices::PreviewSmoothing(IBzlView *view, double amount, int stage) {
    on_call("Services", "PreviewSmoothing", view, amount, stage);
}

void HostServices::SetStatusHint(int stringId) {
    on_call("Services", "SetStatusHint", stringId);
    if (auto *editor = current_editor())
        editor->statusHint = stringId;
}

void HostServices::MakeHitRect(LONG x, LONG y, RECT &rect, int halfSize) {
    on_call("Services", "MakeHitRect", x, y, halfSize);
    rect = RECT{x - halfSize, y - halfSize, x + halfSize, y + halfSize};
}

void HostServices::SetDrawingDC(CRV_DRAWINGINFO *info, HDC dc) {
    on_call("Services", "SetDrawingDC", info, dc);
}

void HostServices::SelectTool(int command, ITool *tool) {
    on_call("Services", "SelectTool", command, tool);
    if (auto *editor = current_editor())
        start_tool(*editor, command, tool);
}

ITool *HostServices::GetToolState() {
    auto scripted = on_call("Services", "GetToolState");
    auto *editor = current_editor();
    return scripted_or(scripted, editor ? editor->tool : nullptr);
}

int HostServices::IsToolSwitchLocked() {
    auto scripted = on_call("Services", "IsToolSwitchLocked");
    BitmapEditor *editor = BitmapEditor::current();
    return scripted_or(scripted, editor && editor->toolSwitchLocked ? 1 : 0);
}

void HostServices::SetPathColor(const DWORD *colour) {
    on_call("Nudge", "SetPathColor", colour);
    auto *editor = current_editor();
    if (editor && colour)
        for (int i = 0; i < 3; ++i)
            editor->pathColour[i] = colour[i];
}

void HostServices::GetPathColor(DWORD *colour) {
    on_call("Nudge", "GetPathColor", colour);
    auto *editor = current_editor();
    if (editor && colour)
        for (int i = 0; i < 3; ++i)
            colour[i] = editor->pathColour[i];
}

} // namespace tvx::hosts
