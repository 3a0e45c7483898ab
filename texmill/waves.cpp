// Waves, edge composites, drift fields and the escape-time field.
#include "texmill/waves.h"

#include <algorithm>
#include <cmath>

#include "texmill/arith.h"
#include "texmill/fractal.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"
#include "texmill/scratch.h"

namespace texmill {

namespace {

// Fills channel 0 of pixel blocks with periodic waves, blends of four edge profiles, random drift
// and an escape-time count. The row and phase waves are thin callers of two templates that turn a
// value function into pixels. The edge composites build four one-row profiles in a scratch block,
// fill them with those same waves or with fractal lines, and let EdgeBlend mix them over the
// target. Composites and drift draw from one shared random generator, so the order of draws and
// reseedings decides the picture. An empty block or a failed scratch allocation ends a composite
// before it touches the pixels or the generator.
template <typename F>
void row_wave(const Block &b, double cycles, double phase, int64_t n, F value) {
    if (b.w <= 0 || b.h <= 0)
        return;
    const double twoPi = 2.0 * engine_pi(), length = double(n ? n : b.w);
    for (int32_t x = 0; x < b.w; ++x) {
        // The phase is counted in pixels, not radians: with length 100 and 1 cycle, a phase of 25
        // starts the wave a quarter turn in.
        double angle = (phase + x) * twoPi * cycles / length;
        *b.at(x, 0) = store_byte(value(angle));
    }
    for (int32_t y = 1; y < b.h; ++y)
        for (int32_t x = 0; x < b.w; ++x)
            *b.at(x, y) = *b.at(x, 0);
}

// f(s, a) for every pixel, s the source's channel 0, a a counter over the whole block.
template <typename F> void phase_wave(const Block &dest, const Block &src, F value) {
    // The counter is not reset per row. With a width of 100 and 1.5 cycles, row 1 starts at a =
    // 100, which is 3 pi, half a turn away from row 0; only whole cycle counts line the rows up.
    // The source must cover the size of the destination.
    int64_t a = 0;
    for (int32_t y = 0; y < dest.h; ++y)
        for (int32_t x = 0; x < dest.w; ++x, ++a)
            *dest.at(x, y) = store_byte(value(double(*src.at(x, y)), double(a)));
}

// The four edge profiles of a composite (and the fractal line where one is needed), in one
// zero-filled scratch block.
struct EdgeProfiles {
    // The blocks below point into this memory, so they are valid only as long as this object
    // lives.
    Scratch scratch;
    Block top, bottom, left, right, line;

