// Neighbourhood filters over the 3 x 3 neighbourhood of each pixel. Every filter does nothing
// on blocks narrower or lower than 3 pixels, and computes from the unfiltered values.
#pragma once

#include <cstdint>

#include "texmill/block.h"

namespace texmill {

// The smoothing kernel of the filter entry, row by row.
inline constexpr int32_t kSmoothKernel[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};

// Light offsets (signed words) and strength (clamped to at most 100) of one channel.
struct ReliefLight {
    int32_t lx = 0, ly = 0;
    uint32_t s = 0;
};

void ReliefFilter(const Block &b, ReliefLight light);
// Red, green, blue in turn.
void LightingFilter(const Block &b, const ReliefLight (&rgb)[3]);
// Thresholds for red, green, blue.
void Convolve3x3(const Block &b, const int32_t (&kernel)[9], int32_t red, int32_t green,
                 int32_t blue);
void ThresholdConvolve(const Block &b, const int32_t (&kernel)[9], int32_t threshold);
void GradientChannel(const Block &b);
void RankBelowFilter(const Block &b);
void RankAboveFilter(const Block &b);
// Sideways displacement of id 21: dest and src are channel views of the same pixels.
void RefractChannel(const Block &dest, const Block &src);

} // namespace texmill
