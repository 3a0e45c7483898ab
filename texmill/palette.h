// Palette painters, the colour-stop palette builder, the lookups that turn grey into colour
// and the two direct colour gradients.
#pragma once

#include <cstdint>

#include "texmill/block.h"

namespace texmill {

class Words;

// Channel 0 of entry x of every row = (n + 2((n - x)a + xb)) / (2n), n = b.w unless given
// (then only the first b.w entries of the n-entry ramp are written).
void LinearRamp(const Block &b, int64_t a, int64_t bEnd, int64_t n = 0);

// A segment painter: colour c0 belongs to the start of the segment (or grey 0), c1 to its end
// (or grey 255).
using Painter = void (*)(const Block &, Rgb c0, Rgb c1);
void ColourRamp(const Block &b, Rgb c0, Rgb c1);
void TintByRamp(const Block &b, Rgb c0, Rgb c1);
void Duotone(const Block &b, Rgb c0, Rgb c1);
void StepSegment(const Block &b, Rgb c0, Rgb c1);

// The colour of three percent words k, k + 1, k + 2 (red, green, blue).
Rgb StopColour(const Words &q, uint32_t k);

// Paints 256 entries from colour stops starting at word k; returns the word after the stops.
// flag 1: stops 5 for idC, 3 for idB, else 2, neighbouring segments share a stop; flag 0:
// four stops, each segment with its own pair.
uint32_t BuildStopPalette(uint32_t id, uint32_t idB, uint32_t idC, const Words &q, uint32_t k,
                          Palette &palette, int flag, Painter painter);

// Paints 256 entries from an explicit number of stops (flag 1 sharing); returns the word after
// the stops.
uint32_t PaintStops(int stops, const Words &q, uint32_t k, Palette &palette, int flag,
                    Painter painter);

void ApplyPalette(const Block &b, const Palette &pal);
void MapChannel0(const Block &b, const Palette &pal);
void MapChannels(const Block &b, const Palette &pal);
void RandomPaletteFill(const Block &b, const Palette &pal);
void BlendPalettes(const Block &b, const Palette &A, const Palette &B, uint32_t t);
void AddPaletteLight(const Block &b, const Palette &pal, uint32_t a);
void RandomColourFill(const Block &b, Rgb lo, Rgb hi);

// Corner colours at (0, 0), (W - 1, 0), (W - 1, H - 1), (0, H - 1).
void CornerGradient(const Block &b, Rgb c00, Rgb c10, Rgb c11, Rgb c01);
// Colours of the first row, the last column, the last row and the first column.
void EdgeGradient(const Block &b, Rgb top, Rgb right, Rgb bottom, Rgb left);

} // namespace texmill
