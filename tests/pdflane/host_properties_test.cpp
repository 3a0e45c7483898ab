// The typed views of the host's array values: every element from the array's lower bound to its
// upper bound, whatever the bounds, and nothing for an array of another shape or type.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "com/oleauto.h"
#include "pdflane/host_properties.h"
#include "tvxplat/testing.h"

namespace pdflane_test {
namespace {

class HostPropertiesTest : public tvx::testing::PlatformTest {};

// A VT_ARRAY+VT_I4 value of `values` whose first element has index `lower`.
CComVariant longs_from(LONG lower, const std::vector<LONG> &values) {
    CComVariant v;
    v.vt = VT_ARRAY | VT_I4;
    v.parray = SafeArrayCreateVector(VT_I4, lower, ULONG(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        LONG at = LONG(int64_t(lower) + int64_t(i));
        LONG value = values[i];
        EXPECT_EQ(SafeArrayPutElement(v.parray, &at, &value), S_OK) << at;
    }
    return v;
}

TEST_F(HostPropertiesTest, ArraysReadEveryElementBetweenTheirBounds) {
    struct Case {
        const char *name;
        LONG lower;
        std::vector<LONG> values;
    } cases[] = {
        {"from 0", 0, {4, 5}},
        {"empty", 0, {}},
        {"from 7", 7, {9}},
        {"from a negative bound", -3, {1, 2, 3}},
        {"one element at the largest index", INT32_MAX, {11}},
    };
    for (const Case &c : cases) {
        CComVariant value = longs_from(c.lower, c.values);
        ASSERT_NE(value.parray, nullptr) << c.name;
        std::optional<std::vector<LONG>> read = pdflane::AsLongs(value);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(*read, c.values) << c.name;
    }
}

TEST_F(HostPropertiesTest, ArraysOfAnotherTypeReadAsNothing) {
    CComVariant reals;
    reals.vt = VT_ARRAY | VT_I4;
    reals.parray = SafeArrayCreateVector(VT_R8, 0, 2);
    EXPECT_FALSE(pdflane::AsLongs(reals).has_value()) << "elements of another type";
    EXPECT_FALSE(pdflane::AsReals(longs_from(0, {1})).has_value()) << "a VARIANT of another type";
    EXPECT_FALSE(pdflane::AsLongs(CComVariant(LONG(3))).has_value()) << "not an array";
}

} // namespace
} // namespace pdflane_test
