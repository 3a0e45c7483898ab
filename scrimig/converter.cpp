// The conversion driver over the per-line engine and the script file.
#include "scrimig/converter.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "win32/windows.h"

namespace scrimig {
namespace {

// The message's format text from the string table of the program.
std::string MessageText(int id) {
    // The buffer holds 511 characters and a NUL, and LoadStringA cuts a longer text to fit. Id 0
    // and a text that cannot be loaded both give an empty format, so such a message adds nothing
    // to its line.
    char text[512] = {};
    if (id == 0 || LoadStringA(GetModuleHandleA(nullptr), UINT(id), text, sizeof text) <= 0)
        return {};
    return text;
}

// The first snprintf only measures and the second writes. The arguments must match the format's
// conversions in kind and order, as nothing checks them here. An error and an empty result both
// give an empty string.
template <class... Args> std::string Formatted(const std::string &format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (size <= 0)
        return {};
    // snprintf needs room for its closing NUL: a result of 5 characters is written into 6 bytes,
    // then cut back to 5.
    std::string out(size_t(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(size_t(size));
    return out;
}

// A text as printf's "%s" reads it: a C string, up to its first NUL.
std::string_view AsCString(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The parsed pieces are tried first. A format they cannot express, such as one with "%5s", goes to
// printf, which needs the copies below because a string_view need not end in a NUL.
void AppendMessage(std::string &out, const MessageFormat &format, std::string_view first,
                   std::string_view second, std::string_view third) {
    const std::string_view texts[] = {first, second, third};
    if (format.AppendTo(out, texts, {}))
        return;
    const std::string a(first), b(second), c(third);
    out += Formatted(format.Text(), a.c_str(), b.c_str(), c.c_str());
}

void AppendMessage(std::string &out, const MessageFormat &format, int first, int second) {
    const int numbers[] = {first, second};
    if (format.AppendTo(out, {}, numbers))
        return;
    out += Formatted(format.Text(), first, second);
}

} // namespace

// Pieces hold offsets into text_, not pointers, so they stay right when the object is copied or
// moved. "Line %d: %s" becomes {0, 5, 'd'}, {7, 2, 's'} and {11, 0, NUL}.
MessageFormat::MessageFormat(std::string text) : text_(std::move(text)) {
    size_t literal = 0;
    for (size_t percent = text_.find('%'); percent != std::string::npos;
         percent = text_.find('%', literal)) {
        // A "%" that ends the text has no conversion after it; the NUL put in its place makes the
        // format not simple.
        const char conversion = percent + 1 < text_.size() ? text_[percent + 1] : '\0';
        if (conversion != 's' && conversion != 'd' && conversion != '%') {
            simple_ = false;
            return;
        }
        pieces_.push_back({literal, percent - literal, conversion});
        // Stepping over both characters keeps the second "%" of "%%" from being read as the start
        // of another conversion.
        literal = percent + 2;
    }
    pieces_.push_back({literal, text_.size() - literal, '\0'});
}

bool MessageFormat::AppendTo(std::string &out, std::span<const std::string_view> texts,
                             std::span<const int> numbers) const {
    if (!simple_)
        return false;
    // A missing argument may only show after some pieces are written, so the old length is kept to
    // cut `out` back to. Arguments left over are ignored, which lets callers pass empty or zero
    // fillers.
    const size_t start = out.size();
    size_t nextText = 0, nextNumber = 0;
    for (const Piece &piece : pieces_) {
        out.append(text_, piece.start, piece.length);
        switch (piece.conversion) {
        case '%':
            out += '%';
            break;
        case 's':
            if (nextText == texts.size()) {
                out.resize(start);
                return false;
            }
            out.append(AsCString(texts[nextText++]));
            break;
        case 'd': {
            if (nextNumber == numbers.size()) {
                out.resize(start);
                return false;
            }
            // The longest int, "-2147483648", takes 11 characters, so to_chars cannot run out of
            // room.
            char digits[16];
            out.append(digits,
                       std::to_chars(digits, digits + sizeof digits, numbers[nextNumber++]).ptr);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

std::string FormatMessage(int id, std::string_view first, std::string_view second,
                          std::string_view third) {
    std::string out;
    AppendMessage(out, MessageFormat(MessageText(id)), first, second, third);
    return out;
}

std::string FormatMessage(int id, int first, int second) {
    std::string out;
    AppendMessage(out, MessageFormat(MessageText(id)), first, second);
    return out;
}

// A reference to a cached format lasts as long as the converter, but one to uncachedFormat is
// overwritten by the next call with an id outside 0 to 63. Use it up before asking for another, as
// Report does with the head and then the message.
const MessageFormat &Converter::FormatOf(int id) {
    if (id < 0 || id >= kCachedMessages) {
        uncachedFormat.emplace(MessageText(id));
        return *uncachedFormat;
    }
    std::optional<MessageFormat> &format = messageFormats[size_t(id)];
    if (!format)
        format.emplace(MessageText(id));
    return *format;
}

// Counts the report, builds its line and hands it to Log. A kind outside the three is neither
// counted nor logged.
void Converter::Report(ReportKind kind, int messageId, std::string_view first,
                       std::string_view second, std::string_view third) {
    int head = 0;
    switch (kind) {
    case ReportKind::Info:
        head = msg::InfoHead;
        break;
    case ReportKind::Warning:
        head = msg::WarningHead;
        ++warningCount;
        break;
    case ReportKind::Error:
        head = msg::ErrorHead;
        ++errorCount;
        break;
    default:
        return;
    }
    // This report is also a signal: the flag ends the loop in ConvertLines and makes ConvertFile
    // abort instead of commit.
    if (kind == ReportKind::Info && messageId == msg::PreviouslyConverted)
        previouslyConverted = true;
    // One line for the log, built in place: "<head> <message>".
    reportLine.clear();
    // The head takes the current line number; the 0 only fills the second number of this overload.
    AppendMessage(reportLine, FormatOf(head), LineNumber(), 0);
    reportLine += ' ';
    AppendMessage(reportLine, FormatOf(messageId), first, second, third);
    Log(reportLine);
}

// Reading and converting have separate handlers because a SkipLine means different things in them:
// an overlong line is passed through, while a refused one just ends its own turn. Any other level
// leaves for ConvertFile.
void Converter::ConvertLines() {
    // A second conversion would add to what the first one wrote: the file stays as it is.
    while (!InputAtEnd() && !previouslyConverted) {
        std::string text;
        try {
            text = ReadScriptLine();
        } catch (Exp level) {
            if (level != SkipLine)
                throw;
            PassLineThrough(OverlongText());
            continue;
        }
        // An empty text read at the end of the input is not a line of the script; an empty line
        // with more input after it is still converted.
        if (text.empty() && InputAtEnd())
            break;
        try {
            ConvertLineToOutput(text);
        } catch (Exp level) {
            if (level != SkipLine)
                throw;
        }
    }
    // This also runs when the loop stopped at a marker, but ConvertFile then aborts the script,
    // output included.
    WriteOutput(ConvertEndOfFile());
}

// The error and warning counts are not reset here, since they run over the whole batch until
// ShowSummary. Every path after the heading ends in either CommitScript or AbortScript.
FileOutcome Converter::ConvertFile(std::string_view scriptPath) {
    ResetFileState();
    previouslyConverted = false;
    LogFileHeading(scriptPath);
    try {
        OpenScript(scriptPath);
        ConvertLines();
        if (previouslyConverted) {
            AbortScript();
            return FileOutcome::AlreadyConverted;
        }
        CommitScript();
        return FileOutcome::Converted;
    } catch (Exp level) {
        AbortScript();
        // The script is aborted before StopBatch goes on, so the caller need not clean up. Other
        // levels cost only this file, and the batch can continue.
        if (level == StopBatch)
            throw;
        return FileOutcome::Abandoned;
    }
}

void Converter::LogFileHeading(std::string_view scriptPath) {
    Log("");
    Log(FormatMessage(msg::FileHeading, scriptPath));
}

// The error goes through Report, so a refused file counts in the summary too.
void Converter::RefuseFile(std::string_view scriptPath, int messageId) {
    LogFileHeading(scriptPath);
    ReportError(messageId);
}

// The counts are zeroed only after they are logged, so a batch that ends without a summary leaves
// its counts to the next one.
void Converter::ShowSummary() {
    Log("");
    Log(FormatMessage(msg::Summary, errorCount, warningCount));
    errorCount = 0;
    warningCount = 0;
}

} // namespace scrimig
