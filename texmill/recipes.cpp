// The texture catalogue: a table from texture id to recipe. Ids of one family share a recipe
// and differ only in their stop count; each table entry names its family and constants.
#include "texmill/recipes.h"

#include <array>
#include <cmath>

#include "texmill/arith.h"
#include "texmill/filters.h"
#include "texmill/fractal.h"
#include "texmill/palette.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"
#include "texmill/shapes.h"
#include "texmill/strokes.h"
#include "texmill/waves.h"

namespace texmill {

namespace {

// Turns a texture id and its parameter words into pixels by looking the id up in a table built at
// compile time and calling the recipe function stored there. A typical recipe seeds the
// process-wide generator from word 1, makes a grey or colour field in the bitmap, filters and
// normalises it, paints a palette from colour words, and maps the field through that palette.
// Recipes share one context holding the bitmap, the words, the id and two palettes, and they
// return 0 on failure and 1 on success. Random draws come from one sequence, so the order of calls
// is part of the result. The queries at the end answer from the same table or from fixed id
// ranges.
struct Recipe;
using RecipeFn = int (*)(RecipeContext &, const Recipe &);

// One catalogue entry: the recipe, the ids of its family (first, second and third member), up
// to three constants whose meaning each recipe names, and how many parameter words the id
// reads (word 0 up to the highest word its recipe reads).
struct Recipe {
    // Null marks an id without a recipe; HasRecipe and RunRecipe both test for it.
    RecipeFn run = nullptr;
    // These ids decide the stop count: Stops passes idB and idC along with the running id, so
    // members of one family can share a function and still paint different numbers of colours.
    uint32_t idA = 0, idB = 0, idC = 0;
    int32_t a = 0, b = 0, c = 0;
    // R and F leave this at 0; build_catalogue fills it in for each id from its table entry.
    uint8_t words = 0;
};

// ---- the notation of the recipes

constexpr double kStrokeFactor = 0.6666666666666666;

// Maps 0..100 to 1000..0, so 30 gives 700. The arithmetic is unsigned, so a larger q wraps to a
// huge value; FamilyField and PalettePair cap the word first, while PlainField passes it as given.
uint32_t levels_from(uint32_t q) {
    return 1000u - 10u * q;
}
uint32_t tenfold(uint32_t q) {
    return 10u * q;
}
uint32_t at_most_100(uint32_t q) {
    return q > 100 ? 100 : q;
}

// A colour takes three consecutive words, which is why colour indexes in the recipes advance by 3.
Rgb Col(const RecipeContext &c, uint32_t k) {
    return StopColour(c.q, k);
}

// Only the width is passed as the size, so the block must be square. The word-driven decay fills
// the first two slots and the last two stay at 500.
void DS(const Block &sq, uint32_t levels, uint32_t decay) {
    FractalGrid(sq.bits, sq.stride, uint32_t(sq.w), levels, {decay, decay, 500, 500});
}

void DSC(const Block &sq, uint32_t levels, uint32_t decay) {
    const FractalChannel ch{decay, decay, 500, 500};
    FractalGridColour(sq.bits, sq.stride, uint32_t(sq.w), levels, {ch, ch, ch});
}

void EF(const Block &sq, uint32_t levels, uint32_t decay) {
    EdgeFractal(sq.bits, sq.stride, uint32_t(sq.w), levels, {decay, decay, 500, 500});
}

// Recipes run this after a filter or field whose values may not span the full range, so that the
// palette lookup that follows uses all its entries.
void N0(RecipeContext &c) {
    NormaliseChannel(c.bitmap());
}
void N1(RecipeContext &c) {
    NormaliseChannel(c.bitmap().channel(1));
}

// Rel(a, b, s): relief on a channel with light offsets q[a], q[b] and strength q[s].
void Rel(RecipeContext &c, uint32_t a, uint32_t b, uint32_t s, int channel = 0) {
    // The two offsets are read as signed words and the strength as unsigned. Viewing the bitmap
    // through channel() lets the same filter work on channel 1, as PalettePair needs.
    ReliefFilter(c.bitmap().channel(channel), {c.q.sgn(a), c.q.sgn(b), c.q[s]});
}
void RelFlat(RecipeContext &c, uint32_t a, uint32_t b, int channel = 0) {
    ReliefFilter(c.bitmap().channel(channel), {c.q.sgn(a), c.q.sgn(b), 0});
}

void Ramp(Palette &pal) {
    LinearRamp(pal.block(), 0, 255);
}

// FL(L, d): a fractal line of 257 points into the palette's channel 0, normalised over 256.
void FL(RecipeContext &c, uint32_t levels = 1000, uint32_t decay = 500) {
    // The line is written straight into the palette's first channel, so anything painted there
    // before is lost. Callers seed the generator beforehand, or deliberately continue the sequence
    // left by the field, as EdgeWaves does.
    FractalLine(c.pal.e, 257, levels, decay, 500);
    NormaliseChannel(c.pal.block());
}

// Reads six words, k to k + 5: the first colour, then the second.
void Duo(RecipeContext &c, uint32_t k) {
    Duotone(c.pal.block(), Col(c, k), Col(c, k + 3));
}

// One signed word drives all three channels equally, so the change is neutral in hue.
void Br(RecipeContext &c, uint32_t k) {
    int32_t v = c.q.sgn(k);
    AdjustBrightness(c.bitmap(), v, v, v);
}

void PalBrightness(RecipeContext &c, uint32_t k) {
    int32_t v = c.q.sgn(k);
    AdjustBrightness(c.pal.block(), v, v, v);
}

// Brightening the palette instead of the bitmap touches 256 entries rather than every pixel. It
// must come before the lookup, because afterwards the palette no longer affects the bitmap.
void Pal(RecipeContext &c, uint32_t k) {
    PalBrightness(c, k);
    ApplyPalette(c.bitmap(), c.pal);
}

// Like Pal, but for colour fields: it goes through MapChannels instead of ApplyPalette.
void PalC(RecipeContext &c, uint32_t k) {
    PalBrightness(c, k);
    MapChannels(c.bitmap(), c.pal);
}

// The duotone tail of the grey recipes: Duo(k) over the palette's grey, then Pal(k + 6).
void DuoPal(RecipeContext &c, uint32_t k) {
    Duo(c, k);
    Pal(c, k + 6);
}

// Ramp; Duo(k); Pal(k + 6).
void RampDuoPal(RecipeContext &c, uint32_t k) {
    Ramp(c.pal);
    DuoPal(c, k);
}

// Returns the index of the word after the last colour, which callers hand to Pal as the brightness
// word. For FractalStops with k = 4, id 13 paints two stops from words 4 to 9 and returns 10; id
// 28 paints five from words 4 to 18 and returns 19.
uint32_t Stops(RecipeContext &c, const Recipe &r, uint32_t k, Painter painter) {
    return BuildStopPalette(c.id, r.idB, r.idC, c.q, k, c.pal, 1, painter);
}

// Grey(k): channel 0 filled from -q[k] clamped to -100..100.
void Grey(RecipeContext &c, uint32_t k) {
    // The clamp keeps the numerator positive, so the unsigned cast is exact. A v of -100 gives 200
    // / 400 = 0, 0 gives 51200 / 400 = 128, and 100 gives 102200 / 400 = 255 after truncation.
    int32_t v = clamp_percent(negated_word(c.q[k]));
    FillChannel(c.bitmap(), uint8_t(uint32_t(510 * v + 51200) / 400u));
}

// Word 2 acts as a density: at 100 there is one stroke per 8 pixels. A 256 x 256 bitmap at 50 gets
// 65536 * 50 / 800 = 4096. The product is 32 bits wide, so at 100 it holds for areas up to
// 42,949,672 pixels.
uint32_t StrokeCount(const RecipeContext &c) {
    return uint32_t(c.bitmap().w) * uint32_t(c.bitmap().h) * at_most_100(c.q[2]) / 800u;
}

struct Point {
    int64_t x, y;
};
// The words are percentages of the bitmap size, measured from its middle and negated. With w =
// 200, word 25 becomes -25 and gives -50 + 100 = 50. At 100 percent the point lies outside the
// bitmap (here x = -100), hence the signed type.
Point Centre(const RecipeContext &c, uint32_t kx, uint32_t ky) {
    const int64_t w = c.bitmap().w, h = c.bitmap().h;
    int64_t tx = clamp_percent(negated_word(c.q[kx])), ty = clamp_percent(negated_word(c.q[ky]));
    return {tx * w / 100 + w / 2, ty * h / 100 + h / 2};
}

// The palette wave of 29 to 31 and 121 to 126, from the caller's width.
void PaletteWave(RecipeContext &c, uint32_t u) {
    // The cycle count depends on the bitmap width, so the same words give a different palette at
    // another size. A u of 0 gives no cycles.
    const double pi = engine_pi();
    double cycles = 0.005 * std::sin(pi * u / 900) * u * (c.bitmap().w - 1);
    OffsetCosWave(c.pal.block(), 50, 50, cycles);
}

// Zero skips the call entirely, so the generator state stays as it was for whatever draws next.
void PaletteNoise(RecipeContext &c, uint32_t k) {
    if (c.q[k])
        NoiseAdd(c.pal.block(), c.q.sgn(k));
}
void PaletteColourNoise(RecipeContext &c, uint32_t k) {
    int32_t v = c.q.sgn(k);
    if (v)
        NoiseAddColour(c.pal.block(), v, v, v);
}

// The four grey palettes that the fractal families colour through stops from word 6.
enum PaletteKind { kWaveTint, kRampNoise, kLineNoise, kLine };

// Paints the palette for a field that is already made, and returns the index of the word after the
// stops. Words 4 and 5 change meaning with the kind: noise amounts for the first three, line
// levels and decay for the last. The first two kinds do not seed, so their noise continues the
// sequence left by the field and must run after it.
uint32_t FamilyPalette(RecipeContext &c, const Recipe &r, int kind) {
    const Words &q = c.q;
    switch (kind) {
    case kWaveTint: {
        // Word 2 drives the wave here, so the recipes using this kind make their field with fixed
        // levels instead of reading the word twice.
        PaletteWave(c, at_most_100(q[2]));
        PaletteNoise(c, 4);
        uint32_t k = Stops(c, r, 6, TintByRamp);
        PaletteColourNoise(c, 5);
        return k;
    }
    case kRampNoise: {
        Ramp(c.pal);
        PaletteNoise(c, 4);
        uint32_t k = Stops(c, r, 6, Duotone);
        PaletteColourNoise(c, 5);
        return k;
    }
    case kLineNoise: {
        // Restarting from word 1 before the line and again before each noise step makes each step
        // independent of the others: switching grey noise on or off does not change the numbers
        // the colour noise draws.
        SeedRandom(q[1]);
        FL(c);
        if (q[4]) {
            SeedRandom(q[1]);
            PaletteNoise(c, 4);
        }
        uint32_t k = Stops(c, r, 6, Duotone);
        if (q[5]) {
            SeedRandom(q[1]);
            PaletteColourNoise(c, 5);
        }
        return k;
    }
    default:
        // The seed is one higher than the field's, so the line does not replay the field's random
        // sequence.
        SeedRandom(q[1] + 1);
        FL(c, levels_from(q[4]), tenfold(q[5]));
        return Stops(c, r, 6, Duotone);
    }
}

// ---- noise, gradients and fills

int Untouched(RecipeContext &, const Recipe &) {
    return 1;
}

// Draws nothing, but leaves the generator seeded; that state is process-wide and outlives the
// call.
int SeedOnly(RecipeContext &c, const Recipe &) {
    SeedRandom(c.q[1]);
    return 1;
}

int PaletteNoiseFill(RecipeContext &c, const Recipe &) { // 1
    SeedRandom(c.q[1]);
    ColourRamp(c.pal.block(), Col(c, 2), Col(c, 5));
    // The brightness goes into the palette before the fill, because the bitmap takes its colours
    // from there.
    PalBrightness(c, 8);
    RandomPaletteFill(c.bitmap(), c.pal);
    return 1;
}

// 2, 3, 4: grey noise coloured by an average, a palette or a product (a = 2, 3, 4).
int NoiseColour(RecipeContext &c, const Recipe &r) {
    SeedRandom(c.q[1]);
    NoiseChannel(c.bitmap());
    // The brightness word follows the colours: word 5 after one colour, word 8 when the palette
    // needs two.
    if (r.a == 2) {
        AverageWithColour(c.bitmap(), Col(c, 2));
        Br(c, 5);
    } else if (r.a == 3) {
        ColourRamp(c.pal.block(), Col(c, 2), Col(c, 5));
        Pal(c, 8);
    } else {
        MultiplyByColour(c.bitmap(), Col(c, 2));
        Br(c, 5);
    }
    return 1;
}

// 5 and 6 (a = 1 for the edge gradient): four colours from word 1, brightened by word 13.
int Gradient(RecipeContext &c, const Recipe &r) {
    // The four colours are laid out as a single row of four pixels, blue first, so that the
    // ordinary brightness operation can process them. The corners are thus brightened before
    // interpolation, not the finished gradient.
    uint8_t bytes[12];
    for (int i = 0; i < 4; ++i) {
        Rgb k = Col(c, 1 + 3 * i);
        bytes[3 * i] = k.b, bytes[3 * i + 1] = k.g, bytes[3 * i + 2] = k.r;
    }
    int32_t v = c.q.sgn(13);
    // A stride of 0 is enough because the block has just one row.
    AdjustBrightness({bytes, 0, 4, 1}, v, v, v);
    Rgb k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = {bytes[3 * i + 2], bytes[3 * i + 1], bytes[3 * i]};
    if (r.a == 0)
        CornerGradient(c.bitmap(), k[0], k[1], k[2], k[3]);
    else
        EdgeGradient(c.bitmap(), k[0], k[1], k[2], k[3]);
    return 1;
}

// ---- strokes and crawls

StrokeSettings Strokes(RecipeContext &c, int32_t wander) {
    // Words 3 and 4 are the shortest and longest stroke, the order GradientStrokes also uses for
    // its own lengths.
    return {kStrokeFactor, wander, StrokeCount(c), c.q[3], c.q[4]};
}

// 7, 10, 23, 38 (a = 0, 1, 2, 3): walks of colour over a colour fill from word 5.
int ColourWalks(RecipeContext &c, const Recipe &r) {
    const Block bm = c.bitmap();
    // Seeding precedes each draw below, including the wander value.
    SeedRandom(c.q[1]);
    FillColour(bm, Col(c, 5));
    switch (r.a) {
    case 0:
        CrawlScatterColour(bm, StrokeCount(c), c.q[3], c.q[4], Col(c, 8), Col(c, 11));
        break;
    case 1: {
        // This is the first draw after seeding and yields 1 to 7. Moving it after the strokes
        // would change both the wander and each stroke.
        int32_t wander = NextRandom() % 7 + 1;
        StrokeScatterColour(bm, Strokes(c, wander), Col(c, 8), Col(c, 11));
        break;
    }
    case 2:
        CrawlScatterRandomColour(bm, StrokeCount(c), c.q[3], c.q[4], Col(c, 8), Col(c, 11));
        break;
    default:
        // The grid takes word 2 directly rather than as a density through StrokeCount. It uses one
        // colour, so its brightness is word 11 and it returns before the shared word 14.
        CrawlGridColour(bm, c.q[2], c.q[3], c.q[4], Col(c, 8));
        Br(c, 11);
        return 1;
    }
    Br(c, 14);
    return 1;
}

// 118 (a = 0, strokes) and 119 (a = 1, crawls) on a grey field, embossed and duotoned.
int GreyWalks(RecipeContext &c, const Recipe &r) {
    // The grey field goes down first, the walks then add values between 0 and 255, and the relief
    // turns them into edges. Normalising after the relief spreads its result over the whole
    // palette.
    SeedRandom(c.q[1]);
    Grey(c, 8);
    if (r.a == 0) {
        int32_t wander = NextRandom() % 7 + 1;
        StrokeScatter(c.bitmap(), Strokes(c, wander), 0, 255);
    } else {
        CrawlScatter(c.bitmap(), StrokeCount(c), c.q[3], c.q[4], 0, 255);
    }
    Rel(c, 5, 6, 7);
    N0(c);
    RampDuoPal(c, 9);
    return 1;
}

int GreyCrawlGrid(RecipeContext &c, const Recipe &) { // 145
    Grey(c, 5);
    SeedRandom(c.q[1]);
    // The walks use the fixed value 128 over a background set by word 5.
    CrawlGrid(c.bitmap(), c.q[2], c.q[3], c.q[4], 128);
    Rel(c, 6, 7, 8);
    RampDuoPal(c, 9);
    return 1;
}

// ---- fractal recipes on the square

using ColourGenerator = void (*)(uint8_t *, ptrdiff_t, uint32_t, uint32_t,
                                 const FractalChannel (&)[3]);

// Sq[Seed(q1); a colour generator with levels 1000 - 10 q2 and the decays 10 q3, 10 q4, 10 q5
// of red, green and blue].
bool ChannelDecayField(RecipeContext &c, ColourGenerator generate) {
    // The channels share one level count but have separate decays, from words 3, 4 and 5 in red,
    // green, blue order. The generator is a parameter so that the grid and edge fractals can share
    // this code; both must match the ColourGenerator signature. A false return means the square
    // could not be made, and the recipe then returns 0.
    const Words &q = c.q;
    return c.square([&](const Block &sq) {
        // Seeding inside the callback places it directly before the generator, so nothing done to
        // prepare the square can shift the sequence.
        SeedRandom(q[1]);
        FractalChannel rgb[3];
        for (int i = 0; i < 3; ++i)
            rgb[i] = {tenfold(q[3 + i]), tenfold(q[3 + i]), 500, 500};
        generate(sq.bits, sq.stride, uint32_t(sq.w), levels_from(q[2]), rgb);
    });
}

int ColourFractal(RecipeContext &c, const Recipe &) { // 8
    if (!ChannelDecayField(c, FractalGridColour))
        return 0;
    Br(c, 6);
    return 1;
}

const int32_t kHalfDecays[6] = {500, 500, 500, 500, 500, 500};

int SmoothedCorners(RecipeContext &c, const Recipe &) { // 11
    if (!c.square([&](const Block &sq) {
            SeedRandom(c.q[1]);
            const Rgb corners[4] = {Col(c, 2), Col(c, 5), Col(c, 8), Col(c, 11)};
            CornerFractal(sq.bits, sq.stride, uint32_t(sq.w), kHalfDecays, corners);
        }))
        return 0;
    // The smoothing runs on the finished bitmap, so its 3 x 3 reach is in output pixels whatever
    // size the square had.
    Convolve3x3(c.bitmap(), kSmoothKernel, 127, 127, 127);
    Br(c, 14);
    return 1;
}

// The square field of most families: Sq[Seed(q1); generator(1000 - 10 q2, 10 q3)].
enum FieldKind { kGrid, kGridColour, kEdge };

// Words 2 and 3 set the levels and decay: 30 and 50 give 700 and 500. The field is left
// unnormalised for recipes such as EdgeRelief, which apply their relief to the raw values first.
bool PlainField(RecipeContext &c, FieldKind kind) {
    const Words &q = c.q;
    return c.square([&](const Block &sq) {
        SeedRandom(q[1]);
        uint32_t levels = levels_from(q[2]), decay = tenfold(q[3]);
        if (kind == kGrid)
            DS(sq, levels, decay);
        else if (kind == kGridColour)
            DSC(sq, levels, decay);
        else
            EF(sq, levels, decay);
    });
}

bool NormalisedField(RecipeContext &c, FieldKind kind) {
    if (!PlainField(c, kind))
        return false;
    N0(c);
    return true;
}

int FractalStops(RecipeContext &c, const Recipe &r) { // 13, 27, 28
    if (!NormalisedField(c, kGrid))
        return 0;
    // The argument is evaluated before the call, so the palette is fully painted when Pal
    // brightens it with the word Stops returned.
    Pal(c, Stops(c, r, 4, ColourRamp));
    return 1;
}

// 14: a corner gradient crossed by strokes on a 129 x 129 area, scaled to the square and
// blended by its own fractal.
int GradientStrokes(RecipeContext &c, const Recipe &) {
    // Strokes are drawn at a fixed 129 x 129 so that they look alike at any output size. If the
    // square work S is at least 129, the area is scaled up first and blended at S. If it is
    // smaller, the buffer is enlarged, the blend runs at 129, and the result is then scaled down.
    const Words &q = c.q;
    WorkBitmap &work = c.work;
    constexpr int32_t kArea = 129;
    // A row of 129 pixels takes 387 bytes, padded to a multiple of 4.
    constexpr int64_t kAreaStride = 388;
    if (!work.MakeSquareWork())
        return 0;
    const int32_t S = work.work_size();
    const bool small = S < kArea;
    // The enlarged buffer needs 129 * 388 = 50,052 bytes. The area below is built after this step,
    // so it uses the pointer valid after resizing.
    if (small && !work.Resize(uint64_t(kArea) * kAreaStride))
        return 0;
    const int64_t areaStride = small ? kAreaStride : work.work_stride();
    const Block area{work.bits(), ptrdiff_t(areaStride), kArea, kArea};
    CornerGradient(area, Col(c, 2), Col(c, 5), Col(c, 8), Col(c, 11));
    SeedRandom(q[1]);
    // The draws keep the lengths ordered as lenMin <= v <= lenMax <= 100. With v = 40, lenMax
    // falls in 40 to 100 and lenMin in 1 to 40. As v is at most 100, the divisor 101 - v is at
    // least 1. The five draws are separate statements because their order fixes which number each
    // setting gets.
    int32_t v = NextRandom() % 100 + 1;
    int32_t lenMax = v + NextRandom() % (101 - v);
    int32_t lenMin = NextRandom() % v + 1;
    int32_t count = NextRandom() % 100 + 1;
    int32_t wander = NextRandom() % 8;
    const Rgb low{percent_byte(q[14]), percent_byte(q[15]), percent_byte(q[16])};
    // The high red is word 16 again; word 17 is not read.
    const Rgb high{percent_byte(q[16]), percent_byte(q[18]), percent_byte(q[19])};
    StrokeScatterColour(
        area, {kStrokeFactor, wander, uint32_t(count), uint32_t(lenMin), uint32_t(lenMax)}, low,
        high);
    if (!small)
        ResampleBlock(work.bits(), areaStride, S, S, areaStride, kArea, kArea);
    // The blend gets its own seed, so its pattern does not depend on how many numbers the strokes
    // consumed.
    SeedRandom(q[1] + 1);
    uint8_t strength = uint8_t(NextRandom() % 991 + 10);
    FractalBlend(work.bits(), ptrdiff_t(areaStride), uint32_t(small ? kArea : S), strength);
    if (small) {
        // The scaling has to finish before the buffer shrinks back, since it still reads all 129
        // source rows.
        ResampleBlock(work.bits(), work.work_stride(), S, S, kAreaStride, kArea, kArea);
        if (!work.Resize(uint64_t(S) * uint64_t(work.work_stride())))
            return 0;
    }
    // The work size must be back to normal before the final brightness step uses the bitmap.
    if (!work.RestoreWorkSize())
        return 0;
    Br(c, 20);
    return 1;
}

int DifferenceTint(RecipeContext &c, const Recipe &) { // 15
    if (!c.square([&](const Block &sq) {
            SeedRandom(c.q[1]);
            DS(sq, 1000, 500);
        }))
        return 0;
    ColourRamp(c.pal.block(), Col(c, 2), Col(c, 5));
    // Word 11 is both the blue of the colour and the brightness; word 8 is not read.
    DifferenceWithColour(c.pal.block(), Col(c, 9));
    Pal(c, 11);
    return 1;
}

// 16, 17, 18 (a = 0, 1, 2): a corner fractal from random corners, desaturated and tinted.
int RandomCorners(RecipeContext &c, const Recipe &r) {
    if (!c.square([&](const Block &sq) {
            SeedRandom(c.q[1]);
            Rgb corners[4];
            // Twelve draws, from the last corner to the first and blue before red. The order
            // decides which random byte lands where, so changing it gives other colours for the
            // same seed.
            for (int i : {3, 2, 1, 0}) {
                corners[i].b = RandomByte();
                corners[i].g = RandomByte();
                corners[i].r = RandomByte();
            }
            CornerFractal(sq.bits, sq.stride, uint32_t(sq.w), kHalfDecays, corners);
        }))
        return 0;
    // Full strength on all three channels comes first, so the tint below works on neutral values.
    Desaturate(c.bitmap(), 1000, 1000, 1000);
    if (r.a == 0) {
        AverageColourChannels(c.bitmap(), Col(c, 2));
        Br(c, 5);
    } else if (r.a == 1) {
        MultiplyColourChannels(c.bitmap(), Col(c, 2));
        Br(c, 5);
    } else {
        MapChannelRanges(c.bitmap(), Col(c, 2), Col(c, 5));
        Br(c, 8);
    }
    return 1;
}

int Refraction(RecipeContext &c, const Recipe &) { // 21
    if (!c.square([&](const Block &sq) {
            SeedRandom(c.q[1]);
            // The three channels serve as separate planes: the fractal goes into channel 2, noise
            // into channel 1, and the refraction writes channel 0.
            DS(sq.channel(2), 1000, 500);
        }))
        return 0;
    SeedRandom(c.q[1] + 1);
    const Block bm = c.bitmap();
    NoiseChannel(bm.channel(1));
    // Channel 0 starts black where the refraction does not write it.
    FillChannel(bm, 0);
    RefractChannel(bm, bm.channel(1));
    RampDuoPal(c, 2);
    return 1;
}

int TanPalette(RecipeContext &c, const Recipe &) { // 25
    if (!c.square([&](const Block &sq) {
            SeedRandom(c.q[1]);
            DS(sq, 1000, tenfold(c.q[2]));
        }))
        return 0;
    N0(c);
    // The tangent wave replaces the usual ramp as the palette's grey, which DuoPal then tints.
    TanWave(c.pal.block(), 0.32, 0);
    DuoPal(c, 3);
    return 1;
}

int SteppedLight(RecipeContext &c, const Recipe &) { // 26
    const Words &q = c.q;
    // Word 3 switches the light on. At 0 the second fractal, its normalising and the light are all
    // skipped, and words 4 and 6 have no effect.
    const uint32_t t = q[3];
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DS(sq, 1000, tenfold(q[2]));
            if (t != 0) {
                // The light's fractal has its own seed word, so it can be varied without changing
                // the main field in channel 0.
                SeedRandom(q[4]);
                DS(sq.channel(1), 750, tenfold(q[6]));
            }
        }))
        return 0;
    N0(c);
    if (t != 0)
        N1(c);
    BuildStopPalette(c.id, 0, 26, q, 7, c.pal, 0, StepSegment);
    // Four stops paint entries 0 to 254; the last entry takes the last stop colour.
    std::copy_n(c.pal.entry(254), 3, c.pal.e + 3 * 255);
    if (t != 0)
        AddPaletteLight(c.bitmap(), c.pal, t);
    else
        ApplyPalette(c.bitmap(), c.pal);
    if (q[5] != 0)
        Br(c, 5);
    return 1;
}

