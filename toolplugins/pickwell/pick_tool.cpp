// CPickwell's life, its host lookups, the event entry and the overrides of the host's tool
// class that are not about one gesture.
#include <algorithm>
#include <new>

#include "ghost_image.h"
#include "hosts/bzlcom.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_geometry.h"
#include "pick_tool.h"
#include "win32/winuser.h"

using pickwell::kEmptyRect;

CPickwell::CPickwell() {
    // The allocation may yield null without throwing, which is why the service lookups test com
    // first.
    com = new (std::nothrow) CBzlCom;
    // The member initialisers leave these matrices all zero, which would map every point to the
    // origin, so they must start as identity.
    UTLGetIdentityMatrix(&transformMatrix);
    UTLGetIdentityMatrix(&boundsMatrix);
    UTLGetIdentityMatrix(&stretchStep);
    UTLGetIdentityMatrix(&rotateStep);
    UTLGetIdentityMatrix(&skewStep);
    UTLGetIdentityMatrix(&skewStep2);
    useXORCursor = 0;
    buttonDown = 0;
    useBlockUndo = 0;
}

CPickwell::~CPickwell() {
    // The drag objects are released through the host, so this has to happen before com is deleted.
    ReleaseDragObjects();
    RIPDestroyImage(ghostImage);
    RIPDestroyImage(ghostSource);
    delete com;
}

// ---- the host
IBzlAppServices *CPickwell::services() {
    // The interface is asked for again on each call and not cached. A missing com or a refused
    // query both give null, which callers must expect.
    void *out = nullptr;
    return com && com->QueryInterface(BZL_APP_SERVICES, &out) ? static_cast<IBzlAppServices *>(out)
                                                              : nullptr;
}

IDataServices *CPickwell::dataServices() {
    void *out = nullptr;
    return com && com->QueryInterface(BZL_DATA_SERVICES, &out) ? static_cast<IDataServices *>(out)
                                                               : nullptr;
}

INudgeServices *CPickwell::nudgeServices() {
    void *out = nullptr;
    return com && com->QueryInterface(BZL_NUDGE_SERVICES, &out) ? static_cast<INudgeServices *>(out)
                                                                : nullptr;
}

IBzlDocument *CPickwell::document() {
    return view ? view->GetDocument() : nullptr;
}

IBzlCanvas *CPickwell::canvas() {
    // The lookup goes from view to document to canvas and gives null as soon as one is absent, so
    // testing canvas() also proves that view and document exist.
    IBzlDocument *doc = document();
    return doc ? doc->GetCanvas() : nullptr;
}

IBzlGuidelineList *CPickwell::guidelineList() {
    IBzlDocument *doc = document();
    return doc ? doc->GetGuidelines() : nullptr;
}

void CPickwell::refreshData() {
    if (IDataServices *data = dataServices())
        data->Refresh(1);
}

HCURSOR CPickwell::hostCursor(int number) {
    IBzlAppServices *s = services();
    return s ? s->LoadToolCursor(number) : nullptr;
}

// ---- points
POINT CPickwell::toImage(POINT viewPoint) {
    // Without a conversion context the point comes back unchanged. The argument is a copy, so the
    // caller's point is not altered.
    if (context)
        RIPLogPtToDevPt(context, &viewPoint, 1);
    return viewPoint;
}

POINT CPickwell::toView(POINT imagePoint) {
    if (context)
        RIPDevPtToLogPt(context, &imagePoint, 1);
    return imagePoint;
}

bool CPickwell::viewHoldsCapture() {
    return viewWindow && GetCapture() == viewWindow;
}

bool CPickwell::keyDown(int vk) {
    // The top bit of the returned SHORT is set while the key is down, which makes the value
    // negative.
    return GetAsyncKeyState(vk) < 0;
}

// ---- ITool
int CPickwell::DrawToolUI(int code) {
    // Once leaving has been requested, further events are refused until ApplyAndLeave or
    // OnPostExecute clears the flag.
    if (!view || leavePending)
        return 0;
    switch (code) {
    case 1:
        buttonDown = 1;
        PickButtonDown();
        return 1;
    case 2:
        // A release that completes a transform action leaves the transform pending, so the
        // floating state must go on. After a click or a marquee with nothing pending, EndTransform
        // ends it. A transform that was already pending survives either way.
        if (PickButtonUp() && pickwell::is_transform_action(action))
            transformPending = 1;
        if (!transformPending)
            EndTransform();
        return 1;
    case 3:
        PickDrag();
        return 1;
    case 4:
        // This branch only marks the wish to leave. EndGesture later calls ApplyAndLeave, which
        // opens the guideline dialog or applies the transform. A point outside the pending
        // transform cancels it instead.
        if (action == PCK_GUIDELINE) {
            leavePending = 1;
        } else if (transformPending) {
            if (IsInsideTransform(startView)) {
                leavePending = 1;
            } else {
                CancelPending();
                leavePending = 0;
            }
        }
        return 1;
    case 5:
        // The guidelines get the first chance at this code, and EnterAction runs only when they
        // did not take it.
        if (!GuidelineEnter())
            EnterAction();
        return 1;
    case 6:
    case 7:
    case 10:
    case 11:
        OnKeyNudge(true, keyRepeat, code);
        return 1;
    case 27:
        OnKeyNudge(false, keyRepeat, code);
        return 1;
    case 12:
        OnStepSelection();
        return 1;
    case 15:
        // While the button is down the code is consumed without cancelling anything.
        if (buttonDown)
            return 1;
        return CancelGesture() ? 1 : 0;
    case 16:
        if (transformPending)
            ApplyAndLeave();
        return 1;
    case 17:
    case 19:
        return 1;
    case 29:
        if (keyDown('D'))
            GuidelineKey();
        return 1;
    default:
        return 0;
    }
}

