// CObjectPickwell: the base's pure operations on the canvas's objects and floating selection.
#include "object_pick_tool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_geometry.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

// Selection, moving and transforming of canvas objects, supplied as the operations that the base's
// gesture calls. HitTest classifies a press and leaves selectOption and selectOption2 for
// SelectAction, which changes the host's selection and may replace the action. MoveDragStep then
// shows the drag, either as an XOR rectangle or by moving the objects live, and ApplyTransform,
// ApplyMatrix or CommitMoveTo hands the result to the canvas. A floating selection takes
// precedence over the objects, both in hit testing and in live moves. While dragCopyPending is
// set, the commits do nothing.
constexpr int kHostCommandFlag = 7;
constexpr int kObjectTool = 34501;
constexpr int kCommandFlag = 2;
constexpr int kUndoString = 2104;
constexpr int kLiveMoveFlags = 56;
constexpr int kRedrawScrolled = 34;
constexpr int kRedrawCancelled = 289;
constexpr DWORD kQuickDragMs = 500;
constexpr UINT kModeDragCopy = 2; // the host's mode flag of a press that drags a copy
constexpr UINT kModeStepBack = 4; // the key-state bit that steps the selection back
constexpr int kMenuCurrentObject = 1;
constexpr int kMenuOtherObject = 24;
constexpr int kMenuDragCopy = 18;
// The hint of each pick kind of the settings, 0 to 6.
constexpr int kPickKindHints[] = {28794, 28796, 28795, 28867, 28797, 28798, 28799};
// Cursors of the host over the floater, another object, the current one, a selected one, an
// unselected one.
constexpr int kCursorFloater = 34, kCursorObject = 33, kCursorCurrent = 36;
constexpr int kCursorSelected = 30, kCursorUnselected = 31;

// GetAsyncKeyState sets the top bit of its SHORT while the key is down, which makes the value
// negative; testing for non-zero would also count the low bit.
bool held(int vk) {
    return GetAsyncKeyState(vk) < 0;
}

} // namespace

RIMAGE *CObjectPickwell::coverMask(IBzlObject *object) {
    int kind = object->GetKind();
    bool objectMask = kind == 2 || kind == 4 || kind == 8 || kind == 16;
    return objectMask ? object->GetObjectMask(1) : object->GetContentMask(1);
}

bool CObjectPickwell::covers(IBzlObject *object, POINT image) {
    RIMAGE *mask = object ? coverMask(object) : nullptr;
    if (!mask)
        return false;
    // The mask has its own coordinates, so the image point is taken relative to the object's
    // origin: with origin (100, 50), the image point (130, 70) reads mask pixel (30, 20).
    POINT origin = object->GetOrigin();
    return RIPIsSoftMaskPixelON(mask, image.x - origin.x, image.y - origin.y) != 0;
}

bool CObjectPickwell::takesPress(IBzlObject *object) {
    if (!object)
        return false;
    int kind = object->GetKind();
    if (kind == 2 || kind == 16)
        return true;
    // Kinds other than 4 leave sub null and so refuse the press; a kind 4 without a sub-object
    // refuses it too.
    IBzlObject *sub = kind == 4 ? object->GetSubObject() : nullptr;
    return sub && !sub->GetState();
}

// ---- CTool
int CObjectPickwell::OnContextMenu(UINT flags, LONG position) {
    if (CPickwell::OnContextMenu(flags, position))
        return 1;
    IBzlCanvas *c = canvas();
    if (!view || !c)
        return 0;
    // Without a pending drag copy the menu depends on what lies under the pointer. The null test
    // comes first because with nothing under the pointer and no current object both sides would be
    // null and compare equal.
    if (!dragCopyPending) {
        IBzlObject *under = c->ObjectUnder(toImage(GetCurrentLogicalPoint()), 1, 0);
        contextMenuID =
            under && under == c->CurrentObject() ? kMenuCurrentObject : kMenuOtherObject;
        return CTool::OnContextMenu(flags, position);
    }
    // The menu call runs while the XOR rectangle is still on screen and dragCopyPending still set.
    // Only after it returns is the rectangle erased, by drawing it a second time, and the gesture
    // reset; until then CommitMoveTo, MoveFloatingHook and ApplyTransform return without acting.
    contextMenuID = kMenuDragCopy;
    CTool::OnContextMenu(flags, position);
    DrawXORRoundRect(nullptr, oldRect, 0);
    dragCopyPending = 0;
    action = PCK_NONE;
    return 0;
}

