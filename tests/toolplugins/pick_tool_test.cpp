// The pick tools' base through the editor on a rectangle tool: the hit test of the handles and
// guidelines, clicks and moves, the handle modes in the settings, guideline drags and dialogs,
// the arrow-key nudge, hints and cursors. No transform is pending in these tests.
#include <string>

#include "pick_tool_fixture.h"

namespace toolplugins_test {
namespace {

using tvx::ui::set_key_state;

// ---- the hit test of the handles
TEST_F(PickToolTest, APressHitsTheHandlesByTheHandleMode) {
    struct Row {
        const char *name;
        int kind; // the settings' transform kind
        POINT image;
        tagE_PCKACTION action;
        // Handles count clockwise from the top left corner: even numbers are corners, odd ones
        // mid-edges, and 8 is the centre. So (50, 149) is 0, (149, 99) is 3 and (50, 50) is 6. A
        // -1 leaves the index unchecked.
        int handle;
    };
    const Row rows[] = {
        {"stretch: a corner", 0, {50, 149}, PCK_STRETCH, 0},
        {"stretch: a mid-edge handle", 0, {149, 99}, PCK_STRETCH, 3},
        {"stretch: within reach of a corner", 0, {52, 147}, PCK_STRETCH, 0},
        {"rotate: a corner", 3, {149, 50}, PCK_ROTATE, 4},
        {"rotate: a mid-edge handle skews", 3, {99, 149}, PCK_SKEW, 1},
        {"rotate: the centre", 3, {99, 99}, PCK_CENTRE, 8},
        {"distort", 6, {50, 50}, PCK_DISTORT, 6},
        {"perspective", 7, {149, 149}, PCK_PERSPECTIVE, 2},
        {"no handles: inside", 8, {52, 147}, PCK_INSIDE, 0},
        {"inside, off the handles", 0, {70, 120}, PCK_INSIDE, -1},
        {"outside", 0, {10, 10}, PCK_NONE, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A click inside steps the handle mode and writes it to the settings. A new tool, followed
        // by handleKind(), keeps one row from changing the next.
        restart();
        handleKind(r.kind);
        press(r.image.x, r.image.y);
        EXPECT_EQ(tool->currentAction(), r.action);
        // The row without handles expects index 0 together with PCK_INSIDE, so the index alone
        // does not tell that a handle was hit. The action has to be read first.
        if (r.handle >= 0) {
            EXPECT_EQ(tool->index(), r.handle);
        }
        release(r.image.x, r.image.y);
    }
}

TEST_F(PickToolTest, APressReadsAndWritesBackTheSelectionOptions) {
    // The two options get different numbers, so a press that mixed them up when writing them back
    // would fail.
    editor->settingsState().selectOption = 4;
    editor->settingsState().selectOption2 = 3;
    press(70, 120);
    EXPECT_EQ(editor->trace().count("GetSelectOption"), 1u);
    EXPECT_EQ(editor->trace().calls("SetSelectOption"),
              std::vector<std::string>{"Settings.SetSelectOption(4)"});
    EXPECT_EQ(editor->trace().calls("SetSelectOption2"),
              std::vector<std::string>{"Settings.SetSelectOption2(3)"});
    // The interaction is switched to 0 at the press and back to 1 by the release, so the first and
    // the last call are compared.
    EXPECT_EQ(editor->trace().calls("SetToolInteraction").front(),
              "Services.SetToolInteraction(ptr, 0)");
    release(70, 120);
    EXPECT_EQ(editor->trace().calls("SetToolInteraction").back(),
              "Services.SetToolInteraction(ptr, 1)");
}

// ---- clicks and moves
TEST_F(PickToolTest, FivePixelsIsAClickAndSixAMove) {
    struct Row {
        LONG dx, dy;
        bool moves;
    };
    // The limit is per axis: (-5, -5) is about 7 pixels long and still a click, while six pixels
    // on one axis are enough for a move.
    const Row rows[] = {{5, 0, false}, {0, 5, false}, {-5, -5, false},
                        {6, 0, true},  {0, -6, true}, {-6, 2, true}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << ", " << r.dy);
        restart();
        press(70, 120);
        // One move event goes straight to the end point, so a row that passes the limit gets
        // exactly one MoveDragStep.
        event(3, 70 + r.dx, 120 + r.dy);
        EXPECT_EQ(tool->currentAction(), r.moves ? PCK_MOVE : PCK_INSIDE);
        EXPECT_EQ(tool->count("MoveDragStep"), r.moves ? 1u : 0u);
        EXPECT_EQ(GetCursor() == LoadCursorA(nullptr, IDC_SIZEALL), true)
            << "the four-way arrow while the button is down";
        release(70 + r.dx, 120 + r.dy);
        EXPECT_EQ(tool->mode(), r.moves ? 0 : 1) << "only a click steps the handle mode";
        // A click and a move end with the same feedback, so this check does not depend on the row.
        ASSERT_FALSE(editor->feedback().empty());
        EXPECT_EQ(editor->feedback().back().kind, 6);
        EXPECT_EQ(editor->feedback().back().value, 1.0);
        EXPECT_EQ(editor->feedback().back().flag, 1);
    }
}

TEST_F(PickToolTest, AMoveStepReportsStartAndPointerInImagePixels) {
    press(70, 120);
    event(3, 80, 110);
    ASSERT_FALSE(editor->feedback().empty());
    const BzlFeedback &f = editor->feedback().back();
    EXPECT_EQ(f.kind, 7);
    // The box holds the press and then the pointer. In view points they would be (70, 79) and (80,
    // 89), so the y values show that image pixels are reported.
    EXPECT_EQ((std::vector<LONG>{f.box[0], f.box[1], f.box[2], f.box[3]}),
              (std::vector<LONG>{70, 120, 80, 110}));
    EXPECT_EQ(f.flag, 0);
}

TEST_F(PickToolTest, ClicksInsideStepTheHandleModeAndTellTheSettings) {
    struct Step {
        int mode, transformKind, pickKind;
    };
    // The same tool takes all four clicks, and the fourth wraps from mode 3 to 0. The kind written
    // for mode 0 is then 1, although kind 0 also gives mode 0 when it is read back.
    const Step steps[] = {{1, 3, 1}, {2, 6, 5}, {3, 7, 6}, {0, 1, 0}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.mode);
        click(70, 120);
        EXPECT_EQ(tool->mode(), s.mode);
        EXPECT_EQ(editor->settingsState().transformKind, s.transformKind);
        EXPECT_EQ(editor->settingsState().pickKind, s.pickKind);
    }
    EXPECT_EQ(tool->pending(), 0);
    // The count is the number of clicks: each release runs EndTransform, even though nothing was
    // begun.
    EXPECT_EQ(tool->count("EndTransform"), 4u) << "every release without a pending transform";
}

TEST_F(PickToolTest, TheSettingsHandleKindGivesTheHandleMode) {
    struct Row {
        int kind, mode;
    };
    // Two kinds lead to mode 0, and 8 gives 255, the mode without handles. The unlisted kind 5
    // comes right after it, so its 0 cannot be a mode left over from the row before.
    const Row rows[] = {{0, 0}, {1, 0}, {3, 1}, {6, 2}, {7, 3}, {8, 255}, {5, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        handleKind(r.kind);
        EXPECT_EQ(tool->mode(), r.mode);
    }
}

// ---- the event codes
TEST_F(PickToolTest, TheEventCodesAnswerAsTheHostExpects) {
    struct Row {
        int code, result;
    };
    // One tool takes these codes in turn with no press before them. Code 15 answers 1 here, but 0
    // when it cancels a rubber band after the button is up.
    const Row rows[] = {{17, 1}, {19, 1}, {12, 1}, {16, 1}, {29, 1}, {15, 1}, {8, 0}, {99, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(event(r.code, 10, 10), r.result);
    }
    EXPECT_EQ(editor->trace().count("GuidelineCommand"), 0u) << "code 29 without D";
}

TEST_F(PickToolTest, Code5EndsAtTheGuidelineCommandElseRunsTheEnterAction) {
    struct Row {
        const char *name;
        int active;
        int commandResult;
        bool commandCalled, enterAction;
    };
    // The event answers 1 in each case, so the rows differ just in what was called. In the first
    // row the command is scripted to succeed but must not be reached, which shows that the active
    // flag is tested before the call.
    const Row rows[] = {
        {"guidelines off", 0, 1, false, true},
        {"the command did nothing", 1, 0, true, true},
        {"the command acted", 1, 1, true, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        editor->guidelines()->active = r.active;
        editor->script().set("GuidelineEnterCommand", r.commandResult, 1);
        EXPECT_EQ(event(5, 10, 10), 1);
        EXPECT_EQ(editor->trace().count("GuidelineEnterCommand"), r.commandCalled ? 1u : 0u);
        EXPECT_EQ(tool->count("EnterAction"), r.enterAction ? 1u : 0u);
        // The scripted result belongs to the editor, which outlives restart(), so it is removed
        // before the next row.
        editor->script().clear();
    }
}

TEST_F(PickToolTest, Code29ReachesTheGuidelineCommandOnlyWithD) {
    editor->guidelines()->active = 1;
    event(29, 10, 10);
    EXPECT_EQ(editor->trace().count("GuidelineCommand"), 0u);
    // The fixture's TearDown lets go of D, so the key does not stay down for later tests.
    set_key_state('D', true);
    event(29, 10, 10);
    EXPECT_EQ(editor->trace().calls("GuidelineCommand"),
              std::vector<std::string>{"Services.GuidelineCommand(ptr, ptr, 7)"});
    // D is still down here, so the flag alone stops the command and the count stays at 1.
    editor->guidelines()->active = 0;
    event(29, 10, 10);
    EXPECT_EQ(editor->trace().count("GuidelineCommand"), 1u) << "only with the guidelines on";
}

// ---- guidelines
TEST_F(PickToolTest, AHorizontalGuidelineIsHitWithinTwoPixelsAboveAndOneBelow) {
    struct Row {
        LONG imageY; // the guideline is at image y 100, view y 99
        bool hit;
    };
    // In view points the guideline is at y 99 and the zone runs from 97 to 100. Image y 102 is
    // view 97 and image y 99 is view 100, the two ends that still hit.
    const Row rows[] = {{103, false}, {102, true}, {100, true}, {99, true}, {98, false}};
    addGuideline(true, 100);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.imageY);
        // x 20 is left of the picked rectangle, so a miss gives PCK_NONE instead of PCK_INSIDE.
        press(20, r.imageY);
        EXPECT_EQ(tool->currentAction(), r.hit ? PCK_GUIDELINE : PCK_NONE);
        release(20, r.imageY);
    }
}

TEST_F(PickToolTest, AVerticalGuidelineIsHitWithinTwoPixelsLeftAndOneRight) {
    struct Row {
        LONG imageX; // the guideline is at x 30 in both
        bool hit;
    };
    // x is the same in view and image, so the zone reads directly as 28 to 31.
    const Row rows[] = {{27, false}, {28, true}, {30, true}, {31, true}, {32, false}};
    addGuideline(false, 30);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.imageX);
        press(r.imageX, 20);
        EXPECT_EQ(tool->currentAction(), r.hit ? PCK_GUIDELINE : PCK_NONE);
        release(r.imageX, 20);
    }
}

