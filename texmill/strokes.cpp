// Strokes and crawls. Coordinates are 64-bit: a walk may leave the block and come back.
#include "texmill/strokes.h"

#include <algorithm>
#include <cstdlib>

#include "texmill/arith.h"
#include "texmill/random.h"

namespace texmill {

namespace {

// Draws random walks over a block in two styles. Strokes average their paint into the pixels and
// split into shorter branches by recursion; crawls overwrite pixels along a single path. The
// scatter and grid functions draw one base seed, then reseed with base, base + 1 and so on for
// each walk, so a walk does not depend on how many values earlier ones used. Within a walk the
// order of the draws is part of the result. Walks may leave the block: only pixels inside are
// painted, but the steps go on.
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
// Direction d steps by (kDx[d], kDy[d]). Neighbouring directions are 45 degrees apart, and & 7
// wraps a turn from 0 to -1 round to 7.
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

bool inside(const Block &b, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < b.w && y < b.h;
}

// A stroke's paint: a grey on channel 0 or a colour on all three channels.
struct Paint {
    int64_t c[3]; // channel 0, 1, 2
    int channels;

    void apply(uint8_t *p) const {
        // Averages with the pixel, halves rounded up: 100 and 51 give 76. Paint darker than the
        // pixel therefore darkens it.
        for (int i = 0; i < channels; ++i)
            p[i] = uint8_t((p[i] + c[i] + 1) / 2);
    }
    // Scales the paint value, not its share in the average, so with a factor below 1 branches get
    // darker, not more transparent.
    Paint weaker(double factor) const {
        Paint w = *this;
        for (int i = 0; i < channels; ++i)
            w.c[i] = BranchValue(c[i], factor);
        return w;
    }
};

// Walks len steps and starts a branch when the steps left equal o. With len = 10, o = 6 and factor
// 0.5, branches of 6, 3, 1 and 0 steps start as the walk runs down; o = len gives none.
void walk_stroke(const Block &b, uint64_t len, int32_t wander, int dir, int64_t x, int64_t y,
                 const Paint &paint, double factor) {
    uint64_t o = uint64_t(NextRandom()) % (len + 1);
    int32_t z = NextRandom();
    int32_t &depth = engine_state().walkDepth;
    // Checked after the two draws, so a refused walk still takes two random values. The depth
    // lives in the shared engine state, and a walk that runs must lower it again at its end.
    if (depth >= kMaxWalkDepth)
        return;
    ++depth;
    int64_t t = 0;
    const int64_t band = z % 15;
    for (uint64_t j = 0; j < len; ++j) {
        const uint64_t i = len - 1 - j;
        int u = NextRandom() % 3 - 1;
        t += u;
        int turn = u;
        // t sums the turns so far, and a turn that takes it out of the band is reversed. With band
        // = 9 and wander = 5 the limits for |t| are 2 and 7: from t = 0 a turn of +1 becomes -1
        // and t ends at -1.
        if (std::llabs(t) < band - 7 || std::llabs(t) > band + wander - 7) {
            turn = -u;
            t -= 2 * u;
        }
        dir = (dir + turn) & 7;
        x += kDx[dir];
        y += kDy[dir];
        if (inside(b, x, y))
            paint.apply(b.at(x, y));
        if (o == i) {
            // The branch draws from the same random sequence, so the rest of this walk depends on
            // it.
            walk_stroke(b, o, wander, dir, x, y, paint.weaker(factor), factor);
            o = uint64_t(factor * double(o));
        }
    }
    depth = std::max(0, depth - 1);
}

void order(uint8_t &lo, uint8_t &hi) {
    if (hi < lo)
        std::swap(lo, hi);
}

void order(uint32_t &lo, uint32_t &hi) {
    if (hi < lo)
        std::swap(lo, hi);
}

// Both ends are included. Needs lo <= hi, which callers ensure with order(): hi = lo - 1 would
// divide by zero.
uint8_t pick(uint8_t lo, uint8_t hi) {
    return uint8_t(lo + NextRandom() % (hi - lo + 1));
}

uint64_t pick_length(uint32_t lo, uint32_t hi) {
    // Computed in 64 bits, as the full range 0 to 2^32 - 1 would otherwise wrap the divisor to 0.
    return lo + uint64_t(NextRandom()) % (uint64_t(hi) - lo + 1);
}

// A stroke's start: y, x, dir and length, each from a new value, in this order.
struct Start {
    int64_t x, y;
    int dir;
    uint64_t len;
};

Start stroke_start(const Block &b, uint32_t lenMin, uint32_t lenMax) {
    Start s;
    // The block must not be empty, as its sizes are divisors; stroke_scatter checks this first.
    s.y = NextRandom() % b.h;
    s.x = NextRandom() % b.w;
    s.dir = NextRandom() & 7;
    s.len = pick_length(lenMin, lenMax);
    return s;
}

template <typename PaintOf>
void stroke_scatter(const Block &b, StrokeSettings s, PaintOf paint_of) {
    // Drawn before the empty check, so a call on an empty block still takes one random value.
    uint32_t base = uint32_t(NextRandom());
    order(s.lenMin, s.lenMax);
    if (b.empty())
        return;
    for (uint32_t n = 0; n < s.count; ++n, ++base) {
        SeedRandom(base);
        // Strokes draw their paint before the start, crawls after it; swapping them changes the
        // picture for a given seed.
        Paint paint = paint_of();
        Start st = stroke_start(b, s.lenMin, s.lenMax);
        walk_stroke(b, st.len, s.wander, st.dir, st.x, st.y, paint, s.factor);
    }
}

// Paints before it moves, so the start pixel is included, unlike in walk_stroke, which moves
// first.
void crawl(const Block &b, int64_t x, int64_t y, int dir, uint64_t len, const Paint &paint) {
    for (uint64_t n = 0; n < len; ++n) {
        if (inside(b, x, y))
            for (int i = 0; i < paint.channels; ++i)
                b.at(x, y)[i] = uint8_t(paint.c[i]);
        dir = (NextRandom() % 3 + dir - 1) & 7;
        x += kDx[dir];
        y += kDy[dir];
    }
}

// Crawl starts: x, y, dir, length; `paint_of` then takes what the paint needs.
template <typename PaintOf>
void crawl_scatter(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax,
                   PaintOf paint_of) {
    uint32_t base = uint32_t(NextRandom());
    order(lenMin, lenMax);
    if (b.empty())
        return;
    for (uint32_t n = 0; n < count; ++n, ++base) {
        SeedRandom(base);
        int64_t x = NextRandom() % b.w;
        int64_t y = NextRandom() % b.h;
        int dir = NextRandom() & 7;
        uint64_t len = pick_length(lenMin, lenMax);
        crawl(b, x, y, dir, len, paint_of());
    }
}

// Rounded mix in which u = 255 gives v1 and u = 0 gives v2: u = 51 between 200 and 100 gives 120.
uint8_t blend(uint8_t u, uint8_t v1, uint8_t v2) {
    return uint8_t((2 * ((255 - u) * v2 + u * v1) + 255) / 510);
}

void crawl_grid(const Block &b, uint32_t count, uint32_t cellX, uint32_t cellY,
                const Paint &paint) {
    // Cell sizes are percentages that shrink the grid as they grow: b.w = 200 and cellX = 80 give
    // DX = 4000, so columns start at 5, lie 20 apart and shift by 0 to 5 pixels.
    const uint32_t DX = (100u - cellX) * uint32_t(b.w), DY = (100u - cellY) * uint32_t(b.h);
    const uint64_t maxLen = std::max<uint32_t>(1, (DX / 400 + DY / 400) / 2);
    uint32_t base = uint32_t(NextRandom());
    // A zero step would keep the loops below from ending, as happens with a cell value of 100.
    if (DX / 200 == 0 || DY / 200 == 0 || b.empty())
        return;
    for (uint64_t y0 = DY / 800; y0 < uint64_t(b.h); y0 += DY / 200)
        for (uint64_t x0 = DX / 800; x0 < uint64_t(b.w); x0 += DX / 200)
            for (uint32_t n = 0; n < count; ++n, ++base) {
                SeedRandom(base);
                // Separate initialisers fix the order of the draws; as call arguments their order
                // would be unspecified.
                int32_t ry = NextRandom(), rx = NextRandom(), rl = NextRandom();
                crawl(b, int64_t(x0 + rx % (DX / 800 + 1)), int64_t(y0 + ry % (DY / 800 + 1)), 1,
                      rl % maxLen + 1, paint);
            }
}

Paint grey(int64_t v) {
    return {{v, 0, 0}, 1};
}
Paint colour(int64_t b, int64_t g, int64_t r) {
    return {{b, g, r}, 3};
}

} // namespace

int64_t BranchValue(int64_t value, double factor) {
    return trunc64(double(value) * factor);
}

void StrokeScatter(const Block &b, StrokeSettings s, uint8_t greyLo, uint8_t greyHi) {
    order(greyLo, greyHi);
    stroke_scatter(b, s, [&] { return grey(pick(greyLo, greyHi)); });
}

void StrokeScatterColour(const Block &b, StrokeSettings s, Rgb lo, Rgb hi) {
    order(lo.b, hi.b);
    order(lo.g, hi.g);
    order(lo.r, hi.r);
    stroke_scatter(b, s, [&] {
        uint8_t bl = pick(lo.b, hi.b), g = pick(lo.g, hi.g), r = pick(lo.r, hi.r);
        return colour(bl, g, r);
    });
}

void CrawlScatter(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax, uint8_t value1,
                  uint8_t value2) {
    crawl_scatter(b, count, lenMin, lenMax,
                  [&] { return grey(blend(RandomByte(), value1, value2)); });
}

void CrawlScatterColour(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax,
                        Rgb colour1, Rgb colour2) {
    crawl_scatter(b, count, lenMin, lenMax, [&] {
        // One value serves all three channels, so the result lies on the line between the two
        // colours.
        uint8_t u = RandomByte();
        return colour(blend(u, colour1.b, colour2.b), blend(u, colour1.g, colour2.g),
                      blend(u, colour1.r, colour2.r));
    });
}

void CrawlScatterRandomColour(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax,
                              Rgb lo, Rgb hi) {
    order(lo.b, hi.b);
    order(lo.g, hi.g);
    order(lo.r, hi.r);
    crawl_scatter(b, count, lenMin, lenMax, [&] {
        // Drawn red first, whereas StrokeScatterColour draws blue first.
        uint8_t r = pick(lo.r, hi.r), g = pick(lo.g, hi.g), bl = pick(lo.b, hi.b);
        return colour(bl, g, r);
    });
}

void CrawlGrid(const Block &b, uint32_t count, uint32_t cellX, uint32_t cellY, uint8_t value) {
    crawl_grid(b, count, cellX, cellY, grey(value));
}

void CrawlGridColour(const Block &b, uint32_t count, uint32_t cellX, uint32_t cellY, Rgb c) {
    crawl_grid(b, count, cellX, cellY, colour(c.b, c.g, c.r));
}

} // namespace texmill
