// The own scan converter on outlines made in the test: the image box, the even-odd fill at pixel
// centres, thin stems kept by their crossings, partial coverage of edge pixels, and the outlines
// it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fontbay/coverage_runs.h"
#include "fontbay/glyph_images.h"
#include "fontbay/outline_nodes.h"
#include "fontbay/scan_converter.h"

using namespace fontbay;

namespace {

// Outlines are built by chained calls on Outline, converted through scan(), and turned by
// picture() into rows of characters that are compared as text. Coordinates are sixteenths of a
// pixel, so 2 * kUnit + 8 is the centre of pixel 2. The disc is judged by the distance of pixel
// centres from a circle instead, because flattening leaves its edge pixels open. An empty optional
// means that the outline was refused, so the tests check it before they read the image.
constexpr int kUnit = 16; // sixteenths of a pixel

// An outline in sixteenths of a pixel, y down.
struct Outline {
    // points and types run in parallel: add() pushes to both, and scan() passes one length for the
    // two.
    std::vector<POINT> points;
    std::vector<BYTE> types;
    Outline &move(int x, int y) { return add(x, y, kGdiMoveCode); }
    Outline &line(int x, int y) { return add(x, y, kLineCode); }
    Outline &control(int x, int y) { return add(x, y, kControlCode); }
    Outline &curve(int x, int y) { return add(x, y, kCurveEndCode); }
    // A rectangle from (x0, y0) to (x1, y1), its last side left to the closing line.
    Outline &rect(int x0, int y0, int x1, int y1) {
        return move(x0, y0).line(x1, y0).line(x1, y1).line(x0, y1);
    }
    std::optional<FMScanImage> scan(bool grey) const {
        return FMScanConvertOutline(points.data(), types.data(), points.size(), grey);
    }

private:
    Outline &add(int x, int y, BYTE type) {
        points.push_back({x, y});
        types.push_back(type);
        return *this;
    }
};

// The image as text, one row a line: '#' ink, '.' none (monochrome); the code's hex digit (grey).
std::vector<std::string> picture(const FMScanImage &image, bool grey) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            if (grey) {
                // A grey pixel is one byte in rows packed at the width. Codes run backwards, 0 for
                // full ink and F for none, and a code above 15 would index past the digits.
                row += "0123456789ABCDEF"[image.pixels[size_t(y) * image.width + x]];
                continue;
            }
            // Monochrome rows have their own byte length, and the leftmost pixel is the highest
            // bit: pixel 10 lies in byte 1 and is moved down by 7 - 2 = 5.
            size_t at = size_t(y) * FMMonoRowBytes(image.width) + size_t(x / 8);
            row += (image.pixels[at] >> (7 - x % 8) & 1) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

struct ScanCase {
    const char *name;
    Outline outline;
    bool grey;
    int left, top;
    std::vector<std::string> want;
};

TEST(ScanConverterTest, FillsAtPixelCentresAndKeepsThinStems) {
    // In the half-pixel case the sides lie at 40 and 88, and the centres of pixels 2 to 5 at 40,
    // 56, 72 and 88: the first is in, the last is out, which gives ###. For grey, a pixel entered
    // at 4 and left at 12 could get 4 or 15 - 12 = 3, and the lower code 3 stays.
    const ScanCase cases[] = {
        {"rectangle on whole pixels: the image has one pixel more above and left, two below and "
         "right",
         Outline().rect(2 * kUnit, 1 * kUnit, 5 * kUnit, 3 * kUnit),
         false,
         1,
         0,
         {"......", ".###..", ".###..", "......", "......"}},
        {"rectangle on half pixels takes the pixels whose centres it holds, its left edge's too",
         Outline().rect(2 * kUnit + 8, 1 * kUnit, 5 * kUnit + 8, 2 * kUnit),
         false,
         2,
         0,
         {"......", "###...", "......", "......"}},
        {"a quarter-pixel stem between two centres keeps one column",
         Outline().rect(2 * kUnit + 10, 0, 2 * kUnit + 14, 3 * kUnit),
         false,
         2,
         -1,
         {"...", "#..", "#..", "#..", "...", "..."}},
        {"a quarter-pixel bar between two centres keeps one row",
         Outline().rect(0, 2 * kUnit + 10, 3 * kUnit, 2 * kUnit + 14),
         false,
         -1,
         2,
         {".###..", "......", "......"}},
        {"a hole is left empty (even-odd)",
         Outline()
             .rect(1 * kUnit, 1 * kUnit, 6 * kUnit, 6 * kUnit)
             .rect(3 * kUnit, 3 * kUnit, 4 * kUnit, 4 * kUnit),
         false,
         0,
         0,
         {"........", ".#####..", ".#####..", ".##.##..", ".#####..", ".#####..", "........",
          "........"}},
        {"grey edges take the fraction of the crossing: 12 entering, 15 - 4 leaving",
         Outline().rect(1 * kUnit + 12, 1 * kUnit, 3 * kUnit + 4, 2 * kUnit),
         true,
         1,
         0,
         {"FFFF", "C0BF", "FFFF", "FFFF"}},
        {"grey: a pixel crossed both ways keeps the more covered code",
         Outline().rect(1 * kUnit + 4, 1 * kUnit, 1 * kUnit + 12, 2 * kUnit),
         true,
         0,
         0,
         {"FFFF", "F3FF", "FFFF", "FFFF"}},
    };
    for (const ScanCase &c : cases) {
        auto image = c.outline.scan(c.grey);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->left, c.left) << c.name;
        EXPECT_EQ(image->top, c.top) << c.name;
        EXPECT_EQ(picture(*image, c.grey), c.want) << c.name;
    }
}

