// Character metrics through an information-context access at size 10 (scale 600) on a font of
// known advances and kerning: widths, the rounding of the division by the scale, spacing with
// and without kerning, positions, small capitals, extents and the super- and subscript sizes.
#include "access_fixture.h"
#include "fontbay/char_metrics.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

constexpr FMStyleWord kSmallCaps = 1u << 29;
constexpr FMStyleWord kSuperscript = 1u << 27;
constexpr FMStyleWord kSubscript = 2u << 27;

std::vector<WORD> codes(const char *text) {
    return std::vector<WORD>(text, text + std::strlen(text));
}

TEST(ScaleDivision, RoundsHalfAwayFromZero) {
    struct Row {
        int64_t value;
        double scale;
        int result;
    } rows[] = {
        {3600, 600, 6},
        {1500, 600, 3},
        {-1500, 600, -3},
        {1499, 600, 2},
        {300, 600, 1},
        {-300, 600, -1},
        {299, 600, 0},
        {-480, 600, -1},
        {-240, 600, 0},
        {7, 1.0, 7},
        {5, 0.5, 10},
        {int64_t(1) << 40, 0.5, INT32_MAX},
        {-(int64_t(1) << 40), 0.5, INT32_MIN},
    };
    for (const auto &r : rows)
        EXPECT_EQ(FMDivideByScale(r.value, r.scale), r.result) << r.value << " / " << r.scale;
}

class CharMetrics : public AccessTest {};

TEST_F(CharMetrics, WidthsComeInRequestedSizeUnits) {
    int handle = information_access(10);
    double scale = 0;
    ASSERT_EQ(XFMGetScaleUp(handle, &scale), 1);
    EXPECT_DOUBLE_EQ(scale, 600);
    auto text = codes(" AOTVa");
    std::vector<int> widths(text.size(), -1);
    ASSERT_EQ(XFMGetCharWidths(handle, text.data(), int(text.size()), widths.data()), 1);
    // 250 / 1000 of 6000 pixels is 1500, over 600: 2.5, rounded away from zero.
    EXPECT_EQ(widths, (std::vector<int>{3, 6, 7, 6, 6, 5}));
    EXPECT_EQ(XFMGetCharWidths(0, text.data(), 1, widths.data()), 0);
    EXPECT_EQ(XFMGetCharWidths(handle + 5, text.data(), 1, widths.data()), 0);
}

TEST_F(CharMetrics, ACharacterAbove255FailsAndLaterOnesAreNotAskedFor) {
    int handle = information_access(10);
    std::vector<WORD> text = {300, 'A', 301, 'a'};
    std::vector<int> widths(4, -1);
    EXPECT_EQ(XFMGetCharWidths(handle, text.data(), 4, widths.data()), 0);
    EXPECT_EQ(widths, (std::vector<int>{0, 6, 0, 5}));
    // The table still answers afterwards.
    EXPECT_EQ(XFMGetCharWidths(handle, text.data() + 1, 1, widths.data()), 1);
    EXPECT_EQ(widths[0], 6);
}

TEST_F(CharMetrics, SpacingAddsTheKerningOfThePair) {
    int handle = information_access(10);
    struct Row {
        char first, second;
        int spacing;
    } rows[] = {
        {'A', 'V', 5}, // -80 -> -480 / 600 = -0.8 -> -1
        {'V', 'A', 5}, // -60 -> -0.6 -> -1
        {'A', 'T', 5}, // -50 -> -0.5 -> -1, away from zero
        {'T', 'a', 6}, // -40 -> -0.4 -> 0
        {'A', 'a', 6}, // no such pair: the plain width
        {'a', 'A', 5},
    };
    for (const auto &r : rows) {
        int spacing = -1;
        EXPECT_EQ(XFMGetNormalCharSpacing(handle, BYTE(r.first), BYTE(r.second), &spacing), 1);
        EXPECT_EQ(spacing, r.spacing) << r.first << r.second;
    }
    int spacing = -1;
    EXPECT_EQ(XFMGetNormalCharSpacing(handle, 300, 'A', &spacing), 0);
    EXPECT_EQ(spacing, 0);
}

TEST_F(CharMetrics, PositionsRunWithinWordsAndKernWithTheNextLetter) {
    int handle = information_access(10);
    auto text = codes("AVa AT");
    std::vector<int> positions(text.size(), -1);
    ASSERT_EQ(XFMGetCharPositions(handle, text.data(), int(text.size()), positions.data()), 1);
    // A kerned with V (5), V unkerned with a (6), a before the space its width (5); the last
    // character takes its plain width.
    EXPECT_EQ(positions, (std::vector<int>{5, 11, 16, 0, 5, 11}));
    std::vector<WORD> failing = {'A', 300};
    EXPECT_EQ(XFMGetCharPositions(handle, failing.data(), 2, positions.data()), 0);
}

TEST_F(CharMetrics, SmallCapitalsMeasureLowerCaseInTheCompanion) {
    int handle = information_access(10, kRegular | kSmallCaps);
    auto text = codes("aVA");
    std::vector<int> widths(3, -1);
    ASSERT_EQ(XFMGetCharWidths(handle, text.data(), 3, widths.data()), 1);
    // The companion has size 8 (scale 750): its capital A is 3600 / 750 = 4.8 -> 5.
    EXPECT_EQ(widths, (std::vector<int>{5, 6, 6}));
    int spacing = -1;
    ASSERT_EQ(XFMGetNormalCharSpacing(handle, 'a', 'V', &spacing), 1);
    EXPECT_EQ(spacing, 5); // a small capital beside a capital: not kerned
    ASSERT_EQ(XFMGetNormalCharSpacing(handle, 'a', 'v', &spacing), 1);
    EXPECT_EQ(spacing, 4); // both small: the companion's pair, -480 / 750 -> -1
    ASSERT_EQ(XFMGetNormalCharSpacing(handle, 'A', 'V', &spacing), 1);
    EXPECT_EQ(spacing, 5);
}

