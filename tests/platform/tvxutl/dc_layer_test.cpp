// The utility library's DC layer: its records over Windows DCs, the use count, the compatibility
// mode, the pass-through calls, and heights and widths through the mapping mode.
#include "tvxplat/testing.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/cgi.h"
#include "win32/windows.h"

namespace {

// Runs the Cgi calls on real Windows DCs and compares them with what GDI does. A record comes from
// CgiGetDC, CgiCreateIC or CgiCreateCompatibleDC, is passed to the other calls, and is given back
// through CgiReleaseDC or CgiDeleteDC to match. The live count shows whether records are given
// back. The use count is state outside the records, so its test first brings it to a known value,
// and the compatibility mode returns to its default when the root is set.
class DcLayerTest : public tvx::testing::PlatformTest {};

TEST_F(DcLayerTest, InitializeAndShutdownAreCountedAndNeverGoBelowZero) {
    // Drains any uses already counted, so the numbers below start from zero.
    while (TvxCgiInitializeCount() > 0)
        CgiShutdown();
    EXPECT_TRUE(CgiInitialize());
    EXPECT_TRUE(CgiInitialize());
    EXPECT_EQ(TvxCgiInitializeCount(), 2);
    CgiShutdown();
    CgiShutdown();
    // One shutdown more than there were starts. If the count fell to -1, the next start would give
    // 0 instead of 1.
    CgiShutdown();
    EXPECT_EQ(TvxCgiInitializeCount(), 0);
    EXPECT_TRUE(CgiInitialize());
    EXPECT_EQ(TvxCgiInitializeCount(), 1);
    CgiShutdown();
}

TEST_F(DcLayerTest, TheCompatibilityModeIsTwoUnlessATestSetsIt) {
    EXPECT_EQ(CgiGetCompatibilityMode(), 2);
    TvxCgiSetCompatibilityMode(0);
    EXPECT_EQ(CgiGetCompatibilityMode(), 0);
    TvxSetRoot(root().c_str());
    EXPECT_EQ(CgiGetCompatibilityMode(), 2);
}

TEST_F(DcLayerTest, RecordsBeginWithTheirWindowsDc) {
    // Later counts are compared with this baseline, so records that already exist do not matter.
    size_t live = TvxCgiLiveDCs();
    LPCGIDC screen = CgiGetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // Reads the start of the record as an HDC. This holds only while hdc is the first member of
    // the record.
    HDC hdc = *reinterpret_cast<HDC *>(screen);
    EXPECT_EQ(hdc, screen->hdc);
    EXPECT_EQ(GetObjectType(hdc), DWORD(OBJ_DC));
    EXPECT_EQ(CgiGetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(CgiGetDeviceCaps(screen, LOGPIXELSY), 96);

    LPCGIDC info = CgiCreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(GetObjectType(info->hdc), DWORD(OBJ_DC));
    LPCGIDC memory = CgiCreateCompatibleDC(screen);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GetObjectType(memory->hdc), DWORD(OBJ_MEMDC));
    LPCGIDC loose = CgiCreateCompatibleDC(nullptr);
    ASSERT_NE(loose, nullptr);
    // A refused request adds no record, so the count grows by four: screen, info, memory and
    // loose.
    EXPECT_EQ(CgiCreateIC("PRINTER", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(TvxCgiLiveDCs(), live + 4);

    // The handles are copied first because the records must not be read once deleted.
    // GetObjectType then gives 0, which shows that the Windows DC went with its record.
    HDC info_hdc = info->hdc, memory_hdc = memory->hdc;
    EXPECT_TRUE(CgiDeleteDC(info));
    EXPECT_TRUE(CgiDeleteDC(memory));
    EXPECT_TRUE(CgiDeleteDC(loose));
    EXPECT_EQ(GetObjectType(info_hdc), 0u);
    EXPECT_EQ(GetObjectType(memory_hdc), 0u);
    EXPECT_EQ(CgiReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetObjectType(hdc), 0u);
    EXPECT_EQ(TvxCgiLiveDCs(), live);

    EXPECT_FALSE(CgiDeleteDC(nullptr));
    EXPECT_EQ(CgiReleaseDC(nullptr, nullptr), 0);
    EXPECT_EQ(TvxCgiLiveDCs(), live);
    EXPECT_EQ(CgiGetDeviceCaps(nullptr, TECHNOLOGY), 0);
}

TEST_F(DcLayerTest, CallsActLikeTheGdiCallsOfTheirNames) {
    LPCGIDC dc = CgiGetDC(nullptr);
    // The call returns the previous mode. The mode has to change first because GDI ignores extents
    // set in MM_TEXT.
    EXPECT_EQ(CgiSetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(CgiGetMapMode(dc), MM_ANISOTROPIC);
    SIZE previous{};
    EXPECT_TRUE(CgiSetWindowExt(dc, 100, 200, &previous));
    EXPECT_EQ(previous.cx, 1);
    EXPECT_TRUE(CgiSetViewportExt(dc, 50, 50, nullptr));
    // A zero extent is refused and the earlier 50 stays, as the later check of v.cx shows.
    EXPECT_FALSE(CgiSetViewportExt(dc, 0, 50, nullptr));
    EXPECT_TRUE(CgiSetWindowOrg(dc, 10, 20, nullptr));
    EXPECT_TRUE(CgiSetViewportOrg(dc, 5, 6, nullptr));
    SIZE w{}, v{};
    POINT wo{}, vo{};
    CgiGetWindowExt(dc, &w);
    CgiGetViewportExt(dc, &v);
    CgiGetWindowOrg(dc, &wo);
    CgiGetViewportOrg(dc, &vo);
    EXPECT_EQ(w.cy, 200);
    EXPECT_EQ(v.cx, 50);
    EXPECT_EQ(wo.y, 20);
    EXPECT_EQ(vo.x, 5);
    POINT p{110, 220};
    ASSERT_TRUE(CgiLPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, 55); // (110 - 10) * 50 / 100 + 5
    EXPECT_EQ(p.y, 56); // (220 - 20) * 50 / 200 + 6
    ASSERT_TRUE(CgiDPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, 110);
    // The first saved state is level 1, and -1 restores the most recent one.
    EXPECT_EQ(CgiSaveDC(dc), 1);
    CgiSetMapMode(dc, MM_TEXT);
    EXPECT_TRUE(CgiRestoreDC(dc, -1));
    EXPECT_EQ(CgiGetMapMode(dc), MM_ANISOTROPIC);
    RECT box{};
    EXPECT_EQ(CgiGetClipBox(dc, &box), SIMPLEREGION);
    // The screen in logical units: x = (device x - 5) * 2 + 10, y = (device y - 6) * 4 + 20.
    EXPECT_EQ(box.left, 0);
    // With a screen of 1024 by 768, the top is (0 - 6) * 4 + 20 = -4 and the right edge is (1024 -
    // 5) * 2 + 10 = 2048.
    EXPECT_EQ(box.top, -4);
    EXPECT_EQ(box.right, 2048);
    EXPECT_EQ(box.bottom, 3068);
    CgiReleaseDC(nullptr, dc);
}

// A length and the device sizes expected for it. The window and viewport extents are applied for
// MM_ANISOTROPIC alone; the other modes bring their own.
struct LengthCase {
    int mode;
    SIZE window, viewport;
    int length, height_dp, width_dp;
};

TEST_F(DcLayerTest, HeightAndWidthGoThroughTheMappingModeOnly) {
    // Results carry no sign, even for a negative length or viewport. At 96 pixels per inch, 254
    // tenths of a millimetre are one inch, 96 pixels, and 720 twips are half an inch, 48 pixels.
    const LengthCase cases[] = {
        {MM_TEXT, {1, 1}, {1, 1}, 10, 10, 10},
        {MM_TEXT, {1, 1}, {1, 1}, -10, 10, 10},
        {MM_ANISOTROPIC, {3, 1000}, {2, -333}, 15, 5, 10}, // 4.995 and 10
        {MM_ANISOTROPIC, {4, 2}, {1, 1}, 3, 2, 1},         // 1.5 rounds away from zero, 0.75
        {MM_ANISOTROPIC, {4, 2}, {1, 1}, -3, 2, 1},
        {MM_LOMETRIC, {0, 0}, {0, 0}, 254, 96, 96},
        {MM_TWIPS, {0, 0}, {0, 0}, -720, 48, 48},
    };
    LPCGIDC dc = CgiGetDC(nullptr);
    // The world transform does not count.
    SetGraphicsMode(dc->hdc, GM_ADVANCED);
    // Doubles everything drawn. If it counted, the first row would give 20 instead of 10.
    XFORM twice{2, 0, 0, 2, 0, 0};
    SetWorldTransform(dc->hdc, &twice);
    for (const auto &c : cases) {
        // The mode comes before the extents, which have no effect in a fixed mode.
        CgiSetMapMode(dc, c.mode);
        if (c.mode == MM_ANISOTROPIC) {
            CgiSetWindowExt(dc, c.window.cx, c.window.cy, nullptr);
            CgiSetViewportExt(dc, c.viewport.cx, c.viewport.cy, nullptr);
        }
        EXPECT_EQ(CgiGetHeightDP(dc, c.length), c.height_dp) << c.mode << " " << c.length;
        EXPECT_EQ(CgiGetWidthDP(dc, c.length), c.width_dp) << c.mode << " " << c.length;
    }
    CgiReleaseDC(nullptr, dc);
    // Without a record there is no mapping, so the length comes back unscaled and without its
    // sign.
    EXPECT_EQ(CgiGetHeightDP(nullptr, -7), 7);
    EXPECT_EQ(CgiGetWidthDP(nullptr, 7), 7);
}

} // namespace
