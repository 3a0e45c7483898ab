// Painting on update after invalidation, minimised windows, window icons, and the drawing and
// help calls that are recorded.
#include <vector>

#include "tvxplat/testing.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace {

// Drives one small window through painting_proc and checks when it is painted, how it behaves
// minimised, and which icon and help calls are recorded. The procedure counts paints and keeps the
// last erase flag in globals that the tests read; SetUp zeroes the count before the window exists.
// UpdateWindow delivers WM_PAINT before it returns, so a test can check the result on the next
// line. TearDown resets the UI first and then unregisters the class.
int paints = 0;
BOOL erased = FALSE;

LRESULT CALLBACK painting_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT)
        return DefWindowProcA(h, msg, wp, lp);
    ++paints;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    erased = ps.fErase;
    // The centre is taken from the painted area, so the icon test invalidates the whole window: a
    // rectangle up to 40, 30 gives 20, 15.
    if (IsIconic(h))
        DrawIcon(dc, ps.rcPaint.right / 2, ps.rcPaint.bottom / 2,
                 reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_BIG, 0)));
    EndPaint(h, &ps);
    return 0;
}

class Painting : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        paints = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = painting_proc;
        wc.lpszClassName = "TvxPainting";
        RegisterClassA(&wc);
        h_ = CreateWindowExA(0, "TvxPainting", "p", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 40, 30,
                             nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        tvx::ui::reset();
        UnregisterClassA("TvxPainting", nullptr);
        PlatformTest::TearDown();
    }
    HWND h_ = nullptr;
};

TEST_F(Painting, UpdatePaintsOnlyWhatWasInvalidated) {
    EXPECT_TRUE(UpdateWindow(h_));
    EXPECT_EQ(paints, 0) << "nothing was invalidated";
    EXPECT_TRUE(InvalidateRect(h_, nullptr, TRUE));
    EXPECT_TRUE(UpdateWindow(h_));
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(erased);
    UpdateWindow(h_);
    EXPECT_EQ(paints, 1) << "BeginPaint validated the window";
    EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(uintptr_t(0x777))));
}

TEST_F(Painting, MinimisedWindowPaintsItsIconCentred) {
    HICON big = LoadIconA(nullptr, MAKEINTRESOURCEA(133));
    HICON small = LoadIconA(nullptr, MAKEINTRESOURCEA(134));
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(133)), big) << "one handle per icon";
    // Both sizes start without an icon, so the first two calls answer 0; the third sets the same
    // icon again to get the earlier handle back.
    EXPECT_EQ(SendMessageA(h_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageA(h_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageA(h_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)),
              reinterpret_cast<LRESULT>(big))
        << "the previous icon of that size";
    EXPECT_EQ(SendMessageA(h_, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_TRUE(SendMessageA(h_, WM_ICONERASEBKGND, 0, 0));

    struct Show {
        int command;
        BOOL iconic;
    };
    // The comma operator drops ShowWindow's result and yields IsIconic after it. The cases run on
    // one window in sequence: SW_SHOW leaves a minimised window minimised, and of these commands
    // only SW_RESTORE opens it again.
    for (Show s : {Show{SW_SHOW, FALSE}, Show{SW_MINIMIZE, TRUE}, Show{SW_SHOW, TRUE},
                   Show{SW_RESTORE, FALSE}, Show{SW_SHOWMINIMIZED, TRUE}, Show{SW_RESTORE, FALSE}})
        EXPECT_EQ((ShowWindow(h_, s.command), IsIconic(h_)), s.iconic) << "after " << s.command;

    ShowWindow(h_, SW_MINIMIZE);
    InvalidateRect(h_, nullptr, TRUE);
    UpdateWindow(h_);
    std::vector<TvxIconDraw> icons = tvx::ui::drawn_icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].icon, big);
    EXPECT_EQ(icons[0].x, 20);
    EXPECT_EQ(icons[0].y, 15);
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, big)) << "no DC";
    EXPECT_EQ(tvx::ui::drawn_icons().size(), 1u) << "a refused draw is not recorded";
}

TEST_F(Painting, HelpCallsAreRecordedUntilReset) {
    EXPECT_TRUE(WinHelpA(h_, nullptr, HELP_QUIT, 0));
    EXPECT_TRUE(WinHelpA(h_, "x.hlp", HELP_CONTEXT, 42));
    std::vector<TvxHelpCall> calls = tvx::ui::help_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, UINT(HELP_QUIT));
    EXPECT_EQ(calls[0].window, h_);
    EXPECT_EQ(calls[1].file, "x.hlp");
    EXPECT_EQ(calls[1].data, 42u);
    // TearDown resets once more, so a second reset in a row has to be harmless.
    tvx::ui::reset();
    EXPECT_TRUE(tvx::ui::help_calls().empty());
}

} // namespace
