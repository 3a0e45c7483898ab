// The per-line engine: ProgID and path replacement, the release-10 marker, the held
// ".ApplyFountainFill" line, the capture of the lines after ".GradientTool", then the rule.
#include "scrimig/orvane89_changes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Whether `text` starts with `upper` (upper case), ignoring case.
bool StartsIgnoringCase(std::string_view text, std::string_view upper) {
    if (upper.size() > text.size())
        return false;
    for (size_t k = 0; k < upper.size(); ++k)
        if (FoldCase(text[k]) != upper[k])
            return false;
    return true;
}

// Every old text starts with the name of one of the two hosts, in upper case here.
constexpr std::string_view kHosts[] = {"ORVANE", "BRISEL"};

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// The bytes of `word` that are `byte`, each marked by its high bit.
constexpr uint64_t BytesEqualTo(uint64_t word, unsigned char byte) {
    constexpr uint64_t low7 = kEveryByte * 0x7F;
    const uint64_t v = word ^ (kEveryByte * byte);
    return ~(((v & low7) + low7) | v | low7);
}

// The eight bytes at `at`, the first lowest.
uint64_t WordAt(std::string_view text, size_t at) {
    static_assert(std::endian::native == std::endian::little);
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

uint64_t FoldedWordAt(std::string_view text, size_t at) {
    // Setting bit 5 of every byte turns the letters that matter here, in either case, into
    // their lower case, and no other byte into those.
    return WordAt(text, at) | kEveryByte * 0x20;
}

// False when `text` cannot start with `upper` ignoring case: a word of each differs with bit
// 5 of every byte set, which turns each letter, in either case, into its lower case and a
// byte equal to another into one equal to it. Texts shorter than a word pass.
bool MayStartIgnoringCase(std::string_view text, std::string_view upper) {
    const size_t n = upper.size();
    if (text.size() < n)
        return false;
    if (n < sizeof(uint64_t))
        return true;
    for (size_t k = 0; k + sizeof(uint64_t) <= n; k += sizeof(uint64_t))
        if (FoldedWordAt(text, k) != FoldedWordAt(upper, k))
            return false;
    return FoldedWordAt(text, n - sizeof(uint64_t)) == FoldedWordAt(upper, n - sizeof(uint64_t));
}

// Both names go on with "R".
static_assert(kHosts[0][1] == 'R' && kHosts[1][1] == 'R');

// The places among the eight at `at` (the text holds nine from there) where a host name may
// start, each marked by the high bit of its byte: its first two letters are "OR" or "BR".
uint64_t HostStartsIn(std::string_view text, size_t at) {
    const uint64_t first = FoldedWordAt(text, at), second = FoldedWordAt(text, at + 1);
    return (BytesEqualTo(first, 'o') | BytesEqualTo(first, 'b')) & BytesEqualTo(second, 'r');
}

// A host name's bytes with bit 5 set, the first lowest. Its bytes are letters, and a byte
// with bit 5 set equals a letter's lower case only when it is that letter in either case:
// a word so compared matches exactly where StartsIgnoringCase would.
constexpr uint64_t FoldedHost(std::string_view host) {
    uint64_t word = 0;
    for (size_t k = host.size(); k-- > 0;)
        word = word << 8 | (static_cast<unsigned char>(host[k]) | 0x20u);
    return word;
}

constexpr bool IsLetters(std::string_view text) {
    for (char c : text)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}
static_assert(IsLetters(kHosts[0]) && IsLetters(kHosts[1]));

bool HostAt(std::string_view text, size_t at) {
    constexpr uint64_t kHostBytes = (uint64_t{1} << 8 * kHosts[0].size()) - 1;
    static_assert(kHosts[0].size() == kHosts[1].size() && kHosts[0].size() < sizeof(uint64_t));
    if (at + sizeof(uint64_t) <= text.size()) {
        const uint64_t word = FoldedWordAt(text, at) & kHostBytes;
        return word == FoldedHost(kHosts[0]) || word == FoldedHost(kHosts[1]);
    }
    for (std::string_view host : kHosts)
        if (StartsIgnoringCase(text.substr(at), host))
            return true;
    return false;
}

// Where the first host name at or after `from` starts, ignoring case; npos when none does.
// The text is read eight places at a time, and only the places that may start a name are
// tried.
size_t FindHost(std::string_view text, size_t from) {
    size_t i = from;
    for (; i + 9 <= text.size(); i += 8)
        for (uint64_t starts = HostStartsIn(text, i); starts; starts &= starts - 1)
            if (size_t at = i + std::countr_zero(starts) / 8; HostAt(text, at))
                return at;
    // A name cannot start where fewer bytes than it has are left.
    for (; i + kHosts[0].size() <= text.size(); ++i)
        if (HostAt(text, i))
            return i;
    return std::string_view::npos;
}

constexpr size_t kHostLength = 6;
static_assert(kHosts[0].size() == kHostLength && kHosts[1].size() == kHostLength);

constexpr bool IsHostEnd(char c) {
    return c == '.' || c == '\\';
}

// What one pass over an input line finds out.
struct LineFacts {
    // A host name stands right before a "." or a "\" somewhere in it: it may hold an old text.
    bool mayHoldOldText = false;
    bool newline = false; // it holds a newline (it was continued)
};

// Those bytes are rare in a line, so the text is read eight places at a time for them and a
// host name is looked for only before a "." or a "\".
LineFacts ScanLine(std::string_view text) {
    LineFacts facts;
    auto hostEndsAt = [&](size_t at) {
        return at >= kHostLength && HostAt(text, at - kHostLength);
    };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const uint64_t word = WordAt(text, i);
        facts.newline = facts.newline || BytesEqualTo(word, '\n') != 0;
        if (facts.mayHoldOldText)
            continue;
        for (uint64_t ends = BytesEqualTo(word, '.') | BytesEqualTo(word, '\\'); ends;
             ends &= ends - 1)
            if (hostEndsAt(i + std::countr_zero(ends) / 8)) {
                facts.mayHoldOldText = true;
                break;
            }
    }
    for (; i < text.size(); ++i) {
        facts.newline = facts.newline || text[i] == '\n';
        facts.mayHoldOldText = facts.mayHoldOldText || (IsHostEnd(text[i]) && hostEndsAt(i));
    }
    return facts;
}

