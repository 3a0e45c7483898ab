// One pick gesture: the press that decides the action, the drags that show it, the release that
// commits it; the idle cursor and the status-bar hint that go with them.
#include <algorithm>
#include <iterator>

#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_geometry.h"
#include "pick_tool.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

using pickwell::kEmptyRect;

namespace {

// Carries one gesture from press to release through the member action. PickButtonDown clears the
// state of the last gesture, lets HitTest choose the action and SelectAction adjust it; PickDrag
// dispatches on it and turns a press into PCK_MOVE once the pointer has gone far enough;
// PickButtonUp commits by whatever action then stands. Points are kept twice, in view and in image
// coordinates, and the image point must be derived again whenever the view point is changed.
// oldRect holds the XOR rectangle on screen, which has to be drawn again to erase it. The cursor
// and hint functions read the same state.
constexpr int kMoveCursor = 36; // the host's cursor over a pending transform and after a release
constexpr int kHintButtonDown = 28792;
constexpr int kHintInsideTransform = 28825;
constexpr int kHintOutsideTransform = 28826;
constexpr int kHintNothingPicked = 28853;
// The hint of each pick kind of the settings, 0 to 6.
constexpr int kPickKindHints[] = {28794, 28796, 28795, 28795, 28797, 28798, 28799};
constexpr int kHostCommandFlag = 7;
constexpr int kPickRectangleFlag = 2;

BzlFeedback feedback_of(int kind) {
    BzlFeedback f;
    f.kind = kind;
    return f;
}

// A record whose four ints are a rectangle or two points.
BzlFeedback feedback_box(int kind, LONG a, LONG b, LONG c, LONG d) {
    BzlFeedback f = feedback_of(kind);
    f.box[0] = a;
    f.box[1] = b;
    f.box[2] = c;
    f.box[3] = d;
    return f;
}

} // namespace

// ---- press
void CPickwell::PickButtonDown() {
    // Empty rectangles mean that nothing is on screen yet, so the first drag step does not erase
    // an outline of the last gesture.
    oldRect = rubberRect = kEmptyRect;
    IBzlAppServices *s = services();
    scrolled = 0;
    startView = currentView = GetCurrentLogicalPoint();
    startImage = currentImage = toImage(startView);
    ghostShown = 0;
    liveOffset = POINT{0, 0};
    dragStarted = 0;
    pressTime = GetTickCount();
    dragCopyPending = 0;
    // Nothing of an earlier gesture carries into this one.
    rotation = skewX = skewY = 0;
    scaleX = scaleY = 1.0;
    cornerIndex = -1;
    guidelineDragging = 0;
    // The options are read before HitTest and written after it because a tool's HitTest may change
    // them, as the object tool's does.
    readSelectOptions();
    previousAction = action;
    void *object = nullptr;
    action = HitTest(&object);
    writeSelectOptions();
    if (s)
        s->SetToolInteraction(view, 0);
    if (transformPending) {
        // The range test relies on the enum keeping the selecting actions together from PCK_SELECT
        // to PCK_DESELECT. While a transform is pending, such a press or a miss is dropped here,
        // so the selection under the transform cannot change.
        bool selecting = action >= PCK_SELECT && action <= PCK_DESELECT;
        if (selecting || action == PCK_NONE) {
            action = PCK_NONE;
            return;
        }
    } else {
        SelectAction(action, object);
    }
    bool transforms =
        pickwell::is_transform_action(action) || (action == PCK_INSIDE && transformPending);
    // GetPickBounds stands first so that bounds is refreshed on other presses too; BeginTransform
    // runs only when there is something picked and the action transforms it.
    if (GetPickBounds(&bounds) && transforms && BeginTransform()) {
        pickwell::rect_corners(bounds, outline);
        std::copy(outline, outline + 4, outlineStart);
        boundsAtStart = bounds;
    }
    // The step matrices start from identity, so that the drags of this gesture build on nothing
    // older.
    UTLGetIdentityMatrix(&stretchStep);
    UTLGetIdentityMatrix(&rotateStep);
    UTLGetIdentityMatrix(&skewStep);
    UTLGetIdentityMatrix(&skewStep2);
    pressBounds = bounds;
    // This first XOR drawing is remembered in oldRect, because the first drag step erases oldRect
    // before it draws.
    if (action == PCK_MARQUEE) {
        DrawXORRoundRect(nullptr, rubberRect, 0);
        oldRect = rubberRect;
    }
}

