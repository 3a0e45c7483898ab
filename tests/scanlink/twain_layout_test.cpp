// The TWAIN records keep the standard's 2-byte packing with pointer-sized handles, so that a
// data source and scanlink see the same fields at the same places.
#include <cstddef>

#include <gtest/gtest.h>

#include "twain/twain.h"

namespace {

TEST(TwainLayout, RecordsHaveTheStandardsSizesWithPointerSizedHandles) {
    const size_t ptr = sizeof(void *);
    struct Case {
        const char *record;
        size_t size, expected;
    } cases[] = {
        {"TW_FIX32", sizeof(TW_FIX32), 4},
        {"TW_FRAME", sizeof(TW_FRAME), 16},
        {"TW_VERSION", sizeof(TW_VERSION), 42},
        {"TW_IDENTITY", sizeof(TW_IDENTITY), 156},
        {"TW_CAPABILITY", sizeof(TW_CAPABILITY), 4 + ptr},
        {"TW_ONEVALUE", sizeof(TW_ONEVALUE), 6},
        {"TW_RANGE", sizeof(TW_RANGE), 22},
        {"TW_ARRAY", sizeof(TW_ARRAY), 8},
        {"TW_ENUMERATION", sizeof(TW_ENUMERATION), 16},
        {"TW_STATUS", sizeof(TW_STATUS), 4},
        {"TW_USERINTERFACE", sizeof(TW_USERINTERFACE), 4 + ptr},
        {"TW_EVENT", sizeof(TW_EVENT), ptr + 2},
        {"TW_PENDINGXFERS", sizeof(TW_PENDINGXFERS), 6},
        {"TW_IMAGEINFO", sizeof(TW_IMAGEINFO), 42},
        {"TW_SETUPMEMXFER", sizeof(TW_SETUPMEMXFER), 12},
        {"TW_MEMORY", sizeof(TW_MEMORY), 8 + ptr},
        {"TW_IMAGEMEMXFER", sizeof(TW_IMAGEMEMXFER), 26 + 8 + ptr},
        {"TW_PALETTE8", sizeof(TW_PALETTE8), 4 + 256 * 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.size, c.expected) << c.record;
}

TEST(TwainLayout, FieldsSitWhereThePackingPutsThem) {
    EXPECT_EQ(offsetof(TW_ONEVALUE, Item), 2u);
    EXPECT_EQ(offsetof(TW_ARRAY, ItemList), 6u);
    EXPECT_EQ(offsetof(TW_ENUMERATION, ItemList), 14u);
    EXPECT_EQ(offsetof(TW_RANGE, CurrentValue), 18u);
    EXPECT_EQ(offsetof(TW_CAPABILITY, hContainer), 4u);
    EXPECT_EQ(offsetof(TW_IDENTITY, ProtocolMajor), 46u);
    EXPECT_EQ(offsetof(TW_IDENTITY, ProductName), 122u);
    EXPECT_EQ(offsetof(TW_IMAGEINFO, BitsPerPixel), 34u);
    EXPECT_EQ(offsetof(TW_IMAGEMEMXFER, Memory), 26u);
    EXPECT_EQ(offsetof(TW_PENDINGXFERS, Reserved), 2u);
}

} // namespace
