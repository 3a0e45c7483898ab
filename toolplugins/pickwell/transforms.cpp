// The gestures that change the picked thing's geometry: move, stretch, rotate, the rotation
// centre, skew, distort and perspective, each a drag step with live feedback and a commit that
// folds the step into the pending transform; and the roll-up's numeric changes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_geometry.h"
#include "pick_tool.h"
#include "tvxplat/rounding.h"
#include "win32/winuser.h"

namespace {

constexpr double kMillionths = 1000000.0;
constexpr int kHintInsideTransform = 28825;
constexpr int kHintOutsideTransform = 28826;
constexpr int kLiveMoveFlags = 56;
constexpr int kSnapDegrees = 15;

// Angles go to the utility library in millionths of a degree, rounded half away from zero.
LONG millionths(double degrees) {
    return tvx::round_to_long(degrees * kMillionths);
}

using pickwell::identity_matrix;

MATRIX translation(LONG dx, LONG dy) {
    MATRIX m = identity_matrix();
    UTLTranslateMatrix(&m, dx, dy);
    return m;
}

MATRIX without_translation(MATRIX m) {
    UTLSetMatrixDisplacement(&m, 0, 0);
    return m;
}

// The bounding rectangle of four points after a matrix.
RECT bounding_after(const MATRIX &m, const POINT *points) {
    POINT moved[4] = {points[0], points[1], points[2], points[3]};
    UTLTransformPoint(&m, moved, 4);
    RECT box;
    RIPGetBoundingRRect(&box, moved, 4);
    return box;
}

// With Ctrl a rotation goes to a multiple of 15 degrees: the whole degrees, 7 or less from a
// multiple toward zero going to it (integer division truncates toward zero).
double snap_rotation(double degrees) {
    int n = int(degrees);
    return n >= 0 ? (n + 7) / kSnapDegrees * kSnapDegrees : (n - 7) / kSnapDegrees * kSnapDegrees;
}

int handle_quadrant(int handle) {
    return handle >= 0 && handle <= 7 ? handle / 2 : -1;
}

} // namespace

// ---- shared
bool CPickwell::GhostStep() {
    if (ghostShown) {
        if (ghostImage)
            XorGhost(ghostImage, ghostPos.x, ghostPos.y);
        RIPDestroyImage(ghostImage);
        ghostImage = nullptr;
    } else if ((ghostSource = GetGhostImage()) != nullptr) {
        ghostShown = 1;
    }
    return ghostSource != nullptr;
}

void CPickwell::DropGhost() {
    if (ghostImage)
        XorGhost(ghostImage, ghostPos.x, ghostPos.y);
    RIPDestroyImage(ghostImage);
    RIPDestroyImage(ghostSource);
    ghostImage = ghostSource = nullptr;
}

int CPickwell::ApplyPending() {
    if (!buttonDown)
        return 0;
    buttonDown = 0;
    MarkChanged();
    if (!ApplyTransform())
        return 0;
    stretchStep = rotateStep = skewStep2 = identity_matrix();
    ghostPos = moveOffset = POINT{0, 0};
    ClearSkew();
    return 1;
}

void CPickwell::ReplaceOutline(const MATRIX &step) {
    IBzlAppServices *s = services();
    if (!s)
        return;
    s->OffsetPoints(outline, 4, -bounds.left, -bounds.bottom);
    MATRIX turn = without_translation(step);
    UTLTransformPoint(&turn, outline, 4);
    RECT box;
    RIPGetBoundingRRect(&box, outline, 4);
    s->OffsetPoints(outline, 4, ghostPos.x - box.left, ghostPos.y - box.bottom);
    boundsMatrix = translation(ghostPos.x, ghostPos.y);
}

// The hint over a pending transform and the angle of a rotate or skew step.
void CPickwell::ShowAngle(double degrees) {
    IBzlAppServices *s = services();
    if (!s)
        return;
    if (transformPending)
        s->SetStatusHint(IsInsideTransform(currentView) ? kHintInsideTransform
                                                        : kHintOutsideTransform);
    BzlFeedback f;
    f.kind = 2;
    f.value = degrees;
    s->ShowFeedback(&f);
}

