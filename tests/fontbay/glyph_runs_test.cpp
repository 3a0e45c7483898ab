// Runs drawn through glyph images by text output (the access's ExtTextOut path disabled): grey
// coverage blended at 24, 16 and 8 bits in a colour, the brush's pattern and an image, and
// monochrome bitmaps in a colour, a hatched brush and under R2_NOTCOPYPEN. The oracle is each
// glyph's own image from the cache, placed at its device position: untouched pixels keep the
// background, covered ones take the fill, partly covered ones lie between.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "access_fixture.h"
#include "fontbay/access_slots.h"
#include "fontbay/char_metrics.h"
#include "fontbay/coverage_runs.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_bitmaps.h"
#include "fontbay/glyph_images.h"
#include "fontbay/text_output.h"
#include "freetype_runs.h"
#include "text_canvas.h"
#include "tvxplat/gdi_testing.h"
#include "tvxplat/i18n_testing.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Draws glyph runs into memory DCs by way of cached glyph images, then checks the canvas pixel by
// pixel. The fixture opens an access and confirms that it takes the image route; a test selects a
// brush or passes an image, draws, and compares the canvas with the cached images or, for the long
// run, with known box shapes. The maps built from the cache look images up by slot, so they are
// taken after the draw and before XFMEndFontAccess. Global switches are set before an access is
// opened and put back in TearDown.
constexpr int kWidth = 120, kHeight = 40;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The points are glyph origins in device pixels, y growing downwards. Taken modulo 8 they fall
// into two groups, (6, 4) for A and V and (0, 6) for O and a, so a hatch anchored to the glyphs
// instead of the device would give one pattern cell different colours.
const std::vector<Glyph> kRun = {{'A', {6, 28}}, {'V', {30, 28}}, {'O', {56, 30}}, {'a', {88, 30}}};

MATRIX y_down() {
    return MATRIX{1, 0, 0, 0, -1, 0};
}

int red(COLORREF c) {
    return int(c & 0xFF);
}
int green(COLORREF c) {
    return int(c >> 8 & 0xFF);
}
int blue(COLORREF c) {
    return int(c >> 16 & 0xFF);
}
bool near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(red(a) - red(b)) <= tolerance && std::abs(green(a) - green(b)) <= tolerance &&
           std::abs(blue(a) - blue(b)) <= tolerance;
}
// Each component of `c` within the range of `a`'s and `b`'s, widened by `tolerance`.
bool between(COLORREF c, COLORREF a, COLORREF b, int tolerance) {
    for (auto part : {red, green, blue}) {
        int lo = std::min(part(a), part(b)) - tolerance,
            hi = std::max(part(a), part(b)) + tolerance;
        if (part(c) < lo || part(c) > hi)
            return false;
    }
    return true;
}

// A 24-bit packed DIB as large as the canvas, bottom-up, its colour a function of the position.
struct CanvasImage {
    // The header must stay the first member with the rows right behind it: the object's address is
    // passed as the packed DIB itself, and this 24-bit image has no colour table in between. The
    // positive height makes it bottom-up.
    BITMAPINFOHEADER header{
        sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // DIB rows are padded to 4 bytes. 120 pixels take 360 bytes and need no padding; 121 would
    // take 363 and be rounded up to 364.
    uint8_t rows[kHeight][(kWidth * 3 + 3) & ~3] = {};
    explicit CanvasImage(bool grey) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                set(x, y, colour(x, y, grey));
    }
    static COLORREF colour(int x, int y, bool grey) {
        // v stays within 0 to 199, so no image pixel is white and a drawn one can be told from a
        // white background. At (10, 4) v is 62, giving RGB(62, 193, 110) or the grey 62.
        int v = (x * 5 + y * 3) % 200;
        return grey ? RGB(v, v, v) : RGB(v, 255 - v, (x * 11) % 256);
    }
    void set(int x, int y, COLORREF c) {
        uint8_t *p = rows[kHeight - 1 - y] + x * 3;
        p[0] = uint8_t(blue(c));
        p[1] = uint8_t(green(c));
        p[2] = uint8_t(red(c));
    }
};

