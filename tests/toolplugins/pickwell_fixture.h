// pickwell.so listed in the component list and loaded by the editor, with a 200 x 200 document
// at zoom 1 (image (x, y) is view (x, 199 - y)), for the tests of its two tools.
#pragma once

#include <vector>

#include "hosts/bitmap_editor.h"
#include "hosts/tool.h"
#include "hosts/view.h"
#include "plugin_fixture.h"
#include "registration.h"
#include "tvxplat/clock.h"
#include "tvxplat/ui.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace toolplugins_test {

constexpr int kMaskTool = 34509;
constexpr int kObjectTool = 34501;
constexpr LONG kImage = 200;

// Writes pickwell's entry in the component list, as an installer would: pickwell registers
// nothing itself.
inline bool list_pickwell() {
    HMODULE module = LoadLibraryA(PICKWELL_MODULE);
    if (!module)
        return false;
    toolframe::Registration entry = {"Tavix.Pickwell", "{5F1C0A52-6B1E-4C7A-9D3E-2A8F4B6C7D10}",
                                     "Pickwell", "1", false};
    int written = toolframe::RegisterComponent(module, entry);
    FreeLibrary(module);
    return written == 1;
}

class PickwellEditor : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(list_pickwell());
        ASSERT_EQ(editor->loadComponents(), 0) << "pickwell has no component";
        ASSERT_EQ(editor->toolModuleCount(), 1);
        ASSERT_TRUE(editor->newDocument(kImage, kImage, 100.0));
    }
    void TearDown() override {
        for (int vk : {VK_CONTROL, VK_SHIFT, VK_MENU})
            tvx::ui::set_key_state(vk, false);
        TvxKernelSetTickCount(-1);
        EditorTest::TearDown();
    }
    static POINT view(LONG x, LONG y) { return POINT{x, kImage - 1 - y}; }
    int event(int code, LONG x, LONG y, UINT mode = 0) {
        return editor->sendToolEvent(code, view(x, y), mode);
    }
    void click(LONG x, LONG y, UINT mode = 0) {
        event(1, x, y, mode);
        event(2, x, y, mode);
    }
    void drag(LONG x0, LONG y0, LONG x1, LONG y1) {
        event(1, x0, y0);
        event(3, x1, y1);
        event(2, x1, y1);
    }
    void handleKind(int kind) {
        editor->settingsState().transformKind = kind;
        editor->services()->UpdateTools();
    }
    CTool *tool() const { return dynamic_cast<CTool *>(editor->currentTool()); }
    tvx::hosts::CanvasState &canvas() { return *editor->canvasState(); }
};

} // namespace toolplugins_test
