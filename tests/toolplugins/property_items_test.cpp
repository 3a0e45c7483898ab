// nodix's own items as the host made them: the smoothness spin in each sub-tool and without the
// path tool, the Shape radio's double click and hook, and the path-colour chooser.
#include <string>
#include <vector>

#include "hosts/ui_items.h"
#include "path_tool_fixture.h"
#include "tvxfrmwk/uiitem.h"

namespace toolplugins_test {
namespace {

// Records each call as text with its argument, in order, so one comparison covers which hooks ran,
// with what value and in what sequence.
struct RecordingHookObject final : WCmnUI_HookObject {
    void Activate(int active) override {
        calls.push_back("Activate(" + std::to_string(active) + ")");
    }
    void Invalidate(int erase) override {
        calls.push_back("Invalidate(" + std::to_string(erase) + ")");
    }
    std::vector<std::string> calls;
};

class PathItems : public PathTool {
protected:
    // Looks the items up by id and casts each to its expected class; a missing item or one of
    // another class gives null and stops the test here. The editor must outlive these pointers,
    // which the fixture doesn't free. The trace is cleared last, so counts leave out the setup's
    // own calls.
    void SetUp() override {
        PathTool::SetUp();
        openTriangle();
        spin = dynamic_cast<WCmnUI_UIItem_PopupSliderSpinCtrl *>(editor->itemFor(36260));
        radio = dynamic_cast<WCmnUI_UIItem_Radio *>(editor->itemFor(36250));
        colour = dynamic_cast<CBriselColorSelectionCombo *>(editor->itemFor(36269));
        ASSERT_NE(spin, nullptr);
        ASSERT_NE(radio, nullptr);
        ASSERT_NE(colour, nullptr);
        ASSERT_EQ(spin->CreateItem(editor->viewWindow()), 1);
        editor->trace().clear();
    }
    // The kind travels in the high word, as in a WM_COMMAND notification: kind 10 becomes 0xA0000.
    static UINT notification(int kind) { return UINT(kind) << 16; }

