// Midpoint-displacement fractals: lattice sizes and maps, hand-traced lines and grids, and the
// seeding at the extreme level settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "texmill/fractal.h"
#include "texmill/random.h"

namespace texmill {
namespace {

// The lattice size's power of two as the original computed it, in floating point.
uint32_t float_next_pow2(uint32_t x) {
    return uint32_t(std::pow(2.0, std::ceil(std::log(double(x)) / std::log(2.0))));
}

TEST(FractalLattice, IntegerNextPow2AgreesWithTheFloatingPointFormula) {
    for (uint32_t x = 1; x <= (1u << 17); ++x)
        ASSERT_EQ(NextPow2(x), float_next_pow2(x)) << x;
    for (int k = 17; k < 31; ++k) {
        uint32_t p = 1u << k;
        EXPECT_EQ(NextPow2(p), p);
        EXPECT_EQ(NextPow2(p + 1), 2 * p);
        EXPECT_EQ(NextPow2(p - 1), p);
    }
}

TEST(FractalLattice, SizesAndMapsFollowTheNextLargerLattice) {
    EXPECT_EQ(LatticeSize(3), 3u);
    EXPECT_EQ(LatticeSize(257), 257u);
    EXPECT_EQ(LatticeSize(256), 257u);
    EXPECT_EQ(LatticeSize(300), 513u);
    EXPECT_EQ(LatticeSize(1025), 1025u);
    EXPECT_EQ(LatticeSize(1026), 2049u);

    struct Case {
        uint32_t n;
        std::vector<std::pair<int, int>> cells; // lattice point -> pixel
    } cases[] = {
        // 256 on 257: lattice points 128 and 129 share pixel 128; the ends stay the ends.
        {256, {{0, 0}, {1, 1}, {128, 128}, {129, 128}, {254, 253}, {255, 254}, {256, 255}}},
        {257, {{0, 0}, {1, 1}, {128, 128}, {256, 256}}},
        // 300 on 513: idx = (2j * 299 + 512) / 1024.
        {300, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {256, 150}, {511, 298}, {512, 299}}},
    };
    for (const auto &c : cases) {
        auto map = LatticeMap(c.n);
        ASSERT_EQ(map.size(), LatticeSize(c.n)) << c.n;
        for (auto [j, pixel] : c.cells)
            EXPECT_EQ(map[j], pixel) << c.n << " lattice " << j;
    }
}

TEST(FractalLattice, StepsFollowTheLevels) {
    EXPECT_EQ(FractalSteps(257, 1000), 256u);
    EXPECT_EQ(FractalSteps(257, 0), 1u);
    EXPECT_EQ(FractalSteps(257, 500), 16u);
    EXPECT_EQ(FractalSteps(257, 5000), 256u) << "levels are clamped to 1000";
    EXPECT_EQ(FractalSteps(3, 1000), 2u);
}

std::vector<uint8_t> channel0(const std::vector<uint8_t> &px) {
    std::vector<uint8_t> v;
    for (size_t i = 0; i < px.size(); i += 3)
        v.push_back(px[i]);
    return v;
}

TEST(FractalLine, ThreePointLineMatchesTheHandTrace) {
    // Seed 0 gives 113, 24183, 6647, 6867, 21022. e = 113; point 0 = 24183 & 255 = 119, point
    // 2 = 6647 & 255 = 247; the line's second pass rewrites point 0 with 6867 & 255 = 211 and
    // point 2 with 21022 & 255 = 30. SeedRandom(113) then gives 24182: with bias 500 (pos 128,
    // neg 127) point 1 = avg2(211, 30) + 24182 % 256 - 127 = 121 + 118 - 127 = 112.
    std::vector<uint8_t> line(9, 0);
    SeedRandom(0);
    FractalLine(line.data(), 3, 1000, 500, 500);
    EXPECT_EQ(channel0(line), (std::vector<uint8_t>{211, 112, 30}));
}

TEST(FractalGrid, ThreeByThreeGridMatchesTheHandTrace) {
    // Seeding: e = 113, (0,0) = 119, (0,2) = 247, (2,0) = 6867 & 255 = 211, (2,2) = 21022 &
    // 255 = 30. After SeedRandom(113): centre (1,1) = avg4 = 152 + 24182 % 256 - 127 = 143;
    // then the four border diamonds left, right, last row, first row from avg3.
    std::vector<uint8_t> px(9 * 3, 0);
    SeedRandom(0);
    FractalGrid(px.data(), 9, 3, 1000, {500, 500, 500, 500});
    EXPECT_EQ(channel0(px), (std::vector<uint8_t>{119, 143, 247, 58, 143, 45, 211, 164, 30}));
}

TEST(FractalGrid, LevelsZeroSeedEveryPointWithoutDisplacement) {
    auto render = [](uint8_t fill, uint32_t bias) {
        std::vector<uint8_t> px(5 * 5 * 3, fill);
        SeedRandom(42);
        FractalGrid(px.data(), 15, 5, 0, {500, 500, bias, bias});
        return channel0(px);
    };
    auto a = render(0, 500);
    EXPECT_EQ(render(255, 500), a) << "every point is written by the seeding";
    EXPECT_EQ(render(0, 0), a) << "no displacement: the bias plays no part";
    EXPECT_EQ(render(0, 1000), a);
    // After seeding the generator restarts from its first value, and nothing else is taken.
    std::vector<uint8_t> px(5 * 5 * 3, 0);
    SeedRandom(42);
    int32_t e = NextRandom();
    SeedRandom(42);
    FractalGrid(px.data(), 15, 5, 0, {500, 500, 500, 500});
    int32_t next = NextRandom();
    SeedRandom(uint32_t(e));
    EXPECT_EQ(next, NextRandom());
}

TEST(FractalLine, LevelsThousandSeedOnlyTheEnds) {
    // Seeding of a 257-point line at levels 1000: e, point 0, point 256, point 0 again, point
    // 256 again; then one displacement value for each of the 255 inner points.
    SeedRandom(7);
    int32_t e = NextRandom();
    SkipRandom(2);
    uint8_t end0 = uint8_t(NextRandom()), end256 = uint8_t(NextRandom());
    std::vector<uint8_t> line(257 * 3, 0);
    SeedRandom(7);
    FractalLine(line.data(), 257, 1000, 500, 500);
    EXPECT_EQ(line[0], end0);
    EXPECT_EQ(line[256 * 3], end256);
    int32_t next = NextRandom();
    SeedRandom(uint32_t(e));
    SkipRandom(255);
    EXPECT_EQ(next, NextRandom());
}

TEST(FractalLine, BiasThousandNeverDarkens) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        std::vector<uint8_t> line(257 * 3, 0);
        SeedRandom(seed);
        FractalLine(line.data(), 257, 1000, 300, 1000);
        auto v = channel0(line);
        for (int s = 256; s >= 2; s /= 2)
            for (int i = 0; i + s <= 256; i += s)
                ASSERT_GE(v[i + s / 2], (v[i] + v[i + s] + 1) / 2) << seed << " at " << i + s / 2;
    }
}

