// The eyedropper current on a small image of known pixels, driven through the editor: where the
// sampled colours go, the rectangle average, the square cursor and the rectangle's feedback,
// and the component's sample-mode commands. Expected colours are averaged here from the pixels.
#include <optional>
#include <string>
#include <vector>

#include "hosts/colour.h"
#include "hosts/tool.h"
#include "hosts/ui_items.h"
#include "hosts/view.h"
#include "mfc/atltypes.h"
#include "ovxrip/live_objects.h"
#include "ovxrip/ovxrip.h"
#include "pickwell_fixture.h"
#include "plugin_fixture.h"
#include "tvxplat/resources.h"
#include "tvxplat/utl_testing.h"
#include "win32/winuser.h"

namespace toolplugins_test {
namespace {

constexpr LONG kWidth = 40, kHeight = 30;
constexpr int kEyedropper = 34514;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

// The image's pixels: every channel varies, so that an average over a wrong area shows.
Rgb pixel(LONG x, LONG y) {
    return Rgb{int(x * 6 % 256), int(y * 8 % 256), int((x * y + 3 * x) % 256)};
}

// The average of the image pixels in the inclusive rectangle, cut to the image, each channel
// rounded half up.
Rgb average(LONG left, LONG bottom, LONG right, LONG top) {
    long sum[3] = {0, 0, 0}, count = 0;
    for (LONG y = std::max(bottom, LONG(0)); y <= std::min(top, kHeight - 1); ++y)
        for (LONG x = std::max(left, LONG(0)); x <= std::min(right, kWidth - 1); ++x) {
            Rgb p = pixel(x, y);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++count;
        }
    return Rgb{int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
               int((sum[2] + count / 2) / count)};
}

Rgb around(LONG x, LONG y, LONG reach) {
    return average(x - reach, y - reach, x + reach, y + reach);
}

std::optional<Rgb> rgb(const std::optional<CLR_COLORSPEC> &c) {
    if (!c)
        return std::nullopt;
    EXPECT_EQ(c->kind, 5);
    EXPECT_EQ(c->model, 5);
    return Rgb{int(c->values[0]), int(c->values[1]), int(c->values[2])};
}

// tintpick next to nodix, the eyedropper current on a 40 x 30 image at zoom 1 (image (x, y) is
// view (x, 29 - y)) whose canvas has an active object.
class Eyedropper : public TintpickTest {
protected:
    void SetUp() override {
        TintpickTest::SetUp();
        ASSERT_TRUE(editor->newDocument(kWidth, kHeight, 96.0));
        RIMAGE *image = editor->image();
        std::vector<BYTE> row(size_t((kWidth * 3 + 3) / 4 * 4));
        for (LONG y = 0; y < kHeight; ++y) {
            for (LONG x = 0; x < kWidth; ++x) {
                Rgb p = pixel(x, y);
                row[size_t(3 * x)] = BYTE(p.b), row[size_t(3 * x + 1)] = BYTE(p.g);
                row[size_t(3 * x + 2)] = BYTE(p.r);
            }
            ASSERT_TRUE(RIPSetImageData(image, 0, y, kWidth, 1, LONG(row.size()), row.data(), 0));
        }
        editor->canvasState()->objects.emplace_back();
        editor->canvasState()->activeIndex = 0;
        ASSERT_EQ(editor->executeCommand(kEyedropper), 0);
        tool = dynamic_cast<CTool *>(editor->currentTool());
        ASSERT_NE(tool, nullptr);
        liveImages = TvxRipLiveImages();
        TvxUtlResetRecords();
        editor->trace().clear();
    }

    static POINT view(LONG x, LONG y) { return POINT{x, kHeight - 1 - y}; }
    int event(int code, LONG x, LONG y, UINT mode = 0) {
        return editor->sendToolEvent(code, view(x, y), mode);
    }
    // Switches the sample mode through the component, as the property bar does.
    void mode(int m) { ASSERT_EQ(editor->executeCommand(50000 + m), 0); }
    void noColours() {
        EXPECT_FALSE(editor->paintColour());
        EXPECT_FALSE(editor->paperColour());
        EXPECT_FALSE(editor->fillColour());
    }
    std::vector<std::string> xorRects() { return editor->trace().calls("DrawXORRoundRect"); }

