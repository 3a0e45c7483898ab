// Radial profile tables stamped at random places (discs, rings, fractal-outline blobs) and
// mapped over the whole block by the distance from a centre.
#pragma once

#include <cstdint>

#include "texmill/block.h"

namespace texmill {

// A profile table: channel 0 of n entries gives the value at each whole distance, read with
// linear interpolation; distances past the table read its last entry.
struct Profile {
    const uint8_t *entries;
    int64_t n;
    uint8_t at(double x) const;
};

void StampDiscScreen(const Block &b, const Profile &table, int64_t cx, int64_t cy, int64_t boxW,
                     int64_t boxH);
void StampDiscMax(const Block &b, const Profile &table, int64_t cx, int64_t cy, int64_t boxW,
                  int64_t boxH);

void DiscScatterScreen(const Block &b, uint32_t count, int64_t boxW, int64_t boxH,
                       int64_t strength);
void DiscScatterMax(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, int64_t strength);
void EllipseScatterScreen(const Block &b, uint32_t count, int64_t boxW, int64_t boxH,
                          int64_t strength, uint32_t setting);
void EllipseScatterMax(const Block &b, uint32_t count, int64_t boxW, int64_t boxH, int64_t strength,
                       uint32_t setting);

struct BlobSettings {
    int32_t phase = 0;
    uint32_t frequency = 0;
    int32_t contrast = 100;
    int32_t wobble = 0;
};
void BlobScatter(const Block &b, uint32_t count, int64_t sx, int64_t sy, BlobSettings s);

// Distances are measured from the point (w - 1 - cx, h - 1 - cy).
void RadialMap(const Block &b, const Profile &table, int64_t cx, int64_t cy);
void ConcentricWaves(const Block &b, int64_t cx, int64_t cy, int32_t phase, uint32_t frequency);
void RadialFractal(const Block &b, int64_t cx, int64_t cy, uint32_t levels, uint32_t decay);
void RadialFractalWaves(const Block &b, int64_t cx, int64_t cy, int32_t phase, uint32_t frequency,
                        uint32_t strength);

} // namespace texmill
