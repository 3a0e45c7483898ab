// Shapes and radial textures.
#include "texmill/shapes.h"

#include <algorithm>
#include <cmath>

#include "texmill/arith.h"
#include "texmill/fractal.h"
#include "texmill/palette.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"
#include "texmill/scratch.h"
#include "texmill/waves.h"

namespace texmill {

namespace {

// Draws by distance: a one-row table of greys, indexed by the distance from a centre, is built
// once per call in zeroed scratch memory and then read through Profile::at. The scatter functions
// stamp that table at random centres, clipped to the block; the radial functions fill the whole
// block around one given centre. Blobs add a second table, indexed by angle, that shifts the
// distance. Pixels change in channel 0 only, while channel 1 of a table holds a mask or
// modulation. If the scratch memory is empty, the block is left as it was.
constexpr double kEpsilon = 2.220446049250313e-16; // 2^-52

// Entries of a profile table for a stamp of box width c.
int64_t table_size(int64_t c) {
    // Sized for the corner of a square box plus the neighbour that interpolation reads: c = 10
    // gives r0 = 5, a corner at 7.07, and 7 + 2 = 9 entries, so indices 7 and 8 exist.
    double r0 = double((c + 1) / 2);
    return trunc64(std::hypot(r0, r0) + 0.5) + 2;
}

// The box of a stamp clipped to the block: f(col, row) for each pixel inside.
template <typename F>
void for_box(const Block &b, int64_t cx, int64_t cy, int64_t bw, int64_t bh, F f) {
    // The box is half-open, so an even width reaches one pixel further to the left: cx = 10 covers
    // 8..12 for bw = 5 and 8..11 for bw = 4.
    const int64_t x0 = cx - int64_t(uint64_t(bw) / 2), y0 = cy - int64_t(uint64_t(bh) / 2);
    const int64_t xs = std::max<int64_t>(x0, 0), xe = std::min<int64_t>(x0 + bw, b.w);
    const int64_t ys = std::max<int64_t>(y0, 0), ye = std::min<int64_t>(y0 + bh, b.h);
    for (int64_t row = ys; row < ye; ++row)
        for (int64_t col = xs; col < xe; ++col)
            f(col, row);
}

// The centre of a random shape: ry then rx.
void random_centre(const Block &b, int64_t &cx, int64_t &cy) {
    int64_t ry = NextRandom(), rx = NextRandom();
    // A draw of 32767 puts the centre at b.w, one past the last column; that is harmless because
    // for_box clips the stamp.
    cx = int64_t(b.w) * rx / 32767;
    cy = int64_t(b.h) * ry / 32767;
}

// A stamp's wave profile over the first rad entries: the sine with a phase in percent of the
// period, masked by a ramp from 255 to 0. Only the first head.w entries are written.
void ring_profile(const Block &head, int64_t rad, double cyc, double phase) {
    const double period = double(rad) / cyc;
    // A phase of 100 moves the wave by half a period, on top of a constant quarter period. The
    // wave goes to channel 0 and the ramp to channel 1, so both must be filled before the mask is
    // applied.
    SinWave(head, cyc, phase * 0.01 * period * 0.5 + period * 0.25, rad);
    LinearRamp(head.channel(1), 255, 0, rad);
    MaskChannel0(head);
}

// The period n / cycles does not depend on n: with n = 300, frequency 50 and a 200 x 100 block
// this gives 25 cycles, a period of 12 pixels, which is 3 * 200 / 50.
double wave_cycles(int64_t n, uint32_t frequency, const Block &b) {
    return double(n) * std::min<uint32_t>(frequency, 100) / (double(std::max(b.w, b.h)) * 3);
}

enum class Blend { Screen, Max };

// A stamp reads its table at distances up to the block's diagonal from a centre inside the
// block, so entries past that are never read and are left 0.
int64_t readable_entries(const Block &b) {
    return trunc64(std::hypot(double(b.w), double(b.h))) + 3;
}

// Builds one table and stamps it `count` times. A failed allocation or an empty block returns
// before any random value is drawn, so the caller's random sequence does not advance.
template <typename Build>
void scatter(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, Blend blend, Build build) {
    const int64_t n = table_size(boxW), rad = boxW / 2;
    Scratch table(3ull * uint64_t(n));
    if (!table || b.empty())
        return;
    // Only this part of the table is built; the rest keeps the zeros of the scratch memory, so a
    // stamp has no effect beyond its radius. The full rad still goes to `build`, which keeps the
    // curve's scale when head is shorter.
    const int64_t head = std::min({rad, n, readable_entries(b)});
    build(Block{table.data(), 0, int32_t(head), 1}, rad);
    const Profile profile{table.data(), n};
    for (uint32_t i = 0; i < count; ++i) {
        int64_t cx, cy;
        random_centre(b, cx, cy);
        if (blend == Blend::Screen)
            StampDiscScreen(b, profile, cx, cy, boxW, boxH);
        else
            StampDiscMax(b, profile, cx, cy, boxW, boxH);
    }
}

void disc_scatter(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, int64_t strength,
                  Blend blend) {
    scatter(b, count, boxW, boxH, blend, [&](const Block &entries, int64_t rad) {
        AbsCosWave(entries, 0.25, 0, rad);
        // Strength in percent becomes a rounded byte: 50 gives 25600 / 200 = 128, and 100 or more
        // gives 255.
        FillChannel(entries.channel(1),
                    uint8_t((510 * std::min<int64_t>(strength, 100) + 100) / 200));
        MaskChannel0(entries);
    });
}

// Here strength is the phase of the rings, not their brightness, and setting is their frequency.
// Distances are not scaled per axis, so the rings stay circular and a boxH smaller than boxW crops
// them instead of squashing them.
void ellipse_scatter(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, int64_t strength,
                     uint32_t setting, Blend blend) {
    scatter(b, count, boxW, boxH, blend, [&](const Block &entries, int64_t rad) {
        ring_profile(entries, rad, wave_cycles(rad, setting, b), double(strength));
    });
}

// Takes the angle of each pixel around the centre, looks up the outline there and adds it to the
// distance before reading the profile. A high outline value therefore reads further out in the
// table, which pulls the shape's edge inwards at that angle.
void stamp_blob(const Block &b, const Profile &profile, int64_t cx, int64_t cy, int64_t bw,
                int64_t bh, int64_t o, int32_t wobble, const uint8_t *outline, int64_t t) {
    if (o == 0)
        return;
    const double pi = engine_pi();
    // Wobble acts as a rotation in degrees: 45 gives pi / 4, which turns the whole outline around
    // the centre.
    double beta = pi / 4 * wobble / 45;
    if (std::fabs(beta) < kEpsilon)
        beta = wobble < 0 ? -kEpsilon : kEpsilon;
    const double sinB = std::sin(beta), cosB = std::cos(beta);
    for_box(b, cx, cy, bw, bh, [&](int64_t col, int64_t row) {
        const double dx = double(col - cx), dy = double(row - cy), r = std::hypot(dx, dy);
        double theta = 0;
        // At the centre itself r is 0 and the division below would fail, so the angle stays 0.
        if (r >= kEpsilon) {
            // Rounding can push the cosine just past 1, where acos returns NaN; the clamp prevents
            // that.
            double u = std::clamp((dy * sinB + dx * cosB) / r, -1.0, 1.0);
            theta = std::acos(u);
            // acos covers only half a turn; the sign of the cross product tells which side the
            // pixel is on and extends the angle to a full turn.
            if (dy * cosB - dx * sinB < 0)
                theta = 2 * pi - theta;
            if (std::fabs(theta - 2 * pi) < kEpsilon)
                theta = 0;
        }
        // With t = 100, half a turn reads entry 50; an angle just below a full turn rounds to 100
        // and wraps to entry 0.
        int64_t k = trunc64(double(t) * theta / (2 * pi) + 0.5) % t;
        double s = outline[3 * k];
        // Adds between 0 and o - 1 entries to the distance, which is why the blob profile is 2 * o
        // entries long.
        double U = s * double(o - 1) / 255 + r;
        uint8_t *p = b.at(col, row);
        *p = std::max(*p, profile.at(U));
    });
}

// The largest distance from the centre to a corner of the block, each rounded.
int64_t farthest_corner(const Block &b, int64_t cx, int64_t cy) {
    int64_t m = 0;
    for (int64_t x : {int64_t(0), int64_t(b.w)})
        for (int64_t y : {int64_t(0), int64_t(b.h)})
            m = std::max(m, trunc64(std::hypot(double(x - cx), double(y - cy)) + 0.5));
    return m;
}

// A centre map: a table of M + 1 entries (M the farthest corner) built by `build`, then
// mapped over the block by distance.
template <typename Build>
void with_radial_table(const Block &b, int64_t cx, int64_t cy, Build build) {
    // RadialMap mirrors both axes, but its offsets still lie within the block's corners, so this
    // size covers them: a 30 x 40 block with its centre at 0, 0 needs 51 entries.
    const int64_t n = farthest_corner(b, cx, cy) + 1;
    Scratch table(3ull * uint64_t(n));
    if (!table || b.empty())
        return;
    build(Block{table.data(), 0, int32_t(n), 1});
    RadialMap(b, {table.data(), n}, cx, cy);
}

} // namespace

uint8_t Profile::at(double x) const {
    if (n <= 0)
        return 0;
    double fi = std::floor(x);
    int64_t i = fi < 0 ? 0 : trunc64(fi);
    auto entry = [&](int64_t j) -> double { return entries[3 * std::clamp<int64_t>(j, 0, n - 1)]; };
    // Weights the two neighbours by closeness: x = 2.25 between entries of 100 and 200 gives 0.25
    // * 200 + 0.75 * 100 = 125. Past the end both indices clamp to the last entry, which comes
    // back unchanged.
    return store_byte((x - double(i)) * entry(i + 1) + (double(i) + 1 - x) * entry(i));
}

// Overlapping stamps add up towards 255 and do not darken a pixel: l = 128 over 100 gives 178, and
// l = 0 leaves the pixel as it is.
void StampDiscScreen(const Block &b, const Profile &table, int64_t cx, int64_t cy, int64_t boxW,
                     int64_t boxH) {
    for_box(b, cx, cy, boxW, boxH, [&](int64_t col, int64_t row) {
        uint32_t l = table.at(std::hypot(double(col - cx), double(row - cy)));
        uint8_t *p = b.at(col, row);
        *p = uint8_t((2 * ((255 - l) * *p + l * 255) + 255) / 510);
    });
}

void StampDiscMax(const Block &b, const Profile &table, int64_t cx, int64_t cy, int64_t boxW,
                  int64_t boxH) {
    for_box(b, cx, cy, boxW, boxH, [&](int64_t col, int64_t row) {
        uint8_t l = table.at(std::hypot(double(col - cx), double(row - cy)));
        uint8_t *p = b.at(col, row);
        *p = std::max(*p, l);
    });
}

void DiscScatterScreen(const Block &b, uint32_t count, int64_t boxW, int64_t boxH,
                       int64_t strength) {
    disc_scatter(b, count, boxW, boxH, strength, Blend::Screen);
}

void DiscScatterMax(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, int64_t strength) {
    disc_scatter(b, count, boxW, boxH, strength, Blend::Max);
}

void EllipseScatterScreen(const Block &b, uint32_t count, int64_t boxW, int64_t boxH,
                          int64_t strength, uint32_t setting) {
    ellipse_scatter(b, count, boxW, boxH, strength, setting, Blend::Screen);
}

void EllipseScatterMax(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, int64_t strength,
                       uint32_t setting) {
    ellipse_scatter(b, count, boxW, boxH, clamp64(strength, -100, 100), setting, Blend::Max);
}

void BlobScatter(const Block &b, uint32_t count, int64_t sx, int64_t sy, BlobSettings s) {
    const int64_t o = table_size(sx);
    // About one outline entry per pixel along a circle whose diameter is the box diagonal: 30 x 40
    // gives 157 + 2 = 159.
    const int64_t t = trunc64(engine_pi() * std::hypot(double(sx), double(sy)) + 0.5) + 2;
    Scratch scratch(6ull * uint64_t(o) + 3ull * uint64_t(t));
    if (!scratch || b.empty())
        return;
    // One allocation holds both tables: 2 * o profile entries of 3 bytes, then t outline entries.
    uint8_t *profile = scratch.data(), *outline = profile + 6 * o;
    const int32_t phase = clamp_percent(s.phase);
    const uint32_t v = uint32_t(NextRandom());
    SeedRandom(v);
    const int64_t rad = std::min(sx / 2, 2 * o);
    ring_profile(Block{profile, 0, int32_t(rad), 1}, rad, wave_cycles(rad, s.frequency, b), phase);
    const Block line{outline, 0, int32_t(t), 1};
    const Profile table{profile, 2 * o};
    for (uint32_t i = 0; i < count; ++i) {
        FractalLine(outline, uint32_t(t), 1000, 500, 500);
        MirrorBlend(line);
        // The default contrast of 100 becomes an adjustment of 0.
        ContrastChannel(line, 0, wadd(s.contrast, -100));
        // Reseeding here ties the centre of blob i to v + i + 1, however many values its outline
        // took. The next outline continues from this state, so the order of these steps shapes the
        // result.
        SeedRandom(v + i + 1);
        int64_t cx, cy;
        random_centre(b, cx, cy);
        stamp_blob(b, table, cx, cy, sx, sy, o, s.wobble, outline, t);
    }
}

void RadialMap(const Block &b, const Profile &table, int64_t cx, int64_t cy) {
    for (int64_t row = 0; row < b.h; ++row)
        for (int64_t col = 0; col < b.w; ++col)
            *b.at(col, row) =
                table.at(std::hypot(double((b.w - 1 - col) - cx), double((b.h - 1 - row) - cy)));
}

void ConcentricWaves(const Block &b, int64_t cx, int64_t cy, int32_t phase, uint32_t frequency) {
    with_radial_table(b, cx, cy, [&](const Block &entries) {
        // The same phase rule as in ring_profile, but without the ramp, so the rings do not fade
        // towards the corners.
        const double cyc = wave_cycles(entries.w, frequency, b), period = entries.w / cyc;
        SinWave(entries, cyc, clamp_percent(phase) * 0.01 * period * 0.5 + period * 0.25);
    });
}

void RadialFractal(const Block &b, int64_t cx, int64_t cy, uint32_t levels, uint32_t decay) {
    with_radial_table(b, cx, cy, [&](const Block &entries) {
        FractalLine(entries.bits, uint32_t(entries.w), levels, decay, 500);
        NormaliseChannel(entries);
    });
}

void RadialFractalWaves(const Block &b, int64_t cx, int64_t cy, int32_t phase, uint32_t frequency,
                        uint32_t strength) {
    with_radial_table(b, cx, cy, [&](const Block &entries) {
        // Starting one byte in puts the fractal in channel 1, leaving channel 0 for the wave it
        // modulates; it must be complete before ModulatedSinWave reads it.
        FractalLine(entries.bits + 1, uint32_t(entries.w), 1000, 500, 500);
        NormaliseChannel(entries.channel(1));
        const double cyc = wave_cycles(entries.w, frequency, b), period = entries.w / cyc;
        ModulatedSinWave(entries, entries.channel(1), cyc,
                         clamp_percent(phase) * 0.01 * period * 0.5 + period * 0.25,
                         std::min<uint32_t>(strength, 100));
    });
}

} // namespace texmill
