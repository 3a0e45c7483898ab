// Midpoint-displacement fractals: seeding, displacement levels and the lattice map.
#include "texmill/fractal.h"

#include <cmath>
#include <vector>

#include "texmill/arith.h"
#include "texmill/random.h"
#include "texmill/scratch.h"

namespace texmill {

namespace {

// Lattice points addressed by (row, column); in mapped mode each coordinate goes through the
// lattice map, so several lattice points may share a pixel (the later write wins).
class Lattice {
public:
    // L_ must stay declared before scratch_, because members are initialised in declaration order
    // and the scratch size reads L_. A size that is already 2^k + 1, such as 5, asks for no map
    // memory; 6 is raised to 9 points and needs a map.
    Lattice(uint8_t *bits, ptrdiff_t stride, uint32_t n)
        : bits_(bits), stride_(stride), L_(LatticeSize(n)),
          scratch_(L_ != n ? uint64_t(n) + 5ull * L_ : 0) {
        if (L_ == n) {
            usable_ = true;
            return;
        }
        // Without memory for the map usable_ stays false, and the generators return before they
        // write a pixel.
        if (!scratch_)
            return;
        usable_ = true;
        // The map is held in the scratch block as one 32-bit pixel index per lattice point.
        idx_ = reinterpret_cast<int32_t *>(scratch_.data());
        FillLatticeMap(n, L_, idx_);
    }

    bool usable() const { return usable_; }
    bool mapped() const { return idx_ != nullptr; }
    int64_t size() const { return L_; }
    int64_t last() const { return int64_t(L_) - 1; }
    // Pixels are 3 bytes apart and the result points at channel 0, so callers add the channel
    // offset. With a stride of 0 all rows fall on the same entries, which is how FractalLine runs
    // on a square lattice.
    uint8_t *at(int64_t y, int64_t x) const { return bits_ + map(y) * stride_ + map(x) * 3; }

private:
    int64_t map(int64_t j) const { return idx_ ? idx_[j] : j; }

    uint8_t *bits_;
    ptrdiff_t stride_;
    uint32_t L_;
    Scratch scratch_;
    int32_t *idx_ = nullptr;
    bool usable_ = false;
};

// A displacement pair: the positive and negative range, as integers and as reals.
struct Amp {
    double posR = 0, negR = 0;
    int32_t pos = 0, neg = 0;

