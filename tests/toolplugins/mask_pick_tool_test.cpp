// The mask pick tool from pickwell.so, listed in the component list and made by the editor for
// command 34509, on a grey mask of the canvas: picking, moving, transforming, cancelling and
// applying, its hints and its enter command.
#include <string>

#include "mfc/afxole.h"
#include "ovxrip/live_objects.h"
#include "ovxrip/ovxrip.h"
#include "pickwell_fixture.h"
#include "tvxplat/mfc_testing.h"
#include "tvxplat/utl_testing.h"

namespace toolplugins_test {
namespace {

// The mask tool current on a 200 x 200 image at zoom 1 (image (x, y) is view (x, 199 - y)), over
// a mask of 60 x 40 pixels at (40, 50): on everywhere but a hole of 10 x 10 at (60, 60).
class MaskPickTool : public PickwellEditor {
protected:
    void SetUp() override {
        PickwellEditor::SetUp();
        RIMAGE *mask = RIPCreateImageEx(RIP_IMAGE_GRAY8, 60, 40, nullptr);
        ASSERT_NE(mask, nullptr);
        RIPMemsetData(mask, 0xFF);
        // A grey row of 10 pixels is padded to 12 bytes, which is also the row length passed
        // below. Column 20 and row 10 of the mask, plus the origin (40, 50), put the hole at (60,
        // 60) in the image.
        std::vector<BYTE> hole(12, 0);
        for (LONG y = 10; y < 20; ++y)
            RIPSetImageData(mask, 20, y, 10, 1, 12, hole.data(), 0);
        editor->setMask(mask, POINT{40, 50});
        ASSERT_EQ(editor->executeCommand(kMaskTool), 0);
        ASSERT_NE(editor->currentTool(), nullptr);
        // Cleared last, so that the tests count only the calls made after the tool became current.
        editor->trace().clear();
    }
};

TEST_F(MaskPickTool, BothToolsAreMadeFromTheListedModule) {
    EXPECT_EQ(editor->currentToolCommand(), kMaskTool);
    ITool *mask = editor->currentTool();
    EXPECT_EQ(editor->executeCommand(kObjectTool), 0);
    EXPECT_EQ(editor->currentToolCommand(), kObjectTool);
    EXPECT_NE(editor->currentTool(), mask);
}

// The hit test goes by the mask's bounding rectangle and not by its pixels. The second click,
// outside it, must leave the kind at 3 instead of stepping on or resetting it.
TEST_F(MaskPickTool, AClickInsideTheMasksRectangleStepsTheHandleModeEvenOnAHole) {
    event(1, 65, 65); // in the hole: off, but inside the rectangle
    event(2, 65, 65);
    EXPECT_EQ(editor->settingsState().transformKind, 3) << "handle mode 1";
    event(1, 150, 150); // outside
    event(2, 150, 150);
    EXPECT_EQ(editor->settingsState().transformKind, 3);
}

TEST_F(MaskPickTool, AnEmptyMaskHasNoBoundsAndNoHandles) {
    // The mask image stays in place with no pixel on, so the tool has to find the bounds empty
    // from the pixels; a check for a missing mask would not be enough. The same click that steps
    // the handle mode in the test above then does nothing.
    RIPMemsetData(canvas().mask, 0);
    editor->trace().clear();
    tool()->OnDraw(nullptr);
    EXPECT_EQ(editor->trace().count("DrawHandles"), 0u);
    tool()->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28853);
    event(1, 65, 65);
    event(2, 65, 65);
    EXPECT_EQ(editor->settingsState().transformKind, 0);
}

TEST_F(MaskPickTool, TheHintFollowsThePickKind) {
    // The index is the pick kind. The hint numbers are not in sequence, so they cannot be computed
    // from it.
    const int hints[] = {28824, 28864, 28869, 28870, 28868, 28865, 28866};
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        editor->settingsState().pickKind = kind;
        tool()->UpdateInfoLineTool(0);
        EXPECT_EQ(editor->statusHint(), hints[kind]);
    }
}

