// The font manager's start over the installed font set and over generated ones, against what a
// plain fontconfig and FreeType client does; the ratios of the pairs are printed after the table.
// - FirstStart / FontconfigListAndOpenFaces: a true first start, one new process per
//   iteration (this program run again with a flag). Ours sets a platform root (the same one for
//   every run, so its on-disk state, the font store's face cache, is what an earlier start
//   left, as fontconfig's cache files are), loads the library and times the first
//   XFMInitFontManager: fontconfig's list, the faces from the cache (each font file's stamp
//   checked), the catalogue, defaults and per-script roles. The baseline times fontconfig's
//   configuration load (its caches warm), a full FcFontList (every object of every pattern) and
//   FT_New_Face / FT_Done_Face of every listed face. Each child reports its own time, so
//   process start and dynamic loading count on neither side; the font files are in the page
//   cache for both.
// - FirstStartFreshRoot: the same first start in a new, empty root each time, so every font file
//   is read and the cache written; against the same baseline.
// - WarmStart: initialisation and shutdown again in this process, with the font store's files
//   already read (the figure of every start after the first).
// - WarmStartPerFamily/N: the warm start over N generated families (one file each in the
//   root's fonts folder, fontconfig off), timed per family; the ratio of 1600 to 200 families
//   shows whether the start stays linear in the number of families.
// - GdiEnumerationAlone: the GDI enumeration the start rests on, every family and charset with
//   a nested enumeration of its styles.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "bench/bench_ratio.h"
#include "fontbay/fontbay.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/root.h"
#include "tvxplat/ttf_builder.h"
#include "win32/windows.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// The flags that make this program a child that runs one start and prints its time in seconds.
constexpr const char *kFirstStartFlag = "--first-start-child";
constexpr const char *kFontconfigFlag = "--fontconfig-child";

// A folder below /tmp, removed with the holder.
struct TemporaryFolder {
    std::string path;
    explicit TemporaryFolder(const char *prefix) {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- the children

int first_start_child(const char *root) {
    TvxSetRoot(root);
    HMODULE module = LoadLibraryA("fontbay");
    if (!module)
        return 1;
    Clock::time_point start = Clock::now();
    int started = XFMInitFontManager();
    double seconds = seconds_since(start);
    if (!started)
        return 1;
    std::printf("%.9f %d\n", seconds, XFMNumberOfFontFamilies() + XFMNumberOfSymbolFamilies());
    XFMShutdownFontManager();
    FreeLibrary(module);
    return 0;
}

int fontconfig_child() {
    Clock::time_point start = Clock::now();
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *pattern = FcPatternCreate();
    FcFontSet *set = config && pattern ? FcFontList(config, pattern, nullptr) : nullptr;
    FT_Library library = nullptr;
    int opened = 0;
    if (set && FT_Init_FreeType(&library) == 0) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            FT_Face face = nullptr;
            if (FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) == 0) {
                ++opened;
                FT_Done_Face(face);
            }
        }
        FT_Done_FreeType(library);
    }
    if (set)
        FcFontSetDestroy(set);
    if (pattern)
        FcPatternDestroy(pattern);
    if (config)
        FcConfigDestroy(config);
    double seconds = seconds_since(start);
    if (!opened)
        return 1;
    std::printf("%.9f %d\n", seconds, opened);
    return 0;
}

// ---- the parent

struct ChildResult {
    double seconds = 0;
    int count = 0;
};