// ---- move
int CPickwell::CommitMove() {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    IBzlDocument *doc = document();
    handlesHidden = 0;
    moveOffset = POINT{endImage.x - startImage.x, endImage.y - startImage.y};
    const POINT offset = moveOffset; // ApplyPending clears moveOffset
    if (c && c->GetFloater()) {
        if (s)
            s->MoveFloatingObject(c, -liveOffset.x, -liveOffset.y);
        MoveFloatingHook();
    } else {
        MATRIX shift = translation(offset.x, offset.y);
        UTLTransformMatrix(&transformMatrix, &shift);
        UTLTransformMatrix(&boundsMatrix, &shift);
        for (POINT &corner : outline) {
            corner.x += offset.x;
            corner.y += offset.y;
        }
        if (c)
            c->MoveObjects(-liveOffset.x, -liveOffset.y, 0, kLiveMoveFlags, 0);
        if (transformPending) {
            ApplyPending();
        } else {
            if (!CanTransform())
                ApplyBegin();
            CommitMoveTo(keyDown(VK_MENU));
        }
    }
    if (doc) {
        POINT centre = doc->GetTransformCentre();
        doc->SetTransformCentre(POINT{centre.x + offset.x, centre.y + offset.y});
    }
    return 1;
}

// ---- stretch
void CPickwell::ComputeStretchFactors() {
    IBzlAppServices *s = services();
    scaleX = scaleY = 1.0;
    int quadrant = handle_quadrant(handleIndex);
    if (bounds.left == bounds.right && bounds.top == bounds.bottom) {
        bool right = currentImage.x > bounds.left, above = currentImage.y > bounds.bottom;
        bool below = currentImage.y < bounds.bottom;
        quadrant = right && below ? 1 : right && above ? 2 : !right && above ? 3 : 0;
    }
    int anchorQuadrant = (quadrant + 2 + 4) % 4;
    RECT box = {bounds.left, bounds.top + 1, bounds.right + 1, bounds.bottom};
    pressBounds = box;
    LONG width = box.right - box.left, height = box.top - box.bottom;
    POINT centre = {box.left + width / 2, box.bottom + height / 2};
    POINT corners[4];
    pickwell::rect_corners(box, corners);
    if (s)
        s->ComputeStretch(view, pressBounds, handleIndex, currentImage, corners[anchorQuadrant],
                          centre, width, height, &scaleX, &scaleY);
    ghostPos = POINT{pressBounds.left, pressBounds.bottom};
    LONG newWidth = std::max<LONG>(1, std::labs(pressBounds.right - pressBounds.left));
    LONG newHeight = std::max<LONG>(1, std::labs(pressBounds.top - pressBounds.bottom));
    scaleX = double(newWidth) / double(bounds.right - bounds.left + 1);
    scaleY = double(newHeight) / double(bounds.top - bounds.bottom + 1);
    bool mirrorX = false, mirrorY = false;
    IsMirrored(mirrorX, mirrorY);
    if (mirrorX)
        scaleX = -scaleX;
    if (mirrorY)
        scaleY = -scaleY;
    stretchStep = identity_matrix();
    UTLStretchMatrix(&stretchStep, scaleX, scaleY, bounds.left, bounds.bottom);
    POINT original[4];
    pickwell::rect_corners(bounds, original);
    RECT stretched = bounding_after(stretchStep, original);
    MATRIX place = translation(ghostPos.x - stretched.left, ghostPos.y - stretched.bottom);
    UTLTransformMatrix(&stretchStep, &place);
}

void CPickwell::IsMirrored(bool &mirrorX, bool &mirrorY) {
    mirrorX = mirrorY = false;
    if (bounds.left == bounds.right && bounds.top == bounds.bottom)
        return;
    const RECT &n = pressBounds;
    if (bounds.left != bounds.right)
        mirrorX = (n.right < bounds.right + 1 && n.left < bounds.left) ||
                  (n.right > bounds.right + 1 && n.left > bounds.left);
    if (bounds.top != bounds.bottom)
        mirrorY = (n.bottom < bounds.bottom && n.top < bounds.top + 1) ||
                  (n.bottom > bounds.bottom && n.top > bounds.top + 1);
}

