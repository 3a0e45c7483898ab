// A warm mapping session of 200 document fonts (the PANOSE engine open and its list of available
// fonts built by an earlier pass) against fontconfig's own matching of the same 200 names:
// FcConfigSubstitute, FcDefaultSubstitute and FcFontMatch per name. Both sides ask every name
// in the same weight (regular or bold, alternating) and upright, over the machine's installed
// fonts; most names are families the machine lacks, the rest installed ones.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fontbay/fontbay.h"
#include "fontbay/panose/default_database.h"
#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

constexpr size_t kFonts = 200;
constexpr const char *kInstalled[] = {"DejaVu Sans", "Liberation Serif", "Liberation Mono",
                                      "Nimbus Sans", "P052"};

struct Request {
    std::string name;
    bool bold;
};

// Families of the default "panose.dat" (which the machine lacks) with installed ones among them.
std::vector<Request> requests() {
    std::vector<Request> list;
    size_t installed = 0;
    for (const auto &row : PanoseDefaultDatabaseRows()) {
        if (list.size() == kFonts)
            break;
        const std::string name(row.name);
        if (name.find('-') != std::string::npos)
            continue;
        if (list.size() % 10 == 0)
            list.push_back({kInstalled[installed++ % std::size(kInstalled)], list.size() % 2 == 1});
        if (list.size() < kFonts)
            list.push_back({name, list.size() % 2 == 1});
    }
    return list;
}

// A fresh platform root with the machine's installed fonts and the font manager running.
struct Setup {
    Setup() {
        char tmpl[] = "/tmp/tvxbench-mapping-XXXXXX";
        root = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        TvxSetRoot(root.c_str());
        ready = XFMInitFontManager() == 1;
        fonts = requests();
        config = FcInitLoadConfigAndFonts();
    }
    ~Setup() {
        if (ready)
            XFMShutdownFontManager();
        if (config)
            FcConfigDestroy(config);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    bool ready = false;
    std::vector<Request> fonts;
    FcConfig *config = nullptr;
};

Setup &setup() {
    static Setup s;
    return s;
}

// One session over every request; the number of fonts mapped as named or substituted.
int map_session(const std::vector<Request> &fonts) {
    FMMapSessionHandle session = XFMBeginMapFonts();
    for (const Request &r : fonts) {
        const FMStyleWord style = r.bold ? 0x1000 : 0x40;
        XFMSetMapFont(session, r.name.c_str(), ANSI_CHARSET, &style, nullptr, nullptr);
    }
    XFMMapFonts(session, 1, nullptr);
    int mapped = 0;
    for (int i = 0; i < int(fonts.size()); ++i) {
        FMFontId id = -1;
        FMStyleWord style = 0;
        mapped += XFMGetFontMapping(session, i, &id, &style);
    }
    XFMEndMapFonts(session);
    return mapped;
}

void BM_MappingSession(benchmark::State &state) {
    Setup &s = setup();
    if (!s.ready || s.fonts.size() != kFonts) {
        state.SkipWithError("no font manager or too few names");
        return;
    }
    map_session(s.fonts); // opens the engine and builds its list of available fonts
    for (auto _ : state)
        benchmark::DoNotOptimize(map_session(s.fonts));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kFonts));
}
BENCHMARK(BM_MappingSession)->Unit(benchmark::kMillisecond);

void BM_FontconfigMatch(benchmark::State &state) {
    Setup &s = setup();
    if (!s.config || s.fonts.size() != kFonts) {
        state.SkipWithError("no fontconfig configuration or too few names");
        return;
    }
    for (auto _ : state) {
        int matched = 0;
        for (const Request &r : s.fonts) {
            FcPattern *pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8 *>(r.name.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, r.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            FcConfigSubstitute(s.config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern *match = FcFontMatch(s.config, pattern, &result);
            matched += match ? 1 : 0;
            if (match)
                FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kFonts));
}
BENCHMARK(BM_FontconfigMatch)->Unit(benchmark::kMillisecond);

} // namespace
