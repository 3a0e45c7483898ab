// Conversion of in-memory lines through the per-line engine.
#include "scrimig/memory_converter.h"

namespace scrimig {

std::vector<std::string> MemoryConverter::ConvertLines(const std::vector<std::string> &lines) {
    ResetFileState();
    output.clear();
    lineEnds.clear();
    reports.clear();
    for (const std::string &text : lines)
        ConvertLineToOutput(text);
    WriteOutput(ConvertEndOfFile());

    std::vector<std::string> converted;
    converted.reserve(lineEnds.size());
    size_t start = 0;
    for (size_t end : lineEnds) {
        converted.emplace_back(output, start, end - start);
        start = end + 1;
    }
    return converted;
}

void MemoryConverter::Report(ReportKind kind, int messageId, std::string_view first,
                             std::string_view second, std::string_view third) {
    reports.push_back({kind, messageId, static_cast<int>(lineEnds.size()) + 1, std::string(first),
                       std::string(second), std::string(third)});
}

void MemoryConverter::WriteOutput(std::string_view text) {
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        lineEnds.push_back(output.size() + at);
    output.append(text);
}

} // namespace scrimig
