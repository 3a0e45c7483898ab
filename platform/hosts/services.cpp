// The host's application and nudge services: one process-wide object that serves the current
// editor. The path geometry it offers is simple and exact: nodes are added, moved and closed and
// freehand strokes fitted; the other node commands are recorded.
#include <cmath>
#include <cstdio>
#include <numbers>

#include <algorithm>

#include "call_record.h"
#include "colour_sampling.h"
#include "editor_private.h"
#include "hosts/tool.h"
#include "mfc/afx.h"
#include "mfc/afxole.h"
#include "ovxcrv/ovxcrv.h"
#include "ovxrip/ovxrip.h"
#include "tvxfrmwk/uiitem.h"
#include "tvxplat/rounding.h"
#include "win32/winuser.h"

namespace tvx::hosts {

namespace {

// A host cursor of its own number: one handle per number, kept with the number so that a test
// can tell which cursor a tool set.
HCURSOR host_cursor(int number) {
    HCURSOR cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(kHostCursorBase + number));
    if (auto *editor = current_editor())
        editor->cursorNumbers[cursor] = number;
    return cursor;
}

CanvasState *canvas_of_current() {
    auto *editor = current_editor();
    return editor && editor->document ? &editor->document->state() : nullptr;
}

// The grid line at or next to `v` in a direction (-1 or +1), or the nearest one (0).
LONG grid_line(LONG v, LONG spacing, int direction) {
    LONG below = LONG(std::floor(double(v) / spacing)) * spacing;
    if (direction < 0)
        return below == v ? v - spacing : below;
    if (direction > 0)
        return below + spacing;
    return v - below <= below + spacing - v ? below : below + spacing;
}

// Keeps the tolerance of a freehand fit: the indices of the points to keep (first and last
// always) so that every point lies within `tolerance` of the polyline through them.
void keep_within(const std::vector<POINT> &points, size_t from, size_t to, double tolerance,
                 std::vector<bool> &keep) {
    if (to <= from + 1)
        return;
    double ax = points[from].x, ay = points[from].y;
    double dx = points[to].x - ax, dy = points[to].y - ay, length = dx * dx + dy * dy;
    double worst = -1;
    size_t at = from;
    for (size_t i = from + 1; i < to; ++i) {
        double px = points[i].x - ax, py = points[i].y - ay;
        double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0.0;
        double ex = px - t * dx, ey = py - t * dy, distance = std::sqrt(ex * ex + ey * ey);
        if (distance > worst) {
            worst = distance;
            at = i;
        }
    }
    if (worst <= tolerance)
        return;
    keep[at] = true;
    keep_within(points, from, at, tolerance, keep);
    keep_within(points, at, to, tolerance, keep);
}

} // namespace

// The host's record of a path; it is only ever made and freed by the services.
class EditObject final : public CBzlEditObject {
public:
    void TakeCopy(IBzlPath *path) override {
        on_call("EditObject", "TakeCopy", path);
        if (CanvasState *canvas = canvas_of_current())
            snapshot = canvas->path;
    }
    void RestoreTo(IBzlPath *path) override {
        on_call("EditObject", "RestoreTo", path);
        CanvasState *canvas = canvas_of_current();
        if (canvas && snapshot)
            canvas->path = snapshot;
    }
    std::optional<PathState> snapshot;
};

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
    editor.drawingInfo.reset();
}

void start_tool(BitmapEditor::Private &editor, int command, ITool *tool) {
    end_current_tool(editor);
    editor.tool = tool;
    editor.settings.toolCommand = tool ? command : 0;
    CTool *object = tool_object(tool);
    if (!object)
        return;
    // Each tool draws the host's path objects through a drawing record of its own.
    editor.drawingInfo = std::make_unique<CRV_DRAWINGINFO>();
    object->drawingInfo = editor.drawingInfo.get();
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
    if (scripted && !scripted->value)
        return nullptr;
    auto *object = new EditObject;
    if (CanvasState *canvas = canvas_of_current())
        object->snapshot = canvas->path;
    return object;
}

