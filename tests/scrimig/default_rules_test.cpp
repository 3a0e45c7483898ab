// Rules that append release-10 defaults, close object blocks, rebuild a command from its
// arguments or remove an obsolete command.
#include "rule_cases.h"

namespace scrimig::testing {
namespace {

constexpr ReportKind Info = ReportKind::Info;

struct AppendRow {
    const char *name;
    int count;
    const char *appended;
};

// The line as written (arguments 1 to count), followed by the defaults.
std::vector<RuleCase> AppendCases() {
    const AppendRow rows[] = {
        {".FileExport", 7, ", 1, TRUE "},
        {".FileNew", 16, ", FALSE"},
        {".BrushTextureSettings", 8, ", 1, TRUE"},
        {".ColorMaskCreateMask", 5, ", 10, 0"},
        {".FillBitmap", 10, ", 0, 0"},
        {".MaskLasso", 2, ", TRUE"},
        {".MaskScissors", 3, ", TRUE"},
        {".EffectLightSource", 18, ", TRUE"},
        {".EffectUserDefined", 2, ", TRUE"},
        {".ImageConvertDuotone", 2, ", TRUE"},
        {".EffectTheBoss", 8, ", TRUE"},
        {".EffectOffset", 4, ", 5, 255, 255, 255, 0"},
        {".EffectEmboss", 4, ", 5, 255, 255, 255, 0"},
        {".EffectShear", 3, ", 5, 255, 255, 255, 0"},
        {".EffectSwirl", 1, ", 100, 100"},
        {".EffectPinchPunch", 1, ", 100, 100"},
        {".EffectZigZag", 4, ", 100, 100"},
        {".EffectPuzzle", 4, ", 123456789, 5, 255, 255, 255, 0"},
        {".EffectRipple", 4, ", 0"},
        {".EffectMapToObject", 2, ", 0"},
        {".EffectUnsharpMask", 2, ", 10"},
        {".ColorMaskCreateChannel", 4, ", 10, 0, \"ColorMask\" "},
        {".GradientTool", 3, ", 2"},
        {".TransparencyBrushTool", 9, ", FALSE"},
        {".FilterJPG", 2, ", 0, 0, 0"},
        {".FilterWVL", 4, ", 0, 0, 0, 0"},
        {".ImageConvertPaletted", 2, " , 0, FALSE"},
        {".ImageConvert", 8, ", 0, FALSE"},
    };
    std::vector<RuleCase> cases;
    for (const AppendRow &row : rows) {
        std::string line = std::string("\t") + row.name + " " + Numbers(1, row.count);
        cases.push_back(
            {std::string(row.name + 1), {line}, {line + row.appended}, {{Info, 57, row.name, ""}}});
    }
    cases.push_back({"MaskGrowWithArgumentsGetsComma",
                     {".MaskGrow 5"},
                     {".MaskGrow 5, TRUE, TRUE, 0, 10, 10, 10, 10"},
                     {{Info, 57, ".MaskGrow", ""}}});
    cases.push_back({"MaskGrowWithoutArguments",
                     {"  .MaskGrow"},
                     {"  .MaskGrow TRUE, TRUE, 0, 10, 10, 10, 10"},
                     {{Info, 57, ".MaskGrow", ""}}});
    cases.push_back({"MaskSimilarWithArgumentsGetsComma",
                     {".MaskSimilar 3, 4"},
                     {".MaskSimilar 3, 4, TRUE, TRUE, 0, 10, 10, 10, 10"},
                     {{Info, 57, ".MaskSimilar", ""}}});
    cases.push_back({"ContinuedLineKeepsItsPhysicalLines",
                     {".EffectSwirl \\\\\n    45"},
                     {".EffectSwirl \\\\", "    45, 100, 100"},
                     {{Info, 57, ".EffectSwirl", ""}}});
    return cases;
}

class AppendDefaultRules : public RuleTable {};
TEST_P(AppendDefaultRules, AppendsDefaults) {
    ExpectCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, AppendDefaultRules, ::testing::ValuesIn(AppendCases()), CaseName);

std::vector<RuleCase> ClosingAndRemovedCases() {
    std::vector<RuleCase> cases;
    for (const char *name :
         {".ObjectFeather", ".ObjectDuplicate", ".ObjectTranslate", ".ObjectMergeMode",
          ".ObjectOpacity", ".ObjectDelete", ".ObjectGroup", ".ObjectUngroup", ".ObjectThreshold",
          ".ObjectDefringe", ".ObjectRemoveMatte", ".ObjectFlipHorizontal", ".ObjectFlipVertical"})
        cases.push_back({std::string(name + 1) + "ClosesObject",
                         {std::string("  ") + name + " 5"},
                         {std::string("  ") + name + " 5", "  .EndObject"},
                         {{Info, 57, name, ""}}});
    cases.push_back({"ObjectGroupWithoutArgumentsClosesObject",
                     {".ObjectGroup"},
                     {".ObjectGroup", ".EndObject"},
                     {{Info, 57, ".ObjectGroup", ""}}});
    cases.push_back({"LongerObjectNameClosesObjectToo",
                     {".ObjectDeleteAll"},
                     {".ObjectDeleteAll", ".EndObject"},
                     {{Info, 57, ".ObjectDelete", ""}}});
    cases.push_back({"MaskCreateClosesMask",
                     {"\t.MaskCreate 1, 0"},
                     {"\t.MaskCreate 1, 0", "\t.EndMaskCreate"},
                     {{Info, 57, ".MaskCreate", ""}}});
    for (const char *name : {".ColorMaskRemove", ".ColorMaskLoad", ".ColorMaskSave"})
        cases.push_back({std::string(name + 1) + "IsRemoved",
                         {std::string("  ") + name + " \"mask.msk\""},
                         {""},
                         {{Info, 60, name, ""}}});
    return cases;
}

class ClosingAndRemovedRules : public RuleTable {};
TEST_P(ClosingAndRemovedRules, ClosesOrRemoves) {
    ExpectCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, ClosingAndRemovedRules,
                         ::testing::ValuesIn(ClosingAndRemovedCases()), CaseName);

class RebuiltRules : public RuleTable {};
TEST_P(RebuiltRules, RebuildsCommand) {
    ExpectCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Rows, RebuiltRules,
    ::testing::Values(RuleCase{"MagicWand",
                               {".MaskMagicWand " + Numbers(1, 9)},
                               {".MaskMagicWand 1, 2, 3, 4, TRUE, 5, 6, 7, 8, 9"},
                               {{Info, 57, ".MaskMagicWand", ""}}},
                      RuleCase{"EdgeDetect",
                               {".EffectEdgeDetect 1, 2"},
                               {".EffectEdgeDetect 2, 5, 255, 255, 255, 0"},
                               {{Info, 57, ".EffectEdgeDetect", ""}}},
                      RuleCase{"SmokedGlassDropsThirdArgument",
                               {".EffectSmokedGlass " + Numbers(1, 8)},
                               {".EffectSmokedGlass 1, 2, 4, 5, 6, 7, 8"},
                               {{Info, 57, ".EffectSmokedGlass", ""}}},
                      RuleCase{"Vignette",
                               {".EffectVignette 1, 2, 3, 4"},
                               {".EffectVignette 2, 3, 4, 5, 0, 0, 0, 0"},
                               {{Info, 57, ".EffectVignette", ""}}},
                      RuleCase{"EditLayerObjectIsRenamed",
                               {"  .EditLayerObject 3"},
                               {"  .ObjectEditTransparency 3"},
                               {{Info, 57, ".EditLayerObject", ""}}},
                      RuleCase{"RepeatSettings",
                               {".RepeatSettings " + Numbers(1, 16)},
                               {".RepeatSettings " + Numbers(1, 12) + " , FALSE, 13, 14, 15, 16"},
                               {{Info, 57, ".RepeatSettings", ""}}},
                      RuleCase{"FloaterMoveTo",
                               {".MaskFloaterMoveTo 1, 2, 3"},
                               {".MaskFloaterMoveTo 1, 2, 3, 0, 0, 0, 0, 0"},
                               {{Info, 57, ".MaskFloaterMoveTo", ""}}},
                      RuleCase{"AcquireWithFileOpensAndAppliesProfile",
                               {"\t.FileAcquireWithFile \"a.tif\", 2, 3, 4, 5, 6"},
                               {"\t.FileOpen \"a.tif\", 2, 3, 4, 5, 6, 0, 0",
                                "\t.ImageApplyICCProfile \"a.tif\""},
                               {{Info, 57, ".FileAcquireWithFile", ""}}},
                      RuleCase{"ImpressionistBecomesScatter",
                               {".EffectImpressionist 1, 2"},
                               {".EffectScatter 1, 2"},
                               {{Info, 57, ".EffectImpressionist", ""}}},
                      RuleCase{"AddNoise",
                               {".EffectAddNoise 1, 2, 3, 4"},
                               {".EffectAddNoise 1, 2, 3, 4, 0, 5, 0, 0, 0, 0"},
                               {{Info, 57, ".EffectAddNoise", ""}}},
                      RuleCase{"Sharpen",
                               {".EffectSharpen 1, 2"},
                               {".EffectSharpen 1, 2, TRUE"},
                               {{Info, 57, ".EffectSharpen", ""}}},
                      RuleCase{"RadialBlurDropsFirstArgument",
                               {".EffectRadialBlur 1, 2, 3, 4"},
                               {".EffectRadialBlur 2, 3, 4"},
                               {{Info, 57, ".EffectRadialBlur", ""}}},
                      RuleCase{"FadeLastCommandGetsTwoZeros",
                               {"  .FadeLastCommand"},
                               {"  .FadeLastCommand 0, 0"},
                               {{Info, 57, ".FixFadeLastCommand", ""}}},
                      RuleCase{"PathLoadKeepsFirstArgument",
                               {".PathLoad \"p.pth\", 2, 3"},
                               {".PathLoad \"p.pth\""},
                               {{Info, 57, ".PathLoad", ""}}}),
    CaseName);

} // namespace
} // namespace scrimig::testing
