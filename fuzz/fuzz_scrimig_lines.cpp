// Feeds arbitrary script lines through the converter's per-line engine: it must not crash,
// and what one line produces must stay within a bound linear in the lines seen so far.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "scrimig/memory_converter.h"

namespace {

// Physical lines joined the way the script reader joins them: a line ending in two
// backslashes continues on the next one.
std::vector<std::string> LogicalLines(std::string_view data) {
    std::vector<std::string> lines;
    std::string current;
    bool continuing = false;
    size_t start = 0;
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        std::string_view physical = data.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (continuing)
            current += '\n';
        current.append(physical);
        continuing = physical.size() >= 2 && physical.ends_with("\\\\");
        if (!continuing) {
            lines.push_back(std::move(current));
            current.clear();
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (continuing)
        lines.push_back(std::move(current));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    scrimig::MemoryConverter converter;
    converter.ResetFileState();
    size_t longest = 0;
    for (const std::string &line : LogicalLines(text)) {
        longest = std::max(longest, line.size());
        size_t before = converter.OutputText().size();
        std::string converted = converter.ConvertLine(line);
        size_t produced = converted.size() + converter.OutputText().size() - before;
        // A ".TextSettings" line may write 64 bytes for each byte of it and of the held
        // ".TextTool" line, and 64 KiB, before it is refused as too long; all other rules,
        // the marker and a released fill write a few lines made of the line itself and what
        // it holds.
        const size_t textBound = 64 * (line.size() + longest) + 64 * 1024;
        const size_t bound = textBound + 16 * (longest + 64);
        if (produced > bound)
            std::abort();
        converter.WriteOutput(converted);
    }
    converter.WriteOutput(converter.ConvertEndOfFile());
    return 0;
}
