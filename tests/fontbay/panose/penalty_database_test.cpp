// The penalty database: its fixed layout, its given parts, and the rules its tables keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fontbay/panose/panose_match.h"
#include "fontbay/panose/penalty_database.h"
#include "win32/bytes.h"

namespace {

using namespace panose_penalty;
using tvx::bytes::get_i16;
using tvx::bytes::get_u16;

// Compares the block returned by PanosePenaltyDatabase() with expected values and with rules that
// tie its parts together. kPairs lists what the six pairs of families should hold; entry() finds a
// pair's record, descriptor() follows an offset in that record to a digit's descriptor, and
// table() follows the descriptor to the penalty bytes. These helpers check no bounds, so callers
// keep to six pairs and to the digit count in kPairs. The last test leaves the raw bytes and looks
// at the same penalties through PanoseDistance().
struct Descriptor {
    unsigned highest, type;
};

// In a pair without a map, index k of weights and digits stands for digit k + 1 of a PANOSE
// number, because digit 0 is the family and has no weight of its own.
struct PairLayout {
    unsigned familyA, familyB;
    std::vector<unsigned> weights;
    std::vector<Descriptor> digits;
    // Number pairs laid out flat, empty where both families are the same. The one filled map has
    // 14 entries, so 7 pairs, as many as that layout has weights and digits.
    std::vector<unsigned> map;
};

const PairLayout kPairs[] = {
    {2,
     2,
     {7, 8, 9, 5, 2, 2, 6, 2, 1},
     {{15, 2}, {11, 2}, {9, 2}, {9, 1}, {9, 2}, {11, 2}, {15, 2}, {13, 2}, {7, 2}},
     {}},
    {6,
     6,
     {9, 8, 5, 7, 5, 4, 4, 5, 4},
     {{12, 2}, {11, 1}, {11, 3}, {3, 2}, {9, 1}, {12, 2}, {9, 3}, {6, 4}, {5, 4}},
     {}},
    {6,
     2,
     {9, 8, 6, 4, 4, 5, 4},
     {{15, 0}, {11, 1}, {11, 0}, {15, 0}, {9, 0}, {9, 1}, {15, 0}},
     {1, 1, 2, 2, 3, 3, 3, 7, 4, 3, 5, 4, 7, 7}},
    {3,
     3,
     {5, 4, 6, 3, 4, 3, 2, 1, 1},
     {{9, 2}, {11, 1}, {9, 0}, {7, 2}, {9, 4}, {10, 2}, {13, 2}, {13, 2}, {6, 4}},
     {}},
    {4,
     4,
     {5, 4, 4, 3, 4, 4, 2, 2, 1},
     {{12, 2}, {11, 1}, {9, 2}, {13, 2}, {16, 2}, {7, 2}, {8, 2}, {15, 2}, {5, 2}},
     {}},
    {5,
     5,
     {5, 0, 4, 0, 4, 1, 1, 1, 1},
     {{12, 2}, {11, 1}, {3, 2}, {7, 2}, {9, 0}, {9, 0}, {9, 0}, {9, 0}, {9, 0}},
     {}},
};

std::span<const uint8_t> db() {
    return PanosePenaltyDatabase();
}
const uint8_t *entry(size_t pair) {
    return &db()[kHeaderSize + pair * kPairEntrySize];
}
// A pair's record holds 16-bit offsets from the start of the block: weights at byte 6, the map at
// byte 8, descriptors at byte 10.
const uint8_t *descriptor(size_t pair, size_t digit) {
    return &db()[get_u16(entry(pair) + 10) + digit * kDescriptorSize];
}
// A descriptor is the highest value, the type, a 16-bit offset and a 16-bit length. A length of 0
// gives an empty span.
std::span<const uint8_t> table(size_t pair, size_t digit) {
    const uint8_t *d = descriptor(pair, digit);
    return db().subspan(get_u16(d + 2), size_t(get_i16(d + 4)));
}

TEST(PanosePenaltyDatabase, HeaderAndPairEntriesHoldTheFixedValues) {
    // ASSERT, not EXPECT: the reads below index into the block without a check. The size is also
    // stored in the block itself, at byte 6.
    ASSERT_EQ(db().size(), 2374u);
    EXPECT_EQ(get_u16(&db()[0]), 0x0111);
    EXPECT_EQ(get_u16(&db()[2]), 0x1234);
    EXPECT_EQ(get_u16(&db()[4]), 6);
    EXPECT_EQ(get_u16(&db()[6]), 2374);
    for (size_t p = 0; p < 6; ++p) {
        const uint8_t *e = entry(p);
        EXPECT_EQ(e[0], kPairs[p].familyA) << p;
        EXPECT_EQ(e[1], kPairs[p].familyB) << p;
        EXPECT_EQ(e[2], 0) << p;
        EXPECT_EQ(e[3], 10) << p;
        EXPECT_EQ(e[4], 0) << p;
        EXPECT_EQ(e[5], 0) << p;
    }
}

TEST(PanosePenaltyDatabase, WeightsMapsAndDescriptorsAreTheGivenOnes) {
    for (size_t p = 0; p < 6; ++p) {
        const auto &pair = kPairs[p];
        const uint8_t *weights = &db()[get_u16(entry(p) + 6)];
        // Byte 0 lies in the family's place and is 0, so the weights proper start at byte 1.
        EXPECT_EQ(weights[0], 0) << p;
        for (size_t k = 0; k < pair.weights.size(); ++k)
            EXPECT_EQ(weights[1 + k], pair.weights[k]) << p << " weight " << k;
        size_t mapOffset = get_u16(entry(p) + 8);
        if (pair.map.empty()) {
            EXPECT_EQ(mapOffset, 0u) << p;
        } else {
            ASSERT_NE(mapOffset, 0u);
            // The count in front of the map is in pairs, not bytes: 14 entries are stored as 7,
            // and the entries start 2 bytes further on.
            EXPECT_EQ(get_u16(&db()[mapOffset]), pair.map.size() / 2);
            for (size_t i = 0; i < pair.map.size(); ++i)
                EXPECT_EQ(db()[mapOffset + 2 + i], pair.map[i]) << i;
        }
        for (size_t k = 0; k < pair.digits.size(); ++k) {
            EXPECT_EQ(descriptor(p, k)[0], pair.digits[k].highest) << p << " digit " << k;
            EXPECT_EQ(descriptor(p, k)[1], pair.digits[k].type) << p << " digit " << k;
        }
    }
}

TEST(PanosePenaltyDatabase, LatinWeightTriangleIsTheGivenOne) {
    // Rows of 1, 2, 3 and so on up to 9 entries, 45 in all: one for each unordered pair of
    // different values from 2 to 11, the digit's highest. Equal values need no entry.
    const uint8_t given[45] = {1, 2, 1, 3, 2, 1, 4, 3, 2, 1, 6, 5, 4, 3,  2, 7, 6, 5, 4, 3, 1, 8, 7,
                               6, 5, 4, 2, 1, 9, 8, 7, 6, 5, 3, 2, 1, 10, 9, 8, 7, 6, 4, 3, 2, 1};
    auto t = table(0, 1);
    ASSERT_EQ(t.size(), 45u);
    EXPECT_TRUE(std::equal(t.begin(), t.end(), given));
}

// Table sizes follow from the descriptors; the fixed parts end at byte 1738 and the full
// matrices, one copy each, fill the rest with zeros after them.
TEST(PanosePenaltyDatabase, TablesHaveTheSizesTheirDescriptorsImplyAndStayInTheBlock) {
    size_t firstMatrix = db().size(), matrixEnd = 0, otherEnd = 0;
    std::vector<size_t> matrixOffsets;
    for (size_t p = 0; p < 6; ++p)
        for (size_t k = 0; k < kPairs[p].digits.size(); ++k) {
            const uint8_t *d = descriptor(p, k);
            unsigned highest = d[0];
            size_t offset = get_u16(d + 2), size = size_t(get_i16(d + 4));
            ASSERT_LE(offset + size, db().size());
            switch (d[1]) {
            case kDifference:
                EXPECT_EQ(offset, 0u);
                EXPECT_EQ(size, 0u);
                break;
            case kTriangle:
                EXPECT_EQ(size, triangle_size(highest)) << p << "/" << k;
                break;
            case kTriangleNoFit:
                EXPECT_EQ(size, 1 + triangle_size(highest));
                break;
            case kLinear:
                EXPECT_EQ(size, 2u);
                break;
            case kMatrix: {
                auto m = table(p, k);
                ASSERT_GE(m.size(), 3u);
                EXPECT_LE(m[0], highest);
                EXPECT_LE(m[1], highest);
                // Three bytes come before the cells, and values start at 2, so a side with highest
                // value m has m - 1 cells. Limits of 9 and 9 would give 3 + 8 * 8 = 67 bytes.
                EXPECT_EQ(size, 3u + (m[0] - 1) * (m[1] - 1));
                firstMatrix = std::min(firstMatrix, offset);
                matrixEnd = std::max(matrixEnd, offset + size);
                // An offset is noted once however many descriptors point to it, so the number
                // noted is the number of separate matrices.
                if (std::find(matrixOffsets.begin(), matrixOffsets.end(), offset) ==
                    matrixOffsets.end())
                    matrixOffsets.push_back(offset);
                break;
            }
            }
            if (d[1] != kMatrix)
                otherEnd = std::max(otherEnd, offset + size);
        }
    EXPECT_EQ(otherEnd, 1738u);
    EXPECT_EQ(firstMatrix, 1738u);
    EXPECT_LT(matrixOffsets.size(), 11u) << "identical matrices are shared";
    for (size_t i = matrixEnd; i < db().size(); ++i)
        EXPECT_EQ(db()[i], 0) << i;
}

TEST(PanosePenaltyDatabase, MatricesHaveAZeroDiagonal) {
    for (size_t p = 0; p < 6; ++p)
        for (size_t k = 0; k < kPairs[p].digits.size(); ++k) {
            if (kPairs[p].digits[k].type != kMatrix)
                continue;
            auto m = table(p, k);
            // The two sides can have different limits, so the diagonal ends at the smaller one.
            for (unsigned v = 2; v <= std::min(m[0], m[1]); ++v)
                EXPECT_EQ(m[matrix_index(m[1], v, v)], 0) << p << "/" << k << " at " << v;
        }
}

// A base number per family and the digits whose classes are ordered: moving one such digit
// away from the base never makes the distance smaller.
struct OrderedDigits {
    PanoseNumber base;
    // Positions in base, where 0 is the family; position 2 is therefore descriptor 1 in kPairs.
    std::vector<size_t> digits;
};

TEST(PanosePenaltyDatabase, OrderedDigitsGrowWithTheDifference) {
    PanoseMatchContext context;
    ASSERT_GT(PanoseMatchInit(&context, sizeof context), 0);
    // The loop below takes kPanoseNoMatch as the end of a digit's values, so a distance threshold
    // must not be able to produce it as well.
    context.noThreshold = 1;
    const OrderedDigits cases[] = {
        {{2, 11, 2, 4, 2, 2, 2, 2, 2, 4}, {2, 4}},
        {{3, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 4, 5, 9}},
        {{4, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {2}},
        {{6, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 3, 5, 7, 8, 9}},
        {{5, 5, 2, 2, 3, 3, 3, 3, 3, 3}, {5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases)
        for (size_t digit : c.digits) {
            uint16_t previous = 0;
            // 16 is the largest highest value in kPairs. Latin digit 2 starts at base 2 and ends
            // at 11, so v runs from 3 and the loop breaks at 12.
            for (uint8_t v = c.base[digit] + 1; v <= 16; ++v) {
                PanoseNumber n = c.base;
                n[digit] = v;
                uint16_t d = PanoseDistance(&context, c.base.data(), 10, n.data(), 10, n[0]);
                if (d == kPanoseNoMatch)
                    break; // past the digit's highest value
                EXPECT_GE(d, previous)
                    << int(c.base[0]) << " digit " << digit << " value " << int(v);
                previous = d;
            }
            // The first comparison is against 0 and cannot fail; this check catches a digit whose
            // distances are all 0 or that breaks off at once.
            EXPECT_GT(previous, 0) << int(c.base[0]) << " digit " << digit;
        }
}

} // namespace
