// The command table: which rule rewrites a line, by command name and argument count. The
// first fitting row wins, so a name that is a prefix of another stands after it.
#include "scrimig/orvane89_changes.h"

namespace scrimig {

using O = Orvane89Changes;

const CommandRule Orvane89Changes::CommandTable[] = {
    {kMarkerName.data(), 1, {0, 0}, &O::PreviouslyConvertedRule},
    {".SetOutlineColor", 5, {0, 0}, &O::StoreColorGroupRule},
    {".SetColorOverride", 6, {0, 0}, &O::StoreColorGroupRule},
    {".SetPaperColor", 5, {0, 0}, &O::PaperColorRule},
    {".ApplyUniformFillColor", 5, {0, 0}, &O::StoreColorGroupRule},
    {".ApplyLensEffect", 17, {0, 0}, &O::StoreTwoColorGroupsRule},
    {".ApplyContour", 19, {0, 0}, &O::StoreThreeColorGroupsRule},
    {".ApplyExtrude", 29, {0, 0}, &O::ExtrudeRule},
    {".ApplyRotatedExtrude", 30, {0, 0}, &O::ExtrudeRule},
    {".ApplyTwoColorFill", 19, {0, 0}, &O::TwoColorFillRule},
    {".GetOutlineColor", 5, {0, 0}, &O::SevenColorWarningRule},
    {".GetUniformFillColor", 5, {0, 0}, &O::SevenColorWarningRule},
    {".GetFountainFillColor", 7, {0, 0}, &O::SevenColorWarningRule},
    {".ConvertColor", 10, {0, 0}, &O::ConvertColorRule},
    {".ApplyFountainFill", 8, {0, 0}, &O::ApplyFountainFillRule},
    {".StoreColor", 9, {0, 0}, &O::StoredFillColorRule},
    {".SetFountainFillColor", 6, {0, 0}, &O::SetFountainFillColorRule},
    {".FileExport", 7, {0, 0}, &O::AppendDefaultsRule<", 1, TRUE ">},
    {".MaskGrow", -1, {0, 0}, &O::MaskDefaultsRule},
    {".MaskSimilar", -1, {0, 0}, &O::MaskDefaultsRule},
    {".ObjectAlign", -1, {0, 0}, &O::ObjectAlignRule},
    {".FileNew", 16, {0, 0}, &O::AppendDefaultsRule<", FALSE">},
    {".MaskMagicWand", 9, {0, 0}, &O::MagicWandRule},
    {".ObjectVisible", -1, {0, 0}, &O::ObjectVisibleRule},
    {".ColorMaskRemove", -1, {0, 0}, &O::RemoveObsoleteRule},
    {".ColorMaskLoad", -1, {0, 0}, &O::RemoveObsoleteRule},
    {".ColorMaskSave", -1, {0, 0}, &O::RemoveObsoleteRule},
    {".BrushTextureSettings", 8, {0, 0}, &O::AppendDefaultsRule<", 1, TRUE">},
    {".ColorMaskCreateMask", 5, {0, 0}, &O::AppendDefaultsRule<", 10, 0">},
    {".FillBitmap", 10, {0, 0}, &O::AppendDefaultsRule<", 0, 0">},
    {".MaskLasso", 2, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".EffectEdgeDetect", 2, {0, 0}, &O::EdgeDetectRule},
    {".EffectOffset", 4, {0, 0}, &O::AppendDefaultsRule<", 5, 255, 255, 255, 0">},
    {".EffectEmboss", 4, {0, 0}, &O::AppendDefaultsRule<", 5, 255, 255, 255, 0">},
    {".EffectShear", 3, {0, 0}, &O::AppendDefaultsRule<", 5, 255, 255, 255, 0">},
    {".EffectSwirl", 1, {0, 0}, &O::AppendDefaultsRule<", 100, 100">},
    {".EffectPinchPunch", 1, {0, 0}, &O::AppendDefaultsRule<", 100, 100">},
    {".EffectZigZag", 4, {0, 0}, &O::AppendDefaultsRule<", 100, 100">},
    {".EffectPuzzle", 4, {0, 0}, &O::AppendDefaultsRule<", 123456789, 5, 255, 255, 255, 0">},
    {".EffectRipple", 4, {0, 0}, &O::AppendDefaultsRule<", 0">},
    {".EffectMapToObject", 2, {0, 0}, &O::AppendDefaultsRule<", 0">},
    {".EffectSmokedGlass", 8, {0, 0}, &O::SmokedGlassRule},
    {".EffectVignette", 4, {0, 0}, &O::VignetteRule},
    {".EffectLensFlare", 9, {0, 0}, &O::LensFlareRule},
    {".EffectUnsharpMask", 2, {0, 0}, &O::AppendDefaultsRule<", 10">},
    {".ColorMaskCreateChannel", 4, {0, 0}, &O::AppendDefaultsRule<", 10, 0, \"ColorMask\" ">},
    {".GradientTool", 3, {0, 0}, &O::GradientToolRule},
    {".Gradient", 8, {0, 0}, &O::GradientRule},
    {".ObjectDropShadow", -1, {0, 0}, &O::DropShadowRule},
    {".ObjectNew", 0, {0, 0}, &O::Release7DefaultsRule<" \"Object\", 100, 0">},
    {".ObjectTransparencyTool", -1, {0, 0}, &O::Release7DefaultsRule<", 2, FALSE">},
    {".TransparencyBrushTool", 9, {0, 0}, &O::AppendDefaultsRule<", FALSE">},
    {".EditLayerObject", 1, {0, 0}, &O::EditLayerObjectRule},
    {".MaskScissors", 3, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".RepeatSettings", 16, {0, 0}, &O::RepeatSettingsRule},
    {".MaskRotate", 4, {0, 0}, &O::MaskRotateRule},
    {".ObjectRotate", -1, {0, 0}, &O::ObjectRotateRule},
    {".ObjectSkew", -1, {0, 0}, &O::ObjectSkewRule},
    {".EffectLightSource", 18, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".FilterJPG", 2, {0, 0}, &O::AppendDefaultsRule<", 0, 0, 0">},
    {".FilterWVL", 4, {0, 0}, &O::AppendDefaultsRule<", 0, 0, 0, 0">},
    {".ImageReplaceColors", 8, {0, 0}, &O::ReplaceColorsRule},
    {".TextTool", -1, {0, 0}, &O::TextToolRule},
    {".TextSettings", 11, {0, 0}, &O::TextSettingsRule},
    {".MaskCreate", 2, {0, 0}, &O::CloseBlockRule<".EndMaskCreate">},
    {".MaskFloaterMoveTo", 3, {0, 0}, &O::FloaterMoveToRule},
    {".FileAcquireWithFile", 6, {0, 0}, &O::AcquireWithFileRule},
    {".ImageConvertPaletted", 2, {0, 0}, &O::AppendDefaultsRule<" , 0, FALSE">},
    {".EffectImpressionist", 2, {0, 0}, &O::ImpressionistRule},
    {".EffectAddNoise", 4, {0, 0}, &O::AddNoiseRule},
    {".EffectSharpen", 2, {0, 0}, &O::SharpenRule},
    {".EffectUserDefined", 2, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".EffectRadialBlur", 4, {0, 0}, &O::RadialBlurRule},
    {".ImageConvertDuotone", 2, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".FadeLastCommand", 0, {0, 0}, &O::FadeLastCommandRule},
    {".EffectTheBoss", 8, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".ObjectFeather", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectDuplicate", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectTranslate", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectMergeMode", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectOpacity", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectDelete", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectGroup", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectUngroup", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectThreshold", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectDefringe", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectRemoveMatte", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectFlipHorizontal", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectFlipVertical", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ImageConvert", 8, {0, 0}, &O::AppendDefaultsRule<", 0, FALSE">},
    {".PathLoad", 3, {0, 0}, &O::PathLoadRule},
    {nullptr, 0, {0, 0}, nullptr},
};

namespace {

// Whether every character of `name` equals the character at the same place of `text`.
bool NameStarts(std::string_view text, const char *name) {
    size_t k = 0;
    for (; name[k]; ++k)
        if (k >= text.size() || text[k] != name[k])
            return false;
    return true;
}

} // namespace

const CommandRule *CommandChanges::LookupCommand(std::string_view text) {
    std::string_view statement = text.substr(FirstNonBlank(text));
    for (const CommandRule *row = Orvane89Changes::CommandTable; row->name; ++row) {
        if (!NameStarts(statement, row->name))
            continue;
        SplitLine(text, row->name);
        if (row->count == -1 || row->count == ArgumentCount())
            return row;
    }
    return nullptr;
}

} // namespace scrimig