// The square fields of the grey families: a = 0 levels 1000, a = 1 levels from min(q2, 100).
bool FamilyField(RecipeContext &c, bool fixedLevels) {
    const Words &q = c.q;
    uint32_t levels = fixedLevels ? 1000 : levels_from(at_most_100(q[2]));
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DS(sq, levels, tenfold(q[3]));
        }))
        return false;
    N0(c);
    return true;
}

// 29-31, 43-45, 46-48, 53-55: a = field kind (1 fixed levels), b = palette kind.
int GreyFamily(RecipeContext &c, const Recipe &r) {
    if (!FamilyField(c, r.a == 1))
        return 0;
    // The field must already exist at this point, because some palette kinds continue its random
    // sequence.
    Pal(c, FamilyPalette(c, r, r.b));
    return 1;
}

int StretchedLine(RecipeContext &c, const Recipe &r) { // 40, 41, 42
    const Words &q = c.q;
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DS(sq, levels_from(q[2]), tenfold(q[3]));
            uint32_t u = at_most_100(q[4]);
            // Computes (w - 1) * (100 - u) / 100 rounded to nearest. With w = 257 and u = 30 that
            // is (140 * 256 + 100) / 200 = 179. At u = 100 it is 0, and at u = 0 the step is
            // skipped.
            if (u != 0)
                StretchRows(sq, sq.stride, ((200 - 2 * int64_t(u)) * (sq.w - 1) + 100) / 200);
        }))
        return 0;
    N0(c);
    SeedRandom(q[1] + 1);
    FL(c);
    Pal(c, Stops(c, r, 5, Duotone));
    return 1;
}

