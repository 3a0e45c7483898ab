// Glyph outlines of 1,000 characters of DejaVu Sans through a font access, with the slot's
// outline cache warm and with every request missing it, against FreeType loading and
// decomposing the same glyphs at the same size, side by side.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fontbay/catalogue.h"
#include "fontbay/fontbay.h"
#include "fontbay/glyph_cache.h"
#include "fontbay/glyph_outline.h"
#include "tvxplat/root.h"

namespace {

constexpr const char *kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphs = 1000;
constexpr int kRequestedSize = 1000; // an information-context access reads at 6000 pixels
constexpr int kSourcePixels = 6000;

// The printable codes of the Western code page, repeated to 1,000 requests.
std::vector<UINT> requests() {
    std::vector<UINT> codes;
    for (UINT c = 33; c < 256; ++c)
        if (c < 127 || c > 160)
            codes.push_back(c);
    std::vector<UINT> out;
    for (int i = 0; i < kGlyphs; ++i)
        out.push_back(codes[size_t(i) % codes.size()]);
    return out;
}

struct Setup {
    Setup() {
        char tmpl[] = "/tmp/tvxbench-outline-XXXXXX";
        root = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        TvxSetRoot(root.c_str());
        XFMInitFontManager();
        FMFontId id = FMFindFontId("DejaVu Sans", 0);
        handle = id > 0 ? XFMBeginFontAccess(nullptr, id, 0x40, kRequestedSize, nullptr, 0, 0) : 0;
        codes = requests();
    }
    ~Setup() {
        if (handle)
            XFMEndFontAccess(handle);
        XFMShutdownFontManager();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    int handle = 0;
    std::vector<UINT> codes;
};

Setup &setup() {
    static Setup s;
    return s;
}

void take_outline(int handle, UINT c, int64_t &nodes) {
    POINT *points = nullptr;
    BYTE *types = nullptr;
    unsigned count = 0;
    if (XFMGetCharOutlineQuickly(handle, c, &points, &types, &count))
        nodes += count;
    std::free(points);
    std::free(types);
}

void BM_AccessOutlinesWarmCache(benchmark::State &state) {
    Setup &s = setup();
    if (!s.handle) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    int64_t nodes = 0;
    for (UINT c : s.codes) // fill the cache first
        take_outline(s.handle, c, nodes);
    for (auto _ : state)
        for (UINT c : s.codes)
            take_outline(s.handle, c, nodes);
    benchmark::DoNotOptimize(nodes);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_AccessOutlinesWarmCache)->Unit(benchmark::kMillisecond);

void BM_AccessOutlinesColdCache(benchmark::State &state) {
    Setup &s = setup();
    if (!s.handle) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    int64_t nodes = 0;
    for (auto _ : state)
        for (UINT c : s.codes) {
            FMGlyphPool::the().release_slot(s.handle - 1); // every request misses
            take_outline(s.handle, c, nodes);
        }
    benchmark::DoNotOptimize(nodes);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_AccessOutlinesColdCache)->Unit(benchmark::kMillisecond);

struct Collected {
    std::vector<FT_Vector> points;
};

int collect_move(const FT_Vector *to, void *user) {
    static_cast<Collected *>(user)->points.push_back(*to);
    return 0;
}
int collect_conic(const FT_Vector *control, const FT_Vector *to, void *user) {
    auto &points = static_cast<Collected *>(user)->points;
    points.push_back(*control);
    points.push_back(*to);
    return 0;
}
int collect_cubic(const FT_Vector *a, const FT_Vector *b, const FT_Vector *to, void *user) {
    auto &points = static_cast<Collected *>(user)->points;
    points.insert(points.end(), {*a, *b, *to});
    return 0;
}

void BM_FreeTypeLoadAndDecompose(benchmark::State &state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, kDejaVuSans, 0, &face)) {
        state.SkipWithError("DejaVu Sans is not installed");
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kSourcePixels);
    FT_Outline_Funcs funcs = {collect_move, collect_move, collect_conic, collect_cubic, 0, 0};
    std::vector<UINT> codes = requests();
    Collected collected;
    for (auto _ : state)
        for (UINT c : codes) {
            collected.points.clear();
            FT_UInt glyph = FT_Get_Char_Index(face, c);
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP) == 0)
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &collected);
            benchmark::DoNotOptimize(collected.points.data());
        }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMillisecond);

} // namespace
