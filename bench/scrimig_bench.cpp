// Converting a generated script of 200,000 lines in memory, against a plain copy of the same
// lines (the floor any line-by-line pass pays for reading and writing its text); the ratio is
// printed after the table. Both sides read the same lines, made once before the runs, so both
// run with warm caches.
// - ConvertScriptLines: the converter's ConvertLines with one converter kept across the runs,
//   as a program converting file after file keeps it: every line through the per-line engine
//   into the output text, then the output lines as strings. The script's rules write about
//   1.9 output lines for each input line.
// - CopyScriptLines: the lines appended to one text, each with its newline, and copied into a
//   vector of strings.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/scrimig_script.h"
#include "scrimig/memory_converter.h"

namespace {

constexpr int kLines = 200000;

// The benchmark's script: its pattern of lines repeated to kLines lines.
const std::vector<std::string> &ScriptLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> generated;
        generated.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            generated.emplace_back(
                scrimig_bench::kScriptPattern[i % std::size(scrimig_bench::kScriptPattern)]);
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

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_ConvertScriptLines", "BM_CopyScriptLines"})