int ChannelLines(RecipeContext &c, const Recipe &) { // 49
    const Words &q = c.q;
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DS(sq, 1000, 500);
        }))
        return 0;
    // Each palette channel gets an independent line. Channel 2 uses seed q1 + 1 and words 2 and 3,
    // channel 1 uses q1 + 2 and words 4 and 5, and channel 0 uses q1 + 3 and words 6 and 7. Adding
    // ch to the pointer selects the channel because the entries are interleaved three bytes wide.
    for (int ch = 2; ch >= 0; --ch) {
        SeedRandom(q[1] + 3 - ch);
        FractalLine(c.pal.e + ch, 257, levels_from(q[6 - 2 * ch]), tenfold(q[7 - 2 * ch]), 500);
    }
    Pal(c, 8);
    return 1;
}

int EdgeRelief(RecipeContext &c, const Recipe &r) { // 59, 186, 187
    if (!PlainField(c, kEdge))
        return 0;
    Rel(c, 4, 5, 6);
    N0(c);
    Pal(c, Stops(c, r, 7, ColourRamp));
    return 1;
}

// 150 (a = 0, palette) and 151 (a = 1, brightness): a lit colour edge fractal.
int LitColourEdges(RecipeContext &c, const Recipe &r) {
    const Words &q = c.q;
    if (!ChannelDecayField(c, EdgeFractalColour))
        return 0;
    // All three channels share one light, so the relief direction is the same in each.
    const ReliefLight light{q.sgn(6), q.sgn(7), q[8]};
    LightingFilter(c.bitmap(), {light, light, light});
    NormaliseColour(c.bitmap());
    if (r.a == 1) {
        Br(c, 9);
        return 1;
    }
    ColourRamp(c.pal.block(), Col(c, 9), Col(c, 12));
    PalC(c, 15);
    return 1;
}

