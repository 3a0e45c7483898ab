// The pick tools' transforms on the rectangle tool: each gesture's pending transform against
// matrices computed here, Ctrl snapping and the angle's millionths, the perspective corner
// rules, the roll-up, and how a pending transform ends.
#include <cmath>

#include "pick_tool_fixture.h"
#include "tvxutl/matrix.h"

namespace toolplugins_test {
namespace {

using tvx::ui::set_key_state;

// Starts from the identity and turns it about (cx, cy), so an angle of 0 gives the identity. Tests
// below use rotation_about(0, 0, 0) as the matrix of a tool with nothing pending.
MATRIX rotation_about(LONG millionths, double cx, double cy) {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    UTLRotateMatrixAround(&m, millionths, cx, cy);
    return m;
}

// Reads the six terms as consecutive doubles from m11 on, so MATRIX must keep them adjacent and in
// that order. The tolerance covers floating-point noise, yet is finer than a turn by one millionth
// of a degree.
void expect_matrix(const MATRIX &actual, const MATRIX &expected) {
    const double *a = &actual.m11, *e = &expected.m11;
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(a[i], e[i], 1e-9) << "term " << i;
}

// The point is a copy, transformed in place and returned, so the caller's point stays as it was.
// Coordinates are integers, so callers allow for rounding or compare with a point that was rounded
// the same way.
POINT through(const MATRIX &m, POINT p) {
    UTLTransformPoint(&m, &p, 1);
    return p;
}

class PickTransform : public PickToolTest {
protected:
    // The rectangle's corner handle 0 (image (50, 149)) dragged in rotate mode.
    void rotateDrag(POINT to) {
        // Kind 3 puts the handles in rotate mode, where a corner handle rotates and an edge handle
        // skews. It has to be set before the press, which picks the handle.
        handleKind(3);
        press(50, 149);
        event(3, to.x, to.y);
        release(to.x, to.y);
    }
};

TEST_F(PickTransform, CtrlSnapsTheRotationToFifteenDegrees) {
    struct Row {
        double angle, snapped;
    };
    // The step up comes at 8 degrees past a multiple of 15, not at the midpoint 7.5: 52.9 is 45 +
    // 7.9 and falls back to 45, while 53 is 45 + 8 and goes on to 60. Negative angles mirror this.
    const Row rows[] = {{7.9, 0}, {8.0, 15}, {-8.0, -15}, {52.9, 45}, {53, 60}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.angle);
        restart();
        set_key_state(VK_CONTROL, true);
        // The scripted angle stands in for the one computed from the pointer, so the drag's end
        // point doesn't decide the result.
        editor->script().setReal("ComputeRotateAngle", r.angle);
        // Feedback accumulates, so the search below starts at the entries this drag adds.
        size_t before = editor->feedback().size();
        rotateDrag(POINT{60, 160});
        set_key_state(VK_CONTROL, false);
        bool found = false;
        for (size_t i = before; i < editor->feedback().size(); ++i)
            if (const BzlFeedback &f = editor->feedback()[i]; f.kind == 2) {
                EXPECT_EQ(f.value, r.snapped == 0 ? 0.0 : -r.snapped);
                found = true;
            }
        // Without this check a drag that sent no feedback of kind 2 would pass, since the loop
        // would compare nothing.
        EXPECT_TRUE(found);
        if (r.snapped == 0) {
            EXPECT_EQ(tool->pending(), 0) << "a rotation by 0 commits nothing";
            continue;
        }
        EXPECT_EQ(tool->pending(), 1);
        // Feedback and matrix both turn by minus the snapped angle: for 8.0 the snap is 15, the
        // feedback -15 and the matrix -15000000 millionths about the rectangle's centre.
        expect_matrix(tool->matrix(), rotation_about(LONG(-r.snapped * 1000000), 99, 99));
        editor->script().clear();
    }
}

TEST_F(PickTransform, AnglesGoToTheUtilityLibraryInRoundedMillionths) {
    struct Row {
        double angle;
        LONG millionths; // of the turn the matrix makes: minus the angle
    };
    // The rows around half a millionth tell rounding from truncation: 0.0000006 degrees is 0.6
    // millionths and must become 1, then -1 once the sign is turned. Truncation would give 0.
    const Row rows[] = {{0.0000004, 0}, {0.0000006, -1}, {-0.0000006, 1}, {12.5, -12500000}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.angle);
        restart();
        editor->script().setReal("ComputeRotateAngle", r.angle);
        rotateDrag(POINT{60, 160});
        // One millionth of a degree changes the sine terms by about 1.7e-8, well above the 1e-9
        // tolerance, so a result that is off by one unit fails.
        expect_matrix(tool->matrix(), rotation_about(r.millionths, 99, 99));
        editor->script().clear();
    }
}

