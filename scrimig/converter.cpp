// The conversion driver over the per-line engine and the script file.
#include "scrimig/converter.h"

#include <charconv>
#include <cstdio>
#include <span>

#include "win32/windows.h"

namespace scrimig {
namespace {

// The message's format text from the string table of the program.
std::string MessageText(int id) {
    char text[512] = {};
    if (id == 0 || LoadStringA(GetModuleHandleA(nullptr), UINT(id), text, sizeof text) <= 0)
        return {};
    return text;
}

template <class... Args> std::string Formatted(const std::string &format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (size <= 0)
        return {};
    std::string out(size_t(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(size_t(size));
    return out;
}

// A text as printf's "%s" reads it: a C string, up to its first NUL.
std::string_view AsCString(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Appends `format` to `out` with "%s" taking the next of `texts`, "%d" the next of `numbers`
// and "%%" a percent sign, as printf writes them. The messages use no other conversion; any
// other, or one more than there are arguments of its kind, gives false, and `out` is then
// left as it was.
bool AppendSimpleFormat(std::string &out, std::string_view format,
                        std::span<const std::string_view> texts, std::span<const int> numbers) {
    const size_t start = out.size();
    size_t nextText = 0, nextNumber = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const size_t percent = format.find('%', i);
        out.append(format.substr(i, percent - i));
        if (percent == std::string_view::npos)
            break;
        i = percent + 1;
        const char conversion = i < format.size() ? format[i] : '\0';
        if (conversion == '%') {
            out += '%';
        } else if (conversion == 's' && nextText < texts.size()) {
            out.append(AsCString(texts[nextText++]));
        } else if (conversion == 'd' && nextNumber < numbers.size()) {
            char digits[16];
            out.append(digits,
                       std::to_chars(digits, digits + sizeof digits, numbers[nextNumber++]).ptr);
        } else {
            out.resize(start);
            return false;
        }
    }
    return true;
}

void AppendMessage(std::string &out, const std::string &format, std::string_view first,
                   std::string_view second, std::string_view third) {
    const std::string_view texts[] = {first, second, third};
    if (AppendSimpleFormat(out, format, texts, {}))
        return;
    const std::string a(first), b(second), c(third);
    out += Formatted(format, a.c_str(), b.c_str(), c.c_str());
}

void AppendMessage(std::string &out, const std::string &format, int first, int second) {
    const int numbers[] = {first, second};
    if (AppendSimpleFormat(out, format, {}, numbers))
        return;
    out += Formatted(format, first, second);
}

} // namespace

std::string FormatMessage(int id, std::string_view first, std::string_view second,
                          std::string_view third) {
    std::string out;
    AppendMessage(out, MessageText(id), first, second, third);
    return out;
}

std::string FormatMessage(int id, int first, int second) {
    std::string out;
    AppendMessage(out, MessageText(id), first, second);
    return out;
}

const std::string &Converter::MessageFormat(int id) {
    if (id < 0 || id >= kCachedMessages) {
        uncachedFormat = MessageText(id);
        return uncachedFormat;
    }
    std::optional<std::string> &format = messageFormats[size_t(id)];
    if (!format)
        format = MessageText(id);
    return *format;
}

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
    if (kind == ReportKind::Info && messageId == msg::PreviouslyConverted)
        previouslyConverted = true;
    // One line for the log, built in place: "<head> <message>".
    reportLine.clear();
    AppendMessage(reportLine, MessageFormat(head), LineNumber(), 0);
    reportLine += ' ';
    AppendMessage(reportLine, MessageFormat(messageId), first, second, third);
    Log(reportLine);
}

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
        if (text.empty() && InputAtEnd())
            break;
        try {
            ConvertLineToOutput(text);
        } catch (Exp level) {
            if (level != SkipLine)
                throw;
        }
    }
    WriteOutput(ConvertEndOfFile());
}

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
        if (level == StopBatch)
            throw;
        return FileOutcome::Abandoned;
    }
}

void Converter::LogFileHeading(std::string_view scriptPath) {
    Log("");
    Log(FormatMessage(msg::FileHeading, scriptPath));
}

void Converter::RefuseFile(std::string_view scriptPath, int messageId) {
    LogFileHeading(scriptPath);
    ReportError(messageId);
}

void Converter::ShowSummary() {
    Log("");
    Log(FormatMessage(msg::Summary, errorCount, warningCount));
    errorCount = 0;
    warningCount = 0;
}

} // namespace scrimig
