// Rules that give a command the arguments release 10 added, with their defaults, that
// rebuild it from its arguments, or that remove it.
#include <string>

#include "scrimig/orvane89_changes.h"
#include "scrimig/script_numbers.h"

namespace scrimig {

// prefix, name, a space and the arguments from `firstArgument` to the end, then `tail`.
void Orvane89Changes::WriteWithTail(std::string_view name, int firstArgument,
                                    std::string_view tail) {
    WriteLine({prefix, name, " ", GetArgRange(firstArgument, ArgumentCount()), tail});
}

// The mask defaults follow the line's own arguments, separated by a comma.
void Orvane89Changes::MaskDefaultsRule() {
    constexpr std::string_view defaults = " TRUE, TRUE, 0, 10, 10, 10, 10";
    WriteLine({line, ArgumentCount() > 0 ? std::string_view(",") : std::string_view(), defaults});
    ReportFixedDefault();
}

void Orvane89Changes::GradientToolRule() {
    WriteLine({line, ", 2"});
    gradientCapture = 1;
    ReportFixedDefault();
}

void Orvane89Changes::RemoveObsoleteRule() {
    WriteLine({});
    Report(ReportKind::Info, msg::RemovedObsolete, command);
}

// The angle argument in tenths of a degree becomes whole degrees from 0 to 359.
std::string_view Orvane89Changes::RotationDegrees(IntegerDigits &digits) {
    int32_t tenths = ReadInteger(Arg(3));
    return IntegerText(digits, (tenths / 10 + 360) % 360);
}

void Orvane89Changes::MagicWandRule() {
    WriteLine({prefix, command, GetArgRange(0, 4), ", TRUE, ", GetArgRange(5, ArgumentCount())});
    ReportFixedDefault();
}

void Orvane89Changes::EdgeDetectRule() {
    WriteLine({prefix, command, " ", Arg(2), ", 5, 255, 255, 255, 0"});
    ReportFixedDefault();
}

void Orvane89Changes::SmokedGlassRule() {
    WriteLine({prefix, command, GetArgRange(0, 2), ", ", GetArgRange(4, 8)});
    ReportFixedDefault();
}

void Orvane89Changes::VignetteRule() {
    WriteWithTail(command, 2, ", 5, 0, 0, 0, 0");
    ReportFixedDefault();
}

// The flare's position arguments in hundredths become fractions.
void Orvane89Changes::LensFlareRule() {
    std::string x = FormatFixed(ReadInteger(Arg(1)) * 0.01, 1, 4);
    std::string y = FormatFixed(ReadInteger(Arg(2)) * 0.01, 1, 4);
    WriteLine({prefix, command, " ", x, ", ", y, ", ", GetArgRange(3, ArgumentCount())});
    ReportFixedDefault();
}

void Orvane89Changes::EditLayerObjectRule() {
    WriteLine({prefix, ".ObjectEditTransparency", GetArgRange(0, ArgumentCount())});
    ReportFixedDefault();
}

void Orvane89Changes::RepeatSettingsRule() {
    WriteLine(
        {prefix, command, GetArgRange(0, 12), " , FALSE, ", GetArgRange(13, ArgumentCount())});
    ReportFixedDefault();
}

void Orvane89Changes::MaskRotateRule() {
    IntegerDigits digits;
    const std::string_view degrees = RotationDegrees(digits);
    WriteLine({prefix, command, GetArgRange(0, 2), ", ", degrees, ", ", Arg(4)});
    ReportFixedDefault();
}

void Orvane89Changes::FloaterMoveToRule() {
    WriteLine({prefix, command, " ", GetArgRange(1, 3), ", 0, 0, 0, 0, 0"});
    ReportFixedDefault();
}

void Orvane89Changes::AcquireWithFileRule() {
    WriteWithTail(".FileOpen", 1, ", 0, 0");
    WriteLine({prefix, ".ImageApplyICCProfile", " ", Arg(1)});
    ReportFixedDefault();
}

void Orvane89Changes::ImpressionistRule() {
    WriteWithTail(".EffectScatter", 1, "");
    ReportFixedDefault();
}

void Orvane89Changes::AddNoiseRule() {
    WriteWithTail(command, 1, ", 0, 5, 0, 0, 0, 0");
    ReportFixedDefault();
}

void Orvane89Changes::SharpenRule() {
    WriteWithTail(command, 1, ", TRUE");
    ReportFixedDefault();
}

void Orvane89Changes::RadialBlurRule() {
    WriteWithTail(command, 2, "");
    ReportFixedDefault();
}

void Orvane89Changes::FadeLastCommandRule() {
    WriteLine({prefix, command, " ", "0, 0"});
    Report(ReportKind::Info, msg::FixedDefault, ".FixFadeLastCommand");
}

void Orvane89Changes::PathLoadRule() {
    WriteLine({prefix, command, " ", Arg(1)});
    ReportFixedDefault();
}

} // namespace scrimig
