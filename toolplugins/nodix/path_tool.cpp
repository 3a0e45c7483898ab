// nodix's path tool: construction, the host's objects, units, the event dispatch and the tool's
// life-cycle overrides. The sub-tools' gestures are in shape_tool.cpp and drawing_tools.cpp.
#include "path_tool.h"

#include <algorithm>
#include <cstdlib>

#include "drawing_bracket.h"
#include "hosts/app_services.h"
#include "hosts/bzlcom.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "nodix_component.h"
#include "ovxcrv/ovxcrv.h"
#include "ovxrip/ovxrip.h"
#include "tvxplat/rounding.h"
#include "tvxutl/uimisc.h"
#include "win32/winuser.h"

namespace {

// Routes numbered host events to the path being edited. DrawToolUI finds the canvas, services and
// path, opens a drawing bracket and lets the canvas's edit state choose one of three dispatchers,
// which turn event codes into gesture calls or host commands. OnNewView stores the window and
// conversion context that the unit helpers, cursor code and gestures rely on. Positions travel
// from logical points through image pixels to path units, and back for display. A transformAction
// of 18 means that no transform handle is chosen, and several overrides return to it.
constexpr int kShape = 350;
constexpr int kBezier = 351;
constexpr int kFreehand = 398;
constexpr int kHostCommandFlag = 7;

} // namespace

// The context menu of the path tool is the host's menu 7.
CNodix::CNodix() : com_(new (std::nothrow) CBzlCom) {
    useXORCursor = 0;
    buttonDown = 0;
    useBlockUndo = 0;
    contextMenuID = 7;
    UTLGetIdentityMatrix(&stepMatrix);
    UTLGetIdentityMatrix(&totalMatrix);
}

// The copies are freed through services(), which needs com_, so com_ has to be deleted last.
CNodix::~CNodix() {
    freeEditCopy();
    freeTransformCopy();
    destroyRecorder();
    delete com_;
}

int CNodix::GetToolID() {
    return nodix::kPathToolCommand;
}

// ---- the host
IBzlAppServices *CNodix::services() {
    // Nothing is cached here: com_ is asked on each call, and a failed lookup gives null just as a
    // missing com_ does.
    void *out = nullptr;
    if (!com_ || !com_->QueryInterface(BZL_APP_SERVICES, &out))
        return nullptr;
    return static_cast<IBzlAppServices *>(out);
}

IBzlView *CNodix::activeView() {
    void *out = nullptr;
    if (!com_ || !com_->QueryInterface(BZL_ACTIVE_VIEW, &out))
        return nullptr;
    return static_cast<IBzlView *>(out);
}

IBzlDocument *CNodix::document() {
    // Goes through the tool's own view, whereas GetEditPath and OnEndView ask the host for the
    // active one.
    return view ? view->GetDocument() : nullptr;
}

IBzlCanvas *CNodix::canvas() {
    IBzlDocument *doc = document();
    return doc ? doc->GetCanvas() : nullptr;
}

INudgeServices *CNodix::nudgeServices() {
    void *out = nullptr;
    if (!com_ || !com_->QueryInterface(BZL_NUDGE_SERVICES, &out))
        return nullptr;
    return static_cast<INudgeServices *>(out);
}

IBzlPath *CNodix::GetEditPath() {
    IBzlAppServices *s = services();
    IBzlView *active = activeView();
    IBzlDocument *doc = active ? active->GetDocument() : nullptr;
    IBzlCanvas *c = doc ? doc->GetCanvas() : nullptr;
    if (!s || !c)
        return nullptr;
    c->Refresh();
    // The path is read again after CreatePath instead of being assumed, so a failed creation comes
    // back to the caller as null.
    if (!c->GetPath())
        s->CreatePath(doc, 0);
    return c->GetPath();
}

void CNodix::setHostCursor(int number) {
    IBzlAppServices *s = services();
    if (!s)
        return;
    SetCursor(s->LoadToolCursor(number));
    // Windows puts a window's class cursor back whenever the mouse moves over it, so a class
    // cursor left in place would replace the one just set.
    SetClassLongA(viewWindow, GCL_HCURSOR, 0);
}

void CNodix::reportFatal(int line) {
    UIMSG_FatalError(1000, "Nodix", line, "Nodix DLL", 1);
}