int StepPalette(RecipeContext &c, const Recipe &r) { // 180 to 185; a = stops, b = relief kind
    const Words &q = c.q;
    if (!NormalisedField(c, kGrid))
        return 0;
    // Word 4 sets how hard the step is: 0 gives u = 100 and the widest transition, 100 gives u = 0
    // and a sharp edge. A word above 100 gives the same u as 0.
    int64_t u = q[4] > 100 ? 100 : 100 - int64_t(q[4]);
    // The transition width is 2.56 * u entries, rounded: u = 100 gives 256, u = 50 gives 128 and u
    // = 0 gives 0.
    int32_t V = int32_t((512 * u + 100) / 200);
    for (int i = 0; i < 256; ++i)
        c.pal.e[3 * i] = i < 128 ? 0 : 255;
    // The sine overwrites the middle of the step. For V = 128 it starts at 128 - 64 = 64 and
    // covers entries 64 to 191; for V = 256 it covers the whole palette. An odd V has its extra
    // entry on the low side.
    SinWave(c.pal.segment(128 - (V + 1) / 2, V), 0.5, 1.5 * V);
    uint32_t k = 5;
    if (r.b == 1) {
        Rel(c, 5, 6, 7);
        N0(c);
        k = 8;
    } else if (r.b == 2) {
        RelFlat(c, 5, 6);
        N0(c);
        k = 7;
    }
    // The stop count comes from the table rather than from the id. The relief words sit before the
    // colours, so k has moved to 8 or 7 when a relief was applied.
    Pal(c, PaintStops(r.a, q, k, c.pal, 1, Duotone));
    return 1;
}