void CPickwell::DragStretch() {
    IBzlAppServices *s = services();
    if (!GhostStep())
        return;
    ComputeStretchFactors();
    LONG width = std::max<LONG>(1, std::labs(pressBounds.right - pressBounds.left));
    LONG height = std::max<LONG>(1, std::labs(pressBounds.top - pressBounds.bottom));
    ghostImage = RIPCreateImageEx2(RIP_IMAGE_BW, width, height, 0, 0, 1, 0, nullptr, nullptr);
    // A ghost that cannot be filled is not kept: nothing is drawn, so nothing is erased later.
    if (!ghostImage || !RIPStretchBlitInContext(context, ghostSource, ghostImage)) {
        RIPDestroyImage(ghostImage);
        ghostImage = nullptr;
        return;
    }
    if (scaleX < 0)
        RIPMirrorImage(ghostImage);
    if (scaleY < 0)
        RIPFlipImage(ghostImage);
    XorGhost(ghostImage, ghostPos.x, ghostPos.y);
    if (!s)
        return;
    s->ClearStatusHint();
    BzlFeedback f;
    f.kind = 3;
    f.first = boundsAtStart;
    f.box[0] = ghostPos.x;
    f.box[1] = ghostPos.y + height - 1;
    f.box[2] = ghostPos.x + width - 1;
    f.box[3] = ghostPos.y;
    s->ShowFeedback(&f);
}

int CPickwell::CommitStretch() {
    DropGhost();
    if (UTLIsIdentityMatrix(&stretchStep))
        return 0;
    UTLTransformMatrix(&transformMatrix, &stretchStep);
    ReplaceOutline(stretchStep);
    int result = ApplyPending();
    BzlFeedback f;
    f.kind = 6;
    if (IBzlAppServices *s = services())
        s->ShowFeedback(&f);
    return result;
}

// ---- rotate
void CPickwell::DragRotate() {
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    if (!GhostStep() || !s || !doc)
        return;
    POINT reference = {0, 0};
    s->GetRotateReference(bounds, handleIndex, &reference);
    POINT centre = doc->GetTransformCentre();
    rotation = s->ComputeRotateAngle(toView(centre), toView(reference), currentView);
    rotateStep = identity_matrix();
    if (keyDown(VK_CONTROL))
        rotation = snap_rotation(rotation);
    ghostImage = RIPRotateImage(context, ghostSource, -int(rotation), 0);
    UTLRotateMatrixAround(&rotateStep, millionths(-rotation), centre.x, centre.y);
    POINT corners[4];
    pickwell::rect_corners(bounds, corners);
    RECT turned = bounding_after(rotateStep, corners);
    ghostPos = POINT{turned.left, turned.bottom};
    if (ghostImage)
        XorGhost(ghostImage, ghostPos.x, ghostPos.y);
    ShowAngle(-rotation);
}

int CPickwell::CommitRotate() {
    IBzlDocument *doc = document();
    DropGhost();
    rotateStep = identity_matrix();
    if (rotation == 0 || !doc)
        return 0;
    POINT centre = doc->GetTransformCentre();
    UTLRotateMatrixAround(&rotateStep, millionths(-rotation), centre.x, centre.y);
    UTLTransformMatrix(&transformMatrix, &rotateStep);
    rotateStep = without_translation(rotateStep);
    ReplaceOutline(rotateStep);
    return ApplyPending();
}

// ---- the rotation centre
void CPickwell::DragCentre() {
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    if (!s || !doc)
        return;
    s->SetCentreMark(toView(doc->GetTransformCentre()));
    s->DrawCentreMark(viewWindow); // erases the mark at the old centre
    ghostShown = 1;
    doc->SetTransformCentre(currentImage);
    s->SetCentreMark(toView(currentImage));
    s->DrawCentreMark(viewWindow);
}

