// The object pick tool from pickwell.so, made by the editor for command 34501, over objects
// with real masks: the selection table of Shift, Ctrl and Alt, the Alt depth, a press with the
// drag-copy mode flag, the quick-drag rule, stepping the selection, transforms and hints.
#include <string>

#include "mfc/afxole.h"
#include "ovxrip/live_objects.h"
#include "ovxrip/ovxrip.h"
#include "pickwell_fixture.h"
#include "tvxplat/mfc_testing.h"

namespace toolplugins_test {
namespace {

using tvx::hosts::ObjectState;
using tvx::ui::set_key_state;

// Three objects of 40 x 40 pixels: A at (20, 20) under B at (40, 40), and C apart at (120, 120).
// At (50, 50) both A and B lie under the pointer, B on top.
class ObjectPickTool : public PickwellEditor {
protected:
    // The order of the pushes is the stacking order: B is pushed after A and so covers it where
    // they overlap. The tests address the objects by the same order, 0 for A, 1 for B and 2 for C.
    void SetUp() override {
        PickwellEditor::SetUp();
        for (POINT at : {POINT{20, 20}, POINT{40, 40}, POINT{120, 120}}) {
            ObjectState o;
            o.origin = at;
            o.mask = RIPCreateImageEx(RIP_IMAGE_GRAY8, 40, 40, nullptr);
            ASSERT_NE(o.mask, nullptr);
            // A filled mask makes the whole square solid. With origin and size, A covers 20 to 59,
            // B 40 to 79 and C 120 to 159 on both axes, so (25, 25) meets A alone and (50, 50)
            // meets A and B.
            RIPMemsetData(o.mask, 0xFF);
            canvas().objects.push_back(o);
        }
        ASSERT_EQ(editor->executeCommand(kObjectTool), 0);
        // Cleared last, so that the call counts in the tests start after the tool was chosen.
        editor->trace().clear();
    }
    int selected(int i) { return canvas().objects[size_t(i)].selected; }
    // Gives an empty string when nothing was selected, so a row that expects a call fails on the
    // comparison instead of reading the back of an empty list.
    std::string lastSelect() {
        auto calls = editor->trace().calls("SelectObject");
        return calls.empty() ? std::string() : calls.back();
    }
};

// Each row presses with one combination of keys and compares the last SelectObject call as text.
// The fourth argument is the one that differs between rows: 1 when the press adds to the
// selection, 0 when it replaces it.
TEST_F(ObjectPickTool, ModifierKeysChooseHowAPressSelects) {
    struct Row {
        const char *name;
        bool shift, ctrl, alt;
        POINT press;
        const char *call;          // the SelectObject call, or null for none
        bool aSelected, cSelected; // afterwards, with C selected before the press
    };
    const Row rows[] = {
        {"plain on A",
         false,
         false,
         false,
         {25, 25},
         "Services.SelectObject(ptr, ptr, 0, 0, 0, 0, 1, 7)",
         true,
         false},
        {"Shift adds A",
         true,
         false,
         false,
         {25, 25},
         "Services.SelectObject(ptr, ptr, 0, 1, 0, 0, 1, 7)",
         true,
         true},
        {"Ctrl on A",
         false,
         true,
         false,
         {25, 25},
         "Services.SelectObject(ptr, ptr, 0, 0, 0, 0, 1, 7)",
         true,
         false},
        {"Shift and Ctrl is Shift",
         true,
         true,
         false,
         {25, 25},
         "Services.SelectObject(ptr, ptr, 0, 1, 0, 0, 1, 7)",
         true,
         true},
        {"Shift, Ctrl and Alt is Ctrl",
         true,
         true,
         true,
         {25, 25},
         "Services.SelectObject(ptr, ptr, 0, 0, 0, 0, 1, 7)",
         true,
         false},
        {"on nothing deselects", false, false, false, {100, 10}, nullptr, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Every row starts with C alone selected, whatever the row before left. C staying selected
        // then means the press extended the selection, and C going means it was replaced or
        // cleared.
        for (ObjectState &o : canvas().objects)
            o.selected = 0;
        canvas().objects[2].selected = 1;
        canvas().currentIndex = -1; // a click on nothing would select the current object
        editor->trace().clear();
        set_key_state(VK_SHIFT, r.shift);
        set_key_state(VK_CONTROL, r.ctrl);
        set_key_state(VK_MENU, r.alt);
        click(r.press.x, r.press.y);
        // The keys are released before the checks, so a failing row does not leave them down for
        // the next one.
        set_key_state(VK_SHIFT, false);
        set_key_state(VK_CONTROL, false);
        set_key_state(VK_MENU, false);
        if (r.call)
            EXPECT_EQ(lastSelect(), r.call);
        else
            EXPECT_EQ(editor->trace().count("DeselectAll"), 1u);
        EXPECT_EQ(selected(0), r.aSelected ? 1 : 0);
        EXPECT_EQ(selected(2), r.cSelected ? 1 : 0);
    }
}

// A is selected beforehand, so a press that skipped objects already selected would leave the count
// at 0.
TEST_F(ObjectPickTool, CtrlSelectsEvenASelectedObject) {
    canvas().objects[0].selected = 1;
    set_key_state(VK_CONTROL, true);
    click(25, 25);
    EXPECT_EQ(editor->trace().count("SelectObject"), 1u);
}

// Two objects lie at (50, 50), so the depth has two useful values. The first press goes past B and
// takes A at depth 2, and the second runs out of objects and comes back to B. Alt stays down for
// both presses.
TEST_F(ObjectPickTool, AltPressesGoDeeperThroughTheStack) {
    set_key_state(VK_MENU, true);
    click(50, 50); // B on top, A below: the first Alt-press takes the one below
    EXPECT_EQ(selected(0), 1);
    EXPECT_EQ(selected(1), 0);
    EXPECT_EQ(editor->settingsState().selectOption2, 2) << "the depth is kept in the settings";
    click(50, 50); // past the bottom: from the top again
    EXPECT_EQ(selected(1), 1);
    EXPECT_EQ(selected(0), 0);
}

// The mode flag 2 goes with the press, the move and the release alike. C starts unselected, so its
// selection right after event 1 can come from the press alone and not from the release.
TEST_F(ObjectPickTool, ADragCopyPressSelectsAtOnceAndThenOnlyDrawsTheRectangle) {
    event(1, 130, 130, 2); // mode flag 2 on the unselected C
    EXPECT_EQ(selected(2), 1) << "selected at the press";
    event(3, 145, 130, 2);
    EXPECT_EQ(editor->trace().count("DrawXORRoundRect"), 1u);
    EXPECT_EQ(editor->trace().count("MoveObjects"), 0u) << "a drag copy moves nothing live";
    event(2, 145, 130, 2);
    EXPECT_EQ(editor->trace().count("CommitObjectMove"), 0u) << "and commits nothing";
}

// The limit is tested from both sides: a first step 499 ms after the press moves the object
// itself, one at 500 ms draws a rectangle instead. The clock is set by hand, so the result does
// not depend on how fast the test runs.
TEST_F(ObjectPickTool, AQuickFirstStepMovesLiveAndASlowOneDrawsTheRectangle) {
    struct Row {
        DWORD after;
        bool live;
    };
    const Row rows[] = {{499, true}, {500, false}};
    canvas().objects[2].selected = 1;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.after);
        editor->trace().clear();
        TvxKernelSetTickCount(10000);
        event(1, 130, 130); // inside the selected C
        TvxKernelSetTickCount(10000 + r.after);
        event(3, 140, 130);
        // Counted between the first step and the release, while the two ways of dragging still
        // differ. After the release both rows must give the same origin, 120 + (140 - 130) = 130.
        EXPECT_EQ(editor->trace().count("DrawXORRoundRect"), r.live ? 0u : 1u);
        EXPECT_EQ(editor->trace().calls("MoveObjects").size(), r.live ? 1u : 0u);
        event(2, 140, 130);
        EXPECT_EQ(canvas().objects[2].origin.x, 130) << "the move lands once";
        // Put back so that the next row presses inside C again and its expected origin of 130
        // still holds.
        canvas().objects[2].origin = POINT{120, 120};
    }
}

// Starting from A, the plain event steps forward to B (index 1), and the same event with 4 as its
// flags steps back to A (index 0).
TEST_F(ObjectPickTool, Code12StepsTheSelectionForwardOrBack) {
    canvas().objects[0].selected = 1;
    canvas().currentIndex = 0;
    event(12, 0, 0);
    EXPECT_EQ(selected(1), 1);
    EXPECT_EQ(editor->trace().count("StepSelectionForward"), 1u);
    editor->sendToolEvent(12, view(0, 0), 4);
    EXPECT_EQ(editor->trace().count("StepSelectionBack"), 1u);
    EXPECT_EQ(selected(0), 1);
    EXPECT_EQ(tool()->currentMode, 4u) << "the key-state member is left as it was";
}

// The drag leaves the selection floating, and code 16 ends that state by applying the matrix. The
// trace is not cleared in between, so the single ApplyObjectMatrix counts for the drag and the
// apply together.
TEST_F(ObjectPickTool, AStretchTransformsTheSelectionAndCode16AppliesIt) {
    canvas().objects[2].selected = 1;
    handleKind(0);
    drag(159, 140, 179, 140); // the right edge's handle of C (120-159, 120-159)
    EXPECT_EQ(canvas().selectionFloating, 1);
    EXPECT_EQ(editor->trace().count("TransformObjects"), 1u);
    EXPECT_GE(editor->trace().count("AllocBlock"), 1u) << "the grey selection made a ghost";
    // Blocks may be allocated during the drag, but none may be left once it has ended.
    EXPECT_EQ(editor->liveBlocks(), 0);
    EXPECT_EQ(event(16, 0, 0), 1);
    EXPECT_EQ(editor->trace().count("ApplyObjectMatrix"), 1u);
    EXPECT_EQ(canvas().selectionFloating, 0);
}

// The counterpart of the apply by code 16: after the same stretch, code 15 ends the float with no
// matrix applied.
TEST_F(ObjectPickTool, CancellingResetsTheFeedbackAndEndsTheFloat) {
    canvas().objects[2].selected = 1;
    handleKind(0);
    drag(159, 140, 179, 140);
    // Without a float here, the final check for 0 would pass with nothing cancelled.
    ASSERT_EQ(canvas().selectionFloating, 1);
    EXPECT_EQ(event(15, 0, 0), 1);
    EXPECT_EQ(editor->trace().count("ResetFeedback"), 1u);
    EXPECT_EQ(editor->trace().count("ApplyObjectMatrix"), 0u);
    EXPECT_EQ(canvas().selectionFloating, 0);
}

TEST_F(ObjectPickTool, TheHintFollowsThePickKind) {
    canvas().objects[2].selected = 1;
    // Indexed by the pick kind. The numbers do not rise with the kind (kind 1 gives 28796, kind 2
    // gives 28795, kind 3 gives 28867), so they cannot be computed from it.
    const int hints[] = {28794, 28796, 28795, 28867, 28797, 28798, 28799};
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        editor->settingsState().pickKind = kind;
        tool()->UpdateInfoLineTool(0);
        EXPECT_EQ(editor->statusHint(), hints[kind]);
    }
    // The pick kind is still 6 from the loop, yet the hint is no longer 28799: an empty selection
    // takes precedence over the kind.
    canvas().objects[2].selected = 0;
    tool()->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28853) << "nothing selected";
}

