// GDI's glyph and raster paths against FreeType doing the same work in the same run; the ratios
// of the pairs are printed after the table. Fonts are read and realised before the timing on
// both sides; neither keeps a glyph cache.
// - GetGlyphOutlineNative (and the size-then-fill way callers use it) / FreeTypeLoadAndDecompose:
//   1,000 glyphs of two faces from 12 to 72 pixels per iteration, unhinted, as native records
//   against FreeType setting the size, loading unhinted and decomposing into a point buffer.
// - ExtTextOutSmoothedLine / FreeTypeRenderAndBlendLine: a line of 88 characters of DejaVu Sans
//   at 24 pixels, smoothed, black on a 24-bit DIB section, against FreeType loading each glyph
//   unhinted, rendering it with its coverage spans blended into the same kind of DIB.
// - PolygonFill / FreeTypeOutlineRenderFill: a 200-point star filled with winding, against
//   FreeType rendering the same outline with spans of half coverage or more filled.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdlib.h>

#include <cmath>
#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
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

// ---- text and fills into a DIB section ----

constexpr int kPictureWidth = 1400, kPictureHeight = 64, kTextEm = 24;

// A top-down 24-bit DIB section in a memory DC, the font set read outside the timing.
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height) {
        use_fresh_root();
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Picture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    uint8_t *bits() const { return static_cast<uint8_t *>(bits_); }
    int stride() const { return (width_ * 3 + 3) & ~3; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void *bits_ = nullptr;
};

void BM_ExtTextOutSmoothedLine(benchmark::State &state) {
    Picture picture(kPictureWidth, kPictureHeight);
    LOGFONTW lf{};
    lf.lfHeight = -kTextEm;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::u16string name = kFaces[0].name;
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(picture.dc(), font);
    SetBkMode(picture.dc(), TRANSPARENT);
    SetTextAlign(picture.dc(), TA_BASELINE);
    for (auto _ : state) {
        ExtTextOutW(picture.dc(), 4, 40, 0, nullptr, kText.c_str(), UINT(kText.size()), nullptr);
        benchmark::DoNotOptimize(picture.bits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kText.size()));
    SelectObject(picture.dc(), old);
    DeleteObject(font);
}
BENCHMARK(BM_ExtTextOutSmoothedLine)->Unit(benchmark::kMicrosecond);

// Coverage spans blended into 24-bit rows, black ink.
struct BlendTarget {
    uint8_t *bits;
    int stride, width, height;
};

void blend_spans(int y, int count, const FT_Span *spans, void *user) {
    auto *t = static_cast<BlendTarget *>(user);
    int row = t->height - 1 - y; // FreeType's y grows upward
    if (row < 0 || row >= t->height)
        return;
    uint8_t *line = t->bits + size_t(row) * t->stride;
    for (int i = 0; i < count; ++i)
        for (int x = spans[i].x; x < spans[i].x + spans[i].len && x < t->width; ++x)
            for (int k = 0; k < 3; ++k) {
                uint8_t &d = line[x * 3 + k];
                d = uint8_t(d - (d * spans[i].coverage + 127) / 255);
            }
}

void BM_FreeTypeRenderAndBlendLine(benchmark::State &state) {
    Picture picture(kPictureWidth, kPictureHeight);
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kFaces[0].path, 0, &face);
    FT_Set_Char_Size(face, 0, kTextEm * 64, 72, 72);
    BlendTarget target{picture.bits(), picture.stride(), picture.width(), picture.height()};
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = blend_spans;
    params.user = &target;
    params.clip_box = {0, 0, picture.width(), picture.height()};
    for (auto _ : state) {
        FT_Pos pen = 4 * 64;
        for (char16_t c : kText) {
            FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Outline *outline = &face->glyph->outline;
            FT_Outline_Translate(outline, pen, (kPictureHeight - 40) * 64);
            params.source = outline;
            FT_Outline_Render(library, outline, &params);
            pen += face->glyph->advance.x;
        }
        benchmark::DoNotOptimize(picture.bits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kText.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRenderAndBlendLine)->Unit(benchmark::kMicrosecond);

constexpr int kStarPoints = 200, kStarBox = 512;

// A star of many points, in pixels, winding twice round its centre.
std::vector<POINT> star() {
    std::vector<POINT> points;
    for (int i = 0; i < kStarPoints; ++i) {
        double angle = 4 * M_PI * i / kStarPoints;
        double radius = i % 2 ? 90 : 250;
        points.push_back(
            {LONG(256 + radius * std::cos(angle)), LONG(256 + radius * std::sin(angle))});
    }
    return points;
}

void BM_PolygonFill(benchmark::State &state) {
    Picture picture(kStarBox, kStarBox);
    SelectObject(picture.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(picture.dc(), GetStockObject(NULL_PEN));
    SetPolyFillMode(picture.dc(), WINDING);
    auto points = star();
    for (auto _ : state) {
        Polygon(picture.dc(), points.data(), int(points.size()));
        benchmark::DoNotOptimize(picture.bits()[0]);
    }
}
BENCHMARK(BM_PolygonFill)->Unit(benchmark::kMicrosecond);

void fill_spans(int y, int count, const FT_Span *spans, void *user) {
    auto *t = static_cast<BlendTarget *>(user);
    if (y < 0 || y >= t->height)
        return;
    uint8_t *line = t->bits + size_t(y) * t->stride;
    for (int i = 0; i < count; ++i)
        if (spans[i].coverage >= 128)
            std::memset(line + spans[i].x * 3, 0, size_t(spans[i].len) * 3);
}

void BM_FreeTypeOutlineRenderFill(benchmark::State &state) {
    Picture picture(kStarBox, kStarBox);
    FT_Library library;
    FT_Init_FreeType(&library);
    auto star_points = star();
    std::vector<FT_Vector> points;
    for (POINT p : star_points)
        points.push_back({p.x * 64, p.y * 64});
    std::vector<char> tags(points.size(), FT_CURVE_TAG_ON);
    short end = short(points.size() - 1);
    FT_Outline outline{};
    outline.n_points = short(points.size());
    outline.n_contours = 1;
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = &end;
    BlendTarget target{picture.bits(), picture.stride(), picture.width(), picture.height()};
    FT_Raster_Params params{};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = fill_spans;
    params.user = &target;
    params.clip_box = {0, 0, kStarBox, kStarBox};
    for (auto _ : state) {
        FT_Outline_Render(library, &outline, &params);
        benchmark::DoNotOptimize(picture.bits()[0]);
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeOutlineRenderFill)->Unit(benchmark::kMicrosecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_GetGlyphOutlineNative", "BM_FreeTypeLoadAndDecompose"},
                               {"BM_GetGlyphOutlineNativeSizeThenFill",
                                "BM_FreeTypeLoadAndDecompose"},
                               {"BM_ExtTextOutSmoothedLine", "BM_FreeTypeRenderAndBlendLine"},
                               {"BM_PolygonFill", "BM_FreeTypeOutlineRenderFill"})
