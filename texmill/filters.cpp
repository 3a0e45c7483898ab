// Relief shading, kernel convolutions, the morphological gradient, rank filters and the
// refraction of id 21.
#include "texmill/filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "texmill/arith.h"
#include "texmill/scratch.h"

namespace texmill {

namespace {

// Computes each row into a two-row scratch and writes a row back only after the next one is
// computed, so every result comes from unfiltered values. `f(x, y, out)` fills `channels`
// bytes of one pixel; only those bytes are written back.
template <typename F> void filter_rows(const Block &b, int channels, F f) {
    // Smaller blocks stay unfiltered. relief_gradient depends on this: its edge and corner cases
    // read a neighbour one step inwards.
    if (b.w < 3 || b.h < 3)
        return;
    Scratch scratch(2 * uint64_t(b.stride));
    if (!scratch)
        return;
    const size_t rowBytes = size_t(b.w) * 3;
    uint8_t *rows[2] = {scratch.data(), scratch.data() + b.stride};
    auto write_back = [&](int32_t y) {
        const uint8_t *from = rows[y & 1];
        uint8_t *to = b.row(y);
        // Copies only the pixel bytes, so padding at the end of a row is left alone.
        if (channels == 3) {
            std::memcpy(to, from, rowBytes);
            return;
        }
        for (int32_t x = 0; x < b.w; ++x)
            to[3 * x] = from[3 * x];
    };
    // Row y lands in scratch row y & 1. Once row 3 is computed, row 2 can be written back, because
    // row 4 reads only rows 3 to 5.
    for (int32_t y = 0; y < b.h; ++y) {
        for (int32_t x = 0; x < b.w; ++x)
            f(x, y, rows[y & 1] + 3 * x);
        if (y > 0)
            write_back(y - 1);
    }
    write_back(b.h - 1);
}

// The channel value at (x, y) of a channel view.
struct View {
    const Block &b;
    int c;
    int64_t operator()(int64_t x, int64_t y) const { return b.at(x, y)[c]; }
};

// 1.5 * d, rounded by adding a half and truncating toward zero: 3 gives 20 / 4 = 5, but -3 gives
// -16 / 4 = -4. It scales a sum of two differences to the weight of three.
int64_t c15(int64_t d) {
    return (6 * d + 2) / 4;
}
// Not the same as 3 * d: 5 gives 62 / 4 = 15, but -5 gives -58 / 4 = -14, since the added half is
// truncated toward zero.
int64_t c3(int64_t d) {
    return (12 * d + 2) / 4;
}
int64_t clamp127(int64_t d) {
    return clamp64(d, -127, 127);
}

struct Gradient {
    int64_t gx, gy;
};

// Inside the block each gradient is the difference of two three-pixel sums on either side of the
// pixel. Edges and corners have fewer neighbours and scale their differences up. A flat area gives
// 0 in every case.
Gradient relief_gradient(const View &v, int64_t x, int64_t y, int64_t w, int64_t h) {
    const bool left = x == 0, right = x == w - 1, top = y == 0, bottom = y == h - 1;
    int64_t gx, gy;
    if (!left && !right && !top && !bottom) {
        gx = (v(x + 1, y - 1) + v(x + 1, y) + v(x + 1, y + 1)) -
             (v(x - 1, y - 1) + v(x - 1, y) + v(x - 1, y + 1));
        gy = (v(x - 1, y + 1) + v(x, y + 1) + v(x + 1, y + 1)) -
             (v(x - 1, y - 1) + v(x, y - 1) + v(x + 1, y - 1));
    } else if (top && !left && !right) {
        // Only two rows exist here, hence the factor 1.5; gy compares adjacent rows instead of
        // rows two apart, hence its factor 2.
        gx = c15(v(x + 1, 0) + v(x + 1, 1) - v(x - 1, 0) - v(x - 1, 1));
        gy = 2 * ((v(x - 1, 1) + v(x, 1) + v(x + 1, 1)) - (v(x - 1, 0) + v(x, 0) + v(x + 1, 0)));
    } else if (bottom && !left && !right) {
        gx = c15(v(x + 1, h - 1) + v(x + 1, h - 2) - v(x - 1, h - 1) - v(x - 1, h - 2));
        gy = 2 * ((v(x - 1, h - 2) + v(x, h - 2) + v(x + 1, h - 2)) -
                  (v(x - 1, h - 1) + v(x, h - 1) + v(x + 1, h - 1)));
    } else if (left && !top && !bottom) {
        gx = 2 * (2 * v(1, y) + v(1, y - 1) - v(0, y - 1) - v(0, y) - v(0, y + 1));
        gy = c15(v(1, y + 1) + v(0, y + 1) - v(1, y - 1) - v(0, y - 1));
    } else if (right && !top && !bottom) {
        gx = 2 * ((v(w - 1, y - 1) + v(w - 1, y) + v(w - 1, y + 1)) -
                  (v(w - 2, y - 1) + v(w - 2, y) + v(w - 2, y + 1)));
        gy = c15(v(w - 1, y + 1) + v(w - 2, y + 1) - v(w - 1, y - 1) - v(w - 2, y - 1));
    } else if (left && top) {
        gx = gy = c3(v(1, 0) + v(1, 1) - v(0, 0) - v(0, 1));
    } else if (right && top) {
        // The second gradient is taken from the first before it is clamped.
        gx = c3(v(w - 1, 0) + v(w - 1, 1) - v(w - 2, 0) - v(w - 2, 1));
        gy = c3(gx);
    } else if (left && bottom) {
        gx = c3(v(1, h - 1) + v(1, h - 2) - v(0, h - 1) - v(0, h - 2));
        gy = c3(v(0, h - 1) + v(1, h - 1) - v(0, h - 2) - v(1, h - 2));
    } else {
        gx = c3(v(w - 1, h - 1) + v(w - 1, h - 2) - v(w - 2, h - 1) - v(w - 2, h - 2));
        gy = c3(v(w - 2, h - 1) + v(w - 1, h - 1) - v(w - 2, h - 2) - v(w - 1, h - 2));
    }
    return {clamp127(gx), clamp127(gy)};
}

// The light terms of one channel: offsets and base, with the 32-bit wraps of the shading.
struct Shade {
    int32_t ox, oy;
    int64_t m, s;

