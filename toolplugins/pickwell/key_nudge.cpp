// The arrow-key nudge of the picked thing: steps in image pixels or document units, snapping to
// the host's snap positions, and the move committed when the key goes up.
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_tool.h"
#include "tvxutl/matrix.h"
#include "win32/winuser.h"

namespace {

// Gathers arrow-key steps in moveOffset while a key is down and carries out their sum as one move
// when it goes up. A key-down call finds the step for the key's axis, lets a snap position replace
// the first step, and adds the result. The key-up call hands the total to the host's snapping
// nudge, to a pending transform or to a plain move, then clears it.
constexpr int kUnitPixels = 6; // UNITConvertBaseToUnit's unit for pixels
constexpr int kHostCommandFlag = 7;
constexpr int kKeyLeft = 6, kKeyRight = 7, kKeyUp = 10, kKeyDown = 11;

// SnapPointInDirection's direction of each arrow key.
int snap_direction(int code) {
    switch (code) {
    case kKeyLeft:
        return 1;
    case kKeyRight:
        return 2;
    case kKeyUp:
        return 4;
    default:
        return 8;
    }
}

} // namespace

int CPickwell::OnKeyNudge(bool down, int repeat, int code) {
    IBzlCanvas *c = canvas();
    IBzlDocument *doc = document();
    IBzlAppServices *s = services();
    if (!view || !c || !doc || c->IsLocked())
        return 0;
    LONG stepX = 0, stepY = 0;
    if (view->GetDocumentUnits()) {
        stepX = LONG(UNITConvertBaseToUnit(kUnitPixels, c->GetNudgeX(), 0, doc->GetXResolution()));
        stepY = LONG(UNITConvertBaseToUnit(kUnitPixels, c->GetNudgeY(), 0, doc->GetYResolution()));
    } else if (INudgeServices *nudge = nudgeServices()) {
        int step = nudge->GetNudgeStep();
        if (keyDown(VK_SHIFT))
            step *= nudge->GetSuperNudgeFactor();
        stepX = stepY = step;
    }
    IBzlGuidelineList *list = guidelineList();
    bool snapping = list && list->GuidelinesActive();
    bool horizontal = code == kKeyLeft || code == kKeyRight;
    LONG step = horizontal ? stepX : stepY;
    // A step of 0 adds nothing, and the separate test for key-up below keeps such a key-down from
    // committing the move.
    if (down && step != 0) {
        // Image rows grow upward: left and down are negative.
        LONG sign = code == kKeyLeft || code == kKeyDown ? -1 : 1;
        LONG move = sign * repeat * step;
        RECT r;
        if (snapping && s && GetPickBounds(&r)) {
            // The point to snap lies on the edge that leads the movement: the left edge for left,
            // one pixel past the right edge for right.
            POINT lead = code == kKeyLeft   ? POINT{r.left, r.top}
                         : code == kKeyDown ? POINT{r.left, r.bottom - 1}
                                            : POINT{r.right + 1, r.top};
            POINT from = toView(lead);
            s->AdjustViewPoint(view, from);
            POINT to = from;
            if (s->SnapPointInDirection(view, to, snap_direction(code), 0)) {
                // View rows grow downward and image rows upward, so the vertical distance changes
                // sign.
                LONG distance = horizontal ? RIPLogHIntToDevInt(context, to.x - from.x)
                                           : -RIPLogHIntToDevInt(context, to.y - from.y);
                // The snap stands for the first repeat and the others are full steps: moving right
                // with a snap distance of 2, a repeat of 3 and a step of 5 gives 2 + 2 * 5 = 12.
                move = distance + sign * (repeat - 1) * step;
            }
        }
        (horizontal ? moveOffset.x : moveOffset.y) += move;
        nudging = 1;
    } else if (!down) {
        if (nudging && (moveOffset.x || moveOffset.y)) {
            nudging = 0;
            if (snapping && s) {
                s->NudgeWithSnap(doc, view, moveOffset.x == 0 ? 1 : 0, moveOffset.x, moveOffset.y,
                                 kHostCommandFlag);
            } else if (transformPending) {
                // ApplyTransform chooses its operation by `action`, so the move has to be set
                // before the call; it is reset to PCK_NONE afterwards.
                action = PCK_MOVE;
                MATRIX shift;
                UTLGetIdentityMatrix(&shift);
                UTLTranslateMatrix(&shift, moveOffset.x, moveOffset.y);
                // The matrix and the outline corners must shift by the same offset, since the mask
                // tool's ApplyMatrix reads its displacement from one or its corners from the
                // other.
                UTLTransformMatrix(&boundsMatrix, &shift);
                for (POINT &corner : outline) {
                    corner.x += moveOffset.x;
                    corner.y += moveOffset.y;
                }
                DrawHandles();
                ApplyTransform();
                DrawHandles();
            } else {
                CommitMoveTo(false);
            }
            action = PCK_NONE;
        }
        // Each key-up clears the sum, moved or not, so the next nudge starts from 0.
        moveOffset = POINT{0, 0};
    }
    refreshData();
    return 1;
}
