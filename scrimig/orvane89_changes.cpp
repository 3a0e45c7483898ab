// The per-line engine: ProgID and path replacement, the release-10 marker, the held
// ".ApplyFountainFill" line, the capture of the lines after ".GradientTool", then the rule.
#include "scrimig/orvane89_changes.h"

namespace scrimig {
namespace {

struct ProgIdReplacement {
    std::string_view old; // matched ignoring case
    std::string_view replacement;
    int legacyBitmapScript; // the value the flag takes
    int bitmapRelease7;     // the value the flag takes; -1 leaves it
};

// Searched in this order; registry paths carry a single backslash.
constexpr ProgIdReplacement ProgIdReplacements[] = {
    {"ORVANE.AUTOMATION.7", "Orvane.Automation.10", 0, -1},
    {"BRISEL.AUTOMATION.7", "Brisel.Automation.10", 1, 1},
    {"ORVANE\\7.0", "Orvane\\10.0", 0, -1},
    {"ORVANE.AUTOMATION.8", "Orvane.Automation.10", 0, -1},
    {"BRISEL.AUTOMATION.8", "Brisel.Automation.10", 1, 0},
    {"ORVANE\\8.0", "Orvane\\10.0", 0, -1},
    {"ORVANE.AUTOMATION.9", "Orvane.Automation.10", 0, -1},
    {"BRISEL.AUTOMATION.9", "Brisel.Automation.10", 0, -1},
    {"ORVANE\\9.0", "Orvane\\10.0", 0, -1},
};

constexpr char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Position of `upper` (upper case) in `text`, ignoring case; npos when absent.
size_t FindIgnoringCase(std::string_view text, std::string_view upper) {
    if (upper.size() > text.size())
        return std::string_view::npos;
    for (size_t i = 0; i + upper.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < upper.size() && FoldCase(text[i + k]) == upper[k])
            ++k;
        if (k == upper.size())
            return i;
    }
    return std::string_view::npos;
}

// Every old text names one of the two hosts; most lines name neither and skip the searches.
bool NamesAHost(std::string_view text) {
    constexpr std::string_view hosts[] = {"ORVANE", "BRISEL"};
    for (size_t i = 0; i < text.size(); ++i)
        for (std::string_view host : hosts)
            if (FoldCase(text[i]) == host[0] &&
                FindIgnoringCase(text.substr(i, host.size()), host) == 0)
                return true;
    return false;
}

bool StartsWithRem(std::string_view line) {
    std::string_view rest = line.substr(FirstNonBlank(line));
    return rest.size() >= 3 && FoldCase(rest[0]) == 'R' && FoldCase(rest[1]) == 'E' &&
           FoldCase(rest[2]) == 'M';
}

} // namespace

void Orvane89Changes::ResetFileState() {
    skipCountdown = 0;
    heldFillPending = 0;
    markerPending = 1;
    legacyBitmapScript = 0;
    bitmapRelease7 = 0;
    gradientCapture = 0;
    capturedCount = 0;
    // Nothing held in one file may end up in the next.
    heldFillWaiting = 0;
    heldText.clear();
    heldTextLineLength = 0;
    heldFillArguments.clear();
    heldFillPrefix.clear();
    for (std::string &captured : capturedLines)
        captured.clear();
}

std::string Orvane89Changes::ConvertLine(std::string_view text) {
    lineBuffer.clear();
    ProcessLine(text);
    return std::move(lineBuffer);
}

std::string Orvane89Changes::ConvertEndOfFile() {
    lineBuffer.clear();
    ReleaseHeldFill(nullptr);
    return std::move(lineBuffer);
}

void Orvane89Changes::FlushLineBuffer() {
    if (lineBuffer.empty())
        return;
    std::string text = std::move(lineBuffer);
    lineBuffer.clear();
    WriteOutput(text);
}

