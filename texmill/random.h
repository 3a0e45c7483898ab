// The engine's 16-bit random generator and its process-wide state, shared with the stroke
// walk depth: the only values the engine keeps between calls.
#pragma once

#include <cstdint>

namespace texmill {

struct EngineState {
    uint16_t state = 0;    // generator state
    uint16_t counter = 0;  // generator counter
    int32_t walkDepth = 0; // nesting of stroke walks
};

EngineState &engine_state();

void SeedRandom(uint32_t seed);
// 0..32767.
int32_t NextRandom();
void SkipRandom(uint32_t n);
// The low 8 bits of one NextRandom value.
inline uint8_t RandomByte() {
    return uint8_t(NextRandom());
}

} // namespace texmill