TEST(FractalLine, BiasZeroNeverLightens) {
    std::vector<uint8_t> line(257 * 3, 0);
    SeedRandom(5);
    FractalLine(line.data(), 257, 1000, 300, 0);
    auto v = channel0(line);
    for (int s = 256; s >= 2; s /= 2)
        for (int i = 0; i + s <= 256; i += s)
            ASSERT_LE(v[i + s / 2], (v[i] + v[i + s] + 1) / 2) << i + s / 2;
}

TEST(FractalGenerators, DoNothingBelowThreePoints) {
    std::vector<uint8_t> px(2 * 2 * 3, 9);
    SeedRandom(1);
    FractalGrid(px.data(), 6, 2, 1000, {});
    FractalLine(px.data(), 2, 1000, 500, 500);
    FractalBlend(px.data(), 6, 2, 200);
    EXPECT_EQ(px, std::vector<uint8_t>(12, 9));
    EXPECT_EQ(NextRandom(), 326) << "no value was taken";
}

TEST(FractalGenerators, MappedGridWritesInsideItsBlockOnly) {
    // A 300 x 300 square runs on the 513 lattice; every lattice point lands inside the square.
    const int n = 300, stride = n * 3 + 7;
    std::vector<uint8_t> px(size_t(stride) * n + 64, 0xAB);
    SeedRandom(3);
    FractalGridColour(px.data(), stride, n, 1000, {{}, {}, {}});
    for (int y = 0; y < n; ++y)
        for (int pad = n * 3; pad < stride; ++pad)
            ASSERT_EQ(px[size_t(y) * stride + pad], 0xAB) << "row padding " << y;
    for (size_t i = size_t(stride) * n; i < px.size(); ++i)
        ASSERT_EQ(px[i], 0xAB);
}

TEST(FractalBlend, ConstantPictureWithZeroStrengthStaysConstant) {
    // With t = 0 every point becomes the rounded mean of its neighbours: (2 * 255 * (2v + 1)) /
    // 1020 = v for edges and (2 * 255 * (4v + 2)) / 2040 = v for centres.
    std::vector<uint8_t> px(5 * 5 * 3, 90);
    FractalBlend(px.data(), 15, 5, 0);
    EXPECT_EQ(px, std::vector<uint8_t>(75, 90));
}

TEST(CornerFractal, KeepsTheCornerColours) {
    std::vector<uint8_t> px(9 * 9 * 3, 0);
    const Rgb corners[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    SeedRandom(4);
    CornerFractal(px.data(), 27, 9, {500, 500, 500, 500, 500, 500}, corners);
    auto at = [&](int y, int x) {
        const uint8_t *p = &px[size_t(y) * 27 + x * 3];
        return Rgb{p[2], p[1], p[0]};
    };
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    EXPECT_TRUE(same(at(0, 0), corners[0]));
    EXPECT_TRUE(same(at(0, 8), corners[1]));
    EXPECT_TRUE(same(at(8, 8), corners[2]));
    EXPECT_TRUE(same(at(8, 0), corners[3]));
}

} // namespace
} // namespace texmill
