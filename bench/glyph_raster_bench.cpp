// Glyph rasterising of DejaVu Sans, side by side with FreeType; the ratios of the pairs are
// printed after the table.
// - ScanConvert / FreeTypeOutlineRender, at 12, 48 and 200 pixels per em: the same 200 unhinted
//   outlines, taken from FreeType before the timing (ours turned into the font manager's nodes in
//   sixteenths of a pixel), each made into a grey image of its box in a fresh buffer: ours by the
//   own scan converter called directly, FreeType's by FT_Outline_Render into an 8-bit bitmap.
// - TextMaskCold / FreeTypeLoadRenderCompose: a mask of 100 glyphs at 24 pixels per em; before
//   each iteration the access's cached glyph images are dropped (the access stays open), so every
//   glyph is rasterised again and composed into the mask; against FreeType loading each glyph
//   unhinted from its sized face, rendering it and composing its coverage into a mask of the same
//   size, the larger value winning.
// - TextMaskWarm / FreeTypeComposeRendered: the same masks with every image cached before the
//   timing, against composing FreeType bitmaps rendered before the timing.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/dejavu_access.h"
#include "bench/freetype_face.h"
#include "fontbay/catalogue.h"
#include "fontbay/fontbay.h"
#include "fontbay/glyph_cache.h"
#include "fontbay/outline_nodes.h"
#include "fontbay/scan_converter.h"
#include "fontbay/text_output.h"
#include "tests/fontbay/text_canvas.h"
#include "tvxplat/root.h"

