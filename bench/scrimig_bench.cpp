// Converting a generated script of 200,000 lines in memory, against a plain copy of the same
// lines (the floor any line-by-line pass pays for reading and writing its text).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "scrimig/memory_converter.h"

namespace {

constexpr int kLines = 200000;

// A mix of the lines release 7 to 9 scripts are made of: plain statements and REM lines,
// lines whose command has a rule, and lines whose name fits a row but not its count.
const std::vector<std::string> &ScriptLines() {
    static const std::vector<std::string> lines = [] {
        const char *pattern[] = {
            "\tx = x + 1",
            "\t.SetOutlineColor 5, 255, 0, 0, 0",
            "\t.ObjectFeather 5",
            "REM move the object",
            "\t.EffectSwirl 45",
            "\t.ObjectDropShadow 1, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9",
            "\t.FileNew 1, 2",
            "\t.ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8",
            "\t.SetFountainFillColor 0, 5, 255, 0, 0, 0",
            "\t.ObjectSkew 2.5, 150, 3",
            "\t.MaskRotate 1, 2, 455, 4",
            "\tCall Draw(\"Orvane.Automation.9\")",
            "\t.TextTool 10, 20, \"abc\"",
            "\t.TextSettings 700, TRUE, FALSE, 1, \"Arial\", 24, x, 5, 2, y, z",
            "\t.ImageReplaceColors 0, 1024, 512, 120, 0, 0, 7, 8",
            "\tFOR i = 1 TO 10",
        };
        std::vector<std::string> generated;
        generated.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            generated.emplace_back(pattern[i % std::size(pattern)]);
        return generated;
    }();
    return lines;
}

void BM_ConvertScriptLines(benchmark::State &state) {
    const std::vector<std::string> &lines = ScriptLines();
    scrimig::MemoryConverter converter;
    for (auto _ : state) {
        std::vector<std::string> converted = converter.ConvertLines(lines);
        benchmark::DoNotOptimize(converted.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ConvertScriptLines)->Unit(benchmark::kMillisecond);

void BM_CopyScriptLines(benchmark::State &state) {
    const std::vector<std::string> &lines = ScriptLines();
    for (auto _ : state) {
        std::string text;
        for (const std::string &line : lines) {
            text += line;
            text += '\n';
        }
        std::vector<std::string> copied(lines.begin(), lines.end());
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(copied.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CopyScriptLines)->Unit(benchmark::kMillisecond);

} // namespace
