// Palette painters, stop palettes, lookups and gradients.
#include <gtest/gtest.h>

#include "texmill/palette.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"
#include "texmill/words.h"

namespace texmill {
namespace {

// Each entry is 255 * x / 256 rounded, because the ramp divides by 256 steps and not 255. Entry
// 255 is (256 + 130050) / 512 = 254, so the end value 255 is not reached.
TEST(Palettes, LinearRampStopsOneStepShortOfItsEnd) {
    Palette pal;
    LinearRamp(pal.block(), 0, 255);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(pal.entry(x)[0], (256 + 510 * x) / 512) << x;
    EXPECT_EQ(pal.entry(255)[0], 254);
    EXPECT_EQ(pal.entry(0)[0], 0);
}

// Channel 0 supplies the grey. Colours are given red, green, blue but pixels hold blue first,
// hence the reversed indexes in the checks.
TEST(Palettes, DuotoneMapsGreyEndsToTheColoursExactly) {
    uint8_t px[9] = {0, 0, 0, 255, 0, 0, 128, 0, 0};
    Duotone({px, 9, 3, 1}, {10, 20, 30}, {200, 150, 100});
    EXPECT_EQ((std::array<uint8_t, 3>{px[2], px[1], px[0]}), (std::array<uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ((std::array<uint8_t, 3>{px[5], px[4], px[3]}),
              (std::array<uint8_t, 3>{200, 150, 100}));
    // Grey 128: blue = (2 * (100 * 128 + 30 * 127) + 255) / 510 = 65.
    EXPECT_EQ(px[6], 65);
}

TEST(Palettes, StopPalettesPaintTheirSegmentsAndNameTheNextWord) {
    uint32_t words[26] = {};
    // The last word is 25 * 4 = 100, so the values stay valid percents, and a start read from the
    // wrong word shows.
    for (int k = 4; k < 26; ++k)
        words[k] = uint32_t(k * 4); // distinct percents
    const Words q(words, 26);
    struct Case {
        uint32_t id;
        int flag;
        uint32_t next;
        int segments;
    } cases[] = {{13, 1, 10, 1}, {27, 1, 13, 2}, {28, 1, 19, 4}, {99, 1, 10, 1}, {26, 0, 25, 3}};
    for (const auto &c : cases) {
        Palette pal;
        // A marker in the last entry shows whether painting reached it. Three segments of 256 / 3
        // = 85 entries end at entry 254.
        pal.e[255 * 3] = 0xEE;
        EXPECT_EQ(BuildStopPalette(c.id, 27, 28, q, 4, pal, c.flag, ColourRamp), c.next) << c.id;
        // Each segment starts on its first colour.
        int length = 256 / c.segments;
        for (int s = 0; s < c.segments; ++s) {
            // With the flag set, a segment's first colour lies three words after the previous
            // one's; without it, six. For id 28, segment 2 starts at entry 128 with word 10, and
            // 40 * 255 / 100 = 102.
            uint32_t k = 4 + (c.flag ? 3 : 6) * s;
            EXPECT_EQ(pal.entry(s * length)[2], uint8_t(words[k] * 255 / 100)) << c.id << " " << s;
        }
        if (c.flag == 0) {
            EXPECT_EQ(pal.e[255 * 3], 0xEE) << "four stops leave entry 255 unpainted";
        }
    }
}

TEST(Palettes, LookupsReadTheRightChannels) {
    Palette A, B;
    // The three channels of A follow different formulas, so a lookup with the wrong index or
    // channel gives a different byte.
    for (int i = 0; i < 256; ++i) {
        A.e[3 * i] = uint8_t(i);
        A.e[3 * i + 1] = uint8_t(255 - i);
        A.e[3 * i + 2] = uint8_t(i / 2);
        B.e[3 * i] = B.e[3 * i + 1] = B.e[3 * i + 2] = 200;
    }
    uint8_t px[3] = {10, 20, 30};
    ApplyPalette({px, 3, 1, 1}, A);
    EXPECT_EQ((std::array<uint8_t, 3>{px[0], px[1], px[2]}), (std::array<uint8_t, 3>{10, 245, 5}));
    uint8_t mc[3] = {10, 20, 30};
    MapChannels({mc, 3, 1, 1}, A);
    EXPECT_EQ((std::array<uint8_t, 3>{mc[0], mc[1], mc[2]}), (std::array<uint8_t, 3>{10, 235, 15}));
    uint8_t bl[3] = {100, 7, 0}, bl2[3] = {100, 7, 0};
    BlendPalettes({bl, 3, 1, 1}, A, B, 100);
    BlendPalettes({bl2, 3, 1, 1}, A, B, 5000);
    EXPECT_EQ(bl[0], 200);
    EXPECT_EQ((std::array<uint8_t, 3>{bl[0], bl[1], bl[2]}),
              (std::array<uint8_t, 3>{bl2[0], bl2[1], bl2[2]}))
        << "a share above 100 is 100";
    uint8_t light[3] = {10, 50, 0};
    // Channel 0 picks the entry and channel 1 is the light added to it. Entry 10 is (10, 245, 5),
    // and adding 50 gives 60, 295 clamped to 255, and 55.
    AddPaletteLight({light, 3, 1, 1}, A, 100);
    EXPECT_EQ((std::array<uint8_t, 3>{light[0], light[1], light[2]}),
              (std::array<uint8_t, 3>{60, 255, 55}));
}

TEST(Palettes, RandomFillsTakeTheirValuesInOrder) {
    Palette pal;
    for (int i = 0; i < 256 * 3; ++i)
        pal.e[i] = uint8_t(i % 256);
    uint8_t px[3];
    SeedRandom(2);
    RandomPaletteFill({px, 3, 1, 1}, pal);
    SeedRandom(2);
    // The declarators are evaluated left to right, so r1 is the first draw. Each channel looks up
    // its own entry, so one pixel can mix three palette colours.
    uint8_t r1 = RandomByte(), r2 = RandomByte(), r3 = RandomByte();
    EXPECT_EQ(px[0], pal.entry(r1)[0]);
    EXPECT_EQ(px[1], pal.entry(r2)[1]);
    EXPECT_EQ(px[2], pal.entry(r3)[2]);

    SeedRandom(2);
    RandomColourFill({px, 3, 1, 1}, {250, 0, 9}, {200, 0, 10}); // red pair exchanged
    SeedRandom(2);
    // Draws go blue, green, red. Green's range holds one value, yet it still uses up a draw;
    // without that, red would get the wrong one.
    int32_t b = NextRandom(), g = NextRandom(), r = NextRandom();
    EXPECT_EQ(px[0], 9 + b % 2);
    EXPECT_EQ(px[1], 0 + g % 1);
    EXPECT_EQ(px[2], 200 + r % 51);
}

TEST(Gradients, CornerWeightsNeverReachTheCornerColour) {
    // 2 x 2, only corner (0, 0) white: (4 + 2 * 255) / 8 = 64.
    uint8_t px[12] = {};
    CornerGradient({px, 6, 2, 2}, {255, 255, 255}, {}, {}, {});
    EXPECT_EQ(px[0], 64);
    EXPECT_EQ(px[3], 0);
    EXPECT_EQ(px[6], 0);
    uint8_t e[12] = {};
    // Equal colours on all four edges still do not give back 100: the sum is 408 / 16 = 25.5,
    // truncated to 25.
    EdgeGradient({e, 6, 2, 2}, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, {100, 100, 100});
    EXPECT_EQ(e[0], 25); // (8 + 2 * (100 + 100)) / 16
}

} // namespace
} // namespace texmill
