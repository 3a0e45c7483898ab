// Building blocks of the catalogue: strokes and crawls, waves and fields, shapes and radial
// maps, and the channel-0 neighbourhood filters.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "texmill/arith.h"
#include "texmill/filters.h"
#include "texmill/random.h"
#include "texmill/shapes.h"
#include "texmill/strokes.h"
#include "texmill/waves.h"
#include "tvxplat/testing.h"

namespace texmill {
namespace {

using BlockTest = tvx::testing::PlatformTest;

// A test picture with three interleaved bytes per pixel and no padding between rows. block() hands
// out a pointer into px, so the image must outlive the block and px must not be resized while one
// is in use. at() checks no bounds.
struct Image {
    int w, h;
    std::vector<uint8_t> px;
    Image(int w_, int h_, uint8_t v = 0) : w(w_), h(h_), px(size_t(w_) * h_ * 3, v) {}
    Block block() { return {px.data(), w * 3, w, h}; }
    uint8_t &at(int x, int y, int c = 0) { return px[(size_t(y) * w + x) * 3 + c]; }
    std::vector<uint8_t> channel0() const {
        std::vector<uint8_t> v;
        for (size_t i = 0; i < px.size(); i += 3)
            v.push_back(px[i]);
        return v;
    }
};

TEST(ByteStore, TruncatesTowardZeroAndKeepsTheLowByte) {
    // The fraction is dropped first and the low byte taken afterwards: 256 becomes 0, 511 becomes
    // 255, and -1.5 becomes -1, stored as 255. Values beyond a 64-bit integer, infinity and NaN
    // give 0. 9.2e18 still fits one, and its low byte happens to be 0.
    struct Case {
        double in;
        uint8_t out;
    } cases[] = {{0.0, 0},   {254.5, 254}, {255.99, 255}, {256.0, 0},    {-0.5, 0},   {-1.5, 255},
                 {1e300, 0}, {-1e300, 0},  {NAN, 0},      {INFINITY, 0}, {9.2e18, 0}, {511.0, 255}};
    for (const auto &c : cases)
        EXPECT_EQ(store_byte(c.in), c.out) << c.in;
}

// ---- strokes and crawls

TEST_F(BlockTest, StrokeAtTheDepthLimitTakesTwoValuesAndPaintsNothing) {
    Image img(8, 8, 7);
    // Starts at the limit, so the walk turns back at once and leaves just its use of random values
    // to observe.
    engine_state().walkDepth = kMaxWalkDepth;
    SeedRandom(5);
    // The first value after the seed is what the scatter draws as its base and seeds its stroke
    // from. Replaying that base and skipping seven values must therefore lead to the same next
    // value as the real call.
    int32_t base = NextRandom();
    SeedRandom(5);
    StrokeScatter(img.block(), {2.0 / 3.0, 3, 1, 4, 4}, 0, 255);
    int32_t next = NextRandom();
    // The stroke takes grey, y, x, dir and length, then the walk takes its two values.
    SeedRandom(uint32_t(base));
    SkipRandom(7);
    EXPECT_EQ(next, NextRandom());
    EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 7));
    EXPECT_EQ(engine_state().walkDepth, kMaxWalkDepth);
    // The depth is shared engine state; left at the limit, it would keep later strokes from
    // painting.
    engine_state().walkDepth = 0;
}

TEST_F(BlockTest, StrokesReturnTheWalkDepthAndBranchAtTwoThirds) {
    // Two thirds of 200 is 133.33, which is cut to 133; two thirds of 255 is 170.
    EXPECT_EQ(BranchValue(200, 0.6666666666666666), 133);
    EXPECT_EQ(BranchValue(255, 0.6666666666666666), 170);
    Image img(40, 30, 0);
    SeedRandom(11);
    StrokeScatter(img.block(), {0.6666666666666666, 5, 50, 20, 60}, 0, 255);
    // A branch that raises the depth has to lower it again on its way out, or repeated scatters
    // would creep toward the limit and stop painting.
    EXPECT_EQ(engine_state().walkDepth, 0);
    EXPECT_NE(img.px, std::vector<uint8_t>(img.px.size(), 0));
}

TEST_F(BlockTest, WalksExchangeLengthsGivenTheWrongWayRound) {
    // The same seed is used for both orders, so equal pictures mean the swapped bounds also
    // consume random values in the same sequence.
    auto strokes = [](uint32_t lo, uint32_t hi) {
        Image img(30, 20, 9);
        SeedRandom(3);
        StrokeScatterColour(img.block(), {0.6666666666666666, 4, 20, lo, hi}, {10, 20, 30},
                            {200, 150, 100});
        return img.px;
    };
    EXPECT_EQ(strokes(10, 5), strokes(5, 10));
    auto crawls = [](uint32_t lo, uint32_t hi) {
        Image img(30, 20, 9);
        SeedRandom(3);
        CrawlScatter(img.block(), 20, lo, hi, 0, 255);
        return img.px;
    };
    EXPECT_EQ(crawls(10, 5), crawls(5, 10));
}