constexpr bool EveryOldTextStartsWithAHost() {
    for (const ProgIdReplacement &pair : ProgIdReplacements)
        if (!pair.old.starts_with(kHosts[0]) && !pair.old.starts_with(kHosts[1]))
            return false;
    return true;
}
static_assert(EveryOldTextStartsWithAHost());

constexpr bool EveryOldTextGoesOnWithAHostEnd() {
    for (const ProgIdReplacement &pair : ProgIdReplacements)
        if (pair.old.size() <= kHostLength || !IsHostEnd(pair.old[kHostLength]))
            return false;
    return true;
}
static_assert(EveryOldTextGoesOnWithAHostEnd());

constexpr size_t LongestOldText() {
    size_t longest = 0;
    for (const ProgIdReplacement &pair : ProgIdReplacements)
        longest = std::max(longest, pair.old.size());
    return longest;
}

// The places where host names start in a text: the first few are kept, the rest are found
// again when asked for.
class HostPlaces {
public:
    explicit HostPlaces(std::string_view text) : text_(text) {
        for (size_t at = FindHost(text, 0); at != std::string_view::npos;
             at = FindHost(text, at + 1)) {
            if (count_ == kKept) {
                more_ = true;
                break;
            }
            kept_[count_++] = at;
        }
    }

