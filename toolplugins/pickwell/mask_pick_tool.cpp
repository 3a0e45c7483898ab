// CMaskPickwell: the base's pure operations on the canvas's selection mask.
#include "mask_pick_tool.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "hosts/colour.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_geometry.h"
#include "win32/winuser.h"

namespace {

// Makes the canvas's selection mask the thing that the pick tool's gestures move, transform and
// drag. BeginTransform floats the mask, ApplyTransform carries out a step according to `action`,
// ApplyMatrix applies the matrix or corners gathered so far, and EndTransform ends the float.
// These calls share the base's fields, above all the outline, the matrices, moveOffset and
// changeBits. Move feedback takes another way: GetGhostImage makes a one-bit shape of the mask and
// xorGhostAt inverts it onto the view, once to show it and once more to erase it.
constexpr int kContextMenu = 5;
constexpr int kMoveCursor = 36;
constexpr int kEnterCommand = 33402;
constexpr int kMaskTool = 34509;
constexpr int kDropFlag = 2;
constexpr int kRedrawAll = 32;
// The hint of each pick kind of the settings, 0 to 6.
constexpr int kPickKindHints[] = {28824, 28864, 28869, 28870, 28868, 28865, 28866};

RECT inflated_box(const POINT *corners) {
    RECT box;
    // After a rotation or skew the corners no longer form an upright rectangle, so the repaint
    // area is their bounding box, one pixel wider on each side.
    RIPGetBoundingRRect(&box, corners, 4);
    RIPInflateRRect(&box, 1, 1);
    return box;
}

} // namespace

CMaskPickwell::CMaskPickwell() {
    contextMenuID = kContextMenu;
}

IBzlCanvas *CMaskPickwell::maskCanvas() {
    IBzlCanvas *c = canvas();
    // A canvas without a mask counts as no canvas, so callers need to test only one pointer.
    return c && c->GetMask() ? c : nullptr;
}

// ---- CTool
int CMaskPickwell::OnContextMenu(UINT flags, LONG position) {
    if (CPickwell::OnContextMenu(flags, position))
        return 1;
    if (!view || !canvas())
        return 0;
    contextMenuID = kContextMenu;
    CTool::OnContextMenu(flags, position);
    return 0;
}

void CMaskPickwell::OnEndView() {
    // The pending change is applied before the base ends the view, while `view` is still set.
    if (view)
        ApplyAndLeave();
    CPickwell::OnEndView();
}

int CMaskPickwell::MouseMoveOnIdle(POINT point) {
    if (CPickwell::MouseMoveOnIdle(point))
        return 1;
    SetCursor(hostCursor(kMoveCursor));
    // Windows puts a window class's cursor back whenever the mouse moves, so the class cursor is
    // cleared to let the one set above stay.
    SetClassLongA(viewWindow, GCL_HCURSOR, 0);
    return 1;
}

int CMaskPickwell::OnPreExecute(int a, int b) {
    if (!CPickwell::OnPreExecute(a, b))
        return 0;
    return ApplyAndLeave();
}

void CMaskPickwell::EndDrawTool() {
    CTool::EndDrawTool();
    EndGesture();
}

void CMaskPickwell::UpdateInfoLineTool(int) {
    UpdateToolHint(kPickKindHints);
}

int CMaskPickwell::IsOLEDraggable() {
    IBzlCanvas *c = maskCanvas();
    IBzlMaskObject *object = c ? c->GetMaskObject() : nullptr;
    int kind = object ? object->GetKind() : 0;
    // Without a mask object the kind is 0, which fails the test, so no drag is offered.
    return (kind == 16 || kind == 64) && (action == PCK_MOVE || action == PCK_INSIDE) ? 1 : 0;
}

int CMaskPickwell::DoOLEDragDrop() {
    DragRoad road;
    road.unit = "PickMask";
    road.dropSourceLine = 1019;
    road.imageLine = 1055;
    // RunDrag compares this with the current tool command after the drop and finishes a move only
    // if they still match.
    road.command = kMaskTool;
    // RunDrag takes the size of the dragged picture from `rect`, so whichever call supplies the
    // image must fill it in as well.
    road.takeImage = [](IBzlCanvas &c, RECT &rect) {
        return c.IsMaskFloating() ? c.GetFloatingImage(rect) : c.CopyMaskedPixels(rect);
    };
    road.finishMove = [this](IBzlDocument &doc) {
        IBzlAppServices *s = services();
        IBzlCanvas *c = canvas();
        if (!s)
            return;
        // Whether the mask floats is asked anew when the drop is finished, not remembered from the
        // moment the image was taken.
        if (c && c->IsMaskFloating())
            s->FinishFloatingDrop(&doc, kDropFlag);
        else
            s->FinishMaskDrop(&doc, view, kDropFlag);
    };
    return RunDrag(road);
}

// ---- the picked mask
int CMaskPickwell::GetPickBounds(RECT *out) {
    IBzlCanvas *c = maskCanvas();
    if (!c || !document())
        return 0;
    RECT r;
    c->GetMaskRect(r);
    // An empty mask counts as nothing picked. `out` is written only on success, so a caller must
    // not read it after a 0.
    if (RIPIsRRectEmpty(&r))
        return 0;
    *out = r;
    return 1;
}