int CPickwell::CommitCentre() {
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    if (!s || !doc)
        return 0;
    if (!ghostShown) {
        s->SetCentreMark(toView(doc->GetTransformCentre()));
        s->DrawCentreMark(viewWindow);
        doc->SetTransformCentre(endImage);
        s->SetCentreMark(toView(endImage));
        s->DrawCentreMark(viewWindow);
    } else {
        doc->SetTransformCentre(endImage);
    }
    return 1;
}

// ---- skew
void CPickwell::DragSkew() {
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    if (!GhostStep() || !s || !doc)
        return;
    POINT handles[9];
    s->GetHandlePoints(bounds, handles);
    handles[8] = doc->GetTransformCentre();
    double angle = s->ComputeSkewAngle(handles, handleIndex, currentImage);
    bool alongX = handleIndex == 1 || handleIndex == 5;
    skewX = alongX ? -angle : 0;
    skewY = alongX ? 0 : -angle;
    MATRIX skew = identity_matrix();
    if (!UTLSkewMatrix(&skew, millionths(skewX), millionths(skewY), bounds.left, bounds.bottom))
        return;
    POINT corners[4];
    pickwell::rect_corners(bounds, corners);
    RECT skewed = bounding_after(skew, corners);
    skewStep = translation(bounds.left - skewed.left, bounds.bottom - skewed.bottom);
    LONG width = std::labs(skewed.right - skewed.left) + 1;
    LONG height = std::labs(skewed.top - skewed.bottom) + 1;
    ghostImage = RIPCreateImageEx2(RIP_IMAGE_BW, width, height, 0, 0, 1, 0, nullptr, nullptr);
    MATRIX atOrigin = identity_matrix();
    UTLSkewMatrix(&atOrigin, millionths(skewX), millionths(skewY), 0, 0);
    if (!ghostImage || !RIPMemsetData(ghostImage, 0) ||
        !RIPAffineDistort(context, ghostSource, ghostImage, 0, &atOrigin, bounds.left - skewed.left,
                          bounds.bottom - skewed.bottom)) {
        RIPDestroyImage(ghostImage);
        ghostImage = nullptr;
        return;
    }
    MATRIX placed = skew;
    UTLTransformMatrix(&placed, &skewStep);
    RECT landed = bounding_after(placed, corners);
    ghostPos = POINT{landed.left, landed.bottom};
    XorGhost(ghostImage, ghostPos.x, ghostPos.y);
    ShowAngle(skewX != 0 ? skewX : skewY);
}

int CPickwell::CommitSkew() {
    IBzlAppServices *s = services();
    DropGhost();
    skewStep2 = identity_matrix();
    if ((skewX == 0 && skewY == 0) || !s)
        return 0;
    UTLSkewMatrix(&skewStep2, millionths(skewX), millionths(skewY), bounds.left, bounds.bottom);
    POINT handles[9];
    s->GetHandlePoints(bounds, handles);
    MATRIX toHandle = translation(handles[6].x - bounds.left, handles[6].y - bounds.bottom);
    UTLTransformMatrix(&skewStep2, &toHandle);
    UTLTransformMatrix(&transformMatrix, &skewStep2);
    skewStep2 = without_translation(skewStep2);
    ReplaceOutline(skewStep2);
    return ApplyPending();
}