// The code of every device pixel from the run's glyph images in the cache (15 where none).
std::vector<int> coverage_map(int slot, const std::vector<Glyph> &run) {
    std::vector<int> codes(size_t(kWidth) * kHeight, kCoverageNone);
    for (const Glyph &g : run) {
        FMGlyphImageHeader h;
        FMGlyphPayload p{};
        EXPECT_TRUE(FMGlyphImage(slot, g.code, &h, &p));
        FMWalkCoverage(FMGlyphCoverage(h, p), h.height, [&](const FMCoverageSpan &s) {
            for (int i = 0; i < s.count; ++i) {
                int x = g.at.x + h.left + s.x + i, y = g.at.y + h.top + s.y;
                // Without this test a pixel at x = -1 of row 5 would land at index 599, the end of
                // row 4, and rows beyond the canvas would be written outside the vector. Where
                // glyphs overlap, the later one's code stands.
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                    codes[size_t(y) * kWidth + x] = s.value;
            }
        });
    }
    return codes;
}

// Ink of every device pixel from the run's monochrome glyph bitmaps in the cache.
std::vector<bool> ink_map(int slot, const std::vector<Glyph> &run) {
    std::vector<bool> ink(size_t(kWidth) * kHeight, false);
    for (const Glyph &g : run) {
        FMGlyphImageHeader h;
        FMGlyphPayload p{};
        EXPECT_TRUE(FMGlyphImage(slot, g.code, &h, &p));
        if (!p.words[2])
            continue;
        size_t stride = FMMonoRowBytes(h.width);
        std::vector<uint8_t> bits(stride * h.height);
        GetBitmapBits(reinterpret_cast<HBITMAP>(p.words[2]), LONG(bits.size()), bits.data());
        for (int y = 0; y < h.height; ++y)
            for (int x = 0; x < h.width; ++x) {
                // A clear bit is ink, and the leftmost pixel is the highest bit of its byte: x =
                // 10 is read from byte 1 shifted right by 5.
                bool inked = !(bits[size_t(y) * stride + size_t(x / 8)] >> (7 - x % 8) & 1);
                int dx = g.at.x + h.left + x, dy = g.at.y + h.top + y;
                if (inked && dx >= 0 && dy >= 0 && dx < kWidth && dy < kHeight)
                    ink[size_t(dy) * kWidth + dx] = true;
            }
    }
    return ink;
}

// The display's system palette as a colour table.
std::vector<RGBQUAD> system_palette() {
    PALETTEENTRY entries[256] = {};
    HDC screen = GetDC(nullptr);
    UINT n = GetSystemPaletteEntries(screen, 0, 256, entries);
    ReleaseDC(nullptr, screen);
    // The table has 256 entries whatever the call returns; those it does not supply stay black.
    std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
    for (UINT i = 0; i < n && i < 256; ++i)
        table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return table;
}

class GlyphRunsTest : public AccessTest {
protected:
    // Runs even when an ASSERT has ended the test early, so these settings do not leak into the
    // next test.
    void TearDown() override {
        TvxI18nSetRightToLeftSupport(FALSE);
        TvxGdiUsePaletteDisplay(FALSE);
        XFMEnableAntiAliasing(1);
        AccessTest::TearDown();
    }
    // An access on the canvas with the ExtTextOut path disabled, so that the run goes through
    // glyph images; `grey` is forced where the device alone would not take grey levels.
    int open(const MemoryDc &canvas, bool grey, int size = 24) {
        MATRIX m = y_down();
        int h = XFMBeginFontAccess(canvas.get(), font, kRegular, size, &m, 0, 0);
        EXPECT_GT(h, 0);
        opened.push_back(h);
        EXPECT_EQ(XFMDisableExtTextOut(h), 1);
        FMAccessSlot &s = *FMAccessFromHandle(h);
        EXPECT_TRUE(s.flags & kSlotBitmapOutput);
        if (grey)
            s.flags |= kSlotAntiAliasing; // an 8-bit device alone switches grey off
        else
            EXPECT_FALSE(s.flags & kSlotAntiAliasing);
        return h;
    }
    // Splits the run into the parallel code and position arrays the output call takes. Without an
    // image the fill comes from the brush selected in the DC. Returns the call's result, 1 for
    // success.
    static int draw(int handle, const std::vector<Glyph> &run, const RECT *box = nullptr,
                    const void *image = nullptr) {
        std::vector<WORD> codes;
        std::vector<POINT> at;
        for (const Glyph &g : run) {
            codes.push_back(g.code);
            at.push_back(g.at);
        }
        return XFMOutputTextTransEx(handle, int(codes.size()), codes.data(), at.data(), box, image);
    }
};

