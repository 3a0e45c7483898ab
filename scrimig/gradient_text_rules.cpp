// The gradient rule, built from the colour lines captured after ".GradientTool", and the
// text rules, which turn one settings command into one setting statement per property and
// the text of the last ".TextTool" line into one append statement per character.
#include <cstdint>
#include <string>
#include <vector>

#include "scrimig/orvane89_changes.h"
#include "scrimig/script_numbers.h"

namespace scrimig {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The pieces of a text expression joined by "+", blanks around them trimmed; a "+" inside a
// quoted string belongs to the string.
std::vector<std::string_view> SplitTextExpression(std::string_view text) {
    std::vector<std::string_view> pieces;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == '+' && !quoted) {
            pieces.push_back(TrimBlanks(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    pieces.push_back(TrimBlanks(text.substr(start)));
    return pieces;
}

} // namespace

void Orvane89Changes::GradientRule() {
    WriteLine(
        {prefix, ".GradientPoint 0, ", Arg(3), ", ", Arg(4), ", ", capturedLines[0], ", 255"});
    WriteLine(
        {prefix, ".GradientPoint 1, ", Arg(5), ", ", Arg(6), ", ", capturedLines[1], ", 255"});
    if (capturedCount == 3)
        WriteLine(
            {prefix, ".GradientPoint 2, ", Arg(7), ", ", Arg(8), ", ", capturedLines[2], ", 255"});
    WriteLine({prefix, command, GetArgRange(0, 1), ", 50"});
    Report(ReportKind::Info, msg::FixedDefault, ".Gradient");
    gradientCapture = 0;
    capturedCount = 0;
}

// The text arguments wait for the ".TextSettings" line, which writes them out.
void Orvane89Changes::TextToolRule() {
    std::string_view text = GetArgRange(3, ArgumentCount());
    WriteLine({prefix, command, " ", GetArgRange(1, 2), ", FALSE, TRUE, 0"});
    heldText.assign(text);
    ReportFixedDefault();
}

void Orvane89Changes::WriteTextSetting(std::string_view key, std::string_view value, bool quoted) {
    std::string_view quote = quoted ? "\"" : "";
    WriteLine({prefix, ".TextSetting \"", key, "\", ", quote, value, quote});
}

void Orvane89Changes::WriteHeldTextAppends() {
    for (std::string_view piece : SplitTextExpression(heldText)) {
        if (piece == "CHR(13)") {
            WriteLine({prefix, ".TextAppend", " ", "CHR(13)"});
            continue;
        }
        // The characters between the quotes of a string literal.
        for (size_t i = 1; i + 1 < piece.size(); ++i)
            WriteLine({prefix, ".TextAppend", " \"", piece.substr(i, 1), "\""});
    }
}

void Orvane89Changes::TextSettingsRule() {
    const bool bold = Arg(1) == "700";
    const bool heavier = Arg(2) == "TRUE";
    const bool underline = Arg(3) == "TRUE";
    const std::string justify = std::to_string(int64_t{ReadInteger(Arg(4))} + 1);
    const std::string lineSpacing = std::to_string(int64_t{ReadInteger(Arg(9))} * 10000);

    WriteTextSetting("TSWeight", bold ? "1" : "0", true);
    if (heavier)
        WriteTextSetting("TSWeight", "128", true);
    WriteTextSetting("TSUnderline", underline ? "1" : "0", true);
    WriteTextSetting("Justify", justify, true);
    WriteTextSetting("Font", Arg(5), false);
    WriteTextSetting("TypeSize", Arg(6), true);
    WriteTextSetting("InterCharSpacing", Arg(8), true);
    WriteTextSetting("InterLineSpacing", lineSpacing, true);
    WriteHeldTextAppends();
    WriteLine({prefix, ".TextRender"});
    ReportFixedDefault();
}

} // namespace scrimig
