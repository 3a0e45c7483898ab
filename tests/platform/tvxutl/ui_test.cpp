// The fatal-error report, the wait cursor and the list bitmap caches.
#include <gtest/gtest.h>

#include <cstdint>

#include "tvxplat/msgbox.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/uimisc.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

// Two list bitmaps of this test program: a 40-byte DIB header of 120 x 24 and one of 241 x -6
// (top-down), each followed by a little pixel data.
const uint8_t kStrip[] = {40, 0, 0, 0, 120, 0, 0, 0, 24, 0, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0,
                          0,  0, 0, 0, 0,   0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kBar[] = {40, 0, 0, 0, 241, 0, 0, 0, 0xFA, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0, 0, 0, 0, 0,
                        0,  0, 0, 0, 0,   0, 0, 0, 0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kBroken[] = {40, 0, 0, 0, 0, 0};

const TvxBlobResource kBlobs[] = {
    {{2, nullptr}, {1, nullptr}, kStrip, sizeof kStrip},
    {{2, nullptr}, {2, nullptr}, kBar, sizeof kBar},
    {{2, nullptr}, {3, nullptr}, kBroken, sizeof kBroken},
};
const TvxModuleResources kTables = {nullptr, 0, kBlobs, 3, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

class UiServices : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        TvxUtlResetRecords();
    }
};

TEST_F(UiServices, FatalErrorIsRecordedAndShownInAStopBox) {
    UIMSG_FatalError(1000, "Nodix", 212, "Nodix DLL", 1);
    auto errors = tvx::utl::fatal_errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 1000);
    EXPECT_EQ(errors[0].unit, "Nodix");
    EXPECT_EQ(errors[0].line, 212);
    EXPECT_EQ(errors[0].moduleText, "Nodix DLL");
    EXPECT_EQ(errors[0].flags, 1);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Nodix DLL");
    EXPECT_NE(boxes[0].text.find("1000"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("Nodix, line 212"), std::string::npos);
    EXPECT_EQ(boxes[0].style & MB_ICONSTOP, MB_ICONSTOP);
}

TEST_F(UiServices, FatalErrorToleratesMissingTexts) {
    UIMSG_FatalError(7, nullptr, 0, nullptr, 0);
    ASSERT_EQ(tvx::utl::fatal_errors().size(), 1u);
    EXPECT_EQ(tvx::message_boxes().size(), 1u);
}

TEST_F(UiServices, WaitCursorNestsAndRestoresTheCursorShownBefore) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    SetCursor(arrow);
    UICUR_SetWaitCursor();
    UICUR_SetWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 2);
    UICUR_ResetWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 1);
    UICUR_ResetWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    UICUR_ResetWaitCursor(); // one reset too many changes nothing
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 0);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(UiServices, BitmapCacheNeedsBothListBitmaps) {
    HMODULE self = TvxModuleFromAddress(kStrip);
    size_t before = TvxUtlLiveBitmapCaches();
    int cache = BMBInit(self);
    ASSERT_GT(cache, 0);
    int second = BMBInit(self);
    EXPECT_NE(second, cache);
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), before + 2);
    EXPECT_TRUE(BMBShutdown(cache));
    EXPECT_FALSE(BMBShutdown(cache));
    EXPECT_TRUE(BMBShutdown(second));
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), before);

    EXPECT_EQ(BMBInit(nullptr), 0);
    HMODULE library = GetModuleHandleA("tvxutl"); // has no bitmaps
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(BMBInit(library), 0);
}

} // namespace
