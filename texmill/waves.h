// Periodic profiles (row waves and per-pixel phase waves), edge composites blended from four
// edge profiles, the drift fields and the escape-time field.
#pragma once

#include <cstdint>

#include "texmill/block.h"

namespace texmill {

// Row waves: row 0 gets the wave over n entries (n = 0: b.w), then its channel 0 is copied to
// the other rows. With n > b.w only the first b.w entries of the n-entry wave are written.
void CosWave(const Block &b, double cycles, double phase, int64_t n = 0);
void SinWave(const Block &b, double cycles, double phase, int64_t n = 0);
void AbsCosWave(const Block &b, double cycles, double phase, int64_t n = 0);
void AbsSinWave(const Block &b, double cycles, double phase, int64_t n = 0);
void TanWave(const Block &b, double cycles, double phase, int64_t n = 0);

// Waves whose phase comes from a source channel; a pixel counter runs over the whole block.
void PhaseAbsCosWave(const Block &dest, const Block &src, double cycles);
void PhaseSinWave(const Block &dest, const Block &src, double cycles);
void ModulatedSinWave(const Block &dest, const Block &src, double cycles, double phase,
                      uint32_t strength);
void OffsetCosWave(const Block &b, int32_t amplitude, int32_t offset, double cycles);

// Blends four edge profiles (channel 0 of entries) over the block.
void EdgeBlend(const Block &b, const uint8_t *top, const uint8_t *right, const uint8_t *bottom,
               const uint8_t *left);

void WaveEdges(const Block &b, uint32_t frequency);
void WaveEdgesTan(const Block &b, uint32_t frequency);
void WaveEdgesMixed(const Block &b, uint32_t frequency);
void FractalWaveEdges(const Block &b, uint32_t frequency);
void FractalPhaseEdges(const Block &b, uint32_t frequency);
// Over a square block (the square work bitmap); other blocks are left alone.
void DiamondComposite(const Block &b, uint32_t roughness);

void DriftColumns(const Block &b);
void DriftRows(const Block &b);
// a, b, c, d are signed settings clamped to -100..100.
void EscapeTimeField(const Block &b, uint32_t iterations, int32_t a, int32_t bb, int32_t c,
                     int32_t d);

} // namespace texmill