// 35000 millionths at 100 dpi are 3.5 pixels: the position is taken as x times the resolution
// times 1e-6 and rounds to 4.
TEST_F(PickToolTest, GuidelinePositionsRoundHalfAwayFromZero) {
    tvx::hosts::GuidelineState g;
    g.horizontal = 1;
    g.position = POINT{0, 35000};
    editor->guidelines()->lines.push_back(g);
    press(20, 6); // within the zone of y 4 (view 195: 193 to 196), outside that of y 3
    EXPECT_EQ(tool->currentAction(), PCK_GUIDELINE);
    release(20, 6);
    // Image y 2 is view 197, one past the zone of y 4 but within that of y 3, which would be 194
    // to 197. Together the two presses rule out a position cut down to 3.
    press(20, 2);
    EXPECT_EQ(tool->currentAction(), PCK_NONE);
    release(20, 2);
}

TEST_F(PickToolTest, APressSelectsTheGuidelineAndShiftTogglesIt) {
    addGuideline(true, 100);
    // This guideline starts out selected, so the first press has something to deselect.
    addGuideline(false, 30, 1);
    // A reference to the editor's own list, so the checks below see each change without fetching
    // it again.
    auto &lines = editor->guidelines()->lines;
    press(20, 100);
    EXPECT_EQ(tool->currentAction(), PCK_GUIDELINE);
    EXPECT_EQ(lines[0].selected, 1);
    EXPECT_EQ(lines[1].selected, 0) << "the others are deselected";
    EXPECT_EQ(editor->trace().count("GuidelinesChanged"), 1u);
    release(20, 100);

    set_key_state(VK_SHIFT, true);
    press(20, 100);
    // The action is still a guideline hit although the press has just deselected the line.
    EXPECT_EQ(tool->currentAction(), PCK_GUIDELINE);
    EXPECT_EQ(lines[0].selected, 0) << "Shift deselects a selected guideline";
    EXPECT_EQ(editor->trace().count("GuidelineSelected"), 1u);
    release(20, 100);
    // This point is on the vertical line and 80 pixels away from the horizontal one, so just the
    // second guideline can toggle.
    press(30, 180);
    EXPECT_EQ(lines[1].selected, 1) << "and selects one that was not";
    release(30, 180);
    set_key_state(VK_SHIFT, false);

    // After the Shift presses the vertical line is still selected, so there is something to clear.
    // Shift has to be up by now for a plain press.
    press(180, 180); // on nothing: every guideline is deselected
    EXPECT_EQ(tool->currentAction(), PCK_NONE);
    EXPECT_EQ(lines[0].selected + lines[1].selected, 0);
    release(180, 180);
}

