// The heap arrays that node lists keep their points and types in: growth, copies, comparison,
// and the hand-over of the block to an owner that frees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fontbay/heap_array.h"
#include "win32/types.h"

namespace {

using fontbay::FMHeapArray;

TEST(HeapArray, KeepsEveryValueInOrderAcrossGrowthAndCopiesDeeply) {
    FMHeapArray<POINT> points;
    for (LONG i = 0; i < 100; ++i) // past several doublings of the room
        points.push_back({i, -i});
    FMHeapArray<POINT> copy = points;
    copy[0].x = 77;
    ASSERT_EQ(points.size(), 100u);
    for (LONG i = 0; i < 100; ++i) {
        EXPECT_EQ(points[size_t(i)].x, i) << i;
        EXPECT_EQ(points[size_t(i)].y, -i) << i;
    }
    EXPECT_EQ(copy.size(), 100u);
    EXPECT_EQ(copy.back().y, -99);
}

TEST(HeapArray, HandsItsBlockOverAndIsEmptyAfter) {
    const BYTE values[] = {0x08, 0xC0, 0xC0, 0x84};
    FMHeapArray<BYTE> types(values, values + 4);
    BYTE *block = types.release();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<BYTE>(block, block + 4), std::vector<BYTE>(values, values + 4));
    std::free(block); // the new owner frees it as the run-time library's block it is
    EXPECT_TRUE(types.empty());
    EXPECT_EQ(types.data(), nullptr);
    types.push_back(0x44); // and it can be filled again
    EXPECT_EQ(types, (std::vector<BYTE>{0x44}));

    FMHeapArray<BYTE> none;
    EXPECT_EQ(none.release(), nullptr);
    FMHeapArray<BYTE> grownThenEmptied{1, 2};
    FMHeapArray<BYTE> moved = std::move(grownThenEmptied);
    EXPECT_EQ(grownThenEmptied.release(), nullptr);
    EXPECT_EQ(moved, (std::vector<BYTE>{1, 2}));
}

TEST(HeapArray, EqualsWhatHoldsTheSameValues) {
    struct Case {
        const char *what;
        std::vector<BYTE> other;
        bool equal;
    } cases[] = {
        {"the same values", {1, 2, 3}, true},
        {"one value changed", {1, 2, 4}, false},
        {"one value short", {1, 2}, false},
        {"one value more", {1, 2, 3, 0}, false},
    };
    FMHeapArray<BYTE> array{1, 2, 3};
    for (const Case &c : cases) {
        EXPECT_EQ(array == c.other, c.equal) << c.what;
        FMHeapArray<BYTE> copy(c.other.data(), c.other.data() + c.other.size());
        EXPECT_EQ(array == copy, c.equal) << c.what;
    }
    EXPECT_EQ(FMHeapArray<BYTE>{}, std::vector<BYTE>{});
}

} // namespace
