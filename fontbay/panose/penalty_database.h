// The penalty database of the PANOSE distance: a read-only 2374-byte block, little-endian, of
// family-pair entries, digit weights, digit maps, digit descriptors and penalty tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace panose_penalty {

inline constexpr uint16_t kVersion = 0x0111;
inline constexpr uint16_t kByteOrderMark = 0x1234;
inline constexpr size_t kBlockSize = 2374;
inline constexpr size_t kHeaderSize = 8;
inline constexpr size_t kPairEntrySize = 12;
inline constexpr size_t kDescriptorSize = 6;

// Penalties of the pair entries for a digit 0 (any), 1 (no fit) and two equal digits.
inline constexpr uint8_t kAnyPenalty = 0;
inline constexpr uint8_t kNoFitPenalty = 10;
inline constexpr uint8_t kEqualPenalty = 0;

// Table types of a digit descriptor.
enum TableType : uint8_t {
    kMatrix = 0,        // full matrix with its own highest values
    kDifference = 1,    // |a - b|, no table
    kTriangle = 2,      // symmetric triangle
    kTriangleNoFit = 3, // a no-fit byte, then a triangle
    kLinear = 4,        // p0 + p1 x (|a - b| - 1)
};

// Position of (hi, lo), hi > lo >= 2, in a triangle table.
constexpr size_t triangle_index(unsigned hi, unsigned lo) {
    return size_t(hi - 3) * (hi - 2) / 2 + (lo - 2);
}
// Bytes of a triangle table whose highest value is `highest`.
constexpr size_t triangle_size(unsigned highest) {
    return size_t(highest - 2) * (highest - 1) / 2;
}
// Position of (a, b), both >= 2, in a matrix table whose highest b is `highestB`.
constexpr size_t matrix_index(unsigned highestB, unsigned a, unsigned b) {
    return 3 + size_t(highestB - 1) * (a - 2) + (b - 2);
}

} // namespace panose_penalty

// The block.
std::span<const uint8_t> PanosePenaltyDatabase();
