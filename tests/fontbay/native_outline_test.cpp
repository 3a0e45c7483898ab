// Glyph outlines of GDI fonts through the native format: exact nodes of a generated square and
// "O", an empty space, fine precision, the older platform's cmap path and DejaVu's structure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "fontbay/native_outline.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/testing.h"
#include "tvxplat/ttf_builder.h"
#include "win32/windows.h"

namespace fontbay {
namespace {

using Points = std::vector<std::pair<LONG, LONG>>;
using Types = std::vector<BYTE>;

// POINT has no equality operator, so the nodes are turned into pairs that can be compared with a
// literal list.
Points points_of(const FMCurveNodes &nodes) {
    Points out;
    for (const POINT &p : nodes.points)
        out.push_back({p.x, p.y});
    return out;
}

// A screen DC with a font of the given face and pixel height selected.
class ScreenFont {
public:
    // A negative height sets the em in pixels, so passing the font's units per em makes one pixel
    // equal one font unit.
    ScreenFont(const char *face, LONG height) : dc_(GetDC(nullptr)) {
        LOGFONTA lf{};
        lf.lfHeight = height;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        font_ = CreateFontIndirectA(&lf);
        previous_ = SelectObject(dc_, font_);
    }
    // The order matters: GDI does not delete a font that is still selected, and the DC must go
    // back with its original font.
    ~ScreenFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    HDC dc() const { return dc_; }
    // The first false says that `c` is a character code; true would make it a glyph index. An
    // empty optional means the glyph could not be read, while an empty node list is a valid blank
    // glyph.
    std::optional<FMCurveNodes> outline(UINT c, bool fine = false) const {
        return GlyphOutlineToCurve(dc_, {c, false, ANSI_CHARSET, false}, fine);
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

class GeneratedOutlines : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Keeps the machine's own fonts out, so that only the generated sample can answer to its
        // name.
        tvx::testing::use_fontconfig(false);
        tvx::testing::install_font(
            "sample.ttf", tvx::testing::build_ttf(tvx::testing::sample_ttf(u"Outline Sample")));
    }
};

// At 1000 pixels per em the device units are the font's units (unitsPerEm 1000).
TEST_F(GeneratedOutlines, ASquareIsAMoveThreeLinesAndTheClosingLine) {
    ScreenFont font("Outline Sample", -1000);
    auto nodes = font.outline('a');
    ASSERT_TRUE(nodes);
    EXPECT_EQ(points_of(*nodes), (Points{{50, 0}, {50, 500}, {450, 500}, {450, 0}, {50, 0}}));
    // Bit 0x08 marks the closed contour on its move and on its last node. The outline's own lines
    // are 0x44, and the line added back to the start is 0x48. Corners of 90 degrees get no smooth
    // bit.
    EXPECT_EQ(nodes->types, (Types{0x08, 0x44, 0x44, 0x44, 0x48}));
}

TEST_F(GeneratedOutlines, AnOIsTwoClosedContoursOfSmoothCubics) {
    ScreenFont font("Outline Sample", -1000);
    // Each contour is a move and four cubics of three nodes, 13 in all. The cubics come from
    // quadratic splines, with controls two thirds of the way to the quadratic control: from (350,
    // 0) towards (50, 0) gives x = 150, and from (50, 350) towards it gives y = 116.67, rounded to
    // 117.
    auto nodes = font.outline('O');
    ASSERT_TRUE(nodes);
    // Each contour ends on its start, so neither gets a closing line; every join is smooth.
    EXPECT_EQ(
        points_of(*nodes),
        (Points{{350, 0},   {150, 0},   {50, 117},  {50, 350},  {50, 583},  {150, 700}, {350, 700},
                {550, 700}, {650, 583}, {650, 350}, {650, 117}, {550, 0},   {350, 0},   {350, 100},
                {483, 100}, {550, 183}, {550, 350}, {550, 517}, {483, 600}, {350, 600}, {217, 600},
                {150, 517}, {150, 350}, {150, 183}, {217, 100}, {350, 100}}));
    // Bit 0x10 is the smooth mark: 0x18 is a closed smooth move, 0x94 a smooth curve end, and 0x9C
    // the same with the closed bit.
    Types contour = {0x18, 0xC0, 0xC0, 0x94, 0xC0, 0xC0, 0x94, 0xC0, 0xC0, 0x94, 0xC0, 0xC0, 0x9C};
    Types both = contour;
    both.insert(both.end(), contour.begin(), contour.end());
    EXPECT_EQ(nodes->types, both);
}

TEST_F(GeneratedOutlines, ASpaceHasNoNodes) {
    ScreenFont font("Outline Sample", -1000);
    auto nodes = font.outline(' ');
    ASSERT_TRUE(nodes);
    EXPECT_TRUE(nodes->empty());
}

TEST_F(GeneratedOutlines, FinePrecisionGivesSixteenthsOfAUnit) {
    ScreenFont font("Outline Sample", -1000);
    auto coarse = font.outline('O'), fine = font.outline('O', true);
    ASSERT_TRUE(coarse && fine);
    ASSERT_EQ(coarse->size(), fine->size());
    EXPECT_EQ(coarse->types, fine->types);
    for (size_t i = 0; i < coarse->size(); ++i) {
        // Rounding to whole units moves a coordinate by at most half a unit, which is 8
        // sixteenths. The control at 116.67 is 117 coarse, or 1872 sixteenths, against 1867 fine.
        EXPECT_LE(std::abs(fine->points[i].x - 16 * coarse->points[i].x), 8) << i;
        EXPECT_LE(std::abs(fine->points[i].y - 16 * coarse->points[i].y), 8) << i;
    }
    EXPECT_EQ(fine->points[0].x, 350 * 16);
}

TEST_F(GeneratedOutlines, TheOlderPlatformReadsTheGlyphThroughTheCmap) {
    ScreenFont font("Outline Sample", -1000);
    auto byCode = font.outline('a');
    tvx::testing::use_older_platform(true);
    auto byCmap = font.outline('a');
    auto byIndex = GlyphOutlineToCurve(font.dc(), {tvx::testing::ttf_glyph_index(4), true}, false);
    // Switched back before the assertions, because a failing ASSERT returns at once and would
    // leave the older platform on for later tests.
    tvx::testing::use_older_platform(false);
    ASSERT_TRUE(byCode && byCmap && byIndex);
    EXPECT_EQ(points_of(*byCmap), points_of(*byCode));
    EXPECT_EQ(points_of(*byIndex), points_of(*byCode));
}

using InstalledOutlines = tvx::testing::PlatformTest;

TEST_F(InstalledOutlines, DejaVuLettersAreWellFormedNodeLists) {
    ScreenFont font("DejaVu Sans", -2048);
    // The counts follow the letter shapes: B and 8 have an outer contour and two holes, O has one
    // hole, and i has a stem and a dot.
    struct Row {
        char c;
        size_t contours;
    } rows[] = {{'O', 2}, {'B', 3}, {'i', 2}, {'l', 1}, {'8', 3}};
    for (const auto &r : rows) {
        auto nodes = font.outline(BYTE(r.c));
        ASSERT_TRUE(nodes) << r.c;
        size_t moves = 0;
        for (size_t i = 0; i < nodes->size(); ++i) {
            BYTE kind = node_kind(nodes->types[i]);
            if (kind == kNodeKindMove) {
                ++moves;
                // A new contour may begin only at the start of the list or right after a node that
                // closes the one before.
                EXPECT_TRUE(i == 0 || nodes->types[i - 1] & kNodeClosed) << r.c << i;
            }
            if (kind == kNodeKindCurveEnd) { // two controls precede every curve end
                // Fatal, because `i - 2` would wrap around for an unsigned index below 2.
                ASSERT_GE(i, 2u);
                EXPECT_EQ(node_kind(nodes->types[i - 1]), kNodeKindControl) << r.c << i;
                EXPECT_EQ(node_kind(nodes->types[i - 2]), kNodeKindControl) << r.c << i;
            }
            EXPECT_EQ(nodes->types[i] & (kNodeSpare | kNodeFirstOfList), 0) << r.c << i;
        }
        EXPECT_EQ(moves, r.contours) << r.c;
        EXPECT_EQ(node_kind(nodes->types[0]), kNodeKindMove) << r.c;
        EXPECT_TRUE(nodes->types.back() & kNodeClosed) << r.c;
    }
}

} // namespace
} // namespace fontbay
