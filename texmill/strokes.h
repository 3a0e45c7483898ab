// Random-walk strokes and crawls on the 8-neighbour grid: branching strokes average their
// grey or colour into the pixels; crawls set pixels outright. Each walk starts from its own
// reseeding of the generator.
#pragma once

#include <cstdint>

#include "texmill/block.h"

namespace texmill {

struct StrokeSettings {
    double factor = 2.0 / 3.0; // branch strength
    int32_t wander = 1;
    uint32_t count = 0, lenMin = 0, lenMax = 0;
};

void StrokeScatter(const Block &b, StrokeSettings s, uint8_t greyLo, uint8_t greyHi);
void StrokeScatterColour(const Block &b, StrokeSettings s, Rgb lo, Rgb hi);
void CrawlScatter(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax, uint8_t value1,
                  uint8_t value2);
void CrawlScatterColour(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax,
                        Rgb colour1, Rgb colour2);
void CrawlScatterRandomColour(const Block &b, uint32_t count, uint32_t lenMin, uint32_t lenMax,
                              Rgb lo, Rgb hi);
void CrawlGrid(const Block &b, uint32_t count, uint32_t cellX, uint32_t cellY, uint8_t value);
void CrawlGridColour(const Block &b, uint32_t count, uint32_t cellX, uint32_t cellY, Rgb colour);

// The grey or colour channel of a branch: the integer part of value * factor.
int64_t BranchValue(int64_t value, double factor);

// The nesting limit of stroke branches.
inline constexpr int32_t kMaxWalkDepth = 100;

} // namespace texmill
