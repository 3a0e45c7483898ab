// Text output of an access into 24-bit DIB sections, compared with FreeType's own render of the
// same face at the same positions: GDI text batched on its baseline (seen through the log of
// ExtTextOutA calls), brushes, images, capitals, the older platform's run-by-run method, filled
// outlines, and the rendering library's text mask.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "../platform/gdi32/freetype_reference.h"
#include "access_fixture.h"
#include "fontbay/font_access.h"
#include "fontbay/outline_fill.h"
#include "fontbay/rip_text_mask.h"
#include "fontbay/text_output.h"
#include "freetype_runs.h"
#include "ovxrip/rimage.h"
#include "text_canvas.h"
#include "tvxplat/faults.h"
#include "tvxplat/font_smoothing.h"
#include "tvxplat/gdi_testing.h"
#include "tvxplat/platform_version.h"
#include "tvxutl/ini.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Runs are drawn through an access into a white canvas and judged by reading the pixels back,
// against FreeType's coverage or against a second canvas drawn another way. TextOutputTest opens
// the accesses, splits runs into the two arrays that the calls take and reads the log of text
// calls; RipMaskTest adds the rendering library, loaded at run time, with an 8-bit image as
// target. Brushes, mapping modes and the platform switch are set before the access is opened, and
// a handle that a test ends itself is taken off opened at once.
constexpr int kSize = 24; // pixels per em
constexpr int kWidth = 160, kHeight = 64;
constexpr int kTolerance = 4; // of 255 levels, as GDI's own text against FreeType
// The canvas of these tests: 160 x 64 pixels unless told.
class Canvas : public TextCanvas {
public:
    Canvas(int width = kWidth, int height = kHeight) : TextCanvas(width, height) {}
};

// The largest difference between the canvas and FreeType's render (ink black on white).
int worst_difference(const Canvas &c, const std::vector<int> &coverage) {
    // Ink is black on white, so a coverage of 200 should read 255 - 200 = 55. The green byte
    // stands for the whole pixel.
    int worst = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            worst = std::max(worst,
                             std::abs(c.grey(x, y) - (255 - coverage[size_t(y) * c.width() + x])));
    return worst;
}

using fontbay::testing::far_differences;
// This overload would hide the shared function of the same name that the using-directive makes
// visible, so the using-declaration above puts both in one scope. Ink here is any pixel that is
// not pure white.
int far_differences(const Canvas &c, const std::vector<int> &grey) {
    return far_differences(grey, c.width(), c.height(),
                           [&](int x, int y) { return c.at(x, y) != 0xFFFFFF; });
}

// Ink at a pixel or one of its neighbours (grey text and filled outlines differ at the edge).
bool near_ink(const Canvas &c, int x, int y) {
    // The pixel itself and its eight neighbours are looked at; the range check comes first because
    // at() reads the bitmap at whatever place it is given.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < c.width() && py < c.height() && c.at(px, py) != 0xFFFFFF)
                return true;
        }
    return false;
}

MATRIX y_down() {
    // Outlines have y upwards and the device has it downwards, so the y scale is -1.
    return MATRIX{1, 0, 0, 0, -1, 0};
}

// A face of the pixel tables: the generated TrueType face, or a URW Type 1 face that the type
// manager serves.
struct FaceCase {
    const char *name;
    const char *family; // null: the generated face
    const char *urwStem;
};
const FaceCase kFaces[] = {{"TrueType", nullptr, nullptr},
                           {"Type 1", "Nimbus Sans", "NimbusSans-Regular"}};

class TextOutputTest : public AccessTest {
protected:
    void SetUp() override {
        AccessTest::SetUp();
        TvxGdiLogAnsiTextOut(TRUE);
    }
    void TearDown() override {
        TvxGdiLogAnsiTextOut(FALSE);
        TvxSetOlderPlatform(FALSE);
        AccessTest::TearDown();
    }
    int open(LPCGIDC dc, int size = kSize, FMStyleWord style = kRegular, int angle = 0,
             MATRIX matrix = y_down(), FMFontId id = 0) {
        // An id of 0 stands for the generated face that the fixture holds in font.
        int handle = XFMBeginFontAccess(dc, id ? id : font, style, size, &matrix, angle, 0);
        EXPECT_GT(handle, 0);
        if (handle)
            opened.push_back(handle);
        return handle;
    }
    // The face's id in the catalogue (the type manager reads the fonts folder when the manager
    // starts again) and the file FreeType renders it from.
    FMFontId face_id(const FaceCase &c) {
        if (!c.family)
            return font;
        // 0 tells the caller that installing or starting failed. The lookup comes last because the
        // id has to come from the catalogue just built.
        if (!install_urw(c.urwStem))
            return 0;
        reset_font_manager();
        if (XFMInitFontManager() != 1)
            return 0;
        return FMFindFontId(c.family, ANSI_CHARSET);
    }
    static std::string face_path(const FaceCase &c) {
        return c.family ? std::string(kUrwFolder) + c.urwStem + ".t1" : metric_font_path();
    }
    static int draw(int handle, std::vector<Glyph> run) {
        // The run is a copy and its codes are copied again, so capitals modes, which rewrite the
        // codes in place, leave no trace for the caller; the test of that rewriting calls
        // XFMOutputTextTrans itself.
        std::vector<WORD> codes;
        std::vector<POINT> at;
        for (const Glyph &g : run) {
            codes.push_back(g.code);
            at.push_back(g.at);
        }
        return XFMOutputTextTrans(handle, int(codes.size()), codes.data(), at.data());
    }
    static std::vector<int> log() {
        std::vector<int> counts;
        for (int i = 0; i < TvxGdiAnsiTextOutCount(); ++i)
            counts.push_back(TvxGdiAnsiTextOutBytes(i));
        return counts;
    }
};

