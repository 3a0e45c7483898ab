// The path tool's commands through the editor: each command's state and host call, the reset
// that runs the states, and the enable and check of every path item in each sub-tool state.
#include <algorithm>

#include "hosts/app_services.h"
#include "path_tool_fixture.h"

namespace toolplugins_test {
namespace {

// Runs commands, resets and menu updates over the fixture's triangle with all nodes selected,
// since several items are disabled when no node is selected.
class PathCommands : public PathTool {
protected:
    void SetUp() override {
        PathTool::SetUp();
        openTriangle();
        std::fill(path().selected.begin(), path().selected.end(), BYTE(1));
        editor->trace().clear();
    }
    int editState() { return editor->canvasState()->editState; }
    // Gives the position of the first equal entry, or the number of entries if there is none. A
    // missing entry therefore sorts after all the others, and a test that compares positions must
    // also check that the last one is in range.
    size_t index(const std::string &entry) {
        const auto &entries = editor->trace().entries();
        return size_t(std::find(entries.begin(), entries.end(), entry) - entries.begin());
    }
};

// Rows with result 1 are commands that are not carried out here, and they leave the state alone.
// The node commands end in the shape state although they start in freehand, while 36267 and 36268
// come back to freehand.
TEST_F(PathCommands, EachCommandLeavesItsStateAndRunsItsHostCall) {
    struct Row {
        int command;
        int result, state;  // the state afterwards
        const char *method; // the host call it makes once, or null
    } rows[] = {
        {36250, 0, kShape, nullptr},
        {36251, 0, kBezier, nullptr},
        {36252, 0, kFreehand, nullptr},
        {36253, 0, kShape, "SetTransformKind"},
        {36254, 0, kShape, "SetTransformKind"},
        {36255, 0, kShape, "AddNodesCommand"},
        {36256, 0, kShape, "DeleteNodesCommand"},
        {36257, 0, kShape, "JoinNodesCommand"},
        {36258, 0, kShape, "BreakNodesCommand"},
        {36261, 0, kShape, "ToLineCommand"},
        {36262, 0, kShape, "ToCurveCommand"},
        {36263, 0, kShape, "SymmetricalCommand"},
        {36264, 0, kShape, "CuspCommand"},
        {36265, 0, kShape, "SmoothCommand"},
        {36267, 0, kFreehand, "PathToMask"},
        {36268, 0, kFreehand, "MaskToPath"},
        {36259, 1, kFreehand, nullptr},
        {36260, 1, kFreehand, nullptr},
        {36269, 1, kFreehand, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command);
        // Freehand is the start for each row, so a shape or Bezier state afterwards must come from
        // the command itself.
        state(kFreehand);
        editor->trace().clear();
        EXPECT_EQ(editor->executeCommand(row.command), row.result);
        EXPECT_EQ(editState(), row.state);
        if (row.method) {
            EXPECT_GE(editor->trace().count(row.method), 1u);
        }
    }
}

// The whole sequence for 36257: its own state 359 is written, the state becomes 351, the join
// runs, and 350 is written last. A single UpdateTools shows that the return to shape does not
// start a second reset.
TEST_F(PathCommands, ANodeCommandRunsInTheBezierStateAndShapeComesBackWithoutAReset) {
    state(kShape);
    EXPECT_EQ(editor->executeCommand(36257), 0);
    size_t written = index("Canvas.SetEditState(359)");
    size_t bezier = index("Canvas.SetEditState(351)");
    size_t join = index("Services.JoinNodesCommand(ptr, 7)");
    size_t shape = index("Canvas.SetEditState(350)");
    // index() gives the list's size for a missing entry. With the last position in range and the
    // others each smaller than the next, all four entries are known to be present.
    ASSERT_LT(shape, editor->trace().entries().size());
    EXPECT_LT(written, bezier);
    EXPECT_LT(bezier, join);
    EXPECT_LT(join, shape);
    EXPECT_EQ(editor->trace().count("UpdateTools"), 1u);
}

// The triangle is replaced by a path without nodes. The refusal shows in three ways: the result is
// 1, the Bezier state stays, and no reset runs.
TEST_F(PathCommands, ShapeOnAnEmptyPathIsRefusedAndKeepsTheState) {
    path() = tvx::hosts::PathState{};
    state(kBezier);
    EXPECT_EQ(editor->executeCommand(36250), 1);
    EXPECT_EQ(editState(), kBezier);
    EXPECT_EQ(editor->trace().count("UpdateTools"), 0u);
}

TEST_F(PathCommands, ElasticModeTogglesTheFlagOnlyForThePathTool) {
    state(kShape);
    EXPECT_EQ(editor->executeCommand(36266), 0);
    EXPECT_EQ(editor->settingsState().elasticMode, 1);
    EXPECT_EQ(editState(), kShape) << "the state comes back";
    EXPECT_EQ(editor->executeCommand(36266), 0);
    EXPECT_EQ(editor->settingsState().elasticMode, 0);

    // With another tool's command in the settings, the same call returns 1 and the flag stays at 0
    // instead of toggling to 1.
    editor->settingsState().toolCommand = 34000; // another tool
    EXPECT_EQ(editor->executeCommand(36266), 1);
    EXPECT_EQ(editor->settingsState().elasticMode, 0);
}

// The states are set directly and the reset is called without a command, so the operation must
// follow from the state alone. Of these states only 354 moves on, to shape; the others are still
// set afterwards.
TEST_F(PathCommands, TheResetRunsTheStatesOperations) {
    struct Row {
        int state;
        const char *method; // called once by the reset
        int stateAfter;
    } rows[] = {
        {352, "CreatePath", 352},
        {353, "ClearPathCommand", 353},
        {354, "MaskToPath", kShape},
        {355, "PathToMask", 355},
        {356, "ServicePathCommand", 356},
        {370, "ReversePathCommand", 370},
        {380, "ApplySmoothingCommand", 380},
        {381, "FitPathCommand", 381},
        {397, "StrokePathCommand", 397},
        {358, "DeleteNodesCommand", 358},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.state);
        state(row.state);
        // Cleared after the state is set, so that the count covers the reset alone.
        editor->trace().clear();
        editor->services()->UpdateTools();
        EXPECT_EQ(editor->trace().count(row.method), 1u);
        EXPECT_EQ(editState(), row.stateAfter);
    }
}

// For these states the reset refreshes the canvas and calls OnResetTool once, but it writes no
// state and runs none of the listed operations, not even the loading of a cursor.
TEST_F(PathCommands, StatesOfTheHostsOwnRunOnlyTheCommonSteps) {
    for (int foreign : {361, 366}) {
        SCOPED_TRACE(foreign);
        state(foreign);
        editor->trace().clear();
        editor->services()->UpdateTools();
        EXPECT_EQ(editState(), foreign);
        EXPECT_EQ(editor->trace().count("SetEditState"), 0u);
        EXPECT_GE(editor->trace().count("Refresh"), 1u) << "the canvas refreshes";
        EXPECT_EQ(editor->trace().count("OnResetTool"), 1u);
        for (const char *command : {"CreatePath", "MaskToPath", "PathToMask", "DeleteNodesCommand",
                                    "LoadToolCursor", "SetTransformKind", "Redraw"})
            EXPECT_EQ(editor->trace().count(command), 0u) << command;
    }
}

TEST_F(PathCommands, AnEditMarkResetFollowsAClearedPath) {
    // Both marks start at values other than the expected -1 and 1, so the checks hold only if the
    // reset wrote them. State 353 is the one whose reset clears the path.
    path().currentNode = 2;
    path().dragPending = 0;
    state(353);
    editor->services()->UpdateTools();
    EXPECT_EQ(path().currentNode, -1);
    EXPECT_EQ(path().dragPending, 1);
    EXPECT_EQ(path().continueMark, -1);
}

// Enabled in states 350, 351 and 398, and the check set in each (-1: not set).
TEST_F(PathCommands, EachItemIsEnabledAndCheckedByTheState) {
    // The three columns follow the order of the states array below. Item 36250, for example, is
    // enabled in all three and checked in 350 alone. Item 36268 is disabled throughout because no
    // mask is set here, and 36266 has its check set to 0 because the elastic flag is off.
    struct Row {
        int command;
        bool enabled[3];
        int checked[3];
    } rows[] = {
        {36250, {true, true, true}, {1, 0, 0}},      {36251, {true, true, true}, {0, 1, 0}},
        {36252, {true, true, true}, {0, 0, 1}},      {36253, {true, false, false}, {-1, -1, -1}},
        {36254, {true, false, false}, {-1, -1, -1}}, {36255, {true, false, false}, {-1, -1, -1}},
        {36256, {true, false, false}, {-1, -1, -1}}, {36257, {true, false, false}, {-1, -1, -1}},
        {36258, {true, false, false}, {-1, -1, -1}}, {36261, {true, false, false}, {-1, -1, -1}},
        {36262, {true, false, false}, {-1, -1, -1}}, {36263, {true, false, false}, {-1, -1, -1}},
        {36264, {true, false, false}, {-1, -1, -1}}, {36265, {true, false, false}, {-1, -1, -1}},
        {36260, {true, false, true}, {-1, -1, -1}},  {36266, {true, false, false}, {0, 0, 0}},
        {36267, {true, true, true}, {-1, -1, -1}},   {36268, {false, false, false}, {-1, -1, -1}},
        {36269, {true, true, true}, {-1, -1, -1}},
    };
    const int states[3] = {kShape, kBezier, kFreehand};
    for (const Row &row : rows) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(::testing::Message() << row.command << " in " << states[s]);
            state(states[s]);
            tvx::hosts::CommandState item = editor->updateCommand(row.command);
            EXPECT_EQ(item.result, 0);
            // Tells an item that was enabled or disabled on purpose from one whose update never
            // touched it.
            EXPECT_TRUE(item.enableCalled);
            EXPECT_EQ(item.enabled != FALSE, row.enabled[s]);
            // A -1 in the table means that no check may be set at all, which is different from
            // setting it to 0.
            EXPECT_EQ(item.checkCalled, row.checked[s] >= 0);
            if (row.checked[s] >= 0) {
                EXPECT_EQ(item.checked, row.checked[s]);
            }
        }
    }
}