// ---- distort and perspective
int CPickwell::NearestCorner(POINT p) {
    int nearest = 0;
    double best = -1;
    for (int i = 0; i < 4; ++i) {
        double dx = double(outline[i].x - p.x), dy = double(outline[i].y - p.y);
        double d = std::sqrt(dx * dx + dy * dy);
        if (best < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

void CPickwell::DrawOutlinePolygon() {
    POINT corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = toView(outline[i]);
    DrawXORPolygon(nullptr, corners, 4);
}

void CPickwell::DragCorners(bool perspective) {
    if (cornerIndex < 0) {
        cornerIndex = NearestCorner(startImage);
        ghostShown = 1;
    } else {
        DrawOutlinePolygon(); // erases the last step's
    }
    const int a = cornerIndex;
    if (perspective) {
        int d = a == 0 ? 3 : a - 1;
        LONG dx = currentImage.x - outline[a].x;
        if (a == 1 || a == 3) {
            outline[d].x -= dx;
            outline[d].y += currentImage.y - outline[a].y;
        } else {
            outline[d].x += dx;
            outline[d].y += outline[a].y - currentImage.y;
        }
    }
    outline[a] = currentImage;
    DrawOutlinePolygon();
    BzlFeedback f;
    f.kind = 3;
    f.first = boundsAtStart;
    int first = a == 1 || a == 3 ? 1 : 0;
    f.box[0] = outline[first].x;
    f.box[1] = outline[first].y;
    f.box[2] = outline[first + 2].x;
    f.box[3] = outline[first + 2].y;
    if (IBzlAppServices *s = services())
        s->ShowFeedback(&f);
}

void CPickwell::DragDistort() {
    DragCorners(false);
}

void CPickwell::DragPerspective() {
    DragCorners(true);
}

int CPickwell::CommitCorners() {
    if (cornerIndex < 0)
        return 0;
    DrawOutlinePolygon();
    return ApplyPending();
}

// ---- shared by the tools
void CPickwell::EndFloatingEdit() {
    if (IBzlAppServices *s = services())
        s->EndFloatingEdit(floatHandle, floatHandle);
    floatHandle = nullptr;
}

void CPickwell::InvalidateCornerHandles() {
    IBzlAppServices *s = services();
    if (!s)
        return;
    for (const POINT *corners : {outlineStart, outline}) {
        for (int i = 0; i < 4; ++i) {
            RECT area;
            s->GetHandleRect(toView(corners[i]), area);
            InvalidateRect(viewWindow, &area, FALSE);
        }
    }
}

void CPickwell::CancelPendingSteps(const std::function<void(const RECT &, const RECT &)> &redraw) {
    IBzlDocument *doc = document();
    transformPending = 0;
    if (!GetPickBounds(&refreshBounds))
        refreshBounds = RECT{0, 0, 0, 0};
    RECT changed;
    RIPGetBoundingRRect(&changed, outline, 4);
    changed = RECT{std::min(changed.left, bounds.left), std::max(changed.top, bounds.top),
                   std::max(changed.right, bounds.right), std::min(changed.bottom, bounds.bottom)};
    RECT docRect = {0, 0, 0, 0};
    if (doc)
        doc->GetDocRect(docRect);
    ApplyBegin();
    GetPickBounds(&bounds);
    CentreRotation();
    RECT now = bounds;
    RIPInflateRRect(&changed, 1, 1);
    RIPInflateRRect(&now, 1, 1);
    redraw(changed, now);
    if (view)
        view->InvalidateArea(&docRect, FALSE);
    EndTransform();
    changeBits = 0;
    transformMatrix = boundsMatrix = identity_matrix();
    RefreshHandles();
}

// ---- the roll-up
void CPickwell::ApplyRollupChanges(tagE_PCKACTION rollupAction, MATRIX m) {
    ApplyRollup(rollupAction, m);
}

int CPickwell::ApplyRollup(tagE_PCKACTION rollupAction, const MATRIX &m) {
    if (!transformPending) {
        if (!GetPickBounds(&bounds))
            return 0;
        BeginTransform();
        pickwell::rect_corners(bounds, outline);
        std::copy(outline, outline + 4, outlineStart);
        boundsAtStart = bounds;
    }
    previousAction = action;
    action = rollupAction;
    MarkChanged();
    double dx = 0, dy = 0;
    UTLGetMatrixDisplacement(&m, &dx, &dy);
    moveOffset = POINT{LONG(dx), LONG(dy)};
    UTLTransformPoint(&m, outline, 4);
    UTLTransformMatrix(&transformMatrix, &m);
    RECT box;
    RIPGetBoundingRRect(&box, outline, 4);
    boundsMatrix = translation(box.left, box.bottom);
    int result = ApplyTransform();
    if (result)
        transformPending = 1;
    else if (!transformPending)
        EndTransform();
    if (IToolSettings *settings = GetToolSettings()) {
        settings->SetRollupPosition(0, 0);
        settings->SetRollupScale(100, 100);
        settings->SetRollupAngles(0, 0, 0, 0);
    }
    moveOffset = POINT{0, 0};
    return result ? 1 : 0;
}
