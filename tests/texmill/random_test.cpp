// The 16-bit generator: known vectors and the seed's low 16 bits.
#include <gtest/gtest.h>

#include <vector>

#include "texmill/random.h"

namespace texmill {
namespace {

// The generator's state is shared, so this call reseeds it and leaves it n values past the seed.
std::vector<int32_t> first_values(uint32_t seed, int n) {
    SeedRandom(seed);
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(NextRandom());
    return v;
}

// The hand-traced fractal tests build on the seed 0 values, so a change here breaks them too.
TEST(RandomGenerator, GivesTheKnownSequencesForSeedsZeroAndOne) {
    EXPECT_EQ(first_values(0, 3), (std::vector<int32_t>{113, 24183, 6647}));
    EXPECT_EQ(first_values(1, 3), (std::vector<int32_t>{326, 4017, 3782}));
}

TEST(RandomGenerator, IgnoresSeedBitsAbove15) {
    for (uint32_t seed : {0u, 1u, 0x1234u}) {
        auto expected = first_values(seed, 20);
        EXPECT_EQ(first_values(seed | 0x10000u, 20), expected) << seed;
        EXPECT_EQ(first_values(seed | 0xFFFF0000u, 20), expected) << seed;
    }
}

TEST(RandomGenerator, StaysInRangeAndSkipMatchesDiscardedValues) {
    SeedRandom(77);
    // The count runs past 65536, the number of different 16-bit values.
    for (int i = 0; i < 70000; ++i) {
        int32_t v = NextRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    // The eleventh value is the one that must follow ten skipped ones.
    auto expected = first_values(5, 11).back();
    SeedRandom(5);
    SkipRandom(10);
    EXPECT_EQ(NextRandom(), expected);
}

TEST(RandomGenerator, ReseedingRestartsTheCounter) {
    auto once = first_values(9, 5);
    // This moves the generator far from where the first run left it, so equal values can only come
    // from the reseed.
    SkipRandom(1000);
    EXPECT_EQ(first_values(9, 5), once);
}

} // namespace
} // namespace texmill