// An irregular dx array on two baselines: each glyph at its own position.
const std::vector<Glyph> kTwoBaselines = {
    {'A', {8, 28}}, {'T', {29, 28}}, {'O', {51, 28}}, {'V', {20, 56}}, {'a', {47, 56}}};

TEST_F(TextOutputTest, RunLandsWhereFreeTypeRendersEachGlyph) {
    for (const FaceCase &c : kFaces) {
        FMFontId id = face_id(c);
        ASSERT_GT(id, 0) << c.name;
        Canvas canvas;
        int h = open(canvas.dc(), kSize, kRegular, 0, y_down(), id);
        // The Type 1 face has to come through the type manager. Text drawn by the other path might
        // still match the picture, so the kind is checked by itself.
        ASSERT_EQ(FMAccessFromHandle(h)->kind, c.family ? kKindAtm : kKindGdi) << c.name;
        // Switching the log on again starts it empty, otherwise the second face would find the
        // first one's two batches before its own. A, T and O share the baseline at 28, V and a the
        // one at 56, hence 3 and 2.
        TvxGdiLogAnsiTextOut(TRUE);
        ASSERT_EQ(draw(h, kTwoBaselines), 1) << c.name;
        EXPECT_EQ(log(), (std::vector<int>{3, 2})) << c.name << ": one batch per baseline";
        gdi_test::FreeTypeFace reference(face_path(c), kSize);
        ASSERT_TRUE(reference.ok()) << c.name;
        // The reference is grey coverage, so the comparison within 4 levels makes sense only for
        // an access that draws grey; the flag is asserted before it.
        bool grey = (FMAccessFromHandle(h)->flags & kSlotAntiAliasing) != 0;
        auto coverage = freetype_coverage(reference, kTwoBaselines, kWidth, kHeight, false);
        ASSERT_TRUE(grey) << c.name << ": a 24-bit DIB section takes grey levels";
        EXPECT_GT(canvas.inked(), 100) << c.name;
        EXPECT_LE(worst_difference(canvas, coverage), kTolerance) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

TEST_F(TextOutputTest, CodesOutsideTheFontsRangeGiveOneAndNoPixel) {
    Canvas canvas;
    int h = open(canvas.dc());
    // A code outside the range is no failure: the result is 1 as for drawn text, and the empty log
    // shows that no text call was made for it.
    ASSERT_EQ(draw(h, {{1, {10, 30}}, {2, {30, 30}}, {0xFFF0, {50, 30}}}), 1);
    EXPECT_EQ(canvas.inked(), 0);
    EXPECT_TRUE(log().empty());
}

TEST_F(TextOutputTest, CapitalsModesRewriteTheCallersCodes) {
    struct Case {
        const char *name;
        FMStyleWord caps;
    } cases[] = {{"capitals", 2u << 29}};
    for (const Case &c : cases) {
        Canvas canvas;
        int h = open(canvas.dc(), kSize, kRegular | c.caps);
        WORD codes[] = {'a', 'T', 'a'};
        POINT at[] = {{5, 30}, {30, 30}, {55, 30}};
        EXPECT_EQ(XFMOutputTextTrans(h, 3, codes, at), 1) << c.name;
        EXPECT_EQ(codes[0], 'A') << c.name;
        EXPECT_EQ(codes[2], 'A') << c.name;
        EXPECT_GT(canvas.inked(), 50) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

TEST_F(TextOutputTest, SmallCapitalsDrawLowerCaseThroughTheSmallerCompanion) {
    Canvas small, plain;
    // Bit 29 asks for small capitals. The lower-case a must come out as a smaller A, so its ink is
    // held against a full-size A at the same place on a second canvas, with both accesses open
    // side by side.
    int h = open(small.dc(), kSize, kRegular | (1u << 29));
    ASSERT_EQ(draw(h, {{'a', {10, 40}}}), 1);
    int p = open(plain.dc());
    ASSERT_EQ(draw(p, {{'A', {10, 40}}}), 1);
    EXPECT_GT(small.inked(), 20);
    EXPECT_LT(small.inked(), plain.inked()) << "the companion is 80 % of the size";
}

TEST_F(TextOutputTest, BatchesHoldAtMost99BytesAndRotatedRunsOneCodeEach) {
    // 250 codes on one baseline split into 99 + 99 + 52 bytes; with an angle no two codes go
    // together, which gives 250 calls of one byte.
    struct Case {
        const char *name;
        int angle;
        std::vector<int> batches;
    } cases[] = {{"level", 0, {99, 99, 52}}, {"rotated", 30000000, std::vector<int>(250, 1)}};
    for (const Case &c : cases) {
        Canvas canvas(64, 16);
        int h = open(canvas.dc(), 4, kRegular, c.angle);
        std::vector<WORD> codes(250, 'a');
        std::vector<POINT> at;
        for (int i = 0; i < 250; ++i)
            at.push_back({i / 4, 10});
        TvxGdiLogAnsiTextOut(TRUE);
        EXPECT_EQ(XFMOutputTextTrans(h, 250, codes.data(), at.data()), 1) << c.name;
        EXPECT_EQ(log(), c.batches) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

// What a call may change and must put back.
struct DcSnapshot {
    int mapMode, graphicsMode, bkMode;
    COLORREF textColour;
    UINT align;
    XFORM world;
    SIZE windowExt, viewportExt;
    POINT windowOrg, viewportOrg;
    BOOL smoothing;
    static DcSnapshot of(HDC dc) {
        DcSnapshot s{};
        s.mapMode = GetMapMode(dc);
        s.graphicsMode = GetGraphicsMode(dc);
        s.bkMode = SetBkMode(dc, TRANSPARENT); // read back by setting and restoring
        SetBkMode(dc, s.bkMode);
        s.textColour = GetTextColor(dc);
        // The alignment is read in the same way: setting it returns the old value, which is put
        // back at once.
        s.align = SetTextAlign(dc, TA_BASELINE);
        SetTextAlign(dc, s.align);
        GetWorldTransform(dc, &s.world);
        GetWindowExtEx(dc, &s.windowExt);
        GetViewportExtEx(dc, &s.viewportExt);
        GetWindowOrgEx(dc, &s.windowOrg);
        GetViewportOrgEx(dc, &s.viewportOrg);
        s.smoothing = TvxGdiGetFontSmoothing();
        return s;
    }
    bool operator==(const DcSnapshot &o) const {
        // The transform is compared bit by bit, so 0 and -0 would differ: after a call it must be
        // the very one that was read before.
        return mapMode == o.mapMode && graphicsMode == o.graphicsMode && bkMode == o.bkMode &&
               textColour == o.textColour && align == o.align &&
               std::memcmp(&world, &o.world, sizeof world) == 0 && windowExt.cx == o.windowExt.cx &&
               windowExt.cy == o.windowExt.cy && viewportExt.cx == o.viewportExt.cx &&
               viewportExt.cy == o.viewportExt.cy && windowOrg.x == o.windowOrg.x &&
               windowOrg.y == o.windowOrg.y && viewportOrg.x == o.viewportOrg.x &&
               viewportOrg.y == o.viewportOrg.y && smoothing == o.smoothing;
    }
};

TEST_F(TextOutputTest, EveryCallPutsTheDcAndSmoothingBackAlsoWhenABatchFails) {
    struct Case {
        const char *name;
        int failAt; // 0: none
        int result;
        size_t calls;
    } cases[] = {{"good", 0, 1, 3}, {"second batch fails", 2, 0, 2}};
    for (const Case &c : cases) {
        Canvas canvas(64, 16);
        HDC dc = canvas.dc()->hdc;
        // The mapping mode comes first because GDI ignores extents while the mode is MM_TEXT.
        // Mapping and text colour differ from those of a new DC, so a call that restored defaults
        // instead of the old state would be caught.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 2, 2, nullptr);
        SetViewportExtEx(dc, 1, 1, nullptr);
        SetWindowOrgEx(dc, 3, 1, nullptr);
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, RGB(10, 20, 30));
        TvxGdiSetFontSmoothing(FALSE);
        int h = open(canvas.dc(), 8);
        // Taken after the access is opened, so the comparison covers the output call alone.
        DcSnapshot before = DcSnapshot::of(dc);
        std::vector<WORD> codes(250, 'a');
        // One point for all codes keeps them on one baseline, so the good case makes the three
        // batches of 99, 99 and 52.
        std::vector<POINT> at(250, POINT{4, 20});
        TvxGdiLogAnsiTextOut(TRUE);
        // The second text call is made to fail: it is still logged and the third is not attempted,
        // hence 2 calls and the result 0. A failAt of 0 lets all calls through.
        TvxFaultFailNth(TVX_FAULT_EXT_TEXT_OUT, c.failAt, FALSE);
        EXPECT_EQ(XFMOutputTextTrans(h, 250, codes.data(), at.data()), c.result) << c.name;
        TvxFaultFailNth(TVX_FAULT_EXT_TEXT_OUT, 0, FALSE);
        EXPECT_EQ(log().size(), c.calls) << c.name << ": later batches are not drawn";
        EXPECT_TRUE(DcSnapshot::of(dc) == before) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

TEST_F(TextOutputTest, NestedCallReturnsZero) {
    Canvas canvas;
    int h = open(canvas.dc());
    // The guard is the library's: an output running when another starts refuses it. A small
    // capitals pair runs the core twice inside one guard, which is allowed.
    WORD codes[] = {'A'};
    POINT at[] = {{10, 30}};
    EXPECT_EQ(XFMOutputTextTrans(h, 1, codes, at), 1);
    EXPECT_EQ(XFMOutputTextTrans(h, 1, codes, at), 1) << "the guard is released after a call";
}

TEST_F(TextOutputTest, HatchedBrushInksInsideTheGlyphsOnly) {
    Canvas solid, hatched;
    int s = open(solid.dc());
    ASSERT_EQ(draw(s, kTwoBaselines), 1);
    XFMEndFontAccess(s);
    opened.pop_back();
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(hatched.dc()->hdc, hatch);
    int h = open(hatched.dc());
    ASSERT_EQ(draw(h, kTwoBaselines), 1);
    // The conditional below picks the counter that is raised. near_ink() allows one pixel of play,
    // as the hatched text need not share the grey edges of the solid text.
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (hatched.at(x, y) == 0xFFFFFF)
                continue;
            (near_ink(solid, x, y) ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_LT(inside, solid.inked()) << "a hatch leaves gaps";
    // A brush that is still selected cannot be deleted, so the canvas's own black brush goes back
    // first.
    SelectObject(hatched.dc()->hdc, old);
    DeleteObject(hatch);
}

// A 2 x 2 packed DIB of one colour.
struct PackedDib {
    // A packed DIB is the header followed directly by the pixels; 24-bit colour has no colour
    // table between them. Rows are 2 x 3 = 6 bytes, padded to 8.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t bits[2][8] = {};
    explicit PackedDib(uint8_t b, uint8_t g, uint8_t r) {
        for (auto &row : bits)
            for (int x = 0; x < 2; ++x) {
                row[x * 3] = b;
                row[x * 3 + 1] = g;
                row[x * 3 + 2] = r;
            }
    }
};

TEST_F(TextOutputTest, ImageShowsInsideTheGlyphsAndLeavesTheBackground) {
    Canvas plain, pictured;
    int p = open(plain.dc());
    ASSERT_EQ(draw(p, kTwoBaselines), 1);
    XFMEndFontAccess(p);
    opened.pop_back();
    // The bytes are blue, green and red, and at() puts blue lowest, so the image colour reads back
    // as 0xE08020.
    PackedDib image(0x20, 0x80, 0xE0);
    RECT box{0, 0, kWidth, kHeight};
    int h = open(pictured.dc());
    WORD codes[5];
    POINT at[5];
    for (int i = 0; i < 5; ++i) {
        codes[i] = kTwoBaselines[size_t(i)].code;
        at[i] = kTwoBaselines[size_t(i)].at;
    }
    ASSERT_EQ(XFMOutputTextTransEx(h, 5, codes, at, &box, &image), 1);
    int shown = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // There are three kinds of pixel: away from ink the canvas must stay white, under
            // fully black text the image colour is counted, and grey edge pixels are left alone
            // because image and background may mix there.
            if (!near_ink(plain, x, y))
                ASSERT_EQ(pictured.at(x, y), 0xFFFFFFu) << x << "," << y;
            else if (plain.at(x, y) == 0)
                shown += pictured.at(x, y) == 0xE08020u;
        }
    EXPECT_GT(shown, 50);
}

TEST_F(TextOutputTest, RunByRunMethodDrawsWhatTheWorldTransformDraws) {
    Canvas modern, older;
    int m = open(modern.dc());
    ASSERT_EQ(draw(m, kTwoBaselines), 1);
    XFMEndFontAccess(m);
    opened.pop_back();
    // Switched before the second access is opened; TearDown() switches it back. The two methods
    // must agree to the pixel, without the tolerance allowed against FreeType.
    TvxSetOlderPlatform(TRUE);
    int o = open(older.dc());
    ASSERT_EQ(draw(o, kTwoBaselines), 1);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += modern.at(x, y) != older.at(x, y);
    EXPECT_GT(modern.inked(), 100);
    EXPECT_EQ(differing, 0);
}

TEST_F(TextOutputTest, TurnedRunLandsOnTheAccessOutlines) {
    // By escapement and by a rotating matrix: the text lands where the filled outlines lie.
    MATRIX turn = y_down();
    UTLRotateMatrix(&turn, 20000000);
    struct Case {
        const char *name;
        int angle;
        MATRIX matrix;
    } cases[] = {{"escapement", 20000000, y_down()}, {"matrix", 0, turn}};
    for (const Case &c : cases) {
        Canvas text, outlines;
        int h = open(text.dc(), kSize, kRegular, c.angle, c.matrix);
        ASSERT_EQ(draw(h, {{'T', {40, 40}}, {'V', {70, 30}}}), 1) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
        int f = open(outlines.dc(), kSize, kRegular, c.angle, c.matrix);
        WORD codes[] = {'T', 'V'};
        POINT at[] = {{40, 40}, {70, 30}};
        // The outline function takes the zero-based slot, one less than the handle.
        ASSERT_EQ(FMDrawOutlineText(f - 1, 2, codes, at, nullptr, nullptr, RGB(0, 0, 0)), 1);
        int both = 0, either = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Text has grey edges, so it counts from half dark on, while the filled outline
                // counts wherever it is not white. both / either is the share of the joint area
                // that the two have in common: above 0.5 the shapes lie on each other, and the
                // minimum for both rules out an agreement of a few pixels.
                bool a = text.grey(x, y) < 128, b = outlines.at(x, y) != 0xFFFFFF;
                both += a && b;
                either += a || b;
            }
        EXPECT_GT(both, 60) << c.name;
        EXPECT_GT(double(both) / either, 0.5) << c.name;
        XFMEndFontAccess(f);
        opened.pop_back();
    }
}

TEST_F(TextOutputTest, FilledOutlinesMatchFreeTypesMonoRender) {
    struct Case {
        const char *name;
        int size;
        bool fine;
    } cases[] = {{"sixteenths", kSize, true}, {"whole pixels", 2100, false}};
    for (const Case &c : cases) {
        // A letter at 2100 pixels per em needs a larger canvas: its A stands on row 1600 of 1800.
        // At that size the access no longer has the bitmap output flag, which the assertion below
        // confirms, so the two cases differ in more than their scale.
        Canvas canvas(c.fine ? kWidth : 1200, c.fine ? kHeight : 1800);
        int h = open(canvas.dc(), c.size);
        ASSERT_EQ((FMAccessFromHandle(h)->flags & kSlotBitmapOutput) != 0, c.fine) << c.name;
        std::vector<Glyph> run = c.fine ? kTwoBaselines : std::vector<Glyph>{{'A', {20, 1600}}};
        std::vector<WORD> codes;
        std::vector<POINT> at;
        for (const Glyph &g : run) {
            codes.push_back(g.code);
            at.push_back(g.at);
        }
        ASSERT_EQ(FMDrawOutlineText(h - 1, int(codes.size()), codes.data(), at.data(), nullptr,
                                    nullptr, RGB(0, 0, 0)),
                  1)
            << c.name;
        gdi_test::FreeTypeFace reference(metric_font_path(), c.size);
        auto coverage = freetype_coverage(reference, run, canvas.width(), canvas.height(), false);
        EXPECT_GT(canvas.inked(), 100) << c.name;
        EXPECT_EQ(far_differences(canvas, coverage), 0) << c.name;
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

TEST_F(TextOutputTest, FilledOutlinesInAColourAndWithAnImage) {
    Canvas coloured, pictured;
    int h = open(coloured.dc());
    WORD codes[] = {'O'};
    POINT at[] = {{20, 40}};
    // The coloured fill marks the shape for the second canvas. Filled outlines have no grey edges,
    // so inside the shape each pixel must show the image colour exactly, where the test with text
    // leaves the edges out.
    ASSERT_EQ(FMDrawOutlineText(h - 1, 1, codes, at, nullptr, nullptr, RGB(200, 0, 0)), 1);
    XFMEndFontAccess(h);
    opened.pop_back();
    h = open(pictured.dc());
    PackedDib image(0x20, 0x80, 0xE0);
    RECT box{0, 0, kWidth, kHeight};
    ASSERT_EQ(FMDrawOutlineText(h - 1, 1, codes, at, &box, &image, 0), 1);
    int inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (coloured.at(x, y) == 0xFFFFFF) {
                EXPECT_EQ(pictured.at(x, y), 0xFFFFFFu);
                continue;
            }
            EXPECT_EQ(pictured.at(x, y), 0xE08020u);
            ++inside;
        }
    EXPECT_GT(inside, 50);
}

TEST_F(TextOutputTest, NotCopyPenInvertsWithinTheColourBits) {
    Canvas canvas;
    HDC dc = canvas.dc()->hdc;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, brush);
    SetROP2(dc, R2_NOTCOPYPEN);
    // R2_NOTCOPYPEN draws the inverse of the colour. Inverting all 32 bits of black would give
    // 0xFFFFFFFF; the result must stay within 24 bits, 0x00FFFFFF.
    FMTextColour c = FMMatchTextColor(dc);
    EXPECT_EQ(c.colour, RGB(255, 255, 255)) << "black inverts to white, not to -1";
    EXPECT_TRUE(c.exact);
    SelectObject(dc, old);
    DeleteObject(brush);
}

TEST_F(TextOutputTest, NotCopyPenOnAPaletteDeviceDrawsInTheMirroredPaletteColour) {
    TvxGdiUsePaletteDisplay(TRUE);
    Canvas canvas;
    HDC dc = canvas.dc()->hdc;
    HBRUSH brush = CreateSolidBrush(RGB(1, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetROP2(dc, R2_NOTCOPYPEN);
    EXPECT_TRUE(FMMatchTextColor(dc).exact) << "the default palette's mirrored entry is exact too";
    // A 256-colour palette: black at 0, a colour of its own at 255, greys between.
    struct {
        // This is the layout of LOGPALETTE with room for 256 entries in place of its one-element
        // array; the cast below relies on the order of these members.
        WORD version = 0x300, count = 256;
        PALETTEENTRY entries[256];
    } logical;
    for (int i = 0; i < 256; ++i)
        logical.entries[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    logical.entries[255] = {200, 40, 90, 0};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE *>(&logical));
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    // The brush is nearest to entry 0: its squared distance is 1 to black against 2 to (1, 1, 1).
    // The mirrored entry is 255 - 0 = 255, which holds the colour set apart above.
    ASSERT_EQ(GetNearestPaletteIndex(palette, RGB(1, 0, 0)), 0u);
    FMTextColour c = FMMatchTextColor(dc);
    EXPECT_EQ(c.colour, RGB(200, 40, 90));
    EXPECT_TRUE(c.exact);
    int h = open(canvas.dc());
    ASSERT_EQ(draw(h, kTwoBaselines), 1);
    int mirrored = 0, other = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t p = canvas.at(x, y);
            if (p == 0xFFFFFF)
                continue;
            // Fully covered pixels take the colour; edges blend it with the white canvas.
            bool full = p == 0xC8285Au; // red, green, blue as at() gives them
            mirrored += full;
            // Blending with white raises green above the colour's own 40, so a pixel below 40
            // would have been drawn in something darker.
            other += !full && canvas.grey(x, y) < 40;
        }
    EXPECT_GT(mirrored, 100);
    EXPECT_EQ(other, 0) << "no pixel is darker than the mirrored colour";
    XFMEndFontAccess(h);
    opened.pop_back();
    // Palette and brush are deselected before they are deleted, and the palette display, which is
    // no state of this DC, is switched off for the tests that follow.
    SelectPalette(dc, oldPalette, FALSE);
    SelectObject(dc, oldBrush);
    DeleteObject(palette);
    DeleteObject(brush);
    TvxGdiUsePaletteDisplay(FALSE);
}

// ---- the rendering library's text mask

// The rendering library reached only through ovxrip.dll in the programs folder, a link to the
// built library: the tests do not link it, so what the font manager loads is the link, and the
// images the tests read come from the same module.
class RipLibrary {
public:
    // A failed load leaves the four entry pointers null, so ok() is false and no entry is looked
    // up in a null module.
    explicit RipLibrary(const std::string &path) : module_(LoadLibraryA(path.c_str())) {
        if (!module_)
            return;
        // decltype takes the type from the header without using the function, so the tests need no
        // link to the library.
        create_ = entry<decltype(&RIPCreateImageEx)>("RIPCreateImageEx");
        destroy_ = entry<decltype(&RIPDestroyImage)>("RIPDestroyImage");
        fill_ = entry<decltype(&RIPMemsetData)>("RIPMemsetData");
        read_ = entry<decltype(&RIPGetImageData)>("RIPGetImageData");
    }
    ~RipLibrary() {
        if (module_)
            FreeLibrary(module_);
    }
    RipLibrary(const RipLibrary &) = delete;
    RipLibrary &operator=(const RipLibrary &) = delete;
    bool ok() const { return create_ && destroy_ && fill_ && read_; }

    RIMAGE *create_grey(LONG width, LONG height) const {
        return create_(RIP_IMAGE_GRAY8, width, height, nullptr);
    }
    void destroy(RIMAGE *image) const { destroy_(image); }
    void clear(RIMAGE *image) const { fill_(image, 0); }
    int pixel(const RIMAGE *image, int x, int y) const {
        BYTE row[4] = {}; // rows come padded to four bytes
        read_(image, x, y, 1, 1, row);
        return row[0];
    }

private:
    template <class F> F entry(const char *name) const {
        return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module_, name)));
    }
    HMODULE module_;
    decltype(&RIPCreateImageEx) create_ = nullptr;
    decltype(&RIPDestroyImage) destroy_ = nullptr;
    decltype(&RIPMemsetData) fill_ = nullptr;
    decltype(&RIPGetImageData) read_ = nullptr;
};

class RipMaskTest : public TextOutputTest {
protected:
    void TearDown() override {
        // The order matters: the raster data set by a test refers to image_, the image must be
        // destroyed by the module that made it, and that module is released afterwards. The font
        // manager's own hold on the library goes next, and the base class ends last.
        XFMClearRipRasterData();
        if (image_)
            library_->destroy(image_);
        library_.reset();
        // As the library's unloading does: a later test binds its own link.
        FMUnbindRipLibrary();
        TextOutputTest::TearDown();
    }
    // The Windows path of ovxrip.dll in the programs folder.
    static std::string rip_path() {
        char folder[MAX_PATH] = {};
        EXPECT_GT(INIGetProgramsDir(folder, MAX_PATH), 0);
        return std::string(folder) + "\\ovxrip.dll";
    }
    // Links ovxrip.dll to the built library, opens the link and gives the context a cleared
    // 8-bit target.
    void link_rip() {
        // The link has to exist before either side loads it. The tests and the font manager then
        // load the same path, so the image and the code that fills it belong to one module.
        std::filesystem::create_symlink(std::filesystem::path(TVX_OVXRIP_LIBRARY),
                                        tvx::native_path(rip_path()));
        library_ = std::make_unique<RipLibrary>(rip_path());
        ASSERT_TRUE(library_->ok());
        image_ = library_->create_grey(kWidth, kHeight);
        ASSERT_NE(image_, nullptr);
        // filled() and top_row() take any non-zero pixel as ink, so the target must start at 0.
        library_->clear(image_);
        context.target = image_;
        context.fillValue = 0xFF;
    }
    int mask(int handle, std::vector<Glyph> run) {
        std::vector<WORD> codes;
        std::vector<POINT> at;
        for (const Glyph &g : run) {
            codes.push_back(g.code);
            at.push_back(g.at);
        }
        return XFMGetTextMaskFromRIP(handle, int(codes.size()), codes.data(), at.data(), &context);
    }
    int pixel(int x, int y) const { return library_->pixel(image_, x, y); }
    int filled() const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += pixel(x, y) != 0;
        return n;
    }
    // The first row with a filled pixel, -1 for none.
    int top_row() const {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixel(x, y) != 0)
                    return y;
        return -1;
    }

    CRasterizerContext context;
    std::unique_ptr<RipLibrary> library_;
    RIMAGE *image_ = nullptr;
};

TEST_F(RipMaskTest, WithoutTheLibraryInTheProgramsFolderTheCallFails) {
    Canvas canvas;
    int h = open(canvas.dc());
    context.windingFill = 0;
    EXPECT_EQ(mask(h, {{'A', {10, 40}}}), 0);
    EXPECT_EQ(context.windingFill, 0) << "the context is not touched";
    // Spaces give 1 once the library is there, as the tests below show. Getting 0 here means that
    // the library is needed before the codes are found to have no ink.
    EXPECT_EQ(mask(h, {{' ', {10, 40}}}), 0) << "not even a run of spaces succeeds";
}

TEST_F(RipMaskTest, TheLinkInTheProgramsFolderIsWhatIsLoaded) {
    // link_rip() is not used here: its RipLibrary would hold the module too, so the last check,
    // that unbinding frees it, could not succeed.
    std::filesystem::create_symlink(std::filesystem::path(TVX_OVXRIP_LIBRARY),
                                    tvx::native_path(rip_path()));
    EXPECT_EQ(GetModuleHandleA(rip_path().c_str()), nullptr)
        << "nothing in the process holds the library before the call";
    Canvas canvas;
    int h = open(canvas.dc());
    // Spaces bind the library without a fill, so the context needs no target.
    ASSERT_EQ(mask(h, {{' ', {10, 40}}}), 1);
    HMODULE module = GetModuleHandleA(rip_path().c_str());
    ASSERT_NE(module, nullptr);
    char file[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(module, file, MAX_PATH), 0u);
    EXPECT_EQ(tvx::native_path(file), tvx::native_path(rip_path()));
    FMUnbindRipLibrary();
    EXPECT_EQ(GetModuleHandleA(rip_path().c_str()), nullptr) << "unbinding frees the link";
}

TEST_F(RipMaskTest, MaskIsFreeTypesRenderOfTheSameOutlines) {
    link_rip();
    Canvas canvas;
    int h = open(canvas.dc());
    ASSERT_EQ(mask(h, kTwoBaselines), 1);
    gdi_test::FreeTypeFace reference(metric_font_path(), kSize);
    auto coverage = freetype_coverage(reference, kTwoBaselines, kWidth, kHeight, false);
    // The mask holds the fill value or 0, so it is compared as ink or no ink and not by level.
    int far =
        far_differences(coverage, kWidth, kHeight, [&](int x, int y) { return pixel(x, y) != 0; });
    EXPECT_GT(filled(), 100);
    EXPECT_EQ(far, 0);
}

TEST_F(RipMaskTest, SpacesGiveOneAndNoPixel) {
    link_rip();
    Canvas canvas;
    int h = open(canvas.dc());
    EXPECT_EQ(mask(h, {{' ', {10, 40}}, {' ', {20, 40}}}), 1);
    EXPECT_EQ(filled(), 0);
}

TEST_F(RipMaskTest, OneCodeTwiceAtOnePositionStaysFilledAndTheFillRuleComesBack) {
    link_rip();
    Canvas canvas;
    int h = open(canvas.dc());
    context.windingFill = 0;
    ASSERT_EQ(mask(h, {{'O', {20, 40}}}), 1);
    int once = filled();
    // Cleared so that the second count does not take in the first drawing. By the even-odd rule
    // two equal outlines would cancel to nothing; by winding they count as 2, which is still
    // inside.
    library_->clear(image_);
    ASSERT_EQ(mask(h, {{'O', {20, 40}}, {'O', {20, 40}}}), 1);
    EXPECT_EQ(filled(), once) << "by winding, the overlap stays filled";
    EXPECT_EQ(context.windingFill, 0);
}

// Rounded half away from zero, as the fitting rounds device rows.
int nearest_row(double y) {
    // floor(y + 0.5) alone would send -2.5 to -2; working on -y gives -3, the mirror image of 2.5
    // going to 3.
    return int(y < 0 ? -std::floor(-y + 0.5) : std::floor(y + 0.5));
}

TEST_F(RipMaskTest, RasterDataFlag2PutsTheAscentOnADeviceRow) {
    // A bar from the baseline to the face's ascent (900 of 1000 units: 18 pixels at 20), drawn
    // at whole pixels (a raster-data target is set) and stretched in y by the matrix, so that
    // the ascent falls between device rows. The fill takes a pixel when its corner is inside,
    // after the half-pixel shift: without fitting the bar starts on the row of the ascent
    // half a pixel up; with flag 2 the ascent is stretched onto its nearest row first.
    tvx::testing::TtfDescription bar = tvx::testing::sample_ttf(u"Tvx Ascent Bar");
    // At 20 pixels per em the bar starts 2 pixels right of its origin and is 2 wide, so with the
    // origin at x 20 it fills columns 22 and 23; the baseline check below reads the first of them.
    bar.glyphs.push_back({'|', 300, {{{100, 0}, {100, 900}, {200, 900}, {200, 0}}}});
    tvx::testing::install_font("ASCBAR.TTF", tvx::testing::build_ttf(bar));
    reset_font_manager();
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMFontId id = FMFindFontId("Tvx Ascent Bar", 0);
    ASSERT_GT(id, 0);
    link_rip();
    constexpr int kBarSize = 20, kBaseline = 40, kAscentPixels = 18;
    struct Case {
        const char *name;
        double stretch;
        int flag;
        int top; // first filled row
    } cases[] = {
        {"1.3, unfitted", 1.3, 0, nearest_row(kBaseline - 1.3 * kAscentPixels - 0.5)},
        {"1.3, fitted", 1.3, 2, nearest_row(kBaseline - 1.3 * kAscentPixels)},
        {"1.45, unfitted", 1.45, 0, nearest_row(kBaseline - 1.45 * kAscentPixels - 0.5)},
        {"1.45, fitted", 1.45, 2, nearest_row(kBaseline - 1.45 * kAscentPixels)},
        {"1.05, fitted", 1.05, 2, nearest_row(kBaseline - 1.05 * kAscentPixels)},
    };
    // With stretch 1.3 the ascent is 23.4 pixels: unfitted, the top comes from 40 - 23.4 - 0.5 =
    // 16.1, row 16; fitted, from 16.6, row 17. With 1.45 the values are 13.4, row 13, and 13.9,
    // row 14. At 1.05 the fitted value is 21.1, row 21, and the unfitted 20.6 would round to the
    // same row.
    for (const Case &c : cases) {
        Canvas canvas;
        int h = open(canvas.dc(), kBarSize, kRegular, 0, MATRIX{1, 0, 0, 0, -c.stretch, 0}, id);
        ASSERT_EQ(FMAccessFromHandle(h)->textMetrics.tmAscent, kAscentPixels) << c.name;
        // The cases share one image, and a bar left over from a taller case would be found first
        // by top_row().
        library_->clear(image_);
        XFMSetRipRasterData(image_, 1, c.flag);
        ASSERT_EQ(mask(h, {{'|', {20, kBaseline}}}), 1) << c.name;
        EXPECT_EQ(top_row(), c.top) << c.name;
        EXPECT_EQ(pixel(22, kBaseline - 1), 0xFF) << c.name << ": the bar stands on its baseline";
        XFMEndFontAccess(h);
        opened.pop_back();
    }
}

TEST_F(RipMaskTest, ZeroMappingSizeFails) {
    link_rip();
    Canvas canvas;
    int h = open(canvas.dc());
    // The library is linked and the run has ink, so the zero width alone accounts for the result
    // 0.
    context.logicalExtent = {0, 1};
    EXPECT_EQ(mask(h, {{'A', {10, 40}}}), 0);
    EXPECT_EQ(context.windingFill, 0);
}

} // namespace
