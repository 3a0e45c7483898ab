// Opening and ending a font access with identical parameters on a warm cache (the slot and its
// font are found again, nothing is created) against what a plain FreeType client does for the
// same request on the same face: setting the character size and loading a glyph.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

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

void BM_FreeTypeSetSizeAndLoadGlyph(benchmark::State &state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, kFaceFile, 0, &face)) {
        state.SkipWithError("the face cannot be opened");
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    FT_UInt glyph = FT_Get_Char_Index(face, 'A');
    for (auto _ : state) {
        FT_Set_Char_Size(face, 0, kSize * 64, 96, 96);
        FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT);
        benchmark::DoNotOptimize(face->glyph->advance.x);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeSetSizeAndLoadGlyph);

} // namespace
