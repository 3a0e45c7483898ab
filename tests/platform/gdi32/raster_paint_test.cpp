// Painting: blits of small surfaces under ternary codes against the boolean formula, runs with
// pen codes, monochrome and colour blits both ways, stretching and mirroring, overlapping
// blits, clipping, brush tiles and coverage blending.
#include <gtest/gtest.h>

#include <random>

#include "raster/paint.h"
#include "raster/palette.h"
#include "raster/rop.h"

namespace {

using namespace tvx::gdi::raster;

// Keeps a pointer to the surface, which has to outlive the blit. Colours, mirroring and stretch
// mode stay at their defaults for a test to change.
BlitSource source_of(const Surface *surface, IntRect area) {
    BlitSource s;
    s.surface = surface;
    s.area = area;
    return s;
}

// Fills a surface with pseudo-random pixel values that depend only on size, depth and seed. Equal
// arguments give equal pixels, so tests call it again to get a picture of the surface before
// painting instead of copying it.
OwnedSurface filled(int w, int h, int bits, uint32_t seed) {
    OwnedSurface s(w, h, bits);
    // Depths up to 8 bits are indexed and need a colour for every possible value, 1 << bits of
    // them.
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i)
            s.surface().colors.push_back(rgb(i * 37, i * 91, i * 13));
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.surface().set_pixel(x, y, uint32_t(rng()) & s.surface().value_mask());
    return s;
}

// A ternary formula for the test to compute by itself; `p` is the pattern.
uint32_t formula(uint8_t code, uint32_t d, uint32_t s, uint32_t p, uint32_t mask) {
    uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // The three input bits form a number from 0 to 7 that picks one bit of the code. For 0xB8,
        // bits 3, 4, 5 and 7 are set: with s = 0 the picks 0, 1, 4, 5 return p, and with s = 1 the
        // picks 2, 3, 6, 7 return d.
        int i = 4 * ((p >> bit) & 1) + 2 * ((s >> bit) & 1) + ((d >> bit) & 1);
        r |= uint32_t((code >> i) & 1) << bit;
    }
    return r & mask;
}

// The list mixes codes that ignore the source (0xF0, 0x5A, 0x55), the destination (0xCC, 0x33,
// 0xC0) or all inputs (0x00, 0xFF) with codes that need all three, such as 0xB8 and 0xE2.
const uint8_t kTernaryCodes[] = {0xCC, 0xEE, 0x88, 0x66, 0x44, 0x33, 0x11, 0xC0, 0xBB,
                                 0xF0, 0xFB, 0x5A, 0x55, 0x00, 0xFF, 0xB8, 0x8B, 0xE2};

TEST(RasterPaint, BlitsFollowTheTernaryFormulaAtEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (uint8_t code : kTernaryCodes) {
            auto dst = filled(7, 5, bits, 1), src = filled(7, 5, bits, 2);
            // Same seed as `dst`, so it holds the destination values that the blit is about to
            // overwrite.
            auto before = filled(7, 5, bits, 1);
            auto tile = filled(8, 8, bits, 3);
            // The pattern gets its own tile and `tile` is a twin for the comparison. With the
            // origin at 0,0 and an area smaller than 8 by 8, tile and destination coordinates
            // agree without wrapping.
            Pattern pattern = Pattern::tiled(filled(8, 8, bits, 3), {}, 0, 0);
            Region clip({0, 0, 7, 5});
            Painter painter(dst.surface(), clip);
            // Source and destination have the same depth and equal tables, so the expected result
            // can be worked out on raw pixel values.
            BlitSource source = source_of(&src.surface(), {0, 0, 7, 5});
            painter.blit({0, 0, 7, 5}, &source, &pattern, code);
            uint32_t mask = dst.surface().value_mask();
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    ASSERT_EQ(dst.surface().pixel(x, y),
                              formula(code, before.surface().pixel(x, y), src.surface().pixel(x, y),
                                      tile.surface().pixel(x, y), mask))
                        << bits << " bits, code " << int(code) << " at " << x << "," << y;
        }
}

