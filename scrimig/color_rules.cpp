// Colour and fill rules: five-value colour groups inside a command's arguments become
// ".StoreColor" statements before it, and a fountain fill is applied after its colours.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "scrimig/hls_color.h"
#include "scrimig/orvane89_changes.h"
#include "scrimig/script_numbers.h"

namespace scrimig {

bool Orvane89Changes::IsColorModelCode(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        if (c == ',')
            break;
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<uint32_t>(c - '0');
        else if (!IsBlank(c))
            return true; // a variable or an expression stands for a colour
    }
    return value != 0 && value % 1000 <= 24 && value / 1000 <= 16;
}

// The last `groups` colour groups become ".StoreColor" lines, last group first; a group that
// does not start with a colour-model code is dropped. The command keeps the rest.
void Orvane89Changes::SplitColorGroups(int groups) {
    const int count = ArgumentCount();
    for (int g = groups; g >= 1; --g) {
        std::string_view group = GetArgRange(count - 5 * g + 1, count - 5 * g + 5);
        if (IsColorModelCode(group))
            WriteLine({prefix, ".StoreColor ", group});
    }
    if (5 * groups < count)
        WriteLine({prefix, command, GetArgRange(0, count - 5 * groups)});
    else
        WriteLine({prefix, command});
}

void Orvane89Changes::StoreColorGroupRule() {
    SplitColorGroups(1);
    Report(ReportKind::Info, msg::CreatedCall, ".StoreColor", command);
}

// The bitmap editor of releases 7 and 8 keeps its paper colour command as it is.
void Orvane89Changes::PaperColorRule() {
    if (legacyBitmapScript) {
        WriteLine({line});
        return;
    }
    StoreColorGroupRule();
}

void Orvane89Changes::StoreTwoColorGroupsRule() {
    SplitColorGroups(2);
    Report(ReportKind::Info, msg::CreatedCalls, ".StoreColor", command);
}

void Orvane89Changes::StoreThreeColorGroupsRule() {
    SplitColorGroups(3);
    Report(ReportKind::Info, msg::CreatedCalls, ".StoreColor", command);
}

// An extrude whose fill argument is 0 has no colours to store: its colour arguments go.
void Orvane89Changes::ExtrudeRule() {
    const int count = ArgumentCount();
    if (Arg(count - 15) != "0") {
        StoreThreeColorGroupsRule();
        return;
    }
    WriteLine({prefix, command, GetArgRange(0, count - 14)});
    Report(ReportKind::Info, msg::FixedObjectFill, command);
}

void Orvane89Changes::TwoColorFillRule() {
    WriteLine({prefix, ".StoreColor ", GetArgRange(2, 6)});
    WriteLine({prefix, ".StoreColor ", GetArgRange(7, 11)});
    WriteLine({prefix, command, GetArgRange(0, 1), ", ", GetArgRange(12, 19)});
    Report(ReportKind::Info, msg::CreatedCalls, ".StoreColor", command);
}

void Orvane89Changes::SevenColorWarningRule() {
    WriteLine({line});
    Report(ReportKind::Warning, msg::NeedsSevenColors, command);
}

// The ".StoreColor" line goes out before the warning about the ".ConvertColor" line, so
// that each message carries the number of its own line.
void Orvane89Changes::ConvertColorRule() {
    WriteLine({prefix, ".StoreColor", GetArgRange(0, 5)});
    Report(ReportKind::Info, msg::CreatedCall, ".StoreColor", ".ConvertColor");
    FlushLineBuffer();
    WriteLine({prefix, ".ConvertColor", GetArgRange(0, 0), GetArgRange(6, 10)});
    Report(ReportKind::Warning, msg::NeedsSevenColors, ".ConvertColor");
}

// The fill waits until its colour lines have become ".StoreColor" statements.
void Orvane89Changes::ApplyFountainFillRule() {
    if (skipCountdown != 0)
        return;
    heldFillArguments.assign(GetArgRange(0, ArgumentCount()));
    heldFillPrefix = prefix;
    heldFillWaiting = 1;
}

// A nine-argument ".StoreColor" is a fill colour already in release-10 form; it is dropped,
// and so is an ".ApplyFountainFill" on the next line.
void Orvane89Changes::StoredFillColorRule() {
    skipCountdown = 2;
}

void Orvane89Changes::SetFountainFillColorRule() {
    heldFillPending = 1;
    WriteLine({prefix, ".StoreColor ", GetArgRange(2, ArgumentCount()), ", 0, 0, 0, ", Arg(1)});
}

namespace {

// Lightness and saturation percent as a byte of the colour record.
uint8_t PercentByte(int64_t percent) {
    return static_cast<uint8_t>(255 * std::clamp<int64_t>(percent, 0, 100) / 100);
}

// Writes " 5, red, green, blue, 0," (an RGB colour group) at `out`, which has room for 21 bytes;
// returns the end.
char *PutRgbGroup(char *out, RgbValues rgb) {
    auto put = [&](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
    put(" 5");
    for (uint8_t value : {rgb.red, rgb.green, rgb.blue}) {
        put(", ");
        out = std::to_chars(out, out + 3, value).ptr;
    }
    put(", 0,");
    return out;
}

RgbValues HlsPercentToRgb(int64_t hue, int64_t lightness, int64_t saturation) {
    ColorRecord hls = MakeHlsRecord(static_cast<int16_t>(std::clamp<int64_t>(hue, 0, 360)),
                                    PercentByte(lightness), PercentByte(saturation));
    return RgbOf(HlsToRgb(hls));
}

} // namespace

// The source colour is given as HLS in the bitmap editor's units (hue 0 to 6144, lightness
// and saturation 0 to 1024), the target as offsets from it; both become RGB colours.
void Orvane89Changes::ReplaceColorsRule() {
    int64_t a[7] = {};
    for (int k = 1; k <= 6; ++k)
        a[k] = ReadInteger(Arg(k));
    const int64_t h1 = 360 * a[1] / 6144;
    const int64_t l1 = 100 * a[3] / 1024;
    const int64_t s1 = 100 * a[2] / 1024;
    RgbValues source = HlsPercentToRgb(h1, l1, s1);
    RgbValues target = HlsPercentToRgb(h1 + a[4], l1 + a[6], s1 + a[5]);

    char colours[64];
    const char *end = PutRgbGroup(PutRgbGroup(colours, source), target);
    const std::string_view colourGroups(colours, static_cast<size_t>(end - colours));
    WriteLine({prefix, command, colourGroups, " ", GetArgRange(7, ArgumentCount()), ", FALSE"});
    Report(ReportKind::Info, msg::FixedDefault, ".ImageReplaceColors");
}

} // namespace scrimig