TEST_F(PickToolTest, AGuidelineMovesFromTheSixthPixelOn) {
    addGuideline(true, 100);
    press(20, 100);
    // Five pixels from the press is still within the click limit, so neither the start of a drag
    // nor a move may be traced.
    event(3, 20, 105);
    EXPECT_EQ(editor->trace().count("BeginGuidelineDrag"), 0u);
    EXPECT_EQ(editor->trace().count("MoveGuideline"), 0u);
    event(3, 20, 106);
    // These calls carry image pixels: y 105 would be 94 as a view point. The drag begins at the
    // last pointer position before the limit was passed, not at the press.
    EXPECT_EQ(editor->trace().calls("BeginGuidelineDrag"),
              std::vector<std::string>{"View.BeginGuidelineDrag(0, (20, 105))"});
    EXPECT_EQ(editor->trace().calls("MoveGuideline"),
              std::vector<std::string>{"View.MoveGuideline(1, (20, 105), (20, 106))"});
    EXPECT_EQ(editor->feedback().back().kind, 6);
    EXPECT_EQ(editor->feedback().back().flag, 1);
    // y 104 is just four pixels from the press, below the limit, so this shows that the limit is
    // not applied again.
    event(3, 20, 104); // once started, every step moves it
    EXPECT_EQ(editor->trace().count("MoveGuideline"), 2u);
    release(20, 104);
    // By the end of the drag the move is stated from the press at (20, 100), unlike the first
    // step, which ran from (20, 105).
    EXPECT_EQ(editor->trace().calls("MoveGuideline").back(),
              "View.MoveGuideline(1, (20, 100), (20, 104))");
    EXPECT_EQ(editor->trace().calls("EndGuidelineDrag"),
              std::vector<std::string>{"View.EndGuidelineDrag(1, (20, 100), (20, 104))"});
}