namespace {

constexpr const char *kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kOutlines = 200;
constexpr int kMaskGlyphs = 100, kPerLine = 50, kMaskPixels = 24, kAdvance = 14, kLine = 30;
constexpr int kMaskWidth = 20 + kPerLine * kAdvance, kMaskHeight = 2 * kLine + 20;

// The printable codes of the Western code page and then Latin Extended-A, 200 of them.
std::vector<FT_ULong> outline_codes() {
    std::vector<FT_ULong> codes;
    for (FT_ULong c = 33; codes.size() < kOutlines; ++c)
        if (c < 127 || c > 160)
            codes.push_back(c);
    return codes;
}

// One outline both ways: FreeType's copy, and the font manager's nodes in sixteenths of a pixel,
// y down (conics raised to cubics exactly).
struct Outline {
    FT_Outline freetype{};
    fontbay::FMCurveNodes nodes;
};

struct NodeSink {
    fontbay::FMCurveNodes *nodes;
    FT_Vector last{};
    void add(const FT_Vector &v, BYTE type) {
        nodes->points.push_back({LONG(v.x / 4), LONG(-v.y / 4)});
        nodes->types.push_back(type);
    }
};

int sink_move(const FT_Vector *to, void *user) {
    auto *s = static_cast<NodeSink *>(user);
    s->add(*to, fontbay::kGdiMoveCode);
    s->last = *to;
    return 0;
}
int sink_line(const FT_Vector *to, void *user) {
    auto *s = static_cast<NodeSink *>(user);
    s->add(*to, fontbay::kLineCode);
    s->last = *to;
    return 0;
}
int sink_cubic(const FT_Vector *a, const FT_Vector *b, const FT_Vector *to, void *user) {
    auto *s = static_cast<NodeSink *>(user);
    s->add(*a, fontbay::kControlCode);
    s->add(*b, fontbay::kControlCode);
    s->add(*to, fontbay::kCurveEndCode);
    s->last = *to;
    return 0;
}
int sink_conic(const FT_Vector *c, const FT_Vector *to, void *user) {
    auto *s = static_cast<NodeSink *>(user);
    FT_Vector p0 = s->last;
    FT_Vector a{p0.x + 2 * (c->x - p0.x) / 3, p0.y + 2 * (c->y - p0.y) / 3};
    FT_Vector b{to->x + 2 * (c->x - to->x) / 3, to->y + 2 * (c->y - to->y) / 3};
    return sink_cubic(&a, &b, to, user);
}

class Outlines {
public:
    explicit Outlines(int pixels) : face_(kDejaVuSans, pixels) {
        if (!face_.ok())
            return;
        FT_Outline_Funcs funcs = {sink_move, sink_line, sink_conic, sink_cubic, 0, 0};
        for (FT_ULong c : outline_codes()) {
            if (FT_Load_Char(face_.get(), c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
                continue;
            const FT_Outline &source = face_.get()->glyph->outline;
            Outline o;
            if (FT_Outline_New(face_.library(), FT_UInt(source.n_points), source.n_contours,
                               &o.freetype) ||
                FT_Outline_Copy(&source, &o.freetype))
                continue;
            NodeSink sink{&o.nodes};
            FT_Outline_Decompose(&o.freetype, &funcs, &sink);
            list_.push_back(std::move(o));
        }
    }
    ~Outlines() {
        for (Outline &o : list_)
            FT_Outline_Done(face_.library(), &o.freetype);
    }
    Outlines(const Outlines &) = delete;
    Outlines &operator=(const Outlines &) = delete;
    bool ok() const { return list_.size() == kOutlines; }
    const std::vector<Outline> &list() const { return list_; }
    FT_Library library() const { return face_.library(); }

private:
    tvx_bench::FreeTypeFace face_;
    std::vector<Outline> list_;
};

void BM_ScanConvert(benchmark::State &state) {
    Outlines outlines(int(state.range(0)));
    if (!outlines.ok()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    for (auto _ : state)
        for (const Outline &o : outlines.list()) {
            auto image = FMScanConvertOutline(o.nodes.points.data(), o.nodes.types.data(),
                                              o.nodes.size(), true);
            benchmark::DoNotOptimize(image);
        }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_ScanConvert)->Arg(12)->Arg(48)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeOutlineRender(benchmark::State &state) {
    Outlines outlines(int(state.range(0)));
    if (!outlines.ok()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    for (auto _ : state)
        for (const Outline &o : outlines.list()) {
            FT_BBox box;
            FT_Outline_Get_CBox(&o.freetype, &box);
            FT_Pos left = box.xMin >> 6, bottom = box.yMin >> 6;
            unsigned width = unsigned(((box.xMax + 63) >> 6) - left);
            unsigned rows = unsigned(((box.yMax + 63) >> 6) - bottom);
            std::vector<uint8_t> pixels(size_t(width) * rows, 0);
            FT_Outline moved = o.freetype;
            FT_Outline_Translate(&moved, -left * 64, -bottom * 64);
            FT_Bitmap bitmap{};
            bitmap.rows = rows;
            bitmap.width = width;
            bitmap.pitch = int(width);
            bitmap.buffer = pixels.data();
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            bitmap.num_grays = 256;
            FT_Raster_Params params{};
            params.target = &bitmap;
            params.flags = FT_RASTER_FLAG_AA;
            FT_Outline_Render(outlines.library(), &moved, &params);
            FT_Outline_Translate(&moved, left * 64, bottom * 64);
            benchmark::DoNotOptimize(pixels.data());
        }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_FreeTypeOutlineRender)->Arg(12)->Arg(48)->Arg(200)->Unit(benchmark::kMicrosecond);

// ---- text masks

struct MaskRun {
    std::vector<WORD> codes;
    std::vector<POINT> positions;
};
MaskRun mask_run() {
    MaskRun run;
    for (int i = 0; i < kMaskGlyphs; ++i) {
        run.codes.push_back(WORD(33 + i % 94));
        run.positions.push_back({10 + (i % kPerLine) * kAdvance, kLine + (i / kPerLine) * kLine});
    }
    return run;
}

// An 8-bit mask of the canvas's size: the header and bottom-up rows.
class Mask {
public:
    Mask() : block_(sizeof(BITMAPINFOHEADER) + stride() * kMaskHeight, 0) {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = kMaskWidth;
        h.biHeight = kMaskHeight;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::copy_n(reinterpret_cast<const uint8_t *>(&h), sizeof h, block_.begin());
    }
    static size_t stride() { return (kMaskWidth + 3) & ~3; }
    void *get() { return block_.data(); }
    uint8_t *row(int y) {
        return block_.data() + sizeof(BITMAPINFOHEADER) + size_t(kMaskHeight - 1 - y) * stride();
    }

private:
    std::vector<uint8_t> block_;
};

struct MaskSetup {
    tvx_bench::DejaVuAccess access{kMaskWidth, kMaskHeight, kMaskPixels};
    int handle = access.handle();
    MaskRun run = mask_run();
    bool mask(Mask &m) {
        return XFMGetTextMask(handle, kMaskGlyphs, run.codes.data(), run.positions.data(),
                              m.get()) == 1;
    }
};

void BM_TextMaskCold(benchmark::State &state) {
    MaskSetup s;
    Mask mask;
    if (!s.handle || !s.mask(mask)) {
        state.SkipWithError("DejaVu Sans is not installed or takes no mask");
        return;
    }
    for (auto _ : state) {
        FMGlyphPool::the().release_slot(s.handle - 1); // every glyph is rasterised again
        s.mask(mask);
        benchmark::DoNotOptimize(mask.get());
    }
    state.SetItemsProcessed(state.iterations() * kMaskGlyphs);
}
BENCHMARK(BM_TextMaskCold)->Unit(benchmark::kMicrosecond);

void BM_TextMaskWarm(benchmark::State &state) {
    MaskSetup s;
    Mask mask;
    if (!s.handle || !s.mask(mask)) {
        state.SkipWithError("DejaVu Sans is not installed or takes no mask");
        return;
    }
    for (auto _ : state) {
        s.mask(mask);
        benchmark::DoNotOptimize(mask.get());
    }
    state.SetItemsProcessed(state.iterations() * kMaskGlyphs);
}
BENCHMARK(BM_TextMaskWarm)->Unit(benchmark::kMicrosecond);

// A FreeType bitmap and where it goes.
struct Rendered {
    int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
    const uint8_t *buffer = nullptr;
};
Rendered rendered_of(FT_GlyphSlot g) {
    return {g->bitmap_left,      g->bitmap_top,   int(g->bitmap.width),
            int(g->bitmap.rows), g->bitmap.pitch, g->bitmap.buffer};
}
// The coverage of one glyph into the mask, the larger value winning.
void compose(Mask &mask, const Rendered &r, POINT at) {
    for (int row = 0; row < r.rows; ++row) {
        int y = at.y - r.top + row;
        if (y < 0 || y >= kMaskHeight)
            continue;
        uint8_t *out = mask.row(y);
        for (int col = 0; col < r.width; ++col) {
            int x = at.x + r.left + col;
            if (x >= 0 && x < kMaskWidth)
                out[x] = std::max(out[x], r.buffer[row * r.pitch + col]);
        }
    }
}

void BM_FreeTypeLoadRenderCompose(benchmark::State &state) {
    tvx_bench::FreeTypeFace face(kDejaVuSans, kMaskPixels);
    if (!face.ok()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    MaskRun run = mask_run();
    Mask mask;
    for (auto _ : state) {
        for (int i = 0; i < kMaskGlyphs; ++i) {
            FT_UInt glyph = FT_Get_Char_Index(face.get(), run.codes[size_t(i)]);
            if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
                FT_Render_Glyph(face.get()->glyph, FT_RENDER_MODE_NORMAL))
                continue;
            compose(mask, rendered_of(face.get()->glyph), run.positions[size_t(i)]);
        }
        benchmark::DoNotOptimize(mask.get());
    }
    state.SetItemsProcessed(state.iterations() * kMaskGlyphs);
}
BENCHMARK(BM_FreeTypeLoadRenderCompose)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeComposeRendered(benchmark::State &state) {
    tvx_bench::FreeTypeFace face(kDejaVuSans, kMaskPixels);
    if (!face.ok()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    MaskRun run = mask_run();
    std::vector<std::vector<uint8_t>> buffers(kMaskGlyphs);
    std::vector<Rendered> glyphs(kMaskGlyphs);
    for (int i = 0; i < kMaskGlyphs; ++i) {
        FT_UInt glyph = FT_Get_Char_Index(face.get(), run.codes[size_t(i)]);
        if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
            FT_Render_Glyph(face.get()->glyph, FT_RENDER_MODE_NORMAL))
            continue;
        Rendered r = rendered_of(face.get()->glyph);
        buffers[size_t(i)].assign(r.buffer, r.buffer + size_t(r.rows) * size_t(std::abs(r.pitch)));
        r.buffer = buffers[size_t(i)].data();
        glyphs[size_t(i)] = r;
    }
    Mask mask;
    for (auto _ : state) {
        for (int i = 0; i < kMaskGlyphs; ++i)
            compose(mask, glyphs[size_t(i)], run.positions[size_t(i)]);
        benchmark::DoNotOptimize(mask.get());
    }
    state.SetItemsProcessed(state.iterations() * kMaskGlyphs);
}
BENCHMARK(BM_FreeTypeComposeRendered)->Unit(benchmark::kMicrosecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_ScanConvert/12", "BM_FreeTypeOutlineRender/12"},
                               {"BM_ScanConvert/48", "BM_FreeTypeOutlineRender/48"},
                               {"BM_ScanConvert/200", "BM_FreeTypeOutlineRender/200"},
                               {"BM_TextMaskCold", "BM_FreeTypeLoadRenderCompose"},
                               {"BM_TextMaskWarm", "BM_FreeTypeComposeRendered"})
