// Text masks of a run against FreeType's coverage of the same outlines at the same origins,
// taken through the mask's levels: platform glyphs (sizes the `gasp` rule draws grey) within one
// level a pixel, the own scan converter's (sizes the rule keeps from grey) within six levels a
// pixel and one on average; runs adding to what the mask holds in either row order; and the
// accesses that get no mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "access_fixture.h"
#include "fontbay/access_slots.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_bitmaps.h"
#include "fontbay/text_output.h"
#include "freetype_runs.h"
#include "text_canvas.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

constexpr const char *kMaskFontFile = "MASK.TTF";

// The sample face with squares and stems placed on whole and half pixels at 10 pixels per em
// (100 units a pixel), and no `gasp` table.
tvx::testing::TtfDescription mask_font_description() {
    tvx::testing::TtfDescription d = tvx::testing::sample_ttf(u"Tvx Mask Sans");
    auto box = [](int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        return tvx::testing::TtfContour{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    };
    d.glyphs.push_back({'b', 600, {box(100, 0, 500, 500)}});
    d.glyphs.push_back({'c', 400, {box(200, 0, 250, 700)}});
    d.glyphs.push_back({'d', 400, {box(230, 0, 280, 700)}});
    d.glyphs.push_back({'e', 700, {box(150, 50, 550, 550)}});
    return d;
}

std::string mask_font_path() {
    return installed_font_path(kMaskFontFile);
}

// A caller's mask: the header and 8-bit rows, bottom-up unless `topDown`, read by device pixel.
class Mask {
public:
    Mask(int width, int height, bool topDown = false, uint8_t fill = 0)
        : width_(width), height_(height), topDown_(topDown),
          block_(sizeof(BITMAPINFOHEADER) + stride() * size_t(height), fill) {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = width;
        h.biHeight = topDown ? -height : height;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::memcpy(block_.data(), &h, sizeof h);
    }
    void *get() { return block_.data(); }
    size_t stride() const { return (size_t(width_) + 3) & ~size_t(3); }
    uint8_t &at(int x, int y) {
        int row = topDown_ ? y : height_ - 1 - y;
        return block_[sizeof(BITMAPINFOHEADER) + size_t(row) * stride() + size_t(x)];
    }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t> &bytes() const { return block_; }

private:
    int width_, height_;
    bool topDown_;
    std::vector<uint8_t> block_;
};

// Levels as the mask shows them: FreeType's coverage (0 to 255) x 16 / 255 rounded, ours from the
// mask value of its code ((level - 1) x 16, 255 full); levels 0 and 1 both leave the mask at 0,
// 15 and 16 both fill it, so both sides are held to 1 to 15.
int freetype_level(int coverage) {
    return std::clamp((coverage * 16 + 127) / 255, 1, 15);
}
int mask_level(int value) {
    return value == 255 ? 15 : value / 16 + 1;
}

struct Difference {
    int worst = 0;   // levels
    double mean = 0; // levels, over the pixels either side inks
    int inked = 0;
};
Difference compare(Mask &mask, const std::vector<int> &coverage) {
    Difference d;
    long total = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            int want = freetype_level(coverage[size_t(y) * mask.width() + x]);
            int got = mask_level(mask.at(x, y));
            if (want == 1 && got == 1)
                continue;
            ++d.inked;
            int diff = std::abs(got - want);
            d.worst = std::max(d.worst, diff);
            total += diff;
        }
    d.mean = d.inked ? double(total) / d.inked : 0;
    return d;
}

MATRIX y_down() {
    return MATRIX{1, 0, 0, 0, -1, 0};
}