int WaveMapped(RecipeContext &c, const Recipe &r) { // 188, 189, 190
    const Words &q = c.q;
    const bool fixed = c.id == 190; // 190 ignores words 4 and 5
    const int64_t u = fixed ? 12 : at_most_100(q[4]);
    const int64_t g = fixed ? 0 : clamp_percent(q.sgn(5));
    const uint32_t k = fixed ? 4 : 6;
    if (!NormalisedField(c, kGrid))
        return 0;
    // Word 4 at 25 gives z = 1. Word 5 shifts the wave by a percentage of 256 * z, so 50 then
    // means 128 entries. Id 190 uses z = 0.48 and no shift, and its later words start two places
    // earlier.
    const double z = 4 * u * 0.01;
    AbsCosWave(c.pal.block(), z, 256 * z * g * 0.01);
    MapChannel0(c.bitmap(), c.pal);
    Rel(c, k, k + 1, k + 2);
    N0(c);
    Pal(c, Stops(c, r, k + 3, ColourRamp));
    return 1;
}

// Each channel view is mapped through the palette's channel 0, so all three get the same curve.
void MapAllChannels(RecipeContext &c) {
    for (int ch = 0; ch < 3; ++ch)
        MapChannel0(c.bitmap().channel(ch), c.pal);
}

int LayeredColour(RecipeContext &c, const Recipe &r) { // 191, 192, 193
    const Words &q = c.q;
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DSC(sq, 1000, tenfold(q[3]));
        }))
        return 0;
    N0(c);
    // The palette is reused three times in this recipe: as a wave, as a tone curve and finally as
    // the colours. Each use must be applied to the bitmap before the next overwrites it.
    AbsCosWave(c.pal.block(), 0.04 * q[2], 0);
    MapAllChannels(c);
    DarkestToChannel0(c.bitmap());
    N0(c);
    // A two-part curve that lifts the dark values: inputs 0 to 63 spread over 0 to 191, while 64
    // to 255 share 192 to 255. The parts meet without a jump, 63 giving 191 and 64 giving 192.
    LinearRamp(c.pal.segment(0, 64), 0, 191);
    LinearRamp(c.pal.segment(64, 192), 192, 255);
    MapChannel0(c.bitmap(), c.pal);
    N0(c);
    Rel(c, 4, 5, 6);
    N0(c);
    Pal(c, Stops(c, r, 7, ColourRamp));
    return 1;
}

// 194-199: a = 0 morphological gradient, a = 1 threshold convolution.
int FilteredField(RecipeContext &c, const Recipe &r) {
    if (!NormalisedField(c, kGrid))
        return 0;
    if (r.a == 0)
        GradientChannel(c.bitmap());
    else
        ThresholdConvolve(c.bitmap(), kSmoothKernel, 127);
    // Both filters can leave a narrow range, so the channel is normalised again before colouring.
    N0(c);
    Pal(c, Stops(c, r, 4, ColourRamp));
    return 1;
}

