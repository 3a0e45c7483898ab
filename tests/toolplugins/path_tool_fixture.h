// The path tool current on a small image, for the tests that drive it through the editor.
#pragma once

#include <optional>

#include "hosts/tool.h"
#include "hosts/view.h"
#include "plugin_fixture.h"
#include "tvxplat/ui.h"
#include "tvxplat/utl_testing.h"
#include "win32/winuser.h"

namespace toolplugins_test {

using tvx::hosts::PathState;

constexpr int kShape = 350, kBezier = 351, kFreehand = 398;
constexpr LONG kSize = 200;    // image pixels each way
constexpr double kDpi = 100.0; // so one pixel is 10000 path units
constexpr LONG kUnits = 10000;

// The path tool current on a 200 x 200 image at 100 dpi, shown at zoom 1: image pixel (x, y) is
// view point (x, 199 - y).
class PathTool : public NodixTest {
protected:
    void SetUp() override {
        NodixTest::SetUp();
        ASSERT_TRUE(editor->newDocument(kSize, kSize, kDpi));
        ASSERT_EQ(editor->executeCommand(34508), 0);
        tool = dynamic_cast<CTool *>(editor->currentTool());
        ASSERT_NE(tool, nullptr);
        TvxUtlResetRecords();
        tvx::ui::reset_beep_count();
        editor->trace().clear();
    }

    static POINT view(LONG x, LONG y) { return POINT{x, kSize - 1 - y}; }
    void state(int s) { editor->canvasState()->editState = s; }
    PathState &path() {
        auto &p = editor->canvasState()->path;
        if (!p)
            p.emplace();
        return *p;
    }
    // Nodes given in image pixels.
    void addNode(LONG x, LONG y, BYTE type) { path().append(POINT{x * kUnits, y * kUnits}, type); }
    void openTriangle() {
        addNode(20, 20, RIP_NODE_MOVE);
        addNode(100, 20, RIP_NODE_LINE);
        addNode(60, 90, RIP_NODE_LINE);
    }

    int event(int code, LONG x, LONG y, UINT mode = 0) {
        return editor->sendToolEvent(code, view(x, y), mode);
    }
    void click(LONG x, LONG y, UINT mode = 0) {
        event(1, x, y, mode);
        event(2, x, y, mode);
    }
    void dragFromTo(LONG x0, LONG y0, LONG x1, LONG y1, UINT mode = 0) {
        event(1, x0, y0, mode);
        event(3, x1, y1, mode);
        event(2, x1, y1, mode);
    }
    std::optional<int> cursor() const { return editor->hostCursorNumber(GetCursor()); }
    std::optional<int> hover(LONG x, LONG y) {
        SetCursor(nullptr);
        event(23, x, y);
        return cursor();
    }
    POINT pixelsOf(int node) {
        const POINT &p = path().points[size_t(node)];
        return POINT{p.x / kUnits, p.y / kUnits};
    }
    BYTE kindOf(int node) { return RIP_NODE_KIND(path().types[size_t(node)]); }

    CTool *tool = nullptr;
};

} // namespace toolplugins_test