void CPickwell::SelectAction(tagE_PCKACTION, void *) {}

// ---- drag
// With the guideline list's snapping on, the pointer goes to the nearest snap position.
bool CPickwell::SnapMove(POINT &viewPoint) {
    IBzlAppServices *s = services();
    IBzlGuidelineList *list = guidelineList();
    if (!s || !list || !list->GuidelinesActive())
        return false;
    // Snapping works on a copy, so a failed snap leaves the caller's point unchanged.
    POINT p = viewPoint;
    if (!s->SnapPointInDirection(view, p, 16, 0))
        return false;
    viewPoint = p;
    return true;
}

void CPickwell::setGestureCursor(HCURSOR cursor) {
    IBzlAppServices *s = services();
    if (!cursor || !s)
        return;
    // Outside position 2 the cursor is left alone unless an OLE drag is possible; this lets the
    // no-drop cursor of BeginMoveFeedback stand. A null cursor, as for centre or distort drags,
    // also changes nothing.
    if (s->DetectMousePos(currentView) != 2 && !IsOLEDraggable())
        return;
    SetCursor(cursor);
    SetClassLongA(viewWindow, GCL_HCURSOR, 0);
}

void CPickwell::PickDrag() {
    currentView = GetCurrentLogicalPoint();
    if (!buttonDown) {
        HCURSOR idle = IdleCursor(currentView);
        SetCursor(idle ? idle : LoadCursorA(nullptr, IDC_ARROW));
        return;
    }
    IBzlAppServices *s = services();
    // Saved before currentImage is replaced, so that a drag step can tell how far the pointer went
    // since the last one.
    previousImage = currentImage;
    currentImage = toImage(currentView);
    HCURSOR cursor = nullptr;
    switch (action) {
    case PCK_STRETCH:
        DragStretch();
        cursor = s ? s->GetStretchCursor(handleIndex) : nullptr;
        break;
    case PCK_ROTATE:
        DragRotate();
        cursor = s ? s->GetRotateCursor() : nullptr;
        break;
    case PCK_CENTRE:
        DragCentre();
        break;
    case PCK_SKEW:
        DragSkew();
        cursor = s ? s->GetSkewCursor(handleIndex) : nullptr;
        break;
    case PCK_DISTORT:
        DragDistort();
        break;
    case PCK_PERSPECTIVE:
        DragPerspective();
        break;
    case PCK_MARQUEE: {
        // Drawing oldRect again in XOR restores the pixels below it; swapping the order would lose
        // the rectangle that has to be erased.
        DrawXORRoundRect(nullptr, oldRect, 0);
        DrawXORRoundRect(nullptr, rubberRect, 0);
        oldRect = rubberRect;
        RECT image = rubberRect;
        if (context)
            RIPLogRectToDevRect(context, &image);
        BzlFeedback f = feedback_box(3, image.left, image.top, image.right, image.bottom);
        if (s)
            s->ShowFeedback(&f);
        break;
    }
    case PCK_PRESS:
        // From (100, 100), a pointer at (105, 100) is still a click and one at (106, 100) a drag.
        // Setting dragStarted here makes the shared code below begin the move even if snapping
        // pulls the point back within the threshold.
        if (pickwell::beyond_threshold(startView, currentView))
            dragStarted = dragCopyPending = 1;
        else if (dragStarted)
            dragCopyPending = 1;
        [[fallthrough]];
    case PCK_MOVE:
    case PCK_INSIDE:
    case PCK_SELECT:
    case PCK_FLOATER: {
        // Snapping wins: Ctrl constrains the point against the press only when no snap took place.
        if (!SnapMove(currentView) && keyDown(VK_CONTROL) && s)
            s->ConstrainPoint(currentView, startView);
        // Derived again because snapping or the constraint may have moved currentView.
        currentImage = toImage(currentView);
        // dragStarted latches the drag, so bringing the pointer back to where it was pressed does
        // not turn the move into a click.
        if (pickwell::beyond_threshold(startView, currentView) || dragStarted) {
            dragStarted = 1;
            action = PCK_MOVE;
            BeginMoveFeedback();
        }
        // The action is tested again because the move feedback may have ended the gesture.
        cursor = action == PCK_NONE ? hostCursor(kMoveCursor) : LoadCursorA(nullptr, IDC_SIZEALL);
        BzlFeedback f = feedback_box(7, startImage.x, startImage.y, currentImage.x, currentImage.y);
        if (s)
            s->ShowFeedback(&f);
        break;
    }
    case PCK_GUIDELINE:
        GuidelineDrag();
        return;
    default:
        return;
    }
    setGestureCursor(cursor);
}

