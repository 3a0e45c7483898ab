// Glyph outlines of 1,000 characters of DejaVu Sans through a font access of size 1000 on an
// information context, against plain code doing the same work; the ratios of the pairs are
// printed after the table.
// - AccessOutlinesColdCache / FreeTypeUnhintedLoadAndDecompose: every request misses the slot's
//   outline cache (it is emptied before each one), so the outline is read from the font at 6000
//   pixels unhinted, turned into curve nodes and copied into the caller's heap buffers; against
//   FreeType loading the same glyphs unhinted at 6000 pixels and decomposing them into a point
//   list. Both keep their face open and sized; neither has a glyph cache.
// - AccessOutlinesWarmCache / HashMapOutlineHit: every request finds its outline in the slot's
//   cache, warmed before the timing, and gets a copy in two fresh heap buffers that it frees;
//   against a hash map from character to the same nodes, where each request finds its entry and
//   gets the same copies.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_ratio.h"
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

// The nodes of one outline as the font access hands them out.
struct StoredOutline {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

// Each request's outline found in a hash map and copied into two fresh heap buffers, as the
// access copies its cached outline.
void take_stored(const std::unordered_map<UINT, StoredOutline> &map, UINT c, int64_t &nodes) {
    auto found = map.find(c);
    if (found == map.end())
        return;
    size_t n = found->second.types.size();
    auto *points = static_cast<POINT *>(std::malloc(n * sizeof(POINT)));
    auto *types = static_cast<BYTE *>(std::malloc(n));
    if (points && types) {
        std::memcpy(points, found->second.points.data(), n * sizeof(POINT));
        std::memcpy(types, found->second.types.data(), n);
        nodes += int64_t(n);
    }
    benchmark::DoNotOptimize(points);
    std::free(points);
    std::free(types);
}

void BM_HashMapOutlineHit(benchmark::State &state) {
    Setup &s = setup();
    if (!s.handle) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    std::unordered_map<UINT, StoredOutline> map;
    for (UINT c : s.codes) {
        POINT *points = nullptr;
        BYTE *types = nullptr;
        unsigned count = 0;
        if (XFMGetCharOutlineQuickly(s.handle, c, &points, &types, &count))
            map[c] = {{points, points + count}, {types, types + count}};
        std::free(points);
        std::free(types);
    }
    int64_t nodes = 0;
    for (auto _ : state)
        for (UINT c : s.codes)
            take_stored(map, c, nodes);
    benchmark::DoNotOptimize(nodes);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_HashMapOutlineHit)->Unit(benchmark::kMillisecond);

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

void BM_FreeTypeUnhintedLoadAndDecompose(benchmark::State &state) {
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
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &collected);
            benchmark::DoNotOptimize(collected.points.data());
        }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeUnhintedLoadAndDecompose)->Unit(benchmark::kMillisecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_AccessOutlinesColdCache",
                                "BM_FreeTypeUnhintedLoadAndDecompose"},
                               {"BM_AccessOutlinesWarmCache", "BM_HashMapOutlineHit"})
