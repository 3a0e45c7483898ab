// The path tool's node transforms and nudging through the editor: the handles that the Stretch
// and Rotate commands bring, the gestures on them read back as nodes computed here, and the
// arrow keys with and without the host's grid.
#include <cmath>

#include "path_tool_fixture.h"

namespace toolplugins_test {
namespace {

// The open triangle of the fixture, all selected: the handles stand 5 pixels off its nodes,
// from (15, 15) to (105, 95) image pixels, centre (60, 55).
class NodeTransform : public PathTool {
protected:
    void SetUp() override {
        PathTool::SetUp();
        state(kShape);
        openTriangle();
        std::fill(path().selected.begin(), path().selected.end(), BYTE(1));
        before = path().points;
    }
    void TearDown() override {
        tvx::ui::set_key_state(VK_CONTROL, false);
        tvx::ui::set_key_state(VK_SHIFT, false);
        PathTool::TearDown();
    }
    void stretchHandles() { ASSERT_EQ(editor->executeCommand(36253), 0); }
    void rotateHandles() { ASSERT_EQ(editor->executeCommand(36254), 0); }
    // A node turned about the centre in image pixels by `degrees` (counter-clockwise in image
    // space, whose rows grow upward), back in path units.
    static POINT turned(POINT units, double degrees, POINT centrePixels) {
        double a = degrees * std::acos(-1.0) / 180.0;
        double x = double(units.x) / kUnits - centrePixels.x;
        double y = double(units.y) / kUnits - centrePixels.y;
        return POINT{
            LONG(std::lround(centrePixels.x + x * std::cos(a) - y * std::sin(a)) * kUnits),
            LONG(std::lround(centrePixels.y + x * std::sin(a) + y * std::cos(a)) * kUnits)};
    }
    void expectNodes(const std::vector<POINT> &expected, LONG tolerance = 0) {
        ASSERT_EQ(path().count(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(path().points[i].x, expected[i].x, tolerance) << "node " << i;
            EXPECT_NEAR(path().points[i].y, expected[i].y, tolerance) << "node " << i;
        }
    }
    std::vector<POINT> before;
};

// ---- stretch
TEST_F(NodeTransform, AStretchOfTheRightEdgeScalesXAboutTheLeftEdge) {
    stretchHandles();
    dragFromTo(105, 55, 195, 55); // twice the width of 90 pixels from the anchor at x = 15
    expectNodes({{250000, 200000}, {1850000, 200000}, {1050000, 900000}});
    EXPECT_EQ(editor->trace().count("ApplyEditObject"), 1u);
    EXPECT_EQ(path().updating, 0) << "every update bracket closes";
}

TEST_F(NodeTransform, AStretchPastTheAnchorMirrorsTheNodes) {
    stretchHandles();
    dragFromTo(105, 55, 5, 55); // 10 pixels beyond the anchor at x = 15: factor -1/9
    auto mirrored = [](LONG x) { return LONG(std::lround(150000 - (x - 150000) / 9.0)); };
    expectNodes(
        {{mirrored(200000), 200000}, {mirrored(1000000), 200000}, {mirrored(600000), 900000}}, 1);
    EXPECT_GT(path().points[0].x, path().points[1].x) << "left and right changed places";
}

TEST_F(NodeTransform, AReleaseWithoutMovementChangesNothing) {
    for (int command : {36253, 36254}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(editor->executeCommand(command), 0);
        click(105, 15); // a corner handle: stretch or rotation
        expectNodes(before);
    }
}

TEST_F(NodeTransform, APressOnAHandleNeverHitTestsTheNodes) {
    stretchHandles();
    editor->trace().clear();
    event(1, 105, 55);
    EXPECT_EQ(editor->trace().count("HitTestHandles"), 1u);
    EXPECT_EQ(editor->trace().count("HitTest"), 0u);
    event(2, 105, 55);
}

TEST_F(NodeTransform, CodesFiveAndFourteenEraseTheHandles) {
    for (int code : {5, 14}) {
        SCOPED_TRACE(code);
        std::fill(path().selected.begin(), path().selected.end(), BYTE(1));
        stretchHandles();
        editor->trace().clear();
        event(code, 40, 40);
        EXPECT_EQ(editor->trace().count("DrawHandles"), 1u) << "drawn once more: erased";
        editor->trace().clear();
        click(105, 55); // where a handle was: now the nodes are hit-tested
        EXPECT_EQ(editor->trace().count("HitTestHandles"), 0u);
        EXPECT_EQ(editor->trace().count("HitTest"), 1u);
    }
}

// ---- rotation
TEST_F(NodeTransform, TheNodesTurnTheWayThePointerWent) {
    rotateHandles();
    // From the bottom-right corner handle to straight below the centre: clockwise on screen
    // and in image space alike.
    dragFromTo(105, 15, 60, 10);
    double expected = -(90.0 - std::atan2(40.0, 45.0) * 180.0 / std::acos(-1.0));
    std::vector<POINT> nodes;
    for (POINT p : before)
        nodes.push_back(turned(p, expected, POINT{60, 55}));
    expectNodes(nodes);
    POINT c = {600000, 550000}, a = before[0], b = path().points[0];
    double cross = double(a.x - c.x) * (b.y - c.y) - double(a.y - c.y) * (b.x - c.x);
    EXPECT_LT(cross, 0) << "clockwise";
}

TEST_F(NodeTransform, WithCtrlTheAngleSnapsToFifteenDegreesByThePreviousAngle) {
    struct Case {
        double previous; // scripted for a first drag step, or 0 for none
        double angle;
        double snapped;
    } cases[] = {{0, 52.9, 45}, {0, 53, 60}, {-100, 53, 45}, {0, -52.9, -45}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        path().points = before;
        rotateHandles();
        tvx::ui::set_key_state(VK_CONTROL, true);
        event(1, 105, 15);
        if (c.previous != 0) {
            editor->script().setReal("ComputeRotateAngle", c.previous, 1);
            event(3, 100, 30);
        }
        editor->script().setReal("ComputeRotateAngle", c.angle, -1);
        event(3, 100, 40);
        event(2, 100, 40);
        editor->script().clear();
        tvx::ui::set_key_state(VK_CONTROL, false);
        std::vector<POINT> nodes;
        for (POINT p : before)
            nodes.push_back(turned(p, -c.snapped, POINT{60, 55}));
        expectNodes(nodes, kUnits); // a pixel for ties such as 72.5 (15 degrees move them more)
    }
}

// ---- skew and the centre
TEST_F(NodeTransform, ASkewOfTheBottomEdgeFollowsThePointerAlongX) {
    rotateHandles();
    dragFromTo(60, 15, 80, 15); // the edge at y = 20 moves 20 pixels, the one at y = 90 stays
    expectNodes({{400000, 200000}, {1200000, 200000}, {600000, 900000}}, 2);
}

TEST_F(NodeTransform, TheCentreHandleMovesTheRotationCentre) {
    rotateHandles();
    editor->trace().clear();
    dragFromTo(60, 55, 70, 60);
    auto centres = editor->trace().calls("SetTransformCentre");
    EXPECT_NE(
        std::find(centres.begin(), centres.end(), "Document.SetTransformCentre((700000, 600000))"),
        centres.end());
    expectNodes(before);
    // The next rotation turns about the moved centre.
    editor->script().setReal("ComputeRotateAngle", 90, -1);
    dragFromTo(105, 15, 100, 30);
    std::vector<POINT> nodes;
    for (POINT p : before)
        nodes.push_back(turned(p, -90, POINT{70, 60}));
    expectNodes(nodes);
}

TEST_F(NodeTransform, AFailedCopyAtTheStartEndsTheTransform) {
    stretchHandles();
    editor->script().set("NewEditObject", 0, 1);
    dragFromTo(105, 55, 195, 55);
    expectNodes(before);
    editor->trace().clear();
    click(105, 55); // the handles went with the failure
    EXPECT_EQ(editor->trace().count("HitTestHandles"), 0u);
}

// ---- nudging
TEST_F(NodeTransform, ArrowKeysNudgeTheSelectedNodesInShapeOnly) {
    struct Row {
        int state, code;
        LONG dx, dy; // image pixels
    } rows[] = {{kShape, 6, -1, 0}, {kShape, 7, 1, 0},  {kShape, 10, 0, 1},   {kShape, 11, 0, -1},
                {kShape, 27, 0, 0}, {kBezier, 7, 0, 0}, {kFreehand, 10, 0, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.state << " code " << row.code);
        path().points = before;
        state(row.state);
        event(row.code, 0, 0);
        std::vector<POINT> nodes;
        for (POINT p : before)
            nodes.push_back(POINT{p.x + row.dx * kUnits, p.y + row.dy * kUnits});
        expectNodes(nodes);
    }
}

TEST_F(NodeTransform, ShiftNudgesBySuperNudgeSteps) {
    editor->nudgeStep = 2;
    editor->superNudgeFactor = 5;
    tvx::ui::set_key_state(VK_SHIFT, true);
    editor->sendToolEvent(7, view(0, 0), 0, 3); // three repeats
    EXPECT_EQ(path().points[0].x, before[0].x + 30 * kUnits);
}

TEST_F(NodeTransform, OnTheGridANudgeSnapsFromThePressedNode) {
    path().points[0] = POINT{230000, 200000};
    editor->setGrid(10);
    click(23, 20); // selects node 0 and keeps the press
    ASSERT_EQ(path().selected[0], 1);
    event(7, 23, 20);
    EXPECT_EQ(path().points[0].x, 300000) << "right to the grid line at 30";
    path().points[0] = POINT{230000, 200000};
    event(6, 23, 20);
    EXPECT_EQ(path().points[0].x, 200000) << "left to the grid line at 20";
}

TEST_F(NodeTransform, InDocumentUnitsTheCanvasNudgeDistanceIsTheStep) {
    ASSERT_TRUE(editor->newDocument(kSize, kSize, 96.0));
    state(kShape);
    path().append(POINT{100000, 100000}, RIP_NODE_MOVE);
    path().selected[0] = 1;
    editor->script().set("GetDocumentUnits", 1);
    editor->canvasState()->nudgeX = 0;
    editor->trace().clear();
    event(7, 0, 0);
    EXPECT_EQ(path().points[0].x, 100000) << "a distance of 0 does nothing";
    EXPECT_EQ(editor->trace().count("MoveNodes"), 0u);
    editor->canvasState()->nudgeX = 10417; // one pixel at 96 dpi
    event(7, 0, 0);
    EXPECT_EQ(path().points[0].x, 100000 + 10417);
}

} // namespace
} // namespace toolplugins_test