// 200-208: a = 0 none, 1 rank above, 2 rank below.
int SineColourField(RecipeContext &c, const Recipe &r) {
    if (!NormalisedField(c, kGridColour))
        return 0;
    AbsSinWave(c.pal.block(), 2, 0);
    MapAllChannels(c);
    // The three folded channels are averaged into one grey, which is what the palette stage
    // colours.
    GreyAverage(c.bitmap());
    if (r.a == 0) {
        N0(c);
    } else {
        // The rank variants bend the grey through a second curve before filtering and skip the
        // normalising done when r.a is 0.
        AbsSinWave(c.pal.block(), 0.25, 0);
        MapChannel0(c.bitmap(), c.pal);
        if (r.a == 1)
            RankAboveFilter(c.bitmap());
        else
            RankBelowFilter(c.bitmap());
    }
    Pal(c, Stops(c, r, 4, ColourRamp));
    return 1;
}

// ---- palette pairs 121 to 144: a = field kind, b = palette kind

int PalettePair(RecipeContext &c, const Recipe &r) {
    const Words &q = c.q;
    // The field kind packs two choices: 0 and 1 use fixed levels, 2 and 3 take them from word 2;
    // even values give channel 1 its own fractal, odd values copy channel 0.
    const bool fixedLevels = r.a < 2, twoFractals = r.a % 2 == 0;
    const uint32_t levels = fixedLevels ? 1000 : levels_from(at_most_100(q[2]));
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DS(sq, levels, tenfold(q[3]));
            if (twoFractals) {
                SeedRandom(q[1] + 1);
                DS(sq.channel(1), 1000, 250);
            }
        }))
        return 0;
    N0(c);
    // The copy follows the normalising of channel 0, so the relief below starts from full-range
    // values.
    if (!twoFractals)
        CopyChannel0To1(c.bitmap());
    RelFlat(c, 12, 13, 1);
    N1(c);
    // The returned index is ignored because the brightness is always word 18 here. The stops still
    // start at word 6, so a five-stop member reads colours up to word 20 and shares words 12 to 18
    // with the relief, the second colour and the brightness. That is why the third member needs 21
    // words and the others 19.
    FamilyPalette(c, r, r.b);
    Ramp(c.pal2);
    // The second palette runs from black to the colour in words 15 to 17.
    Duotone(c.pal2.block(), {0, 0, 0}, Col(c, 15));
    BlendPalettes(c.bitmap(), c.pal, c.pal2, q[12]);
    Br(c, 18);
    return 1;
}

// ---- waves, edges and fields

using EdgeFn = void (*)(const Block &, uint32_t);

// 19, 35, 36, 37, 39, 120: an edge composite coloured by a fractal line (b = 1: a ramp).
template <EdgeFn edges> int EdgeWaves(RecipeContext &c, const Recipe &r) {
    // The edge function is a template argument, so each instance has the plain RecipeFn signature
    // and the table needs no extra field. The line below continues the sequence seeded here.
    SeedRandom(c.q[1]);
    edges(c.bitmap(), c.q[2]);
    if (r.b == 1)
        Ramp(c.pal);
    else
        FL(c);
    DuoPal(c, 3);
    return 1;
}

// Follows the same steps as EdgeWaves, but composes on the square and can therefore fail.
int Diamond(RecipeContext &c, const Recipe &) { // 32
    if (!c.square([&](const Block &sq) {
            SeedRandom(c.q[1]);
            DiamondComposite(sq, c.q[2]);
        }))
        return 0;
    FL(c);
    DuoPal(c, 3);
    return 1;
}

int SineBands(RecipeContext &c, const Recipe &r) { // 56, 57, 58
    const double pi = engine_pi();
    // No seed is set: the bands depend on word 1, the width and the colours alone. The cycle
    // formula matches PaletteWave, with the cap applied here.
    const double m = at_most_100(c.q[1]);
    SinWave(c.bitmap(), 0.005 * std::sin(pi * m / 900) * m * (c.bitmap().w - 1), 0);
    Ramp(c.pal);
    Pal(c, Stops(c, r, 2, Duotone));
    return 1;
}

int Drift(RecipeContext &c, const Recipe &r) { // 60 (a = 0 columns), 61 (a = 1 rows)
    SeedRandom(c.q[1]);
    if (r.a == 0)
        DriftColumns(c.bitmap());
    else
        DriftRows(c.bitmap());
    N0(c);
    RampDuoPal(c, 2);
    return 1;
}

int EscapeTime(RecipeContext &c, const Recipe &) { // 170
    const Words &q = c.q;
    // This seed serves both the field and the random palette fill below, so the fill has to stay
    // after the field.
    SeedRandom(q[1]);
    EscapeTimeField(c.bitmap(), q[2], q.sgn(3), q.sgn(4), q.sgn(5), q.sgn(6));
    Ramp(c.pal);
    Duo(c, 7);
    RandomColourFill(c.pal.block(), Col(c, 7), Col(c, 10));
    Pal(c, 13);
    return 1;
}

// ---- radial textures: a = 0 concentric waves, 1 radial fractal, 2 radial fractal waves;
// b = 1 with relief.

int Radial(RecipeContext &c, const Recipe &r) {
    const Words &q = c.q;
    const Block bm = c.bitmap();
    uint32_t k; // the duotone's first word without relief
    if (r.a == 0) {
        Point p = Centre(c, 2, 3);
        ConcentricWaves(bm, p.x, p.y, q.sgn(4), q[1]);
        k = 5;
    } else {
        Point p = Centre(c, 4, 5);
        SeedRandom(q[1]);
        if (r.a == 1)
            RadialFractal(bm, p.x, p.y, levels_from(q[2]), tenfold(q[3]));
        else
            RadialFractalWaves(bm, p.x, p.y, q.sgn(6), q[2], q[3]);
        // Both fractal kinds keep their colours at word 7, although word 6 is read by the wave
        // kind alone.
        k = 7;
    }
    if (r.b == 1) {
        Rel(c, k, k + 1, k + 2);
        N0(c);
        // The relief takes three words and pushes the colours along. For concentric waves, 5
        // becomes 8 and the brightness moves from word 11 to word 14.
        k += 3;
    }
    RampDuoPal(c, k);
    return 1;
}

// ---- shape scatters: a = shape (0 disc, 1 ring) | blend (2 lightening), b = stops,
// c = relief (1 with relief and colours from word 9, else colours from word 7)

struct SizeRange {
    int64_t lo, hi;
};
// Sizes are percentages of the longer side, and the two words may come in either order. With a
// side of 400, words 10 and 5 give 40 and 20, which are swapped to the range 20 to 40.
SizeRange ShapeSizes(const RecipeContext &c, uint32_t klo, uint32_t khi) {
    const int64_t m = std::max(c.bitmap().w, c.bitmap().h);
    int64_t lo = m * int64_t(c.q[klo]) / 100, hi = m * int64_t(c.q[khi]) / 100;
    if (hi < lo)
        std::swap(lo, hi);
    return {lo, hi};
}