TEST_F(BlockTest, CrawlsSetTheirValueOutright) {
    // One crawl: values 0 and 255 blend by a random byte u into one value; every painted
    // pixel holds exactly that value.
    Image img(16, 16, 1);
    SeedRandom(21);
    CrawlScatter(img.block(), 1, 200, 200, 255, 0);
    // The set takes in all three channels, so one remaining value also shows that the crawl is
    // grey. The background value 1 is removed before counting.
    std::set<uint8_t> values(img.px.begin(), img.px.end());
    values.erase(1);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(BlockTest, CrawlGridWithFullCellsPaintsNothing) {
    Image img(20, 20, 4);
    SeedRandom(2);
    CrawlGrid(img.block(), 5, 100, 30, 200); // DX = 0: no cells
    int32_t next = NextRandom();
    EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 4));
    SeedRandom(2);
    SkipRandom(1);
    EXPECT_EQ(next, NextRandom()) << "only the base value was taken";
}

// ---- waves and fields

TEST_F(BlockTest, WavesGiveTheirKnownValues) {
    // One period spans the four columns: 127 + 127 * sin gives 127, 254, 127 and 0, and the second
    // row repeats the first.
    Image sin(4, 2);
    SinWave(sin.block(), 1, 0);
    EXPECT_EQ(sin.channel0(), (std::vector<uint8_t>{127, 254, 127, 0, 127, 254, 127, 0}));
    // With frequency 0 the cosine is 1 in every column, so the wave stays at 255.
    Image flat(5, 1);
    AbsCosWave(flat.block(), 0, 0);
    EXPECT_EQ(flat.channel0(), std::vector<uint8_t>(5, 255));
    Image offset(3, 1);
    OffsetCosWave(offset.block(), 50, 50, 0);
    EXPECT_EQ(offset.at(0, 0), 190) << "trunc(0 + 50 * 1.275 + 127)";
}

TEST_F(BlockTest, EscapeTimeCountsTheIterationsLeft) {
    // The image starts at 9 so that the zeros must have been written by the field, not left over
    // from the start.
    Image none(4, 4, 9);
    EscapeTimeField(none.block(), 0, -100, 100, -100, 100);
    EXPECT_EQ(none.channel0(), std::vector<uint8_t>(16, 0));
    Image inside(1, 1, 9);
    EscapeTimeField(inside.block(), 100, 0, 0, 0, 0); // c = 0 never escapes
    EXPECT_EQ(inside.at(0, 0), 0);
    // c = 2: the test reads the squares of the previous step, so the orbit 0, 2, 6 stops
    // after two iterations.
    Image outside(1, 1, 9);
    EscapeTimeField(outside.block(), 100, 100, 100, 0, 0);
    EXPECT_EQ(outside.at(0, 0), 98);
    Image capped(1, 1, 9);
    // Without the cap the result would be 5000 - 2 = 4998, whose low byte is 134; capped, it is
    // 100 - 2 = 98.
    EscapeTimeField(capped.block(), 5000, 100, 100, 0, 0);
    EXPECT_EQ(capped.at(0, 0), 98) << "iterations are capped at 100";
}

TEST_F(BlockTest, EdgeBlendOfConstantProfilesIsFlat) {
    // The edge weights sum to 2H(W - 1) + 2W(H - 1) against the divisor 4WH, so a constant
    // v blends to (4WHv + 2WH - 2v(W + H)) / 4WH everywhere: 79 for 100 on 6 x 4, and v
    // itself only as the block grows.
    for (int v : {0, 1, 100, 255}) {
        Image img(6, 4);
        std::vector<uint8_t> row(6 * 3, uint8_t(v)), col(4 * 3, uint8_t(v));
        EdgeBlend(img.block(), row.data(), col.data(), row.data(), col.data());
        // For 6 x 4 the terms are 4WH = 96, 2WH = 48 and 2(W + H) = 20. With v = 100 this is (9600
        // + 48 - 2000) / 96 = 79.67, cut to 79; with v = 255 it is 202.
        const int expected = (96 * v + 48 - 20 * v) / 96;
        EXPECT_EQ(img.channel0(), std::vector<uint8_t>(24, uint8_t(expected))) << v;
    }
    // At 200 x 200 the rounding term 2WH = 80000 and the loss 800 * 100 = 80000 cancel, so the
    // result is exactly 100.
    Image big(200, 200);
    std::vector<uint8_t> line(200 * 3, 100);
    EdgeBlend(big.block(), line.data(), line.data(), line.data(), line.data());
    EXPECT_EQ(big.at(50, 50), 100);
}

