// Per-pixel operations on blocks of 24-bit pixels, block statistics and normalising. The
// integer rounding forms are part of the output: (2x + d) / (2d) rounds x/d half up.
#pragma once

#include <cstdint>

#include "texmill/block.h"

namespace texmill {

struct ChannelRange {
    uint8_t min = 255, max = 0;
};

// Minimum and maximum of channel 0 over a block.
ChannelRange ChannelStats(const Block &b);
void NormaliseChannel(const Block &b);
void NormaliseColour(const Block &b);

void FillChannel(const Block &b, uint8_t value);
void FillColour(const Block &b, Rgb c);
void NoiseChannel(const Block &b);
void CopyChannel0To1(const Block &b);
void CopyChannel0(const Block &dest, const Block &src);
void DarkestToChannel0(const Block &b);
void MaskChannel0(const Block &b);
void GreyAverage(const Block &b);
// r, g, b in 0..1000.
void Desaturate(const Block &b, uint32_t r, uint32_t g, uint32_t bl);
void MapChannelRanges(const Block &b, Rgb low, Rgb high);
void AverageWithColour(const Block &b, Rgb c);
void MultiplyByColour(const Block &b, Rgb c);
void DifferenceWithColour(const Block &b, Rgb c);
void AverageColourChannels(const Block &b, Rgb c);
void MultiplyColourChannels(const Block &b, Rgb c);
void ContrastChannel(const Block &b, int32_t level, int32_t contrast);
// Percent settings, read as signed words.
void NoiseAdd(const Block &b, int32_t a);
void NoiseAddColour(const Block &b, int32_t r, int32_t g, int32_t bl);
void AdjustBrightness(const Block &b, int32_t r, int32_t g, int32_t bl);
// a per mille; out = A * a + B * (1000 - a), rounded.
void BlendChannel0(uint32_t a, const Block &A, const Block &B, const Block &out);
// Makes the two ends of each row of n entries meet (channel 0).
void MirrorBlend(const Block &b);

} // namespace texmill