void CPickwell::BeginMoveFeedback() {
    IBzlAppServices *s = services();
    int where = s ? s->DetectMousePos(currentView) : 0;
    // Positions 0 and 1 draw no move step; without host services the position counts as 0. The
    // no-drop cursor shows only if the selection cannot leave by an OLE drag either.
    if (where != 0 && where != 1)
        MoveDragStep();
    else if (!IsOLEDraggable())
        SetCursor(LoadCursorA(nullptr, IDC_NO));
}

// ---- release
int CPickwell::PickButtonUp() {
    IBzlDocument *doc = document();
    // A release without the mouse capture does not belong to a gesture of this view, so nothing is
    // committed.
    if (!view || !canvas() || !viewHoldsCapture())
        return 0;
    IBzlAppServices *s = services();
    IDataServices *data = dataServices();
    ToolMouseCapture(2);
    // The release uses the last drag point, with its snap or constraint, and not the raw pointer,
    // so the commit matches what was shown.
    endView = currentView;
    endImage = toImage(endView);
    SetCursor(hostCursor(kMoveCursor));
    if (s)
        s->SetToolInteraction(view, 1);
    int result = 1;
    switch (action) {
    case PCK_MOVE:
        result = CommitMove();
        refreshData();
        break;
    case PCK_STRETCH:
        result = CommitStretch();
        refreshData();
        break;
    case PCK_ROTATE:
        result = CommitRotate();
        refreshData();
        break;
    case PCK_CENTRE:
        result = CommitCentre();
        refreshData();
        break;
    case PCK_SKEW:
        result = CommitSkew();
        refreshData();
        break;
    case PCK_DISTORT:
    case PCK_PERSPECTIVE:
        result = CommitCorners();
        refreshData();
        break;
    case PCK_INSIDE: // a click inside steps the handle mode on
        DrawHandles();
        // The mode runs 0, 1, 2, 3 and back to 0. It changes between the two DrawHandles calls so
        // that each works with its own handle set, and the settings are brought into line last.
        SetHandleMode((handleMode + 1) % 4);
        CentreRotation();
        DrawHandles();
        SyncSettingsMode();
        break;
    case PCK_SELECT:
        if (data)
            data->RefreshSelection();
        break;
    case PCK_MARQUEE:
        FinishMarquee(doc);
        break;
    case PCK_GUIDELINE:
        GuidelineRelease();
        break;
    default:
        break;
    }
    BzlFeedback end = feedback_of(6);
    end.value = 1.0;
    end.flag = 1;
    if (s)
        s->ShowFeedback(&end);
    return result;
}