// Scales a draw of 0..32767 linearly, with both ends reachable: for 20 to 40, a draw of 0 gives
// 20, 16384 gives 30 and 32767 gives 40.
int64_t ShapeSize(SizeRange s, int64_t r1) {
    return s.lo + r1 * (s.hi - s.lo) / 32767;
}

int Shapes(RecipeContext &c, const Recipe &r) {
    const Words &q = c.q;
    const Block bm = c.bitmap();
    const bool ring = r.a & 1, lighten = r.a & 2;
    const SizeRange sizes = ShapeSizes(c, 3, 4);
    // Words 5 and 6 depend on the shape. Discs treat them as the two ends of a strength range, in
    // either order; rings pass word 5 on directly and use word 6, clamped to -100..100, as a
    // strength offset.
    int64_t lo = q[5], hi = q[6];
    if (hi < lo)
        std::swap(lo, hi);
    const int64_t g = clamp_percent(q.sgn(6));
    // The shapes are combined with what is already in the channel, so it has to start at black.
    FillChannel(bm, 0);
    for (uint32_t i = 0; i < q[2]; ++i) {
        // Each shape has its own seed, so raising the count in word 2 adds shapes without altering
        // the earlier ones. The size is drawn before the strength, and that order must hold.
        SeedRandom(q[1] + i);
        int64_t size = ShapeSize(sizes, NextRandom());
        int64_t r2 = NextRandom();
        if (ring) {
            // The draw gives -100 to 100 before the offset, so a g of 20 gives strengths from -80
            // to 120.
            int64_t strength = r2 % 201 + g - 100;
            if (lighten)
                EllipseScatterScreen(bm, 1, size, size, strength, q[5]);
            else
                EllipseScatterMax(bm, 1, size, size, strength, q[5]);
        } else {
            int64_t strength = lo + r2 * (hi - lo) / 32767;
            if (lighten)
                DiscScatterScreen(bm, 1, size, size, strength);
            else
                DiscScatterMax(bm, 1, size, size, strength);
        }
    }
    uint32_t k = 7;
    if (r.c == 1) {
        // This relief has no strength word, so it takes two words and the colours start at 9.
        RelFlat(c, 7, 8);
        k = 9;
    }
    N0(c);
    Pal(c, PaintStops(r.b, q, k, c.pal, 1, ColourRamp));
    return 1;
}

int Blobs(RecipeContext &c, const Recipe &r) { // 209, 210, 211
    const Words &q = c.q;
    const Block bm = c.bitmap();
    const SizeRange sizes = ShapeSizes(c, 5, 6);
    FillChannel(bm, 0);
    for (uint32_t i = 0; i < q[4]; ++i) {
        SeedRandom(q[1] + i);
        int64_t size = ShapeSize(sizes, NextRandom());
        int32_t r2 = NextRandom();
        // The first setting is a random value from -100 to 100 for each blob; the others are the
        // same for the whole scatter. Seeding per blob works as in Shapes.
        BlobScatter(bm, 1, size, size, {r2 % 201 - 100, q[2], q.sgn(7), q.sgn(8)});
    }
    Pal(c, Stops(c, r, 10, ColourRamp));
    return 1;
}

// ---- the table

// The words of a family differ by member: more stops read more colour words.
struct Entry {
    // An inclusive range of at most three ids, as word_counts_fit enforces through the size of the
    // words array.
    uint32_t first, last;
    Recipe recipe;                // idA..idC of 0 mean the family is first, first + 1, first + 2
    std::array<uint8_t, 3> words; // the words read by first, first + 1, first + 2
};

// Leaves the family ids at 0, which tells build_catalogue to derive them from the entry's first
// id.
constexpr Recipe R(RecipeFn run, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    return {run, 0, 0, 0, a, b, c, 0};
}
// For families whose ids are not consecutive, such as 13, 27, 28. Each entry of such a family
// names all three members, so the stop count comes out right whichever entry holds the id.
constexpr Recipe F(RecipeFn run, uint32_t idA, uint32_t idB, uint32_t idC, int32_t a = 0) {
    return {run, idA, idB, idC, a, 0, 0, 0};
}

// Bit flags combined in a shape's first constant; Shapes tests them separately.
constexpr int kRing = 1, kLighten = 2;