TEST_F(PickToolTest, Code4ThenTheEndOfTheGestureOpensTheGuidelineDialog) {
    struct Row {
        bool horizontal;
        POINT press;
        const char *dialog;
    };
    const Row rows[] = {
        {true, {20, 100}, "Document.OpenHorizontalGuidelineDialog(1)"},
        {false, {100, 20}, "Document.OpenVerticalGuidelineDialog(1)"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.dialog);
        restart();
        editor->guidelines()->lines.clear();
        // A line of the other direction goes in first, out of reach of the press. The guideline
        // under test then has index 1, the number in the expected call.
        addGuideline(!r.horizontal, 170);
        addGuideline(r.horizontal, 100);
        click(r.press.x, r.press.y);
        EXPECT_EQ(event(4, r.press.x, r.press.y), 1);
        // Code 4 just marks the tool as leaving. The dialog waits for EndDrawTool, and the tool
        // refuses further codes until then.
        EXPECT_EQ(tool->leaving(), 1);
        EXPECT_EQ(event(1, r.press.x, r.press.y), 0) << "every code waits while leaving";
        // With the trace emptied, the dialog call found below must come from EndDrawTool itself.
        editor->trace().clear();
        tool->EndDrawTool(); // the end of the host's interaction
        EXPECT_EQ(editor->trace().calls(r.horizontal ? "OpenHorizontalGuidelineDialog"
                                                     : "OpenVerticalGuidelineDialog"),
                  std::vector<std::string>{r.dialog});
        EXPECT_EQ(tool->leaving(), 0);
    }
}