int CObjectPickwell::MouseMoveOnIdle(POINT point) {
    // A null IdleCursor means that no guideline, handle or pending transform claims the pointer,
    // so the object cursors below are chosen even if the base handled the move.
    if (CPickwell::MouseMoveOnIdle(point) && IdleCursor(point))
        return 1;
    IBzlCanvas *c = canvas();
    if (!view || !c)
        return 0;
    POINT image = toImage(point);
    int cursor = kCursorCurrent;
    IBzlObject *floater = c->GetFloater();
    RECT r;
    // The comma expression fills r before the test. The cheap rectangle test runs first, and the
    // mask is read only for points inside it.
    if (floater && (floater->GetRect(r), RIPRPtInRRect(&r, &image)) && covers(floater, image)) {
        cursor = kCursorFloater;
    } else {
        bool overObject = false;
        // ObjectAt ends the loop by returning null. Hidden objects and transparent pixels are
        // passed over, and a kind 4 counts only with a sub-object whose state is 0.
        for (int i = 0; IBzlObject *o = c->ObjectAt(i); ++i) {
            if (!o->IsVisible() || !covers(o, image))
                continue;
            IBzlObject *sub = o->GetKind() == 4 ? o->GetSubObject() : nullptr;
            if (o->GetKind() != 4 || (sub && !sub->GetState()))
                overObject = true;
        }
        // The canvas is asked only when the loop found no covering object; if it finds nothing
        // either, the cursor stays at kCursorCurrent.
        IBzlObject *under = overObject ? nullptr : c->ObjectUnder(image, 1, 0);
        if (overObject)
            cursor = kCursorObject;
        else if (under)
            cursor = under == c->CurrentObject() ? kCursorCurrent
                     : under->IsSelected()       ? kCursorSelected
                                                 : kCursorUnselected;
    }
    SetCursor(hostCursor(cursor));
    // Windows restores a window class's cursor on mouse moves; with the class cursor cleared, the
    // one set just above stays.
    SetClassLongA(viewWindow, GCL_HCURSOR, 0);
    return 1;
}

void CObjectPickwell::UpdateInfoLineTool(int) {
    UpdateToolHint(kPickKindHints);
}

void CObjectPickwell::OnSelectionCopy() {
    CommitMoveTo(true);
}

void CObjectPickwell::OnSelectionMove() {
    CommitMoveTo(false);
}

void CObjectPickwell::OnSelectionCancel() {
    IBzlCanvas *c = canvas();
    if (scrolled && c)
        c->Redraw(nullptr, kRedrawScrolled, 0);
}

void CObjectPickwell::OnEndView() {
    // The pending work is applied before the base ends the view, since it still needs that view.
    if (view)
        ApplyAndLeave();
    CPickwell::OnEndView();
}

int CObjectPickwell::OnPreExecute(int a, int b) {
    if (!CPickwell::OnPreExecute(a, b))
        return 0;
    return ApplyAndLeave();
}

int CObjectPickwell::IsOLEDraggable() {
    IBzlCanvas *c = canvas();
    IBzlObject *active = c ? c->ActiveObject() : nullptr;
    int kind = active ? active->GetKind() : 0;
    RECT r;
    // Either a floater or selection bounds will do, but the active object must also be of kind 1
    // or 64, so a canvas without an active object is not draggable. The base consults this answer
    // too when it chooses the cursor outside the view.
    bool something = c && (c->GetFloater() || c->GetSelectionBounds(r, 1));
    return (kind == 1 || kind == 64) && something && (action == PCK_MOVE || action == PCK_INSIDE)
               ? 1
               : 0;
}

void CObjectPickwell::undoLiveMove(IBzlCanvas &c) {
    // liveOffset is the whole distance moved since the press, so one opposite move restores the
    // start. It keeps its value here, so a second call would move the selection again.
    if (c.GetFloater()) {
        if (IBzlAppServices *s = services())
            s->MoveFloatingObject(&c, -liveOffset.x, -liveOffset.y);
    } else {
        c.MoveObjects(-liveOffset.x, -liveOffset.y, 0, kLiveMoveFlags, 0);
    }
}