    explicit Shade(ReliefLight l) {
        // A setting of 50 gives (100 - 25500) / 200 = -127, so an offset of 127; a setting of 0
        // gives 0.
        ox = wrap32(-((100 - 510 * int64_t(l.lx)) / 200));
        oy = wrap32(-((100 - 510 * int64_t(l.ly)) / 200));
        // The comparison is unsigned, so s ends up in 0..100. It weighs the pixel against a fixed
        // base: at 100, m is 0 and the pixel counts in full; at 0, m is 255 and the pixel has no
        // effect.
        s = std::min<uint32_t>(l.s, 100);
        m = (51100 - 510 * s) / 200;
    }
    // Brightness falls as the slope, shifted by the light's offsets, moves away from zero. With
    // all settings 50, a flat pixel of 200 has X = Y = 127, k = 2040 - 508 = 1532 and B = 128 +
    // 100 = 228, which gives (349296 + 1020) / 2040 = 171.
    uint8_t operator()(Gradient g, int64_t v) const {
        int32_t X = wrap32(2 * g.gx + ox), Y = wrap32(2 * g.gy + oy);
        int32_t k = wrap32(2040 - 2 * (std::llabs(X) + std::llabs(Y)));
        int64_t B = m + s * v / 100;
        // Multiplied as unsigned so that the product wraps without signed overflow, then cut to 32
        // bits.
        int32_t kB = wrap32(int64_t(uint64_t(int64_t(k)) * uint64_t(B)));
        return uint8_t(uint64_t((int64_t(kB) + 1020) / 2040));
    }
};

// The 3 x 3 neighbours of (x, y) inside the block, the pixel included: f(nx, ny, kernelIndex).
template <typename F> void for_neighbours(const Block &b, int32_t x, int32_t y, F f) {
    // Neighbours outside the block are skipped, not replaced. In blocks of at least 3 x 3 a corner
    // gets four calls and an edge pixel six; index 4 is the pixel itself.
    for (int dy = -1; dy <= 1; ++dy) {
        int32_t ny = y + dy;
        if (ny < 0 || ny >= b.h)
            continue;
        for (int dx = -1; dx <= 1; ++dx) {
            int32_t nx = x + dx;
            if (nx >= 0 && nx < b.w)
                f(nx, ny, 3 * (dy + 1) + (dx + 1));
        }
    }
}

struct ThresholdSum {
    int64_t sum = 0;
    int64_t count = 0;
};

ThresholdSum threshold_sum(const Block &b, int c, int32_t x, int32_t y, const int32_t (&kernel)[9],
                           int32_t threshold) {
    ThresholdSum t;
    // A value above the threshold is subtracted instead of added: with threshold 127 and weight 1,
    // 100 adds 100 while 200 adds -200.
    auto add = [&](int64_t v, int k) { t.sum += v <= threshold ? v * kernel[k] : -v * kernel[k]; };
    if (x > 0 && y > 0 && x < b.w - 1 && y < b.h - 1) {
        // Inside the block all nine neighbours count.
        const uint8_t *p = b.at(x - 1, y - 1) + c;
        for (int dy = 0; dy < 3; ++dy, p += b.stride)
            for (int dx = 0; dx < 3; ++dx)
                add(p[3 * dx], 3 * dy + dx);
        t.count = 9;
        return t;
    }
    // count is the number of neighbours present, so the callers divide border sums by 4 or 6
    // instead of 9.
    for_neighbours(b, x, y, [&](int32_t nx, int32_t ny, int k) {
        add(b.at(nx, ny)[c], k);
        ++t.count;
    });
    return t;
}

// Scales the pixel e by the share of the neighbourhood sum S that is not in G, rounded to nearest,
// so the result never exceeds e. With e = 100, four neighbours of 200 and four of 50, S is 1100;
// if the brighter ones count, G is 800 and the result is 61100 / 2200 = 27. S is 0 only when
// everything is black, and the test avoids dividing by it.
template <typename Rank> void rank_filter(const Block &b, Rank counts) {
    filter_rows(b, 1, [&](int32_t x, int32_t y, uint8_t *out) {
        int64_t e = *b.at(x, y), S = 0, G = 0;
        for_neighbours(b, x, y, [&](int32_t nx, int32_t ny, int) {
            int64_t v = *b.at(nx, ny);
            S += v;
            if (counts(v, e))
                G += v;
        });
        out[0] = S == 0 ? 0 : uint8_t(uint32_t(S + 2 * e * (S - G)) / uint32_t(2 * S));
    });
}

} // namespace

void ReliefFilter(const Block &b, ReliefLight light) {
    const Shade shade(light);
    const View v{b, 0};
    filter_rows(b, 1, [&](int32_t x, int32_t y, uint8_t *out) {
        out[0] = shade(relief_gradient(v, x, y, b.w, b.h), v(x, y));
    });
}

void LightingFilter(const Block &b, const ReliefLight (&rgb)[3]) {
    // Reversed because the settings come as red, green, blue while byte 0 of a pixel is blue.
    const Shade shades[3] = {Shade(rgb[2]), Shade(rgb[1]), Shade(rgb[0])};
    filter_rows(b, 3, [&](int32_t x, int32_t y, uint8_t *out) {
        for (int c = 2; c >= 0; --c) {
            const View v{b, c};
            out[c] = shades[c](relief_gradient(v, x, y, b.w, b.h), v(x, y));
        }
    });
}

void Convolve3x3(const Block &b, const int32_t (&kernel)[9], int32_t red, int32_t green,
                 int32_t blue) {
    const int32_t thresholds[3] = {blue, green, red};
    filter_rows(b, 3, [&](int32_t x, int32_t y, uint8_t *out) {
        for (int c = 0; c < 3; ++c) {
            ThresholdSum t = threshold_sum(b, c, x, y, kernel, thresholds[c]);
            // The division is unsigned, so a negative sum becomes a huge number and stores 255.
            out[c] = uint8_t(std::min<uint32_t>(255, uint32_t(t.sum) / uint32_t(t.count)));
        }
    });
}

void ThresholdConvolve(const Block &b, const int32_t (&kernel)[9], int32_t threshold) {
    filter_rows(b, 1, [&](int32_t x, int32_t y, uint8_t *out) {
        ThresholdSum t = threshold_sum(b, 0, x, y, kernel, threshold);
        // Signed here, unlike Convolve3x3: a sum of -900 over 9 gives -100 and stores 0.
        out[0] = clamp_byte(t.sum / t.count);
    });
}

void GradientChannel(const Block &b) {
    filter_rows(b, 1, [&](int32_t x, int32_t y, uint8_t *out) {
        uint8_t lo = 255, hi = 0;
        for_neighbours(b, x, y, [&](int32_t nx, int32_t ny, int) {
            lo = std::min(lo, *b.at(nx, ny));
            hi = std::max(hi, *b.at(nx, ny));
        });
        // The spread of the neighbourhood: values from 40 to 90 give 50, a flat area gives 0.
        out[0] = uint8_t(hi - lo);
    });
}

void RankBelowFilter(const Block &b) {
    rank_filter(b, [](int64_t v, int64_t e) { return v > e; });
}

void RankAboveFilter(const Block &b) {
    rank_filter(b, [](int64_t v, int64_t e) { return v < e; });
}

void RefractChannel(const Block &dest, const Block &src) {
    const int32_t w = src.w, h = src.h;
    if (w < 3 || h < 3)
        return;
    bool targeted = false;
    int32_t e = 0;
    // Runs from the bottom right to the top left, so when several pixels hit the same column of
    // row 0, the upper and then the leftmost one wins.
    for (int32_t y = h - 2; y >= 1; --y)
        for (int32_t x = w - 2; x >= 1; --x) {
            int32_t s = *src.at(x, y);
            int32_t gx = int32_t(*src.at(x - 1, y)) - *src.at(x + 1, y);
            int32_t gy = int32_t(*src.at(x, y - 1)) - *src.at(x, y + 1);
            // A zero gy would make the divisor below zero.
            if (gx == 0 || gy == 0) {
                *dest.at(x, y) = uint8_t(s);
            } else {
                // Unsigned division: gy = 10 and s = 100 give 410 / 20 = 20, so the target is x +
                // 20. A gy of -10 makes den huge, the quotient 0 and the target x.
                uint32_t num = uint32_t(gy + 4 * s), den = uint32_t(2 * gy);
                e = wadd(x, int32_t(num / den));
                targeted = true;
            }
            // e outlives its pixel, so a flat pixel also writes to the last computed column;
            // targeted holds this back until there is one.
            if (targeted && e >= 0 && e < w)
                *dest.at(e, 0) = uint8_t(s);
        }
}

} // namespace texmill