class TextMaskTest : public AccessTest {
protected:
    void SetUp() override {
        AccessTest::SetUp();
        tvx::testing::install_font(kMaskFontFile, tvx::testing::build_ttf(mask_font_description()));
        reset_font_manager();
        ASSERT_EQ(XFMInitFontManager(), 1);
        font = FMFindFontId("Tvx Metric Sans", 0);
        maskFont = FMFindFontId("Tvx Mask Sans", 0);
        ASSERT_GT(font, 0);
        ASSERT_GT(maskFont, 0);
    }
    void TearDown() override {
        XFMEnableAntiAliasing(1);
        AccessTest::TearDown();
    }
    int open(const TextCanvas &canvas, FMFontId id, int size, FMStyleWord style = kRegular) {
        MATRIX m = y_down();
        int handle = XFMBeginFontAccess(canvas.dc(), id, style, size, &m, 0, 0);
        EXPECT_GT(handle, 0);
        if (handle)
            opened.push_back(handle);
        return handle;
    }
    static int mask_run(int handle, const std::vector<Glyph> &run, Mask &mask) {
        std::vector<WORD> codes;
        std::vector<POINT> at;
        for (const Glyph &g : run) {
            codes.push_back(g.code);
            at.push_back(g.at);
        }
        return XFMGetTextMask(handle, int(codes.size()), codes.data(), at.data(), mask.get());
    }
    // Whether the slot's `gasp` rule draws the size with grey levels (the platform's glyphs).
    static bool platform_grey(int handle, int size) {
        FMGaspTable *gasp = FMSlotGaspTable(handle - 1);
        return gasp && gasp->WantsGray(size);
    }

    FMFontId maskFont = 0;
};

const std::vector<Glyph> kRun = {
    {'A', {8, 28}}, {'T', {29, 28}}, {'O', {51, 28}}, {'V', {20, 56}}, {'a', {47, 56}}};

TEST_F(TextMaskTest, PlatformGlyphsLieWithinOneLevelOfFreeType) {
    TextCanvas canvas(160, 64);
    int h = open(canvas, font, 24);
    ASSERT_TRUE(platform_grey(h, 24)) << "a face without gasp draws 24 pixels grey";
    Mask mask(160, 64);
    ASSERT_EQ(mask_run(h, kRun, mask), 1);
    gdi_test::FreeTypeFace reference(metric_font_path(), 24);
    ASSERT_TRUE(reference.ok());
    Difference d = compare(mask, freetype_coverage(reference, kRun, 160, 64, false));
    EXPECT_GT(d.inked, 300);
    EXPECT_LE(d.worst, 1);
}