int CObjectPickwell::DoOLEDragDrop() {
    // Only the steps particular to objects are filled in here; RunDrag in the base drives the drag
    // and calls the three functions.
    DragRoad road;
    road.unit = "PickObject";
    road.dropSourceLine = 1463;
    road.imageLine = 1493;
    road.command = kObjectTool;
    // A floating selection supplies the drag image; the selection is copied only when there is
    // none.
    road.takeImage = [](IBzlCanvas &c, RECT &rect) {
        RIMAGE *floating = c.GetFloatingImage(rect);
        return floating ? floating : c.CopySelectionImage(0, rect);
    };
    road.finishMove = [this](IBzlDocument &doc) {
        IBzlAppServices *s = services();
        IBzlCanvas *c = canvas();
        if (!s || !c)
            return;
        // Whether the selection floats is noted before the live move is taken back and decides
        // which host command finishes the drop. After a drag that only drew the rectangle,
        // liveOffset is still 0 and the undo moves nothing.
        bool floating = c->GetFloater() != nullptr;
        undoLiveMove(*c);
        if (floating)
            s->FinishFloatingDrop(&doc, kCommandFlag);
        else
            s->ObjectCommand(&doc, kCommandFlag);
    };
    road.afterCopy = [this] {
        IBzlCanvas *c = canvas();
        // Only a quick drag without a pending copy has moved the objects themselves, so only then
        // is there a move to take back and repaint at once.
        if (c && quickDrag && !dragCopyPending) {
            undoLiveMove(*c);
            c->UpdateNow(0);
            UpdateWindow(viewWindow);
        }
        OnPreExecute(0, 1);
    };
    return RunDrag(road);
}

void CObjectPickwell::EndDrawTool() {
    CTool::EndDrawTool();
    if (view)
        ReleaseDragObjects();
    // The next gesture's first drag step has to time itself anew; quickDrag keeps its old value
    // until then.
    quickDragDecided = 0;
    EndGesture();
}

// ---- the base's operations
void CObjectPickwell::OnStepSelection() {
    IBzlCanvas *c = canvas();
    if (transformPending || !c)
        return;
    // The two DrawHandles calls bracket the change: the first works with the old selection, the
    // second with the new one, after its rotation centre has been set.
    DrawHandles();
    const bool back = (currentMode & kModeStepBack) != 0; // the member stays as it is
    if (back)
        c->StepSelectionBack();
    else
        c->StepSelectionForward();
    CentreRotation();
    DrawHandles();
}

int CObjectPickwell::GetPickBounds(RECT *out) {
    // The out rectangle is written only on success, so a caller's earlier value survives when
    // there is no canvas or the selection is empty.
    IBzlCanvas *c = canvas();
    RECT r;
    if (!c || !c->GetSelectionBounds(r, 1) || RIPIsRRectEmpty(&r))
        return 0;
    *out = r;
    return 1;
}

int CObjectPickwell::HitTestPicked(LONG x, LONG y) {
    IBzlCanvas *c = canvas();
    if (!c)
        return 0;
    // The test goes by mask pixels and not by bounds, so a point in a hole of a selected object is
    // no hit.
    for (int i = 0; IBzlObject *o = c->ObjectAt(i); ++i)
        if (o->IsSelected() && covers(o, POINT{x, y}))
            return 1;
    return 0;
}

int CObjectPickwell::CanTransform() {
    IBzlCanvas *c = canvas();
    return c && !c->IsSelectionFloating() ? 1 : 0;
}

// A float whose preparation fails is ended again.
int CObjectPickwell::BeginTransform() {
    IBzlCanvas *c = canvas();
    // Floats do not nest: a selection that already floats is refused, which also keeps floatHandle
    // from being overwritten.
    if (!c || c->IsSelectionFloating())
        return 0;
    floatHandle = c->BeginObjectFloat();
    if (!floatHandle)
        return 0;
    if (c->PrepareObjectFloat())
        return 1;
    EndTransform();
    return 0;
}

void CObjectPickwell::EndTransform() {
    IBzlCanvas *c = canvas();
    // Ending without a float does nothing, so this may be called on paths where none was begun.
    // The canvas ends its float before the base closes the edit.
    if (!c || !c->IsSelectionFloating())
        return;
    c->EndObjectFloat();
    EndFloatingEdit();
}

