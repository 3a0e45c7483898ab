// The texture catalogue: a table from texture id to recipe. Ids of one family share a recipe
// and differ in their stop count; the table holds each recipe's first id and constants.
#include "texmill/recipes.h"

#include <array>

#include "texmill/arith.h"
#include "texmill/filters.h"
#include "texmill/fractal.h"
#include "texmill/palette.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"

namespace texmill {

namespace {

struct Recipe;
using RecipeFn = int (*)(RecipeContext &, const Recipe &);

// One catalogue entry: the recipe and the ids of its family (first, second, third member).
struct Recipe {
    RecipeFn run = nullptr;
    uint32_t idA = 0, idB = 0, idC = 0;
};

// ---- notation of the recipes

uint32_t levels_from(uint32_t q) {
    return 1000u - 10u * q;
}
uint32_t tenfold(uint32_t q) {
    return 10u * q;
}

void DS(const Block &sq, uint32_t levels, uint32_t decay) {
    FractalGrid(sq.bits, sq.stride, uint32_t(sq.w), levels, {decay, decay, 500, 500});
}

// Pal(k): the palette's brightness by word k, then the palette applied to the bitmap.
void Pal(RecipeContext &c, uint32_t k) {
    int32_t v = c.q.sgn(k);
    AdjustBrightness(c.pal.block(), v, v, v);
    ApplyPalette(c.bitmap(), c.pal);
}

uint32_t Stops(RecipeContext &c, const Recipe &r, uint32_t k, Painter painter) {
    return BuildStopPalette(c.id, r.idB, r.idC, c.q, k, c.pal, 1, painter);
}

// ---- recipes

int Untouched(RecipeContext &, const Recipe &) {
    return 1;
}

int SeedOnly(RecipeContext &c, const Recipe &) {
    SeedRandom(c.q[1]);
    return 1;
}

// 13, 27, 28: a diamond-square field coloured through a stop palette.
int FractalStops(RecipeContext &c, const Recipe &r) {
    const Words &q = c.q;
    if (!c.square([&](const Block &sq) {
            SeedRandom(q[1]);
            DS(sq, levels_from(q[2]), tenfold(q[3]));
        }))
        return 0;
    NormaliseChannel(c.bitmap());
    Pal(c, Stops(c, r, 4, ColourRamp));
    return 1;
}

// ---- the table

struct Range {
    uint32_t first, last;
    RecipeFn run;
};

constexpr Range kRanges[] = {
    {0, 0, Untouched},  {20, 20, Untouched},    {50, 52, Untouched}, {12, 12, SeedOnly},
    {34, 34, SeedOnly}, {13, 13, FractalStops}, {27, 27, nullptr},   {28, 28, nullptr},
};

constexpr std::array<Recipe, 224> build_catalogue() {
    std::array<Recipe, 224> table{};
    for (const Range &r : kRanges)
        for (uint32_t id = r.first; id <= r.last; ++id)
            if (r.run)
                table[id] = {r.run, r.first, r.first + 1, r.first + 2};
    // Families whose members are not neighbours in the id space.
    table[27] = {FractalStops, 13, 27, 28};
    table[28] = {FractalStops, 13, 27, 28};
    table[13] = {FractalStops, 13, 27, 28};
    return table;
}

constexpr std::array<Recipe, 224> kCatalogue = build_catalogue();

} // namespace

int RunRecipe(uint32_t id, WorkBitmap &work, const Words &q) {
    if (id >= kCatalogue.size() || !kCatalogue[id].run)
        return 0;
    RecipeContext context{work, q, id, {}, {}};
    return kCatalogue[id].run(context, kCatalogue[id]);
}

} // namespace texmill
