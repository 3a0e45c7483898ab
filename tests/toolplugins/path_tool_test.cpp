// nodix's path tool through the editor's public calls: the event road, the dispatch table, the
// idle cursors and hints, and the Shape, Bezier and Freehand gestures read back as nodes.
#include <cmath>

#include "ovxcrv/cubic.h"
#include "path_tool_fixture.h"
#include "tvxplat/ui.h"
#include "tvxplat/utl_testing.h"
#include "win32/winuser.h"

namespace toolplugins_test {
namespace {

// ---- the road
TEST_F(PathTool, AGestureRunsThroughCaptureTheToolAndItsDrawCallsInOrder) {
    // The path is still empty, so the press at image (10, 10) has no node to take hold of. It
    // reaches the tool as view (10, 189), since 199 - 10 = 189.
    state(kShape);
    dragFromTo(10, 10, 50, 50);
    auto entries = editor->trace().entries();
    // Gives the index of the first exact match, so the arguments must agree to the character. An
    // entry that was not traced gets entries.size().
    auto at = [&](const std::string &entry) {
        return std::find(entries.begin(), entries.end(), entry) - entries.begin();
    };
    auto capture = at("Host.SetCapture()"), start = at("CTool.StartDrawTool((10, 189))");
    auto next = at("CTool.ContinueDrawTool((50, 149))"), end = at("CTool.EndDrawTool()");
    auto release = at("Host.ReleaseCapture()");
    // This check has to come first. Once release is known to be a real index, the chain of
    // less-than checks below proves that the four earlier entries were traced too, since a missing
    // one would have the largest index.
    ASSERT_LT(release, ptrdiff_t(entries.size()));
    EXPECT_LT(capture, start);
    EXPECT_LT(start, next);
    EXPECT_LT(next, end);
    EXPECT_LT(end, release);
    // The tool's own calls come between the capture and StartDrawTool.
    EXPECT_LT(at("Path.HitTest(ptr, 0, 0, (100000, 100000), (10, 10), (70000, 130000, 130000, "
                 "70000), (70000, 130000, 130000, 70000))"),
              start)
        << "the press is hit-tested in path units";
    EXPECT_EQ(GetCapture(), nullptr);
}

// ---- the dispatch table
TEST_F(PathTool, DispatchesEachCodeByTheSubToolState) {
    struct Row {
        // The sub-tool number put in editState, the event code, and the value that sendToolEvent
        // must return.
        int state, code, result;
        const char *method; // called once, or null for no host command
    } rows[] = {
        {kShape, 5, 1, "DeleteNodesCommand"},
        {kShape, 14, 1, "DeleteNodesCommand"},
        {kShape, 13, 1, "AddNodesCommand"},
        {kShape, 30, 1, nullptr},
        {kShape, 6, 1, nullptr},
        {kBezier, 13, 1, nullptr},
        {kBezier, 5, 1, "DeleteNodesCommand"},
        {kBezier, 4, 1, nullptr},
        {kFreehand, 14, 1, "DeleteNodesCommand"},
        {kFreehand, 13, 1, nullptr},
        {kFreehand, 23, 1, nullptr},
        {400, 1, 0, nullptr},
        {400, 5, 0, nullptr},
    };
    for (const Row &row : rows) {
        state(row.state);
        // The trace is emptied for each row, because the counts below are for one event. The path
        // and the tool carry over from row to row.
        editor->trace().clear();
        EXPECT_EQ(event(row.code, 40, 40), row.result) << row.state << " code " << row.code;
        // Both commands are counted for every row, so a row that names DeleteNodesCommand also
        // proves that AddNodesCommand did not run. A null method expects zero for both.
        for (const char *command : {"DeleteNodesCommand", "AddNodesCommand"})
            EXPECT_EQ(editor->trace().count(command),
                      row.method && std::string(row.method) == command ? 1u : 0u)
                << row.state << " code " << row.code << " " << command;
    }
}

TEST_F(PathTool, ShapeIdleHasNoTransformHandlesAndAPressHitTestsNodes) {
    state(kShape);
    openTriangle();
    // The press is exactly on the second node. One HitTest for the whole click means that press
    // and release together make a single call.
    click(100, 20);
    EXPECT_EQ(editor->trace().count("HitTest"), 1u);
    EXPECT_EQ(editor->trace().count("HitTestHandles"), 0u);
}

TEST_F(PathTool, APathThatIsNotEditableTakesNoEvent) {
    openTriangle();
    // The flag belongs to the path and not to the sub-tool, so setting it once covers the three
    // states in the loop.
    path().editable = 0;
    for (int s : {kShape, kBezier, kFreehand}) {
        state(s);
        for (int code : {1, 2, 3, 4, 5, 13, 23, 30})
            EXPECT_EQ(event(code, 20, 20), 0) << s << " code " << code;
    }
    // Returning 0 would not be enough by itself. The count shows that no Bezier press added a node
    // and that codes 5 and 13 neither deleted nor added any.
    EXPECT_EQ(path().count(), 3);
}

// ---- idle cursors, hints and views
TEST_F(PathTool, IdleCursorsFollowTheStateAndWhatLiesUnderThePointer) {
    openTriangle();
    // The points lie around the triangle (20, 20), (100, 20), (60, 90). For example (101, 21) is
    // one pixel each way from a node, and (60, 22) is two pixels off the edge between the first
    // two nodes, far from either end.
    struct Row {
        const char *name;
        int state;
        LONG x, y;
        int cursor;
    } rows[] = {
        {"Shape over a node", kShape, 101, 21, 49},
        {"Shape over a segment", kShape, 60, 22, 84},
        {"Shape over nothing", kShape, 150, 150, 35},
        {"Bezier over the last open node", kBezier, 61, 89, 81},
        {"Bezier near the first node", kBezier, 22, 22, 82},
        {"Bezier elsewhere", kBezier, 150, 150, 79},
        {"Freehand over the last open node", kFreehand, 60, 90, 81},
        {"Freehand near the first node", kFreehand, 18, 21, 82},
        {"Freehand elsewhere", kFreehand, 150, 150, 80},
        {"an unknown state", 400, 20, 20, 36},
    };
    for (const Row &row : rows) {
        state(row.state);
        // Called directly, the idle method answers in every state, even the unknown one. The event
        // road below is narrower.
        EXPECT_EQ(tool->MouseMoveOnIdle(view(row.x, row.y)), 1) << row.name;
        EXPECT_EQ(cursor(), row.cursor) << row.name;
        // Code 23 reaches the idle cursor in Shape only.
        EXPECT_EQ(hover(row.x, row.y), row.state == kShape ? row.cursor : std::optional<int>())
            << row.name << " through code 23";
    }
}

TEST_F(PathTool, StatusHintsNameTheSubTool) {
    for (auto [s, hint] : {std::pair{kShape, 28827}, {kBezier, 28828}, {kFreehand, 28810}}) {
        state(s);
        tool->UpdateInfoLineTool(0);
        EXPECT_EQ(editor->statusHint(), hint);
    }
    // State 400 is none of the three sub-tools, so no hint number is expected here, just one
    // traced UpdateInfoLineTool call. The trace is cleared to leave out the calls of the loop.
    state(400);
    editor->trace().clear();
    tool->UpdateInfoLineTool(5);
    EXPECT_EQ(editor->trace().count("UpdateInfoLineTool"), 1u);
}

TEST_F(PathTool, ANewViewTellsTheSettingsAndEndsEditingOnTheOldCanvas) {
    openTriangle();
    // With 0 on the old path, the 1 expected in SetPathEditable cannot be that flag simply passed
    // on.
    path().editable = 0;
    // SetUp cleared the trace after opening its own document, so both SetEditing calls counted
    // below come from this change of view, the old view's first.
    ASSERT_TRUE(editor->newDocument(kSize, kSize, kDpi));
    EXPECT_EQ(editor->trace().count("SetEditing"), 2u);
    EXPECT_EQ(editor->trace().calls("SetEditing").front(), "Canvas.SetEditing(1)"); // old view
    EXPECT_EQ(editor->trace().calls("SetEditing").back(), "Canvas.SetEditing(0)");  // new view
    EXPECT_EQ(editor->trace().calls("SetPathEditable").back(), "Settings.SetPathEditable(1)");
    EXPECT_EQ(editor->canvasState()->editing, 0);
}

// ---- Bezier
TEST_F(PathTool, BezierClicksAddLineNodesAndDragsOfFivePixelsAddCurveNodes) {
    state(kBezier);
    // On an empty path the first click starts a sub-path, hence the move node. The steps below
    // continue it.
    click(20, 20);
    ASSERT_EQ(path().count(), 1);
    EXPECT_EQ(kindOf(0), RIP_NODE_MOVE);
    // The limit of five pixels holds for each axis and not for the distance: (4, 4) is about 5.7
    // pixels long and still gives a line node, while (5, 0) gives a curve.
    struct Step {
        const char *name;
        LONG dx, dy;
        BYTE kind;
    } steps[] = {{"moves (4, 4)", 4, 4, RIP_NODE_LINE},
                 {"moves (5, 0)", 5, 0, RIP_NODE_CURVE},
                 {"moves (0, 5)", 0, 5, RIP_NODE_CURVE}};
    LONG x = 40;
    // The presses are at x 40, 80 and 120, far enough apart that none falls on the node before it.
    for (const Step &step : steps) {
        int before = path().count();
        dragFromTo(x, 30, x + step.dx, 30 + step.dy);
        int last = path().count() - 1;
        EXPECT_EQ(kindOf(last), step.kind) << step.name;
        // A curve adds three points, two controls and the node itself, so the count runs 1, 2, 5,
        // 8.
        EXPECT_EQ(path().count(), before + (step.kind == RIP_NODE_CURVE ? 3 : 1)) << step.name;
        EXPECT_EQ(pixelsOf(last).x, x) << step.name << ": the node stays at the press";
        // In the second step the press is at (80, 30) and the drag ends at (85, 30), so the
        // control before the node must be at (75, 30).
        if (step.kind == RIP_NODE_CURVE) {
            // The control before the node is pulled opposite the drag.
            EXPECT_EQ(pixelsOf(last - 1).x, x - step.dx) << step.name;
            EXPECT_EQ(pixelsOf(last - 1).y, 30 - step.dy) << step.name;
        }
        x += 40;
    }
    EXPECT_EQ(path().subPaths().size(), 1u);
}

TEST_F(PathTool, BezierPressOnTheFirstNodeClosesTheSubPathWithoutANode) {
    state(kBezier);
    click(20, 20);
    click(100, 20);
    click(60, 90);
    ASSERT_EQ(path().count(), 3);
    // Two pixels off the first node on each axis still counts as a press on it.
    click(22, 18);
    EXPECT_EQ(path().count(), 3);
    EXPECT_TRUE(path().closed(0));
    // The closing flag is kept in the type of the sub-path's last node, here index 2, beside its
    // kind. That is why it is tested with a mask.
    EXPECT_NE(path().types[2] & RIP_NODE_CLOSED, 0);
}

TEST_F(PathTool, BezierPressOnTheLastNodeContinuesItsSubPath) {
    openTriangle();
    // With this node at index 3, the last entry of the arrays is no longer the end of the open
    // sub-path, which is still index 2.
    addNode(150, 150, RIP_NODE_MOVE);
    path().types.back() |= RIP_NODE_CLOSED; // a closed single node after it
    state(kBezier);
    click(61, 91);
    click(120, 120);
    ASSERT_EQ(path().subPaths().size(), 2u);
    // The clicks add indices 3 and 4 to the first sub-path, so the closed node that stood at 3 has
    // to move up behind them.
    EXPECT_EQ(path().subPaths()[0].second, 4) << "both nodes went on the open sub-path";
    EXPECT_EQ(pixelsOf(4).x, 120);
}

// ---- Freehand
TEST_F(PathTool, FreehandFitsTheStrokeWithinThreePixelsWithFewerNodes) {
    state(kFreehand);
    std::vector<POINT> stroke;
    // Sixty-one points, two pixels apart in x from 20 to 140, on a wave that swings 30 pixels
    // about y 100.
    for (int i = 0; i <= 60; ++i)
        stroke.push_back(POINT{20 + 2 * i, LONG(100 + std::lround(30 * std::sin(i / 9.0)))});
    event(1, stroke[0].x, stroke[0].y);
    // Point 0 went out with the press. The last point is sent twice, as a move here and then as
    // the release.
    for (size_t i = 1; i < stroke.size(); ++i)
        event(3, stroke[i].x, stroke[i].y);
    event(2, stroke.back().x, stroke.back().y);

    ASSERT_GE(path().count(), 2);
    EXPECT_LT(size_t(path().count()), stroke.size());
    EXPECT_EQ(kindOf(0), RIP_NODE_MOVE);
    for (const POINT &p : stroke) {
        // Just the first point is skipped with this stroke: the second is (22, 103), about 3.6
        // pixels from the start.
        if (std::hypot(p.x - stroke[0].x, p.y - stroke[0].y) <= 3)
            continue; // never recorded: the stroke had not left its start
        double best = 1e9;
        // The nodes are read as a chain of straight segments, and the stroke point is measured to
        // the nearest one.
        for (int k = 0; k + 1 < path().count(); ++k) {
            double ax = double(path().points[size_t(k)].x) / kUnits,
                   ay = double(path().points[size_t(k)].y) / kUnits;
            double bx = double(path().points[size_t(k + 1)].x) / kUnits,
                   by = double(path().points[size_t(k + 1)].y) / kUnits;
            // len is the squared length, which is what the projection divides by.
            double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
            // The clamp keeps the nearest point on the segment. From (0, 0) to (10, 0), the point
            // (12, 3) gives t = 1.2, cut to 1, so it is measured to the end (10, 0). Two equal
            // nodes have len 0 and take t = 0, which avoids a division by zero.
            double t = len ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / len, 0.0, 1.0) : 0;
            best = std::min(best, std::hypot(ax + t * dx - p.x, ay + t * dy - p.y));
        }
        EXPECT_LE(best, 3.0) << "(" << p.x << ", " << p.y << ")";
    }
}

TEST_F(PathTool, RefusedPointsBeepOncePerPointAndTheStrokeGoesOn) {
    state(kFreehand);
    event(1, 20, 20);
    event(3, 40, 20);
    event(3, 40, 20); // refused: the same point again
    event(3, 40, 20);
    event(3, 60, 20);
    event(2, 60, 40);
    // The first move to (40, 20) is taken and its two repeats are refused, one beep each. SetUp
    // reset the counter.
    EXPECT_EQ(tvx::ui::beep_count(), 2);
    // The corner at (60, 20) is about 18 pixels from the straight line between (20, 20) and (60,
    // 40), far beyond the fit's three, so it needs a node besides the two ends.
    ASSERT_GE(path().count(), 3);
    EXPECT_EQ(pixelsOf(path().count() - 1).y, 40) << "the stroke went on to its end";
}

TEST_F(PathTool, AStrokeInsideTheThreePixelCircleLeavesThePathUnchanged) {
    openTriangle();
    // path() returns a reference, so the state is copied here to keep the old nodes for the
    // comparison.
    PathState before = path();
    state(kFreehand);
    // The farthest point of this stroke, (152, 151), is about 2.2 pixels from the press, so the
    // stroke never leaves its start circle.
    event(1, 150, 150);
    event(3, 152, 151);
    event(2, 150, 152);
    ASSERT_EQ(path().count(), before.count());
    for (int i = 0; i < before.count(); ++i)
        EXPECT_EQ(pixelsOf(i).x * kUnits, before.points[size_t(i)].x) << i;
    EXPECT_EQ(path().types, before.types);
    EXPECT_EQ(editor->trace().count("CreateFreehandPath"), 0u);
}

// ---- Shape
TEST_F(PathTool, AClickOnANodeSelectsItAndMovesNothing) {
    openTriangle();
    state(kShape);
    event(1, 100, 20);
    // A move of (4, 5) is still a click in Shape, whereas five pixels on one axis already make a
    // drag in Bezier.
    event(3, 104, 25);
    event(2, 104, 25);
    EXPECT_EQ(pixelsOf(1).x, 100);
    EXPECT_EQ(pixelsOf(1).y, 20);
    // One byte for each node, in node order, with 1 for a selected node.
    EXPECT_EQ(path().selected, (std::vector<BYTE>{0, 1, 0}));
    EXPECT_EQ(editor->trace().count("DrawXORRoundRect"), 0u);
    EXPECT_EQ(editor->trace().count("MoveNodes"), 0u);
}

TEST_F(PathTool, DraggingAnEndOntoTheOtherEndClosesTheSubPath) {
    openTriangle();
    state(kShape);
    event(1, 60, 90);
    event(3, 21, 21);
    // The cursor announces the closing before the release. It has the number that Bezier shows
    // near the first node.
    EXPECT_EQ(cursor(), 82);
    event(2, 21, 21);
    // The offset is the pointer's travel in path units: (21 - 60) * 10000 and (21 - 90) * 10000.
    // It is not shortened to the exact place of the other end.
    EXPECT_EQ(editor->trace().calls("MoveNodes").back(),
              "Services.MoveNodes(ptr, -390000, -690000, 0, ptr, 1, 7)");
    // The two ends become one node, so three nodes turn into two.
    EXPECT_EQ(path().count(), 2);
    EXPECT_TRUE(path().closed(0));
}

TEST_F(PathTool, WithAGridTheDraggedNodeLandsOnIt) {
    openTriangle();
    editor->setGrid(10);
    state(kShape);
    // The pointer ends at (127, 44), off the grid on both axes, and each axis goes to its nearest
    // line: 127 up to 130, 44 down to 40.
    dragFromTo(100, 20, 127, 44);
    EXPECT_EQ(pixelsOf(1).x, 130);
    EXPECT_EQ(pixelsOf(1).y, 40);
    EXPECT_EQ(pixelsOf(0).x, 20) << "other nodes stay";
}

TEST_F(PathTool, ARubberBandSelectsTheNodesInsideIt) {
    openTriangle();
    state(kShape);
    // The press is ten pixels from the nearest node on each axis, so it starts a band. The band
    // holds (20, 20) and (100, 20) but not (60, 90).
    dragFromTo(10, 10, 110, 30);
    EXPECT_EQ(path().selected, (std::vector<BYTE>{1, 1, 0}));
    EXPECT_GE(editor->trace().count("DrawXORRoundRect"), 1u);
}

TEST_F(PathTool, ALassoSelectsTheNodesInsideItsPolygon) {
    openTriangle();
    state(kShape);
    event(1, 10, 10, 0x20);
    for (POINT p : {POINT{70, 10}, POINT{70, 100}, POINT{10, 100}})
        event(3, p.x, p.y, 0x20);
    // Press and release are two pixels apart, so a rectangle between them would hold nothing. The
    // selection has to come from the points passed on the way, which enclose (20, 20) and (60,
    // 90).
    event(2, 10, 12, 0x20);
    EXPECT_EQ(path().selected, (std::vector<BYTE>{1, 0, 1}));
    EXPECT_EQ(editor->trace().count("SelectNodesInLasso"), 1u);
}

TEST_F(PathTool, ADoubleClickOnANodeRunsTheNodeCommand) {
    openTriangle();
    state(kShape);
    // Code 4 follows a finished press and release, the order in which a double click arrives.
    click(100, 20);
    event(4, 100, 20);
    EXPECT_EQ(editor->trace().count("NodeDoubleClickCommand"), 1u);
}

TEST_F(PathTool, AFailedEditObjectIsAFatalErrorAndEndsThePress) {
    openTriangle();
    state(kShape);
    // The scripted 0 makes the creation of the edit object fail during the press.
    editor->script().set("NewEditObject", 0, 1);
    event(1, 100, 20);
    auto errors = tvx::utl::fatal_errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 1000);
    EXPECT_EQ(errors[0].unit, "Nodix");
    EXPECT_EQ(errors[0].moduleText, "Nodix DLL");
    // No release has been sent, so the tool itself must have ended the press.
    EXPECT_EQ(tool->buttonDown, 0);
}

} // namespace
} // namespace toolplugins_test