TEST(RasterPaint, PenRunsFollowTheBinaryCodes) {
    for (int rop2 = 1; rop2 <= 16; ++rop2) {
        auto dst = filled(9, 1, 24, 4), before = filled(9, 1, 24, 4);
        Region clip({0, 0, 9, 1});
        // The run covers x from 2 up to but not including 7, so pixels on both sides must keep
        // their value.
        Painter(dst.surface(), clip)
            .fill_run(0, 2, 7, Pattern::solid(0x00A0B0C0), rop2_as_rop3(rop2));
        for (int x = 0; x < 9; ++x) {
            uint32_t d = before.surface().pixel(x, 0);
            // Pen codes combine only pen and destination, so the formula gets 0 as the source.
            uint32_t expected =
                x < 2 || x >= 7 ? d : formula(rop2_as_rop3(rop2), d, 0, 0x00A0B0C0, 0xFFFFFF);
            EXPECT_EQ(dst.surface().pixel(x, 0), expected) << "R2 code " << rop2 << " x " << x;
        }
    }
}

OwnedSurface mono_device(int w, int h) {
    OwnedSurface s(w, h, 1, ddb_stride(w, 1));
    s.surface().monochrome_device = true;
    s.surface().colors = monochrome_colors();
    return s;
}

TEST(RasterPaint, MonochromeGlyphPaintsTheBrushWhereItHasInk) {
    // Ink is 0 in the glyph; with text black and background white, 0xB8074A puts the brush
    // where the glyph has ink and keeps the destination elsewhere, 0x8B0666 the inverted brush.
    auto glyph = mono_device(4, 1);
    // Only background pixels are written; 0 and 2 keep the initial 0 and so count as ink.
    glyph.surface().set_pixel(1, 0, 1);
    glyph.surface().set_pixel(3, 0, 1);
    // 0x8B has bits 0, 1, 3 and 7 set, so a source bit of 0 gives the inverted pattern and 1 the
    // destination. The inverse of 0x123456 in 24 bits is 0xEDCBA9.
    for (auto [code, brush] : {std::pair{uint8_t(0xB8), 0x123456u}, {uint8_t(0x8B), 0xEDCBA9u}}) {
        OwnedSurface dst(4, 1, 24);
        for (int x = 0; x < 4; ++x)
            dst.surface().set_pixel(x, 0, 0x0F0F0F);
        Region clip({0, 0, 4, 1});
        BlitSource source = source_of(&glyph.surface(), {0, 0, 4, 1});
        // These codes choose bit by bit, so the glyph must expand to all zeros or all ones across
        // the pixel. Any other pair of colours would mix brush and destination.
        source.colors = MonoColors{rgb(0, 0, 0), rgb(255, 255, 255)};
        Pattern pattern = Pattern::solid(0x123456);
        Painter(dst.surface(), clip).blit({0, 0, 4, 1}, &source, &pattern, code);
        EXPECT_EQ(dst.surface().pixel(0, 0), brush);
        EXPECT_EQ(dst.surface().pixel(1, 0), 0x0F0F0Fu);
        EXPECT_EQ(dst.surface().pixel(2, 0), brush);
        EXPECT_EQ(dst.surface().pixel(3, 0), 0x0F0F0Fu);
    }
}

TEST(RasterPaint, ColourGlyphThroughAndThenPaint) {
    // SRCAND with text black on white, then SRCPAINT with the colour on black: the colour where
    // the glyph has ink, the destination elsewhere.
    auto glyph = mono_device(3, 1);
    glyph.surface().set_pixel(2, 0, 1);
    OwnedSurface dst(3, 1, 32);
    for (int x = 0; x < 3; ++x)
        dst.surface().set_pixel(x, 0, 0x777777);
    Region clip({0, 0, 3, 1});
    Painter painter(dst.surface(), clip);
    BlitSource source = source_of(&glyph.surface(), {0, 0, 3, 1});
    source.colors = MonoColors{rgb(0, 0, 0), rgb(255, 255, 255)};
    // With 0x88 the ink, now black, clears its pixels and white leaves 0x777777 alone. The code
    // doesn't use a pattern, so none is passed.
    painter.blit({0, 0, 3, 1}, &source, nullptr, 0x88);
    // The background has to turn black for the second pass, because OR with any other colour would
    // change the pixels that must be kept. The ink pixels are 0 by now and take the colour
    // unchanged.
    source.colors = MonoColors{rgb(0x10, 0x80, 0xF0), rgb(0, 0, 0)};
    painter.blit({0, 0, 3, 1}, &source, nullptr, 0xEE);
    EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(0, 0)), rgb(0x10, 0x80, 0xF0));
    EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(1, 0)), rgb(0x10, 0x80, 0xF0));
    EXPECT_EQ(dst.surface().pixel(2, 0), 0x777777u);
}