    WCmnUI_UIItem_PopupSliderSpinCtrl *spin = nullptr;
    WCmnUI_UIItem_Radio *radio = nullptr;
    CBriselColorSelectionCombo *colour = nullptr;
};

TEST_F(PathItems, TheSpinIsAPercentageOfItsOwnSize) {
    EXPECT_EQ(spin->GetDefaultDimensions().cx, 30);
    EXPECT_EQ(spin->GetDefaultDimensions().cy, 13);
    EXPECT_EQ(spin->GetStyle(), 17);
    spin->SetValue(150);
    // Values are held to 100 at the top, so 150 is cut down and not refused.
    EXPECT_EQ(spin->GetValue(), 100.0);
}

TEST_F(PathItems, InFreehandTheSpinOnlyStoresTheSmoothness) {
    state(kFreehand);
    spin->SetValue(40);
    // Kind 1 reports a value still changing and kind 10 a finished one. In Freehand both store the
    // number and leave the path alone.
    for (int kind : {1, 10}) {
        EXPECT_EQ(spin->OnSpinNotify(notification(kind)), 1);
        EXPECT_EQ(editor->settingsState().freehandSmoothness, 40);
    }
    EXPECT_EQ(editor->trace().count("PreviewSmoothing"), 0u);
    EXPECT_EQ(editor->trace().count("SmoothPath"), 0u);
    EXPECT_EQ(editor->settingsState().curveSmoothnessPreview, 0);
}

TEST_F(PathItems, AChangingValuePreviewsAndAFinishedOneSmoothsOnceInShape) {
    state(kShape);
    spin->SetValue(30);
    EXPECT_EQ(spin->OnSpinNotify(notification(1)), 1);
    EXPECT_EQ(editor->settingsState().curveSmoothnessPreview, 30);
    // The spin's 30 percent is passed on as the fraction 0.3.
    EXPECT_EQ(editor->trace().calls("PreviewSmoothing"),
              std::vector<std::string>{"Services.PreviewSmoothing(ptr, 0.3, 8)"});
    EXPECT_EQ(editor->trace().count("SmoothPath"), 0u);

    editor->trace().clear();
    EXPECT_EQ(spin->OnSpinNotify(notification(10)), 1);
    EXPECT_EQ(editor->trace().calls("PreviewSmoothing"),
              std::vector<std::string>{"Services.PreviewSmoothing(ptr, 0.3, 10)"});
    ASSERT_EQ(editor->trace().calls("SmoothPath"),
              std::vector<std::string>{"Services.SmoothPath(ptr, ptr, 0.3, 7)"});
    auto drawing = editor->trace().calls("SetDrawingDC");
    EXPECT_EQ(drawing.back(), "Services.SetDrawingDC(ptr, null)") << "the bracket closes";
    // Smoothing sets the spin and the preview back to 0, so the next change starts afresh and
    // isn't added to the 30 just applied.
    EXPECT_EQ(spin->GetValue(), 0.0);
    EXPECT_EQ(editor->settingsState().curveSmoothnessPreview, 0);

    editor->trace().clear();
    // Kind 2 is answered with 1 like the others, but must not smooth the path a second time.
    EXPECT_EQ(spin->OnSpinNotify(notification(2)), 1) << "other kinds are taken too";
    EXPECT_TRUE(editor->trace().calls("SmoothPath").empty());
}

// Ok takes the value straight to SmoothPath and, like a finished notification, returns the spin to
// 0.
TEST_F(PathItems, OkSmoothsWithoutThePreview) {
    state(kShape);
    spin->SetValue(25);
    spin->Ok();
    EXPECT_EQ(editor->trace().count("SmoothPath"), 1u);
    EXPECT_EQ(editor->trace().count("PreviewSmoothing"), 0u);
    EXPECT_EQ(spin->GetValue(), 0.0);
}

TEST_F(PathItems, TheSpinShowsTheSmoothnessOfTheSubTool) {
    // The two settings differ, so reading the wrong one for a sub-tool would show.
    editor->settingsState().curveSmoothness = 42;
    editor->settingsState().freehandSmoothness = 70;
    state(kShape);
    spin->UpdateItem();
    EXPECT_EQ(spin->ShowsNoValue(), 0);
    EXPECT_EQ(spin->GetValue(), 42.0);
    state(kFreehand);
    spin->UpdateItem();
    EXPECT_EQ(spin->GetValue(), 70.0);
}

TEST_F(PathItems, WithAnotherToolTheSpinShowsNoValueAndDoesNothing) {
    // A tool state of 0 stands for a tool other than the path tool. The items ask for it on each
    // call, so scripting it is enough to switch.
    editor->script().set("GetToolState", 0);
    spin->UpdateItem();
    EXPECT_EQ(spin->ShowsNoValue(), 1);
    spin->SetValue(30);
    // A value of 30 with kind 10 does smooth in Shape, so the 0 returned here comes from the tool
    // state alone.
    EXPECT_EQ(spin->OnSpinNotify(notification(10)), 0);
    spin->Ok();
    EXPECT_EQ(editor->trace().count("SmoothPath"), 0u);
    EXPECT_EQ(editor->trace().count("PreviewSmoothing"), 0u);
}

TEST_F(PathItems, TheShapeRadiosDoubleClickOpensThePathDocker) {
    radio->OnItemLButtonDblClk();
    EXPECT_EQ(editor->trace().calls("OpenPathDocker"),
              std::vector<std::string>{"Services.OpenPathDocker(ptr, 7)"});
    EXPECT_EQ(radio->GetChecked(), 1) << "then the base selects the button";
    editor->trace().clear();
    // The same double click with the path tool gone must not open the docker.
    editor->script().set("GetToolState", 0);
    radio->OnItemLButtonDblClk();
    EXPECT_EQ(editor->trace().count("OpenPathDocker"), 0u);
}

TEST_F(PathItems, TheHooksActOnTheirObjects) {
    RecordingHookObject object;
    radio->OnFrameworkHook(&object);
    colour->OnFrameworkHook(&object);
    // The radio activates its object and the colour chooser invalidates its own, each once and
    // with 1.
    EXPECT_EQ(object.calls, (std::vector<std::string>{"Activate(1)", "Invalidate(1)"}));
    // A null object must be accepted; these two calls pass by returning normally.
    radio->OnFrameworkHook(nullptr);
    colour->OnFrameworkHook(nullptr);
}

TEST_F(PathItems, TheColourChooserKeepsThePathColourWithTheNudgeServices) {
    // Three different nonzero values make a swapped or skipped element visible when they are read
    // back.
    const DWORD chosen[3] = {0x10, 0x2000, 0x300000};
    colour->SetCurrentColor(chosen);
    EXPECT_EQ(editor->trace().count("SetPathColor"), 1u);
    EXPECT_EQ(editor->pathColour()[1], 0x2000u);
    // Starts at zero, so the values compared below must have been written by GetCurrentColor.
    DWORD read[3] = {0, 0, 0};
    colour->GetCurrentColor(read);
    EXPECT_EQ(editor->trace().count("GetPathColor"), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read[i], chosen[i]) << i;
}

TEST_F(PathItems, ThePaletteComesFromTheServicesAndTheComboBecomesAvailable) {
    LONG_PTR palette = -1;
    // Starting at -1 shows that the zeros expected for first and second are really written by the
    // call.
    int flags = -1, first = -1, second = -1;
    colour->GetPaletteInfo(&palette, &flags, &first, &second);
    EXPECT_EQ(palette, LONG_PTR(0x180));
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    colour->UpdateItem();
    EXPECT_EQ(colour->IsAvailable(), 1);
}

} // namespace
} // namespace toolplugins_test
