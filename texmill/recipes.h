// The texture catalogue: from a texture id to its recipe, a fixed sequence of building-block
// calls with fixed constants and parameter words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "texmill/block.h"
#include "texmill/words.h"
#include "texmill/work_bitmap.h"

namespace texmill {

// What one recipe works with during a call.
struct RecipeContext {
    WorkBitmap &work;
    const Words &q;
    uint32_t id;
    Palette pal;  // the palette buffer (257 entries)
    Palette pal2; // the second palette buffer

    Block bitmap() const { return work.caller(); }
    // Sq[...]: the steps on the square work bitmap, then back to the caller's size.
    template <typename F> bool square(F steps) {
        if (!work.MakeSquareWork())
            return false;
        steps(work.square());
        return work.RestoreWorkSize();
    }
};

// Runs the recipe of a texture id (0..223); 1 when done, 0 for ids without a recipe or when a
// work-size step failed.
int RunRecipe(uint32_t id, WorkBitmap &work, const Words &q);
// The words the recipe of `id` reads: word 0 up to the highest word it reads (1 for ids
// without a recipe).
size_t RecipeWords(uint32_t id);
// True for the ids 0..223 that have a recipe.
bool HasRecipe(uint32_t id);
// True for the words that a recipe uses as a count or a length (stroke and crawl counts and
// lengths, per-cell counts, shape counts): words the recipes leave unbounded.
bool IsCountWord(uint32_t id, uint32_t k);

} // namespace texmill
