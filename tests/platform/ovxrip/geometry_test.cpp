// ovxrip rectangles and the context's conversions between view and image coordinates.
#include "ovxrip/ovxrip.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

// Sides are compared in declaration order, the order the brace lists use too: left, top, right,
// bottom. As y grows upward in image coordinates, a normalised rectangle has top >= bottom.
bool same(const RRect &a, const RRect &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RipRect, NormalisesTestsAndCombinesRectangles) {
    // Both pairs start out reversed, left 5 > right 2 and top 1 < bottom 8, so the call has to
    // swap each pair to give {2, 8, 5, 1}.
    RRect r{5, 1, 2, 8};
    RIPMakeGoodRRect(&r);
    EXPECT_TRUE(same(r, RRect{2, 8, 5, 1}));
    EXPECT_FALSE(RIPIsRRectEmpty(&r));
    RRect point{3, 3, 3, 3};
    EXPECT_FALSE(RIPIsRRectEmpty(&point)) << "one pixel";
    // All four sides are inclusive, so equal sides still hold one pixel. A rectangle is empty only
    // once the sides cross, as here with top 2 below bottom 3.
    RRect flat{3, 2, 3, 3};
    EXPECT_TRUE(RIPIsRRectEmpty(&flat));

    // The overlap takes the larger left and bottom and the smaller right and top: max(2, 4) = 4,
    // min(8, 20) = 8, min(5, 9) = 5, max(1, 6) = 6.
    RRect other{4, 20, 9, 6}, common{};
    EXPECT_TRUE(RIPIntersectRRect(&common, &r, &other));
    EXPECT_TRUE(same(common, RRect{4, 8, 5, 6}));
    // Left 6 lies past r's right side 5. On a miss the output is still overwritten with an empty
    // rectangle, so the earlier overlap doesn't linger in `common`.
    RRect apart{6, 20, 9, 6};
    EXPECT_FALSE(RIPIntersectRRect(&common, &r, &apart));
    EXPECT_TRUE(RIPIsRRectEmpty(&common));

    // Each side moves outward, by 1 column left and right and by 2 rows up and down, so the point
    // at (3, 3) grows to columns 2-4 and rows 1-5.
    RIPInflateRRect(&point, 1, 2);
    EXPECT_TRUE(same(point, RRect{2, 5, 4, 1}));
    // (4, 5) is the top right corner itself and counts as inside; (4, 6) is one row above it.
    POINT inside{4, 5}, outside{4, 6};
    EXPECT_TRUE(RIPRPtInRRect(&point, &inside));
    EXPECT_FALSE(RIPRPtInRRect(&point, &outside));

    // A 640 x 480 device ends at column 639 and row 479 because the sides are inclusive; row 0 is
    // the bottom.
    RIPSetDevRect(&r, 640, 480);
    EXPECT_TRUE(same(r, RRect{0, 479, 639, 0}));
    POINT corners[] = {{3, 9}, {-2, 4}, {7, -1}};
    EXPECT_TRUE(RIPGetBoundingRRect(&r, corners, 3));
    EXPECT_TRUE(same(r, RRect{-2, 9, 7, -1}));
    // With no points there is nothing to bound, and the call reports that instead of returning a
    // rectangle.
    EXPECT_FALSE(RIPGetBoundingRRect(&r, corners, 0));
}

// A view that shows the image at 2 : 1 with y turned downward: image (0, 0) is view (10, 300).
CRasterizerContext zoomed_view() {
    CRasterizerContext view;
    // The scale is 2 view units per image unit with y negated, so view x = 10 + 2 * x and view y =
    // 300 - 2 * y. EXPECT is used since gtest's ASSERT macros return without a value and can't be
    // used in a function that returns one.
    EXPECT_TRUE(RIPSetMappingMode(&view, POINT{10, 300}, POINT{0, 0}, SIZE{2, -2}, SIZE{1, 1}));
    return view;
}