// The canvas updates after the view is invalidated; here it updates with the redraw, which
// the view's invalidation does not undo.
void CObjectPickwell::CancelPending() {
    IBzlCanvas *c = canvas();
    // The null test sits inside the callback so that the base's own cancelling steps run even
    // without a canvas. Both the changed and the present rectangle are redrawn, then updated
    // together once.
    CancelPendingSteps([c](const RECT &changed, const RECT &now) {
        if (!c)
            return;
        c->ResetFeedback(0);
        c->Redraw(&changed, kRedrawCancelled, 1);
        c->Redraw(&now, kRedrawCancelled, 1);
        c->UpdateNow(0);
    });
}

int CObjectPickwell::CanApply() {
    IBzlCanvas *c = canvas();
    return c ? c->CanApplyObjects() : 0;
}

void CObjectPickwell::ApplyBegin() {
    if (IBzlCanvas *c = canvas())
        c->CanApplyObjects();
}

void CObjectPickwell::CommitMoveTo(bool copy) {
    IBzlCanvas *c = canvas();
    if (dragCopyPending || !c)
        return;
    c->CommitObjectMove(moveOffset.x, moveOffset.y, 0, copy ? 1 : 0, bounds, scrolled);
    // The move was committed as an offset. Identity matrices keep ApplyMatrix from applying an
    // older affine transform on top of it.
    transformMatrix = boundsMatrix = pickwell::identity_matrix();
}

void CObjectPickwell::MoveFloatingHook() {
    IBzlCanvas *c = canvas();
    IBzlAppServices *s = services();
    if (dragCopyPending || !c)
        return;
    // The canvas's answer is handed to the host's record of float moves; without host services the
    // floater still moves but nothing is recorded.
    int moved = c->MoveFloater(0, moveOffset.x, moveOffset.y, 0, 3);
    if (s)
        s->RecordFloatMove(moved);
}

int CObjectPickwell::ApplyTransform() {
    IBzlCanvas *c = canvas();
    if (dragCopyPending || !c)
        return 0;
    // Taken before the objects change, so that refreshBounds holds the area they are about to
    // leave; an empty rectangle stands for no selection.
    if (!GetPickBounds(&refreshBounds))
        refreshBounds = RECT{0, 0, 0, 0};
    // Bit 0x1000 of changeBits tells that the shape is held by its four corners, not by
    // transformMatrix. With changeBits 0x1000 a rotation therefore goes through MapObjectCorners,
    // with 0 through TransformObjects.
    bool affine = (changeBits & 0x1000) == 0;
    int done = 0;
    switch (action) {
    case PCK_MOVE:
        c->MoveObjects(moveOffset.x, moveOffset.y, 0, kLiveMoveFlags, 0);
        done = 1;
        break;
    case PCK_STRETCH:
    case PCK_ROTATE:
    case PCK_SKEW:
        done = affine ? c->TransformObjects(&transformMatrix, 0, c->GetUndoContext(kUndoString))
                      : c->MapObjectCorners(boundsAtStart, outline, 1, 0,
                                            c->GetUndoContext(kUndoString));
        break;
    // An affine matrix turns a rectangle into a parallelogram at most, so these two go by the
    // corners whatever changeBits says.
    case PCK_DISTORT:
    case PCK_PERSPECTIVE:
        done = c->MapObjectCorners(boundsAtStart, outline, 1, 0, c->GetUndoContext(kUndoString));
        break;
    default:
        return 0;
    }
    // A failure leaves outlineStart and the handles as they were.
    if (!done || !c->RefreshAfterTransform())
        return 0;
    if (scrolled)
        c->Redraw(nullptr, kRedrawScrolled, 0);
    else
        c->UpdateNow(0);
    if (action == PCK_MOVE || action == PCK_DISTORT || action == PCK_PERSPECTIVE)
        InvalidateCornerHandles();
    RefreshHandles();
    // The applied corners become the starting shape, so that the next drag goes on from here and
    // not from the shape before this transform.
    std::copy(outline, outline + 4, outlineStart);
    return 1;
}

int CObjectPickwell::ApplyMatrix() {
    IBzlCanvas *c = canvas();
    if (!c)
        return 0;
    // Same choice as in ApplyTransform. An identity matrix returns 0 without touching the canvas;
    // the corner branch makes no such test.
    if ((changeBits & 0x1000) == 0) {
        if (UTLIsIdentityMatrix(&transformMatrix))
            return 0;
        return c->ApplyObjectMatrix(0, 0, &transformMatrix, 0);
    }
    return c->ApplyObjectCorners(outline, 0, 0, bounds);
}

