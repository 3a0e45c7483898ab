// Table-driven rule tests: a case is a few script lines, the lines the conversion gives for
// them and the reports it makes, run after a CreateObject line that fixes the script's release.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scrimig/memory_converter.h"

namespace scrimig::testing {

inline const std::string kMarker = "REM Updated to Orvane 10 format by CScrimig 10.0";

enum class Script { Drawing9, Bitmap7, Bitmap8, Bitmap9 };

inline std::string CreateObjectLine(Script script) {
    switch (script) {
    case Script::Bitmap7:
        return "Set App = CreateObject(\"Brisel.Automation.7\")";
    case Script::Bitmap8:
        return "Set App = CreateObject(\"Brisel.Automation.8\")";
    case Script::Bitmap9:
        return "Set App = CreateObject(\"Brisel.Automation.9\")";
    case Script::Drawing9:
        break;
    }
    return "Set App = CreateObject(\"Orvane.Automation.9\")";
}

struct Note {
    ReportKind kind;
    int messageId;
    std::string first;
    std::string second;

    bool operator==(const Note &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Note &note) {
    return out << "{kind " << static_cast<int>(note.kind) << ", id " << note.messageId << ", \""
               << note.first << "\", \"" << note.second << "\"}";
}

struct RuleCase {
    std::string name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
    std::vector<Note> notes;
    Script script = Script::Drawing9;
};

inline std::ostream &operator<<(std::ostream &out, const RuleCase &c) {
    return out << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<RuleCase> &info) {
    return info.param.name;
}

// "from, from + 1, ..., to".
inline std::string Numbers(int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k)
        text += (k == from ? "" : ", ") + std::to_string(k);
    return text;
}

struct CaseResult {
    std::vector<std::string> lines;
    std::vector<Note> notes;
};

// Converts the case's lines after its CreateObject line; the marker and that line's output
// and replacement report are taken off the result.
inline CaseResult ConvertCase(const RuleCase &c) {
    MemoryConverter converter;
    std::vector<std::string> lines{CreateObjectLine(c.script)};
    lines.insert(lines.end(), c.input.begin(), c.input.end());
    std::vector<std::string> output = converter.ConvertLines(lines);
    CaseResult result;
    if (output.size() < 2 || output[0] != kMarker || converter.Reports().empty()) {
        ADD_FAILURE() << "the marker or the CreateObject line is missing";
        return result;
    }
    result.lines.assign(output.begin() + 2, output.end());
    for (size_t i = 1; i < converter.Reports().size(); ++i) {
        const ReportRecord &r = converter.Reports()[i];
        result.notes.push_back({r.kind, r.messageId, r.first, r.second});
    }
    return result;
}

class RuleTable : public ::testing::TestWithParam<RuleCase> {};

inline void ExpectCase(const RuleCase &c) {
    CaseResult result = ConvertCase(c);
    EXPECT_EQ(result.lines, c.expected);
    EXPECT_EQ(result.notes, c.notes);
}

} // namespace scrimig::testing
