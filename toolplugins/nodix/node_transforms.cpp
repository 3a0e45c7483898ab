// The Shape sub-tool's node transforms and nudging: nine handles around the selected nodes
// stretch, rotate and skew them and move the rotation centre; the arrow keys move them.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "hosts/app_services.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "path_tool.h"
#include "tvxplat/rounding.h"
#include "win32/winuser.h"

namespace {

// Stretches, rotates and skews the selected nodes by replay: TransformStart copies the path at the
// press, and each TransformStep restores that copy, builds one matrix for the whole travel since
// the press and applies it. TransformEnd restores the copy once more, applies the last matrix and
// passes the result to the host as an edit object. The handles depend on DrawTransformHandles
// having run first, because the hit test and the steps read the selectionBounds it stores. Nudging
// shares none of this gesture state and completes a move within one key press.
constexpr int kHostCommandFlag = 7;
constexpr int kNoTransform = 18;
// The values from kStretching to kSkewing must stay contiguous, because TransformEnd tests them as
// a range. kStretchIdle and kNoTransform lie outside it, so that neither commits anything.
constexpr int kStretchIdle = 1, kStretching = 2, kRotating = 3, kMovingCentre = 4, kSkewing = 5;
// Handles 0 to 7 run round the box from left/top: even ones are corners, odd ones the edges
// between them. The code relies on this numbering in its halving, parity and modulo 8 arithmetic.
constexpr int kCentreHandle = 8;
constexpr int kSelectionMargin = 5; // pixels the handles stand off the selected nodes
constexpr double kDegreesPerRadian = 57.29577951308329;
constexpr double kMillionths = 1000000.0;

// An inverted rectangle counts as empty too, not only one without width or height.
bool is_empty(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool same_rect(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

POINT midpoint(POINT a, POINT b) {
    // Halving the difference keeps a sum of two large coordinates from overflowing. The division
    // truncates, so an odd distance rounds toward a: from 10 to 15 gives 12, from 15 to 10 gives
    // 13.
    return POINT{a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
}

POINT centre_of(const RECT &r) {
    return POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

// With Ctrl the angle goes to a multiple of 15 degrees, whole degrees first. It rounds toward
// the side that the previous and the current angle lie on together, so that a turn coming back
// through zero keeps rounding the way it went; the division truncates toward zero.
double snap_to_fifteen(double angle, double previous) {
    // With both angles positive, 22.9 becomes 22, then 29 / 15 * 15 = 15, while 23 gives 30.
    // Likewise -23 gives -30 after a negative angle, but after a previous 30 the sum is 7, so it
    // takes the first branch: -16 / 15 * 15 = -15.
    int whole = int(angle);
    int snapped = previous + angle >= 0 ? (whole + 7) / 15 * 15 : (whole - 7) / 15 * 15;
    return snapped;
}

LONG millionths(double degrees) {
    // The matrix calls take angles as whole millionths of a degree, so 15 degrees goes in as
    // 15000000.
    return tvx::round_to_long(degrees * kMillionths);
}

} // namespace

// ---- the handles
RECT CNodix::widenedBounds(RECT bounds) {
    // The margin is added in pixels and the result converted back to path units, so the handles
    // keep their distance on the screen at any zoom. Without services the box only makes the round
    // trip.
    IBzlAppServices *s = services();
    POINT corners[2] = {toPixels(POINT{bounds.left, bounds.top}),
                        toPixels(POINT{bounds.right, bounds.bottom})};
    RECT pixels = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (s)
        s->WidenRect(view, pixels, kSelectionMargin, kSelectionMargin);
    return RECT{toPathX(pixels.left), toPathY(pixels.top), toPathX(pixels.right),
                toPathY(pixels.bottom)};
}

RECT CNodix::GetNodeSelectionBounds(IBzlPath *path) {
    RECT bounds = {0, 0, 0, 0};
    if (!path || !services())
        return bounds;
    // A box that stays at zero is widened like any other. A caller looking for an empty selection
    // must therefore compare with a widened zero box, as DrawTransformHandles does.
    path->GetBounds(bounds, 1);
    return widenedBounds(bounds);
}

// Fills nine entries, so points must have room for that many, and the caller must already have
// checked that the services exist.
void CNodix::mappedHandlePoints(const RECT &bounds, POINT centre, POINT *points) {
    IBzlAppServices *s = services();
    s->GetHandlePoints(bounds, points);
    // The centre goes in before the loop so that it is converted and mapped together with the
    // others.
    points[kCentreHandle] = centre;
    for (int i = 0; i < 9; ++i) {
        points[i] = toLogical(points[i]);
        s->MapHandlePoint(points[i], viewContext, i);
    }
    // The edge handles are rebuilt from the mapped corners, so they sit halfway between them
    // whatever the mapping did. The modulo closes the ring: handle 7 lies between 6 and 0.
    for (int i = 1; i < 8; i += 2)
        points[i] = midpoint(points[i - 1], points[(i + 1) % 8]);
}

// Drawn with XOR: drawing twice erases.
void CNodix::DrawTransformHandles(HDC dc) {
    if (transformAction == kNoTransform)
        return;
    IBzlAppServices *s = services();
    IBzlPath *path = GetEditPath();
    if (!view || !s || !path)
        return;
    RECT bounds = GetNodeSelectionBounds(path);
    if (same_rect(bounds, widenedBounds(RECT{0, 0, 0, 0})))
        return; // nothing selected
    // The hit test and the stretch, rotate and skew setup work from this stored box or the
    // outline, not from a fresh query, so it has to match the handles on the screen.
    selectionBounds = bounds;
    // The centre follows the selection until centreStep has set centreMoved; from then on the
    // user's own centre is kept.
    if (!centreMoved)
        rotationCentre = centre_of(bounds);
    if (IBzlDocument *doc = document())
        doc->SetTransformCentre(rotationCentre);
    POINT points[9];
    mappedHandlePoints(bounds, rotationCentre, points);
    // A device context is fetched only when the caller passed none, and only that one is released
    // below.
    HDC own = dc ? nullptr : GetDC(viewWindow);
    s->DrawHandles(rotateMode, points, viewWindow, dc ? dc : own, 1);
    if (own)
        ReleaseDC(viewWindow, own);
    if (rotateMode) {
        s->SetCentreMark(toLogical(rotationCentre));
        s->DrawCentreMark(viewWindow);
    }
}

int CNodix::HitTestTransformHandles() {
    // In rotate mode the test goes on even when no action is set.
    if (transformAction == kNoTransform && rotateMode == 0)
        return kNoTransform;
    IBzlAppServices *s = services();
    if (!view || !s)
        return kNoTransform;
    POINT points[9];
    mappedHandlePoints(selectionBounds, rotationCentre, points);
    int index = -1;
    if (!s->HitTestHandles(viewContext, rotateMode, points, GetCurrentLogicalPoint(), &index) ||
        index < 0 || index > kCentreHandle)
        return kNoTransform;
    // The steps read handleIndex later, so it is stored here, while the action is only returned
    // and transformAction stays untouched.
    handleIndex = index;
    if (!rotateMode)
        return kStretching;
    if (index == kCentreHandle)
        return kMovingCentre;
    // In rotate mode an odd index is an edge and skews, an even one is a corner and rotates.
    return index % 2 ? kSkewing : kRotating;
}

// ---- the gesture
int CNodix::TransformStart(IBzlPath *path) {
    IBzlAppServices *s = services();
    transformActive = 1;
    redrawArea = RECT{0, 0, 0, 0};
    freeTransformCopy();
    transformCopy = s->NewEditObject();
    // Without a copy there is nothing to restore from, so the whole gesture is called off.
    // Clearing buttonDown makes later TransformStep calls return at once.
    if (!transformCopy) {
        reportFatal(__LINE__);
        transformActive = 0;
        transformAction = kNoTransform;
        buttonDown = 0;
        return 0;
    }
    transformCopy->TakeCopy(path);
    transformPress = transformCurrent = transformPrevious = GetCurrentDevicePoint();
    transformPressUnits = transformCurrentUnits = toPath(transformPress);
    // The steps derive outline from these press-time corners each time, so rounding does not build
    // up over a long drag.
    for (int i = 0; i < 4; ++i)
        pressOutline[i] = outline[i];
    // The step matrix must start as identity: if no step changes it, TransformEnd skips the
    // transform.
    UTLGetIdentityMatrix(&stepMatrix);
    UTLGetIdentityMatrix(&totalMatrix);
    return 1;
}

// The matrix must be in the same unit as the points. With inPixels they are converted in place
// before the transform and back after it, which the rotation needs because its matrix turns about
// a centre in pixels.
void CNodix::transformSubPaths(IBzlPath *path, const MATRIX &matrix, bool inPixels) {
    for (IBzlSubPath *sub = path->GetFirstSubPath(); sub; sub = sub->GetNext()) {
        POINT *points = sub->GetPoints();
        int count = sub->GetCount();
        if (inPixels)
            for (int i = 0; i < count; ++i)
                points[i] = toPixels(points[i]);
        sub->Transform(&matrix);
        if (inPixels)
            for (int i = 0; i < count; ++i)
                points[i] = toPath(points[i]);
    }
}

void CNodix::TransformStep(HDC dc, IBzlPath *path) {
    IBzlCanvas *c = canvas();
    if (!buttonDown || !transformCopy || !path || !c)
        return;
    // The old point has to be saved before the new one is read, or both would be equal.
    transformPrevious = transformCurrent;
    transformCurrent = GetCurrentDevicePoint();
    transformCurrentUnits = toPath(transformCurrent);
    HCURSOR cursor = nullptr;
    switch (transformAction) {
    case kStretching:
        cursor = stretchStep(path);
        break;
    case kRotating:
        cursor = rotateStep(path);
        break;
    case kMovingCentre:
        cursor = centreStep();
        break;
    case kSkewing:
        cursor = skewStep(path);
        break;
    default:
        return;
    }
    // Order matters here: the area of the previous drawing is invalidated and painted at once, and
    // only then is the path drawn in its new form. TransformStart empties redrawArea, so the first
    // step has nothing to wipe.
    if (!is_empty(redrawArea)) {
        view->InvalidateArea(&redrawArea, TRUE);
        UpdateWindow(viewWindow);
    }
    c->RedrawPath(path, dc, viewContext, &redrawArea);
    if (cursor) {
        SetCursor(cursor);
        // Windows puts the class cursor back on mouse moves, which would replace the one just set,
        // so the class cursor is cleared. This affects every window of that class.
        SetClassLongA(viewWindow, GCL_HCURSOR, 0);
    }
}

HCURSOR CNodix::stretchStep(IBzlPath *path) {
    IBzlAppServices *s = services();
    // Restoring first makes each step act on the press-time nodes; without it the stretches of
    // successive mouse moves would multiply.
    transformCopy->RestoreTo(path);
    path->BeginUpdate();
    const RECT &b = selectionBounds;
    const POINT corners[4] = {
        {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    // Halving gives the corner at or just before the handle: handle 2 gives corner 1, right/top,
    // and edge handle 3 gives corner 1 as well.
    int corner = handleIndex / 2;
    const POINT single = pressOutline[0];
    const POINT at = transformCurrentUnits;
    // An outline whose first and third corners coincide has no size, so the pointer's side of that
    // point picks the corner. A pointer level with it on either axis falls to corner 0.
    if (single.x == pressOutline[2].x && single.y == pressOutline[2].y) {
        corner = at.x > single.x && at.y > single.y   ? 1
                 : at.x > single.x && at.y < single.y ? 2
                 : at.x < single.x && at.y < single.y ? 3
                                                      : 0;
    }
    // The anchor is the diagonally opposite corner: corner 1, right/top, is held by corner 3,
    // left/bottom.
    POINT anchor = corners[(corner + 2) % 4];
    LONG width = std::max<LONG>(1, b.right - b.left);
    LONG height = std::max<LONG>(1, b.bottom - b.top);
    stretchX = stretchY = 1.0;
    RECT stretched = b; // the host's stretched box is not used here
    s->ComputeStretch(view, stretched, handleIndex, at, anchor, rotationCentre, width, height,
                      &stretchX, &stretchY);
    // An axis the grabbed handle moves is mirrored once the pointer is past the anchor.
    POINT grabbed = corners[corner];
    bool movesX = handleIndex != 1 && handleIndex != 5;
    bool movesY = handleIndex != 3 && handleIndex != 7;
    // With the anchor at 100, the grabbed corner at 300 and the pointer at 80, the product is -20
    // * 200, below zero, and x is mirrored. Doubles keep the product from overflowing a LONG.
    if (movesX && double(at.x - anchor.x) * double(grabbed.x - anchor.x) < 0)
        stretchX = -stretchX;
    if (movesY && double(at.y - anchor.y) * double(grabbed.y - anchor.y) < 0)
        stretchY = -stretchY;
    // Infinite or NaN factors leave the path as just restored, and stepMatrix as the last usable
    // step left it.
    if (std::isfinite(stretchX) && std::isfinite(stretchY)) {
        UTLGetIdentityMatrix(&stepMatrix);
        UTLStretchMatrix(&stepMatrix, stretchX, stretchY, anchor.x, anchor.y);
        // The anchor stays where it was, whatever the rounding of the stretched points.
        POINT moved = anchor;
        // If an anchor at (100, 50) comes out as (101, 50), back shifts everything by (-1, 0). It
        // is combined into stepMatrix, so TransformEnd repeats the correction.
        UTLTransformPoint(&stepMatrix, &moved, 1);
        MATRIX back;
        UTLGetIdentityMatrix(&back);
        UTLTranslateMatrix(&back, anchor.x - moved.x, anchor.y - moved.y);
        UTLTransformMatrix(&stepMatrix, &back);
        for (int i = 0; i < 4; ++i)
            outline[i] = pressOutline[i];
        UTLTransformPoint(&stepMatrix, outline, 4);
        transformSubPaths(path, stepMatrix, false);
    }
    path->EndUpdate();
    return s->GetStretchCursor(handleIndex);
}

HCURSOR CNodix::rotateStep(IBzlPath *path) {
    IBzlAppServices *s = services();
    transformCopy->RestoreTo(path);
    path->BeginUpdate();
    POINT reference = {0, 0};
    s->GetRotateReference(selectionBounds, handleIndex, &reference);
    angle = s->ComputeRotateAngle(toLogical(rotationCentre), toLogical(reference),
                                  GetCurrentLogicalPoint());
    // GetAsyncKeyState sets the top bit while the key is down, which makes the result negative.
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        angle = snap_to_fifteen(angle, previousAngle);
    // The angle is kept after snapping, so the next step compares against the snapped value.
    previousAngle = angle;
    POINT centre = toPixels(rotationCentre);
    UTLGetIdentityMatrix(&stepMatrix);
    // The angle changes sign for the matrix: 30 degrees goes in as -30000000.
    UTLRotateMatrixAround(&stepMatrix, millionths(-angle), centre.x, centre.y);
    rotationCentre = toPath(centre);
    transformSubPaths(path, stepMatrix, true);
    path->EndUpdate();
    const HCURSOR *cursors = s->GetRotateCursors();
    return cursors ? cursors[1] : nullptr;
}

HCURSOR CNodix::centreStep() {
    IBzlAppServices *s = services();
    // The mark must be drawn again at its old place before rotationCentre changes, or the old one
    // would stay on the screen. The nodes and stepMatrix are not touched.
    s->SetCentreMark(toLogical(rotationCentre));
    s->DrawCentreMark(viewWindow); // erases the old mark
    rotationCentre = transformCurrentUnits;
    s->SetCentreMark(toLogical(rotationCentre));
    s->DrawCentreMark(viewWindow);
    if (IBzlDocument *doc = document())
        doc->SetTransformCentre(rotationCentre);
    centreMoved = 1;
    return LoadCursorA(nullptr, IDC_CROSS);
}

// Handles 1 and 5 skew along x, 3 and 7 along y, about the opposite edge: the grabbed edge
// follows the pointer.
HCURSOR CNodix::skewStep(IBzlPath *path) {
    IBzlAppServices *s = services();
    transformCopy->RestoreTo(path);
    path->BeginUpdate();
    RECT box = {0, 0, 0, 0};
    RIPGetBoundingRRect(&box, pressOutline, 4);
    std::swap(box.top, box.bottom); // in the form of the handles' bounds: top the smaller y
    POINT handles[9];
    s->GetHandlePoints(box, handles);
    int index = handleIndex % 8;
    POINT grabbed = handles[index];
    // Five places on round the ring is always a corner of the far edge: handle 1 gives 6, 3 gives
    // 0, 5 gives 2 and 7 gives 4.
    POINT fixed = handles[(index + 5) % 8]; // a corner of the opposite edge
    double xAngle = 0, yAngle = 0;
    if (index == 1 || index == 5) {
        double across = double(grabbed.y) - fixed.y;
        double shift = double(transformCurrentUnits.x) - grabbed.x;
        // With the grabbed edge at y 0, the fixed one at 100 and the pointer 100 to the right,
        // across is -100, the shift turns negative and the angle is -45 degrees. The minimum of 1
        // keeps a flat box short of 90 degrees.
        xAngle = std::atan2(across < 0 ? -shift : shift, std::max(1.0, std::fabs(across))) *
                 kDegreesPerRadian;
    } else {
        double across = double(grabbed.x) - fixed.x;
        double shift = double(transformCurrentUnits.y) - grabbed.y;
        yAngle = std::atan2(across < 0 ? -shift : shift, std::max(1.0, std::fabs(across))) *
                 kDegreesPerRadian;
    }
    UTLGetIdentityMatrix(&stepMatrix);
    // When no skew matrix can be made, the path stays as restored.
    if (UTLSkewMatrix(&stepMatrix, millionths(xAngle), millionths(yAngle), fixed.x, fixed.y)) {
        for (int i = 0; i < 4; ++i)
            outline[i] = pressOutline[i];
        UTLTransformPoint(&stepMatrix, outline, 4);
        transformSubPaths(path, stepMatrix, false);
    }
    path->EndUpdate();
    return s->GetSkewCursor(handleIndex);
}

void CNodix::TransformEnd(IBzlPath *path) {
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    transformActive = 0;
    int action = transformAction;
    // Moving the centre commits too, but with an identity matrix, so its nodes go through
    // unchanged.
    bool commits = action >= kStretching && action <= kSkewing;
    if (commits && path && transformCopy && s && c) {
        CBzlEditObject *edit = s->NewEditObject();
        if (!edit) {
            reportFatal(__LINE__);
        } else {
            // The path still shows the last step, so it goes back to the press-time nodes before
            // the matrix is applied; otherwise the transform would count twice.
            transformCopy->RestoreTo(path);
            path->BeginUpdate();
            // A gesture that never moved leaves the nodes exactly as they were.
            if (!UTLIsIdentityMatrix(&stepMatrix))
                transformSubPaths(path, stepMatrix, action == kRotating);
            path->EndUpdate();
            edit->TakeCopy(path);
            s->ApplyEditObject(document(), c->GetServiceValue(), edit, kHostCommandFlag);
            // The edit object belongs to this method and is freed once the host has applied it.
            s->FreeEditObject(edit);
            totalMatrix = stepMatrix;
        }
    }
    if (action != kNoTransform) {
        transformAction = rotateMode ? kRotating : kStretchIdle;
        DrawTransformHandles(nullptr);
    }
    // The copy is released on every way out, committed or not.
    freeTransformCopy();
}

// ---- nudging
int CNodix::NudgeNodes(int down, int repeat, int code) {
    if (!down)
        return 0;
    IBzlAppServices *s = services();
    IBzlCanvas *c = canvas();
    IBzlDocument *doc = document();
    IBzlPath *path = c ? c->GetPath() : nullptr;
    if (!view || !s || !c || !path)
        return 0;
    LONG stepX = 0, stepY = 0;
    // Shift enlarges the step only in the pixel branch; in document units the canvas's own
    // distances are used as they are.
    if (view->GetDocumentUnits()) {
        stepX = LONG(UNITConvertBaseToUnit(6, c->GetNudgeX(), 0, doc->GetXResolution()));
        stepY = LONG(UNITConvertBaseToUnit(6, c->GetNudgeY(), 0, doc->GetYResolution()));
    } else if (INudgeServices *nudge = nudgeServices()) {
        int step = nudge->GetNudgeStep();
        if (GetAsyncKeyState(VK_SHIFT) < 0)
            step *= nudge->GetSuperNudgeFactor();
        stepX = stepY = step;
    }
    bool horizontal = code == 6 || code == 7;
    LONG step = horizontal ? stepX : stepY;
    // A zero step returns before BeginMove, so no move is left open.
    if (step == 0)
        return 0;
    // A press that ends without any distance returns before EndMove and leaves nudgeActive set, so
    // the next press does not begin the move twice.
    if (!nudgeActive) {
        path->BeginMove(elasticMode);
        nudgeActive = 1;
        nudgeDX = nudgeDY = 0;
    }
    POINT at = pressLogical;
    s->DeviceToDocPoint(viewContext, at, 1);
    // Left and down are negative in image pixels, whose rows grow upward.
    LONG sign = code == 6 || code == 11 ? -1 : 1;
    LONG move = sign * repeat * step;
    if (dragHit) {
        int direction = code == 6 ? 1 : code == 7 ? 2 : code == 10 ? 4 : 8;
        POINT snapped = at;
        if (s->SnapPointInDirection(view, snapped, direction, 0)) {
            LONG distance = horizontal ? RIPLogHIntToDevInt(viewContext, snapped.x - at.x)
                                       : -RIPLogHIntToDevInt(viewContext, snapped.y - at.y);
            // The first repeat goes to the snap point and the others take full steps: to the right
            // with repeat 3, step 10 and a snap 4 away, the move is 4 + 20 = 24 instead of 30.
            move = distance + sign * (repeat - 1) * step;
        }
    }
    (horizontal ? nudgeDX : nudgeDY) = move;
    if (nudgeDX == 0 && nudgeDY == 0)
        return 0;
    s->MoveNodes(doc, toPathX(nudgeDX), toPathY(nudgeDY), elasticMode, drawingInfo, closingNode,
                 kHostCommandFlag);
    path->EndMove();
    nudgeActive = 0;
    nudgeDX = nudgeDY = 0;
    return 1;
}