int CPickwell::IsApplyTool(int &apply) {
    apply = transformPending ? 1 : 0;
    return 0;
}

int CPickwell::TransformCoupDeGrace() {
    return transformPending;
}

void CPickwell::EndGesture() {
    // The first call after a press only clears buttonDown. A pending leave therefore runs at a
    // call that finds the button flag already clear.
    if (buttonDown) {
        buttonDown = 0;
        return;
    }
    if (leavePending)
        ApplyAndLeave();
}

// ---- CTool
int CPickwell::OnContextMenu(UINT flags, LONG position) {
    if (!ghostShown)
        return 0;
    contextMenuID = 21;
    CTool::OnContextMenu(flags, position);
    dragCopyPending = 0;
    return 1;
}

void CPickwell::OnResetTool(IToolSettings *settings) {
    CTool::OnResetTool(settings);
    if (!settings)
        return;
    ResetHandleMode(settings);
    readSelectOptions();
}

void CPickwell::OnNewView(IBzlView *newView) {
    CTool::OnNewView(newView);
    if (!newView)
        return;
    // The window and context are set before the canvas test, since the handle drawing and the
    // point conversions below depend on them.
    viewWindow = newView->GetViewWindow();
    context = newView->GetConversionContext();
    if (!canvas())
        return;
    ClearSkew();
    StoreCorners();
    CentreRotation();
    // DrawHandles returns at once while this flag is set, so it must be cleared first.
    handlesHidden = 0;
    DrawHandles();
}

void CPickwell::OnEndView() {
    EndTransform();
    if (!view)
        return;
    // The handles are erased before the base class ends the view, while the view and its canvas
    // can still be reached.
    if (canvas())
        DrawHandles(); // erases them
    CTool::OnEndView();
}

void CPickwell::OnDraw(HDC dc) {
    DrawHandles(dc);
    CTool::OnDraw(dc);
}

void CPickwell::ToolMouseCapture(int how) {
    // A value of 1 takes the capture and 2 gives it back. The release is skipped unless this view
    // holds the capture, so that another window does not lose its own.
    if (how == 1 && viewWindow)
        SetCapture(viewWindow);
    else if (how == 2 && viewHoldsCapture())
        ReleaseCapture();
}

// The rubber band stays inside the view's client area; an empty client area has no inside to
// keep it in, so the points stay as they are.
void CPickwell::ConstrainTool(POINT &, POINT &a, POINT &b) {
    if (action != PCK_MARQUEE)
        return;
    RECT client = {0, 0, 0, 0};
    if (viewWindow)
        GetClientRect(viewWindow, &client);
    // The right and bottom edges are exclusive: in a client area 640 wide, x = 700 becomes 639.
    // The test also keeps std::clamp from getting an upper limit below its lower one, which is
    // undefined.
    if (client.right > client.left && client.bottom > client.top) {
        for (POINT *p : {&a, &b}) {
            p->x = std::clamp(p->x, client.left, client.right - 1);
            p->y = std::clamp(p->y, client.top, client.bottom - 1);
        }
    }
    if (IBzlAppServices *s = services())
        s->MakeRubberRect(a, b, rubberRect);
}

void CPickwell::OnSelectionApply() {
    if (transformPending)
        ApplyAndLeave();
}

void CPickwell::OnSelectionReset() {
    if (transformPending)
        CancelPending();
}

void CPickwell::ScrollTool(int dx, int dy) {
    CTool::ScrollTool(dx, dy);
    // These are view points, so they must shift with the scrolled content: with dx = -16, a start
    // at x = 100 moves to 84. Image points are not touched.
    for (POINT *p : {&moveOffset, &startView, &currentView}) {
        p->x += dx;
        p->y += dy;
    }
    scrolled = 1;
}

// Where the tool's idle test finds no cursor of its own the arrow shows, so that the pointer
// never keeps a cursor of an earlier place.
int CPickwell::MouseMoveOnIdle(POINT point) {
    if (!view)
        return 0;
    if (!CTool::MouseMoveOnIdle(point))
        return 1;
    HCURSOR cursor = IdleCursor(point);
    SetCursor(cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW));
    // Windows puts a class cursor back whenever the mouse moves, so it is cleared to let the
    // cursor set above stay.
    SetClassLongA(viewWindow, GCL_HCURSOR, 0);
    return 1;
}

