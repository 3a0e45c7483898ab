// Integer and byte helpers of the texture engine: 32-bit wrapping arithmetic as the engine's
// original code computed it, clamps, and the one rule for storing a real into a byte.
#pragma once

#include <cmath>
#include <cstdint>

namespace texmill {

// 32-bit wrap of any wider result.
constexpr int32_t wrap32(int64_t v) {
    return int32_t(uint32_t(uint64_t(v)));
}
constexpr int32_t wadd(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t wsub(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}
constexpr int32_t wmul(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) * uint32_t(b));
}
// Signed 32-bit division truncating toward zero; INT32_MIN / -1 wraps to INT32_MIN.
constexpr int32_t sdiv(int32_t a, int32_t b) {
    return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b;
}

// A settings word read as a signed value, and its negation, both without overflow.
constexpr int32_t signed_word(uint32_t q) {
    return int32_t(q);
}
constexpr int32_t negated_word(uint32_t q) {
    return int32_t(0u - q);
}

constexpr int64_t clamp64(int64_t v, int64_t lo, int64_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}
constexpr uint8_t clamp_byte(int64_t v) {
    return uint8_t(clamp64(v, 0, 255));
}
// A signed setting clamped to -100..100.
constexpr int32_t clamp_percent(int32_t v) {
    return int32_t(clamp64(v, -100, 100));
}
// A per-mille setting read as unsigned and clamped to 1000.
constexpr uint32_t per_mille(uint32_t v) {
    return v > 1000 ? 1000 : v;
}

// A percent word turned into a byte: q * 255 / 100 in unsigned 32-bit arithmetic, low 8 bits.
constexpr uint8_t percent_byte(uint32_t q) {
    return uint8_t(q * 255u / 100u);
}

// Every real that becomes a byte goes through here: truncation toward zero to a 64-bit integer,
// low 8 bits kept. NaN and values outside the 64-bit range store 0, the low byte of the
// "integer indefinite" that the x87 store produced for them.
inline uint8_t store_byte(double v) {
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return 0;
    return uint8_t(uint64_t(int64_t(v)));
}

// Integer part of a real as a 64-bit value, with the same rule for NaN and overflow.
inline int64_t trunc64(double v) {
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return INT64_MIN;
    return int64_t(v);
}

// pi as the engine computes it.
inline double engine_pi() {
    return 4.0 * std::atan(1.0);
}

} // namespace texmill
