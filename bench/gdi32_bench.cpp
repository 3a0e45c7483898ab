// GetGlyphOutline in the native format against FreeType's own load and decomposition of the
// same glyphs of the same faces: 1,000 glyphs from 12 to 72 pixels per iteration, side by side.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

struct Face {
    const char *path;
    const char16_t *name;
};
constexpr Face kFaces[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"DejaVu Sans"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", u"Liberation Sans"},
};
constexpr long kSizes[] = {12, 24, 36, 48, 60, 72};
const std::u16string kText =
    u"The quick brown fox jumps over the lazy dog: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ&@%?!";
constexpr int kGlyphsPerIteration = 1000;

// The glyphs one iteration asks for: faces, sizes and characters in turn.
struct Request {
    int face;
    int size;
    char16_t c;
};

std::vector<Request> requests() {
    std::vector<Request> out;
    for (int i = 0; out.size() < size_t(kGlyphsPerIteration); ++i)
        out.push_back({i % 2, (i / 2) % 6, kText[(i / 12) % kText.size()]});
    return out;
}

// A platform root of its own, so that the machine's installed fonts make the font set; it is
// removed when the benchmarks end.
void use_fresh_root() {
    struct Root {
        std::string folder;
        Root() {
            char name[] = "/tmp/tvxbench-XXXXXX";
            if (::mkdtemp(name)) {
                folder = name;
                TvxSetRoot(name);
            }
        }
        ~Root() {
            std::error_code ec;
            if (!folder.empty())
                std::filesystem::remove_all(folder, ec);
        }
    };
    static Root root;
}

MAT2 identity() {
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    return m;
}

class GdiFonts {
public:
    GdiFonts() {
        use_fresh_root();
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < 6; ++s) {
                HDC dc = CreateCompatibleDC(nullptr);
                LOGFONTW lf{};
                lf.lfHeight = -kSizes[s];
                std::u16string name = kFaces[f].name;
                std::copy(name.begin(), name.end(), lf.lfFaceName);
                fonts_.push_back(CreateFontIndirectW(&lf));
                SelectObject(dc, fonts_.back());
                dcs_[f][s] = dc;
                // Reading the font set and realising the font happen once, outside the timing.
                TEXTMETRICW tm;
                GetTextMetricsW(dc, &tm);
            }
    }
    ~GdiFonts() {
        for (auto &row : dcs_)
            for (HDC dc : row)
                DeleteDC(dc);
        for (HFONT f : fonts_)
            DeleteObject(f);
    }
    HDC dc(int face, int size) const { return dcs_[face][size]; }

private:
    HDC dcs_[2][6] = {};
    std::vector<HFONT> fonts_;
};

void BM_GetGlyphOutlineNative(benchmark::State &state) {
    GdiFonts fonts;
    auto work = requests();
    std::vector<uint8_t> buffer(64 * 1024);
    MAT2 m = identity();
    for (auto _ : state) {
        DWORD total = 0;
        for (const auto &r : work) {
            GLYPHMETRICS gm;
            total += GetGlyphOutlineW(fonts.dc(r.face, r.size), r.c, GGO_NATIVE, &gm,
                                      DWORD(buffer.size()), buffer.data(), &m);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphsPerIteration);
}
BENCHMARK(BM_GetGlyphOutlineNative)->Unit(benchmark::kMicrosecond);

// The way callers use it: ask for the size, then fill a buffer of that size.
void BM_GetGlyphOutlineNativeSizeThenFill(benchmark::State &state) {
    GdiFonts fonts;
    auto work = requests();
    std::vector<uint8_t> buffer(64 * 1024);
    MAT2 m = identity();
    for (auto _ : state) {
        DWORD total = 0;
        for (const auto &r : work) {
            GLYPHMETRICS gm;
            HDC dc = fonts.dc(r.face, r.size);
            DWORD size = GetGlyphOutlineW(dc, r.c, GGO_NATIVE, &gm, 0, nullptr, &m);
            if (size != GDI_ERROR && size > 0)
                total += GetGlyphOutlineW(dc, r.c, GGO_NATIVE, &gm, size, buffer.data(), &m);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphsPerIteration);
}
BENCHMARK(BM_GetGlyphOutlineNativeSizeThenFill)->Unit(benchmark::kMicrosecond);

// FreeType on the same faces: set the size, load unhinted, decompose into a point buffer.
void BM_FreeTypeLoadAndDecompose(benchmark::State &state) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face faces[2] = {};
    for (int f = 0; f < 2; ++f)
        FT_New_Face(library, kFaces[f].path, 0, &faces[f]);
    auto work = requests();
    std::vector<FT_Vector> points;
    points.reserve(8192);
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector *to, void *u) {
        static_cast<std::vector<FT_Vector> *>(u)->push_back(*to);
        return 0;
    };
    funcs.line_to = funcs.move_to;
    funcs.conic_to = [](const FT_Vector *c, const FT_Vector *to, void *u) {
        auto *v = static_cast<std::vector<FT_Vector> *>(u);
        v->push_back(*c);
        v->push_back(*to);
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector *a, const FT_Vector *b, const FT_Vector *to, void *u) {
        auto *v = static_cast<std::vector<FT_Vector> *>(u);
        v->push_back(*a);
        v->push_back(*b);
        v->push_back(*to);
        return 0;
    };
    for (auto _ : state) {
        size_t total = 0;
        for (const auto &r : work) {
            FT_Face face = faces[r.face];
            FT_Set_Char_Size(face, 0, kSizes[r.size] * 64, 72, 72);
            FT_Load_Char(face, r.c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            points.clear();
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &points);
            total += points.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphsPerIteration);
    for (FT_Face f : faces)
        if (f)
            FT_Done_Face(f);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMicrosecond);

} // namespace