void CNodix::freeEditCopy() {
    if (!editCopy)
        return;
    if (IBzlAppServices *s = services())
        s->FreeEditObject(editCopy);
    // Clearing the pointer makes a repeated call do nothing; ShapeStartDrag, ShapeEndDrag and the
    // destructor can each call this without checking first.
    editCopy = nullptr;
}

void CNodix::freeTransformCopy() {
    if (!transformCopy)
        return;
    if (IBzlAppServices *s = services())
        s->FreeEditObject(transformCopy);
    transformCopy = nullptr;
}

void CNodix::destroyRecorder() {
    CRV_FreehandInfoDestruct(freehandInfo);
    freehandInfo = nullptr;
}

// ---- units
LONG CNodix::toPathX(LONG pixels) {
    IBzlCanvas *c = canvas();
    double rx = c ? c->GetXPixelsPerInch() : 0;
    // 150 pixels at 300 pixels per inch give 150 / 300 * 1000000 = 500000 units. Without a canvas
    // or a positive resolution the result is 0, which also keeps the division away from zero.
    return rx > 0 ? tvx::round_to_long(double(pixels) / rx * 1000000.0) : 0;
}

LONG CNodix::toPathY(LONG pixels) {
    IBzlCanvas *c = canvas();
    double ry = c ? c->GetYPixelsPerInch() : 0;
    return ry > 0 ? tvx::round_to_long(double(pixels) / ry * 1000000.0) : 0;
}

POINT CNodix::toPath(POINT pixels) {
    return POINT{toPathX(pixels.x), toPathY(pixels.y)};
}

POINT CNodix::toPixels(POINT units) {
    IBzlCanvas *c = canvas();
    double rx = c ? c->GetXPixelsPerInch() : 0, ry = c ? c->GetYPixelsPerInch() : 0;
    // The inverse of toPath: 500000 units at 300 pixels per inch give 150 pixels. With no canvas
    // both resolutions are 0 and so is the point.
    return POINT{tvx::round_to_long(double(units.x) * 1e-6 * rx),
                 tvx::round_to_long(double(units.y) * 1e-6 * ry)};
}

POINT CNodix::toLogical(POINT units) {
    POINT p = toPixels(units);
    RIPDevPtToLogPt(viewContext, &p, 1);
    return p;
}

RECT CNodix::logicalRectToPath(RECT rect) {
    // The edges may arrive swapped, as from a rubber band dragged to the left. They are put
    // through RIPMakeGoodRRect while still in device pixels, because toPathX and toPathY keep
    // whatever order they are given.
    RIPLogRectToDevRect(viewContext, &rect);
    RIPMakeGoodRRect(&rect);
    return RECT{toPathX(rect.left), toPathY(rect.top), toPathX(rect.right), toPathY(rect.bottom)};
}

RECT CNodix::hitRectInPath(POINT logical, int halfSize) {
    // Stays at zero when there are no services, so the caller gets a rectangle of no size at the
    // origin.
    RECT r = {0, 0, 0, 0};
    if (IBzlAppServices *s = services())
        s->MakeHitRect(logical.x, logical.y, r, halfSize);
    return logicalRectToPath(r);
}

bool CNodix::withinTolerance(POINT a, POINT b, int tolerance) {
    // Compares squares, so no root is needed, and works in double so that large coordinates cannot
    // overflow a LONG. With a tolerance of 3, an offset of (2, 2) gives 8 <= 9 and is inside; (3,
    // 1) gives 10 and is outside.
    double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return dx * dx + dy * dy <= double(tolerance) * tolerance;
}

// ---- dispatch
int CNodix::DrawToolUI(int code) {
    IBzlCanvas *c = canvas();
    IBzlAppServices *s = c ? services() : nullptr;
    if (!view || !c || !s)
        return 0;
    IBzlPath *path = GetEditPath();
    // Stays open until the function returns, since the dispatchers draw into its dc().
    nodix::DrawingBracket bracket(s, drawingInfo, viewWindow);
    // Only a path that exists and refuses editing stops the event here. A null path goes on to the
    // dispatcher, so the gestures have to test for it.
    if (path && !path->IsEditable())
        return 0;
    switch (c->GetEditState()) {
    case kShape:
        dispatchShape(code, bracket.dc(), path);
        // The event counts as taken even when the dispatcher has no case for the code.
        return 1;
    case kBezier:
        dispatchBezier(code, bracket.dc(), path);
        return 1;
    case kFreehand:
        dispatchFreehand(code, bracket.dc(), path);
        return 1;
    default:
        return 0;
    }
}

