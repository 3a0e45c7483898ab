// A run of 100 characters of DejaVu Sans at 24 pixels per em drawn by XFMOutputTextTrans into a
// 24-bit DIB section, against FreeType loading (unhinted), rendering and blending the same
// glyphs at the same positions into a DIB of the same size, side by side in one loop. Both are
// warm: the access and FreeType's sized face are made before timing, and each iteration loads
// and renders every glyph on both sides. The "ratio" counter is ours over FreeType's.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dejavu_access.h"
#include "bench/freetype_face.h"
#include "fontbay/catalogue.h"
#include "fontbay/fontbay.h"
#include "fontbay/text_output.h"
#include "tests/fontbay/text_canvas.h"
#include "tvxplat/root.h"
#include "tvxutl/cgi.h"

namespace {

constexpr const char *kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kChars = 100, kPerLine = 50;
constexpr int kPixels = 24, kAdvance = 14, kLineHeight = 30;
constexpr int kWidth = 20 + kPerLine * kAdvance, kHeight = 2 * kLineHeight + 20;

struct Run {
    std::vector<WORD> codes;
    std::vector<POINT> positions;
};

// Printable ASCII on two baselines, one fixed advance apart.
Run make_run() {
    Run run;
    for (int i = 0; i < kChars; ++i) {
        run.codes.push_back(WORD(33 + i % 94));
        run.positions.push_back(
            {10 + (i % kPerLine) * kAdvance, kLineHeight + (i / kPerLine) * kLineHeight});
    }
    return run;
}

struct Setup {
    tvx_bench::DejaVuAccess access{kWidth, kHeight, kPixels};
    int handle = access.handle();
    Run run = make_run();
};

// FreeType's side: a sized face and a 24-bit buffer of the canvas's size.
class FreeTypeSide {
public:
    FreeTypeSide() : face_(kDejaVuSans, kPixels), pixels_(size_t(stride()) * kHeight, 0xFF) {}
    bool ok() const { return face_.ok(); }

    void draw(const Run &run) {
        for (size_t i = 0; i < run.codes.size(); ++i) {
            FT_Face face = face_.get();
            if (FT_Load_Char(face, run.codes[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
                continue;
            blend(face->glyph, run.positions[i]);
        }
        benchmark::DoNotOptimize(pixels_.data());
    }

private:
    static int stride() { return (kWidth * 3 + 3) & ~3; }
    // Black ink over the buffer by the glyph's coverage.
    void blend(const FT_GlyphSlot glyph, POINT at) {
        const FT_Bitmap &b = glyph->bitmap;
        for (int row = 0; row < int(b.rows); ++row) {
            int y = at.y - glyph->bitmap_top + row;
            if (y < 0 || y >= kHeight)
                continue;
            for (int col = 0; col < int(b.width); ++col) {
                int x = at.x + glyph->bitmap_left + col;
                int a = b.buffer[row * b.pitch + col];
                if (x < 0 || x >= kWidth || a == 0)
                    continue;
                uint8_t *p = pixels_.data() + size_t(y) * stride() + size_t(x) * 3;
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(p[c] * (255 - a) / 255);
            }
        }
    }
    tvx_bench::FreeTypeFace face_;
    std::vector<uint8_t> pixels_;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OutputTextTransAgainstFreeType(benchmark::State &state) {
    Setup s;
    FreeTypeSide freetype;
    if (!s.handle || !freetype.ok()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    Run run = s.run;
    if (XFMOutputTextTrans(s.handle, kChars, run.codes.data(), run.positions.data()) != 1) {
        state.SkipWithError("the access draws nothing");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int ok = XFMOutputTextTrans(s.handle, kChars, run.codes.data(), run.positions.data());
        double mine = seconds_since(start);
        benchmark::DoNotOptimize(ok);
        start = std::chrono::steady_clock::now();
        freetype.draw(run);
        theirs += seconds_since(start);
        ours += mine;
        state.SetIterationTime(mine);
    }
    state.counters["freetype_us"] = benchmark::Counter(theirs * 1e6 / double(state.iterations()));
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_OutputTextTransAgainstFreeType)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