int CPickwell::OnPreExecute(int, int) {
    if (!CTool::OnPreExecute(0, 1))
        return 0;
    // The bounds before the command are kept so that RefreshHandles can repaint the old handle
    // places afterwards. With nothing picked they are set to zero and not left stale.
    if (!GetPickBounds(&refreshBounds))
        refreshBounds = RECT{0, 0, 0, 0};
    return 1;
}

void CPickwell::OnPostExecute() {
    leavePending = 0;
    if (!view || !canvas()) {
        if (IBzlAppServices *s = services())
            s->ResetToolState();
        return;
    }
    // RefreshHandles also brings bounds up to date, and pressBounds is copied from it below, so
    // this call has to come first.
    RefreshHandles();
    if (!CanTransform())
        return;
    oldRect = rubberRect = kEmptyRect;
    moveOffset = POINT{0, 0};
    pressBounds = bounds;
    ClearSkew();
    StoreCorners();
}

void CPickwell::HideToolUI() {
    CTool::HideToolUI();
    if (action == PCK_GUIDELINE)
        return;
    if (action == PCK_MOVE || action == PCK_MARQUEE) {
        // Drawing the old rectangle again erases it. Then oldRect takes the value that ShowToolUI
        // will draw, so that the next hide erases that one. rubberRect must therefore not change
        // between a hide and its show.
        if (!pickwell::is_empty(oldRect))
            DrawMoveFeedback(oldRect);
        oldRect = rubberRect;
        return;
    }
    // Hiding and showing make the same XOR calls, so ghostPos and the handle state must be
    // unchanged between the two or traces stay on the view.
    if (ghostImage) {
        DrawHandles();
        XorGhost(ghostImage, ghostPos.x, ghostPos.y);
    }
}

void CPickwell::ShowToolUI() {
    CTool::ShowToolUI();
    if (action == PCK_GUIDELINE)
        return;
    if (action == PCK_MOVE || action == PCK_MARQUEE) {
        if (!pickwell::is_empty(rubberRect))
            DrawMoveFeedback(rubberRect);
        return;
    }
    if (ghostImage) {
        DrawHandles();
        XorGhost(ghostImage, ghostPos.x, ghostPos.y);
    }
}

// Whatever branch it takes, the tool is no longer waiting to leave.
int CPickwell::ApplyAndLeave() {
    // For a guideline, leaving means opening its dialog. A pending transform is left as it is.
    if (leavePending && action == PCK_GUIDELINE) {
        GuidelineDialog();
        leavePending = 0;
        return 1;
    }
    leavePending = 0;
    if (!transformPending)
        return 1;
    // The handles must be erased while transformPending is still set. In modes 2 and 3
    // MakeHandleSet uses the outline only while a transform is pending, so clearing the flag first
    // would XOR other places and leave the old handles visible.
    DrawHandles();
    transformPending = 0;
    ApplyBegin();
    int result = ApplyMatrix();
    // The reset from here on runs whatever ApplyMatrix returned. The mode goes back to 0 before
    // SyncSettingsMode, which then writes pick kind 0.
    handleMode = 0;
    SyncSettingsMode();
    EndTransform();
    changeBits = 0;
    moveOffset = POINT{0, 0};
    // The matrices return to identity so that the next transform does not start from the one just
    // applied.
    UTLGetIdentityMatrix(&transformMatrix);
    UTLGetIdentityMatrix(&boundsMatrix);
    return result;
}

// ---- own operations with a body of their own
int CPickwell::KeepsTool(int, int, int, int) {
    return 1;
}

void CPickwell::OnStepSelection() {}

int CPickwell::CancelGesture() {
    if (transformPending) {
        CancelPending();
    } else if (action == PCK_MARQUEE) {
        // Drawing the band once more erases it. This is the one branch that returns 0, which
        // DrawToolUI passes on to the host as code 15 not taken.
        DrawXORRoundRect(nullptr, oldRect, 0);
        ToolMouseCapture(2);
        return 0;
    } else {
        Refresh();
    }
    return 1;
}

void CPickwell::MoveFloatingHook() {}

void CPickwell::Refresh() {
    IBzlDocument *doc = document();
    if (!view || !doc)
        return;
    RECT docRect = {0, 0, 0, 0};
    doc->GetDocRect(docRect);
    CentreRotation();
    view->InvalidateArea(&docRect, FALSE);
    // RefreshHandles invalidates the handles at refreshBounds, so the current bounds are stored
    // there first, or zeros when nothing is picked.
    if (!GetPickBounds(&refreshBounds))
        refreshBounds = RECT{0, 0, 0, 0};
    RefreshHandles();
    DrawHandles();
}

tagE_PCKACTION CPickwell::HitTest(void **object) {
    // This base version finds guidelines only and has no object to report, so the output is
    // cleared for the caller.
    if (object)
        *object = nullptr;
    return GuidelineHit();
}

void CPickwell::DrawMoveFeedback(const RECT &rect) {
    DrawXORRoundRect(nullptr, rect, 0);
}

RIMAGE *CPickwell::XorGhost(RIMAGE *image, LONG x, LONG y) {
    return pickwell::XorGhost(pickwell::GhostView{viewWindow, context, services()}, image, x, y);
}