// The ghost's stretch, distortion and edge pass want one-bit images: a grey selection image
// becomes one (every pixel that is not 0 is on); other kinds give no ghost.
RIMAGE *CObjectPickwell::GetGhostImage() {
    IBzlCanvas *c = canvas();
    RECT r;
    if (!c || !GetPickBounds(&r))
        return nullptr;
    // This function owns the selection image: it either passes it to the caller as the ghost or
    // destroys it after conversion. A null image goes back unchanged.
    RIMAGE *selection = c->GetSelectionImage(0, 0, r);
    if (!selection || RIPGetImageType(selection) == RIP_IMAGE_BW)
        return selection;
    RIMAGE *ghost = nullptr;
    if (RIPGetImageType(selection) == RIP_IMAGE_GRAY8) {
        ghost = RIPCreateImageEx(RIP_IMAGE_BW, RIPGetImageWidth(selection),
                                 RIPGetImageHeight(selection), nullptr);
        // A half-made ghost is destroyed when the conversion fails, so the caller gets a complete
        // image or null.
        if (ghost && !RIPSetBWImgFromGrayImg(ghost, selection, 0, 0, 1)) {
            RIPDestroyImage(ghost);
            ghost = nullptr;
        }
    }
    RIPDestroyImage(selection);
    return ghost;
}

void CObjectPickwell::EnterAction() {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    IBzlDocument *doc = document();
    if (!s || !c)
        return;
    IBzlObject *active = c->ActiveObject();
    int kind = active ? active->GetKind() : 0;
    // A kind 4 counts only if it has a sub-object; everything else, including no active object,
    // gets the document's command.
    if (kind == 1 || (kind == 4 && active->GetSubObject()))
        s->ObjectCommand(doc, kCommandFlag);
    else
        s->DocumentCommand(doc, kCommandFlag);
}

void CObjectPickwell::MoveDragStep() {
    IBzlCanvas *c = canvas();
    IBzlAppServices *s = services();
    if (!c || !s)
        return;
    if (!quickDragDecided) {
        // The style of the drag is decided once, on its first step, and then kept. Unsigned
        // subtraction survives the wrap of the tick counter: a press at 0xFFFFFF00 and a step at
        // 0x64 give 356 ms, a quick drag; exactly 500 ms is not quick.
        DWORD since = GetTickCount() - pressTime;
        quickDrag = since < kQuickDragMs ? 1 : 0;
        quickDragDecided = 1;
    }
    IBzlObject *floater = c->GetFloater();
    RECT r;
    if (floater)
        floater->GetRect(r);
    else if (!GetPickBounds(&r))
        return;
    // In image bounds top is the larger y, so this adds one pixel to the right and one below: left
    // 10, right 19, top 29, bottom 20 become 10, 20, 29, 19, ten units each way.
    r.right += 1;
    r.bottom -= 1;
    if (context)
        RIPDevRectToLogRect(context, &r);
    POINT a = {r.left, r.top}, b = {r.right, r.bottom};
    s->AdjustViewPoint(view, a);
    s->AdjustViewPoint(view, b);
    r = RECT{a.x, a.y, b.x, b.y};
    // Ghost drag: the objects stay put and the rectangle is placed from their bounds plus the
    // whole pointer offset. A press at view (100, 100) with the pointer at (130, 90) shifts it by
    // (30, -10).
    if (!quickDrag || dragCopyPending) {
        LONG dx = currentView.x - startView.x, dy = currentView.y - startView.y;
        rubberRect = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        if (oldRect.right >= oldRect.left) // the first step has nothing to erase
            DrawXORRoundRect(nullptr, oldRect, 0);
        DrawXORRoundRect(nullptr, rubberRect, 0);
        oldRect = rubberRect;
        return;
    }
    DrawHandles();
    handlesHidden = 1;
    // Live drag: delta counts from the press, but the objects already stand at liveOffset, so only
    // the difference is moved. With liveOffset.x 4 and the pointer 10 pixels from the press, dx is
    // 6 and liveOffset.x becomes 10.
    POINT delta = {currentImage.x - startImage.x, currentImage.y - startImage.y};
    LONG dx = delta.x - liveOffset.x, dy = delta.y - liveOffset.y;
    if (floater)
        s->MoveFloatingObject(c, dx, dy);
    else
        c->MoveObjects(dx, dy, 0, kLiveMoveFlags, 0);
    liveOffset = delta;
    // Painting at once keeps the objects under the pointer instead of waiting for the message
    // queue.
    c->UpdateNow(0);
    UpdateWindow(viewWindow);
}

