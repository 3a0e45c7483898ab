// Palette painters, stop palettes, palette lookups and colour gradients.
#include "texmill/palette.h"

#include <algorithm>

#include "texmill/arith.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"
#include "texmill/words.h"

namespace texmill {

namespace {

// Paints every row of a segment entry by entry: f(entry, j, n).
template <typename F> void paint(const Block &b, F f) {
    for (int32_t y = 0; y < b.h; ++y)
        for (int32_t j = 0; j < b.w; ++j)
            f(b.at(j, y), int64_t(j), int64_t(b.w));
}

// Rounds ((n - j) * a + j * b) / n to the nearest integer. j stops at n - 1, so the last entry
// falls short of b: n = 4 from 0 to 255 gives 0, 64, 128, 191. n must not be 0.
uint8_t ramp(int64_t n, int64_t j, int64_t a, int64_t b) {
    return uint8_t((n + 2 * ((n - j) * a + j * b)) / (2 * n));
}

// g is the weight of c1 out of 255: 0 gives exactly c0 and 255 exactly c1.
uint8_t duo(uint32_t g, uint32_t c0, uint32_t c1) {
    return uint8_t((2 * (c1 * g + c0 * (255 - g)) + 255) / 510);
}

} // namespace

void LinearRamp(const Block &b, int64_t a, int64_t bEnd, int64_t n) {
    paint(b, [&](uint8_t *p, int64_t x, int64_t w) { p[0] = ramp(n ? n : w, x, a, bEnd); });
}

void ColourRamp(const Block &b, Rgb c0, Rgb c1) {
    paint(b, [&](uint8_t *p, int64_t j, int64_t n) {
        p[0] = ramp(n, j, c0.b, c1.b);
        p[1] = ramp(n, j, c0.g, c1.g);
        p[2] = ramp(n, j, c0.r, c1.r);
    });
}

void TintByRamp(const Block &b, Rgb c0, Rgb c1) {
    paint(b, [&](uint8_t *p, int64_t j, int64_t n) {
        // The grey is saved first because p[0] is overwritten before green and red are computed.
        // The divisions by 255 and by n are done in one, so the result is rounded once: grey 255
        // halfway from 0 to 200 gives 100.
        int64_t g = p[0];
        auto tint = [&](int64_t a, int64_t e) {
            return uint8_t((255 * n + 2 * g * ((n - j) * a + j * e)) / (510 * n));
        };
        p[0] = tint(c0.b, c1.b);
        p[1] = tint(c0.g, c1.g);
        p[2] = tint(c0.r, c1.r);
    });
}

void Duotone(const Block &b, Rgb c0, Rgb c1) {
    for_each_pixel(b, [&](uint8_t *p) {
        uint32_t g = p[0];
        p[0] = duo(g, c0.b, c1.b);
        p[1] = duo(g, c0.g, c1.g);
        p[2] = duo(g, c0.r, c1.r);
    });
}

void StepSegment(const Block &b, Rgb c0, Rgb c1) {
    LinearRamp(b, 0, 255);
    // The ramp stops short of 255, and normalising stretches it so that the last entry gets
    // exactly c1: for 4 entries 0, 64, 128, 191 become 0, 85, 171, 255. Duotone must come after,
    // as it reads the finished grey.
    NormaliseChannel(b);
    Duotone(b, c0, c1);
}

Rgb StopColour(const Words &q, uint32_t k) {
    return {percent_byte(q[k]), percent_byte(q[k + 1]), percent_byte(q[k + 2])};
}

uint32_t BuildStopPalette(uint32_t id, uint32_t idB, uint32_t idC, const Words &q, uint32_t k,
                          Palette &palette, int flag, Painter painter) {
    // With flag 0 the ids play no part. idC is tested before idB, so it wins if the two are equal.
    int stops = flag == 0 ? 4 : id == idC ? 5 : id == idB ? 3 : 2;
    return PaintStops(stops, q, k, palette, flag, painter);
}

uint32_t PaintStops(int stops, const Words &q, uint32_t k, Palette &palette, int flag,
                    Painter painter) {
    // stops must be at least 2, since the 256 entries are divided by the number of segments. With
    // flag 1 the word index moves by 3, so the end stop of one segment is read again as the start
    // of the next: five stops take 4 * 3 + 3 = 15 words and paint four segments of 64 entries.
    int segments = stops - 1;
    int32_t length = 256 / segments;
    for (int s = 0; s < segments; ++s) {
        painter(palette.segment(s * length, length), StopColour(q, k), StopColour(q, k + 3));
        k += flag == 1 ? 3 : 6;
    }
    return k + 3;
}

void ApplyPalette(const Block &b, const Palette &pal) {
    for_each_pixel(b, [&](uint8_t *p) {
        const uint8_t *e = pal.entry(p[0]);
        p[0] = e[0];
        p[1] = e[1];
        p[2] = e[2];
    });
}

void MapChannel0(const Block &b, const Palette &pal) {
    for_each_pixel(b, [&](uint8_t *p) { p[0] = pal.entry(p[0])[0]; });
}

// Each channel looks up its own old value, so the palette acts as three separate curves.
void MapChannels(const Block &b, const Palette &pal) {
    for_each_pixel(b, [&](uint8_t *p) {
        p[0] = pal.entry(p[0])[0];
        p[1] = pal.entry(p[1])[1];
        p[2] = pal.entry(p[2])[2];
    });
}

void RandomPaletteFill(const Block &b, const Palette &pal) {
    for_each_pixel(b, [&](uint8_t *p) {
        uint8_t r1 = RandomByte(), r2 = RandomByte(), r3 = RandomByte();
        p[0] = pal.entry(r1)[0];
        p[1] = pal.entry(r2)[1];
        p[2] = pal.entry(r3)[2];
    });
}

void BlendPalettes(const Block &b, const Palette &A, const Palette &B, uint32_t t) {
    // The cap keeps 100 - k from wrapping in unsigned arithmetic. 0 shows A alone and 100 shows B
    // alone.
    uint32_t k = std::min<uint32_t>(t, 100);
    for_each_pixel(b, [&](uint8_t *p) {
        // Both entries are fetched before the loop, which overwrites the two channels used as
        // indexes.
        const uint8_t *a = A.entry(p[0]), *e = B.entry(p[1]);
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t((2 * (a[c] * (100 - k) + k * e[c]) + 100) / 200);
    });
}

void AddPaletteLight(const Block &b, const Palette &pal, uint32_t a) {
    for_each_pixel(b, [&](uint8_t *p) {
        // Channel 1 is the light and must be read before the loop overwrites it. With a = 50 a
        // light of 200 adds 100 to each channel.
        uint32_t d = uint8_t(a * p[1] / 100u);
        const uint8_t *e = pal.entry(p[0]);
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(std::min<uint32_t>(255, e[c] + d));
    });
}

void RandomColourFill(const Block &b, Rgb lo, Rgb hi) {
    uint8_t l[3] = {lo.b, lo.g, lo.r}, h[3] = {hi.b, hi.g, hi.r};
    // Ordering the bounds per channel keeps h - l + 1 at 1 or more, so the remainder below has no
    // zero divisor. Both bounds can be drawn.
    for (int c = 0; c < 3; ++c)
        if (h[c] < l[c])
            std::swap(h[c], l[c]);
    for_each_pixel(b, [&](uint8_t *p) {
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(l[c] + NextRandom() % (h[c] - l[c] + 1));
    });
}

void CornerGradient(const Block &b, Rgb c00, Rgb c10, Rgb c11, Rgb c01) {
    const int64_t W = b.w, H = b.h;
    const Rgb *corners[4] = {&c00, &c10, &c11, &c01};
    for (int64_t y = 0; y < H; ++y)
        for (int64_t x = 0; x < W; ++x) {
            uint8_t *p = b.at(x, y);
            int64_t a = H - 1 - y;
            for (int c = 0; c < 3; ++c) {
                auto v = [&](int i) -> int64_t {
                    const Rgb &k = *corners[i];
                    return c == 0 ? k.b : c == 1 ? k.g : k.r;
                };
                // The weights are bilinear. The corners run clockwise, so the lower row pairs v(3)
                // on the left with v(2) on the right.
                int64_t sum =
                    a * ((W - 1 - x) * v(0) + x * v(1)) + y * ((W - 1 - x) * v(3) + x * v(2));
                p[c] = uint8_t((W * H + 2 * sum) / (2 * W * H));
            }
        }
}

void EdgeGradient(const Block &b, Rgb top, Rgb right, Rgb bottom, Rgb left) {
    const int64_t W = b.w, H = b.h;
    auto ch = [](const Rgb &k, int c) -> int64_t { return c == 0 ? k.b : c == 1 ? k.g : k.r; };
    for (int64_t y = 0; y < H; ++y)
        for (int64_t x = 0; x < W; ++x) {
            uint8_t *p = b.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // Top and bottom are blended by row, left and right by column; the factors W - 1
                // and H - 1 bring both blends to the same scale. A pixel in the first row thus
                // takes only half its weight from top.
                int64_t sum = (W - 1) * (ch(top, c) * (H - 1 - y) + ch(bottom, c) * y) +
                              (H - 1) * (ch(left, c) * (W - 1 - x) + ch(right, c) * x);
                p[c] = uint8_t((2 * W * H + 2 * sum) / (4 * W * H));
            }
        }
}

} // namespace texmill