// Each word count must be one more than the highest word the recipe reads for that id, so a change
// to a recipe's word layout has to be repeated here. Counts are listed by position in the entry,
// not in the family: in the entry for 27 and 28, 14 belongs to 27. Ids left out, such as 9 or 22,
// have no recipe.
constexpr Entry kEntries[] = {
    {0, 0, R(Untouched), {1}},
    {1, 1, R(PaletteNoiseFill), {9}},
    {2, 2, R(NoiseColour, 2), {6}},
    {3, 3, R(NoiseColour, 3), {9}},
    {4, 4, R(NoiseColour, 4), {6}},
    {5, 5, R(Gradient, 0), {14}},
    {6, 6, R(Gradient, 1), {14}},
    {7, 7, R(ColourWalks, 0), {15}},
    {8, 8, R(ColourFractal), {7}},
    {10, 10, R(ColourWalks, 1), {15}},
    {11, 11, R(SmoothedCorners), {15}},
    {12, 12, R(SeedOnly), {2}},
    {13, 13, F(FractalStops, 13, 27, 28), {11}},
    {14, 14, R(GradientStrokes), {21}},
    {15, 15, R(DifferenceTint), {12}},
    {16, 16, R(RandomCorners, 0), {6}},
    {17, 17, R(RandomCorners, 1), {6}},
    {18, 18, R(RandomCorners, 2), {9}},
    {19, 19, R(EdgeWaves<FractalPhaseEdges>), {10}},
    {20, 20, R(Untouched), {1}},
    {21, 21, R(Refraction), {9}},
    {23, 23, R(ColourWalks, 2), {15}},
    {25, 25, R(TanPalette), {10}},
    {26, 26, R(SteppedLight), {25}},
    {27, 28, F(FractalStops, 13, 27, 28), {14, 20}},
    {29, 31, R(GreyFamily, 1, kWaveTint), {13, 16, 22}},
    {32, 32, R(Diamond), {10}},
    {34, 34, R(SeedOnly), {2}},
    {35, 35, R(EdgeWaves<WaveEdges>), {10}},
    {36, 36, R(EdgeWaves<WaveEdgesTan>), {10}},
    {37, 37, R(EdgeWaves<FractalWaveEdges>), {10}},
    {38, 38, R(ColourWalks, 3), {12}},
    {39, 39, R(EdgeWaves<WaveEdges>, 0, 1), {10}},
    {40, 42, R(StretchedLine), {12, 15, 21}},
    {43, 45, R(GreyFamily, 0, kRampNoise), {13, 16, 22}},
    {46, 48, R(GreyFamily, 0, kLineNoise), {13, 16, 22}},
    {49, 49, R(ChannelLines), {9}},
    {50, 52, R(Untouched), {1, 1, 1}},
    {53, 55, R(GreyFamily, 0, kLine), {13, 16, 22}},
    {56, 58, R(SineBands), {9, 12, 18}},
    {59, 59, F(EdgeRelief, 59, 186, 187), {14}},
    {60, 60, R(Drift, 0), {9}},
    {61, 61, R(Drift, 1), {9}},
    {100, 102, R(Radial, 0, 0), {12, 12, 12}},
    {103, 105, R(Radial, 0, 1), {15, 15, 15}},
    {106, 108, R(Radial, 1, 0), {14, 14, 14}},
    {109, 111, R(Radial, 1, 1), {17, 17, 17}},
    {112, 114, R(Radial, 2, 0), {14, 14, 14}},
    {115, 117, R(Radial, 2, 1), {17, 17, 17}},
    {118, 118, R(GreyWalks, 0), {16}},
    {119, 119, R(GreyWalks, 1), {16}},
    {120, 120, R(EdgeWaves<WaveEdgesMixed>), {10}},
    {121, 123, R(PalettePair, 0, kWaveTint), {19, 19, 21}},
    {124, 126, R(PalettePair, 1, kWaveTint), {19, 19, 21}},
    {127, 129, R(PalettePair, 2, kRampNoise), {19, 19, 21}},
    {130, 132, R(PalettePair, 3, kRampNoise), {19, 19, 21}},
    {133, 135, R(PalettePair, 2, kLineNoise), {19, 19, 21}},
    {136, 138, R(PalettePair, 3, kLineNoise), {19, 19, 21}},
    {139, 141, R(PalettePair, 2, kLine), {19, 19, 21}},
    {142, 144, R(PalettePair, 3, kLine), {19, 19, 21}},
    {145, 145, R(GreyCrawlGrid), {16}},
    {150, 150, R(LitColourEdges, 0), {16}},
    {151, 151, R(LitColourEdges, 1), {10}},
    {153, 153, R(Shapes, kRing, 2, 1), {16}},
    {154, 154, R(Shapes, kRing | kLighten, 2, 1), {16}},
    {155, 155, R(Shapes, kRing, 3, 1), {19}},
    {156, 156, R(Shapes, kRing | kLighten, 3, 1), {19}},
    {160, 160, R(Shapes, 0, 2, 1), {16}},
    {161, 161, R(Shapes, 0, 3, 1), {19}},
    {162, 162, R(Shapes, kLighten, 2, 1), {16}},
    {163, 163, R(Shapes, kLighten, 3, 1), {19}},
    {170, 170, R(EscapeTime), {14}},
    {180, 180, R(StepPalette, 2, 0), {12}},
    {181, 181, R(StepPalette, 3, 0), {15}},
    {182, 182, R(StepPalette, 5, 0), {21}},
    {183, 183, R(StepPalette, 2, 1), {15}},
    {184, 184, R(StepPalette, 3, 1), {18}},
    {185, 185, R(StepPalette, 5, 2), {23}},
    {186, 187, F(EdgeRelief, 59, 186, 187), {17, 23}},
    {188, 190, R(WaveMapped), {16, 19, 23}},
    {191, 193, R(LayeredColour), {14, 17, 23}},
    {194, 196, R(FilteredField, 0), {11, 14, 20}},
    {197, 199, R(FilteredField, 1), {11, 14, 20}},
    {200, 202, R(SineColourField, 0), {11, 14, 20}},
    {203, 205, R(SineColourField, 1), {11, 14, 20}},
    {206, 208, R(SineColourField, 2), {11, 14, 20}},
    {209, 211, R(Blobs), {17, 20, 26}},
    {212, 212, R(Shapes, kRing, 2, 0), {14}},
    {213, 213, R(Shapes, kRing | kLighten, 2, 0), {14}},
    {214, 214, R(Shapes, kRing, 3, 0), {17}},
    {215, 215, R(Shapes, kRing | kLighten, 3, 0), {17}},
    {216, 216, R(Shapes, 0, 2, 0), {14}},
    {217, 217, R(Shapes, 0, 3, 0), {17}},
    {218, 218, R(Shapes, kLighten, 2, 0), {14}},
    {219, 219, R(Shapes, kLighten, 3, 0), {17}},
    {220, 220, R(Shapes, 0, 5, 0), {23}},
    {221, 221, R(Shapes, kLighten, 5, 0), {23}},
    {222, 222, R(Shapes, kRing, 5, 0), {23}},
    {223, 223, R(Shapes, kRing | kLighten, 5, 0), {23}},
};

constexpr std::array<Recipe, 224> build_catalogue() {
    // Entries start out empty, so uncovered ids keep a null function. The size is the highest id
    // plus one; as this runs at compile time, an id beyond it stops the build instead of writing
    // out of bounds. If two entries cover the same id, the later one wins.
    std::array<Recipe, 224> table{};
    for (const Entry &e : kEntries)
        for (uint32_t id = e.first; id <= e.last; ++id) {
            Recipe r = e.recipe;
            r.words = e.words[id - e.first];
            // Entries made with F already carry their family and keep it.
            if (r.idA == 0 && r.idB == 0) {
                r.idA = e.first;
                r.idB = e.first + 1;
                r.idC = e.first + 2;
            }
            table[id] = r;
        }
    return table;
}

constexpr std::array<Recipe, 224> kCatalogue = build_catalogue();

// Every member of an entry reads word 0 and fits the words a caller can give.
constexpr bool word_counts_fit() {
    for (const Entry &e : kEntries) {
        // The subtraction is unsigned, so a reversed range wraps to a large number and is rejected
        // along with one that is too long.
        if (e.last - e.first >= e.words.size())
            return false;
        for (uint32_t id = e.first; id <= e.last; ++id)
            if (e.words[id - e.first] < 1 || e.words[id - e.first] > Words::kCount)
                return false;
    }
    return true;
}
static_assert(word_counts_fit());

} // namespace

// Returns 0 for an id without a recipe, leaving the bitmap alone, and otherwise the recipe's own
// result.
int RunRecipe(uint32_t id, WorkBitmap &work, const Words &q) {
    if (id >= kCatalogue.size() || !kCatalogue[id].run)
        return 0;
    // The context is new for each run, so no palette carries over from one texture to the next;
    // the generator state does.
    RecipeContext context{work, q, id, {}, {}};
    return kCatalogue[id].run(context, kCatalogue[id]);
}

// Picks out words that a recipe uses directly as a repeat count or walk length, so that the work
// grows with their value. Word 2 of the scattered walks is absent because StrokeCount caps it at
// 100, and id 14 because it draws its own counts.
bool IsCountWord(uint32_t id, uint32_t k) {
    auto in = [&](uint32_t lo, uint32_t hi) { return id >= lo && id <= hi; };
    if ((id == 38 || id == 145) && k == 2)
        return true;
    if ((id == 7 || id == 10 || id == 23 || id == 118 || id == 119) && (k == 3 || k == 4))
        return true;
    if ((in(153, 156) || in(160, 163) || in(212, 223)) && k == 2)
        return true;
    return in(209, 211) && k == 4;
}

// An unknown id still reports 1, for word 0, so the result is never 0.
size_t RecipeWords(uint32_t id) {
    return HasRecipe(id) ? kCatalogue[id].words : 1;
}

bool HasRecipe(uint32_t id) {
    // The bound is tested first because the table must not be indexed beyond its end.
    return id < kCatalogue.size() && kCatalogue[id].run != nullptr;
}

} // namespace texmill