// The top-left corner pulled down and to the left on the screen turns counter-clockwise, and so
// does the transform in image pixels (rows grow upward): the corner lands about a quarter turn
// on, below the centre.
TEST_F(PickTransform, ARotationTurnsTheWayThePointerWent) {
    rotateDrag(POINT{49, 50}); // from (-49, 50) to (-50, -49) about the centre (99, 99)
    ASSERT_EQ(tool->pending(), 1);
    // Relative to the centre the corner starts at (-49, 50), and a quarter turn counter-clockwise
    // makes that (-50, -49), which is (49, 50) in the image. A turn the other way would put it
    // near (149, 148).
    POINT corner = through(tool->matrix(), POINT{50, 149});
    EXPECT_NEAR(corner.x, 49, 1);
    EXPECT_NEAR(corner.y, 50, 1);
}

TEST_F(PickTransform, AStretchOfTheRightEdgeScalesAboutTheLeftEdge) {
    handleKind(0);
    press(149, 99); // handle 3
    event(3, 199, 99);
    release(199, 99);
    ASSERT_EQ(tool->pending(), 1);
    // The box from the left edge 50 to the pointer 199: 149 pixels for 100.
    MATRIX expected;
    UTLGetIdentityMatrix(&expected);
    // The y factor stays 1.0 because an edge handle stretches along one axis. The x factor is (199
    // - 50) / 100 = 1.49.
    UTLStretchMatrix(&expected, 1.49, 1.0, 50, 50);
    expect_matrix(tool->matrix(), expected);
    EXPECT_EQ(tool->count("ApplyTransform"), 1u);
    EXPECT_EQ(tool->ghostAlive(), 0) << "the commit destroys the ghost";
}

TEST_F(PickTransform, AStretchPastTheLeftEdgeMirrors) {
    handleKind(0);
    press(149, 99);
    event(3, 30, 99); // 20 pixels left of the anchor at 50
    release(30, 99);
    ASSERT_EQ(tool->pending(), 1);
    // Just the sign is checked, which leaves the exact size of the mirrored factor open.
    EXPECT_LT(tool->matrix().m11, 0) << "a negative x factor";
}

TEST_F(PickTransform, ASkewOfTheTopEdgeShearsAlongX) {
    handleKind(3);
    editor->script().setReal("ComputeSkewAngle", 10.0);
    press(99, 149); // handle 1
    event(3, 120, 149);
    release(120, 149);
    ASSERT_EQ(tool->pending(), 1);
    MATRIX expected;
    UTLGetIdentityMatrix(&expected);
    // The scripted 10 degrees arrive as -10000000 millionths, with the same change of sign as a
    // rotation. The shear is anchored at the bottom-left corner (50, 50), so the edge opposite the
    // dragged one stays put.
    UTLSkewMatrix(&expected, -10000000, 0, 50, 50);
    expect_matrix(tool->matrix(), expected);
}

TEST_F(PickTransform, GesturesReleasedWithoutMovementChangeNothing) {
    struct Row {
        const char *name;
        int kind;
        POINT handle;
    };
    // Rotate and skew share kind 3, and the handle pressed tells them apart: (50, 149) is a
    // corner, (99, 149) the middle of the top edge.
    const Row rows[] = {{"stretch", 0, {149, 99}},
                        {"rotate", 3, {50, 149}},
                        {"skew", 3, {99, 149}},
                        {"distort", 6, {50, 50}},
                        {"perspective", 7, {50, 50}}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        // Fixes the skew row's angle at zero, so that row tests what the tool does with an empty
        // gesture and not how the angle is computed.
        editor->script().setReal("ComputeSkewAngle", 0.0);
        handleKind(r.kind);
        click(r.handle.x, r.handle.y);
        EXPECT_EQ(tool->pending(), 0);
        EXPECT_EQ(tool->count("ApplyTransform"), 0u);
        expect_matrix(tool->matrix(), rotation_about(0, 0, 0));
        editor->script().clear();
    }
}

