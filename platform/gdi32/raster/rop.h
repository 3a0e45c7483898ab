// Raster operations: a ternary code's truth table applied bit by bit to destination, source and
// pattern words, and the binary (pen) codes as ternary ones that ignore the source.
#pragma once

#include <cstdint>

namespace tvx::gdi::raster {

// The table index of a 32-bit ternary raster operation (its bits 16 to 23); the low word, the
// operation's encoding as a formula, is not needed to apply it.
constexpr uint8_t rop3_index(uint32_t rop) {
    return uint8_t(rop >> 16);
}

// Bit i of `index` is the result for the pattern, source and destination bits p, s, d with
// i = 4p + 2s + d. Every bit of the three words is computed on its own.
constexpr uint32_t apply_rop3(uint8_t index, uint32_t d, uint32_t s, uint32_t p) {
    uint32_t r = 0;
    if (index & 0x01)
        r |= ~p & ~s & ~d;
    if (index & 0x02)
        r |= ~p & ~s & d;
    if (index & 0x04)
        r |= ~p & s & ~d;
    if (index & 0x08)
        r |= ~p & s & d;
    if (index & 0x10)
        r |= p & ~s & ~d;
    if (index & 0x20)
        r |= p & ~s & d;
    if (index & 0x40)
        r |= p & s & ~d;
    if (index & 0x80)
        r |= p & s & d;
    return r;
}

// Whether the operation's result depends on the source, the pattern or the destination.
constexpr bool rop3_uses_source(uint8_t index) {
    return ((index >> 2) ^ index) & 0x33;
}
constexpr bool rop3_uses_pattern(uint8_t index) {
    return ((index >> 4) ^ index) & 0x0F;
}
constexpr bool rop3_uses_destination(uint8_t index) {
    return ((index >> 1) ^ index) & 0x55;
}

// The binary codes R2_BLACK (1) to R2_WHITE (16): code - 1 is a truth table with bit 2p + d for
// pen bit p and destination bit d. The ternary form takes the pen as the pattern. SetROP2
// refuses other codes; here they are masked to four bits.
constexpr uint8_t rop2_as_rop3(int rop2) {
    unsigned table = unsigned(rop2 - 1) & 15u;
    uint8_t index = 0;
    for (unsigned i = 0; i < 8; ++i) {
        unsigned p = (i >> 2) & 1, d = i & 1;
        if (table & (1u << (2 * p + d)))
            index = uint8_t(index | (1u << i));
    }
    return index;
}

} // namespace tvx::gdi::raster