TEST(RipContext, ConvertsPointsBothWaysRoundingHalvesAwayFromZero) {
    CRasterizerContext view = zoomed_view();
    // By the mapping of zoomed_view, (5, 7) becomes (10 + 10, 300 - 14) = (20, 286), and -3
    // becomes column 10 - 6 = 4.
    POINT p[] = {{0, 0}, {5, 7}, {-3, 2}};
    RIPDevPtToLogPt(&view, p, 3);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 300);
    EXPECT_EQ(p[1].x, 20);
    EXPECT_EQ(p[1].y, 286);
    EXPECT_EQ(p[2].x, 4);
    // Points are converted in place, so this call takes the view points just produced and must
    // bring back the starting values.
    RIPLogPtToDevPt(&view, p, 3);
    EXPECT_EQ(p[1].x, 5);
    EXPECT_EQ(p[1].y, 7);
    // Each coordinate lies one view unit from the origin, which is half an image pixel: (11 - 10)
    // / 2 = 0.5 goes to 1 and (9 - 10) / 2 = -0.5 goes to -1. Plain truncation would give 0 for
    // both.
    POINT halves[] = {{11, 299}, {9, 301}};
    RIPLogPtToDevPt(&view, halves, 2);
    EXPECT_EQ(halves[0].x, 1) << "0.5 rounds up";
    EXPECT_EQ(halves[0].y, 1);
    EXPECT_EQ(halves[1].x, -1) << "-0.5 rounds down";
    EXPECT_EQ(halves[1].y, -1);

    // Lengths use the scale alone and ignore the origins: 7 * 2 = 14 across and 7 * -2 = -14 down.
    // Going back, 5 / 2 = 2.5 rounds to 3 and -2.5 to -3.
    EXPECT_EQ(RIPDevHIntToLogInt(&view, 7), 14);
    EXPECT_EQ(RIPDevVIntToLogInt(&view, 7), -14);
    EXPECT_EQ(RIPLogHIntToDevInt(&view, 5), 3);
    EXPECT_EQ(RIPLogHIntToDevInt(&view, -5), -3);
    // An extent of zero leaves no scale to divide by, so the mode is refused.
    EXPECT_FALSE(RIPSetMappingMode(&view, POINT{}, POINT{}, SIZE{0, 1}, SIZE{1, 1}));
}

TEST(RipContext, ConvertsRectanglesAndCoversWholePixels) {
    CRasterizerContext view = zoomed_view();
    // The corners are mapped as points and not put in order again: top 3 becomes 294 and bottom 0
    // becomes 300, so in the view the top is the smaller number.
    RRect r{1, 3, 2, 0};
    RIPDevRectToLogRect(&view, &r);
    EXPECT_TRUE(same(r, RRect{12, 294, 14, 300}));
    RIPLogRectToDevRect(&view, &r);
    EXPECT_TRUE(same(r, RRect{1, 3, 2, 0}));

    // Image pixel (1, 0) covers view columns 12-13 and view rows 299-298.
    RRect pixel{1, 0, 1, 0};
    // Mapping only the corners would collapse this one-pixel rectangle to the view point (12,
    // 300). This conversion covers the whole area of the pixel at 2 : 1, hence two columns and two
    // rows.
    RIPDevRectToLargestLogRect(&view, &pixel);
    EXPECT_TRUE(same(pixel, RRect{12, 298, 13, 299}));
}

class RipBinding : public tvx::testing::PlatformTest {};

TEST_F(RipBinding, LoaderFindsTheContextMembersByTheirDecoratedNames) {
    HMODULE rip = LoadLibraryA("ovxrip.dll");
    ASSERT_NE(rip, nullptr);
    // FARPROC is the loader's generic entry; casting through void (*)() names the real type.
    auto mapping = reinterpret_cast<RIPGetMappingModeEntry>(
        reinterpret_cast<void (*)()>(GetProcAddress(rip, RIP_GETMAPPINGMODE_NAME)));
    auto fill = reinterpret_cast<RIPPolyFillEntry>(
        reinterpret_cast<void (*)()>(GetProcAddress(rip, RIP_POLYFILL_NAME)));
    ASSERT_NE(mapping, nullptr);
    ASSERT_NE(fill, nullptr);
    CRasterizerContext view = zoomed_view();
    POINT a{}, b{};
    SIZE c{}, d{};
    // The entry is a member function called through a plain pointer, with the context as its first
    // argument. The four results come back through the arguments and start at zero, so the values
    // checked below must have been written by the call.
    mapping(&view, a, b, c, d);
    EXPECT_EQ(a.y, 300);
    EXPECT_EQ(c.cy, -2);
    EXPECT_EQ(d.cx, 1);
    // zoomed_view sets a mapping but no target, so the fill returns 0 even though there are no
    // points to draw.
    EXPECT_EQ(fill(&view, nullptr, nullptr, 0), 0) << "no target";
    // Both entry pointers belong to the loaded library, so they mustn't be called after this.
    FreeLibrary(rip);
}

} // namespace
