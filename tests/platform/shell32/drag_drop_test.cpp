// Files dropped on a window by a simulated user, read back through the drop handle.
#include <string>
#include <vector>

#include "tests/platform/window_fixture.h"
#include "tvxplat/testing.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace {

// The files each drop brought, in order.
std::vector<std::string> log_lines;
LRESULT CALLBACK drop_target_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wp);
        UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            char name[MAX_PATH];
            DragQueryFileA(drop, i, name, sizeof name);
            log_lines.push_back(std::string("drop:") + name);
        }
        DragFinish(drop);
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// A window of a class that logs what is dropped on it.
class Windows : public tvx::testing::WindowClassTest<drop_target_proc> {
protected:
    void SetUp() override {
        WindowClassTest::SetUp();
        log_lines.clear();
    }
};

TEST_F(Windows, ScriptedDropOfTwoFiles) {
    HWND h = make();
    tvx::ui::drop_files(h, {"C:\\a.csc"}, POINT{1, 1});
    EXPECT_TRUE(log_lines.empty()) << "a window must accept files first";
    DragAcceptFiles(h, TRUE);
    tvx::ui::drop_files(h, {"C:\\a.csc", "/tmp/b.csc"}, POINT{1, 1});
    EXPECT_EQ(log_lines, (std::vector<std::string>{"drop:C:\\a.csc", "drop:/tmp/b.csc"}));
}

} // namespace