TEST_F(ObjectPickTool, TheIdleCursorTellsWhatLiesUnderThePointer) {
    // Starts without a cursor, so the first check cannot be met by one set earlier.
    SetCursor(nullptr);
    tool()->MouseMoveOnIdle(view(25, 25));
    EXPECT_EQ(editor->hostCursorNumber(GetCursor()), 33) << "over an object";
    tool()->MouseMoveOnIdle(view(100, 10));
    EXPECT_EQ(editor->hostCursorNumber(GetCursor()), 36) << "over nothing";
}

// An active object of kind 1 gets the command without a sub-object, while one of kind 4 needs a
// sub-object. Otherwise, or with no active object (index -1), the document gets it.
TEST_F(ObjectPickTool, EnterRunsTheObjectOrTheDocumentCommand) {
    struct Row {
        int active, kind, hasSub;
        const char *command;
    };
    const Row rows[] = {{0, 1, 0, "ObjectCommand"},
                        {0, 4, 1, "ObjectCommand"},
                        {0, 4, 0, "DocumentCommand"},
                        {-1, 1, 0, "DocumentCommand"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.command);
        editor->trace().clear();
        canvas().activeIndex = r.active;
        canvas().objects[0].kind = r.kind;
        canvas().objects[0].hasSubObject = r.hasSub;
        event(5, 0, 0);
        // Comparing the whole list checks the arguments and also that the command ran exactly
        // once.
        EXPECT_EQ(editor->trace().calls(r.command),
                  std::vector<std::string>{std::string("Services.") + r.command + "(ptr, 2)"});
    }
}

} // namespace
} // namespace toolplugins_test

