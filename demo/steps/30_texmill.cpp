// Demo step of the texture engine: renders every texture id at 128 x 128 through the exported
// entry and lays the tiles out as one contact sheet PNG, each id written under its tile.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo_step.h"
#include "png_file.h"
#include "texmill/engine.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

constexpr int kTile = 128, kLabel = 14, kGap = 4, kColumns = 16, kIds = 224;
constexpr int kCellW = kTile + kGap, kCellH = kTile + kLabel + kGap;

// A 3 x 5 pixel font for the digits 0-9, one row of three bits per line.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

struct Sheet {
    int w, h;
    std::vector<uint8_t> rgb;
    Sheet(int w_, int h_) : w(w_), h(h_), rgb(size_t(w_) * h_ * 3, 32) {}
    void put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t *p = &rgb[(size_t(y) * w + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    }
    // Digits at twice their size.
    void text(int x, int y, const std::string &s) {
        for (char ch : s) {
            const uint8_t *glyph = kDigits[ch - '0'];
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph[row] & (4 >> col))
                        for (int d = 0; d < 4; ++d)
                            put(x + 2 * col + d % 2, y + 2 * row + d / 2, 230, 230, 230);
            x += 8;
        }
    }
};

// Parameter words that suit most recipes: a seed, moderate percents and a spread of colours.
std::vector<DWORD> demo_words(uint32_t id) {
    std::vector<DWORD> q = {id, 1000 + id, 30, 40, 20, 10, 90, 30, 20, 80, 60, 10, 70,
                            40, 90,        20, 50, 70, 10, 30, 80, 60, 40, 20, 50, 10};
    // The stroke, crawl and shape recipes read counts and lengths from words 2 to 4.
    if (id == 7 || id == 10 || id == 23 || id == 118 || id == 119)
        q[3] = 5, q[4] = 30;
    if (id == 38 || id == 145)
        q[2] = 2;
    if (id == 209 || id == 210 || id == 211)
        q[4] = 12, q[5] = 10, q[6] = 30;
    return q;
}

// Renders one id with the given words into a fresh 128 x 128 bitmap; the pixels (bottom-up
// rows) or empty.
std::vector<uint8_t> render_words(std::vector<DWORD> q, int &result) {
    const uint32_t stride = kTile * 3;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + stride * kTile);
    auto *p = static_cast<uint8_t *>(GlobalLock(mem));
    tvx::bytes::put_u32(p, 40);
    tvx::bytes::put_u32(p + 4, kTile);
    tvx::bytes::put_u32(p + 8, kTile);
    tvx::bytes::put_u16(p + 12, 1);
    tvx::bytes::put_u16(p + 14, 24);
    GlobalUnlock(mem);
    result = TXR_EngineProc(&mem, q.data());
    std::vector<uint8_t> pixels;
    if (mem) {
        p = static_cast<uint8_t *>(GlobalLock(mem));
        pixels.assign(p + 40, p + 40 + stride * kTile);
        GlobalUnlock(mem);
        GlobalFree(mem);
    }
    return pixels;
}

// The spread of the pixel values: a washed-out or flat tile has little.
double spread(const std::vector<uint8_t> &pixels) {
    double sum = 0, squares = 0;
    for (uint8_t v : pixels)
        sum += v, squares += double(v) * v;
    const double n = double(pixels.size()), mean = sum / n;
    return squares / n - mean * mean;
}

// Renders an id with its demo words at full, half and quarter strength of the percent words
// and keeps the liveliest tile, so that brightness words do not wash a texture out.
std::vector<uint8_t> render(uint32_t id, int &result) {
    std::vector<uint8_t> best;
    double bestSpread = -1;
    for (int divisor : {1, 2, 4}) {
        auto q = demo_words(id);
        for (size_t k = 2; k < q.size(); ++k)
            if (q[k] >= 5) // counts and lengths below 5 stay as they are
                q[k] /= divisor;
        int r = 0;
        auto pixels = render_words(q, r);
        if (pixels.empty())
            continue;
        double s = spread(pixels);
        if (s > bestSpread) {
            best = std::move(pixels);
            bestSpread = s;
            result = r;
        }
    }
    return best;
}

bool texmill_contact_sheet(const demo::Context &ctx) {
    const int rows = (kIds + kColumns - 1) / kColumns;
    Sheet sheet(kColumns * kCellW + kGap, rows * kCellH + kGap);
    int rendered = 0, withoutRecipe = 0;
    for (uint32_t id = 0; id < kIds; ++id) {
        int result = 0;
        auto pixels = render(id, result);
        const int x0 = kGap + int(id % kColumns) * kCellW, y0 = kGap + int(id / kColumns) * kCellH;
        if (result == 1)
            ++rendered;
        else
            ++withoutRecipe;
        for (int y = 0; y < kTile && !pixels.empty(); ++y)
            for (int x = 0; x < kTile; ++x) {
                // Row 0 in memory is the bottom line of the picture.
                const uint8_t *px = &pixels[size_t(kTile - 1 - y) * kTile * 3 + x * 3];
                if (result == 1)
                    sheet.put(x0 + x, y0 + y, px[2], px[1], px[0]);
                else
                    sheet.put(x0 + x, y0 + y, 60, 20, 20);
            }
        sheet.text(x0 + 2, y0 + kTile + 2, std::to_string(id));
    }
    std::string out = ctx.out + "/texmill_contact_sheet.png";
    if (!demo::write_rgb_png(out, sheet.w, sheet.h, sheet.rgb.data())) {
        std::printf("   could not write %s\n", out.c_str());
        return false;
    }
    std::printf("   %d texture ids rendered, %d without a recipe (dark red tiles)\n", rendered,
                withoutRecipe);
    std::printf("   contact sheet: %s (%d x %d)\n", out.c_str(), sheet.w, sheet.h);
    return rendered > 0;
}

} // namespace

TVX_DEMO_STEP("texmill: every texture id rendered at 128 x 128 on one contact sheet",
              texmill_contact_sheet)