TEST_F(PickTransform, DistortMovesTheNearestCorner) {
    handleKind(6);
    press(149, 50); // corner 2 of the outline (bottom-right)
    event(3, 160, 40);
    release(160, 40);
    ASSERT_EQ(tool->pending(), 1);
    const POINT *c = tool->corners();
    EXPECT_EQ(c[2].x, 160);
    EXPECT_EQ(c[2].y, 40);
    // Coordinates of two other corners are sampled to show that a distort, unlike a perspective
    // drag, leaves them where they were.
    EXPECT_EQ(c[0].x, 50);
    EXPECT_EQ(c[3].y, 50);
}

// The neighbour is the corner before the dragged one, with corner 3 before corner 0. Movement
// along their shared edge is mirrored and movement across it is copied. Corners 0 and 3 share a
// vertical edge, so (+10, +4) on corner 0 becomes (+10, -4) on corner 3, from (50, 50) to (60,
// 46).
TEST_F(PickTransform, PerspectiveMovesTheNeighbourCornerByItsRule) {
    struct Row {
        const char *name;
        POINT press, to;
        int moved, neighbour;
        POINT movedTo, neighbourTo;
    };
    // Corners: 0 (50, 149), 1 (149, 149), 2 (149, 50), 3 (50, 50).
    const Row rows[] = {
        {"corner 0 right by 10 and up 4: corner 3 right by 10 and down 4",
         {50, 149},
         {60, 153},
         0,
         3,
         {60, 153},
         {60, 46}},
        {"corner 1 right by 10: corner 0 left by 10",
         {149, 149},
         {159, 149},
         1,
         0,
         {159, 149},
         {40, 149}},
        {"corner 2 down by 5: corner 1 up by 5", {149, 50}, {149, 45}, 2, 1, {149, 45}, {149, 154}},
        {"corner 3 up by 6: corner 2 up by 6", {50, 50}, {50, 56}, 3, 2, {50, 56}, {149, 56}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        handleKind(7);
        press(r.press.x, r.press.y);
        event(3, r.to.x, r.to.y);
        // The corners are read before the release, so the rule must already hold while the button
        // is down.
        const POINT *c = tool->corners();
        EXPECT_EQ(c[r.moved].x, r.movedTo.x);
        EXPECT_EQ(c[r.moved].y, r.movedTo.y);
        EXPECT_EQ(c[r.neighbour].x, r.neighbourTo.x);
        EXPECT_EQ(c[r.neighbour].y, r.neighbourTo.y);
        release(r.to.x, r.to.y);
        EXPECT_EQ(tool->pending(), 1);
    }
}

TEST_F(PickTransform, CornerHandlesComeFromTheOutlineWhileATransformIsPending) {
    struct Row {
        int kind;
        tagE_PCKACTION action;
    };
    const Row rows[] = {{6, PCK_DISTORT}, {7, PCK_PERSPECTIVE}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        restart();
        handleKind(r.kind);
        drag(149, 50, 170, 30); // corner 2 to (170, 30)
        ASSERT_EQ(tool->pending(), 1);
        press(170, 30); // the handle is now where the corner went
        EXPECT_EQ(tool->currentAction(), r.action);
        // Handles run round the box with corners at even numbers and edges at odd ones, so corner
        // 2 is handle 4.
        EXPECT_EQ(tool->index(), 4);
        release(170, 30);
        press(149, 50); // and no longer at the rectangle's corner
        EXPECT_NE(tool->index(), 4);
        release(149, 50);
    }
}

TEST_F(PickTransform, AMoveTranslatesAndMovesTheCentre) {
    // The press is inside the box and away from its handles, so it moves the object. The offset is
    // (+10, -20): left goes from 50 to 60, bottom from 50 to 30 and the centre from (99, 99) to
    // (109, 79).
    drag(70, 120, 80, 100);
    EXPECT_EQ(tool->count("CommitMoveTo"), 1u);
    EXPECT_EQ(tool->picked->left, 60);
    EXPECT_EQ(tool->picked->bottom, 30);
    EXPECT_EQ(editor->transformCentre().x, 109);
    EXPECT_EQ(editor->transformCentre().y, 79);
    EXPECT_EQ(editor->trace().calls("MoveObjects").size(), 1u);
}

TEST_F(PickTransform, TheRollupFoldsItsMatrixIntoThePendingTransform) {
    MATRIX m = rotation_about(-30000000, 99, 99);
    EXPECT_EQ(tool->rollup(PCK_ROTATE, m), 1);
    EXPECT_EQ(tool->pending(), 1);
    // Nothing was pending before, so folding m in must give m itself.
    expect_matrix(tool->matrix(), m);
    POINT corner = through(m, POINT{50, 149});
    EXPECT_EQ(tool->corners()[0].x, corner.x);
    EXPECT_EQ(tool->corners()[0].y, corner.y);
    EXPECT_EQ(tool->count("BeginTransform"), 1u);
    auto &settings = editor->settingsState();
    EXPECT_EQ(settings.rollupScale.x, 100);
    EXPECT_EQ(settings.rollupPosition.x, 0);
    EXPECT_EQ(settings.rollupAngles[3], 0);

    tool->picked.reset();
    // Pending is cleared too, so the second call doesn't start from the transform the first one
    // left.
    tool->setPending(0);
    EXPECT_EQ(tool->rollup(PCK_ROTATE, m), 0) << "nothing picked";
}

// ---- how a pending transform ends
class PendingTransform : public PickTransform {
protected:
    // Leaves a 20 degree rotation pending, with the script cleared so later gestures aren't forced
    // to that angle, and the log cleared so each test counts its own calls.
    void SetUp() override {
        PickTransform::SetUp();
        editor->script().setReal("ComputeRotateAngle", 20.0);
        rotateDrag(POINT{60, 160});
        editor->script().clear();
        ASSERT_EQ(tool->pending(), 1);
        tool->log.clear();
    }
};

TEST_F(PendingTransform, Code16Applies) {
    EXPECT_EQ(event(16, 0, 0), 1);
    EXPECT_EQ(tool->pending(), 0);
    EXPECT_EQ(tool->count("ApplyBegin"), 1u);
    EXPECT_EQ(tool->count("ApplyMatrix"), 1u);
    EXPECT_EQ(tool->count("EndTransform"), 1u);
    expect_matrix(tool->matrix(), rotation_about(0, 0, 0));
}

// Inside the box, code 4 just marks the tool as leaving, and the matrix is applied when
// EndDrawTool runs. Outside, it cancels at once and the tool stays.
TEST_F(PendingTransform, Code4InsideAppliesAtTheEndAndOutsideCancels) {
    press(100, 100); // inside the box
    release(100, 100);
    tool->log.clear();
    event(4, 100, 100);
    EXPECT_EQ(tool->leaving(), 1);
    EXPECT_EQ(tool->count("ApplyMatrix"), 0u);
    tool->EndDrawTool();
    EXPECT_EQ(tool->count("ApplyMatrix"), 1u);
    EXPECT_EQ(tool->pending(), 0);

    restart();
    editor->script().setReal("ComputeRotateAngle", 20.0);
    rotateDrag(POINT{60, 160});
    editor->script().clear();
    // (5, 5) is about 133 pixels from the centre and the corners about 70, so it is outside the
    // box at any rotation.
    press(5, 5); // outside: nothing happens, the transform stays
    release(5, 5);
    EXPECT_EQ(tool->pending(), 1);
    event(4, 5, 5);
    EXPECT_EQ(tool->count("CancelPending"), 1u);
    EXPECT_EQ(tool->leaving(), 0);
}

// The event is answered with 1 both times, so the return value doesn't tell whether the transform
// was cancelled. The log does.
TEST_F(PendingTransform, Code15CancelsOnlyWithTheButtonUp) {
    press(5, 5);
    EXPECT_EQ(event(15, 5, 5), 1);
    EXPECT_EQ(tool->count("CancelPending"), 0u);
    release(5, 5);
    EXPECT_EQ(event(15, 5, 5), 1);
    EXPECT_EQ(tool->count("CancelPending"), 1u);
}

TEST_F(PendingTransform, APressOnEmptyCanvasLeavesIt) {
    press(5, 5);
    EXPECT_EQ(tool->currentAction(), PCK_NONE);
    release(5, 5);
    EXPECT_EQ(tool->pending(), 1);
    EXPECT_EQ(tool->count("CancelPending"), 0u);
    EXPECT_EQ(tool->count("ApplyMatrix"), 0u);
}

TEST_F(PendingTransform, TheHintSaysWhetherThePointerIsInsideTheBox) {
    // Code 23 delivers the pointer position that the hint depends on, so it has to come before
    // UpdateInfoLineTool.
    editor->sendToolEvent(23, view(100, 100));
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28825);
    editor->sendToolEvent(23, view(5, 5));
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28826);
}

} // namespace
} // namespace toolplugins_test