    // Position of the old text `upper` in the text, ignoring case; npos when absent. The old
    // text starts with a host name, so only the places of host names are tried.
    size_t Find(std::string_view upper) const {
        for (size_t i = 0; i < count_; ++i)
            if (OldTextAt(kept_[i], upper))
                return kept_[i];
        if (!more_)
            return std::string_view::npos;
        for (size_t at = FindHost(text_, kept_[kKept - 1] + 1); at != std::string_view::npos;
             at = FindHost(text_, at + 1))
            if (OldTextAt(at, upper))
                return at;
        return std::string_view::npos;
    }

private:
    // The old texts of one host share their first bytes: a word-wise test rules most out.
    bool OldTextAt(size_t at, std::string_view upper) const {
        const std::string_view rest = text_.substr(at);
        return MayStartIgnoringCase(rest, upper) && StartsIgnoringCase(rest, upper);
    }

    static constexpr size_t kKept = 8;

    std::string_view text_;
    std::array<size_t, kKept> kept_{};
    size_t count_ = 0;
    bool more_ = false; // there are places after the kept ones
};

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
    newlineInInput = false;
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
    return lineBuffer.Take();
}

void Orvane89Changes::ConvertLineToOutput(std::string_view text) {
    lineBuffer.clear();
    ProcessLine(text);
    WriteOutput(lineBuffer);
    lineBuffer.clear();
}

std::string Orvane89Changes::ConvertEndOfFile() {
    lineBuffer.clear();
    ReleaseHeldFill(nullptr);
    return lineBuffer.Take();
}

void Orvane89Changes::PassLineThrough(std::string_view text) {
    NoteNewlines(text);
    lineBuffer.clear();
    WriteMarkerIfDue(text);
    ReleaseHeldFill(nullptr);
    WriteLine({text});
    FlushLineBuffer();
}

void Orvane89Changes::NoteNewlines(std::string_view text) {
    if (!newlineInInput && text.find('\n') != std::string_view::npos)
        newlineInInput = true;
}

void Orvane89Changes::FlushLineBuffer() {
    if (lineBuffer.empty())
        return;
    // Emptied whatever the output does with the text, and keeping its memory for the next.
    struct EmptyAfter {
        LineBuffer &text;
        ~EmptyAfter() { text.clear(); }
    } emptyAfter{lineBuffer};
    WriteOutput(lineBuffer);
}

void Orvane89Changes::ProcessLine(std::string_view text) {
    // The replacements are reported as the line is read, before the marker or a released
    // fill goes out, so they carry the number of the first output line made for this input.
    // Most lines hold no old text: they are read where they stand.
    const LineFacts facts = ScanLine(text);
    newlineInInput = newlineInInput || facts.newline;
    std::string_view current = text;
    if (facts.mayHoldOldText) {
        ReplaceProgIdsInto(text, replacedLine);
        current = replacedLine;
    }
    const CommandRule *rule = LookupCommand(current);
    WriteMarkerIfDue(current);
    if (heldFillPending || heldFillWaiting) // most lines have nothing held before them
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
    std::string replaced;
    ReplaceProgIdsInto(text, replaced);
    return replaced;
}

void Orvane89Changes::ReplaceProgIdsInto(std::string_view text, std::string &replaced) {
    replaced.assign(text);
    HostPlaces places(replaced);
    for (const ProgIdReplacement &pair : ProgIdReplacements) {
        size_t at = places.Find(pair.old);
        if (at == std::string::npos)
            continue;
        legacyBitmapScript = pair.legacyBitmapScript;
        if (pair.bitmapRelease7 >= 0)
            bitmapRelease7 = pair.bitmapRelease7;
        char matched[LongestOldText()]; // the old text as the line writes it
        replaced.copy(matched, pair.old.size(), at);
        replaced.replace(at, pair.old.size(), pair.replacement);
        Report(ReportKind::Info, msg::Replaced, {matched, pair.old.size()}, pair.replacement);
        places = HostPlaces(replaced); // the text has changed
    }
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