TEST_F(PickToolTest, ADialogOpensOnlyForAGuidelineStillInTheList) {
    addGuideline(true, 100);
    click(20, 100);
    event(4, 20, 100);
    // The list changes between code 4 and the end of the gesture, so the guideline remembered by
    // the click is gone when the dialog is due.
    editor->guidelines()->lines.clear();
    tool->EndDrawTool();
    EXPECT_EQ(editor->trace().count("OpenHorizontalGuidelineDialog"), 0u);
    // The flag has to be reset even when no dialog opens, or the tool would go on refusing every
    // code.
    EXPECT_EQ(tool->leaving(), 0);
}

TEST_F(PickToolTest, GuidelinesHaveTheirOwnCursors) {
    addGuideline(true, 100);
    addGuideline(false, 30);
    idleCursor(20, 100);
    EXPECT_EQ(cursorNumber(), 97);
    press(100, 100); // inside the rectangle: the horizontal guideline is hit first
    ASSERT_EQ(tool->currentAction(), PCK_GUIDELINE);
    // Ten pixels pass the drag limit, so from here on the idle cursors are those shown during a
    // guideline drag.
    event(3, 100, 110);
    // The point lies on y 100, where the guideline was added, and not on y 110, where the pointer
    // has dragged to.
    idleCursor(180, 100);
    EXPECT_EQ(cursorNumber(), 77) << "a horizontal guideline while one is dragged";
    idleCursor(30, 180);
    EXPECT_EQ(cursorNumber(), 78) << "a vertical one";
    release(100, 110);
}

TEST_F(PickToolTest, HiddenGuidelinesAreNotHit) {
    addGuideline(true, 100);
    editor->setShowsGuidelines(0);
    // The same press hits the guideline when it is shown. Here it is off the rectangle too, so
    // nothing is left to hit.
    press(20, 100);
    EXPECT_EQ(tool->currentAction(), PCK_NONE);
    release(20, 100);
}

// ---- the arrow-key nudge
TEST_F(PickToolTest, ArrowKeysMoveByTheRepeatTimesTheStep) {
    struct Row {
        int code;
        POINT move;
    };
    // Three repeats of step 2 make six pixels. Codes 10 and 11 move along image y, which grows
    // upwards, so 10 is the positive one.
    const Row rows[] = {{6, {-6, 0}}, {7, {6, 0}}, {10, {0, 6}}, {11, {0, -6}}};
    editor->nudgeStep = 2;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        restart();
        event(r.code, 0, 0, 3);
        EXPECT_EQ(tool->offset().x, r.move.x);
        EXPECT_EQ(tool->offset().y, r.move.y);
        // Code 27 ends the nudge. The arrow codes before it just gather moveOffset, and the picked
        // rectangle stays where it is until this event.
        event(27, 0, 0);
        EXPECT_EQ(tool->count("CommitMoveTo"), 1u);
        // The fixture's CommitMoveTo adds moveOffset to the rectangle, so the offset must still be
        // set when the tool calls it and may be cleared afterwards, not before.
        EXPECT_EQ(tool->picked->left, 50 + r.move.x);
        EXPECT_EQ(tool->picked->bottom, 50 + r.move.y);
        EXPECT_EQ(tool->offset().x, 0);
        EXPECT_EQ(tool->offset().y, 0);
        EXPECT_EQ(editor->trace().count("NudgeWithSnap"), 0u);
        EXPECT_EQ(editor->trace().calls("Refresh").back(), "Data.Refresh(1)");
    }
}

