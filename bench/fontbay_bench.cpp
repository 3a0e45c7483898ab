// The font manager's first initialisation over the whole installed font set (enumeration into
// the catalogue, defaults, per-script roles, shutdown) against the GDI enumeration it rests on
// alone: every family and charset with a nested enumeration of its styles, side by side.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fontbay/fontbay.h"
#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

// A fresh platform root with the machine's installed fonts, and the library loaded as a host
// loads it.
struct Setup {
    Setup() {
        char tmpl[] = "/tmp/tvxbench-fontbay-XXXXXX";
        root = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        TvxSetRoot(root.c_str());
        module = LoadLibraryA("fontbay");
    }
    ~Setup() {
        if (module)
            FreeLibrary(module);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    HMODULE module = nullptr;
};

Setup &setup() {
    static Setup s;
    return s;
}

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

void BM_FirstInitialisation(benchmark::State &state) {
    setup();
    for (auto _ : state) {
        if (!XFMInitFontManager()) {
            state.SkipWithError("no fonts installed");
            return;
        }
        benchmark::DoNotOptimize(XFMNumberOfFontFamilies());
        XFMShutdownFontManager();
    }
    XFMInitFontManager();
    state.counters["faces"] = double(XFMNumberOfFontFamilies() + XFMNumberOfSymbolFamilies());
    XFMShutdownFontManager();
}
BENCHMARK(BM_FirstInitialisation)->Unit(benchmark::kMillisecond);

void BM_GdiEnumerationAlone(benchmark::State &state) {
    setup();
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