int CMaskPickwell::HitTestPicked(LONG x, LONG y) {
    IBzlCanvas *c = maskCanvas();
    IBzlMaskObject *object = c ? c->GetMaskObject() : nullptr;
    if (!object)
        return 0;
    // Mask pixels are counted from the object's origin: with the origin at (100, 50), the image
    // point (120, 80) tests mask pixel (20, 30).
    POINT origin = object->GetOrigin();
    return RIPIsSoftMaskPixelON(c->GetMask(), x - origin.x, y - origin.y) ? 1 : 0;
}

int CMaskPickwell::CanTransform() {
    IBzlCanvas *c = canvas();
    return c && !c->IsMaskFloating() ? 1 : 0;
}

// A float whose preparation fails is ended again.
int CMaskPickwell::BeginTransform() {
    IBzlCanvas *c = canvas();
    if (!c || c->IsMaskFloating())
        return 0;
    // The handle is kept in a field because ApplyBegin passes it on when the mask is applied.
    floatHandle = c->BeginMaskFloat(context);
    if (!floatHandle)
        return 0;
    if (c->PrepareMaskFloat(context))
        return 1;
    EndTransform();
    return 0;
}

void CMaskPickwell::EndTransform() {
    IBzlCanvas *c = canvas();
    if (!c || !c->IsMaskFloating())
        return;
    c->EndMaskFloat();
    EndFloatingEdit();
}

void CMaskPickwell::CancelPending() {
    IBzlCanvas *c = canvas();
    // The base's cancelling runs even without a canvas, so the null test sits inside the callback,
    // where only the repainting depends on it.
    CancelPendingSteps([c](const RECT &changed, const RECT &now) {
        if (!c)
            return;
        c->InvalidateImageArea(changed);
        c->InvalidateImageArea(now);
        c->UpdateNow(0);
    });
}

int CMaskPickwell::CanApply() {
    IBzlCanvas *c = canvas();
    return c ? c->CanApplyMask(context) : 0;
}

void CMaskPickwell::ApplyBegin() {
    if (IBzlCanvas *c = canvas())
        c->StartMaskApply(context, floatHandle);
}

void CMaskPickwell::CommitMoveTo(bool copy) {
    if (IBzlCanvas *c = canvas())
        c->CommitMaskMove(moveOffset.x, moveOffset.y, 1, copy ? 1 : 0, bounds, scrolled);
    // The committed move is now part of the mask, so both matrices start again from identity;
    // otherwise the next gesture would add it a second time.
    transformMatrix = boundsMatrix = pickwell::identity_matrix();
}

int CMaskPickwell::ApplyTransform() {
    IBzlCanvas *c = canvas();
    if (!c)
        return 0;
    // The bounds are recorded before the mask changes below; with nothing picked they become empty
    // instead of keeping an older value.
    if (!GetPickBounds(&refreshBounds))
        refreshBounds = RECT{0, 0, 0, 0};
    // An affine matrix turns a rectangle only into a parallelogram. With bit 0x1000 set the change
    // goes by its four corners instead, and ApplyMatrix has to make the same test.
    bool affine = (changeBits & 0x1000) == 0;
    int done = 0;
    switch (action) {
    case PCK_MOVE:
        done = c->MoveMask(moveOffset.x, moveOffset.y);
        break;
    case PCK_STRETCH:
    case PCK_ROTATE:
    case PCK_SKEW:
        done = affine ? c->TransformMask(&transformMatrix, 0, c->GetUndoContext(0))
                      : c->MapMaskCorners(boundsAtStart, outline, 1, 0, c->GetUndoContext(0));
        break;
    case PCK_DISTORT:
    case PCK_PERSPECTIVE:
        done = c->MapMaskCorners(boundsAtStart, outline, 1, 0, c->GetUndoContext(0));
        break;
    default:
        return 0;
    }
    // A failed step leaves here before outlineStart is updated, so the outline of the last
    // successful step stays on record.
    if (!done || !c->RefreshAfterTransform())
        return 0;
    if (scrolled)
        c->Redraw(nullptr, kRedrawAll, 0);
    // Both places need repainting: the one the mask has left and the one it now covers.
    c->InvalidateImageArea(inflated_box(outlineStart));
    c->InvalidateImageArea(inflated_box(outline));
    if (action == PCK_MOVE || action == PCK_DISTORT || action == PCK_PERSPECTIVE)
        InvalidateCornerHandles();
    c->UpdateNow(0);
    // The new outline becomes the start of the next step. This must follow the repaint above,
    // which still needs the old corners.
    std::copy(outline, outline + 4, outlineStart);
    RefreshHandles();
    return 1;
}