TEST(RasterPaint, ColourToMonochromeSetsOnlyBackgroundPixels) {
    OwnedSurface src(3, 1, 24);
    src.surface().set_pixel(0, 0, src.surface().value_of(rgb(0, 0, 255)));
    src.surface().set_pixel(1, 0, src.surface().value_of(rgb(255, 255, 255)));
    src.surface().set_pixel(2, 0, src.surface().value_of(rgb(0, 0, 0)));
    auto dst = mono_device(3, 1);
    Region clip({0, 0, 3, 1});
    BlitSource source = source_of(&src.surface(), {0, 0, 3, 1});
    // Blue is the background here, so the blue pixel becomes 1 and the white one 0, the opposite
    // of what brightness would give.
    source.colors = MonoColors{rgb(0, 0, 0), rgb(0, 0, 255)};
    Painter(dst.surface(), clip).blit({0, 0, 3, 1}, &source, nullptr, 0xCC);
    EXPECT_EQ(dst.surface().pixel(0, 0), 1u);
    EXPECT_EQ(dst.surface().pixel(1, 0), 0u);
    EXPECT_EQ(dst.surface().pixel(2, 0), 0u);
}

// Gives each pixel a value that tells where it came from, (3,1) being 19. Values are unique only
// for surfaces up to 16 pixels wide.
uint32_t index_pattern(int x, int y) {
    return uint32_t(y * 16 + x);
}

OwnedSurface numbered(int w, int h) {
    OwnedSurface s(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.surface().set_pixel(x, y, index_pattern(x, y));
    return s;
}

TEST(RasterPaint, StretchSamplesTheNearestSourcePixelAndMirrors) {
    auto src = numbered(4, 2);
    OwnedSurface dst(8, 2, 32);
    Region clip({0, 0, 8, 2});
    BlitSource source = source_of(&src.surface(), {0, 0, 4, 2});
    Painter(dst.surface(), clip).blit({0, 0, 8, 2}, &source, nullptr, 0xCC);
    // Every source column is doubled: destination columns 2 and 3 both read column 1. Row 1 is
    // checked so that a wrong row shows as an offset of 16.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.surface().pixel(x, 1), index_pattern(x / 2, 1)) << x;
    // With both flags set, destination (0,0) reads the opposite corner, source (3,1).
    source.mirror_x = true;
    source.mirror_y = true;
    Painter(dst.surface(), clip).blit({0, 0, 8, 2}, &source, nullptr, 0xCC);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.surface().pixel(x, 0), index_pattern(3 - x / 2, 1)) << x;
    // Shrinking by two keeps every second pixel.
    OwnedSurface small(2, 1, 32);
    Region smallClip({0, 0, 2, 1});
    BlitSource all = source_of(&src.surface(), {0, 0, 4, 2});
    Painter(small.surface(), smallClip).blit({0, 0, 2, 1}, &all, nullptr, 0xCC);
    // The sample sits at the middle of the covered source span: (0 + 0.5) * 2 = 1 and (1 + 0.5) *
    // 2 = 3, and likewise row 1 of the two rows. Taking the first pixel of a span would give 0 and
    // 2.
    EXPECT_EQ(small.surface().pixel(0, 0), index_pattern(1, 1));
    EXPECT_EQ(small.surface().pixel(1, 0), index_pattern(3, 1));
}