    // Splits a total range of 255 between the two directions: pos is 255 * bias / 1000 rounded,
    // and neg takes the remainder, so rounding cannot change the sum. A per mille value of 500
    // gives 256000 / 2000 = 128 up and 127 down.
    static Amp from_bias(uint32_t bias) {
        Amp a;
        a.pos = int32_t((510 * per_mille(bias) + 1000) / 2000);
        a.neg = 255 - a.pos;
        a.posR = a.pos;
        a.negR = a.neg;
        return a;
    }
    // The reals carry the range from level to level and the integers are only rounded copies, so
    // rounding errors do not add up. With f = 0.5, 127 goes to 63.5 (used as 64) and then to 31.75
    // (used as 32).
    void decay(double f) {
        posR = posR * f;
        negR = negR * f;
        pos = int32_t(trunc64(posR + 0.5));
        neg = int32_t(trunc64(negR + 0.5));
    }
};

// A larger setting shrinks the range faster: 0 keeps it as it is, 1000 removes it after the first
// level.
double decay_factor(uint32_t d) {
    return (1000 - per_mille(d)) * 0.001;
}

// The pair of a centre point: the rounded mean of two pairs' reals.
Amp mean_pair(const Amp &a, const Amp &b) {
    // Only the integers of the result are filled in; posR and negR stay 0. The pair must be
    // computed again from its two sources at each level, since calling decay on it would clear it.
    Amp m;
    m.pos = int32_t(trunc64(((a.posR + b.posR) * 2 + 2) * 0.25));
    m.neg = int32_t(trunc64(((a.negR + b.negR) * 2 + 2) * 0.25));
    return m;
}

// Picks a value from avg - neg to avg + pos and limits it to a byte. With avg 100, pos 3 and neg 2
// the modulus is 6, a non-negative draw gives an offset of 0 to 5, and the result is 98 to 103.
// One number is drawn even when the range is empty, so the settings do not shift the random
// sequence for later points.
uint8_t displace(int64_t avg, const Amp &a) {
    int32_t r = NextRandom();
    int64_t modulus = int64_t(a.pos) + a.neg + 1;
    int64_t offset;
    // CornerFractal takes unclamped factors, so the sum can outgrow 32 bits, turn negative or hit
    // 0. A remainder by 0 is undefined, hence the separate case.
    if (modulus > 0 && modulus <= INT32_MAX)
        offset = r % int32_t(modulus); // the common case, in 32 bits
    else
        offset = modulus == 0 ? 0 : r % modulus;
    return clamp_byte(avg + offset - a.neg);
}

int64_t avg2(int64_t a, int64_t b) {
    return (a + b + 1) / 2;
}
// Adds half the divisor before dividing, as the other averages do: 1, 2 and 2 give (10 + 3) / 6 =
// 2.
int64_t avg3(int64_t a, int64_t b, int64_t e) {
    return (2 * (a + b + e) + 3) / 6;
}
int64_t avg4(int64_t a, int64_t b, int64_t e, int64_t g) {
    return (a + b + e + g + 2) / 4;
}

// One channel of a generator: its byte offset in the pixel and its pairs.
struct Channel {
    int offset = 0;
    // The edge fractal uses p1 for row midpoints and p2 for column midpoints. The grid uses p1 for
    // all edge midpoints, so there p2 acts only through centre.
    Amp p1, p2;
    double f1 = 0, f2 = 0;
    Amp centre; // the pair of cell centres, the mean of p2 and p1 at the current level
};

Channel make_channel(int offset, const FractalChannel &s) {
    Channel c{offset,
              Amp::from_bias(s.bias1),
              Amp::from_bias(s.bias2),
              decay_factor(s.decay1),
              decay_factor(s.decay2),
              {}};
    // The first level runs before any decay, so the centre pair has to be ready here.
    c.centre = mean_pair(c.p2, c.p1);
    return c;
}

// The channels of a mono (offset 0) or colour (red, green, blue) generator.
struct Channels {
    Channel c[3];
    int count = 1;