// Runs this program with `arguments` and reads the time and count it prints; nothing when it
// could not be run or failed.
std::optional<ChildResult> run_child(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/proc/self/exe");
    std::vector<char *> argv;
    for (auto &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    ChildResult result;
    if (std::sscanf(text.c_str(), "%lf %d", &result.seconds, &result.count) != 2)
        return std::nullopt;
    return result;
}

// Each iteration one child run by `run_one`; its own time is the iteration's.
void time_children(benchmark::State &state, const char *counter,
                   const std::function<std::optional<ChildResult>()> &run_one) {
    ChildResult last;
    for (auto _ : state) {
        auto result = run_one();
        if (!result) {
            state.SkipWithError("the child run failed");
            return;
        }
        state.SetIterationTime(result->seconds);
        last = *result;
    }
    state.counters[counter] = double(last.count);
}

const std::string &first_start_root() {
    static TemporaryFolder root("tvxbench-first");
    return root.path;
}

void BM_FirstStart(benchmark::State &state) {
    // One start before the timing, so that every timed one finds the root as a start leaves it.
    if (!run_child({kFirstStartFlag, first_start_root()})) {
        state.SkipWithError("the font manager cannot start");
        return;
    }
    time_children(state, "families", [] {
        return run_child({kFirstStartFlag, first_start_root()});
    });
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FirstStartFreshRoot(benchmark::State &state) {
    time_children(state, "families", [] {
        TemporaryFolder root("tvxbench-fresh");
        return run_child({kFirstStartFlag, root.path});
    });
}
BENCHMARK(BM_FirstStartFreshRoot)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FontconfigListAndOpenFaces(benchmark::State &state) {
    time_children(state, "faces", [] { return run_child({kFontconfigFlag}); });
}
BENCHMARK(BM_FontconfigListAndOpenFaces)->Unit(benchmark::kMillisecond)->UseManualTime();

// A fresh platform root with the machine's installed fonts, and the library loaded as a host
// loads it.
struct Setup {
    Setup() : root("tvxbench-fontbay") {
        TvxSetRoot(root.path.c_str());
        module = LoadLibraryA("fontbay");
    }
    ~Setup() {
        if (module)
            FreeLibrary(module);
    }
    TemporaryFolder root;
    HMODULE module = nullptr;
};

Setup &setup() {
    static Setup s;
    return s;
}

void BM_WarmStart(benchmark::State &state) {
    Setup &s = setup();
    TvxSetRoot(s.root.path.c_str());
    if (!XFMInitFontManager()) {
        state.SkipWithError("no fonts installed");
        return;
    }
    XFMShutdownFontManager();
    for (auto _ : state) {
        XFMInitFontManager();
        benchmark::DoNotOptimize(XFMNumberOfFontFamilies());
        XFMShutdownFontManager();
    }
    XFMInitFontManager();
    state.counters["families"] = double(XFMNumberOfFontFamilies() + XFMNumberOfSymbolFamilies());
    XFMShutdownFontManager();
}
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond);

constexpr int kSweepStarts = 10;

// A root whose fonts folder holds `families` generated families, one file each, fontconfig off.
struct GeneratedFonts {
    explicit GeneratedFonts(int families) : root("tvxbench-families") {
        TvxSetRoot(root.path.c_str());
        tvx::testing::use_fontconfig(false);
        for (int i = 0; i < families; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Tvx Sweep %04d", i);
            std::string family(name);
            auto bytes = tvx::testing::build_ttf(
                tvx::testing::sample_ttf(std::u16string(family.begin(), family.end())));
            tvx::testing::install_font("sweep" + std::to_string(i) + ".ttf", bytes);
        }
    }
    TemporaryFolder root;
};

// The generated roots, made once per number of families; the last one asked for is current.
const GeneratedFonts &generated(int families) {
    static std::map<int, std::unique_ptr<GeneratedFonts>> made;
    auto &fonts = made[families];
    if (!fonts)
        fonts = std::make_unique<GeneratedFonts>(families);
    TvxSetRoot(fonts->root.path.c_str());
    return *fonts;
}

void BM_WarmStartPerFamily(benchmark::State &state) {
    setup();
    int families = int(state.range(0));
    generated(families);
    if (!XFMInitFontManager()) {
        state.SkipWithError("the generated fonts give no font manager");
        return;
    }
    int found = XFMNumberOfFontFamilies();
    XFMShutdownFontManager();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        XFMInitFontManager();
        benchmark::DoNotOptimize(XFMNumberOfFontFamilies());
        XFMShutdownFontManager();
        state.SetIterationTime(seconds_since(start) / families);
    }
    state.counters["families"] = found;
}
// The time of an iteration is that of a start divided by the families, so the library's own
// choice of the number of iterations would run each start thousands of times: it is fixed.
BENCHMARK(BM_WarmStartPerFamily)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kSweepStarts)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600);

int CALLBACK count_style(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM param) {
    ++*reinterpret_cast<int *>(param);
    return 1;
}

struct FamilyWalk {
    HDC dc;
    int styles;
};

int CALLBACK walk_family(const LOGFONTA *lf, const TEXTMETRICA *, DWORD type, LPARAM param) {
    auto &walk = *reinterpret_cast<FamilyWalk *>(param);
    if (!(type & TRUETYPE_FONTTYPE))
        return 1;
    LOGFONTA family = {};
    std::memcpy(family.lfFaceName, lf->lfFaceName, LF_FACESIZE);
    family.lfCharSet = lf->lfCharSet;
    return EnumFontFamiliesExA(walk.dc, &family, count_style,
                               reinterpret_cast<LPARAM>(&walk.styles), 0);
}

void BM_GdiEnumerationAlone(benchmark::State &state) {
    Setup &s = setup();
    TvxSetRoot(s.root.path.c_str());
    HDC screen = GetDC(nullptr);
    int styles = 0;
    for (auto _ : state) {
        FamilyWalk walk = {screen, 0};
        LOGFONTA all = {};
        all.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExA(screen, &all, walk_family, reinterpret_cast<LPARAM>(&walk), 0);
        styles = walk.styles;
        benchmark::DoNotOptimize(styles);
    }
    ReleaseDC(nullptr, screen);
    state.counters["styles"] = double(styles);
}
BENCHMARK(BM_GdiEnumerationAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], kFirstStartFlag) == 0)
        return first_start_child(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], kFontconfigFlag) == 0)
        return fontconfig_child();
    return tvx_bench::RunWithRatios(argc, argv,
                                    {{"BM_FirstStart", "BM_FontconfigListAndOpenFaces"},
                                     {"BM_FirstStartFreshRoot", "BM_FontconfigListAndOpenFaces"},
                                     {"BM_WarmStartPerFamily/1600", "BM_WarmStartPerFamily/200"}});
}