namespace toolplugins_test {
namespace {

// C selected and active (kind 1): a move out of the view drags it by OLE.
class ObjectDrag : public ObjectPickTool {
protected:
    void SetUp() override {
        ObjectPickTool::SetUp();
        canvas().objects[2].selected = 1;
        canvas().activeIndex = 2;
    }
    // The scripted drop result is set through a free function and not through the editor, so it is
    // put back to no effect for the tests that follow.
    void TearDown() override {
        TvxMfcScriptDrop(DROPEFFECT_NONE, 0);
        ObjectPickTool::TearDown();
    }
    // Presses inside C, then moves and releases at a point handed over directly, without the
    // view() conversion that other tests apply to image pixels.
    void dragOut() {
        event(1, 130, 130);
        editor->sendToolEvent(3, POINT{700, 69});
        editor->sendToolEvent(2, POINT{700, 69});
    }
};

// The drop's outcome is scripted before each drag. Both OLE sources must be released once whatever
// the outcome; what differs is the follow-up, ObjectCommand after a move and OnPreExecute after a
// copy.
TEST_F(ObjectDrag, EveryEffectReleasesEachOleObjectOnceAndLeavesNoImage) {
    struct Row {
        const char *name;
        DROPEFFECT effect;
        size_t objectCommands; // the host's finishing of a move
        size_t preExecutes;    // after a copy
    };
    const Row rows[] = {{"move", DROPEFFECT_MOVE, 1, 0},
                        {"copy", DROPEFFECT_COPY, 0, 1},
                        {"link", DROPEFFECT_LINK, 0, 0},
                        {"none", DROPEFFECT_NONE, 0, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        editor->trace().clear();
        // The masks of the three objects are images too, so the count is compared with its value
        // before the drag and not with zero.
        size_t images = TvxRipLiveImages();
        TvxMfcScriptDrop(r.effect, 0);
        dragOut();
        EXPECT_EQ(editor->trace().count("DoOLEDragDrop"), 1u);
        EXPECT_EQ(editor->trace().count("ReleaseDropSource"), 1u);
        EXPECT_EQ(editor->trace().count("ReleaseDataSource"), 1u);
        EXPECT_EQ(editor->trace().count("ObjectCommand"), r.objectCommands);
        EXPECT_EQ(editor->trace().count("OnPreExecute"), r.preExecutes);
        EXPECT_EQ(TvxRipLiveImages(), images);
    }
}

TEST_F(ObjectDrag, ACopyDropNeverFinishesAMove) {
    TvxMfcScriptDrop(DROPEFFECT_COPY, 0);
    dragOut();
    EXPECT_EQ(editor->trace().count("FinishFloatingDrop"), 0u);
    EXPECT_EQ(editor->trace().count("ObjectCommand"), 0u);
}

TEST_F(ObjectDrag, AContextMenuDuringADragCopyGivesMenu18) {
    // C is deselected so that the drag-copy press has to select it first.
    canvas().objects[2].selected = 0;
    event(1, 130, 130, 2); // a drag-copy press on C
    event(3, 140, 130, 2); // beyond 5 pixels
    // The move has already drawn the rectangle once. An XOR drawing disappears when it is
    // repeated, so exactly one more call after this point means the rectangle is gone.
    editor->trace().clear();
    EXPECT_EQ(tool()->OnContextMenu(0, 0), 0);
    EXPECT_EQ(tool()->contextMenuID, 18);
    EXPECT_EQ(editor->trace().count("DrawXORRoundRect"), 1u) << "the rectangle is erased";
    EXPECT_EQ(editor->trace().calls("OnContextMenu").size(), 1u);
    event(2, 140, 130, 2);
}

} // namespace
} // namespace toolplugins_test