void Orvane89Changes::ProcessLine(std::string_view text) {
    // The replacements are reported as the line is read, before the marker or a released
    // fill goes out, so they carry the number of the first output line made for this input.
    std::string replaced = ReplaceProgIds(text);
    std::string_view current = replaced;
    const CommandRule *rule = LookupCommand(current);
    WriteMarkerIfDue(current);
    ReleaseHeldFill(rule);
    if (skipCountdown != 0)
        --skipCountdown;
    // The ".Gradient" line consumes the capture; it is not a colour line of its own.
    if (gradientCapture && capturedCount < 3 &&
        !(rule && rule->rule == &Orvane89Changes::GradientRule))
        CaptureGradientLine(current);
    if (rule) {
        RunRule(*rule);
        return;
    }
    WriteLine({current});
}

// A line whose rule cannot read the arguments it needs keeps its text, as a line without a
// rule does; the error is already reported.
void Orvane89Changes::RunRule(const CommandRule &rule) {
    try {
        (this->*rule.rule)();
    } catch (Exp level) {
        if (level != SkipLine)
            throw;
        lineBuffer.clear();
        WriteLine({line});
    }
}

std::string Orvane89Changes::ReplaceProgIds(std::string_view text) {
    std::string replaced(text);
    if (!NamesAHost(replaced))
        return replaced;
    for (const ProgIdReplacement &pair : ProgIdReplacements) {
        size_t at = FindIgnoringCase(replaced, pair.old);
        if (at == std::string::npos)
            continue;
        legacyBitmapScript = pair.legacyBitmapScript;
        if (pair.bitmapRelease7 >= 0)
            bitmapRelease7 = pair.bitmapRelease7;
        const std::string matched = replaced.substr(at, pair.old.size()); // as the line writes it
        replaced.replace(at, pair.old.size(), pair.replacement);
        Report(ReportKind::Info, msg::Replaced, matched, pair.replacement);
    }
    return replaced;
}

// The marker goes before the first line that is not a REM line (an empty or blank line
// counts), and to the output at once, so that it stays whatever happens to that line.
void Orvane89Changes::WriteMarkerIfDue(std::string_view current) {
    if (!markerPending || StartsWithRem(current))
        return;
    WriteLine({kMarkerName, " ", kMarkerVersion});
    markerPending = 0;
    FlushLineBuffer();
}

// A held fill is written before the first line that does not continue its run of
// ".SetFountainFillColor" lines, or at the end of the file (rule null).
void Orvane89Changes::ReleaseHeldFill(const CommandRule *rule) {
    if (!heldFillPending && !heldFillWaiting)
        return;
    if (rule && rule->rule == &Orvane89Changes::SetFountainFillColorRule) {
        heldFillPending = 0;
        return;
    }
    if (heldFillPending)
        EmitHeldFountainFill();
    else
        WriteHeldFillLine();
    heldFillPending = 0;
    heldFillWaiting = 0;
    FlushLineBuffer();
}

void Orvane89Changes::EmitHeldFountainFill() {
    WriteHeldFillLine();
    Report(ReportKind::Info, msg::CreatedCalls, ".StoreColor", ".ApplyFountainFill");
}

void Orvane89Changes::WriteHeldFillLine() {
    WriteLine({heldFillPrefix, ".ApplyFountainFill", heldFillArguments});
}

// The text of a colour line after its command word: from the first space after its first
// "."; a line without a "." is taken whole. A line that starts with its "." is cut the same
// way as an indented one: taken whole, as a plain "no dot, or the dot first" test would take
// it, it would put the command itself into the point (".GradientPoint 0, 3, 4,
// .SetOutlineColor 5, ...") and the converted script would not run.
void Orvane89Changes::CaptureGradientLine(std::string_view current) {
    std::string_view captured = current;
    size_t dot = current.find('.');
    if (dot != std::string_view::npos) {
        size_t space = current.find(' ', dot);
        captured = space == std::string_view::npos ? std::string_view{} : current.substr(space);
    }
    capturedLines[capturedCount++].assign(captured);
}

void Orvane89Changes::PreviouslyConvertedRule() {
    Report(ReportKind::Info, msg::PreviouslyConverted, GetArgRange(1, ArgumentCount()));
}

} // namespace scrimig