TEST_F(MaskPickTool, AMoveDrawsTheGhostAndCommitsTheMaskMove) {
    // From (50, 55) to (70, 45) is +20 and -10, which takes the origin from (40, 50) to (60, 40).
    // The rectangle in the call is the old one, with inclusive edges: 40 + 60 - 1 = 99 on the
    // right and 50 + 40 - 1 = 89 at the top, the larger y because rows count from the bottom.
    drag(50, 55, 70, 45);
    EXPECT_EQ(
        editor->trace().calls("CommitMaskMove"),
        std::vector<std::string>{"Canvas.CommitMaskMove(20, -10, 1, 0, (40, 89, 99, 50), 0)"});
    EXPECT_EQ(canvas().maskOrigin.x, 60);
    EXPECT_EQ(canvas().maskOrigin.y, 40);
    EXPECT_GE(editor->trace().count("AllocBlock"), 1u) << "the ghost was drawn";
    // The blocks the ghost needed during the drag must all be returned once the move is committed.
    EXPECT_EQ(editor->liveBlocks(), 0);
}

TEST_F(MaskPickTool, ARotationTransformsTheFloatingMaskAndCode16AppliesIt) {
    handleKind(3);
    // Corner 0 of the bounds (40, 89), turned about the centre (69, 69) by a quarter turn.
    editor->script().setReal("ComputeRotateAngle", -90.0);
    drag(40, 89, 40, 49);
    editor->script().clear();
    EXPECT_EQ(canvas().maskFloating, 1);
    EXPECT_EQ(editor->trace().count("TransformMask"), 1u);
    RIMAGE *turned = canvas().mask;
    EXPECT_EQ(RIPGetImageWidth(turned), 40) << "the 60 x 40 mask turned a quarter";
    EXPECT_EQ(RIPGetImageHeight(turned), 60);
    // The hole (60-69, 60-69) turned counter-clockwise about (69, 69) lies at (69-78, 60-69).
    auto on = [&](LONG x, LONG y) {
        return RIPIsSoftMaskPixelON(canvas().mask, x - canvas().maskOrigin.x,
                                    y - canvas().maskOrigin.y) != 0;
    };
    EXPECT_FALSE(on(74, 64));
    EXPECT_TRUE(on(64, 64)) << "where the hole was";
    EXPECT_TRUE(on(74, 80));
    // Until this event the turned mask only floats. The event applies the matrix once and ends the
    // floating state.
    EXPECT_EQ(event(16, 0, 0), 1);
    EXPECT_EQ(editor->trace().count("ApplyMaskMatrix"), 1u);
    EXPECT_EQ(canvas().maskFloating, 0);
}

TEST_F(MaskPickTool, Code15CancelsAPendingTransform) {
    handleKind(3);
    editor->script().setReal("ComputeRotateAngle", 30.0);
    drag(40, 89, 40, 60);
    editor->script().clear();
    ASSERT_EQ(canvas().maskFloating, 1);
    EXPECT_EQ(event(15, 0, 0), 1);
    EXPECT_EQ(editor->trace().count("StartMaskApply"), 1u);
    // Cancelling also goes through StartMaskApply, so that call alone does not tell the two apart;
    // the absence of ApplyMaskMatrix does.
    EXPECT_EQ(editor->trace().count("ApplyMaskMatrix"), 0u);
    EXPECT_EQ(canvas().maskFloating, 0);
}

TEST_F(MaskPickTool, EnterSendsTheHostsCommandToItsMainWindow) {
    EXPECT_EQ(event(5, 0, 0), 1);
    EXPECT_EQ(editor->trace().count("WM_COMMAND"), 1u);
    // The command is recorded under Host, as it arrives at the main window and is not a call on
    // one of the editor's objects.
    EXPECT_EQ(editor->trace().calls("WM_COMMAND"),
              std::vector<std::string>{"Host.WM_COMMAND(33402)"});
}

} // namespace
} // namespace toolplugins_test