    static Channels mono(const FractalChannel &s) {
        Channels ch;
        ch.c[0] = make_channel(0, s);
        return ch;
    }
    // Pixels store blue, green, red, so red (i = 0) lies at byte 2. The array order also fixes the
    // order in which the channels draw random numbers.
    static Channels colour(const FractalChannel (&rgb)[3]) {
        Channels ch;
        ch.count = 3;
        for (int i = 0; i < 3; ++i)
            ch.c[i] = make_channel(2 - i, rgb[i]);
        return ch;
    }
    void decay() {
        for (int i = 0; i < count; ++i) {
            c[i].p1.decay(c[i].f1);
            c[i].p2.decay(c[i].f2);
            // This comes last because it needs the reals of p1 and p2 as already decayed for the
            // next level.
            c[i].centre = mean_pair(c[i].p2, c[i].p1);
        }
    }
};

// Writes a random byte into every channel of a lattice point (red, green, blue for colour).
void seed_point(const Lattice &lat, const Channels &ch, int64_t y, int64_t x) {
    uint8_t *p = lat.at(y, x);
    for (int i = 0; i < ch.count; ++i)
        p[ch.c[i].offset] = RandomByte();
}

// Random values at the lattice points coarser than the first displacement step; the generator
// then restarts from the value taken first, whatever the seeding took.
void seed_lattice(const Lattice &lat, const Channels &ch, uint32_t s0, bool line) {
    int32_t e = NextRandom();
    seed_point(lat, ch, 0, 0);
    const int64_t L = lat.size();
    // The first round has h = last(), which together with (0, 0) covers the four corners. The last
    // round has d = 2 * s0, so the multiples of s0 are filled and nothing finer: with 9 points and
    // s0 = 4, d runs 16, 8 and seeds coordinates 0, 4 and 8. The first displacement level reads
    // exactly these points.
    for (int64_t d = 2 * lat.last(); d > s0; d /= 2) {
        int64_t h = d / 2;
        // A mapped line seeds row 0 alone. An unmapped line takes the full walk below, where the
        // stride of 0 sends all rows to the same entries and the last write stands. Merging the
        // two branches would change which random bytes remain.
        if (line && lat.mapped()) {
            for (int64_t x = h; x < L; x += d)
                seed_point(lat, ch, 0, x);
            continue;
        }
        for (int64_t y = 0; y < L; y += d) {
            for (int64_t x = h; x < L; x += d)
                seed_point(lat, ch, y, x);
            for (int64_t x = h; x < L; x += d)
                seed_point(lat, ch, x, y);
            // These are the cell centres; the check skips the last row, below which there is no
            // cell.
            if (h + y < L)
                for (int64_t x = h; x < L; x += d)
                    seed_point(lat, ch, h + y, x);
        }
    }
    SeedRandom(uint32_t(e));
}

// Displaces every channel of point (y, x) from an average of its neighbours; `avg` gets the
// channel offset, `pair` the channel.
template <typename Avg, typename Pair>
void displace_point(const Lattice &lat, Channels &ch, int64_t y, int64_t x, Avg avg, Pair pair) {
    for (int i = 0; i < ch.count; ++i) {
        int off = ch.c[i].offset;
        uint8_t v = displace(avg(off), pair(ch.c[i]));
        lat.at(y, x)[off] = v;
    }
}

// The three passes of one level of the edge fractal: rows, columns, then cell centres.
template <typename Row, typename Col, typename Centre>
void edge_passes(const Lattice &lat, Channels &ch, int64_t s, Row rowPair, Col colPair,
                 Centre centrePair) {
    // With 9 points and s = 8 there is one cell: the row pass writes (0, 4) and (8, 4), the column
    // pass (4, 0) and (4, 8), and the centre pass averages these four into (4, 4). The centre pass
    // must therefore run last.
    const int64_t L = lat.size(), h = s / 2, count = lat.last() / s;
    auto v = [&](int64_t y, int64_t x, int off) -> int64_t { return lat.at(y, x)[off]; };
    for (int64_t y = 0; y < L; y += s)
        for (int64_t i = 0; i < count; ++i)
            displace_point(
                lat, ch, y, i * s + h,
                [&](int o) { return avg2(v(y, i * s, o), v(y, (i + 1) * s, o)); }, rowPair);
    for (int64_t x = 0; x < L; x += s)
        for (int64_t i = 0; i < count; ++i)
            displace_point(
                lat, ch, i * s + h, x,
                [&](int o) { return avg2(v(i * s, x, o), v((i + 1) * s, x, o)); }, colPair);
    for (int64_t i = 0; i < count; ++i)
        for (int64_t j = 0; j < count; ++j)
            displace_point(
                lat, ch, i * s + h, j * s + h,
                [&](int o) {
                    return avg4(v(i * s + h, j * s, o), v(i * s, j * s + h, o),
                                v((i + 1) * s, j * s + h, o), v(i * s + h, (j + 1) * s, o));
                },
                centrePair);
}

// Seeds the lattice of a square and runs `levels_from(lat, s0)` for the displacement.
template <typename Displace>
void seeded_square(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels, Channels &ch,
                   Displace displace_levels) {
    // The check must come before the lattice is built, since LatticeSize computes n - 1 in
    // unsigned arithmetic and 0 would wrap round.
    if (n < 3)
        return;
    Lattice lat(bits, stride, n);
    if (!lat.usable())
        return;
    uint32_t s0 = FractalSteps(uint32_t(lat.size()), levels);
    seed_lattice(lat, ch, s0, false);
    displace_levels(lat, int64_t(s0));
}

void edge_levels(const Lattice &lat, Channels &ch, int64_t s0);

// ch is taken by value, so the levels can decay it in place without touching the caller's
// settings.
void edge_fractal(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels, Channels ch) {
    seeded_square(bits, stride, n, levels, ch,
                  [&](const Lattice &lat, int64_t s0) { edge_levels(lat, ch, s0); });
}

void edge_levels(const Lattice &lat, Channels &ch, int64_t s0) {
    // The step halves from s0 down to 2. With s0 = 1 no level runs and the random seeding is the
    // result.
    for (int64_t s = s0; s > 1; s /= 2) {
        edge_passes(
            lat, ch, s, [](Channel &c) -> const Amp & { return c.p1; },
            [](Channel &c) -> const Amp & { return c.p2; },
            [](Channel &c) -> const Amp & { return c.centre; });
        ch.decay();
    }
}

void grid_levels(const Lattice &lat, Channels &ch, int64_t s0);

void fractal_grid(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels, Channels ch) {
    seeded_square(bits, stride, n, levels, ch,
                  [&](const Lattice &lat, int64_t s0) { grid_levels(lat, ch, s0); });
}

void grid_levels(const Lattice &lat, Channels &ch, int64_t s0) {
    const int64_t M = lat.last();
    auto v = [&](int64_t y, int64_t x, int off) -> int64_t { return lat.at(y, x)[off]; };
    auto D = [](Channel &c) -> const Amp & { return c.p1; };
    // Centres come first because the edge midpoints around them read them. Within a level the edge
    // midpoints do not use one another as neighbours.
    for (int64_t s = s0; s >= 2; s /= 2) {
        const int64_t h = s / 2, count = M / s;
        // Square step: cell centres from the four corners.
        for (int64_t i = 0; i < count; ++i)
            for (int64_t j = 0; j < count; ++j)
                displace_point(
                    lat, ch, i * s + h, j * s + h,
                    [&](int o) {
                        return avg4(v((i + 1) * s, j * s, o), v(i * s, j * s, o),
                                    v((i + 1) * s, (j + 1) * s, o), v(i * s, (j + 1) * s, o));
                    },
                    [](Channel &c) -> const Amp & { return c.centre; });
        // Border diamonds: left, right, last row, first row.
        for (int64_t j = 0; j < count; ++j) {
            // A midpoint on the border has a cell centre on one side only, so it averages three
            // points: the two corners of its edge and that centre.
            const int64_t a = j * s, b = (j + 1) * s, m = j * s + h;
            displace_point(
                lat, ch, m, 0, [&](int o) { return avg3(v(a, 0, o), v(b, 0, o), v(m, h, o)); }, D);
            displace_point(
                lat, ch, m, M, [&](int o) { return avg3(v(a, M, o), v(b, M, o), v(m, M - h, o)); },
                D);
            displace_point(
                lat, ch, M, m, [&](int o) { return avg3(v(M, a, o), v(M, b, o), v(M - h, m, o)); },
                D);
            displace_point(
                lat, ch, 0, m, [&](int o) { return avg3(v(0, a, o), v(0, b, o), v(h, m, o)); }, D);
        }
        // Interior vertical edges, then interior horizontal edges.
        for (int64_t k = 0; k < count; ++k)
            for (int64_t i = 1; i < count; ++i)
                displace_point(
                    lat, ch, k * s + h, i * s,
                    [&](int o) {
                        // The neighbours are the left centre, lower corner, right centre and upper
                        // corner. i starts at 1 because the border columns are already done; with
                        // one cell per side neither interior loop writes anything.
                        return avg4(v(k * s + h, i * s - h, o), v((k + 1) * s, i * s, o),
                                    v(k * s + h, i * s + h, o), v(k * s, i * s, o));
                    },
                    D);
        for (int64_t i = 1; i < count; ++i)
            for (int64_t j = 0; j < count; ++j)
                displace_point(
                    lat, ch, i * s, j * s + h,
                    [&](int o) {
                        return avg4(v(i * s, j * s, o), v(i * s - h, j * s + h, o),
                                    v(i * s + h, j * s + h, o), v(i * s, (j + 1) * s, o));
                    },
                    D);
        ch.decay();
    }
}

} // namespace

// Doubles p until it reaches x, so 5 gives 8 and 8 stays 8; 0 and 1 both give 1. x may be at most
// 2^31, the largest power of two that p can hold.
uint32_t NextPow2(uint32_t x) {
    uint32_t p = 1;
    while (p < x)
        p <<= 1;
    return p;
}

uint32_t LatticeSize(uint32_t n) {
    return NextPow2(n - 1) + 1;
}

// Scales j from 0..M to 0..n - 1 and rounds to the nearest pixel: for n = 6 and L = 9 the map is 0
// 1 1 2 3 3 4 4 5. M is at least n - 1, so neighbouring entries differ by at most 1, no pixel is
// left out, and the ends map to pixels 0 and n - 1. idx needs room for L entries.
void FillLatticeMap(uint32_t n, uint32_t L, int32_t *idx) {
    const int64_t M = int64_t(L) - 1;
    for (int64_t j = 0; j <= M; ++j)
        idx[j] = int32_t((2 * j * (int64_t(n) - 1) + M) / (2 * M));
}

std::vector<int32_t> LatticeMap(uint32_t n) {
    std::vector<int32_t> idx(LatticeSize(n));
    FillLatticeMap(n, uint32_t(idx.size()), idx.data());
    return idx;
}

uint32_t FractalSteps(uint32_t L, uint32_t levels) {
    // e is the number of halvings from L - 1 down to 1; the 0.5 is there because a quotient of
    // logarithms can fall just short of a whole number.
    uint32_t e = uint32_t(trunc64(std::log(double(L - 1)) / std::log(2.0) + 0.5));
    // k is the rounded share of the levels left to random seeding. For L = 9, e is 3; levels = 500
    // gives k = 4000 / 2000 = 2 and a step of 2, so one displacement level runs. 1000 gives the
    // full step 8, and 0 gives step 1 and no level.
    uint32_t k = (2 * (1000 - per_mille(levels)) * e + 1000) / 2000;
    return 1u << (e - k);
}

void FractalLine(uint8_t *entries, uint32_t n, uint32_t levels, uint32_t decay, uint32_t bias) {
    if (n < 3)
        return;
    Lattice lat(entries, 0, n);
    if (!lat.usable())
        return;
    Channels ch = Channels::mono({decay, decay, bias, bias});
    uint32_t s0 = FractalSteps(uint32_t(lat.size()), levels);
    seed_lattice(lat, ch, s0, true);
    const int64_t count0 = lat.last();
    for (int64_t s = s0; s >= 2; s /= 2) {
        for (int64_t i = 0; i < count0 / s; ++i) {
            int64_t a = *lat.at(0, i * s), b = *lat.at(0, (i + 1) * s);
            *lat.at(0, i * s + s / 2) = displace(avg2(a, b), ch.c[0].p1);
        }
        // The line is displaced with p1 alone, so p2 and centre need no decay here.
        ch.c[0].p1.decay(ch.c[0].f1);
    }
}

void EdgeFractal(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                 FractalChannel settings) {
    edge_fractal(bits, stride, n, levels, Channels::mono(settings));
}

void EdgeFractalColour(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                       const FractalChannel (&rgb)[3]) {
    edge_fractal(bits, stride, n, levels, Channels::colour(rgb));
}

void FractalGrid(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                 FractalChannel settings) {
    fractal_grid(bits, stride, n, levels, Channels::mono(settings));
}

void FractalGridColour(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                       const FractalChannel (&rgb)[3]) {
    fractal_grid(bits, stride, n, levels, Channels::colour(rgb));
}

void CornerFractal(uint8_t *bits, ptrdiff_t stride, uint32_t n, const int32_t (&factors)[6],
                   const Rgb (&corners)[4]) {
    if (n < 3)
        return;
    Lattice lat(bits, stride, n);
    if (!lat.usable())
        return;
    const int64_t M = lat.last();
    const int64_t at[4][2] = {{0, 0}, {0, M}, {M, M}, {M, 0}};
    for (int i = 0; i < 4; ++i) {
        uint8_t *p = lat.at(at[i][0], at[i][1]);
        p[0] = corners[i].b;
        p[1] = corners[i].g;
        p[2] = corners[i].r;
    }
    // One pair per channel (held in p1), starting at 255 both ways.
    Channels ch;
    ch.count = 3;
    for (int i = 0; i < 3; ++i) {
        ch.c[i].offset = 2 - i;
        ch.c[i].p1 = {255.0, 255.0, 255, 255};
    }
    // All three passes share p1, so p2 and centre of these channels are never filled.
    auto one = [](Channel &c) -> const Amp & { return c.p1; };
    // The corner colours replace the random seeding, so the levels start at the full step M, and
    // the generator goes on from its current state.
    for (int64_t s = M; s >= 2; s /= 2) {
        edge_passes(lat, ch, s, one, one, one);
        for (int i = 0; i < 3; ++i) {
            Amp &a = ch.c[i].p1;
            // Unlike in Amp::decay, the integers are cut off and not rounded: with a factor of
            // 500, 255 becomes 127 and then 63. A factor above 1000 widens the range at each
            // level.
            a.negR = a.negR * (factors[i] / 1000.0);
            a.posR = a.posR * (factors[3 + i] / 1000.0);
            a.pos = int32_t(trunc64(a.posR));
            a.neg = int32_t(trunc64(a.negR));
        }
    }
}

void FractalBlend(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint8_t strength) {
    if (n < 3)
        return;
    Lattice lat(bits, stride, n);
    if (!lat.usable())
        return;
    const int64_t L = lat.size(), M = lat.last();
    // The largest strength, 255, gives 8355, which fits 16 bits. t halves along with the step, so
    // the old pixels count less at finer levels; with 0 the result is a plain interpolation
    // between the corner pixels.
    int16_t t = int16_t(32767 * int32_t(strength) / 1000);
    for (int64_t s = M; s > 1; s /= 2, t = int16_t(t / 2)) {
        const int64_t h = s / 2;
        for (int64_t y = 0; y < L; y += s)
            for (int64_t x = 0; x < L; x += s)
                for (int c = 2; c >= 0; --c) {
                    auto v = [&](int64_t yy, int64_t xx) -> int64_t { return lat.at(yy, xx)[c]; };
                    // This is the rounded mean of a and b plus t * (2p - 255) / 510, so the old
                    // value p pushes up when above mid-grey and down when below. For a = b = 100,
                    // p = 255 and t = 100 it is 153510 / 1020 = 150.
                    auto edge = [&](int64_t a, int64_t b, int64_t p) {
                        return clamp_byte((2 * (255 * (a + b + 1) + t * (2 * p - 255))) / 1020);
                    };
                    // The last column and row only close cells, so there is no midpoint beyond
                    // them.
                    if (x < M)
                        lat.at(y, x + h)[c] = edge(v(y, x), v(y, x + s), v(y, x + h));
                    if (y < M)
                        lat.at(y + h, x)[c] = edge(v(y, x), v(y + s, x), v(y + h, x));
                    if (x < M && y < M) {
                        int64_t sum = v(y, x) + v(y, x + s) + v(y + s, x) + v(y + s, x + s);
                        // The old centre has to be read before the write below replaces it. Its
                        // weight matches that of the edges: four values are summed instead of two,
                        // so the p term and the divisor double as well.
                        int64_t p = v(y + h, x + h);
                        lat.at(y + h, x + h)[c] =
                            clamp_byte((2 * (255 * (sum + 2) + t * (4 * p - 510))) / 2040);
                    }
                }
    }
}

} // namespace texmill