TEST_F(PickToolTest, SnappingTakesTheFirstStepToTheGridAndTheRepeatsAddSteps) {
    struct Row {
        int code;
        POINT move;
        const char *nudge;
    };
    // The rectangle runs from (53, 51) to (146, 147) on a grid of 10: the leading edge snaps
    // 3 pixels on (or 10 down from a line), and the two repeats add 4.
    const Row rows[] = {
        {6, {-7, 0}, "Services.NudgeWithSnap(ptr, ptr, 0, -7, 0, 7)"},
        {7, {7, 0}, "Services.NudgeWithSnap(ptr, ptr, 0, 7, 0, 7)"},
        {10, {0, 7}, "Services.NudgeWithSnap(ptr, ptr, 1, 0, 7, 7)"},
        {11, {0, -14}, "Services.NudgeWithSnap(ptr, ptr, 1, 0, -14, 7)"},
    };
    // Without snapping, this step and three repeats would give 6 pixels, as in the test above. The
    // 7 and 14 in the table therefore depend on the first step going to the grid.
    editor->nudgeStep = 2;
    editor->setGrid(10);
    editor->guidelines()->active = 1;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        restart();
        // restart() creates a tool with the default rectangle, so the shifted one has to be set
        // after it.
        tool->picked = RECT{53, 147, 146, 51};
        event(r.code, 0, 0, 3);
        EXPECT_EQ(tool->offset().x, r.move.x);
        EXPECT_EQ(tool->offset().y, r.move.y);
        // The tool still adds up the offset itself, but at the key-up it passes the total on in a
        // single NudgeWithSnap call.
        event(27, 0, 0);
        EXPECT_EQ(editor->trace().calls("NudgeWithSnap"), std::vector<std::string>{r.nudge});
        EXPECT_EQ(tool->count("CommitMoveTo"), 0u) << "the host moves it";
    }
}

TEST_F(PickToolTest, ShiftNudgesBySuperSteps) {
    editor->nudgeStep = 2;
    editor->superNudgeFactor = 5;
    set_key_state(VK_SHIFT, true);
    // One repeat of step 2 times the factor 5 gives 10 pixels.
    event(7, 0, 0, 1);
    EXPECT_EQ(tool->offset().x, 10);
}

TEST_F(PickToolTest, DocumentUnitsNudgeByTheCanvasDistances) {
    editor->script().set("GetDocumentUnits", 1);
    editor->canvasState()->nudgeX = 30000; // 3 pixels at 100 dpi
    // Nudge distances are cut, unlike guideline positions, where 3.5 rounds to 4.
    editor->canvasState()->nudgeY = 55000; // 5.5, truncated to 5
    event(6, 0, 0, 2);
    // No key-up comes between the two codes, so the left move of 2 * 3 and the upward move of 5
    // add up in one offset, each on its own axis.
    event(10, 0, 0, 1);
    EXPECT_EQ(tool->offset().x, -6);
    EXPECT_EQ(tool->offset().y, 5);
}

TEST_F(PickToolTest, KeyUpWithoutMovementDoesNothing) {
    // Three repeats of a zero step leave the offset at (0, 0), and the key-up then takes neither
    // the plain nor the snapping way.
    editor->nudgeStep = 0;
    event(6, 0, 0, 3);
    event(27, 0, 0);
    EXPECT_EQ(tool->count("CommitMoveTo"), 0u);
    EXPECT_EQ(editor->trace().count("NudgeWithSnap"), 0u);
    EXPECT_EQ(tool->picked->left, 50);
}

TEST_F(PickToolTest, ALockedCanvasIsNotNudged) {
    // The lock already stops the arrow code, so the offset stays at 0 and the key-up finds nothing
    // to commit.
    editor->canvasState()->locked = 1;
    event(7, 0, 0, 3);
    event(27, 0, 0);
    EXPECT_EQ(tool->offset().x, 0);
    EXPECT_EQ(tool->count("CommitMoveTo"), 0u);
}

// ---- hints and cursors
TEST_F(PickToolTest, TheStatusHintFollowsTheGestureAndThePickKind) {
    press(70, 120);
    event(3, 90, 120);
    ASSERT_EQ(tool->currentAction(), PCK_MOVE);
    // The hint is asked for in the middle of the gesture, since the release ends the move and the
    // pick kind decides from then on.
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28792) << "a move with the button down";
    release(90, 120);

    // Indexed by the pick kind. Kinds 2 and 3 share one hint.
    const int hints[] = {28794, 28796, 28795, 28795, 28797, 28798, 28799};
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        editor->settingsState().pickKind = kind;
        tool->UpdateInfoLineTool(0);
        EXPECT_EQ(editor->statusHint(), hints[kind]);
    }
    // pickKind is still 6 from the loop, so the hint below shows that an empty pick goes before
    // the kind.
    tool->picked.reset();
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28853) << "nothing picked";
}

