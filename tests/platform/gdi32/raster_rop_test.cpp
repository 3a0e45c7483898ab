// The generic raster operation: every ternary code against its truth table, the named codes and
// the sixteen binary codes against their boolean formulas.
#include <gtest/gtest.h>

#include <random>

#include "raster/rop.h"

namespace {

using namespace tvx::gdi::raster;

// Checks raster operation codes against independently computed results: first bit by bit for all
// 256 ternary codes, then against boolean formulas kept in two tables. Every comparison runs over
// the same list of destination, source and pattern words d, s and p. Binary pen codes are first
// converted to ternary ones, so they go through the same evaluator. The last test covers the
// queries that tell which operands a code depends on.
struct Words {
    uint32_t d, s, p;
};

// The generator is seeded anew on each call, so callers inside a loop get the same 35 triples
// every time.
std::vector<Words> random_words() {
    std::mt19937 rng(7);
    auto next = [&] { return uint32_t(rng()); };
    // In the third triple each byte runs through all eight combinations of a d, s and p bit, so
    // that entry alone exercises a code's full truth table.
    std::vector<Words> w{{0, 0, 0}, {~0u, ~0u, ~0u}, {0xF0F0F0F0, 0xCCCCCCCC, 0xAAAAAAAA}};
    // A braced list is evaluated left to right, so the draws go to d, s and p in a fixed order.
    for (int i = 0; i < 32; ++i)
        w.push_back({next(), next(), next()});
    return w;
}

TEST(RasterRop, EveryTernaryCodeFollowsItsTruthTableBitByBit) {
    auto words = random_words();
    for (int code = 0; code < 256; ++code)
        for (const auto &w : words) {
            uint32_t r = apply_rop3(uint8_t(code), w.d, w.s, w.p);
            for (int bit = 0; bit < 32; ++bit) {
                int p = (w.p >> bit) & 1, s = (w.s >> bit) & 1, d = (w.d >> bit) & 1;
                // The operand bits form an index into the code, with p worth 4, s worth 2 and d
                // worth 1. For 0xB8, binary 10111000, p=1 s=0 d=0 selects bit 4 and gives 1, while
                // p=1 s=1 d=0 selects bit 6 and gives 0.
                int expected = (code >> (4 * p + 2 * s + d)) & 1;
                ASSERT_EQ(int((r >> bit) & 1), expected) << "code " << code << " bit " << bit;
            }
        }
}

struct NamedRop {
    const char *name;
    uint32_t rop;
    // A plain function pointer, so the table's lambdas must not capture anything.
    uint32_t (*formula)(uint32_t d, uint32_t s, uint32_t p);
};

// The truth table sits in bits 16 to 23 of each code. It can be worked out by putting p=0xF0,
// s=0xCC and d=0xAA into the formula: for SRCERASE, 0xCC & ~0xAA is 0x44, as in 0x00440328.
const NamedRop kNamedRops[] = {
    {"SRCCOPY", 0x00CC0020, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCPAINT", 0x00EE0086, [](uint32_t d, uint32_t s, uint32_t) { return s | d; }},
    {"SRCAND", 0x008800C6, [](uint32_t d, uint32_t s, uint32_t) { return s & d; }},
    {"SRCINVERT", 0x00660046, [](uint32_t d, uint32_t s, uint32_t) { return s ^ d; }},
    {"SRCERASE", 0x00440328, [](uint32_t d, uint32_t s, uint32_t) { return s & ~d; }},
    {"NOTSRCCOPY", 0x00330008, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", 0x001100A6, [](uint32_t d, uint32_t s, uint32_t) { return ~(s | d); }},
    {"MERGECOPY", 0x00C000CA, [](uint32_t, uint32_t s, uint32_t p) { return p & s; }},
    {"MERGEPAINT", 0x00BB0226, [](uint32_t d, uint32_t s, uint32_t) { return ~s | d; }},
    {"PATCOPY", 0x00F00021, [](uint32_t, uint32_t, uint32_t p) { return p; }},
    {"PATPAINT", 0x00FB0A09, [](uint32_t d, uint32_t s, uint32_t p) { return p | ~s | d; }},
    {"PATINVERT", 0x005A0049, [](uint32_t d, uint32_t, uint32_t p) { return p ^ d; }},
    {"DSTINVERT", 0x00550009, [](uint32_t d, uint32_t, uint32_t) { return ~d; }},
    {"BLACKNESS", 0x00000042, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", 0x00FF0062, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
    // Brush where the source is 0, destination where it is 1.
    {"0xB8074A", 0x00B8074A, [](uint32_t d, uint32_t s, uint32_t p) { return (s & d) | (~s & p); }},
    // Inverted brush where the source is 0, destination where it is 1.
    {"0x8B0666", 0x008B0666,
     [](uint32_t d, uint32_t s, uint32_t p) { return (s & d) | (~s & ~p); }},
    // Brush where the source is 1, destination where it is 0.
    {"0xE20746", 0x00E20746, [](uint32_t d, uint32_t s, uint32_t p) { return (s & p) | (~s & d); }},
};

TEST(RasterRop, NamedTernaryCodesMatchTheirFormulas) {
    for (const auto &rop : kNamedRops)
        for (const auto &w : random_words())
            EXPECT_EQ(apply_rop3(rop3_index(rop.rop), w.d, w.s, w.p), rop.formula(w.d, w.s, w.p))
                << rop.name;
}

struct BinaryRop {
    int code;
    uint32_t (*formula)(uint32_t d, uint32_t p);
};

// Codes start at 1, and code - 1 is a four-bit truth table indexed by 2p + d. For code 7 the table
// is 0110, which is p ^ d.
const BinaryRop kBinaryRops[] = {
    {1, [](uint32_t, uint32_t) { return 0u; }},            // R2_BLACK
    {2, [](uint32_t d, uint32_t p) { return ~(p | d); }},  // R2_NOTMERGEPEN
    {3, [](uint32_t d, uint32_t p) { return ~p & d; }},    // R2_MASKNOTPEN
    {4, [](uint32_t, uint32_t p) { return ~p; }},          // R2_NOTCOPYPEN
    {5, [](uint32_t d, uint32_t p) { return p & ~d; }},    // R2_MASKPENNOT
    {6, [](uint32_t d, uint32_t) { return ~d; }},          // R2_NOT
    {7, [](uint32_t d, uint32_t p) { return p ^ d; }},     // R2_XORPEN
    {8, [](uint32_t d, uint32_t p) { return ~(p & d); }},  // R2_NOTMASKPEN
    {9, [](uint32_t d, uint32_t p) { return p & d; }},     // R2_MASKPEN
    {10, [](uint32_t d, uint32_t p) { return ~(p ^ d); }}, // R2_NOTXORPEN
    {11, [](uint32_t d, uint32_t) { return d; }},          // R2_NOP
    {12, [](uint32_t d, uint32_t p) { return ~p | d; }},   // R2_MERGENOTPEN
    {13, [](uint32_t, uint32_t p) { return p; }},          // R2_COPYPEN
    {14, [](uint32_t d, uint32_t p) { return p | ~d; }},   // R2_MERGEPENNOT
    {15, [](uint32_t d, uint32_t p) { return p | d; }},    // R2_MERGEPEN
    {16, [](uint32_t, uint32_t) { return ~0u; }},          // R2_WHITE
};

TEST(RasterRop, BinaryCodesBecomeTernaryCodesOfPenAndDestination) {
    for (const auto &rop : kBinaryRops) {
        // Ignoring the source means repeating each pair of table bits: code 13 has table 1100,
        // which widens to 11110000, or 0xF0.
        uint8_t code = rop2_as_rop3(rop.code);
        EXPECT_FALSE(rop3_uses_source(code)) << rop.code;
        for (const auto &w : random_words())
            EXPECT_EQ(apply_rop3(code, w.d, w.s, w.p), rop.formula(w.d, w.p)) << rop.code;
    }
    EXPECT_EQ(rop2_as_rop3(13), 0xF0); // R2_COPYPEN is PATCOPY
    EXPECT_EQ(rop2_as_rop3(7), 0x5A);  // R2_XORPEN is PATINVERT
}

TEST(RasterRop, ReportsWhichOperandsACodeReads) {
    // An operand is unused when flipping its index bit never changes the result. 0xCC has equal
    // nibbles, so p does not matter, and equal neighbouring bits, so d does not matter either.
    EXPECT_TRUE(rop3_uses_source(0xCC));
    EXPECT_FALSE(rop3_uses_pattern(0xCC));
    EXPECT_FALSE(rop3_uses_destination(0xCC));
    EXPECT_TRUE(rop3_uses_pattern(0xB8));
    EXPECT_TRUE(rop3_uses_destination(0xB8));
    EXPECT_TRUE(rop3_uses_source(0xB8));
    // In 0x5A, binary 01011010, both bit pairs within each nibble are equal, so s has no effect.
    EXPECT_FALSE(rop3_uses_source(0x5A));
    EXPECT_FALSE(rop3_uses_destination(0x00));
    EXPECT_FALSE(rop3_uses_pattern(0xFF));
}

} // namespace