namespace toolplugins_test {
namespace {

// A move out of the view drags the masked pixels through the host's OLE objects.
class MaskDrag : public MaskPickTool {
protected:
    void TearDown() override {
        // The drop result is set through a free function and not through the editor's script, so
        // it is put back to none here to keep it from reaching a later test.
        TvxMfcScriptDrop(DROPEFFECT_NONE, 0);
        MaskPickTool::TearDown();
    }
    // Pressed inside the mask off the handles, dragged out of the view's client area, released
    // there.
    void dragOut() {
        // The press is in image coordinates, but sendToolEvent takes view points: image row 80 is
        // view row 199 - 80 = 119, so the drag is level. An x of 700 lies far beyond the 200
        // pixels of the image.
        event(1, 50, 80);
        editor->sendToolEvent(3, POINT{700, 119});
        editor->sendToolEvent(2, POINT{700, 119});
    }
};

TEST_F(MaskDrag, EveryEffectReleasesEachOleObjectOnceAndLeavesNoImage) {
    struct Row {
        const char *name;
        DROPEFFECT effect;
        size_t finished; // FinishMaskDrop
    };
    const Row rows[] = {{"move", DROPEFFECT_MOVE, 1},
                        {"copy", DROPEFFECT_COPY, 0},
                        {"link", DROPEFFECT_LINK, 0},
                        {"none", DROPEFFECT_NONE, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        editor->trace().clear();
        // Both counts are taken afresh in each row, as they run on over the whole test; only the
        // change caused by this drag is compared.
        size_t images = TvxRipLiveImages();
        int drags = TvxMfcDragCount();
        TvxMfcScriptDrop(r.effect, 0);
        dragOut();
        EXPECT_EQ(TvxMfcDragCount(), drags + 1);
        EXPECT_EQ(editor->trace().count("CreateDropSource"), 1u);
        EXPECT_EQ(editor->trace().count("ReleaseDropSource"), 1u);
        EXPECT_EQ(editor->trace().count("CreateDataSource"), 1u);
        EXPECT_EQ(editor->trace().count("ReleaseDataSource"), 1u);
        // The exact pair shows that drag mode is switched on once and off again whatever the
        // effect, the refused drop included.
        EXPECT_EQ(editor->trace().calls("SetDragMode"),
                  (std::vector<std::string>{"Document.SetDragMode(1)", "Document.SetDragMode(0)"}));
        EXPECT_EQ(editor->trace().count("FinishMaskDrop"), r.finished);
        EXPECT_EQ(TvxRipLiveImages(), images) << "the data source's image went with it";
    }
}

TEST_F(MaskDrag, AMoveDropFinishesOnlyWhileTheMaskToolIsCurrent) {
    TvxMfcScriptDrop(DROPEFFECT_MOVE, 0);
    // Changed before the drag starts, so the drop ends as a move while the settings name another
    // tool. Only the finishing step is skipped; the data source still has to be released.
    editor->settingsState().toolCommand = 0; // another tool by now
    dragOut();
    EXPECT_EQ(editor->trace().count("FinishMaskDrop"), 0u);
    EXPECT_EQ(editor->trace().count("ReleaseDataSource"), 1u);
}

TEST_F(MaskDrag, ADragThatComesBackKeepsMoving) {
    // The second argument of 1 makes the scripted drag come back into the view rather than end in
    // a drop.
    TvxMfcScriptDrop(DROPEFFECT_NONE, 1);
    event(1, 50, 80);
    editor->sendToolEvent(3, POINT{700, 119});
    EXPECT_EQ(GetCapture(), editor->viewWindow()) << "the view captures the mouse again";
    // Ends the move that is still going on, so the test does not finish in the middle of a drag.
    editor->sendToolEvent(2, POINT{700, 119});
}

TEST_F(MaskDrag, ADropSourceThatCannotBeMadeIsReported) {
    TvxUtlResetRecords();
    editor->script().set("CreateDropSource", 0);
    dragOut();
    auto reports = tvx::utl::fatal_errors();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].unit, "PickMask");
    EXPECT_EQ(reports[0].line, 1019);
    // The failure comes before any data source is made, so there is none to release. Drag mode was
    // already on by then and must still be switched off, which the last SetDragMode call shows.
    EXPECT_EQ(editor->trace().count("CreateDataSource"), 0u);
    EXPECT_EQ(editor->trace().calls("SetDragMode").back(), "Document.SetDragMode(0)");
}

} // namespace
} // namespace toolplugins_test