int CMaskPickwell::ApplyMatrix() {
    IBzlCanvas *c = canvas();
    if (!c)
        return 0;
    if ((changeBits & 0x1000) == 0) {
        if (UTLIsIdentityMatrix(&transformMatrix))
            return 0;
        // The displacement comes from boundsMatrix, while the shape change is passed separately as
        // transformMatrix. The casts cut toward zero, so 7.9 becomes 7 and -7.9 becomes -7.
        double dx = 0, dy = 0;
        UTLGetMatrixDisplacement(&boundsMatrix, &dx, &dy);
        return c->ApplyMaskMatrix(LONG(dx), LONG(dy), &transformMatrix, 1);
    }
    return c->ApplyMaskCorners(outline, 1, 0, bounds);
}

// The mask's shape as a one-bit image: on where the grey mask reaches the nudge services'
// threshold, inside the mask object's own rectangle.
RIMAGE *CMaskPickwell::GetGhostImage() {
    IBzlCanvas *c = maskCanvas();
    IBzlMaskObject *object = c ? c->GetMaskObject() : nullptr;
    INudgeServices *nudge = nudgeServices();
    RECT r;
    if (!object || !GetPickBounds(&r))
        return nullptr;
    // The bounds include their last pixel: a left of 10 and a right of 19 make a width of 10.
    LONG width = std::labs(r.right - r.left) + 1, height = std::labs(r.top - r.bottom) + 1;
    CLR_COLORSPEC colour;
    colour.kind = 8;
    colour.model = 5;
    RIMAGE *ghost = RIPCreateImageEx(RIP_IMAGE_BW, width, height, &colour);
    if (!ghost)
        return nullptr;
    RIMAGE *mask = c->GetMask();
    POINT origin = object->GetOrigin();
    // This is the mask's rectangle in the ghost's coordinates, with the top as the larger y. For
    // an origin at x = 100, bounds from x = 110 and a mask 50 wide, it runs from -10 to 39.
    RRect clip = {origin.x - r.left, origin.y - r.bottom + RIPGetImageHeight(mask) - 1,
                  origin.x - r.left + RIPGetImageWidth(mask) - 1, origin.y - r.bottom};
    RRect previous;
    RIPSetClipRect(ghost, &clip, &previous);
    // Ghost pixel (0, 0) stands for the lower left corner of the bounds, so the mask is read from
    // that corner's distance to its origin, 10 columns in for the numbers above.
    RIPSetBWImgFromGrayImg(ghost, mask, r.left - origin.x, r.bottom - origin.y,
                           nudge ? nudge->GetMaskThreshold() : 128);
    RIPSetClipRect(ghost, &previous, nullptr);
    return ghost;
}

void CMaskPickwell::EnterAction() {
    IBzlAppServices *s = services();
    // SendMessageA returns only after the main window has handled the command, so its effects are
    // in place when this method ends.
    if (HWND main = s ? s->GetMainWindow() : nullptr)
        SendMessageA(main, WM_COMMAND, kEnterCommand, 0);
}

void CMaskPickwell::xorGhostAt(const RECT &viewRect) {
    RIMAGE *ghost = GetGhostImage();
    if (!ghost)
        return;
    RECT image = viewRect;
    if (context)
        RIPLogRectToDevRect(context, &image);
    // Image rows grow upward, so the smaller y is the bottom edge that XorGhost expects; taking
    // the minimum works whichever way the conversion leaves the two.
    XorGhost(ghost, image.left, std::min(image.top, image.bottom));
    RIPDestroyImage(ghost);
}

void CMaskPickwell::MoveDragStep() {
    RECT r;
    if (!GetPickBounds(&r))
        return;
    if (context)
        RIPDevRectToLogRect(context, &r);
    // The shift is measured from the press and not from the previous step, so errors do not add up
    // over a long drag.
    LONG dx = currentView.x - startView.x, dy = currentView.y - startView.y;
    rubberRect = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    if (oldRect.right >= oldRect.left) // the first step has nothing to erase
        xorGhostAt(oldRect);
    xorGhostAt(rubberRect);
    // This must be exactly the rectangle just drawn: the next step erases the ghost by drawing it
    // there again, and any difference would leave traces in the view.
    oldRect = rubberRect;
}

void CMaskPickwell::DrawMoveFeedback(const RECT &rect) {
    xorGhostAt(rect);
}

tagE_PCKACTION CMaskPickwell::HitTest(void **object) {
    tagE_PCKACTION hit = CPickwell::HitTest(object);
    if (hit != PCK_NONE)
        return hit;
    // Handles are tried before the inside of the mask, so that one lying over the picked area can
    // still be grabbed.
    hit = HitTestHandleSet(startView, &handleIndex);
    if (hit != PCK_NONE)
        return hit;
    RECT r;
    if (!GetPickBounds(&r))
        return PCK_NONE;
    if (context)
        RIPDevRectToLogRect(context, &r);
    // The view rectangle's pixels: its right and bottom edges are in it too.
    RECT inView = {r.left, std::min(r.top, r.bottom), r.right + 1, std::max(r.top, r.bottom) + 1};
    // PtInRect needs the top above the bottom and leaves out the right and bottom edges, hence the
    // ordered rows and the added 1: a right edge of 19 becomes 20, and column 19 still hits.
    return PtInRect(&inView, startView) ? PCK_INSIDE : PCK_NONE;
}