TEST_F(TextMaskTest, OwnConverterLiesWithinSixLevelsAPixelAndOneOnAverage) {
    // Edges take the fraction of their crossing; a stem thinner than a pixel that lies inside one
    // pixel is widened on purpose, so only the shapes on pixel edges and half pixels are held to
    // one level on average.
    struct Case {
        const char *name;
        WORD code;
        bool onAverage;
    } cases[] = {
        {"square on whole pixels", 'b', true},
        {"square at half pixels in x", 'a', true},
        {"square at half pixels both ways", 'e', true},
        {"half-pixel stem from a pixel edge", 'c', true},
        {"half-pixel stem inside a pixel, widened", 'd', false},
        {"triangle with a hole", 'A', false},
        {"ring of curves", 'O', false},
        {"slanted strokes", 'V', false},
    };
    gdi_test::FreeTypeFace reference(mask_font_path(), 10);
    ASSERT_TRUE(reference.ok());
    for (const Case &c : cases) {
        TextCanvas canvas(32, 24);
        int h = open(canvas, maskFont, 10);
        ASSERT_FALSE(platform_grey(h, 10)) << "a face without gasp keeps 10 pixels from grey";
        std::vector<Glyph> run = {{c.code, {8, 16}}};
        Mask mask(32, 24);
        ASSERT_EQ(mask_run(h, run, mask), 1) << c.name;
        Difference d = compare(mask, freetype_coverage(reference, run, 32, 24, false));
        EXPECT_GT(d.inked, 3) << c.name;
        EXPECT_LE(d.worst, 6) << c.name;
        if (c.onAverage) {
            EXPECT_LE(d.mean, 1.0) << c.name;
        }
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

TEST_F(TextMaskTest, AGaspTableWithoutGreyAtTheSizeSendsGlyphsToTheOwnConverter) {
    // The same face with a table that asks for grey only up to 8 pixels: at 24 pixels its images
    // come from the own scan converter, whose image is its box and 3 pixels more; the platform's
    // is the black box.
    tvx::testing::TtfDescription d = mask_font_description();
    d.family = u"Tvx Gasp Sans";
    d.gasp = {{8, 0x0002}, {0xFFFF, 0}};
    tvx::testing::install_font("GASP.TTF", tvx::testing::build_ttf(d));
    reset_font_manager();
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMFontId gasp = FMFindFontId("Tvx Gasp Sans", 0);
    maskFont = FMFindFontId("Tvx Mask Sans", 0);
    ASSERT_GT(gasp, 0);
    TextCanvas platformCanvas(40, 40), ownCanvas(40, 40);
    int platform = open(platformCanvas, maskFont, 24);
    int own = open(ownCanvas, gasp, 24);
    ASSERT_TRUE(platform_grey(platform, 24));
    ASSERT_FALSE(platform_grey(own, 24));
    FMGlyphImageHeader a, b;
    FMGlyphPayload pa{}, pb{};
    ASSERT_TRUE(FMGlyphImage(platform - 1, 'b', &a, &pa));
    ASSERT_TRUE(FMGlyphImage(own - 1, 'b', &b, &pb));
    EXPECT_GE(b.width, a.width + 2);
    EXPECT_LE(b.width, a.width + 4);
    EXPECT_EQ(b.left, a.left - 1);
    std::vector<Glyph> run = {{'b', {8, 30}}};
    Mask mask(40, 40);
    ASSERT_EQ(mask_run(own, run, mask), 1);
    gdi_test::FreeTypeFace reference(mask_font_path(), 24);
    Difference diff = compare(mask, freetype_coverage(reference, run, 40, 40, false));
    EXPECT_GT(diff.inked, 50);
    EXPECT_LE(diff.worst, 6);
}

TEST_F(TextMaskTest, RunsAddToTheMaskInEitherRowOrder) {
    TextCanvas canvas(160, 64);
    int h = open(canvas, font, 24);
    gdi_test::FreeTypeFace reference(metric_font_path(), 24);
    auto coverage = freetype_coverage(reference, kRun, 160, 64, false);
    for (bool topDown : {false, true}) {
        const char *name = topDown ? "top-down" : "bottom-up";
        Mask clean(160, 64, topDown);
        ASSERT_EQ(mask_run(h, kRun, clean), 1) << name;
        EXPECT_LE(compare(clean, coverage).worst, 1) << name << ": rows in their order";
        // A mask holding a ramp keeps every value the run does not exceed.
        Mask ramp(160, 64, topDown);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 160; ++x)
                ramp.at(x, y) = uint8_t((x * 3 + y * 5) % 256);
        Mask before = ramp;
        ASSERT_EQ(mask_run(h, kRun, ramp), 1) << name;
        int raised = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 160; ++x) {
                ASSERT_EQ(ramp.at(x, y), std::max(before.at(x, y), clean.at(x, y)))
                    << name << " at " << x << "," << y;
                raised += ramp.at(x, y) != before.at(x, y);
            }
        EXPECT_GT(raised, 100) << name;
    }
}

TEST_F(TextMaskTest, NoMaskWithoutGreyLevelsOrForASimulatedStyle) {
    struct Case {
        const char *name;
        bool grey;
        FMStyleWord style;
    } cases[] = {{"grey levels switched off", false, kRegular},
                 {"bold simulated from the regular face", true, kBold}};
    for (const Case &c : cases) {
        if (c.style == kBold) {
            // The catalogue simulates the styles a face lacks only when asked to.
            reset_font_manager();
            ASSERT_EQ(XFMInitFontManagerEx(0, 0, 1), 1);
            font = FMFindFontId("Tvx Metric Sans", 0);
        }
        XFMEnableAntiAliasing(c.grey ? 1 : 0);
        TextCanvas canvas(160, 64);
        int h = open(canvas, font, 24, c.style);
        if (c.style == kBold) {
            ASSERT_TRUE(FMAccessFromHandle(h)->styleSimulated) << c.name;
        }
        Mask mask(160, 64, false, 7);
        std::vector<uint8_t> before = mask.bytes();
        EXPECT_EQ(mask_run(h, kRun, mask), 0) << c.name;
        EXPECT_EQ(mask.bytes(), before) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
        XFMEnableAntiAliasing(1);
    }
}

} // namespace