void HostServices::FreeEditObject(CBzlEditObject *object) {
    on_call("Services", "FreeEditObject", object);
    delete static_cast<EditObject *>(object);
}

// The current tool is reset, then every item is brought up to date.
void HostServices::UpdateTools() {
    on_call("Services", "UpdateTools");
    auto *editor = current_editor();
    if (CTool *tool = editor ? tool_object(editor->tool) : nullptr)
        tool->OnResetTool(&editor->settingsObject);
    if (BitmapEditor *host = BitmapEditor::current())
        for (WCmnUI_UIItem *item : host->items())
            if (item)
                host->updateCommand(item->GetCommand());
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

// Cursors 90 (skew) and 91 (rotation), the host's own.
const HCURSOR *HostServices::GetRotateCursors() {
    on_call("Services", "GetRotateCursors");
    static HCURSOR cursors[2];
    cursors[0] = host_cursor(90);
    cursors[1] = host_cursor(91);
    return cursors;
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

// The size of the stretched bounds against the bounds, along the axes the grabbed handle moves
// (corners both, mid-edge handles one): how far the pointer is from the anchor over the width or
// height. The factors are magnitudes: the tool mirrors an axis that the pointer crossed.
void HostServices::ComputeStretch(IBzlView *view, RECT &bounds, int handleIndex, POINT current,
                                  POINT anchor, POINT centre, LONG width, LONG height,
                                  double *scaleX, double *scaleY) {
    on_call("Services", "ComputeStretch", view, bounds, handleIndex, current, anchor, centre, width,
            height);
    bool movesX = handleIndex != 1 && handleIndex != 5;
    bool movesY = handleIndex != 3 && handleIndex != 7;
    auto scale = [](LONG to, LONG fixed, LONG size) {
        return std::fabs(double(to) - double(fixed)) / double(std::max<LONG>(1, size));
    };
    if (scaleX)
        *scaleX = movesX ? scale(current.x, anchor.x, width) : 1.0;
    if (scaleY)
        *scaleY = movesY ? scale(current.y, anchor.y, height) : 1.0;
    // The stretched box runs from the anchor to the pointer along the axes that move; its edges
    // keep the order the bounds had.
    if (movesX) {
        bounds.left = std::min(anchor.x, current.x);
        bounds.right = std::max(anchor.x, current.x);
    }
    if (movesY) {
        bool topIsLarger = bounds.top >= bounds.bottom;
        LONG low = std::min(anchor.y, current.y), high = std::max(anchor.y, current.y);
        bounds.top = topIsLarger ? high : low;
        bounds.bottom = topIsLarger ? low : high;
    }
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

// With a grid, the view point moves (in image pixels) to the nearest grid point (16) or to the
// next grid line left (1), right (2), up (4) or down (8); nonzero when it moved.
int HostServices::SnapPointInDirection(IBzlView *view, POINT &point, int direction, int flag) {
    auto scripted = on_call("Services", "SnapPointInDirection", view, point, direction, flag);
    auto *editor = current_editor();
    if (!editor || !editor->view || editor->gridSpacing <= 0)
        return scripted_or(scripted, 0);
    const CRasterizerContext *context = &editor->view->context();
    LONG g = editor->gridSpacing;
    POINT p = point;
    RIPLogPtToDevPt(context, &p, 1);
    POINT snapped = p;
    if (direction == 16) {
        snapped = POINT{grid_line(p.x, g, 0), grid_line(p.y, g, 0)};
    } else if (direction == 1 || direction == 2) {
        snapped.x = grid_line(p.x, g, direction == 1 ? -1 : 1);
    } else if (direction == 4 || direction == 8) {
        snapped.y = grid_line(p.y, g, direction == 4 ? 1 : -1); // image rows grow upward
    }
    RIPDevPtToLogPt(context, &snapped, 1);
    int moved = snapped.x != point.x || snapped.y != point.y;
    point = snapped;
    return scripted_or(scripted, moved);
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
    if ((scripted && !scripted->value) || !editor || !editor->document)
        return nullptr;
    CanvasState &canvas = editor->document->state();
    if (!canvas.path)
        canvas.path.emplace();
    return &editor->document->canvasObject().pathObject();
}

// A node that starts a sub-path is a move at the end of the path, unless the path was told to
// continue an open sub-path; another node is a line after `after`, or at the end of the sub-path
// being built. The new node is selected alone; its index is the result.
int HostServices::AddNode(IBzlDocument *document, LONG x, LONG y, int startsSubPath, int after,
                          int onNode, int flag) {
    auto scripted =
        on_call("Services", "AddNode", document, x, y, startsSubPath, after, onNode, flag);
    CanvasState *canvas = canvas_of_current();
    if (!canvas || !canvas->path)
        return scripted_or(scripted, -1);
    PathState &path = *canvas->path;
    int building = building_sub_path(path);
    bool continuing = path.continueMark == 0 && building >= 0;
    int at = path.count();
    BYTE type = RIP_NODE_LINE;
    if (startsSubPath && !continuing) {
        type = RIP_NODE_MOVE;
    } else if (after >= 0 && after < path.count()) {
        at = after + 1;
    } else if (building >= 0) {
        at = path.subPaths()[size_t(building)].second + 1;
    } else {
        type = RIP_NODE_MOVE; // nothing to go on from
    }
    path.continueMark = -1;
    // A node put after the last node of a closed sub-path takes over its closing flag.
    if (at > 0 && type != RIP_NODE_MOVE && (path.types[size_t(at - 1)] & RIP_NODE_CLOSED)) {
        path.types[size_t(at - 1)] &= BYTE(~RIP_NODE_CLOSED);
        type |= RIP_NODE_CLOSED;
    }
    path.insert(at, POINT{x, y}, type);
    if (type == RIP_NODE_MOVE)
        path.building = int(path.subPaths().size()) - 1;
    std::fill(path.selected.begin(), path.selected.end(), BYTE(0));
    path.selected[size_t(at)] = 1;
    return scripted_or(scripted, at);
}

void HostServices::NodeDoubleClickCommand(IBzlDocument *document, int flag) {
    on_call("Services", "NodeDoubleClickCommand", document, flag);
}

// Moves what the press took hold of by (dx, dy) from where the move began; with closingNode
// the dragged end of an open sub-path lands on its other end and closes it.
void HostServices::MoveNodes(IBzlDocument *document, LONG dx, LONG dy, int elastic,
                             CRV_DRAWINGINFO *info, int closingNode, int flag) {
    on_call("Services", "MoveNodes", document, dx, dy, elastic, info, closingNode, flag);
    CanvasState *canvas = canvas_of_current();
    if (!canvas || !canvas->path)
        return;
    PathState &path = *canvas->path;
    int subPath = path.subPathOf(path.grabbed);
    move_grabbed(path, dx, dy);
    path.moveBase.clear();
    if (closingNode && subPath >= 0 && !path.closed(subPath))
        close_sub_path(path, subPath, true);
}

void HostServices::MaskToPath(IBzlDocument *document, int flag) {
    on_call("Services", "MaskToPath", document, flag);
}

void HostServices::PathToMask(IBzlDocument *document, int flag) {
    on_call("Services", "PathToMask", document, flag);
}

int HostServices::ClearPathCommand(IBzlDocument *document, int flag) {
    auto scripted = on_call("Services", "ClearPathCommand", document, flag);
    return scripted_or(scripted, 1);
}

void HostServices::AddNodesCommand(IBzlDocument *document, int flag) {
    on_call("Services", "AddNodesCommand", document, flag);
}

void HostServices::DeleteNodesCommand(IBzlDocument *document, int flag) {
    on_call("Services", "DeleteNodesCommand", document, flag);
}

void HostServices::ApplySmoothingCommand(IBzlDocument *document, int value, int flag) {
    on_call("Services", "ApplySmoothingCommand", document, value, flag);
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

void HostServices::ReversePathCommand(IBzlDocument *document, int flag) {
    on_call("Services", "ReversePathCommand", document, flag);
}

void HostServices::StrokePathCommand(IBzlDocument *document, int flag) {
    on_call("Services", "StrokePathCommand", document, flag);
}

void HostServices::ServicePathCommand(IBzlDocument *document, int value, int flag) {
    on_call("Services", "ServicePathCommand", document, value, flag);
}

void HostServices::FitPathCommand(IBzlDocument *document, int flag) {
    on_call("Services", "FitPathCommand", document, flag);
}

// The edit becomes the document's last undo step: the path as the edit object holds it.
void HostServices::ApplyEditObject(IBzlDocument *document, int value, CBzlEditObject *object,
                                   int flag) {
    on_call("Services", "ApplyEditObject", document, value, object, flag);
    auto *editor = current_editor();
    if (editor && object)
        editor->undoPath = static_cast<EditObject *>(object)->snapshot;
}

void HostServices::OpenPathDocker(IBzlDocument *document, int flag) {
    on_call("Services", "OpenPathDocker", document, flag);
}

// Fits the recorded points (image pixels) into line nodes that pass within `tolerance` pixels
// of every one of them. A stroke that starts on the end of an open sub-path continues it, any
// other starts a new sub-path; `closing` closes the result. 0 for fewer than two points.
int HostServices::CreateFreehandPath(IBzlDocument *document, CRV_DRAWINGINFO *info,
                                     CRV_FREEHANDINFO *freehand, double smoothness, int tolerance,
                                     int closing, int flag) {
    auto scripted = on_call("Services", "CreateFreehandPath", document, info, freehand, smoothness,
                            tolerance, closing, flag);
    auto *editor = current_editor();
    int count = CRV_FreehandInfoGetCount(freehand);
    if (!editor || !editor->document || !editor->document->state().path || count < 2)
        return scripted_or(scripted, 0);
    double dpi = editor->document->dpi();
    PathState &path = *editor->document->state().path;
    std::vector<POINT> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        CRV_FreehandInfoGetPoint(freehand, i, &points[size_t(i)], nullptr);
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    keep_within(points, 0, points.size() - 1, std::max(0, tolerance), keep);

    auto pixel = [&](int node) {
        const POINT &q = path.points[size_t(node)];
        return POINT{tvx::round_to_long(pixels_of(q.x, dpi)),
                     tvx::round_to_long(pixels_of(q.y, dpi))};
    };
    int continued = -1;
    auto runs = path.subPaths();
    for (size_t k = 0; k < runs.size() && continued < 0; ++k) {
        POINT end = pixel(runs[k].second);
        if (end.x == points[0].x && end.y == points[0].y)
            continued = int(k);
    }
    int at = continued >= 0 ? runs[size_t(continued)].second + 1 : path.count();
    // A sub-path closed onto its first node for this stroke hands its closing flag on.
    bool wasClosed = continued >= 0 && path.closed(continued);
    if (wasClosed)
        path.types[size_t(at - 1)] &= BYTE(~RIP_NODE_CLOSED);
    for (size_t i = continued >= 0 ? 1 : 0; i < points.size(); ++i) {
        if (!keep[i])
            continue;
        BYTE type = continued < 0 && i == 0 ? RIP_NODE_MOVE : RIP_NODE_LINE;
        path.insert(at++, POINT{units_of(points[i].x, dpi), units_of(points[i].y, dpi)}, type);
    }
    int subPath = path.subPathOf(at - 1);
    if (closing || wasClosed) {
        auto [first, last] = path.subPaths()[size_t(subPath)];
        const POINT &a = path.points[size_t(first)], &b = path.points[size_t(last)];
        close_sub_path(path, subPath, a.x == b.x && a.y == b.y);
    }
    path.building = subPath;
    return scripted_or(scripted, 1);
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
    if (info)
        info->dc = dc;
}

// The colour combo's palette: the host's palette number and its flags.
int HostServices::GetPaletteFlags() {
    return scripted_or(on_call("Services", "GetPaletteFlags"), 3);
}

LONG_PTR HostServices::GetPaletteHandle() {
    return scripted_or(on_call("Services", "GetPaletteHandle"), LONG_PTR(0x180));
}

// A colour as the trace shows it: its two fields and its first three values.
std::string colour_text(const CLR_COLORSPEC &c) {
    char text[64];
    std::snprintf(text, sizeof text, "%u/%u:%u,%u,%u", unsigned(c.kind), unsigned(c.model),
                  unsigned(c.values[0]), unsigned(c.values[1]), unsigned(c.values[2]));
    return text;
}

void HostServices::SetColor(int which, const CLR_COLORSPEC &colour) {
    on_call("Services", "SetColor", which, colour_text(colour).c_str());
    if (auto *editor = current_editor())
        (which ? editor->paintColour : editor->paperColour) = colour;
}

void HostServices::SetFillColor(const CLR_COLORSPEC &colour) {
    on_call("Services", "SetFillColor", colour_text(colour).c_str());
    if (auto *editor = current_editor())
        editor->fillColour = colour;
}

int HostServices::AverageImageColor(const RIMAGE *image, const RECT &rect, _tag_RS *rs,
                                    CLR_COLORSPEC *colour, int a, int b) {
    auto scripted = on_call("Services", "AverageImageColor", image, rect, rs, a, b);
    if (scripted && !scripted->value)
        return 0;
    auto average = average_colour(image, rect);
    if (!average || !colour)
        return 0;
    *colour = *average;
    return 1;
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

void HostServices::SetToolInteraction(IBzlView *view, int done) {
    on_call("Services", "SetToolInteraction", view, done);
}

// Along the axis the pointer moved most, or along a diagonal when both moves are alike
// (within half of each other).
void HostServices::ConstrainPoint(POINT &point, POINT start) {
    on_call("Services", "ConstrainPoint", point, start);
    LONG dx = point.x - start.x, dy = point.y - start.y;
    LONG ax = std::abs(dx), ay = std::abs(dy);
    if (2 * ax < ay) {
        point.x = start.x;
    } else if (2 * ay < ax) {
        point.y = start.y;
    } else {
        LONG d = std::max(ax, ay);
        point.x = start.x + (dx < 0 ? -d : d);
        point.y = start.y + (dy < 0 ? -d : d);
    }
}

int HostServices::DetectMousePos(POINT point) {
    auto scripted = on_call("Services", "DetectMousePos", point);
    auto *editor = current_editor();
    RECT client = {0, 0, 0, 0};
    if (editor && editor->view)
        GetClientRect(editor->view->GetViewWindow(), &client);
    bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                  point.y < client.bottom;
    return scripted_or(scripted, inside ? 2 : 0);
}

void HostServices::MakeRubberRect(POINT a, POINT b, RECT &rect) {
    on_call("Services", "MakeRubberRect", a, b);
    rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void HostServices::ShowFeedback(const BzlFeedback *feedback) {
    if (!feedback) {
        on_call("Services", "ShowFeedback", feedback);
        return;
    }
    const BzlFeedback &f = *feedback;
    on_call("Services", "ShowFeedback", f.kind, f.value, f.first,
            RECT{f.box[0], f.box[1], f.box[2], f.box[3]}, f.flag);
    if (auto *editor = current_editor())
        editor->feedback.push_back(f);
}

// The square a handle is drawn in: as far as the handle test reaches.
void HostServices::GetHandleRect(POINT handle, RECT &rect) {
    on_call("Services", "GetHandleRect", handle);
    rect = RECT{handle.x - 3, handle.y - 3, handle.x + 4, handle.y + 4};
}

void HostServices::ResetToolState() {
    on_call("Services", "ResetToolState");
}

void HostServices::ClearStatusHint() {
    on_call("Services", "ClearStatusHint");
    if (auto *editor = current_editor())
        editor->statusHint = 0;
}

HCURSOR HostServices::GetRotateCursor() {
    on_call("Services", "GetRotateCursor");
    return host_cursor(91);
}

void HostServices::OffsetPoints(POINT *points, int count, LONG dx, LONG dy) {
    on_call("Services", "OffsetPoints", count, dx, dy);
    for (int i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
}

// The view's conversion already follows the scroll position: nothing to adjust.
void HostServices::AdjustViewPoint(IBzlView *view, POINT &point) {
    on_call("Services", "AdjustViewPoint", view, point);
}

void HostServices::NudgeWithSnap(IBzlDocument *document, IBzlView *view, int vertical, LONG dx,
                                 LONG dy, int flag) {
    on_call("Services", "NudgeWithSnap", document, view, vertical, dx, dy, flag);
}

// An object of the canvas's list becomes the current one: added to or taken from the selection
// with b (the Shift form), else selected alone.
void HostServices::SelectObject(IBzlDocument *document, void *object, int a, int b, int c,
                                int selectOption, int d, int flag) {
    on_call("Services", "SelectObject", document, object, a, b, c, selectOption, d, flag);
    CanvasState *canvas = canvas_of_current();
    auto *host = object ? dynamic_cast<HostObject *>(static_cast<IBzlObject *>(object)) : nullptr;
    if (!canvas || !host || host->index() < 0 || host->index() >= int(canvas->objects.size()))
        return;
    ObjectState &picked = canvas->objects[size_t(host->index())];
    if (b) {
        picked.selected = picked.selected ? 0 : 1;
    } else {
        for (ObjectState &o : canvas->objects)
            o.selected = 0;
        picked.selected = 1;
    }
    canvas->currentIndex = host->index();
}

void HostServices::PickRectangle(IBzlDocument *document, const RECT &rect, int a, int b,
                                 int scrolled, int flag) {
    on_call("Services", "PickRectangle", document, rect, a, b, scrolled, flag);
}

int HostServices::GuidelineEnterCommand(IBzlDocument *document, IBzlView *view, int flag) {
    return scripted_or(on_call("Services", "GuidelineEnterCommand", document, view, flag), 0);
}

void HostServices::GuidelineCommand(IBzlDocument *document, IBzlView *view, int flag) {
    on_call("Services", "GuidelineCommand", document, view, flag);
}

// At zoom 1, unless the editor says otherwise.
int HostServices::IsActualSize(const CRasterizerContext *context) {
    auto scripted = on_call("Services", "IsActualSize", context);
    BitmapEditor *editor = BitmapEditor::current();
    int actual = 1;
    if (editor && editor->actualSize)
        actual = *editor->actualSize;
    else if (editor)
        actual = editor->viewState().zoom == 1.0 ? 1 : 0;
    return scripted_or(scripted, actual);
}

// An image of the same type and resolutions; a paletted image shares the palette of `like`.
RIMAGE *HostServices::CreateImageLike(const RIMAGE *like, LONG width, LONG height) {
    auto scripted = on_call("Services", "CreateImageLike", like, width, height);
    if ((scripted && !scripted->value) || !like)
        return nullptr;
    int type = RIPGetImageType(like);
    LONG h = RIPGetHRes(like), v = RIPGetVRes(like);
    if (type == RIP_IMAGE_PALETTED)
        return RIPCreatePalettedImageEx2(RIPGetPalette(like), width, height,
                                         RIPGetBitsPerPixel(like), 1, h, v, 1, 0, nullptr, nullptr);
    return RIPCreateImageEx2(type, width, height, h, v, 1, 0, nullptr, nullptr);
}

void *HostServices::AllocBlock(DWORD size) {
    auto scripted = on_call("Services", "AllocBlock", size);
    if (scripted && !scripted->value)
        return nullptr;
    void *block = tvx::mfc::try_allocate(size ? size : 1);
    auto *editor = current_editor();
    if (block && editor)
        ++editor->liveBlocks;
    return block;
}

void HostServices::FreeBlock(void *block) {
    on_call("Services", "FreeBlock", block);
    auto *editor = current_editor();
    if (block && editor)
        --editor->liveBlocks;
    tvx::mfc::release(block);
}

// How far the pointer moved across the dragged edge against the distance to the opposite edge:
// handles 1 and 5 skew along x over the height, 3 and 7 along y over the width.
double HostServices::ComputeSkewAngle(const POINT *handles, int handleIndex, POINT current) {
    auto scripted = on_call("Services", "ComputeSkewAngle", handleIndex, current);
    if (!handles || handleIndex < 1 || handleIndex > 7 || handleIndex % 2 == 0)
        return scripted_or(scripted, 0.0);
    const POINT &grabbed = handles[handleIndex];
    const POINT &opposite = handles[(handleIndex + 4) % 8];
    bool alongX = handleIndex == 1 || handleIndex == 5;
    double across = alongX ? double(current.x - grabbed.x) : double(current.y - grabbed.y);
    double span = alongX ? double(grabbed.y - opposite.y) : double(grabbed.x - opposite.x);
    double degrees = span == 0 ? 0.0 : std::atan2(across, span) * 180.0 / std::numbers::pi;
    return scripted_or(scripted, degrees);
}

void HostServices::MoveFloatingObject(IBzlCanvas *canvas, LONG dx, LONG dy) {
    on_call("Services", "MoveFloatingObject", canvas, dx, dy);
}

void HostServices::EndFloatingEdit(void *handle, void *again) {
    on_call("Services", "EndFloatingEdit", handle, again);
}

HWND HostServices::GetMainWindow() {
    on_call("Services", "GetMainWindow");
    BitmapEditor *editor = BitmapEditor::current();
    return editor ? editor->mainWindow() : nullptr;
}

void HostServices::RecordFloatMove(int moved) {
    on_call("Services", "RecordFloatMove", moved);
}

void HostServices::ObjectCommand(IBzlDocument *document, int flag) {
    on_call("Services", "ObjectCommand", document, flag);
}

void HostServices::DocumentCommand(IBzlDocument *document, int flag) {
    on_call("Services", "DocumentCommand", document, flag);
}

namespace {

// The host's data source: it owns the image it offers.
class HostDataSource final : public COleDataSource {
public:
    explicit HostDataSource(RIMAGE *image) : image_(image) {}
    ~HostDataSource() override { RIPDestroyImage(image_); }

private:
    RIMAGE *image_;
};

} // namespace

COleDropSource *HostServices::CreateDropSource(IBzlView *view) {
    auto scripted = on_call("Services", "CreateDropSource", view);
    if (scripted && !scripted->value)
        return nullptr;
    return new (std::nothrow) COleDropSource;
}

void HostServices::ReleaseDropSource(COleDropSource *source) {
    on_call("Services", "ReleaseDropSource", source);
    delete source;
}

COleDataSource *HostServices::CreateDataSource(IBzlDocument *document, RIMAGE *image, POINT offset,
                                               SIZE size, int a, int b, int c) {
    auto scripted =
        on_call("Services", "CreateDataSource", document, image, offset, size.cx, size.cy, a, b, c);
    COleDataSource *source = nullptr;
    if (!scripted || scripted->value)
        source = new (std::nothrow) HostDataSource(image);
    if (!source)
        RIPDestroyImage(image);
    return source;
}

void HostServices::ReleaseDataSource(COleDataSource *source) {
    on_call("Services", "ReleaseDataSource", source);
    delete source;
}

void HostServices::FinishFloatingDrop(IBzlDocument *document, int flag) {
    on_call("Services", "FinishFloatingDrop", document, flag);
}

void HostServices::FinishMaskDrop(IBzlDocument *document, IBzlView *view, int flag) {
    on_call("Services", "FinishMaskDrop", document, view, flag);
}

void HostServices::Refresh(int what) {
    on_call("Data", "Refresh", what);
}

void HostServices::RefreshSelection() {
    on_call("Data", "RefreshSelection");
}

int HostServices::GetNudgeStep() {
    BitmapEditor *editor = BitmapEditor::current();
    return scripted_or(on_call("Nudge", "GetNudgeStep"), editor ? editor->nudgeStep : 1);
}

int HostServices::GetSuperNudgeFactor() {
    BitmapEditor *editor = BitmapEditor::current();
    return scripted_or(on_call("Nudge", "GetSuperNudgeFactor"),
                       editor ? editor->superNudgeFactor : 1);
}

int HostServices::GetMaskThreshold() {
    BitmapEditor *editor = BitmapEditor::current();
    return scripted_or(on_call("Nudge", "GetMaskThreshold"), editor ? editor->maskThreshold : 128);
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