// Three inputs are changed one after another in the shape state: a mask enables 36268, the elastic
// flag checks 36266, and clearing the selection disables the items that need selected nodes. The
// flag is still on at the end, yet 36266 is disabled.
TEST_F(PathCommands, ItemsFollowTheMaskTheElasticFlagAndTheSelection) {
    state(kShape);
    editor->canvasState()->hasMask = 1;
    EXPECT_TRUE(editor->updateCommand(36268).enabled);
    editor->settingsState().elasticMode = 1;
    EXPECT_EQ(editor->updateCommand(36266).checked, 1);
    path().selected.assign(size_t(path().count()), 0);
    for (int command : {36253, 36254, 36255, 36257, 36266})
        EXPECT_FALSE(editor->updateCommand(command).enabled) << command;
}

// Here the update returns 1, where the path tool in an idle document gives 0.
TEST_F(PathCommands, AnotherToolOrABusyDocumentDisablesTheItems) {
    editor->settingsState().toolCommand = 34000;
    for (int command : {36250, 36251, 36253, 36254, 36266, 36267, 36268}) {
        SCOPED_TRACE(command);
        tvx::hosts::CommandState item = editor->updateCommand(command);
        EXPECT_EQ(item.result, 1);
        EXPECT_FALSE(item.enabled);
    }
    EXPECT_TRUE(editor->updateCommand(36269).enabled) << "the colour is always there";
    // The path tool's command is restored first, so the busy flag is the one reason left for the
    // items to be refused.
    editor->settingsState().toolCommand = 34508;
    editor->busy = 1;
    EXPECT_EQ(editor->updateCommand(36250).result, 1);
    EXPECT_FALSE(editor->updateCommand(36255).enabled);
}

// Merely asking for the shape item's state changes the edit state when the path has a single node.
// The reset started by this asks for the item again, but by then the state is Bezier, so the
// hand-over does not repeat and UpdateTools is counted once.
TEST_F(PathCommands, TheShapeItemHandsAOneNodePathToBezierOnce) {
    path() = tvx::hosts::PathState{};
    addNode(30, 30, RIP_NODE_MOVE);
    state(kShape);
    tvx::hosts::CommandState item = editor->updateCommand(36250);
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(editState(), kBezier);
    EXPECT_EQ(editor->trace().count("UpdateTools"), 1u);
    EXPECT_GE(editor->trace().count("GetFirstSubPath"), 2u) << "UpdateTools asked again";
}

} // namespace
} // namespace toolplugins_test
