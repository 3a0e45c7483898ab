// Conversion of in-memory lines through the per-line engine.
#include "scrimig/memory_converter.h"

namespace scrimig {
namespace {

// Most reports leave their last texts empty: those are emptied without a call.
void AssignText(std::string &to, std::string_view from) {
    if (from.empty())
        to.clear();
    else
        to.assign(from);
}

} // namespace

std::vector<std::string> MemoryConverter::ConvertLines(const std::vector<std::string> &lines) {
    ResetFileState();
    output.clear();
    lineEnds.clear();
    // The records of the last conversion are written over, so that their texts keep their
    // memory; those left over go at the end.
    reportCount = 0;
    struct DropLeftOver {
        MemoryConverter &converter;
        ~DropLeftOver() { converter.reports.resize(converter.reportCount); }
    } dropLeftOver{*this};
    for (const std::string &text : lines)
        ConvertLineToOutput(text);
    WriteOutput(ConvertEndOfFile());

    std::vector<std::string> converted;
    converted.reserve(lineEnds.size());
    size_t start = 0;
    for (size_t end : lineEnds) {
        converted.emplace_back(output.data() + start, end - start);
        start = end + 1;
    }
    return converted;
}

void MemoryConverter::Report(ReportKind kind, int messageId, std::string_view first,
                             std::string_view second, std::string_view third) {
    const int lineNumber = static_cast<int>(lineEnds.size()) + 1;
    if (reportCount == reports.size()) {
        reports.push_back({kind, messageId, lineNumber, std::string(first), std::string(second),
                           std::string(third)});
    } else {
        ReportRecord &record = reports[reportCount];
        record.kind = kind;
        record.messageId = messageId;
        record.lineNumber = lineNumber;
        AssignText(record.first, first);
        AssignText(record.second, second);
        AssignText(record.third, third);
    }
    ++reportCount;
}

void MemoryConverter::WriteOutput(std::string_view text) {
    if (const std::vector<size_t> *ends = LineEndsOf(text)) {
        for (size_t end : *ends)
            lineEnds.push_back(output.size() + end - 1);
    } else {
        for (size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1))
            lineEnds.push_back(output.size() + at);
    }
    output.append(text);
}

} // namespace scrimig
