// Midpoint-displacement fractals on lattices of 2^k + 1 points: lines, edge fractals,
// diamond-square grids, corner fractals and the fractal blend. A line or square of another
// size runs on the next larger lattice with every lattice point stored at a mapped pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "texmill/block.h"

namespace texmill {

// Smallest power of two >= x (x >= 1).
uint32_t NextPow2(uint32_t x);
uint32_t LatticeSize(uint32_t n);
// The pixel of each lattice point of a line or square side of n points (n >= 3).
void FillLatticeMap(uint32_t n, uint32_t L, int32_t *idx);
std::vector<int32_t> LatticeMap(uint32_t n);
// The step of the first displacement level on a lattice of L points.
uint32_t FractalSteps(uint32_t L, uint32_t levels);

// Per-channel settings of the colour generators (per mille).
struct FractalChannel {
    uint32_t decay1 = 500, decay2 = 500, bias1 = 500, bias2 = 500;
};

// `bits` points at channel 0 of the first entry or pixel; every generator does nothing for n < 3.
void FractalLine(uint8_t *entries, uint32_t n, uint32_t levels, uint32_t decay, uint32_t bias);
void EdgeFractal(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                 FractalChannel settings);
// Channels in the order red, green, blue.
void EdgeFractalColour(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                       const FractalChannel (&rgb)[3]);
void FractalGrid(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                 FractalChannel settings);
void FractalGridColour(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint32_t levels,
                       const FractalChannel (&rgb)[3]);
// Factors: red, green, blue negative, then red, green, blue positive (per mille, unclamped).
// Corners: (row 0, column 0), (row 0, column n - 1), (row n - 1, column n - 1), (row n - 1,
// column 0).
void CornerFractal(uint8_t *bits, ptrdiff_t stride, uint32_t n, const int32_t (&factors)[6],
                   const Rgb (&corners)[4]);
void FractalBlend(uint8_t *bits, ptrdiff_t stride, uint32_t n, uint8_t strength);

} // namespace texmill
