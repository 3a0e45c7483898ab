// Colour and fill rules: colour groups become ".StoreColor" lines, fills wait for their
// colours, and the colour replacement computes RGB values from HLS arguments.
#include "rule_cases.h"

#include "scrimig/hls_color.h"

namespace scrimig::testing {
namespace {

constexpr ReportKind Info = ReportKind::Info;
constexpr ReportKind Warning = ReportKind::Warning;

std::string Extrude(const char *name, int count, const char *fillArgument) {
    // count - 15 arguments of 1.., the fill argument, then the rest numbered on.
    int fillAt = count - 15;
    return std::string(name) + " " + Numbers(1, fillAt - 1) + ", " + fillArgument + ", " +
           Numbers(fillAt + 1, count);
}

class ColorRules : public RuleTable {};

TEST_P(ColorRules, ConvertsLine) {
    ExpectCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColorRules,
    ::testing::Values(
        RuleCase{"OutlineColorBecomesStoreColor",
                 {".SetOutlineColor 5, 255, 0, 0, 0"},
                 {".StoreColor 5, 255, 0, 0, 0", ".SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"IndentedGroupKeepsPrefix",
                 {"\t  .SetOutlineColor 5,255,0,0,0  "},
                 {"\t  .StoreColor 5,255,0,0,0  ", "\t  .SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"ModelZeroIsDropped",
                 {".SetOutlineColor 0, 255, 0, 0, 0"},
                 {".SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"ModelAboveTwentyFourIsDropped",
                 {".SetOutlineColor 25, 255, 0, 0, 0"},
                 {".SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"ThousandsAboveSixteenAreDropped",
                 {".SetOutlineColor 17005, 255, 0, 0, 0"},
                 {".SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"SixteenThousandsWithModelCounts",
                 {".SetOutlineColor 16024, 1, 2, 3, 4"},
                 {".StoreColor 16024, 1, 2, 3, 4", ".SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"VariableModelCountsAsColour",
                 {".SetOutlineColor model, r, g, b, 0"},
                 {".StoreColor model, r, g, b, 0", ".SetOutlineColor"},
                 {{Info, 53, ".StoreColor", ".SetOutlineColor"}}},
        RuleCase{"ColorOverrideKeepsFirstArgument",
                 {".SetColorOverride 1, 5, 255, 0, 0, 0"},
                 {".StoreColor 5, 255, 0, 0, 0", ".SetColorOverride 1"},
                 {{Info, 53, ".StoreColor", ".SetColorOverride"}}},
        RuleCase{"PaperColorSplitInDrawingScript",
                 {".SetPaperColor 5, 0, 0, 255, 0"},
                 {".StoreColor 5, 0, 0, 255, 0", ".SetPaperColor"},
                 {{Info, 53, ".StoreColor", ".SetPaperColor"}}},
        RuleCase{"PaperColorKeptInRelease7BitmapScript",
                 {".SetPaperColor 5, 0, 0, 255, 0"},
                 {".SetPaperColor 5, 0, 0, 255, 0"},
                 {},
                 Script::Bitmap7},
        RuleCase{"PaperColorKeptInRelease8BitmapScript",
                 {".SetPaperColor 5, 0, 0, 255, 0"},
                 {".SetPaperColor 5, 0, 0, 255, 0"},
                 {},
                 Script::Bitmap8},
        RuleCase{"PaperColorSplitInRelease9BitmapScript",
                 {".SetPaperColor 5, 0, 0, 255, 0"},
                 {".StoreColor 5, 0, 0, 255, 0", ".SetPaperColor"},
                 {{Info, 53, ".StoreColor", ".SetPaperColor"}},
                 Script::Bitmap9},
        RuleCase{"UniformFillColor",
                 {".ApplyUniformFillColor 5, 1, 2, 3, 0"},
                 {".StoreColor 5, 1, 2, 3, 0", ".ApplyUniformFillColor"},
                 {{Info, 53, ".StoreColor", ".ApplyUniformFillColor"}}},
        RuleCase{"LensEffectStoresTwoGroups",
                 {".ApplyLensEffect 1, 2, 3, 4, 5, 6, 7, 5, 10, 20, 30, 0, 5, 40, 50, 60, 0"},
                 {".StoreColor 5, 10, 20, 30, 0", ".StoreColor 5, 40, 50, 60, 0",
                  ".ApplyLensEffect 1, 2, 3, 4, 5, 6, 7"},
                 {{Info, 54, ".StoreColor", ".ApplyLensEffect"}}},
        RuleCase{
            "ContourStoresThreeGroupsAndDropsEmptyOne",
            {".ApplyContour 1, 2, 3, 4, 5, 1, 1, 1, 0, 0, 2, 2, 2, 0, 5, 3, 3, 3, 0"},
            {".StoreColor 5, 1, 1, 1, 0", ".StoreColor 5, 3, 3, 3, 0", ".ApplyContour 1, 2, 3, 4"},
            {{Info, 54, ".StoreColor", ".ApplyContour"}}},
        RuleCase{"ExtrudeWithoutFillDropsColours",
                 {Extrude(".ApplyExtrude", 29, "0")},
                 {".ApplyExtrude " + Numbers(1, 13) + ", 0, 15"},
                 {{Info, 55, ".ApplyExtrude", ""}}},
        RuleCase{"ExtrudeWithFillStoresColours",
                 {".ApplyExtrude " + Numbers(1, 13) +
                  ", 1, 5, 1, 1, 1, 0, 5, 2, 2, 2, 0, 5, 3, 3, "
                  "3, 0"},
                 {".StoreColor 5, 1, 1, 1, 0", ".StoreColor 5, 2, 2, 2, 0",
                  ".StoreColor 5, 3, 3, 3, 0", ".ApplyExtrude " + Numbers(1, 13) + ", 1"},
                 {{Info, 54, ".StoreColor", ".ApplyExtrude"}}},
        RuleCase{"RotatedExtrudeWithoutFill",
                 {Extrude(".ApplyRotatedExtrude", 30, "0")},
                 {".ApplyRotatedExtrude " + Numbers(1, 14) + ", 0, 16"},
                 {{Info, 55, ".ApplyRotatedExtrude", ""}}},
        RuleCase{"ExtrudeFillArgumentMustBeExactlyZero",
                 {Extrude(".ApplyRotatedExtrude", 30, "00")},
                 {".StoreColor 16, 17, 18, 19, 20", ".StoreColor 21, 22, 23, 24, 25",
                  ".ApplyRotatedExtrude " + Numbers(1, 14) + ", 00"},
                 {{Info, 54, ".StoreColor", ".ApplyRotatedExtrude"}}},
        RuleCase{"TwoColorFill",
                 {".ApplyTwoColorFill 1, 5, 255, 0, 0, 0, 5, 0, 0, 255, 0, " + Numbers(12, 19)},
                 {".StoreColor 5, 255, 0, 0, 0", ".StoreColor 5, 0, 0, 255, 0",
                  ".ApplyTwoColorFill 1, " + Numbers(12, 19)},
                 {{Info, 54, ".StoreColor", ".ApplyTwoColorFill"}}},
        RuleCase{"GetOutlineColorWarns",
                 {".GetOutlineColor m, a, b, c, d"},
                 {".GetOutlineColor m, a, b, c, d"},
                 {{Warning, 56, ".GetOutlineColor", ""}}},
        RuleCase{"GetUniformFillColorWarns",
                 {".GetUniformFillColor m, a, b, c, d"},
                 {".GetUniformFillColor m, a, b, c, d"},
                 {{Warning, 56, ".GetUniformFillColor", ""}}},
        RuleCase{"GetFountainFillColorWarns",
                 {".GetFountainFillColor p, i, m, a, b, c, d"},
                 {".GetFountainFillColor p, i, m, a, b, c, d"},
                 {{Warning, 56, ".GetFountainFillColor", ""}}},
        RuleCase{"ConvertColorStoresSourceFirst",
                 {".ConvertColor 5, 255, 0, 0, 0, 7, m, a, b, c"},
                 {".StoreColor 5, 255, 0, 0, 0", ".ConvertColor 7, m, a, b, c"},
                 {{Info, 53, ".StoreColor", ".ConvertColor"}, {Warning, 56, ".ConvertColor", ""}}},
        RuleCase{"FountainFillFollowsItsColours",
                 {".ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8",
                  ".SetFountainFillColor 0, 5, 255, 0, 0, 0", "x = 1"},
                 {".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0",
                  ".ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8", "x = 1"},
                 {{Info, 54, ".StoreColor", ".ApplyFountainFill"}}},
        RuleCase{
            "NineArgumentStoreColorIsDropped", {".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0"}, {}, {}},
        RuleCase{"FountainFillColorBecomesStoreColor",
                 {"  .SetFountainFillColor 50, 5, 0, 255, 0, 0"},
                 {"  .StoreColor 5, 0, 255, 0, 0, 0, 0, 0, 50", ".ApplyFountainFill"},
                 {{Info, 54, ".StoreColor", ".ApplyFountainFill"}}},
        RuleCase{"ReplaceColorsBlackToBlack",
                 {".ImageReplaceColors 0, 0, 0, 0, 0, 0, 7, 8"},
                 {".ImageReplaceColors 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 7, 8, FALSE"},
                 {{Info, 57, ".ImageReplaceColors", ""}}},
        RuleCase{"ReplaceColorsRedToGreen",
                 {".ImageReplaceColors 0, 1024, 512, 120, 0, 0, 7, 8"},
                 {".ImageReplaceColors 5, 254, 0, 0, 0, 5, 0, 254, 0, 0, 7, 8, FALSE"},
                 {{Info, 57, ".ImageReplaceColors", ""}}},
        RuleCase{"ReplaceColorsRedToBlue",
                 {".ImageReplaceColors 0, 1024, 512, 240, 0, 0, 7, 8"},
                 {".ImageReplaceColors 5, 254, 0, 0, 0, 5, 0, 0, 254, 0, 7, 8, FALSE"},
                 {{Info, 57, ".ImageReplaceColors", ""}}},
        RuleCase{"ReplaceColorsLightnessAndSaturationStopAtFull",
                 {".ImageReplaceColors 0, 1024, 512, 0, 500, 200, 7, 8"},
                 {".ImageReplaceColors 5, 254, 0, 0, 0, 5, 255, 255, 255, 0, 7, 8, FALSE"},
                 {{Info, 57, ".ImageReplaceColors", ""}}},
        RuleCase{"ReplaceColorsHueStopsAtZero",
                 {".ImageReplaceColors 0, 1024, 512, -100, 0, 0, 7, 8"},
                 {".ImageReplaceColors 5, 254, 0, 0, 0, 5, 254, 0, 0, 0, 7, 8, FALSE"},
                 {{Info, 57, ".ImageReplaceColors", ""}}},
        RuleCase{"ReplaceColorsGreyStaysGrey",
                 {".ImageReplaceColors 3072, 0, 512, 0, 0, -1024, 7, 8"},
                 {".ImageReplaceColors 5, 127, 127, 127, 0, 5, 0, 0, 0, 0, 7, 8, FALSE"},
                 {{Info, 57, ".ImageReplaceColors", ""}}}),
    CaseName);

TEST(ColorModelCode, ReadsDigitsUpToTheFirstComma) {
    struct Case {
        const char *text;
        bool isColor;
    } cases[] = {
        {"5, 255, 0, 0, 0", true}, {"0, 1", false}, {"24", true},         {"25", false},
        {"16000", true},           {"16001", true}, {"17001", false},     {" 5 ", true},
        {"cmyk, 1", true},         {"-5", true},    {"4294967301", true}, // wraps to 5
    };
    for (const Case &c : cases)
        EXPECT_EQ(Orvane89Changes::IsColorModelCode(c.text), c.isColor) << c.text;
}

TEST(HlsConversion, GivesChannelsFromHueLightnessAndSaturation) {
    struct Case {
        int hue, lightness, saturation;
        int red, green, blue;
    } cases[] = {
        {0, 127, 255, 254, 0, 0},       {120, 127, 255, 0, 254, 0},     {240, 127, 255, 0, 0, 254},
        {60, 127, 255, 254, 254, 0},    {30, 127, 255, 254, 127, 0},    {0, 200, 0, 200, 200, 200},
        {120, 191, 255, 127, 255, 127}, {300, 255, 255, 255, 255, 255},
    };
    for (const Case &c : cases) {
        RgbValues rgb = HlsToRgbValues(c.hue, c.lightness, c.saturation);
        EXPECT_EQ((std::vector<int>{rgb.red, rgb.green, rgb.blue}),
                  (std::vector<int>{c.red, c.green, c.blue}))
            << c.hue << " " << c.lightness << " " << c.saturation;
    }
}

TEST(HlsConversion, RecordOfOtherModelGivesNoColour) {
    ColorRecord rgb;
    rgb.model = ColorModelRgb;
    rgb.value[0] = 10;
    ColorRecord result = HlsToRgb(rgb);
    EXPECT_EQ(result.model, ColorModelNone);
    EXPECT_EQ(result.word, 5);
    EXPECT_EQ(result.value[0], 0);

    ColorRecord converted = HlsToRgb(MakeHlsRecord(240, 127, 255));
    EXPECT_EQ(converted.model, ColorModelRgb);
    EXPECT_EQ(converted.value[0], 254); // blue first
    EXPECT_EQ(converted.value[2], 0);
}

} // namespace
} // namespace scrimig::testing
