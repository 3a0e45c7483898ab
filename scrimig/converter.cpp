// The conversion driver over the per-line engine and the script file.
#include "scrimig/converter.h"

#include <cstdio>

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

} // namespace

std::string FormatMessage(int id, std::string_view first, std::string_view second,
                          std::string_view third) {
    const std::string a(first), b(second), c(third);
    return Formatted(MessageText(id), a.c_str(), b.c_str(), c.c_str());
}

std::string FormatMessage(int id, int first, int second) {
    return Formatted(MessageText(id), first, second);
}

void Converter::Report(ReportKind kind, int messageId, std::string_view first,
                       std::string_view second, std::string_view third) {
    const std::string message = FormatMessage(messageId, first, second, third);
    std::string head;
    switch (kind) {
    case ReportKind::Info:
        head = FormatMessage(msg::InfoHead, LineNumber());
        break;
    case ReportKind::Warning:
        head = FormatMessage(msg::WarningHead, LineNumber());
        ++warningCount;
        break;
    case ReportKind::Error:
        head = FormatMessage(msg::ErrorHead, LineNumber());
        ++errorCount;
        break;
    default:
        return;
    }
    if (kind == ReportKind::Info && messageId == msg::PreviouslyConverted)
        previouslyConverted = true;
    Log(head + " " + message);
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
