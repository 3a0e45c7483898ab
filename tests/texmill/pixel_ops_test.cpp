// Per-pixel operations, normalising and the row blend, with hand-computed boundary cells.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "texmill/block.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"

namespace texmill {
namespace {

using Pixel = std::array<uint8_t, 3>; // channel 0 (blue), 1 (green), 2 (red)

// The pixel is passed by value and the block points at that local copy, so an operation works in
// place without changing the table's input.
Pixel run_on_pixel(const std::function<void(const Block &)> &op, Pixel in) {
    Block b{in.data(), 3, 1, 1};
    op(b);
    return in;
}

TEST(PixelOperations, MatchHandComputedCellsAtTheBoundaries) {
    // Pixels are listed blue, green, red, but colour arguments are red, green, blue, so a colour
    // reads reversed against the expected cells.
    struct Case {
        const char *what;
        std::function<void(const Block &)> op;
        Pixel in, out;
    } cases[] = {
        {"grey average of black", GreyAverage, {0, 0, 0}, {0, 0, 0}},
        {"grey average of white", GreyAverage, {255, 255, 255}, {255, 255, 255}},
        {"grey average 2/3 rounds up", GreyAverage, {2, 0, 0}, {1, 0, 0}},
        {"grey average 1/3 rounds down", GreyAverage, {1, 0, 0}, {0, 0, 0}},
        {"mask full by full", MaskChannel0, {255, 255, 0}, {255, 255, 0}},
        {"mask 128 by 128", MaskChannel0, {128, 128, 0}, {64, 128, 0}},
        {"mask 1 by 128", MaskChannel0, {1, 128, 0}, {1, 128, 0}},
        {"darkest", DarkestToChannel0, {200, 7, 90}, {7, 7, 90}},
        {"copy 0 to 1", CopyChannel0To1, {42, 0, 9}, {42, 42, 9}},
        {"average with colour, halves round up",
         [](const Block &b) {
             // Channel 0 alone is the source; the two 9s play no part. Blue is (0 + 1) / 2,
             // rounded up to 1, and red is (0 + 255) / 2, rounded up to 128.
             AverageWithColour(b, {255, 0, 1});
         },
         {0, 9, 9},
         {1, 0, 128}},
        {"multiply by colour",
         [](const Block &b) {
             // A grey of 255 in channel 0 gives back the colour itself, written blue first.
             MultiplyByColour(b, {255, 128, 0});
         },
         {255, 0, 0},
         {0, 128, 255}},
        {"difference with equal black",
         [](const Block &b) {
             DifferenceWithColour(b, {0, 0, 0});
         },
         {0, 0, 0},
         {255, 255, 255}},
        {"difference white and black",
         [](const Block &b) {
             DifferenceWithColour(b, {0, 255, 255});
         },
         {255, 0, 255},
         {0, 0, 255}},
        {"average colour channels",
         [](const Block &b) {
             // Here each channel is averaged with its own colour component, not with channel 0:
             // red is (254 + 255) / 2 = 254.5, which becomes 255.
             AverageColourChannels(b, {255, 0, 1});
         },
         {0, 0, 254},
         {1, 0, 255}},
        {"multiply colour channels",
         [](const Block &b) {
             // Green is 1 * 128 / 255, just over a half, so rounding keeps it at 1 where
             // truncation would give 0.
             MultiplyColourChannels(b, {255, 128, 255});
         },
         {255, 1, 0},
         {255, 1, 0}},
        {"map ranges, a reversed range wraps as a byte",
         [](const Block &b) {
             // Blue is the reversed pair, 10 to 0. In byte arithmetic 0 - 10 is 246, and 10 + 246
             // = 256 is stored as 0, the range's second end.
             MapChannelRanges(b, {0, 0, 10}, {255, 0, 0});
         },
         {255, 255, 255},
         {0, 0, 255}},
        {"desaturate fully",
         [](const Block &b) { Desaturate(b, 1000, 1000, 1000); },
         {0, 0, 255},
         {85, 85, 85}},
        {"desaturate not at all",
         [](const Block &b) { Desaturate(b, 0, 0, 0); },
         {0, 3, 255},
         {0, 3, 255}},
        {"contrast -100 flattens",
         [](const Block &b) { ContrastChannel(b, 0, -100); },
         {255, 1, 2},
         {0, 1, 2}},
        {"contrast 0 keeps white",
         [](const Block &b) { ContrastChannel(b, 0, 0); },
         {255, 1, 2},
         {255, 1, 2}},
        {"brightness +100 on black",
         [](const Block &b) { AdjustBrightness(b, 100, 100, 100); },
         {0, 0, 0},
         {255, 255, 255}},
        {"brightness -100 on white",
         [](const Block &b) { AdjustBrightness(b, -100, -100, -100); },
         {255, 255, 255},
         {0, 0, 0}},
        {"brightness +1 rounds 2.55 to 3",
         [](const Block &b) { AdjustBrightness(b, 0, 0, 1); },
         {0, 0, 0},
         {3, 0, 0}},
        {"brightness -1 clamps at 0",
         [](const Block &b) { AdjustBrightness(b, -1, 0, 0); },
         {0, 0, 0},
         {0, 0, 0}},
        {"brightness is clamped to 100",
         [](const Block &b) { AdjustBrightness(b, 0, 500, 0); },
         {0, 0, 0},
         {0, 255, 0}},
        {"brightness 0 leaves the block",
         [](const Block &b) { AdjustBrightness(b, 0, 0, 0); },
         {1, 2, 3},
         {1, 2, 3}},
        {"brightness per channel, red to channel 2",
         [](const Block &b) { AdjustBrightness(b, 10, -10, 0); },
         {100, 100, 100},
         {100, 75, 126}},
        {"fill colour",
         [](const Block &b) {
             FillColour(b, {1, 2, 3});
         },
         {9, 9, 9},
         {3, 2, 1}},
        {"fill channel", [](const Block &b) { FillChannel(b, 77); }, {9, 9, 9}, {77, 9, 9}},
    };
    // In the per-channel brightness row, +10 percent is 25.5 and counts as 26, while -10 percent
    // counts as -25, so 100 becomes 126 and 75.
    for (const auto &c : cases)
        EXPECT_EQ(run_on_pixel(c.op, c.in), c.out) << c.what;
}

// The lowest value maps to 0 and the highest to 255. A constant channel has no range to divide by,
// so it has to be left as it is.
TEST(PixelOperations, NormaliseStretchesChannel0ToTheFullRange) {
    struct Case {
        std::array<uint8_t, 3> in, out;
    } cases[] = {
        {{10, 20, 15}, {0, 255, 128}}, // 127.5 rounds up
        {{50, 50, 50}, {50, 50, 50}},  // constant: unchanged
        {{0, 255, 7}, {0, 255, 7}},    // full range: unchanged
    };
    for (const auto &c : cases) {
        // Only every third byte belongs to the channel under test; the small numbers between them
        // are the other channels.
        uint8_t px[9] = {c.in[0], 1, 2, c.in[1], 3, 4, c.in[2], 5, 6};
        NormaliseChannel({px, 9, 3, 1});
        EXPECT_EQ((std::array<uint8_t, 3>{px[0], px[3], px[6]}), c.out);
        EXPECT_EQ(px[1], 1) << "other channels stay";
    }
}

// Blue spans 10 to 20 and red 100 to 200, and both stretch fully while constant green stays 5. One
// range shared by the channels, 5 to 200, would fail all of these.
TEST(PixelOperations, NormaliseColourTreatsEachChannelAlone) {
    uint8_t px[6] = {10, 5, 100, 20, 5, 200};
    NormaliseColour({px, 6, 2, 1});
    EXPECT_EQ((std::array<uint8_t, 6>{px[0], px[1], px[2], px[3], px[4], px[5]}),
              (std::array<uint8_t, 6>{0, 5, 0, 255, 5, 255}));
}

// At strength 0 the modulus is 1, so each draw adds nothing but still advances the generator. The
// next value must therefore be the fifth after the seed, the same as after skipping four.
TEST(PixelOperations, NoiseAddTakesOneValuePerPixelEvenAtZero) {
    uint8_t px[12] = {100, 0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0};
    SeedRandom(3);
    NoiseAdd({px, 12, 4, 1}, 0);
    EXPECT_EQ(px[0], 100);
    int32_t after = NextRandom();
    SeedRandom(3);
    SkipRandom(4);
    EXPECT_EQ(NextRandom(), after);
}

TEST(PixelOperations, NoiseAddWrapsItsRangeIn32Bits) {
    // 510 * 0x7FFFFFFF wraps to -510, so d = (-510 + 100) / 200 = -2 and the modulus is 3:
    // every value rises by 2 to 4, never clamped below.
    uint8_t px[30];
    for (int i = 0; i < 30; i += 3)
        px[i] = 100;
    SeedRandom(11);
    NoiseAdd({px, 30, 10, 1}, 0x7FFFFFFF);
    // Reseeding replays the draws the operation took, one per pixel. The unreduced modulus is 2 *
    // -2 + 1 = -3, but a remainder takes the dividend's sign, so a non-negative draw leaves 0 to 2
    // just as with 3. Subtracting d = -2 then adds 2.
    SeedRandom(11);
    for (int i = 0; i < 30; i += 3)
        EXPECT_EQ(px[i], 100 + NextRandom() % 3 + 2) << i;
}

TEST(PixelOperations, NoiseAddColourTakesBlueGreenRedPerPixel) {
    uint8_t px[3] = {128, 128, 128};
    SeedRandom(8);
    // The strengths are passed red, green, blue, the reverse of the order in which the draws are
    // taken.
    NoiseAddColour({px, 3, 1, 1}, 100, 0, 10);
    SeedRandom(8);
    int32_t rb = NextRandom(), rg = NextRandom(), rr = NextRandom();
    // These are 5200 / 200 = 26 and 51100 / 200 = 255. Red can thus move by up to 255 either way
    // from 128, which is why its expected value needs the clamp.
    int d10 = (510 * 10 + 100) / 200, d100 = (510 * 100 + 100) / 200;
    EXPECT_EQ(px[0], std::clamp(128 + rb % (2 * d10 + 1) - d10, 0, 255));
    EXPECT_EQ(px[1], 128 + rg % 1);
    EXPECT_EQ(px[2], std::clamp(128 + rr % (2 * d100 + 1) - d100, 0, 255));
}

TEST(PixelOperations, MirrorBlendMakesTheRowEndsMeet) {
    uint8_t px[18] = {};
    const uint8_t in[6] = {0, 60, 100, 100, 30, 120};
    for (int i = 0; i < 6; ++i)
        px[3 * i] = in[i];
    // Pixel x is paired with pixel 5 - x, and both old values are needed before either is
    // overwritten. The outer pair, 0 and 120, takes two thirds from its partner and gives 80 and
    // 40; the next, 60 and 30, takes five sixths and gives 35 and 55. The equal middle pair cannot
    // change. With a single row, the stride of 0 has no effect.
    MirrorBlend({px, 0, 6, 1});
    const uint8_t expected[6] = {80, 35, 100, 100, 55, 40};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(px[3 * i], expected[i]) << i;
}

TEST(PixelOperations, BlendChannel0WeighsTheFirstBlockPerMille) {
    uint8_t a[3] = {200, 0, 0}, b[3] = {100, 0, 0}, out[3] = {};
    // (200 * 850 + 100 * 150) / 1000 = 185; at 1000 the second block drops out entirely.
    BlendChannel0(850, {a, 3, 1, 1}, {b, 3, 1, 1}, {out, 3, 1, 1});
    EXPECT_EQ(out[0], 185);
    BlendChannel0(1000, {a, 3, 1, 1}, {b, 3, 1, 1}, {out, 3, 1, 1});
    EXPECT_EQ(out[0], 200);
}

} // namespace
} // namespace texmill
