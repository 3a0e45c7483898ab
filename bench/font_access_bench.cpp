// Opening and ending a font access against what a plain FreeType client does for the same
// request; the ratio of the pair is printed after the table.
// - AccessOpenEndWarm / FreeTypeSetCharSize: a font access of DejaVu Sans at 24 on a memory DC
//   opened and ended with identical parameters, warm (the slot and its font are found again,
//   nothing is created, no glyph is loaded), against FT_Set_Char_Size on a face of the same file
//   at the em the access's font has, with no glyph loaded either; the face is opened once,
//   outside the timing.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "bench/bench_ratio.h"
#include "fontbay/fontbay.h"
#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

constexpr const char *kFace = "DejaVu Sans";
constexpr const char *kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSize = 24;

// A fresh platform root with the machine's fonts, the font manager started, and a memory DC.
struct Setup {
    Setup() {
        char tmpl[] = "/tmp/tvxbench-access-XXXXXX";
        root = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        TvxSetRoot(root.c_str());
        ready = XFMInitFontManager() == 1;
        LOGFONTA lf = {};
        std::strcpy(lf.lfFaceName, kFace);
        FMStyleWord style = 0;
        ready = ready && XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, &style, nullptr);
        dc = CgiCreateCompatibleDC(nullptr);
        UTLGetIdentityMatrix(&identity);
    }
    ~Setup() {
        CgiDeleteDC(dc);
        XFMShutdownFontManager();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    bool ready = false;
    FMFontId id = -1;
    LPCGIDC dc = nullptr;
    MATRIX identity;
};

Setup &setup() {
    static Setup s;
    return s;
}

void BM_AccessOpenEndWarm(benchmark::State &state) {
    Setup &s = setup();
    int first = s.ready ? XFMBeginFontAccess(s.dc, s.id, 0x40, kSize, &s.identity, 0, 0) : 0;
    if (!first) {
        state.SkipWithError("no access could be opened");
        return;
    }
    XFMEndFontAccess(first);
    for (auto _ : state) {
        int h = XFMBeginFontAccess(s.dc, s.id, 0x40, kSize, &s.identity, 0, 0);
        benchmark::DoNotOptimize(h);
        XFMEndFontAccess(h);
    }
}
BENCHMARK(BM_AccessOpenEndWarm);

// The em in pixels of the font an access selects into its DC.
int access_em(const Setup &s) {
    int h = s.ready ? XFMBeginFontAccess(s.dc, s.id, 0x40, kSize, &s.identity, 0, 0) : 0;
    if (!h)
        return 0;
    TEXTMETRICA tm{};
    LPCGIDC dc = XFMGetCgiDC(h);
    int em = dc && GetTextMetricsA(dc->hdc, &tm) ? int(tm.tmHeight - tm.tmInternalLeading) : 0;
    XFMEndFontAccess(h);
    return em;
}

void BM_FreeTypeSetCharSize(benchmark::State &state) {
    int em = access_em(setup());
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (em <= 0 || FT_Init_FreeType(&library) || FT_New_Face(library, kFaceFile, 0, &face)) {
        state.SkipWithError("the face cannot be opened");
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    for (auto _ : state) {
        FT_Error error = FT_Set_Char_Size(face, 0, em * 64, 72, 72);
        benchmark::DoNotOptimize(error);
    }
    state.counters["em"] = em;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeSetCharSize);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_AccessOpenEndWarm", "BM_FreeTypeSetCharSize"})