TEST_F(BlockTest, DriftsStayInsideThinBlocks) {
    // A side of one pixel leaves no neighbour to step to in that direction, and 1 x 1 leaves none
    // at all. The repeat from the same seed must also give the same pixels.
    for (auto [w, h] : {std::pair{1, 40}, std::pair{40, 1}, std::pair{1, 1}, std::pair{2, 2}}) {
        Image a(w, h), b(w, h);
        SeedRandom(6);
        DriftColumns(a.block());
        SeedRandom(6);
        DriftRows(b.block());
        Image again(w, h);
        SeedRandom(6);
        DriftColumns(again.block());
        EXPECT_EQ(again.px, a.px) << w << "x" << h;
    }
}

TEST_F(BlockTest, DriftWalksTheLastColumnByOneStep) {
    Image img(3, 10);
    SeedRandom(8);
    DriftColumns(img.block());
    // The difference is taken between stored bytes, so a walk that wrapped from 255 to 0 would
    // show as a step of 255 and fail.
    for (int y = 0; y + 1 < 10; ++y)
        ASSERT_LE(std::abs(int(img.at(2, y)) - int(img.at(2, y + 1))), 1) << y;
}

TEST_F(BlockTest, EdgeCompositesAreReproducible) {
    for (auto composite : {WaveEdges, WaveEdgesTan, WaveEdgesMixed, FractalWaveEdges,
                           FractalPhaseEdges, DiamondComposite}) {
        // DiamondComposite is given a square block; the other composites also have to cope with
        // unequal sides.
        const bool square = composite == DiamondComposite;
        Image a(33, square ? 33 : 17), b(33, square ? 33 : 17);
        SeedRandom(4);
        composite(a.block(), 40);
        SeedRandom(4);
        composite(b.block(), 40);
        EXPECT_EQ(a.px, b.px);
    }
}

// ---- shapes and radial maps

TEST_F(BlockTest, ProfileReadsInterpolateAndContinueFlat) {
    // An entry takes three bytes and its first one is read, so the profile is 0, 100, 200.
    // Position 1.25 lies a quarter of the way from 100 to 200 and gives 125.
    const uint8_t entries[9] = {0, 0, 0, 100, 0, 0, 200, 0, 0};
    const Profile p{entries, 3};
    EXPECT_EQ(p.at(0.0), 0);
    EXPECT_EQ(p.at(0.5), 50);
    EXPECT_EQ(p.at(1.25), 125);
    EXPECT_EQ(p.at(2.0), 200);
    EXPECT_EQ(p.at(10.7), 200) << "past the table: the last entry";
}

TEST_F(BlockTest, DiscOnTheCornerIsClippedToTheQuarterInside) {
    std::vector<uint8_t> full(3 * 10, 255);
    Image img(8, 8);
    // A 5 x 5 disc reaches two pixels from its centre, so around (0, 0) columns and rows 0 to 2
    // remain. The profile is 255 throughout, which fills that square up to its corner (2, 2).
    StampDiscMax(img.block(), {full.data(), 10}, 0, 0, 5, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(img.at(x, y), (x <= 2 && y <= 2) ? 255 : 0) << x << "," << y;
}

TEST_F(BlockTest, ScatterWithZeroStrengthLeavesTheBlock) {
    Image img(20, 20, 77);
    SeedRandom(1);
    DiscScatterScreen(img.block(), 3, 9, 9, 0);
    DiscScatterMax(img.block(), 3, 9, 9, 0);
    EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 77));
}

TEST_F(BlockTest, ScreenStampLightensTowardWhite) {
    std::vector<uint8_t> half(3 * 10, 0);
    for (int i = 0; i < 10; ++i)
        half[3 * i] = 128;
    Image img(3, 3, 100);
    StampDiscScreen(img.block(), {half.data(), 10}, 1, 1, 3, 3);
    // The profile value 128 mixes white with the old 100: (127 * 100 + 128 * 255) / 255 = 177.8.
    // Doubling and adding 255 before the division by 510 rounds this to 178 in integers.
    EXPECT_EQ(img.at(1, 1), (2 * (127 * 100 + 128 * 255) + 255) / 510);
}