void CNodix::dispatchShape(int code, HDC dc, IBzlPath *path) {
    // Used below without a null test because DrawToolUI returns early when there are no services.
    IBzlAppServices *s = services();
    switch (code) {
    case 1:
        ShapeStartDrag(dc, path);
        break;
    case 2:
        ShapeEndDrag(dc, path);
        break;
    case 3:
        ShapeContinueDrag(dc, path);
        break;
    case 4:
        doubleClicked = 1;
        ShapeDoubleClick(path);
        break;
    case 5:
    case 14:
        // The handles are dealt with while the nodes they surround still exist; then the chosen
        // handle and rotate mode are reset, so that neither outlives the deleted selection.
        DrawTransformHandles(nullptr);
        transformAction = 18;
        rotateMode = 0;
        s->DeleteNodesCommand(document(), kHostCommandFlag);
        break;
    case 6:
    case 7:
    case 10:
    case 11:
        // The code is passed on because these four events share one call; event 27 below reports
        // the other half with down as 0.
        NudgeNodes(1, keyRepeat, code);
        break;
    case 13:
        s->AddNodesCommand(document(), kHostCommandFlag);
        break;
    case 23:
    case 24:
        MouseMoveOnIdle(GetCurrentLogicalPoint());
        break;
    case 27:
        NudgeNodes(0, keyRepeat, code);
        break;
    default:
        break;
    }
}

void CNodix::dispatchBezier(int code, HDC dc, IBzlPath *path) {
    switch (code) {
    case 1:
        BezierStart(dc, path);
        break;
    case 2:
        BezierEnd(dc, path);
        break;
    case 3:
        BezierContinue(dc, path);
        break;
    case 5:
    case 14:
        services()->DeleteNodesCommand(document(), kHostCommandFlag);
        break;
    default:
        break;
    }
}

void CNodix::dispatchFreehand(int code, HDC dc, IBzlPath *path) {
    switch (code) {
    case 1:
        FreehandStart(dc, path);
        break;
    case 2:
        FreehandEnd(dc, path);
        break;
    case 3:
        FreehandContinue(dc, path);
        break;
    case 4:
        doubleClicked = 1;
        break;
    case 5:
    case 14:
        services()->DeleteNodesCommand(document(), kHostCommandFlag);
        break;
    default:
        break;
    }
}

// ---- overrides of the tool base
void CNodix::OnNewView(IBzlView *newView) {
    CTool::OnNewView(newView);
    viewContext = newView ? newView->GetConversionContext() : nullptr;
    viewWindow = newView ? newView->GetViewWindow() : nullptr;
    // May create a path in the host's active view, so merely switching views can give a canvas its
    // first path.
    IBzlPath *path = GetEditPath();
    if (path && toolSettings)
        toolSettings->SetPathEditable(path->IsEditable());
    // Paired with SetEditing(1) in OnEndView.
    if (IBzlCanvas *c = canvas())
        c->SetEditing(0);
}

void CNodix::OnEndView() {
    IBzlView *active = activeView();
    IBzlDocument *doc = active ? active->GetDocument() : nullptr;
    IBzlCanvas *c = doc ? doc->GetCanvas() : nullptr;
    IBzlPath *path = c ? c->GetPath() : nullptr;
    IBzlAppServices *s = services();
    // A non-null path implies a non-null doc and active view, as it was reached through them, so
    // both are used here untested.
    if (path && s && !doc->IsBusy()) {
        DrawTransformHandles(nullptr);
        nodix::DrawingBracket bracket(s, drawingInfo, active->GetViewWindow());
        deselectCurrentNode(path);
    }
    // Kept outside the block above so that a busy document or a missing path still gets its
    // editing flag back.
    if (c)
        c->SetEditing(1);
    transformAction = 18;
    rotateMode = 0;
    CTool::OnEndView();
}

void CNodix::UpdateInfoLineTool(int code) {
    IBzlCanvas *c = canvas();
    IBzlAppServices *s = services();
    if (!view || !c || !s || !IsUpdateStatusBar())
        return;
    switch (c->GetEditState()) {
    case kShape:
        s->SetStatusHint(28827);
        return;
    case kBezier:
        s->SetStatusHint(28828);
        return;
    case kFreehand:
        s->SetStatusHint(28810);
        return;
    default:
        CTool::UpdateInfoLineTool(code);
    }
}