TEST(RasterPaint, ShrinkingModesCombineTheMergedPixels) {
    auto src = mono_device(4, 1);
    src.surface().set_pixel(1, 0, 1); // 0 1 0 0 -> pairs (0,1) and (0,0)
    src.surface().set_pixel(2, 0, 1); // 0 1 1 0 -> pairs (0,1) and (1,0)
    struct Case {
        StretchMode mode;
        uint32_t first, second;
    };
    // BlackOnWhite joins the merged pixels with AND, so 0 and 1 give 0 in either order.
    // WhiteOnBlack uses OR and gives 1. Plain sampling would keep just one pixel of the pair.
    for (const auto &c :
         {Case{StretchMode::BlackOnWhite, 0, 0}, Case{StretchMode::WhiteOnBlack, 1, 1}}) {
        auto dst = mono_device(2, 1);
        Region clip({0, 0, 2, 1});
        BlitSource source = source_of(&src.surface(), {0, 0, 4, 1});
        source.mode = c.mode;
        Painter(dst.surface(), clip).blit({0, 0, 2, 1}, &source, nullptr, 0xCC);
        EXPECT_EQ(dst.surface().pixel(0, 0), c.first);
        EXPECT_EQ(dst.surface().pixel(1, 0), c.second);
    }
    OwnedSurface grey(1, 1, 24);
    OwnedSurface pair(2, 1, 24);
    pair.surface().set_pixel(1, 0, 0xFFFFFF);
    Region clip({0, 0, 1, 1});
    BlitSource source = source_of(&pair.surface(), {0, 0, 2, 1});
    // Halftone averages the black and the white pixel: 255 / 2 = 127.5, expected as 128.
    source.mode = StretchMode::Halftone;
    Painter(grey.surface(), clip).blit({0, 0, 1, 1}, &source, nullptr, 0xCC);
    EXPECT_EQ(grey.surface().color_of(grey.surface().pixel(0, 0)), rgb(128, 128, 128));
}

TEST(RasterPaint, OverlappingBlitReadsTheAreaAsItWas) {
    auto s = numbered(6, 6);
    Region clip({0, 0, 6, 6});
    BlitSource source = source_of(&s.surface(), {0, 0, 4, 4});
    // Source and destination share one surface and overlap by 3 by 3 pixels. A plain forward copy
    // would write 0 to (1,1) and then read it again for (2,2), which must get 17, the old value of
    // (1,1).
    Painter(s.surface(), clip).blit({1, 1, 5, 5}, &source, nullptr, 0xCC);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(s.surface().pixel(x, y), index_pattern(x - 1, y - 1));
}

TEST(RasterPaint, SourcePixelsOutsideTheSourceLeaveTheDestination) {
    auto src = numbered(2, 2);
    OwnedSurface dst(4, 1, 32);
    for (int x = 0; x < 4; ++x)
        dst.surface().set_pixel(x, 0, 0xABCDEF);
    Region clip({0, 0, 4, 1});
    // The area begins one pixel left of a source only two wide, so destination columns 0 to 3 read
    // source columns -1 to 2. Only columns 1 and 2 have a source pixel; the others are skipped,
    // not filled with black.
    BlitSource source = source_of(&src.surface(), {-1, 0, 3, 1});
    Painter(dst.surface(), clip).blit({0, 0, 4, 1}, &source, nullptr, 0xCC);
    EXPECT_EQ(dst.surface().pixel(0, 0), 0xABCDEFu);
    EXPECT_EQ(dst.surface().pixel(1, 0), index_pattern(0, 0));
    EXPECT_EQ(dst.surface().pixel(2, 0), index_pattern(1, 0));
    EXPECT_EQ(dst.surface().pixel(3, 0), 0xABCDEFu);
}

TEST(RasterPaint, PaintsOnlyInsideTheClipRegion) {
    OwnedSurface dst(6, 6, 8);
    dst.surface().colors = {rgb(0, 0, 0), rgb(255, 255, 255)};
    // The second rectangle reaches past the 6 by 6 surface and so does the blit below, so the
    // painter has to cut to the surface as well as to the clip region.
    Region clip = Region({0, 0, 3, 3}).combined(Region({4, 4, 20, 20}), RegionOp::Or);
    Painter painter(dst.surface(), clip);
    // WHITENESS sets every bit of the pixel value.
    painter.blit({-5, -5, 50, 50}, nullptr, nullptr, 0xFF);
    // The value is 255 although the table has just two colours: the code works on the pixel bits
    // and doesn't look the result up.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst.surface().pixel(x, y), clip.contains(x, y) ? 255u : 0u) << x << "," << y;
    // On row 5 the clip region leaves only columns 4 and 5 of this long run.
    painter.fill_run(5, -10, 100, Pattern::solid(0), 0xF0);
    EXPECT_EQ(dst.surface().pixel(5, 5), 0u);
    EXPECT_EQ(dst.surface().pixel(0, 5), 0u);
}