enum class Fill { Colour, Pattern, Image };

struct GreyCase {
    const char *name;
    int depth;
    Fill fill;
    int tolerance; // per component: 0 at 24 bits, the 5-bit steps at 16, the palette's walk at 8
};

// At 16 bits a component kept in 5 bits moves a little: 200 becomes 25 of 31 and reads back as 200
// to 206, depending on how it is widened, which a tolerance of 8 covers.
const GreyCase kGreyCases[] = {
    {"24 bits, a colour", 24, Fill::Colour, 0},
    {"24 bits, a hatched brush", 24, Fill::Pattern, 0},
    {"24 bits, an image", 24, Fill::Image, 0},
    {"16 bits, a colour", 16, Fill::Colour, 8},
    {"16 bits, a hatched brush", 16, Fill::Pattern, 8},
    {"16 bits, an image", 16, Fill::Image, 8},
    {"8 bits on a palette display, black", 8, Fill::Colour, 0},
    {"8 bits on a palette display, a hatched brush", 8, Fill::Pattern, 0},
    {"8 bits on a palette display, a grey image", 8, Fill::Image, 64},
};

TEST_F(GlyphRunsTest, GreyRunsBlendEachPixelByItsCoverage) {
    for (const GreyCase &c : kGreyCases) {
        // Has to come before system_palette, which reads the palette from the screen DC. Setting
        // it on each pass also turns it off again for the other depths.
        TvxGdiUsePaletteDisplay(c.depth == 8);
        // An 8-bit target shows the system palette, as a palette device's bitmaps do.
        auto colours = system_palette();
        MemoryDc canvas(c.depth, kWidth, kHeight, c.depth == 8 ? colours.data() : nullptr);
        HDC dc = canvas.get()->hdc;
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        COLORREF colour = c.depth == 8 ? RGB(0, 0, 0) : RGB(200, 30, 60);
        HBRUSH brush = c.fill == Fill::Pattern ? CreateHatchBrush(HS_CROSS, RGB(0, 0, 0))
                                               : CreateSolidBrush(colour);
        HGDIOBJ old = SelectObject(dc, brush);
        int h = open(canvas, true);
        CanvasImage image(c.depth == 8);
        // The box is exactly the canvas, 120 by 40 like the image, so image pixel (x, y) is
        // expected at device pixel (x, y) and CanvasImage::colour can predict it.
        RECT box{0, 0, kWidth, kHeight};
        ASSERT_EQ(c.fill == Fill::Image ? draw(h, kRun, &box, &image) : draw(h, kRun), 1) << c.name;
        // Handles start at 1 and slots at 0, hence h - 1.
        auto codes = coverage_map(h - 1, kRun);
        std::map<int, COLORREF> pattern; // covered pixels by their place in the 8 x 8 cell
        int covered = 0, partial = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int v = codes[size_t(y) * kWidth + x];
                COLORREF got = GetPixel(dc, x, y);
                if (v == kCoverageNone) {
                    ASSERT_EQ(got, kWhite) << c.name << " untouched at " << x << "," << y;
                    continue;
                }
                COLORREF fill =
                    c.fill == Fill::Image ? CanvasImage::colour(x, y, c.depth == 8) : colour;
                // The hatch's colours are not predicted but compared with each other. Partly
                // covered pixels are skipped, because their colour also depends on the coverage
                // and could differ within one cell.
                if (c.fill == Fill::Pattern) {
                    if (v != kCoverageFull)
                        continue;
                    // emplace keeps the first colour seen for a cell and returns it for later
                    // pixels. (30, 20) and (38, 28) both give the key 4 * 8 + 6 = 38 and so must
                    // match.
                    auto [at, fresh] = pattern.emplace((y % 8) * 8 + x % 8, got);
                    EXPECT_EQ(at->second, got) << c.name << ": the pattern repeats every 8 pixels";
                    ++covered;
                    continue;
                }
                if (v == kCoverageFull) {
                    EXPECT_TRUE(near(got, fill, c.tolerance))
                        << c.name << " covered at " << x << "," << y << ": " << std::hex << got
                        << " for " << fill;
                    ++covered;
                    continue;
                }
                ++partial;
                EXPECT_TRUE(between(got, fill, kWhite, c.tolerance))
                    << c.name << " partly covered at " << x << "," << y;
                // The exact blend is compared at 24 bits, where no component is rounded to 5 bits
                // or to a palette entry. 255 is the white background's component.
                if (c.depth == 24) {
                    COLORREF want = RGB(FMBlendComponent(red(fill), 255, v),
                                        FMBlendComponent(green(fill), 255, v),
                                        FMBlendComponent(blue(fill), 255, v));
                    EXPECT_EQ(got, want) << c.name << " code " << v << " at " << x << "," << y;
                }
            }
        // Guards against an empty success: were the coverage map blank, an unpainted canvas would
        // pass the loop above.
        EXPECT_GT(covered, 100) << c.name;
        if (c.fill != Fill::Pattern) {
            EXPECT_GT(partial, 50) << c.name;
        }
        if (c.fill == Fill::Pattern) {
            // A hatch drawn as one plain colour would satisfy the repeat check, so two shades are
            // required as well.
            std::set<COLORREF> shades;
            for (const auto &[cell, shade] : pattern)
                shades.insert(shade);
            EXPECT_GE(shades.size(), 2u) << c.name << ": the hatch and its gaps";
        }
        XFMEndFontAccess(h);
        opened.pop_back();
        // The old brush goes back first, because a brush must not be deleted while it is selected
        // into a DC.
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

struct MonoCase {
    const char *name;
    bool hatched;
    bool notCopyPen;
    COLORREF background;
    COLORREF brushColour;
    COLORREF ink; // what inked pixels show; -1: the hatch, -2: the image
};
// RGB() leaves the top byte zero, so these two markers cannot collide with a real colour.
constexpr COLORREF kHatch = COLORREF(-1), kImage = COLORREF(-2);

// The inverted black brush is drawn on black, where its white ink shows; on white it could not be
// told from nothing drawn. The image case uses a black brush, a colour the image never holds, so a
// fill taken from the brush would fail.
const MonoCase kMonoCases[] = {
    {"a colour", false, false, kWhite, RGB(200, 30, 60), RGB(200, 30, 60)},
    {"black", false, false, kWhite, RGB(0, 0, 0), RGB(0, 0, 0)},
    {"a hatched brush", true, false, kWhite, RGB(0, 0, 255), kHatch},
    {"R2_NOTCOPYPEN inverts the colour", false, true, RGB(0, 0, 0), RGB(0, 0, 0), kWhite},
    {"R2_NOTCOPYPEN inverts the hatch", true, true, kWhite, RGB(0, 0, 0), kHatch},
    {"an image shows inside the glyphs", false, false, kWhite, RGB(0, 0, 0), kImage},
};

TEST_F(GlyphRunsTest, MonochromeRunsPutInkOnlyWhereTheGlyphsHaveIt) {
    XFMEnableAntiAliasing(0);
    for (const MonoCase &c : kMonoCases) {
        MemoryDc canvas(24, kWidth, kHeight);
        HDC dc = canvas.get()->hdc;
        PatBlt(dc, 0, 0, kWidth, kHeight, c.background == kWhite ? WHITENESS : BLACKNESS);
        HBRUSH brush =
            c.hatched ? CreateHatchBrush(HS_CROSS, c.brushColour) : CreateSolidBrush(c.brushColour);
        HGDIOBJ old = SelectObject(dc, brush);
        if (c.notCopyPen)
            SetROP2(dc, R2_NOTCOPYPEN);
        int h = open(canvas, false);
        CanvasImage image(false);
        RECT box{0, 0, kWidth, kHeight};
        ASSERT_EQ(c.ink == kImage ? draw(h, kRun, &box, &image) : draw(h, kRun), 1) << c.name;
        auto ink = ink_map(h - 1, kRun);
        std::map<int, COLORREF> hatch;
        int inked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                COLORREF got = GetPixel(dc, x, y);
                if (!ink[size_t(y) * kWidth + x]) {
                    ASSERT_EQ(got, c.background) << c.name << " no ink at " << x << "," << y;
                    continue;
                }
                ++inked;
                if (c.ink == kImage) {
                    ASSERT_EQ(got, CanvasImage::colour(x, y, false))
                        << c.name << " ink at " << x << "," << y;
                    continue;
                }
                if (c.ink != kHatch) {
                    ASSERT_EQ(got, c.ink) << c.name << " ink at " << x << "," << y;
                    continue;
                }
                auto [at, fresh] = hatch.emplace((y % 8) * 8 + x % 8, got);
                EXPECT_EQ(at->second, got) << c.name << ": the hatch repeats every 8 pixels";
            }
        EXPECT_GT(inked, 200) << c.name;
        if (c.ink == kHatch) {
            std::set<COLORREF> shades;
            for (const auto &[cell, shade] : hatch)
                shades.insert(shade);
            EXPECT_EQ(shades.size(), 2u) << c.name << ": the hatch and its gaps";
            // Inverting black gives ~0 & 0xFFFFFF, which is white; the mask clears the top byte,
            // which is zero in the colours GetPixel reads from the canvas.
            COLORREF line = c.notCopyPen ? (~c.brushColour & 0xFFFFFF) : c.brushColour;
            EXPECT_TRUE(shades.count(line)) << c.name << ": the hatch's own colour";
        }
        XFMEndFontAccess(h);
        opened.pop_back();
        SetROP2(dc, R2_COPYPEN);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

TEST_F(GlyphRunsTest, ARunOfMoreDistinctGlyphsThanThePoolHoldsIsDrawnWhole) {
    // 500 distinct glyph indices (glyph-index output needs right-to-left support and a font of
    // that script): the pool of 400 entries reuses the run's first images while it is drawn.
    constexpr int kGlyphs = 500, kPerRow = 50, kRows = 10, kAdvance = 12, kLine = 16;
    tvx::testing::TtfDescription d = tvx::testing::sample_ttf(u"Tvx Many Glyphs");
    d.code_pages[0] = 1u | 1u << 6; // Latin and Arabic
    for (int i = 0; i < kGlyphs; ++i) {
        // By the pixel sizes noted below, 100 units are 1 pixel at size 10. The widest box ends at
        // 785 units, under 8 pixels, and the tallest is 660, so none reaches its neighbours at 12
        // by 16 pixels.
        int16_t right = int16_t(200 + (i % 40) * 15), top = int16_t(300 + (i % 7) * 60);
        d.glyphs.push_back(
            {uint32_t(0x4E00 + i), 1000, {{{100, 0}, {100, top}, {right, top}, {right, 0}}}});
    }
    tvx::testing::install_font("MANY.TTF", tvx::testing::build_ttf(d));
    reset_font_manager();
    ASSERT_EQ(XFMInitFontManager(), 1);
    font = FMFindFontId("Tvx Many Glyphs", ARABIC_CHARSET);
    ASSERT_GT(font, 0);
    MemoryDc canvas(24, kPerRow * kAdvance + 8, kRows * kLine + 8);
    HDC dc = canvas.get()->hdc;
    PatBlt(dc, 0, 0, kPerRow * kAdvance + 8, kRows * kLine + 8, WHITENESS);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    TvxI18nSetRightToLeftSupport(TRUE);
    int h = open(canvas, true, 10);
    ASSERT_EQ(XFMGetOutputGlyphs(h), -1) << "glyph-index output";
    std::vector<WORD> codes;
    std::vector<POINT> at;
    size_t first = d.glyphs.size() - kGlyphs;
    for (int i = 0; i < kGlyphs; ++i) {
        codes.push_back(tvx::testing::ttf_glyph_index(first + size_t(i)));
        at.push_back({4 + (i % kPerRow) * kAdvance, 14 + (i / kPerRow) * kLine});
    }
    ASSERT_EQ(XFMOutputTextTrans(h, kGlyphs, codes.data(), at.data()), 1);
    // Every glyph is a box from 1 pixel right of its origin up to 3 to 6 pixels tall.
    for (int i = 0; i < kGlyphs; ++i) {
        // One column in and two rows up lies inside even the 3-pixel boxes, and the left edge
        // falls on a whole pixel, so the grey run is fully black there. One column left of the
        // origin is clear of the box before it.
        POINT o = at[size_t(i)];
        EXPECT_EQ(GetPixel(dc, o.x + 1, o.y - 2), RGB(0, 0, 0)) << "glyph " << i;
        EXPECT_EQ(GetPixel(dc, o.x - 1, o.y - 2), RGB(255, 255, 255)) << "glyph " << i;
    }
    XFMEndFontAccess(h); // before its DC goes
    opened.pop_back();
}

} // namespace
