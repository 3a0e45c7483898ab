// The gradient rule, built from the colour lines captured after ".GradientTool", and the
// text rules, which turn one settings command into one setting statement per property and
// the text of the last ".TextTool" line into one append statement per character.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scrimig/orvane89_changes.h"
#include "scrimig/script_numbers.h"

namespace scrimig {
namespace {

// A ".TextSettings" line writes one statement per held character, each behind the line's
// prefix, so a short script could grow a thousandfold; a line whose statements would pass
// this many bytes for each byte of it and of the ".TextTool" line, and the allowance, is
// refused as too long.
constexpr size_t kTextOutputPerInputByte = 64;
constexpr size_t kTextOutputAllowance = 64 * 1024;

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Calls `visit` with each piece of a text expression joined by "+", blanks around it trimmed;
// a "+" inside a quoted string belongs to the string.
template <typename Visit> void ForEachTextPiece(std::string_view text, Visit visit) {
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == '+' && !quoted) {
            visit(TrimBlanks(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    visit(TrimBlanks(text.substr(start)));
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
    heldTextLineLength = line.size();
    ReportFixedDefault();
}

void Orvane89Changes::WriteTextSetting(std::string_view key, std::string_view value, bool quoted) {
    using namespace std::string_view_literals;
    WriteLine({prefix, ".TextSetting \""sv, key, quoted ? "\", \""sv : "\", "sv, value,
               quoted ? "\""sv : ""sv});
}

void Orvane89Changes::WriteHeldTextAppends(size_t limit) {
    ForEachTextPiece(heldText, [&](std::string_view piece) {
        if (piece == "CHR(13)") {
            WriteLine({prefix, ".TextAppend CHR(13)"});
            RefuseTextOutputBeyond(limit);
            return;
        }
        // The characters between the quotes of a string literal.
        for (size_t i = 1; i + 1 < piece.size(); ++i) {
            WriteLine({prefix, ".TextAppend \"", piece.substr(i, 1), "\""});
            RefuseTextOutputBeyond(limit);
        }
    });
}

// The line then keeps its text, as a line whose arguments a rule cannot read does.
void Orvane89Changes::RefuseTextOutputBeyond(size_t limit) {
    if (lineBuffer.size() <= limit)
        return;
    Report(ReportKind::Error, msg::LineTooLong);
    throw SkipLine;
}

void Orvane89Changes::TextSettingsRule() {
    using namespace std::string_view_literals;
    const size_t limit = lineBuffer.size() +
                         kTextOutputPerInputByte * (line.size() + heldTextLineLength) +
                         kTextOutputAllowance;
    const bool bold = Arg(1) == "700";
    const bool heavier = Arg(2) == "TRUE";
    const bool underline = Arg(3) == "TRUE";
    IntegerDigits justifyDigits, spacingDigits;
    const std::string_view justify = IntegerText(justifyDigits, int64_t{ReadInteger(Arg(4))} + 1);
    const std::string_view lineSpacing =
        IntegerText(spacingDigits, int64_t{ReadInteger(Arg(9))} * 10000);

    WriteTextSetting("TSWeight", bold ? "1"sv : "0"sv, true);
    if (heavier)
        WriteTextSetting("TSWeight", "128", true);
    WriteTextSetting("TSUnderline", underline ? "1"sv : "0"sv, true);
    WriteTextSetting("Justify", justify, true);
    WriteTextSetting("Font", Arg(5), false);
    WriteTextSetting("TypeSize", Arg(6), true);
    WriteTextSetting("InterCharSpacing", Arg(8), true);
    WriteTextSetting("InterLineSpacing", lineSpacing, true);
    WriteHeldTextAppends(limit);
    WriteLine({prefix, ".TextRender"});
    RefuseTextOutputBeyond(limit);
    ReportFixedDefault();
}

} // namespace scrimig