// The points are kept inside the view's client area; an empty client area keeps them as they are.
void CNodix::ConstrainTool(POINT &start, POINT &previous, POINT &current) {
    if (!view)
        return;
    RECT client = {0, 0, 0, 0};
    GetClientRect(viewWindow, &client);
    // std::clamp needs its low bound not to exceed its high one; a client width of 0 would ask for
    // the range 0 to -1.
    if (client.right > client.left && client.bottom > client.top) {
        for (POINT *p : {&current, &previous}) {
            // The right and bottom edges lie outside the client area, so a width of 800 allows 0
            // to 799.
            p->x = std::clamp(p->x, client.left, client.right - 1);
            p->y = std::clamp(p->y, client.top, client.bottom - 1);
        }
    }
    // Runs from the unclamped start to the clamped current point, without sorting, so left can
    // exceed right.
    rubber = RECT{start.x, start.y, current.x, current.y};
    IBzlCanvas *c = canvas();
    // Shape skips the base tool's constraint and keeps just the clamping above.
    if (c && c->GetEditState() != kShape)
        CTool::ConstrainTool(start, previous, current);
}

int CNodix::MouseMoveOnIdle(POINT point) {
    if (!view)
        return 0;
    if (!CTool::MouseMoveOnIdle(point))
        return 0;
    IBzlCanvas *c = canvas();
    if (!c || !services())
        return 0;
    int state = c->GetEditState();
    int cursor = 36;
    if (state == kShape) {
        // Handles are tested before nodes, in the same order as a press in ShapeStartDrag, so the
        // cursor foretells what a press would take.
        if (HitTestTransformHandles() != 18) {
            SetCursor(LoadCursorA(nullptr, IDC_CROSS));
            SetClassLongA(viewWindow, GCL_HCURSOR, 0);
            return 1;
        }
        int hit = HitTestNodes(point);
        // HitTestNodes returns a cursor number itself, 49 or 84, and -1 becomes the plain Shape
        // cursor 35.
        cursor = hit >= 0 ? hit : 35;
    } else if (state == kBezier || state == kFreehand) {
        int hover = BezierHoverCursor(point);
        cursor = hover >= 0 ? hover : state == kFreehand ? 80 : 79;
    }
    setHostCursor(cursor);
    return 1;
}

int CNodix::OnPreExecute(int a, int b) {
    if (a) {
        transformAction = 18;
        rotateMode = 0;
    }
    return 1;
}

void CNodix::HideToolUI() {
    // Four zero edges stand for no band; the Shape gesture resets rubber to that.
    bool shown = rubber.left || rubber.top || rubber.right || rubber.bottom;
    if (dragMode == 11 && shown) {
        if (rubberDrawn.left || rubberDrawn.top || rubberDrawn.right || rubberDrawn.bottom)
            DrawXORRoundRect(nullptr, rubberDrawn, 1);
        rubberDrawn = rubber;
    }
    CTool::HideToolUI();
}

void CNodix::ShowToolUI() {
    if (dragMode == 11 && (rubber.left || rubber.top || rubber.right || rubber.bottom))
        DrawXORRoundRect(nullptr, rubber, 1);
    CTool::ShowToolUI();
}

void CNodix::OnDraw(HDC dc) {
    IBzlCanvas *c = canvas();
    // Read straight from the canvas, since GetEditPath could create a path in the middle of a
    // repaint.
    IBzlPath *path = c ? c->GetPath() : nullptr;
    IBzlAppServices *s = services();
    if (path && s) {
        // The caller's dc is lent to drawingInfo for this block only and taken out again below, so
        // later drawing cannot use it after the paint has ended.
        s->SetDrawingDC(drawingInfo, dc);
        IBzlDragRecord *record = path->GetDragRecord();
        // An index of -1 or a value of -1.0 means the record has no position to draw, even when it
        // is active.
        if (record && record->IsActive() && record->GetValue() != -1.0 && record->GetIndex() != -1)
            record->Draw(drawingInfo, record->GetIndex(), record->GetValue());
        s->SetDrawingDC(drawingInfo, nullptr);
        if (!transformActive)
            DrawTransformHandles(dc);
    }
    CTool::OnDraw(dc);
}