TEST(RasterPaint, HatchTilesFollowTheBrushOriginAndMayLeaveTheirBackground) {
    OwnedSurface dst(16, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dst.surface().set_pixel(x, y, 0x111111);
    Region clip({0, 0, 16, 16});
    // The flag `true` leaves the gaps between the lines unpainted, so the blue background colour
    // must not appear. The last two numbers are the brush origin.
    Pattern hatch = hatch_pattern(dst.surface(), 1, rgb(255, 0, 0), rgb(0, 0, 255), true, 2, 0);
    Painter painter(dst.surface(), clip);
    painter.blit({0, 0, 16, 16}, nullptr, &hatch, 0xF0);
    // HS_VERTICAL: column 7 of the tile, moved by the origin to columns 1 and 9.
    for (int x = 0; x < 16; ++x) {
        // Adding 8 keeps the left side of % from going negative, since -2 % 8 is -2 in C++. For x
        // = 1 and x = 9 the result is 7, the line's column.
        bool line = (x - 2 + 8) % 8 == 7;
        EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(x, 3)),
                  line ? rgb(255, 0, 0) : rgb(0x11, 0x11, 0x11))
            << x;
    }
    // The horizontal hatch has its line in row 7 of the tile, and without the flag the other rows
    // are painted blue.
    Pattern opaque = hatch_pattern(dst.surface(), 0, rgb(255, 0, 0), rgb(0, 0, 255), false, 0, 0);
    painter.blit({0, 0, 16, 16}, nullptr, &opaque, 0xF0);
    EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(4, 7)), rgb(255, 0, 0));
    EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(4, 6)), rgb(0, 0, 255));
}

TEST(RasterPaint, MonochromePatternBitmapsTakeTheDcColours) {
    auto bits = mono_device(8, 8);
    for (int i = 0; i < 8; ++i)
        bits.surface().set_pixel(i, i, 1);
    OwnedSurface dst(8, 8, 24);
    Pattern p = bitmap_pattern(dst.surface(), bits.surface(),
                               MonoColors{rgb(0, 255, 0), rgb(255, 0, 255)}, 0, 0);
    // The tile already holds values in the destination's format. Diagonal bits are 1 and take the
    // background colour, the others the text colour.
    EXPECT_EQ(dst.surface().color_of(p.at(3, 3)), rgb(255, 0, 255));
    EXPECT_EQ(dst.surface().color_of(p.at(3, 4)), rgb(0, 255, 0));
    EXPECT_EQ(p.at(11, 11), p.at(3, 3));
    // Tile coordinates wrap downwards too: -5 + 8 = 3 and 11 - 8 = 3 reach the same pixel. A bare
    // % would give a negative index for -5.
    EXPECT_EQ(p.at(-5, -5), p.at(3, 3));
}

TEST(RasterPaint, CoverageBlendsDirectFormatsAndThresholdsIndexedOnes) {
    OwnedSurface dst(3, 1, 24);
    Region clip({0, 0, 3, 1});
    Painter painter(dst.surface(), clip);
    // The arguments are row, first column, end column, coverage and colour. White over black at
    // coverage 128 gives 255 * 128 / 255 = 128, and coverage 255 replaces the pixel.
    painter.blend_run(0, 0, 1, 128, rgb(255, 255, 255));
    painter.blend_run(0, 1, 2, 255, rgb(10, 20, 30));
    EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(0, 0)), rgb(128, 128, 128));
    EXPECT_EQ(dst.surface().color_of(dst.surface().pixel(1, 0)), rgb(10, 20, 30));
    EXPECT_EQ(dst.surface().pixel(2, 0), 0u);
    OwnedSurface idx(2, 1, 8);
    idx.surface().colors = {rgb(0, 0, 0), rgb(255, 255, 255)};
    Painter ip(idx.surface(), clip);
    // A table can't be expected to hold the blended shades, so coverage is a switch: 127 leaves
    // the pixel and 128 draws the full colour.
    ip.blend_run(0, 0, 1, 127, rgb(255, 255, 255));
    ip.blend_run(0, 1, 2, 128, rgb(255, 255, 255));
    EXPECT_EQ(idx.surface().pixel(0, 0), 0u);
    EXPECT_EQ(idx.surface().pixel(1, 0), 1u);
}

} // namespace
