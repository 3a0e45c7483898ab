// The 16-bit generator: every texture is reproducible from its seed through it.
#include "texmill/random.h"

namespace texmill {

EngineState &engine_state() {
    static EngineState state;
    return state;
}

void SeedRandom(uint32_t seed) {
    EngineState &st = engine_state();
    st.state = uint16_t(seed);
    st.counter = 0;
}

int32_t NextRandom() {
    EngineState &st = engine_state();
    uint32_t s = st.state;
    uint32_t t = ((s / 179u) ^ (213u * s)) & 0xFFFFu;
    st.state = uint16_t(t + st.counter + 113u);
    st.counter = uint16_t(st.counter + 1u);
    return int32_t(st.state & 0x7FFFu);
}

void SkipRandom(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        NextRandom();
}

} // namespace texmill