TEST(ScanConverterTest, CurvesAreFlattenedCloseToTheCurve) {
    // A disc of radius 6 pixels from four cubic quarters: every pixel whose centre lies more than
    // a quarter pixel inside the circle is ink, every one more than a quarter pixel outside is
    // not (the cubics stay within a thousandth of the radius of the circle).
    const int r = 6 * kUnit, k = 552 * r / 1000, c = 8 * kUnit;
    // In sixteenths r is 96, k is 52 after integer division and c is 128, so the disc spans pixels
    // 2 to 14. The last curve ends on the starting point, which leaves no gap for the closing
    // line.
    Outline disc;
    disc.move(c + r, c)
        .control(c + r, c + k)
        .control(c + k, c + r)
        .curve(c, c + r)
        .control(c - k, c + r)
        .control(c - r, c + k)
        .curve(c - r, c)
        .control(c - r, c - k)
        .control(c - k, c - r)
        .curve(c, c - r)
        .control(c + k, c - r)
        .control(c + r, c - k)
        .curve(c + r, c);
    auto image = disc.scan(false);
    ASSERT_TRUE(image);
    auto rows = picture(*image, false);
    int inked = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            // Half a pixel leads to the centre of the pixel, and 8 is the disc's centre in pixels.
            // from_edge is then negative inside the circle; a band of a quarter pixel on both
            // sides of it is left unjudged.
            double dx = image->left + x + 0.5 - 8, dy = image->top + y + 0.5 - 8;
            double from_edge = std::sqrt(dx * dx + dy * dy) - 6;
            bool ink = rows[size_t(y)][size_t(x)] == '#';
            inked += ink;
            if (from_edge < -0.25) {
                EXPECT_TRUE(ink) << x << "," << y;
            }
            if (from_edge > 0.25) {
                EXPECT_FALSE(ink) << x << "," << y;
            }
        }
    // The area is pi x 36, about 113, so 105 to 121 pixels pass. The count bounds the band that
    // the loop leaves open.
    EXPECT_NEAR(inked, 113, 8) << "pi r squared";
}

TEST(ScanConverterTest, GreyImagesRunCodeAndDecodeToTheirSize) {
    auto image = Outline().rect(3 * kUnit + 5, 2 * kUnit, 40 * kUnit + 3, 9 * kUnit + 7).scan(true);
    ASSERT_TRUE(image);
    auto coded = FMRunCodeCoverage(image->pixels.data(), image->width, image->height, image->width);
    EXPECT_TRUE(
        FMCheckCoverage(FMCoverage{coded.data(), coded.size(), image->width, image->height}));
    EXPECT_LT(coded.size(), image->pixels.size() / 2) << "covered and empty runs are run-coded";
}

// The first two cases part the limits: a width of 1997 pixels has its coordinates within 1999,
// while 1990 to 2001 is a box of 11 pixels with one coordinate too far. In the last case INT32_MAX
// - INT32_MIN does not fit 32 bits, so a box size taken in int would overflow.
TEST(ScanConverterTest, RefusesWhatCannotBecomeAnImage) {
    struct Case {
        const char *name;
        Outline outline;
    } cases[] = {
        {"a box of 1997 pixels", Outline().rect(0, 0, 1997 * kUnit, kUnit)},
        {"a coordinate beyond 1999 pixels", Outline().rect(1990 * kUnit, 0, 2001 * kUnit, kUnit)},
        {"a curve end without its controls", Outline().move(0, 0).line(kUnit, 0).curve(0, kUnit)},
        {"coordinates at the ends of the 32-bit range",
         Outline().move(INT32_MAX, 0).line(INT32_MIN, 0).line(0, INT32_MAX)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.outline.scan(true)) << c.name;
    // No points at all is not a refusal: the optional holds an image, and that image is empty.
    auto empty = Outline().scan(true);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

} // namespace
