// Neighbourhood filters: relief and lighting on known blocks, the convolutions and the
// filter entry's gate.
#include <gtest/gtest.h>

#include <vector>

#include "texmill/engine.h"
#include "texmill/filters.h"
#include "tvxplat/testing.h"

namespace texmill {
namespace {

using FilterTest = tvx::testing::PlatformTest;

struct Image {
    int w, h, stride;
    std::vector<uint8_t> px;
    Image(int w_, int h_, uint8_t v, int pad = 0)
        : w(w_), h(h_), stride(w_ * 3 + pad), px(size_t(stride) * h_, v) {}
    Block block() { return {px.data(), stride, w, h}; }
    uint8_t at(int x, int y, int c = 0) const { return px[size_t(y) * stride + x * 3 + c]; }
};

// 177 inside, 200 on the edges and 225 at the corners of a constant 100.
void expect_smoothed_constant_100(const Image &img) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            int edges = (x == 0 || x == img.w - 1) + (y == 0 || y == img.h - 1);
            int expected = edges == 0 ? 177 : edges == 1 ? 200 : 225;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(img.at(x, y, c), expected) << x << "," << y << " channel " << c;
        }
}

TEST_F(FilterTest, ConvolveCountsTheNeighboursInsideTheBlock) {
    Image img(5, 4, 100);
    Convolve3x3(img.block(), kSmoothKernel, 255, 255, 255);
    expect_smoothed_constant_100(img);
}

TEST_F(FilterTest, FilterEntrySmoothsAndKeepsRowPadding) {
    Image img(5, 4, 100, 5);
    for (int y = 0; y < 4; ++y)
        for (int p = 15; p < 20; ++p)
            img.px[size_t(y) * 20 + p] = 0x5A;
    EXPECT_EQ(TXR_FilterProc(0x4002, 0, img.px.data(), img.stride, img.w, img.h), 1);
    expect_smoothed_constant_100(img);
    for (int y = 0; y < 4; ++y)
        for (int p = 15; p < 20; ++p)
            ASSERT_EQ(img.px[size_t(y) * 20 + p], 0x5A);
}

TEST_F(FilterTest, FilterEntrySubtractsBrightNeighboursToSaturation) {
    // 200 > 127 is subtracted: the negative sum divided as unsigned gives 255.
    Image img(4, 4, 200);
    EXPECT_EQ(TXR_FilterProc(0x4002, 0, img.px.data(), img.stride, img.w, img.h), 1);
    EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 255));
    Image low(4, 4, 200);
    ThresholdConvolve(low.block(), kSmoothKernel, 127);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(low.at(x, y), 0) << "the channel-0 convolution clamps at 0";
}

TEST_F(FilterTest, FilterEntryRefusesBadGeometryAndOtherCodes) {
    struct Case {
        const char *what;
        DWORD code;
        bool nullBits;
        int stride, width, height;
    } cases[] = {
        {"other code", 0x4003, false, 12, 4, 4},   {"null bits", 0x4002, true, 12, 4, 4},
        {"short stride", 0x4002, false, 11, 4, 4}, {"negative stride", 0x4002, false, -12, 4, 4},
        {"zero width", 0x4002, false, 12, 0, 4},   {"negative height", 0x4002, false, 12, 4, -1},
    };
    for (const auto &c : cases) {
        Image img(4, 4, 100);
        EXPECT_EQ(TXR_FilterProc(c.code, 0, c.nullBits ? nullptr : img.px.data(), c.stride, c.width,
                                 c.height),
                  1)
            << c.what;
        EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 100)) << c.what;
    }
}

TEST_F(FilterTest, FiltersLeaveThinBlocksUnchanged) {
    for (auto [w, h] : {std::pair{2, 9}, std::pair{9, 2}}) {
        Image img(w, h, 0);
        for (size_t i = 0; i < img.px.size(); ++i)
            img.px[i] = uint8_t(i * 37);
        auto before = img.px;
        Convolve3x3(img.block(), kSmoothKernel, 127, 127, 127);
        ReliefFilter(img.block(), {10, 10, 50});
        GradientChannel(img.block());
        RankAboveFilter(img.block());
        EXPECT_EQ(img.px, before) << w << "x" << h;
    }
}

TEST_F(FilterTest, ReliefOfAConstantBlockIsTheBase) {
    struct Case {
        uint8_t v;
        uint32_t s;
        uint8_t expected; // m + s * v / 100, m = (51100 - 510 s) / 200
    } cases[] = {{100, 50, 178}, {100, 0, 255}, {200, 100, 200}, {0, 100, 0}, {37, 500, 37}};
    for (const auto &c : cases) {
        Image img(6, 5, c.v);
        ReliefFilter(img.block(), {0, 0, c.s});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(img.at(x, y), c.expected)
                    << int(c.v) << "/" << c.s << " " << x << "," << y;
        EXPECT_EQ(img.at(2, 2, 1), c.v) << "channel 1 is not touched";
    }
}

TEST_F(FilterTest, ReliefShadesAStepByItsGradient) {
    // Columns 0-2 are 0, columns 3-5 are 60. At (2, 2): gx = 180 - 0, clamped to 127; X = 254,
    // Y = 0, k = 2040 - 508 = 1532; strength 0 gives B = 255: (1532 * 255 + 1020) / 2040 = 192.
    Image img(6, 5, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 3; x < 6; ++x)
            img.px[size_t(y) * img.stride + x * 3] = 60;
    ReliefFilter(img.block(), {0, 0, 0});
    EXPECT_EQ(img.at(2, 2), 192);
    EXPECT_EQ(img.at(0, 2), 255) << "flat at the first column";
    // Light offsets: lx = 100 gives ox = 254, lx = -100 gives -255; on a flat block the shade is
    // k = 2040 - 2 * 254 and 2040 - 2 * 255.
    Image lit(4, 4, 0), dark(4, 4, 0);
    ReliefFilter(lit.block(), {100, 0, 0});
    ReliefFilter(dark.block(), {-100, 0, 0});
    EXPECT_EQ(lit.at(1, 1), (1532 * 255 + 1020) / 2040);
    EXPECT_EQ(dark.at(1, 1), (1530 * 255 + 1020) / 2040);
}

TEST_F(FilterTest, LightingRunsReliefPerChannel) {
    Image img(5, 5, 0);
    for (size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = uint8_t((i * 53) % 251);
    Image blue = img, green = img, red = img;
    const ReliefLight lr{10, -20, 30}, lg{0, 40, 70}, lb{-50, 5, 100};
    LightingFilter(img.block(), {lr, lg, lb});
    ReliefFilter(blue.block(), lb);
    ReliefFilter(green.block().channel(1), lg);
    ReliefFilter(red.block().channel(2), lr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            ASSERT_EQ(img.at(x, y, 0), blue.at(x, y, 0));
            ASSERT_EQ(img.at(x, y, 1), green.at(x, y, 1));
            ASSERT_EQ(img.at(x, y, 2), red.at(x, y, 2));
        }
}

TEST_F(FilterTest, FiltersDoNothingWithoutScratch) {
    Image img(5, 5, 100);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, TRUE);
    Convolve3x3(img.block(), kSmoothKernel, 255, 255, 255);
    ReliefFilter(img.block(), {0, 0, 50});
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 0, FALSE);
    EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 100));
}

} // namespace
} // namespace texmill