TEST_F(BlockTest, RadialMapMeasuresFromTheMirroredCentre) {
    std::vector<uint8_t> table(3 * 20, 0);
    table[0] = 200;
    Image img(6, 5);
    // The centre (5, 4) is mirrored on the 6 x 5 block to (0, 0). Just the first table entry is
    // set, so that pixel reads 200 and the far corner 0.
    RadialMap(img.block(), {table.data(), 20}, 5, 4);
    EXPECT_EQ(img.at(0, 0), 200);
    EXPECT_EQ(img.at(5, 4), 0);
}

TEST_F(BlockTest, RadialTexturesAndBlobsAreReproducible) {
    // Besides matching pixels, the picture must differ from the all-zero start, so a texture that
    // paints nothing cannot pass as reproducible.
    auto twice = [](auto render) {
        Image a(31, 19), b(31, 19);
        SeedRandom(12);
        render(a.block());
        SeedRandom(12);
        render(b.block());
        return a.px == b.px && a.px != std::vector<uint8_t>(a.px.size(), 0);
    };
    EXPECT_TRUE(twice([](const Block &b) { ConcentricWaves(b, 10, 5, 20, 50); }));
    EXPECT_TRUE(twice([](const Block &b) { RadialFractal(b, 10, 5, 1000, 500); }));
    EXPECT_TRUE(twice([](const Block &b) { RadialFractalWaves(b, -3, 40, -20, 70, 60); }));
    EXPECT_TRUE(twice([](const Block &b) { BlobScatter(b, 2, 20, 20, {10, 50, 80, 0}); }));
    EXPECT_TRUE(twice([](const Block &b) { EllipseScatterMax(b, 3, 15, 15, 40, 60); }));
}

TEST_F(BlockTest, ShapeScratchAboveTheCeilingDoesNothing) {
    Image img(4, 4, 5);
    SeedRandom(3);
    // The sizes ask for far more scratch space than is allowed. The call has to return with the
    // block unchanged rather than attempt the shape at a smaller size.
    BlobScatter(img.block(), 1, 5000000, 5000000, {0, 50, 100, 0});
    EllipseScatterMax(img.block(), 1, 50000000, 50000000, 100, 100);
    EXPECT_EQ(img.px, std::vector<uint8_t>(img.px.size(), 5));
}

// ---- channel-0 neighbourhood filters

TEST_F(BlockTest, GradientAndRankFiltersOnAConstantBlock) {
    // The neighbourhood of a constant block has no spread, so the gradient is 0, while both rank
    // filters must give back the constant, at the borders too.
    Image g(5, 4, 90), above(5, 4, 90), below(5, 4, 90);
    GradientChannel(g.block());
    RankAboveFilter(above.block());
    RankBelowFilter(below.block());
    EXPECT_EQ(g.channel0(), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(above.channel0(), std::vector<uint8_t>(20, 90));
    EXPECT_EQ(below.channel0(), std::vector<uint8_t>(20, 90));
}

TEST_F(BlockTest, GradientIsTheNeighbourhoodSpread) {
    Image img(3, 3, 10);
    // Reaches the centre's neighbourhood but not that of (0, 0): the centre sees 70 - 10 = 60, the
    // far corner a spread of 0.
    img.at(2, 2) = 70;
    GradientChannel(img.block());
    EXPECT_EQ(img.at(1, 1), 60);
    EXPECT_EQ(img.at(0, 0), 0) << "(2, 2) is not a neighbour of (0, 0)";
}

TEST_F(BlockTest, RefractionMovesValuesIntoTheFirstRow) {
    // Source in channel 1; at (1, 1) gx = 30 - 10 and gy = 200 - 0:
    // e = 1 + (200 + 4 * 50) / 400 = 2, so dest(2, 0) takes 50 and dest(1, 1) is not written.
    Image img(3, 3, 0);
    // The explicit reference return type is needed for the assignments below; a plain lambda would
    // return a copy of the byte.
    auto src = [&](int x, int y) -> uint8_t & { return img.at(x, y, 1); };
    src(1, 0) = 200, src(0, 1) = 30, src(1, 1) = 50, src(2, 1) = 10;
    // A value the filter would not produce here, so finding it afterwards proves the pixel was
    // skipped.
    img.at(1, 1, 0) = 9;
    RefractChannel(img.block(), img.block().channel(1));
    EXPECT_EQ(img.at(2, 0, 0), 50);
    EXPECT_EQ(img.at(1, 1, 0), 9);
    // With a zero gradient the destination takes the source.
    Image flat(3, 3, 0);
    // The centre's own value does not enter its gradient: its neighbours are equal, so nothing is
    // displaced and 80 stays in place.
    flat.at(1, 1, 1) = 80;
    RefractChannel(flat.block(), flat.block().channel(1));
    EXPECT_EQ(flat.at(1, 1, 0), 80);
}

} // namespace
} // namespace texmill
