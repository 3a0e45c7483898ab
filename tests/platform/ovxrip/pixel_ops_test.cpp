// ovxrip pixel operations: mirror, flip, rotation, stretch, affine distortion, edges, masks and
// the clip rectangle they honour.
#include "rip_test_support.h"

namespace {

using riptest::bw_from;
using riptest::Image;
using riptest::make;
using riptest::picture;
using Rows = std::vector<std::string>;

TEST(RipPixelOps, MirrorsAndFlipsInPlace) {
    // Five columns don't fill a byte, so a mirror that reversed whole bytes would pull padding
    // bits into the row. Mirroring reverses each string, and flipping then swaps the two rows.
    Image image = bw_from({"##..#", "#...."});
    ASSERT_TRUE(RIPMirrorImage(image.get()));
    EXPECT_EQ(picture(image.get()), (Rows{"#..##", "....#"}));
    ASSERT_TRUE(RIPFlipImage(image.get()));
    EXPECT_EQ(picture(image.get()), (Rows{"....#", "#..##"}));

    Image rgb = make(RIP_IMAGE_RGB24, 2, 1);
    // A mirror must move pixels as a whole. Reversing the bytes of the row would leave 0x030201 in
    // the other column.
    riptest::put(rgb.get(), 0, 0, 0x010203);
    RIPMirrorImage(rgb.get());
    EXPECT_EQ(riptest::pixel(rgb.get(), 1, 0), 0x010203u);
    EXPECT_EQ(riptest::pixel(rgb.get(), 0, 0), 0u);
}

TEST(RipPixelOps, RotatesCounterClockwiseIntoTheBoundingBox) {
    Image image = bw_from({"#..", "##."});
    // At 90 degrees the right column becomes the top row, so the 3 x 2 image turns into 2 x 3.
    // Angles wrap at a full turn: 450 gives the same picture as 90, and negative angles turn
    // clockwise.
    struct Case {
        int degrees;
        Rows expected;
    } cases[] = {
        {0, {"#..", "##."}},       {90, {"..", ".#", "##"}},  {180, {".##", "..#"}},
        {-90, {"##", "#.", ".."}}, {450, {"..", ".#", "##"}},
    };
    for (const auto &c : cases) {
        // Each call returns a new image that `turned` owns; the source stays as it was for the
        // next angle.
        Image turned(RIPRotateImage(nullptr, image.get(), c.degrees, 0));
        ASSERT_TRUE(turned) << c.degrees;
        EXPECT_EQ(picture(turned.get()), c.expected) << c.degrees;
    }
    Image big = make(RIP_IMAGE_GRAY8, 10, 10);
    Image turned(RIPRotateImage(nullptr, big.get(), 45, 0));
    EXPECT_EQ(RIPGetImageWidth(turned.get()), 15); // 10 * sqrt(2), rounded up
    EXPECT_EQ(RIPGetImageHeight(turned.get()), 15);
}

TEST(RipPixelOps, StretchesTheWholeSourceOntoTheWholeTarget) {
    Image source = bw_from({"#.", ".#"});
    // The target is twice as wide and equally high, so each source column is doubled and the rows
    // stay as they are.
    Image target = make(RIP_IMAGE_BW, 4, 2);
    ASSERT_TRUE(RIPStretchBlitInContext(nullptr, source.get(), target.get()));
    EXPECT_EQ(picture(target.get()), (Rows{"##..", "..##"}));
    // Stretching doesn't convert between pixel types, so a one-bit source is refused for a grey
    // target.
    Image grey = make(RIP_IMAGE_GRAY8, 4, 2);
    EXPECT_FALSE(RIPStretchBlitInContext(nullptr, source.get(), grey.get()));
}

TEST(RipPixelOps, DistortsThroughAMatrixAndAnOffset) {
    Image source = bw_from({"#.", "##"});
    Image target = make(RIP_IMAGE_BW, 4, 3);
    // The third matrix value moves the image one column right, and the offset (1, 1) adds another
    // column and a row up. The source's bottom left pixel (0, 0) thus lands on (2, 1).
    MATRIX shift{1, 0, 1, 0, 1, 0};
    ASSERT_TRUE(RIPAffineDistort(nullptr, source.get(), target.get(), 0, &shift, 1, 1));
    EXPECT_EQ(picture(target.get()), (Rows{"..#.", "..##", "...."}));

    // A skew x' = x + y moves each row right by its height.
    RIPMemsetData(target.get(), 0);
    // The fourth value is the amount of x added per row: the pixel at (0, 1) goes to (1, 1), while
    // row 0 stays in place.
    MATRIX skew{1, 0, 0, 1, 1, 0};
    ASSERT_TRUE(RIPAffineDistort(nullptr, source.get(), target.get(), 0, &skew, 0, 0));
    EXPECT_EQ(picture(target.get()), (Rows{"....", ".#..", "##.."}));

    // Both output coordinates come out as x + y and the determinant is 1 * 1 - 1 * 1 = 0. Such a
    // matrix can't be inverted, so the call refuses it.
    MATRIX singular{1, 1, 0, 1, 1, 0};
    EXPECT_FALSE(RIPAffineDistort(nullptr, source.get(), target.get(), 0, &singular, 0, 0));
}

TEST(RipPixelOps, FindsTheEdgesOfAOneBitShape) {
    // With the outside counted as off, the border pixels have an off neighbour and the inner 2 x 2
    // block has none.
    Image square = bw_from({"####", "####", "####", "####"});
    Image edges = make(RIP_IMAGE_BW, 4, 4);
    ASSERT_TRUE(RIPEdgeDetectBWImage(square.get(), edges.get(), 0, POINT{0, 0},
                                     RIP_EDGE_8CONNECTED | RIP_EDGE_OUTSIDE_OFF));
    EXPECT_EQ(picture(edges.get()), (Rows{"####", "#..#", "#..#", "####"}));
    // Without the outside counting as off, a full image has no edges.
    ASSERT_TRUE(RIPEdgeDetectBWImage(square.get(), edges.get(), 0, POINT{0, 0}, 0));
    // `edges` still held the ring from the call before, so the empty result also shows that pixels
    // are switched off as well as on.
    EXPECT_EQ(picture(edges.get()), (Rows{"....", "....", "....", "...."}));

    // Four-connected edges leave out a pixel whose only off neighbour is diagonal.
    Image notch = bw_from({"##.", "###", "###"});
    // The only off pixel is the top right one. Its left and lower neighbours touch it directly;
    // the centre touches it only diagonally and joins the edge just with RIP_EDGE_8CONNECTED.
    Image result = make(RIP_IMAGE_BW, 3, 3);
    RIPEdgeDetectBWImage(notch.get(), result.get(), 0, POINT{0, 0}, 0);
    EXPECT_EQ(picture(result.get()), (Rows{".#.", "..#", "..."}));
    RIPEdgeDetectBWImage(notch.get(), result.get(), 0, POINT{0, 0}, RIP_EDGE_8CONNECTED);
    EXPECT_EQ(picture(result.get()), (Rows{".#.", ".##", "..."}));
}

TEST(RipPixelOps, MakesAOneBitImageFromAGreyMaskByThreshold) {
    Image mask = make(RIP_IMAGE_GRAY8, 4, 1);
    const uint8_t levels[] = {0, 100, 128, 255};
    RIPSetImageData(mask.get(), 0, 0, 4, 1, 4, levels, 0);
    Image bw = make(RIP_IMAGE_BW, 3, 1);
    // The one-bit image starts at mask column 1 and so sees 100, 128 and 255. A level equal to the
    // threshold counts as on, which gives ".##".
    ASSERT_TRUE(RIPSetBWImgFromGrayImg(bw.get(), mask.get(), 1, 0, 128));
    EXPECT_EQ(picture(bw.get()), (Rows{".##"}));
    // From column 2 the mask supplies only 128 and 255; the third pixel has no level behind it and
    // is turned off, although it was on before.
    ASSERT_TRUE(RIPSetBWImgFromGrayImg(bw.get(), mask.get(), 2, 0, 100));
    EXPECT_EQ(picture(bw.get()), (Rows{"##."})) << "beyond the mask is off";
    EXPECT_FALSE(RIPIsSoftMaskPixelON(mask.get(), 0, 0));
    EXPECT_TRUE(RIPIsSoftMaskPixelON(mask.get(), 1, 0));
    // Positions outside the mask answer off, so a caller may probe past the border.
    EXPECT_FALSE(RIPIsSoftMaskPixelON(mask.get(), 4, 0));
    EXPECT_FALSE(RIPIsSoftMaskPixelON(mask.get(), 0, -1));
}

TEST(RipPixelOps, DrawingStaysInsideTheClipRectangle) {
    Image mask = make(RIP_IMAGE_GRAY8, 4, 4);
    RIPMemsetData(mask.get(), 255);
    Image bw = make(RIP_IMAGE_BW, 4, 4);
    // The clip is inclusive like every RRect here: columns 1-2 and rows 1-2. `previous` receives
    // the clip it replaces, which for a new 4 x 4 image is the whole image, 0 to 3.
    RRect clip{1, 2, 2, 1}, previous{};
    ASSERT_TRUE(RIPSetClipRect(bw.get(), &clip, &previous));
    EXPECT_EQ(previous.right, 3);
    EXPECT_EQ(previous.top, 3);
    RIPSetBWImgFromGrayImg(bw.get(), mask.get(), 0, 0, 1);
    EXPECT_EQ(picture(bw.get()), (Rows{"....", ".##.", ".##.", "...."}));
    // A clip larger than the image is accepted but limited to it, so the next call fills all 16
    // pixels and no more. The previous clip isn't needed here, and null may be passed for it.
    RRect beyond{-5, 10, 10, -5};
    RIPSetClipRect(bw.get(), &beyond, nullptr);
    RIPSetBWImgFromGrayImg(bw.get(), mask.get(), 0, 0, 1);
    EXPECT_EQ(picture(bw.get()), (Rows{"####", "####", "####", "####"})) << "cut to the image";
}

} // namespace