    CTool *tool = nullptr;
    size_t liveImages = 0; // the document's own
};

// Image (x, y) is view (x, 29 - y) at zoom 1: the rectangle's corners as the trace shows them.
std::string xor_rect(LONG x0, LONG y0, LONG x1, LONG y1) {
    return "CTool.DrawXORRoundRect(null, (" + std::to_string(x0) + ", " +
           std::to_string(kHeight - 1 - y0) + ", " + std::to_string(x1) + ", " +
           std::to_string(kHeight - 1 - y1) + "), 0)";
}

// ---- where the colour goes

enum class Target { Paint, Paper, Fill };

struct PointCase {
    int mode;
    LONG reach; // of the neighbourhood the mode averages
    UINT flags;
    Target target;
};

class EyedropperPoint : public Eyedropper, public ::testing::WithParamInterface<PointCase> {};

TEST_P(EyedropperPoint, APressSamplesByTheModeIntoTheColourTheFlagsChoose) {
    const PointCase &c = GetParam();
    {
        mode(c.mode);
        event(1, 11, 13, c.flags);
        event(2, 11, 13, c.flags);
        const Rgb expected = around(11, 13, c.reach);
        EXPECT_EQ(rgb(editor->paintColour()),
                  c.target == Target::Paint ? std::optional(expected) : std::nullopt);
        EXPECT_EQ(rgb(editor->paperColour()),
                  c.target == Target::Paper ? std::optional(expected) : std::nullopt);
        EXPECT_EQ(rgb(editor->fillColour()),
                  c.target == Target::Fill ? std::optional(expected) : std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndFlags, EyedropperPoint,
    ::testing::Values(PointCase{0, 0, 0, Target::Paint}, PointCase{1, 1, 0, Target::Paint},
                      PointCase{2, 2, 0, Target::Paint}, PointCase{0, 0, 8, Target::Paper},
                      PointCase{1, 1, 4, Target::Fill}, PointCase{2, 2, 2, Target::Fill},
                      PointCase{1, 1, 12, Target::Paper}, // 8 wins over 4
                      PointCase{0, 0, 6, Target::Fill}));

TEST_F(Eyedropper, TheColourFollowsThePointerWhileTheButtonIsDown) {
    event(1, 3, 4);
    EXPECT_EQ(rgb(editor->paintColour()), pixel(3, 4));
    event(3, 20, 7);
    EXPECT_EQ(rgb(editor->paintColour()), pixel(20, 7));
    event(2, 20, 7);
    EXPECT_EQ(rgb(editor->paintColour()), pixel(20, 7));
}

TEST_F(Eyedropper, ANeighbourhoodAtTheEdgeAveragesThePixelsInsideTheImage) {
    mode(2);
    event(1, 0, 29);
    EXPECT_EQ(rgb(editor->paintColour()), average(0, 27, 2, 29));
}

TEST_F(Eyedropper, APressOutsideTheImageSetsNoColour) {
    event(1, 45, 10);
    event(2, 45, 10);
    noColours();
}

// ---- the rectangle average

struct RectCase {
    const char *what;
    LONG x0, y0, x1, y1; // press and release, image pixels
    LONG l, b, r, t;     // the rectangle averaged (cut to the image)
    LONG width, height;  // of the image made for it
};

class EyedropperRect : public Eyedropper, public ::testing::WithParamInterface<RectCase> {};

TEST_P(EyedropperRect, RectangleModeAveragesTheDraggedRectangleAtTheRelease) {
    const RectCase &c = GetParam();
    {
        SCOPED_TRACE(c.what);
        mode(3);
        editor->trace().clear();
        event(1, c.x0, c.y0, 4);
        event(3, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, 4);
        noColours(); // nothing while the rectangle is dragged
        event(2, c.x1, c.y1, 4);
        EXPECT_EQ(rgb(editor->fillColour()), average(c.l, c.b, c.r, c.t));
        auto made = editor->trace().calls("CreateImageLike");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0], "Services.CreateImageLike(ptr, " + std::to_string(c.width) + ", " +
                               std::to_string(c.height) + ")");
        EXPECT_EQ(editor->trace().count("CopyPixels"), 1u);
        EXPECT_EQ(TvxUtlWaitCursorDepth(), 0);
        EXPECT_EQ(TvxRipLiveImages(), liveImages) << "the image made for the average is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, EyedropperRect,
    ::testing::Values(RectCase{"a drag", 5, 12, 12, 8, 5, 8, 12, 12, 8, 5},
                      RectCase{"a click", 7, 9, 7, 9, 7, 9, 7, 9, 1, 1},
                      RectCase{"partly outside", 35, 25, 52, 41, 35, 25, 39, 29, 5, 5},
                      RectCase{"from outside on the left", -6, 3, 2, 0, 0, 0, 2, 3, 3, 4}));

TEST_F(Eyedropper, ARectangleOutsideTheImageSetsNoColourAndMakesNoImage) {
    mode(3);
    event(1, 45, 35);
    event(2, 60, 50);
    noColours();
    EXPECT_EQ(editor->trace().count("CreateImageLike"), 0u);
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 0);
}

TEST_F(Eyedropper, ACancelledRectangleSamplesNothingAndTheNextPressSamplesAgain) {
    mode(3);
    event(1, 4, 4);
    event(3, 9, 9);
    EXPECT_EQ(event(15, 9, 9), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    event(2, 9, 9);
    noColours();
    event(1, 6, 6);
    event(2, 8, 7);
    EXPECT_EQ(rgb(editor->paintColour()), average(6, 6, 8, 7));
}

// When the image for the average cannot be made: no colour, and the wait cursor is reset.
class EyedropperNoImage : public Eyedropper, public ::testing::WithParamInterface<bool> {};

TEST_P(EyedropperNoImage, AnImageThatCannotBeMadeSetsNoColour) {
    const bool scriptCreateFailure = GetParam();
    {
        mode(3);
        if (scriptCreateFailure)
            editor->script().set("CreateImageLike", 0);
        else
            editor->canvasState()->activeIndex = -1;
        event(1, 2, 2);
        event(2, 6, 6);
        noColours();
        EXPECT_EQ(TvxUtlWaitCursorDepth(), 0);
        EXPECT_EQ(TvxRipLiveImages(), liveImages);
    }
}

// CreateImageLike failing, or no active object to make the image like.
INSTANTIATE_TEST_SUITE_P(FailedCreationOrNoObject, EyedropperNoImage, ::testing::Bool());

// Pixels the canvas could not copy, or an average the host could not make, set no colour
// rather than the last one sampled.
TEST_F(Eyedropper, AFailedCopyOrAverageSetsNoColour) {
    for (const char *failing : {"CopyPixels", "AverageImageColor"}) {
        SCOPED_TRACE(failing);
        mode(0);
        event(1, 3, 3); // a colour sampled before: it must not come back
        event(2, 3, 3);
        editor->trace().clear();
        mode(3);
        editor->script().set(failing, 0, 1);
        event(1, 10, 10, 8);
        event(2, 14, 14, 8);
        EXPECT_FALSE(editor->paperColour());
        EXPECT_EQ(editor->trace().count("SetColor"), 0u);
        EXPECT_EQ(TvxUtlWaitCursorDepth(), 0);
        EXPECT_EQ(TvxRipLiveImages(), liveImages);
    }
}

TEST_F(Eyedropper, EndingTheViewMidDragErasesTheRectangleAndReleasesTheCapture) {
    mode(3);
    event(1, 4, 5);
    event(3, 9, 8);
    editor->trace().clear();
    tool->OnEndView();
    EXPECT_EQ(xorRects(), std::vector<std::string>{xor_rect(4, 5, 9, 8)});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(editor->trace().count("OnEndView"), 1u); // the base's
}

// A special canvas (mode 2, type 3 or 6) shows no square cursor and always averages the
// dragged rectangle.
class EyedropperSpecial : public Eyedropper, public ::testing::WithParamInterface<int> {};

TEST_P(EyedropperSpecial, ASpecialCanvasAveragesTheDraggedRectangleWithoutASquareCursor) {
    const int type = GetParam();
    {
        editor->canvasState()->canvasMode = 2;
        editor->canvasState()->imageType = type;
        editor->settingsState().cursorShape = -1;
        mode(1);
        EXPECT_EQ(tool->useXORCursor, 0);
        EXPECT_EQ(editor->settingsState().cursorShape, -1);
        event(1, 10, 10);
        event(3, 14, 12);
        noColours();
        event(2, 16, 13);
        EXPECT_EQ(rgb(editor->paintColour()), average(10, 10, 16, 13));
        EXPECT_EQ(xorRects().size(), 0u); // the rectangle is not drawn on a special canvas
    }
}

INSTANTIATE_TEST_SUITE_P(ImageTypes, EyedropperSpecial, ::testing::Values(3, 6));

// ---- the hover colour

TEST_F(Eyedropper, TheHoverColourGoesToPaintOrPaperOnRequest) {
    tool->SetPaintColor();
    noColours(); // nothing has been hovered yet
    event(0, 17, 21);
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 28789);
    // A failed press does not take the hover colour's validity away.
    event(1, 50, 50);
    event(2, 50, 50);
    noColours();
    tool->SetPaintColor();
    EXPECT_EQ(rgb(editor->paintColour()), pixel(17, 21));
    EXPECT_FALSE(editor->paperColour());
    event(0, 2, 3);
    tool->UpdateInfoLineTool(0);
    tool->SetPaperColor();
    EXPECT_EQ(rgb(editor->paperColour()), pixel(2, 3));
    EXPECT_EQ(rgb(editor->paintColour()), pixel(17, 21));
}

TEST_F(Eyedropper, NoHoverColourWhileTheStatusBarIsNotUpdated) {
    editor->script().set("IsUpdateStatusBar", 0);
    event(0, 17, 21);
    tool->UpdateInfoLineTool(0);
    EXPECT_EQ(editor->statusHint(), 0);
    tool->SetPaintColor();
    noColours();
}

TEST_F(Eyedropper, AMouseMoveShowsPointerFeedbackBeforeTheBase) {
    size_t before = editor->feedback().size();
    tool->OnMouseMove(0, CPoint(3, 4));
    ASSERT_EQ(editor->feedback().size(), before + 1);
    EXPECT_EQ(editor->feedback().back().kind, 1);
    EXPECT_EQ(editor->feedback().back().flag, 1);
    const auto &calls = editor->trace().entries();
    auto feedback = std::find_if(calls.begin(), calls.end(), [](const std::string &e) {
        return e.rfind("Services.ShowFeedback", 0) == 0;
    });
    auto base = std::find(calls.begin(), calls.end(), "CTool.OnMouseMove(0, (3, 4))");
    ASSERT_NE(feedback, calls.end());
    ASSERT_NE(base, calls.end());
    EXPECT_LT(feedback, base);
}

TEST_F(Eyedropper, TheContextMenuFollowsTheSettingsSwitch) {
    EXPECT_EQ(tool->OnContextMenu(0, 0), 1);
    editor->settingsState().contextMenuEnabled = 0;
    editor->services()->UpdateTools();
    EXPECT_EQ(tool->OnContextMenu(0, 0), 0);
    editor->settingsState().contextMenuEnabled = 1;
    tool->OnNewTool(editor->settings());
    EXPECT_EQ(tool->OnContextMenu(0, 0), 1);
}

// ---- the square cursor and the rectangle's feedback

TEST_F(Eyedropper, ModesOneAndTwoAskForTheSquareCursor) {
    struct CursorCase {
        int mode;
        int xor_, size;
    };
    const CursorCase cases[] = {{0, 0, -1}, {1, 1, 3}, {2, 1, 5}, {3, 0, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        auto &s = editor->settingsState();
        s.cursorShape = s.cursorSize = s.cursorSize2 = s.cursorPercent = -1;
        mode(c.mode);
        EXPECT_EQ(tool->useXORCursor, c.xor_);
        EXPECT_EQ(tool->symmetryXORCursor, c.xor_);
        EXPECT_EQ(s.cursorShape, c.xor_ ? 1 : -1);
        EXPECT_EQ(s.cursorSize, c.size);
        EXPECT_EQ(s.cursorSize2, c.size);
        EXPECT_EQ(s.cursorPercent, c.xor_ ? 100 : -1);
    }
}

TEST_F(Eyedropper, RectangleModeDrawsTheRectangleInXorThroughTheGesture) {
    mode(3);
    editor->trace().clear();
    EXPECT_EQ(event(1, 4, 5), 1);
    EXPECT_EQ(xorRects(), std::vector<std::string>{xor_rect(4, 5, 4, 5)});
    editor->trace().clear();
    EXPECT_EQ(event(3, 9, 8), 1);
    EXPECT_EQ(xorRects(), (std::vector<std::string>{xor_rect(4, 5, 4, 5), xor_rect(4, 5, 9, 8)}));
    editor->trace().clear();
    tool->HideToolUI();
    tool->ShowToolUI();
    EXPECT_EQ(xorRects(), (std::vector<std::string>{xor_rect(4, 5, 9, 8), xor_rect(4, 5, 9, 8)}));
    editor->trace().clear();
    EXPECT_EQ(event(15, 9, 8), 1);
    EXPECT_EQ(xorRects(), std::vector<std::string>{xor_rect(4, 5, 9, 8)});
    EXPECT_EQ(GetCapture(), nullptr);
    editor->trace().clear();
    EXPECT_EQ(event(15, 9, 8), 1); // a second cancel erases nothing
    tool->HideToolUI();            // nor does hiding a cancelled rectangle
    EXPECT_TRUE(xorRects().empty());
    EXPECT_EQ(event(2, 9, 8), 1);
    EXPECT_TRUE(xorRects().empty()); // the capture is gone: nothing to erase
    EXPECT_EQ(event(7, 9, 8), 0);
}

TEST_F(Eyedropper, AReleaseWithTheCaptureErasesTheRectangle) {
    mode(3);
    event(1, 4, 5);
    event(3, 9, 8);
    editor->trace().clear();
    EXPECT_EQ(event(2, 10, 8), 1);
    EXPECT_EQ(xorRects(), std::vector<std::string>{xor_rect(4, 5, 10, 8)});
    EXPECT_EQ(tool->buttonDown, 0);
}

TEST_F(Eyedropper, OtherModesTakeOnlyThePressAndTheRelease) {
    const std::pair<int, int> codes[] = {{1, 1}, {3, 0}, {15, 0}, {2, 1}};
    for (auto [code, result] : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(event(code, 5, 5), result);
    }
    EXPECT_TRUE(xorRects().empty());
}

// ---- the component's commands

class EyedropperCommands : public Eyedropper {};

struct ExecuteCase {
    int command;
    int result;
    int modeAfter; // the settings' sample mode afterwards (it starts at 2)
    bool updatesTools;
};

TEST_F(EyedropperCommands, ExecuteCommandSwitchesTheSampleMode) {
    const ExecuteCase cases[] = {
        {50000, 0, 0, true},  {50001, 0, 1, true},  {50002, 0, 2, true},  {50003, 0, 3, true},
        {50004, 1, 2, false}, {50005, 1, 2, false}, {34520, 1, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        editor->settingsState().sampleMode = 2;
        editor->trace().clear();
        EXPECT_EQ(component()->ExecuteCommand(c.command, 0), c.result);
        EXPECT_EQ(editor->settingsState().sampleMode, c.modeAfter);
        EXPECT_EQ(editor->trace().count("UpdateTools"), c.updatesTools ? 1u : 0u);
        EXPECT_EQ(editor->currentToolCommand(), kEyedropper);
    }
}

using TintpickWithoutTool = TintpickTest;

TEST_F(TintpickWithoutTool, TheModeCommandsChangeNothing) {
    editor->settingsState().sampleMode = 2;
    EXPECT_EQ(component()->ExecuteCommand(50001, 0), 0);
    EXPECT_EQ(editor->settingsState().sampleMode, 2);
    EXPECT_EQ(editor->trace().count("SetSampleMode"), 0u);
    EXPECT_EQ(editor->trace().count("UpdateTools"), 0u);
    tvx::hosts::CommandState state = editor->updateCommand(50002);
    EXPECT_EQ(state.result, 0);
    EXPECT_TRUE(state.checkCalled);
    EXPECT_EQ(state.checked, 0);
}

struct UpdateCase {
    int command;
    int result;
    bool checkCalled;
    int checked;
};

TEST_F(EyedropperCommands, UpdateCommandChecksTheCurrentModeAndTheTool) {
    editor->settingsState().sampleMode = 1;
    const UpdateCase cases[] = {
        {50000, 0, true, 0}, {50001, 0, true, 1},  {50002, 0, true, 0},  {50003, 0, true, 0},
        {34514, 0, true, 1}, {50004, 1, false, 0}, {50005, 1, false, 0}, {30117, 1, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        tvx::hosts::CommandState state = editor->updateCommand(c.command);
        EXPECT_EQ(state.result, c.result);
        EXPECT_EQ(state.checkCalled, c.checkCalled);
        if (c.checkCalled) {
            EXPECT_EQ(state.checked, c.checked);
        }
    }
    EXPECT_EQ(editor->settingsState().sampleMode, 1);
}

TEST_F(EyedropperCommands, TheToolItemIsDisabledWhileTheSwitchIsLocked) {
    editor->toolSwitchLocked = true;
    tvx::hosts::CommandState locked = editor->updateCommand(34514);
    EXPECT_EQ(locked.result, 0);
    EXPECT_TRUE(locked.enableCalled);
    EXPECT_FALSE(locked.enabled);
    editor->toolSwitchLocked = false;
    tvx::hosts::CommandState open = editor->updateCommand(34514);
    EXPECT_TRUE(open.enabled);
    EXPECT_EQ(open.checked, 1);
}

// While the switch is locked under another tool, the eyedropper's item keeps no check mark from
// the time it was current.
TEST_F(EyedropperCommands, TheToolItemLosesItsCheckMarkWhileLockedUnderAnotherTool) {
    ASSERT_EQ(editor->updateCommand(kEyedropper).checked, 1);
    ASSERT_EQ(editor->itemFor(kEyedropper)->GetChecked(), 1);
    ASSERT_EQ(editor->executeCommand(34508), 0); // nodix's path tool
    editor->toolSwitchLocked = true;
    tvx::hosts::CommandState locked = editor->updateCommand(kEyedropper);
    EXPECT_EQ(locked.result, 0);
    EXPECT_FALSE(locked.enabled);
    EXPECT_TRUE(locked.checkCalled);
    EXPECT_EQ(locked.checked, 0);
    EXPECT_EQ(editor->itemFor(kEyedropper)->GetChecked(), 0);
}

// The tool item's refresh puts the mode back to 0 on such a canvas as the mode items' do.
TEST_F(EyedropperCommands, TheToolItemResetsTheModeOnACanvasOfKindSix) {
    editor->canvasState()->imageKind = 6;
    editor->settingsState().sampleMode = 1;
    tvx::hosts::CommandState state = editor->updateCommand(kEyedropper);
    EXPECT_EQ(state.result, 0);
    EXPECT_EQ(state.checked, 1);
    EXPECT_EQ(editor->settingsState().sampleMode, 0);
}

// On a canvas that samples single pixels only, a mode other than 0 goes back to 0 (the item
// shows the mode read before), unless the canvas is locked.
TEST_F(EyedropperCommands, ACanvasOfKindSixResetsTheModeToZero) {
    struct KindCase {
        const char *what;
        int kind, canvasMode, type, locked;
        int modeAfter;
    };
    const KindCase cases[] = {
        {"kind 6", 6, 0, -1, 0, 0},
        {"mode 2 with type 6", -1, 2, 6, 0, 0},
        {"mode 2 with type 3", -1, 2, 3, 0, 1},
        {"kind 6, locked", 6, 0, -1, 1, 1},
        {"an RGB image", -1, 0, -1, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &canvas = *editor->canvasState();
        canvas.imageKind = c.kind, canvas.canvasMode = c.canvasMode, canvas.imageType = c.type;
        canvas.locked = c.locked;
        editor->settingsState().sampleMode = 1;
        tvx::hosts::CommandState state = editor->updateCommand(50001);
        EXPECT_EQ(state.checked, 1);
        EXPECT_EQ(editor->settingsState().sampleMode, c.modeAfter);
    }
}

TEST_F(EyedropperCommands, TheItemsAreTheToolBoxButtonAndFourRadioTextButtons) {
    const int commands[] = {34514, 50000, 50001, 50002, 50003};
    ASSERT_EQ(tintpick->items.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(commands[i]);
        const ToolBarItemRecord &r = tintpick->items[i];
        EXPECT_EQ(r.command, commands[i]);
        EXPECT_EQ(r.words[0], int(i)); // the value column: 0, then 1 to 4
        EXPECT_STREQ(r.owner, "Tintpick");
        WCmnUI_UIItem *item = editor->itemFor(commands[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->GetKindName(), i == 0 ? "tool-box button" : "radio text button");
        if (i > 0) {
            auto *radio = dynamic_cast<CBriselTBRadioTextButton *>(item);
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->GetValue(), int(i));
            // tintpick carries the factory and exports it by name, so it binds where the
            // host's own does.
            EXPECT_EQ(r.factory, &CBriselTBRadioTextButton::__ConstructItem);
        }
    }
    // The mode items follow the settings when the tools are updated.
    ASSERT_NO_FATAL_FAILURE(mode(2));
    EXPECT_EQ(editor->itemFor(50002)->GetChecked(), 1);
    EXPECT_EQ(editor->itemFor(50001)->GetChecked(), 0);
}

// The host's own tools (34501, 34509) are checked by the host while current; the eyedropper
// only takes the check marks away from commands that are not its own.
TEST_F(EditorTest, TheHostChecksItsOwnToolWhileItIsCurrent) {
    ASSERT_EQ(editor->registerPlugin(tintpick_module()), S_OK);
    ASSERT_TRUE(list_pickwell());
    ASSERT_EQ(editor->loadComponents(), 1);
    ASSERT_TRUE(editor->newDocument(20, 20, 96.0));
    ASSERT_EQ(editor->executeCommand(34509), 0);
    EXPECT_EQ(editor->updateCommand(34509).checked, 1);
    tvx::hosts::CommandState other = editor->updateCommand(34501);
    EXPECT_TRUE(other.checkCalled);
    EXPECT_EQ(other.checked, 0);
    EXPECT_EQ(editor->updateCommand(34514).checked, 0);
    tvx::hosts::CommandState host = editor->updateCommand(30117);
    EXPECT_EQ(host.result, 1);
    EXPECT_TRUE(host.checkCalled); // the eyedropper took the check mark away
    EXPECT_EQ(host.checked, 0);
    ASSERT_EQ(editor->executeCommand(34514), 0);
    EXPECT_EQ(editor->updateCommand(34509).checked, 0);
    EXPECT_EQ(editor->updateCommand(34514).checked, 1);
}

} // namespace
} // namespace toolplugins_test