TEST_F(PickToolTest, TheHintIsClearedWhileTheViewHoldsTheCapture) {
    press(10, 10);
    // Any number but 0 would do: it has to be there first, so that the 0 below proves the hint was
    // cleared.
    editor->services()->SetStatusHint(5);
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 0);
    release(10, 10);
}

TEST_F(PickToolTest, TheIdleCursorIsNeverNone) {
    // idleCursor() sets the cursor to null before it asks the tool. A tool that left the cursor
    // alone would return null and fail here.
    EXPECT_EQ(idleCursor(10, 10), LoadCursorA(nullptr, IDC_ARROW)) << "over nothing";
    EXPECT_EQ(idleCursor(70, 120), LoadCursorA(nullptr, IDC_ARROW)) << "inside, off the handles";
    EXPECT_EQ(idleCursor(50, 149), LoadCursorA(nullptr, IDC_CROSS)) << "over a handle";
}

// ---- the rubber band
TEST_F(PickToolTest, TheRubberBandStaysInsideTheClientArea) {
    tool->marqueeOutside = true;
    press(10, 10);
    ASSERT_EQ(tool->currentAction(), PCK_MARQUEE);
    RECT client;
    GetClientRect(editor->viewWindow(), &client);
    // Both corners are passed by reference and changed in place. The first is past the left edge
    // but at a good y, so just its x may change; the second is past the right and bottom edges.
    POINT start = view(10, 10), a = {-20, 30}, b = {client.right + 5, client.bottom + 9};
    tool->ConstrainTool(start, a, b);
    EXPECT_EQ(a.x, client.left);
    EXPECT_EQ(a.y, 30);
    // The right and bottom of a client rectangle lie just outside it, so the last usable pixel is
    // one less.
    EXPECT_EQ(b.x, client.right - 1);
    EXPECT_EQ(b.y, client.bottom - 1);
    EXPECT_EQ(tool->rubber().right, client.right - 1) << "the host builds the band from them";

    // An empty client area would give limits of 0 and -1, with no value between them, so the
    // points must stay as they are.
    MoveWindow(editor->viewWindow(), 0, 0, 0, 0, FALSE); // no client area: nothing to keep in
    POINT c = {-20, -30};
    tool->ConstrainTool(start, c, b);
    EXPECT_EQ(c.x, -20);
    EXPECT_EQ(c.y, -30);
    release(10, 10);
}

