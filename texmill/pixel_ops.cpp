// Per-pixel operations, block statistics and normalising.
#include "texmill/pixel_ops.h"

#include <algorithm>
#include <cstdlib>

#include "texmill/arith.h"
#include "texmill/random.h"

namespace texmill {

namespace {

// This is a * b / 255 rounded, so 255 leaves the other factor unchanged and 0 gives 0.
uint8_t mul_round(uint32_t a, uint32_t b) {
    return uint8_t((2 * a * b + 255) / 510);
}

// Applies a rounding formula to each of the three channels with its colour value.
template <typename F> void per_channel(const Block &b, Rgb c, F f) {
    for_each_pixel(b, [&](uint8_t *p) {
        p[0] = f(p[0], c.b);
        p[1] = f(p[1], c.g);
        p[2] = f(p[2], c.r);
    });
}

// The noise range of a percent setting: d as the 32-bit code computed it, modulus |2d + 1|.
struct NoiseRange {
    int64_t d, modulus;
};
NoiseRange noise_range(int32_t a) {
    // d is a percent of 255: a = 10 gives 5200 / 200 = 26, a modulus of 53 and noise from -26 to
    // 26. 2d + 1 is odd, so the modulus is never 0.
    int32_t d = sdiv(wadd(wmul(510, a), 100), 200);
    int64_t m = std::llabs(int64_t(wadd(wmul(2, d), 1)));
    return {d, m};
}
uint8_t add_noise(uint8_t v, NoiseRange n) {
    return clamp_byte(int64_t(v) + NextRandom() % n.modulus - n.d);
}

void normalise_one(const Block &b, int c, ChannelRange r) {
    uint32_t range = uint8_t(r.max - r.min);
    // A flat channel would divide by 0 and a full one would not change, so both are left alone.
    if (range == 0 || range == 255)
        return;
    // r must cover the pixels of b, or the unsigned difference would wrap. A range of 50 to 150
    // sends 100 to 25600 / 200 = 128 and 150 to 255.
    for_each_pixel(
        b, [&](uint8_t *p) { p[c] = uint8_t((510u * p[c] - 510u * r.min + range) / (2 * range)); });
}

} // namespace

ChannelRange ChannelStats(const Block &b) {
    ChannelRange r;
    for (int32_t y = 0; y < b.h; ++y) {
        const uint8_t *p = b.row(y);
        for (int32_t x = 0; x < b.w; ++x, p += 3) {
            r.min = std::min(r.min, p[0]);
            r.max = std::max(r.max, p[0]);
        }
        // Once both extremes are found no later row can change the result.
        if (r.min == 0 && r.max == 255)
            break;
    }
    return r;
}

void NormaliseChannel(const Block &b) {
    if (b.empty())
        return;
    normalise_one(b, 0, ChannelStats(b));
}

void NormaliseColour(const Block &b) {
    if (b.empty())
        return;
    ChannelRange r[3];
    for (int32_t y = 0; y < b.h; ++y) {
        const uint8_t *p = b.row(y);
        for (int32_t x = 0; x < b.w; ++x, p += 3)
            for (int c = 0; c < 3; ++c) {
                r[c].min = std::min(r[c].min, p[c]);
                r[c].max = std::max(r[c].max, p[c]);
            }
        // The walk may stop only when all three channels have their full range, as one of them can
        // still widen after the others are done.
        if (std::all_of(r, r + 3, [](ChannelRange v) { return v.min == 0 && v.max == 255; }))
            break;
    }
    // Each channel is stretched by its own range, so the balance between the colours can shift.
    for (int c = 0; c < 3; ++c)
        normalise_one(b, c, r[c]);
}

void FillChannel(const Block &b, uint8_t value) {
    for_each_pixel(b, [&](uint8_t *p) { p[0] = value; });
}

void FillColour(const Block &b, Rgb c) {
    for_each_pixel(b, [&](uint8_t *p) {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    });
}

void NoiseChannel(const Block &b) {
    for_each_pixel(b, [](uint8_t *p) { p[0] = RandomByte(); });
}

void CopyChannel0To1(const Block &b) {
    for_each_pixel(b, [](uint8_t *p) { p[1] = p[0]; });
}

void CopyChannel0(const Block &dest, const Block &src) {
    // dest sets the size, so src must be at least as wide and high. Channels 1 and 2 of dest stay
    // as they are.
    for (int32_t y = 0; y < dest.h; ++y)
        for (int32_t x = 0; x < dest.w; ++x)
            *dest.at(x, y) = *src.at(x, y);
}

void DarkestToChannel0(const Block &b) {
    for_each_pixel(b, [](uint8_t *p) { p[0] = std::min({p[0], p[1], p[2]}); });
}

void MaskChannel0(const Block &b) {
    // Channel 1 is the mask: 255 keeps the grey and 0 turns it black.
    for_each_pixel(b, [](uint8_t *p) { p[0] = mul_round(p[0], p[1]); });
}

void GreyAverage(const Block &b) {
    for_each_pixel(b, [](uint8_t *p) { p[0] = uint8_t((2 * (p[0] + p[1] + p[2]) + 3) / 6); });
}

void Desaturate(const Block &b, uint32_t r, uint32_t g, uint32_t bl) {
    // k is the share of the grey mean in per mille; above 1000 the unsigned 1000 - k would wrap.
    auto mix = [](uint32_t v, uint32_t k, uint32_t m) {
        return uint8_t((2 * (v * (1000 - k) + k * m) + 1000) / 2000);
    };
    for_each_pixel(b, [&](uint8_t *p) {
        // The mean is taken before the channels are overwritten, so all three move towards the
        // same grey: 10, 20 and 31 give 125 / 6 = 20.
        uint32_t m = (2 * (p[0] + p[1] + p[2]) + 3) / 6;
        p[0] = mix(p[0], bl, m);
        p[1] = mix(p[1], g, m);
        p[2] = mix(p[2], r, m);
    });
}

void MapChannelRanges(const Block &b, Rgb low, Rgb high) {
    auto map = [](uint8_t y, uint8_t lo, uint8_t hi) {
        // With hi below lo the span is taken modulo 256 and the values run up through 255 and on
        // from 0: 200 to 100 has a span of 156, and y = 255 gives 356, which is 100 as a byte.
        uint32_t span = uint8_t(hi - lo);
        return uint8_t(lo + (2 * y * span + 255) / 510);
    };
    for_each_pixel(b, [&](uint8_t *p) {
        p[0] = map(p[0], low.b, high.b);
        p[1] = map(p[1], low.g, high.g);
        p[2] = map(p[2], low.r, high.r);
    });
}

void AverageWithColour(const Block &b, Rgb c) {
    for_each_pixel(b, [&](uint8_t *p) {
        // All three results come from the old channel 0, which the first assignment replaces.
        // AverageColourChannels instead uses each channel's own value.
        uint32_t g0 = p[0];
        p[0] = uint8_t((g0 + c.b + 1) / 2);
        p[1] = uint8_t((g0 + c.g + 1) / 2);
        p[2] = uint8_t((g0 + c.r + 1) / 2);
    });
}

void MultiplyByColour(const Block &b, Rgb c) {
    for_each_pixel(b, [&](uint8_t *p) {
        uint32_t g0 = p[0];
        p[0] = mul_round(c.b, g0);
        p[1] = mul_round(c.g, g0);
        p[2] = mul_round(c.r, g0);
    });
}

void DifferenceWithColour(const Block &b, Rgb c) {
    per_channel(b, c, [](uint32_t y, uint32_t k) {
        // d is the weight with which y replaces its inverse 255 - y. For y = 100, an equal k gives
        // d = 0 and the inverse 155, while k = 200 gives d = 100 and 68305 / 510 = 133.
        uint32_t d = uint8_t(std::abs(int32_t(k) - int32_t(y)));
        return uint8_t(((510 - 2 * y) * (255 - d) + 2 * d * y + 255) / 510);
    });
}

void AverageColourChannels(const Block &b, Rgb c) {
    per_channel(b, c, [](uint32_t y, uint32_t k) { return uint8_t((y + k + 1) / 2); });
}

void MultiplyColourChannels(const Block &b, Rgb c) {
    per_channel(b, c, [](uint32_t y, uint32_t k) { return mul_round(y, k); });
}

void ContrastChannel(const Block &b, int32_t level, int32_t contrast) {
    // L is the level as a byte and the pivot of the stretch: a pixel equal to L does not move.
    // With level 50 (L = 128) and contrast 100, a pixel of 150 doubles its distance to L and
    // becomes 172.
    int64_t L = uint8_t((510 * int64_t(level) + 100) / 200);
    int64_t k = contrast;
    for_each_pixel(b, [&](uint8_t *p) {
        int64_t v = (2 * ((p[0] - L) * (k + 100) + 100 * L) + 100) / 200;
        p[0] = uint8_t(std::min<int64_t>(255, v));
    });
}

void NoiseAdd(const Block &b, int32_t a) {
    NoiseRange n = noise_range(a);
    for_each_pixel(b, [&](uint8_t *p) { p[0] = add_noise(p[0], n); });
}

void NoiseAddColour(const Block &b, int32_t r, int32_t g, int32_t bl) {
    // The ranges are computed once per block. Each pixel then draws for blue, green and red in
    // turn, so changing that order changes the picture.
    NoiseRange nb = noise_range(bl), ng = noise_range(g), nr = noise_range(r);
    for_each_pixel(b, [&](uint8_t *p) {
        p[0] = add_noise(p[0], nb);
        p[1] = add_noise(p[1], ng);
        p[2] = add_noise(p[2], nr);
    });
}

void AdjustBrightness(const Block &b, int32_t r, int32_t g, int32_t bl) {
    if (r == 0 && g == 0 && bl == 0)
        return;
    int32_t k[3] = {clamp_percent(bl), clamp_percent(g), clamp_percent(r)};
    for_each_pixel(b, [&](uint8_t *p) {
        // Adds k percent of 255 to each channel: k = 10 takes 100 to 25200 / 200 = 126.
        for (int c = 0; c < 3; ++c)
            p[c] = clamp_byte((510 * k[c] + 200 * p[c] + 100) / 200);
    });
}

void BlendChannel0(uint32_t a, const Block &A, const Block &B, const Block &out) {
    for (int32_t y = 0; y < out.h; ++y)
        for (int32_t x = 0; x < out.w; ++x) {
            // Both inputs are read before the write, so out may be A or B itself. a is the weight
            // of A in per mille and must not exceed 1000.
            uint32_t va = *A.at(x, y), vb = *B.at(x, y);
            *out.at(x, y) = uint8_t((2 * (vb * (1000 - a) + a * va) + 1000) / 2000);
        }
}

void MirrorBlend(const Block &b) {
    int64_t n = b.w;
    if (n < 2)
        return;
    for (int32_t row = 0; row < b.h; ++row) {
        for (int64_t k = 0; k <= n / 2 - 2; ++k) {
            uint8_t *px = b.at(k, row), *py = b.at(n - 1 - k, row);
            // a and c hold both old values, since each result needs them. With n = 8 and k = 0, m
            // is 3 and the left pixel becomes (5c + 3a) / 8; towards the middle m falls to 1 and
            // the mirrored pixel counts 7/8. The loop ends before m = 0, so the innermost pair
            // stays as it is.
            int64_t a = *px, c = *py, m = n / 2 - 1 - k;
            *px = uint8_t((n + 2 * (c * (n - m) + m * a)) / (2 * n));
            *py = uint8_t((n + 2 * (a * (n - m) + m * c)) / (2 * n));
        }
    }
}

} // namespace texmill