TEST_F(CharMetrics, ExtentsTakeTheFontBoxOrTheFirstOutline) {
    int handle = information_access(10);
    auto text = codes("AO");
    FMCharExtent plain[2], exact[2];
    ASSERT_EQ(XFMGetCharExtents(handle, text.data(), 2, plain), 1);
    ASSERT_EQ(XFMGetExactCharExtents(handle, text.data(), 2, exact), 1);
    // winAscent 900 and winDescent 250 at 6000 / 1000, over 600: 9 and 2.5 -> 3.
    EXPECT_EQ(plain[0].zero, 0);
    EXPECT_EQ(plain[0].ascent, 9);
    EXPECT_EQ(plain[0].width, 6);
    EXPECT_EQ(plain[0].descent, 3);
    EXPECT_EQ(plain[1].width, 7);
    // A reaches 700 units: 7, and nothing below the baseline; O keeps the font's values.
    EXPECT_EQ(exact[0].ascent, 7);
    EXPECT_EQ(exact[0].descent, 0);
    EXPECT_EQ(exact[0].width, 6);
    EXPECT_EQ(exact[1].ascent, 9);
    EXPECT_EQ(exact[1].descent, 3);
}

TEST_F(CharMetrics, AbcWidthsAreScaledToo) {
    int handle = information_access(10);
    ABC abc{};
    ASSERT_TRUE(XFMGetABCCharWidth(handle, 'A', &abc));
    EXPECT_EQ(abc.abcA + int(abc.abcB) + abc.abcC, 6);
    EXPECT_EQ(XFMGetABCCharWidth(handle, 300, &abc), 0);
    EXPECT_EQ(XFMGetABCCharWidth(0, 'A', &abc), 0);
}

TEST_F(CharMetrics, EffectiveSizesOfSuperscriptSubscriptAndSmallCapitals) {
    struct Row {
        FMStyleWord style;
        int size, effective;
    } rows[] = {
        {kRegular, 10, 10},
        {kSmallCaps, 10, 8},
        {kSuperscript, 10, 5},
        {kSubscript, 7, 3},
        {kSmallCaps | kSuperscript, 10, 4}, // 10 -> 8 -> 4
        {kSmallCaps | kSuperscript, 1, 1},
        {3u << 29, 10, 10}, // the main access of a pair keeps its size
    };
    for (const auto &r : rows)
        EXPECT_EQ(XFMGetEffectiveFontSize(r.style, r.size), r.effective) << r.style;
    EXPECT_EQ(FMEffectiveSize(kSuperscript, 10, nullptr), 0);
    POINT v{};
    FMSuperSubVector(kSuperscript, 10, &v);
    EXPECT_EQ(v.y, 5);
    FMSuperSubVector(kSubscript, 10, &v);
    EXPECT_EQ(v.y, -2);

    int handle = information_access(10, kRegular | kSuperscript);
    int size = 0;
    ASSERT_EQ(XFMGetSuperSubFontSize(handle, &size), 1);
    EXPECT_EQ(size, 5);
    POINT vector{};
    ASSERT_EQ(XFMGetSuperSubVector(handle, &vector), 1);
    // In requested-size units, although the information context reads the font much larger.
    EXPECT_EQ(vector.x, 0);
    EXPECT_EQ(vector.y, 5);
    int subscript = information_access(10, kRegular | kSubscript);
    ASSERT_EQ(XFMGetSuperSubVector(subscript, &vector), 1);
    EXPECT_EQ(vector.y, -2);
    EXPECT_EQ(XFMGetSuperSubVector(0, &vector), 0);
}

} // namespace

namespace {

class MappedDcMetrics : public AccessTest {};

// A DC that maps a logical unit onto two pixels: the access's font is twice the size (scale 2),
// its widths come back in requested-size units, and the DC keeps its mapping.
TEST_F(MappedDcMetrics, AMappedDcIsMeasuredInRequestedSizeUnitsAndKeepsItsMapping) {
    LPCGIDC dc = CgiCreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    CgiSetMapMode(dc, MM_ANISOTROPIC);
    CgiSetWindowExt(dc, 1, 1, nullptr);
    CgiSetViewportExt(dc, 2, 2, nullptr);
    int handle = XFMBeginFontAccess(dc, font, kRegular, 100, nullptr, 0, 0);
    ASSERT_GT(handle, 0);
    double scale = 0;
    XFMGetScaleUp(handle, &scale);
    EXPECT_DOUBLE_EQ(scale, 2);
    auto text = codes("AO");
    std::vector<int> widths(2, -1);
    ASSERT_EQ(XFMGetCharWidths(handle, text.data(), 2, widths.data()), 1);
    EXPECT_EQ(widths, (std::vector<int>{60, 70}));
    EXPECT_EQ(CgiGetMapMode(dc), MM_ANISOTROPIC); // the mapping is back
    SIZE viewport{};
    CgiGetViewportExt(dc, &viewport);
    EXPECT_EQ(viewport.cx, 2);
    XFMEndFontAccess(handle);
    CgiDeleteDC(dc);
}

} // namespace
