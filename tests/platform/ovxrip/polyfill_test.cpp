// The rasteriser context's curve filler: contours, fill rules, curves, mapping and targets.
#include <algorithm>
#include <vector>

#include "rip_test_support.h"

namespace {

using riptest::Image;
using riptest::make;
using riptest::picture;
using Rows = std::vector<std::string>;

// Builds the two parallel arrays that PolyFill takes. Everything goes through add, which appends
// one point and one type together, so both vectors keep the same length. Each method returns the
// object itself to let calls be chained.
struct Curve {
    std::vector<POINT> points;
    std::vector<NODETYPE> types;

    Curve &move(LONG x, LONG y) { return add(x, y, RIP_NODE_MOVE); }
    Curve &line(LONG x, LONG y) { return add(x, y, RIP_NODE_LINE); }
    Curve &control(LONG x, LONG y) { return add(x, y, RIP_NODE_CONTROL); }
    Curve &curve(LONG x, LONG y) { return add(x, y, RIP_NODE_CURVE); }
    // Leaves out the line back to the start, as the filler closes the contour itself. With left <
    // right and bottom < top the corners run counter-clockwise, so two such rectangles wind the
    // same way.
    Curve &rectangle(LONG left, LONG bottom, LONG right, LONG top) {
        return move(left, bottom).line(right, bottom).line(right, top).line(left, top);
    }
    Curve &add(LONG x, LONG y, NODETYPE type) {
        points.push_back(POINT{x, y});
        types.push_back(type);
        return *this;
    }
};

// Passes the result on unchanged: 1 when the fill went through, 0 when the context has no target.
int fill(CRasterizerContext &context, const Curve &c) {
    return context.PolyFill(c.points.data(), c.types.data(), int(c.points.size()));
}

// Counts pixels with any nonzero value, as picture marks them, so it works for every image type.
size_t count_on(const RIMAGE *image) {
    size_t n = 0;
    for (const auto &row : picture(image))
        n += size_t(std::count(row.begin(), row.end(), '#'));
    return n;
}

TEST(RipPolyFill, FillsTheInsideOfAClosedContour) {
    Image image = make(RIP_IMAGE_GRAY8, 6, 5);
    CRasterizerContext context;
    // The context only borrows the image, which must live as long as it is drawn on; `image` keeps
    // the ownership.
    context.target = image.get();
    // Points on the left and bottom sides are in and those on the right and top sides are out:
    // column 5 and row 3 stay empty, which leaves 4 x 3 pixels.
    ASSERT_EQ(fill(context, Curve().rectangle(1, 0, 5, 3)), 1);
    // Rows 0-2 and columns 1-4: a pixel is in when its own point is.
    EXPECT_EQ(picture(image.get()), (Rows{"......", "......", ".####.", ".####.", ".####."}));
    EXPECT_EQ(riptest::pixel(image.get(), 1, 0), 0xFFu);
}

TEST(RipPolyFill, OverlapsFollowTheFillRule) {
    // Columns 2 and 3 lie in both rectangles and are wound twice. The winding rule fills any
    // nonzero count, while the even-odd rule turns a count of 2 into a hole.
    Curve two = Curve().rectangle(0, 0, 4, 2).rectangle(2, 0, 6, 2);
    struct Case {
        LONG winding;
        const char *row;
    } cases[] = {{1, "######"}, {0, "##..##"}};
    for (const auto &c : cases) {
        Image image = make(RIP_IMAGE_BW, 6, 2);
        CRasterizerContext context;
        context.target = image.get();
        context.windingFill = c.winding;
        ASSERT_EQ(fill(context, two), 1);
        // Row strings run from the top, so index 1 of this two-row image is y = 0.
        EXPECT_EQ(picture(image.get())[1], c.row) << "winding " << c.winding;
    }
}

TEST(RipPolyFill, FlattensCubicSegments) {
    // A circle of radius 10 about (12, 12) from four cubic quarters.
    const LONG k = 6; // 10 * 0.5523, rounded
    Curve circle;
    // Each quarter is two control nodes followed by the curve node it ends on, and starts where
    // the one before ended. The last quarter returns to (22, 12), the starting point.
    circle.move(22, 12)
        .control(22, 12 + k)
        .control(12 + k, 22)
        .curve(12, 22)
        .control(12 - k, 22)
        .control(2, 12 + k)
        .curve(2, 12)
        .control(2, 12 - k)
        .control(12 - k, 2)
        .curve(12, 2)
        .control(12 + k, 2)
        .control(22, 12 - k)
        .curve(22, 12);
    Image image = make(RIP_IMAGE_GRAY8, 25, 25);
    CRasterizerContext context;
    context.target = image.get();
    ASSERT_EQ(fill(context, circle), 1);
    size_t area = count_on(image.get());
    // The exact area is 3.14 * 10 * 10 = 314. The margin allows for whole pixels and for k being
    // rounded up from 5.523, which makes the arcs bulge slightly.
    EXPECT_NEAR(double(area), 314.0, 15.0);
    EXPECT_EQ(riptest::pixel(image.get(), 12, 12), 0xFFu);
    // (3, 3) is 9 columns and 9 rows from the centre, a distance of about 12.7, so it lies beyond
    // the radius but within the square around the circle.
    EXPECT_EQ(riptest::pixel(image.get(), 3, 3), 0u) << "outside the arc, inside its corner";
}

TEST(RipPolyFill, MapsLogicalPointsAndWritesTheTargetsValue) {
    Image image = make(RIP_IMAGE_RGB24, 6, 4);
    CRasterizerContext context;
    context.target = image.get();
    // The RGB macro puts red in the lowest byte, giving 0x030201, while the pixel reads back as
    // 0x010203. The fill therefore stores the components as blue, green, red.
    context.fillValue = RGB(1, 2, 3);
    // Two logical units make one pixel, so the contour below is halved before it is filled.
    ASSERT_TRUE(RIPSetMappingMode(&context, POINT{0, 0}, POINT{0, 0}, SIZE{2, 2}, SIZE{1, 1}));
    ASSERT_EQ(fill(context, Curve().rectangle(0, 0, 8, 6)), 1);
    EXPECT_EQ(count_on(image.get()), 12u) << "logical 8 x 6 is 4 x 3 pixels";
    EXPECT_EQ(riptest::pixel(image.get(), 3, 2), 0x010203u);
}

TEST(RipPolyFill, StaysInsideTheClipAndNeedsATarget) {
    Image image = make(RIP_IMAGE_BW, 4, 4);
    // The clip belongs to the image and not to the context, and the filler must honour it: columns
    // 0-1 and rows 0-1.
    RRect clip{0, 1, 1, 0};
    RIPSetClipRect(image.get(), &clip, nullptr);
    CRasterizerContext context;
    context.target = image.get();
    // The contour reaches beyond the image on all sides, negative coordinates included, and is cut
    // without an error.
    ASSERT_EQ(fill(context, Curve().rectangle(-10, -10, 10, 10)), 1);
    EXPECT_EQ(picture(image.get()), (Rows{"....", "....", "##..", "##.."}));
    // An empty contour is a success as long as there is a target; without one, even a valid
    // contour gives 0.
    EXPECT_EQ(fill(context, Curve()), 1) << "nothing to fill";
    context.target = nullptr;
    EXPECT_EQ(fill(context, Curve().rectangle(0, 0, 2, 2)), 0);
}

} // namespace
