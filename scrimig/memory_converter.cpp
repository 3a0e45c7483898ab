// Conversion of in-memory lines through the per-line engine.
#include "scrimig/memory_converter.h"

#include <algorithm>

namespace scrimig {

std::vector<std::string> MemoryConverter::ConvertLines(const std::vector<std::string> &lines) {
    ResetFileState();
    output.clear();
    reports.clear();
    lineNumber = 1;
    for (const std::string &text : lines)
        WriteOutput(ConvertLine(text));
    WriteOutput(ConvertEndOfFile());

    std::vector<std::string> converted;
    size_t start = 0;
    for (size_t end = output.find('\n'); end != std::string::npos;
         start = end + 1, end = output.find('\n', start))
        converted.emplace_back(output, start, end - start);
    return converted;
}

void MemoryConverter::Report(ReportKind kind, int messageId, std::string_view first,
                             std::string_view second, std::string_view third) {
    reports.push_back(
        {kind, messageId, lineNumber, std::string(first), std::string(second), std::string(third)});
}

void MemoryConverter::WriteOutput(std::string_view text) {
    lineNumber += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    output.append(text);
}

} // namespace scrimig