tagE_PCKACTION CObjectPickwell::HitTest(void **object) {
    // The order sets the priority: the base's hits, the floater, the handles, an active object
    // that takes the press, then the objects under the pointer.
    tagE_PCKACTION hit = CPickwell::HitTest(object);
    IBzlCanvas *c = canvas();
    if (hit != PCK_NONE || !c)
        return hit;
    IBzlObject *floater = c->GetFloater();
    RECT r;
    if (floater && (floater->GetRect(r), RIPRPtInRRect(&r, &startImage)) &&
        covers(floater, startImage))
        return PCK_FLOATER;
    if (GetPickBounds(&r)) {
        hit = HitTestHandleSet(startView, &handleIndex);
        if (hit != PCK_NONE)
            return hit;
    }
    bool dragCopy = (GetCurrentMode() & kModeDragCopy) != 0;
    IBzlObject *active = c->ActiveObject();
    if (takesPress(active)) {
        // Such an active object holds the press to itself: off its pixels the result is PCK_NONE,
        // and no other object is looked for.
        if (!covers(active, startImage))
            return PCK_NONE;
        if (dragCopy)
            return PCK_PRESS;
        if (object)
            *object = active;
        return PCK_INSIDE;
    }
    selectOption = 0;
    bool alt = held(VK_MENU), ctrl = held(VK_CONTROL);
    // Shift is ignored while Alt and Ctrl are both down. With Shift and Ctrl alone, Shift wins,
    // because it is tested first below.
    bool shift = held(VK_SHIFT) && !(alt && ctrl);
    IBzlObject *found = nullptr;
    if (alt) {
        // ObjectBelow can change selectOption2, which SelectAction passes on for a Shift press;
        // the plain search sets it to 1.
        found = c->ObjectBelow(startImage, 1, 0, &selectOption2);
    } else {
        found = c->ObjectUnder(startImage, 1, 0);
        selectOption2 = 1;
    }
    if (!found)
        return PCK_DESELECT;
    if (object)
        *object = found;
    if (shift)
        return PCK_SELECT_SHIFT;
    if (ctrl)
        return PCK_SELECT_CTRL;
    bool selected = found->IsSelected() != 0;
    if (!dragCopy)
        return selected ? PCK_INSIDE : PCK_SELECT;
    // A copy drag of an already selected object reports no object, so SelectAction leaves the
    // selection alone and all of it is dragged. An unselected object is reported and gets selected
    // first.
    if (selected && object)
        *object = nullptr;
    return PCK_PRESS;
}

void CObjectPickwell::SelectAction(tagE_PCKACTION pressAction, void *object) {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    IBzlDocument *doc = document();
    if (!s || !c)
        return;
    auto *picked = static_cast<IBzlObject *>(object);
    switch (pressAction) {
    case PCK_PRESS:
        if (!picked)
            return;
        [[fallthrough]];
    case PCK_SELECT:
        // Pressing the current object selects nothing anew: the press becomes a marquee, and the
        // handle mode returns to 0 here and in the settings.
        if (picked && picked == c->CurrentObject()) {
            action = PCK_MARQUEE;
            handleMode = 0;
            if (IToolSettings *settings = GetToolSettings())
                settings->SetTransformKind(0);
        } else {
            s->SelectObject(doc, picked, 0, 0, 0, selectOption, 1, kHostCommandFlag);
        }
        CentreRotation();
        return;
    case PCK_SELECT_SHIFT:
        DrawHandles();
        s->SelectObject(doc, picked, 0, 1, 0, selectOption, selectOption2, kHostCommandFlag);
        CentreRotation();
        DrawHandles();
        return;
    case PCK_SELECT_CTRL:
        DrawHandles();
        s->SelectObject(doc, picked, 0, 0, 0, selectOption, 1, kHostCommandFlag);
        // As PCK_SELECT the press can still grow into a move in PickDrag, and its release
        // refreshes the selection data. A Shift press keeps its own action, for which PickDrag and
        // PickButtonUp do nothing of their own.
        action = PCK_SELECT;
        CentreRotation();
        DrawHandles();
        return;
    case PCK_DESELECT:
        c->DeselectAll();
        // A drag that starts on empty ground draws a selection rectangle.
        action = PCK_MARQUEE;
        CentreRotation();
        return;
    default:
        return;
    }
}
