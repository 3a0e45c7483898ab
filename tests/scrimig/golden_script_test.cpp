// The converter over the benchmark's script, three times round: its output lines and reports,
// byte for byte, against the golden file (tests/data/scrimig_bench_golden.txt). After a
// deliberate change to a rule, regenerate it with
//   SCRIMIG_WRITE_GOLDEN=1 ./build/bin/scrimig_tests --gtest_filter='GoldenScript.*'
// and review the diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scrimig_script.h"
#include "scrimig/memory_converter.h"

namespace scrimig {
namespace {

constexpr int kRounds = 3; // the later rounds show the state one round leaves to the next

// Text with backslashes, tabs, newlines and bytes outside printable ASCII escaped, so that a
// golden line is one line of the file.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (byte < 0x20 || byte >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else
            out += c;
    }
    return out;
}

// The converter's output and reports for the script, one golden line each.
std::vector<std::string> ConvertedScript() {
    std::vector<std::string> input;
    for (int round = 0; round < kRounds; ++round)
        for (std::string_view line : scrimig_bench::kScriptPattern)
            input.emplace_back(line);
    MemoryConverter converter;
    std::vector<std::string> golden;
    for (const std::string &line : converter.ConvertLines(input))
        golden.push_back("out " + Escaped(line));
    for (const ReportRecord &r : converter.Reports())
        golden.push_back("report " + std::to_string(static_cast<int>(r.kind)) + " " +
                         std::to_string(r.messageId) + " " + std::to_string(r.lineNumber) + " [" +
                         Escaped(r.first) + "] [" + Escaped(r.second) + "] [" + Escaped(r.third) +
                         "]");
    return golden;
}

TEST(GoldenScript, BenchmarkScriptConvertsToTheGoldenLinesAndReports) {
    const std::string path = SCRIMIG_GOLDEN_FILE;
    const std::vector<std::string> converted = ConvertedScript();
    if (std::getenv("SCRIMIG_WRITE_GOLDEN")) {
        std::ofstream out(path);
        out << "# The converter over the benchmark's script (bench/scrimig_script.h), three times "
               "round;\n# regenerate with SCRIMIG_WRITE_GOLDEN=1 ./build/bin/scrimig_tests "
               "--gtest_filter='GoldenScript.*'\n";
        for (const std::string &line : converted)
            out << line << '\n';
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::vector<std::string> golden;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#"))
            golden.push_back(line);
    ASSERT_EQ(converted.size(), golden.size());
    for (size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(converted[i], golden[i]) << "golden line " << i + 1;
}

} // namespace
} // namespace scrimig
