// Conversion of a script held in memory: the lines of one file go through the per-line
// engine, and the converted lines and the reports, with their output line numbers, come back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scrimig/orvane89_changes.h"

namespace scrimig {

struct ReportRecord {
    ReportKind kind;
    int messageId;
    int lineNumber; // the output line being produced when the report was made, from 1
    std::string first;
    std::string second;
    std::string third;

    bool operator==(const ReportRecord &) const = default;
};

class MemoryConverter : public Orvane89Changes {
public:
    // Converts the logical lines of one file (a continued line holds its newlines) and
    // returns the output lines, without their newlines. Reports() then holds its reports.
    std::vector<std::string> ConvertLines(const std::vector<std::string> &lines);

    const std::vector<ReportRecord> &Reports() const { return reports; }
    // The converted text so far, each line ended by a newline.
    const std::string &OutputText() const { return output; }

    void Report(ReportKind kind, int messageId, std::string_view first = {},
                std::string_view second = {}, std::string_view third = {}) override;
    void WriteOutput(std::string_view text) override;

private:
    std::string output;
    // Where each newline of the output stands; the output line being produced is the next.
    std::vector<size_t> lineEnds;
    std::vector<ReportRecord> reports;
    // The records in use: during ConvertLines those after them are the last conversion's.
    size_t reportCount = 0;
};

} // namespace scrimig