TEST_F(PickToolTest, ARubberBandPicksWhatLiesInItAndAClickTheCurrentObject) {
    struct Row {
        const char *name;
        POINT to; // view point the band is drawn to; the press is at view (10, 189)
        int hasObject, objectState;
        const char *call;
    };
    // The band runs from view (10, 189) to (40, 150), which is image (10, 10) to (40, 49). The
    // rectangle in the call is left, top, right, bottom with the larger y as top: (10, 49, 40,
    // 10).
    const Row rows[] = {
        {"a band", {40, 150}, 1, 0, "Services.PickRectangle(ptr, (10, 49, 40, 10), 0, 0, 0, 2)"},
        {"a click on a free object",
         {10, 189},
         1,
         0,
         "Services.SelectObject(ptr, ptr, 0, 0, 0, 0, 1, 7)"},
        {"a click on a busy object", {10, 189}, 1, 1, nullptr},
        {"a click on no object", {10, 189}, 0, 0, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        tool->marqueeOutside = true;
        editor->canvasState()->hasCurrentObject = r.hasObject;
        editor->canvasState()->currentObjectState = r.objectState;
        press(10, 10);
        POINT start = view(10, 10), a = start, b = r.to;
        // This call sets the band that the release will use. The release itself comes at the press
        // point in every row, so it adds no size. In the click rows both corners are the same
        // point.
        tool->ConstrainTool(start, a, b);
        release(10, 10);
        // The two calls are added up, so a row that expects one of them also rules out the other,
        // and a null row rules out both.
        size_t calls =
            editor->trace().count("PickRectangle") + editor->trace().count("SelectObject");
        EXPECT_EQ(calls, r.call ? 1u : 0u);
        if (r.call) {
            auto picked = editor->trace().calls(r.to.x == 10 ? "SelectObject" : "PickRectangle");
            EXPECT_EQ(picked, std::vector<std::string>{r.call});
        }
        EXPECT_TRUE(tool->rubber().right < tool->rubber().left) << "both rectangles emptied";
    }
}

TEST_F(PickToolTest, CancellingARubberBandReleasesTheCapture) {
    tool->marqueeOutside = true;
    press(10, 10);
    editor->sendToolEvent(2, view(10, 10)); // the host's release, then code 15 after the button
    press(10, 10);
    ASSERT_EQ(GetCapture(), editor->viewWindow());
    // The button state is cleared by hand while the capture is still held, which is the state in
    // which code 15 has to cancel the band.
    tool->buttonDown = 0;
    EXPECT_EQ(event(15, 10, 10), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

// ---- the view and the host's commands
TEST_F(PickToolTest, ScrollingMovesTheGesturesPointsWithTheView) {
    press(70, 120);
    // The press at view (70, 79) moves along with the scrolled picture to (73, 75), and the same
    // shift goes into the move offset.
    tool->ScrollTool(3, -4);
    EXPECT_EQ(tool->start().x, 73);
    EXPECT_EQ(tool->start().y, view(70, 120).y - 4);
    EXPECT_EQ(tool->offset().x, 3);
    EXPECT_EQ(tool->scrolledFlag(), 1);
    EXPECT_EQ(editor->trace().count("ScrollTool"), 1u) << "the host's own first";
    release(70, 120);
}

TEST_F(PickToolTest, ThePendingTransformIsWhatTheHostAsks) {
    // Starts at a value that is neither answer, so the 0 below must have been written by the tool.
    int apply = -1;
    EXPECT_EQ(tool->IsApplyTool(apply), 0);
    EXPECT_EQ(apply, 0);
    EXPECT_EQ(tool->TransformCoupDeGrace(), 0);
    tool->setPending(1);
    // The return value is 0 with and without a pending transform. The answer is in the argument.
    EXPECT_EQ(tool->IsApplyTool(apply), 0);
    EXPECT_EQ(apply, 1);
    EXPECT_EQ(tool->TransformCoupDeGrace(), 1);
}

TEST_F(PickToolTest, TheContextMenuIsOnlyThePickToolsWhileAGhostIsShown) {
    // No ghost exists in this test, so the tool declines the menu and makes no traced call for it.
    EXPECT_EQ(tool->OnContextMenu(0, 0), 0);
    EXPECT_EQ(editor->trace().count("OnContextMenu"), 0u);
}

TEST_F(PickToolTest, ANewViewCentresTheRotationAndDrawsTheHandles) {
    // The rectangle runs from 50 to 149 on both axes. Its middle is 99.5, which is cut to 99.
    EXPECT_EQ(editor->transformCentre().x, 99);
    EXPECT_EQ(editor->transformCentre().y, 99);
    ASSERT_TRUE(editor->newDocument(kImageSize, kImageSize, 100.0));
    EXPECT_EQ(editor->trace().count("DrawHandles"), 2u) << "erased on the old view, drawn on new";
}

TEST_F(PickToolTest, AfterACommandWithoutAViewTheHostResetsTheToolState) {
    // The view has to end first, because the branch under test is the one taken when a command
    // finishes with no view.
    tool->OnEndView();
    tool->OnPostExecute();
    EXPECT_EQ(editor->trace().count("ResetToolState"), 1u);
    EXPECT_EQ(editor->trace().count("GetHandleRect"), 0u) << "nothing more after the reset";
}

TEST_F(PickToolTest, AfterACommandTheHandlesOfOldAndNewBoundsAreInvalidated) {
    // This must run before the rectangle changes, while the tool can still take the old bounds.
    // Afterwards they could not be found again.
    tool->OnPreExecute(0, 0);
    tool->picked = RECT{10, 40, 40, 10};
    tool->OnPostExecute();
    // Nine handle rectangles, indices 0 to 8, for the old bounds and nine for the new ones.
    EXPECT_EQ(editor->trace().count("GetHandleRect"), 18u);
    EXPECT_EQ(editor->trace().count("GetDocRect"), 1u);
}

} // namespace
} // namespace toolplugins_test