// A click selects the canvas's current object; a drawn rectangle picks what lies in it.
void CPickwell::FinishMarquee(IBzlDocument *doc) {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    // A rectangle without area is a click. It selects the current object only if that object's
    // state is 0.
    if (pickwell::is_empty(rubberRect)) {
        IBzlObject *object = c ? c->CurrentObject() : nullptr;
        if (s && object && object->GetState() == 0)
            s->SelectObject(doc, object, 0, 0, 0, selectOption, 1, kHostCommandFlag);
    } else {
        DrawXORRoundRect(nullptr, oldRect, 0);
        // The conversion works in place, so it gets a copy and rubberRect stays in view
        // coordinates.
        RECT image = rubberRect;
        if (context)
            RIPLogRectToDevRect(context, &image);
        handleMode = 0;
        if (s)
            s->PickRectangle(doc, image, 0, 0, scrolled, kPickRectangleFlag);
    }
    // Both branches end with empty rectangles, so nothing is left for a later step to erase.
    oldRect = rubberRect = kEmptyRect;
}

// ---- cursor and hint
// The pick tools' own hint: the base's, except that with the button down only a move or a
// rotation says so (a press inside clears it as the base does).
void CPickwell::UpdateToolHint(const int (&pickKindHints)[7]) {
    IBzlAppServices *s = services();
    if (!s || !IsUpdateStatusBar())
        return;
    // A press inside falls through to the code below; other actions than a move or rotation leave
    // the hint as it is.
    if (buttonDown && action != PCK_INSIDE) {
        if (action == PCK_MOVE || action == PCK_ROTATE)
            s->SetStatusHint(kHintButtonDown);
        return;
    }
    if (action == PCK_GUIDELINE)
        return;
    if (!viewHoldsCapture()) {
        ShowIdleHint(pickKindHints);
        return;
    }
    RECT picked;
    // With the view captured, a centre action keeps the present hint as long as something is
    // picked; otherwise the hint is cleared.
    if (action == PCK_CENTRE && GetPickBounds(&picked))
        return;
    s->ClearStatusHint();
}

void CPickwell::ShowIdleHint(const int (&pickKindHints)[7]) {
    IBzlAppServices *s = services();
    if (!s)
        return;
    RECT picked;
    // A pending transform is asked about first, then an empty selection; the pick kind counts only
    // when neither applies. A kind outside 0 to 6 leaves the hint unchanged, and missing settings
    // count as kind 0.
    if (transformPending) {
        s->SetStatusHint(IsInsideTransform(GetCurrentLogicalPoint()) ? kHintInsideTransform
                                                                     : kHintOutsideTransform);
    } else if (!GetPickBounds(&picked)) {
        s->SetStatusHint(kHintNothingPicked);
    } else {
        IToolSettings *settings = GetToolSettings();
        int kind = settings ? settings->GetPickKind() : 0;
        if (kind >= 0 && kind < 7)
            s->SetStatusHint(pickKindHints[kind]);
    }
}

HCURSOR CPickwell::IdleCursor(POINT viewPoint) {
    // Guidelines come before handles, and handles before a pending transform. The optional
    // separates no guideline from a guideline's cursor, which is returned even if its handle is
    // null.
    if (std::optional<HCURSOR> guideline = GuidelineCursor(viewPoint))
        return *guideline;
    int index = -1;
    if (HitTestHandleSet(viewPoint, &index) != PCK_NONE)
        return LoadCursorA(nullptr, IDC_CROSS);
    if (transformPending)
        return IsInsideTransform(viewPoint) ? hostCursor(kMoveCursor)
                                            : LoadCursorA(nullptr, IDC_NO);
    // Null leaves the choice to the caller: PickDrag shows the arrow, the object tool its own
    // object cursors.
    return nullptr;
}

void CPickwell::UpdateInfoLineTool(int) {
    IBzlAppServices *s = services();
    if (!s || !IsUpdateStatusBar())
        return;
    if (buttonDown && (action == PCK_MOVE || action == PCK_ROTATE)) {
        s->SetStatusHint(kHintButtonDown);
        return;
    }
    // With the button down but no capture, the hint stays as it is; the idle hint needs both to be
    // absent.
    bool capture = viewHoldsCapture();
    if (!buttonDown && !capture) {
        ShowIdleHint(kPickKindHints);
        return;
    }
    if (!capture || action == PCK_GUIDELINE)
        return;
    RECT picked;
    if (GetPickBounds(&picked) && action == PCK_CENTRE)
        return;
    s->ClearStatusHint();
}