    // An entry takes three bytes like a pixel, and top, bottom, left and right together need 6w +
    // 6h bytes. A 4 x 2 block takes 36 bytes, or 48 with the line.
    EdgeProfiles(const Block &b, bool withLine)
        : scratch(6ull * b.w + 6ull * b.h + (withLine ? 3ull * b.w : 0)) {
        if (!scratch)
            return;
        uint8_t *p = scratch.data();
        auto take = [&](int32_t n) {
            // A stride of 0 is enough because the profile has a single row. Its width is the edge
            // length, so a wave called with n = 0 spreads its cycles over the whole edge.
            Block e{p, 0, n, 1};
            p += 3 * int64_t(n);
            return e;
        };
        top = take(b.w);
        bottom = take(b.w);
        left = take(b.h);
        right = take(b.h);
        if (withLine)
            line = take(b.w);
    }
    explicit operator bool() const { return bool(scratch); }
    void blend(const Block &b) const { EdgeBlend(b, top.bits, right.bits, bottom.bits, left.bits); }
};

double clamped_frequency(uint32_t f) {
    return double(std::min<uint32_t>(f, 100));
}

using Wave = void (*)(const Block &, double, double, int64_t);

// WaveEdges and its variants: four wave profiles of random cycles around a base.
void wave_edges(const Block &b, double base, Wave bottom, Wave top, Wave left, Wave right) {
    if (b.empty())
        return;
    EdgeProfiles e(b, false);
    if (!e)
        return;
    // Reseeding from a drawn value makes the four cycle counts depend on that one value alone.
    SeedRandom(uint32_t(NextRandom()));
    // Adds -1 to +1 in steps of 0.002 to the base, with a new draw at each call. The calls below
    // must keep their order, or the edges swap their cycle counts.
    auto cycles = [&] { return base + (NextRandom() % 1001 - 500) * 0.002; };
    bottom(e.bottom, cycles(), 0, 0);
    top(e.top, cycles(), 0, 0);
    left(e.left, cycles(), 0, 0);
    right(e.right, cycles(), 0, 0);
    e.blend(b);
}

void fractal_profile(const Block &line, uint32_t decay) {
    // The line is reused between stages and still holds the previous profile, so it is cleared
    // first.
    FillChannel(line, 0);
    FractalLine(line.bits, uint32_t(line.w), 1000, decay, 500);
    NormaliseChannel(line);
}

// Drift: the value of a neighbour with its index clamped into the block.
struct Clamped {
    // Held by reference: the block must outlive this object.
    const Block &b;
    int64_t operator()(int64_t x, int64_t y) const {
        x = clamp64(x, 0, b.w - 1);
        y = clamp64(y, 0, b.h - 1);
        return *b.at(x, y);
    }
};

// Averages two neighbours with a jitter. For a = c = 100 the result is 99 when e1 + e2 is 0, 100
// for 1 or 2, and 101 for 3 or 4. Two neighbours of 255 can reach 256, hence the clamp.
uint8_t drift2(int64_t a, int64_t c) {
    int64_t e1 = NextRandom() % 3, e2 = NextRandom() % 3;
    return clamp_byte((2 * (e1 + e2 + a + c) - 2) / 4);
}

// The same for three neighbours, where the -3 centres the jitter: with all at 100, a jitter sum of
// 0 or 1 gives 99, 2 to 4 gives 100, and 5 or 6 gives 101.
uint8_t drift3(int64_t a, int64_t c, int64_t d) {
    int64_t e1 = NextRandom() % 3, e2 = NextRandom() % 3, e3 = NextRandom() % 3;
    return clamp_byte((2 * (e1 + e2 + e3 + a + c + d) - 3) / 6);
}

// Moves the value by -1, 0 or +1, held at the ends of the byte range.
uint8_t walk_step(int64_t v) {
    return clamp_byte(v + NextRandom() % 3 - 1);
}

// The drift fields in line coordinates: line u (a column, or a row when transposed) is
// computed from line u + 1, t running along the line. The last line is a random walk.
void drift(const Block &b, bool transposed) {
    if (b.empty())
        return;
    const Clamped clamped{b};
    const int64_t U = transposed ? b.h : b.w, V = transposed ? b.w : b.h;
    auto v = [&](int64_t u, int64_t t) { return transposed ? clamped(t, u) : clamped(u, t); };
    // Reads go through the clamping v, writes through the unclamped at, so the loops below must
    // keep u and t inside the block.
    auto at = [&](int64_t u, int64_t t) { return transposed ? b.at(t, u) : b.at(u, t); };
    *at(U - 1, V - 1) = RandomByte();
    for (int64_t t = V - 2; t >= 0; --t)
        *at(U - 1, t) = walk_step(v(U - 1, t + 1));
    // Runs downwards because line u reads the finished line u + 1.
    for (int64_t u = U - 2; u >= 0; --u) {
        *at(u, V - 1) = drift2(v(u + 1, V - 2), v(u + 1, V - 1));
        for (int64_t t = V - 2; t >= 1; --t)
            *at(u, t) = drift3(v(u + 1, t - 1), v(u + 1, t), v(u + 1, t + 1));
        *at(u, 0) = drift2(v(u + 1, 1), v(u + 1, 0));
    }
}

} // namespace

// The value passed to store_byte runs from -0.5 to 254.5.
void CosWave(const Block &b, double cycles, double phase, int64_t n) {
    row_wave(b, cycles, phase, n, [](double a) { return std::cos(a) * 127.5 + 127; });
}
void SinWave(const Block &b, double cycles, double phase, int64_t n) {
    row_wave(b, cycles, phase, n, [](double a) { return std::sin(a) * 127.5 + 127; });
}
// The absolute value halves the period, so one cycle shows two humps.
void AbsCosWave(const Block &b, double cycles, double phase, int64_t n) {
    row_wave(b, cycles, phase, n, [](double a) { return std::fabs(std::cos(a)) * 255 + 0.5; });
}
void AbsSinWave(const Block &b, double cycles, double phase, int64_t n) {
    row_wave(b, cycles, phase, n, [](double a) { return std::fabs(std::sin(a)) * 255 + 0.5; });
}
// The tangent has no bound, so near its poles the value handed to store_byte lies far outside the
// byte range.
void TanWave(const Block &b, double cycles, double phase, int64_t n) {
    row_wave(b, cycles, phase, n, [](double a) { return std::tan(a) * 127.5 + 127; });
}

// A source value of 255 shifts the phase by pi, a full period of the absolute cosine, so sources 0
// and 255 give the same result.
void PhaseAbsCosWave(const Block &dest, const Block &src, double cycles) {
    const double pi = engine_pi(), k = 2 * pi * cycles / dest.w;
    phase_wave(dest, src,
               [&](double s, double a) { return std::fabs(std::cos(pi * s / 255 + k * a)) * 255; });
}

// Here a source of 255 shifts by half a period and so mirrors the wave around its middle value.
void PhaseSinWave(const Block &dest, const Block &src, double cycles) {
    const double pi = engine_pi(), k = 2 * pi * cycles / dest.w;
    phase_wave(dest, src,
               [&](double s, double a) { return std::sin(pi * s / 255 + k * a) * 127.5 + 127; });
}

void ModulatedSinWave(const Block &dest, const Block &src, double cycles, double phase,
                      uint32_t strength) {
    const double pi = engine_pi(), k = 2 * pi * cycles / dest.w;
    const double g = std::min<uint32_t>(strength, 100);
    phase_wave(dest, src, [&](double s, double a) {
        double c = phase + a;
        // The small factor equals 1 / (255 * 100): a source of 255 at strength 100 shifts the wave
        // by one full turn, at strength 50 by half a turn.
        return std::sin(2 * pi * s * g * 0.000039215686274509805 + k * c) * 127.5 + 127;
    });
}

void OffsetCosWave(const Block &b, int32_t amplitude, int32_t offset, double cycles) {
    const double k = 2 * engine_pi() * cycles / b.w;
    // Integer division cuts towards zero: offset 50 gives 100 / 200 = 0, offset 0 gives -127 and
    // offset 100 gives 128. With offset 50 and amplitude 100 the wave runs from -0.5 to 254.5
    // before truncation.
    const int64_t f = (510 * int64_t(offset) - 25400) / 200;
    for (int32_t y = 0; y < b.h; ++y)
        for (int32_t x = 0; x < b.w; ++x) {
            double v = double(f) + amplitude * std::cos(x * k) * 1.275 + 127;
            *b.at(x, y) = clamp_byte(trunc64(v));
        }
}

void EdgeBlend(const Block &b, const uint8_t *T, const uint8_t *R, const uint8_t *B,
               const uint8_t *L) {
    const int64_t W = b.w, H = b.h;
    for (int64_t y = 0; y < H; ++y)
        for (int64_t x = 0; x < W; ++x) {
            // Half a left-right mix plus half a top-bottom mix, in integers; the lone H adds one
            // half for rounding. The weights sum to W - 1 and H - 1 but are divided by W and H: in
            // a 100 x 100 block with all edges at 200, v / 40000 is 198.5, stored as 198. The
            // quotient stays below 256, so the cast loses nothing.
            int64_t v = 2 * H * ((W - 1 - x) * L[3 * y] + x * R[3 * y]) +
                        2 * W * (H + (H - 1 - y) * T[3 * x] + y * B[3 * x]);
            *b.at(x, y) = uint8_t(v / (4 * W * H));
        }
}

void WaveEdges(const Block &b, uint32_t frequency) {
    // The base is a number of cycles: frequency 100 gives about 6.28 and frequency 0 leaves only
    // the random part.
    double base = 2 * engine_pi() * clamped_frequency(frequency) / 100;
    wave_edges(b, base, SinWave, SinWave, SinWave, SinWave);
}

void WaveEdgesTan(const Block &b, uint32_t frequency) {
    double base = engine_pi() * clamped_frequency(frequency) / 100;
    wave_edges(b, base, TanWave, SinWave, SinWave, CosWave);
}

void WaveEdgesMixed(const Block &b, uint32_t frequency) {
    // The frequency is not capped here: 200 gives about 6.28 cycles and larger values go on
    // rising.
    double base = engine_pi() * double(frequency) / 100;
    wave_edges(b, base, SinWave, CosWave, TanWave, SinWave);
}

// The fractal edge composites: profiles from fractal lines, each stage reseeded from one
// value taken first; `stages(e, seed)` fills the four profiles, then they are blended.
template <typename Stages> bool fractal_edges(const Block &b, Stages stages) {
    // Returns true only when the blend was done, so a caller can skip work that follows it. The
    // stages reseed with seed + 1 and seed + 2, which keeps each one independent of how many draws
    // the one before it used.
    if (b.empty())
        return false;
    EdgeProfiles e(b, true);
    if (!e)
        return false;
    uint32_t seed = uint32_t(NextRandom());
    SeedRandom(seed);
    stages(e, seed);
    e.blend(b);
    return true;
}

void FractalWaveEdges(const Block &b, uint32_t frequency) {
    bool blended = fractal_edges(b, [&](const EdgeProfiles &e, uint32_t seed) {
        fractal_profile(e.line, 500);
        double base = 4 * engine_pi() * clamped_frequency(frequency) / 100;
        // The top edge gets half the cycles of the bottom one: about 6.28 against 12.57 at
        // frequency 100.
        PhaseSinWave(e.top, e.line, base / 2);
        SeedRandom(seed + 1);
        fractal_profile(e.line, 500);
        PhaseSinWave(e.bottom, e.line, base);
        SeedRandom(seed + 2);
        FillChannel(e.left, RandomByte());
        FillChannel(e.right, RandomByte());
    });
    // Without a blend the block keeps its old pixels and must not be stretched.
    if (blended)
        NormaliseChannel(b);
}

void FractalPhaseEdges(const Block &b, uint32_t frequency) {
    fractal_edges(b, [&](const EdgeProfiles &e, uint32_t seed) {
        fractal_profile(e.line, 750);
        double base = engine_pi() * clamped_frequency(frequency) / 100;
        // The bottom edge must be finished before the line is overwritten by the second fractal
        // below.
        PhaseAbsCosWave(e.bottom, e.line, base);
        SinWave(e.top, 1.5 * base, 0);
        SeedRandom(seed + 1);
        fractal_profile(e.line, 500);
        BlendChannel0(850, e.top, e.line, e.top);
        SeedRandom(seed + 2);
        // The side edges take 0.5, 0.6 or 0.7 cycles, independent of the frequency.
        SinWave(e.left, (NextRandom() % 3 + 5) * 0.1, 0);
        SinWave(e.right, (NextRandom() % 3 + 5) * 0.1, 0);
    });
}

void DiamondComposite(const Block &b, uint32_t roughness) {
    // The grid covers the square of side max(W, H): only a square block holds it.
    if (b.empty() || b.w != b.h)
        return;
    // The composite reserves its edge scratch and does nothing when that fails.
    Scratch unused(6ull * b.w + 6ull * b.h);
    if (!unused)
        return;
    // The cap keeps the unsigned subtraction from wrapping: roughness 30 gives 700, and 100 or
    // more gives 0.
    uint32_t d = 1000 - 10 * std::min<uint32_t>(roughness, 100);
    FractalGrid(b.bits, b.stride, uint32_t(std::max(b.w, b.h)), 1000, {d, d, 500, 500});
    NormaliseChannel(b);
}

void DriftColumns(const Block &b) {
    // The random walk is the rightmost column, and the field grows leftwards from it.
    drift(b, false);
}

void DriftRows(const Block &b) {
    drift(b, true);
}

void EscapeTimeField(const Block &b, uint32_t iterations, int32_t a, int32_t bb, int32_t c,
                     int32_t d) {
    if (b.empty())
        return;
    const double A = 2.0 * clamp_percent(a) / 100, B = 2.0 * clamp_percent(bb) / 100;
    const double C = 2.0 * clamp_percent(c) / 100, D = 2.0 * clamp_percent(d) / 100;
    // One scale for both axes keeps the proportions: in a 200 x 100 block x covers nearly all of A
    // to B, but y only about half of C to D.
    const double m = std::max(b.w, b.h);
    const uint8_t N = uint8_t(std::min<uint32_t>(iterations, 100));
    Scratch rows(8ull * b.h);
    if (!rows)
        return;
    auto *cy = reinterpret_cast<double *>(rows.data());
    for (int32_t y = 0; y < b.h; ++y)
        cy[y] = C + y * (D - C) / m;
    // Every pixel is computed alone, so rows are walked in memory order.
    for (int32_t y = 0; y < b.h; ++y)
        for (int32_t x = 0; x < b.w; ++x) {
            const double cx = A + x * (B - A) / m;
            double X = 0, Y = 0, x2 = 0, y2 = 0;
            uint8_t k = N;
            // The sum tested comes from the squares of the previous pass, so the first pass always
            // runs if N is above 0. With N = 100, cx = 2 and a cy of 0, the second pass sets x2 to
            // 4 and the loop ends with k = 98. Points that never reach 2 end at 0.
            while (k > 0 && x2 + y2 < 2) {
                x2 = X * X;
                y2 = Y * Y;
                X = x2 - y2 + cx;
                Y = 2 * Y * X + cy[y];
                --k;
            }
            *b.at(x, y) = k;
        }
}

} // namespace texmill
