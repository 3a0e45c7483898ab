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
// Converting the same script as a file of the platform root (a fresh temporary root), against a
// plain line copy of that file through the same kernel32 calls; before each run, outside the
// timing, the script is put back and its backup removed.
// - ConvertScriptFile: the driver's ConvertFile: the file read in chunks through ReadFile and
//   split into lines, every line through the per-line engine, the output written through
//   WriteFile with CR LF line ends into an exclusive temporary (GetTempFileNameA), then the
//   script moved to its backup and the temporary to its name (MoveFileA), with the report
//   lines formatted and handed to a log that drops them.
// - CopyScriptFile: the same file read the same way and split into the same lines, each line
//   written unchanged with a CR LF into the same kind of temporary through the same buffered
//   WriteFile calls, then the same two moves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/scrimig_script.h"
#include "scrimig/converter.h"
#include "scrimig/memory_converter.h"
#include "tvxplat/root.h"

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

// The script as a file in a temporary platform root, made once.
class ScriptOnDisk {
public:
    static ScriptOnDisk &the() {
        static ScriptOnDisk disk;
        return disk;
    }
    const std::string path = "C:\\bench\\script.csc";
    const std::string backup = path + ".bak";

    // Puts the original back at its name and removes the backup of the last run.
    void Restore() {
        DeleteFileA(backup.c_str());
        WriteWhole(path, text);
    }

private:
    ScriptOnDisk() {
        char folder[] = "/tmp/scrimig_bench_XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        TvxSetRoot(folder);
        CreateDirectoryA("C:\\", nullptr);
        CreateDirectoryA("C:\\bench", nullptr);
        for (const std::string &line : ScriptLines())
            text += line + "\r\n";
    }
    static void WriteWhole(const std::string &to, const std::string &bytes) {
        HANDLE file = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file == INVALID_HANDLE_VALUE ||
            !WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr))
            std::abort();
        CloseHandle(file);
    }

    std::string text;
};

class SilentConverter : public scrimig::Converter {
public:
    void Log(const std::string &text) override { benchmark::DoNotOptimize(text.data()); }
};

// The line copy: the file's lines, read and split as the script file does, written unchanged.
class LineCopy : public scrimig::ScriptFile {
public:
    void ReportError(int) override {}
    bool Copy(const std::string &path) {
        try {
            OpenScript(path);
            while (!InputAtEnd()) {
                std::string text = ReadScriptLine();
                if (text.empty() && InputAtEnd())
                    break;
                text += '\n';
                WriteScriptText(text);
            }
            CommitScript();
            return true;
        } catch (scrimig::Exp) {
            AbortScript();
            return false;
        }
    }
};

void BM_ConvertScriptFile(benchmark::State &state) {
    ScriptOnDisk &disk = ScriptOnDisk::the();
    SilentConverter converter;
    for (auto _ : state) {
        state.PauseTiming();
        disk.Restore();
        state.ResumeTiming();
        if (converter.ConvertFile(disk.path) != scrimig::FileOutcome::Converted)
            state.SkipWithError("the conversion failed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ConvertScriptFile)->Unit(benchmark::kMillisecond);

void BM_CopyScriptFile(benchmark::State &state) {
    ScriptOnDisk &disk = ScriptOnDisk::the();
    LineCopy copy;
    for (auto _ : state) {
        state.PauseTiming();
        disk.Restore();
        state.ResumeTiming();
        if (!copy.Copy(disk.path))
            state.SkipWithError("the copy failed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CopyScriptFile)->Unit(benchmark::kMillisecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_ConvertScriptLines", "BM_CopyScriptLines"},
                               {"BM_ConvertScriptFile", "BM_CopyScriptFile"})
