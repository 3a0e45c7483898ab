// A small pick tool over a rectangle, current in the editor on a 200 x 200 image at 100 dpi, for
// the tests of the pick tools' base.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hosts/bitmap_editor.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_tool.h"
#include "plugin_fixture.h"
#include "tvxplat/ui.h"
#include "win32/winuser.h"

namespace toolplugins_test {

// Picks a rectangle of image pixels (top the larger y); every operation that the base leaves to
// the tools is logged by name.
class RectPickTool final : public CPickwell {
public:
    std::optional<RECT> picked = RECT{50, 149, 149, 50};
    std::vector<std::string> log;
    bool floating = false;
    bool marqueeOutside = false; // a press off the rectangle draws a rubber band

    int GetPickBounds(RECT *out) override {
        if (!picked)
            return 0;
        *out = *picked;
        return 1;
    }
    int HitTestPicked(LONG x, LONG y) override {
        return picked && x >= picked->left && x <= picked->right && y >= picked->bottom &&
               y <= picked->top;
    }
    int CanTransform() override { return picked ? 1 : 0; }
    // Like the real tools: what already floats cannot begin to float again.
    int BeginTransform() override {
        if (floating)
            return 0;
        floating = true;
        return note("BeginTransform", 1);
    }
    void EndTransform() override {
        floating = false;
        note("EndTransform");
    }
    void CancelPending() override {
        note("CancelPending");
        transformPending = 0;
    }
    int CanApply() override { return 1; }
    void ApplyBegin() override { note("ApplyBegin"); }
    void CommitMoveTo(bool copy) override {
        note(copy ? "CommitMoveTo(copy)" : "CommitMoveTo");
        if (!picked)
            return;
        picked->left += moveOffset.x;
        picked->right += moveOffset.x;
        picked->top += moveOffset.y;
        picked->bottom += moveOffset.y;
    }
    int ApplyTransform() override { return note("ApplyTransform", 1); }
    int ApplyMatrix() override { return note("ApplyMatrix", 1); }
    RIMAGE *GetGhostImage() override {
        if (!picked)
            return nullptr;
        RIMAGE *image = RIPCreateImageEx(RIP_IMAGE_BW, picked->right - picked->left + 1,
                                         picked->top - picked->bottom + 1, nullptr);
        if (image)
            RIPMemsetData(image, 0xFF);
        return image;
    }
    void EnterAction() override { note("EnterAction"); }
    void MoveDragStep() override { note("MoveDragStep"); }
    // Guidelines first, then the handles, then the rectangle itself.
    tagE_PCKACTION HitTest(void **object) override {
        tagE_PCKACTION hit = CPickwell::HitTest(object);
        if (hit != PCK_NONE)
            return hit;
        hit = HitTestHandleSet(startView, &handleIndex);
        if (hit != PCK_NONE)
            return hit;
        if (HitTestPicked(startImage.x, startImage.y))
            return PCK_INSIDE;
        return marqueeOutside ? PCK_MARQUEE : PCK_NONE;
    }
    void EndDrawTool() override {
        CTool::EndDrawTool();
        EndGesture();
    }

    // What the tests read.
    tagE_PCKACTION currentAction() const { return action; }
    int mode() const { return handleMode; }
    int pending() const { return transformPending; }
    void setPending(int pending) { transformPending = pending; }
    int leaving() const { return leavePending; }
    int index() const { return handleIndex; }
    POINT offset() const { return moveOffset; }
    int guideline() const { return guidelineIndex; }
    RECT rubber() const { return rubberRect; }
    POINT start() const { return startView; }
    int scrolledFlag() const { return scrolled; }
    const MATRIX &matrix() const { return transformMatrix; }
    const POINT *corners() const { return outline; }
    int rollup(tagE_PCKACTION a, const MATRIX &m) { return ApplyRollup(a, m); }
    int ghostAlive() const { return ghostImage || ghostSource ? 1 : 0; }
    size_t count(const std::string &entry) const {
        return size_t(std::count(log.begin(), log.end(), entry));
    }

private:
    int note(const char *entry, int result = 0) {
        log.emplace_back(entry);
        return result;
    }
};

constexpr int kPickCommand = 34600;
constexpr LONG kImageSize = 200;

// The rectangle tool current on a 200 x 200 image at 100 dpi, zoom 1: image pixel (x, y) is view
// point (x, 199 - y). The picked rectangle runs from (50, 50) to (149, 149).
class PickToolTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(editor->newDocument(kImageSize, kImageSize, 100.0));
        restart();
    }
    void TearDown() override {
        for (int vk : {VK_SHIFT, VK_CONTROL, int('D')})
            tvx::ui::set_key_state(vk, false);
        EditorTest::TearDown();
    }
    // A fresh tool, current and on the view.
    void restart() {
        tool = new RectPickTool;
        editor->services()->SelectTool(kPickCommand, tool);
        ASSERT_EQ(editor->currentTool(), static_cast<ITool *>(tool));
        editor->trace().clear();
    }
    static POINT view(LONG x, LONG y) { return POINT{x, kImageSize - 1 - y}; }
    int event(int code, LONG x, LONG y, int repeat = 1) {
        return editor->sendToolEvent(code, view(x, y), 0, repeat);
    }
    void press(LONG x, LONG y) { event(1, x, y); }
    void release(LONG x, LONG y) { event(2, x, y); }
    void click(LONG x, LONG y) {
        press(x, y);
        release(x, y);
    }
    void drag(LONG x0, LONG y0, LONG x1, LONG y1) {
        press(x0, y0);
        event(3, x1, y1);
        release(x1, y1);
    }
    // The handle mode of a settings' transform kind, through a reset of the tool.
    void handleKind(int kind) {
        editor->settingsState().transformKind = kind;
        tool->OnResetTool(editor->settings());
    }
    // A guideline at an image pixel, in millionths of an inch at 100 dpi.
    void addGuideline(bool horizontal, LONG pixel, int selected = 0) {
        tvx::hosts::GuidelineState g;
        g.horizontal = horizontal ? 1 : 0;
        g.position = horizontal ? POINT{0, pixel * 10000} : POINT{pixel * 10000, 0};
        g.selected = selected;
        editor->guidelines()->lines.push_back(g);
    }
    std::optional<int> cursorNumber() const { return editor->hostCursorNumber(GetCursor()); }
    // The cursor an idle pointer gets at an image point.
    HCURSOR idleCursor(LONG x, LONG y) {
        SetCursor(nullptr);
        tool->MouseMoveOnIdle(view(x, y));
        return GetCursor();
    }

    RectPickTool *tool = nullptr;
};

} // namespace toolplugins_test
