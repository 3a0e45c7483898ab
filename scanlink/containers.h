// The four TWAIN capability containers as blocks of bytes: block sizes (items sized as
// twain/item_size.h has them), the checks that a container handed over by a data source gets
// before it is read, and item access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "twain/item_size.h"
#include "twain/twain.h"

namespace twn {

// Block sizes: a one value and a range are fixed; an array or enumeration is its header plus
// item size x count. Items of an array start at byte 6, of an enumeration at byte 14.
constexpr SIZE_T kOneValueBytes = 6;
constexpr SIZE_T kRangeBytes = 22;
constexpr SIZE_T kArrayHeaderBytes = 8;
constexpr SIZE_T kEnumerationHeaderBytes = 16;
constexpr SIZE_T kArrayItemOffset = 6;
constexpr SIZE_T kEnumerationItemOffset = 14;
// No container block beyond this size is made (global memory refuses larger blocks).
constexpr uint64_t kMaxContainerBytes = 0x7FFFFFFF;

static_assert(sizeof(TW_ONEVALUE) == kOneValueBytes && sizeof(TW_RANGE) == kRangeBytes &&
              sizeof(TW_ARRAY) == kArrayHeaderBytes &&
              sizeof(TW_ENUMERATION) == kEnumerationHeaderBytes);
static_assert(offsetof(TW_ARRAY, ItemList) == kArrayItemOffset &&
              offsetof(TW_ENUMERATION, ItemList) == kEnumerationItemOffset);

// Block sizes of an array and an enumeration of `count` items; none beyond the bound.
std::optional<SIZE_T> ArrayBytes(TW_UINT16 itemType, TW_UINT32 count);
std::optional<SIZE_T> EnumerationBytes(TW_UINT16 itemType, TW_UINT32 count);

// Checks a container of kind `conType` in a block of `blockBytes` bytes at `data` before any of
// it is read: the record and all its items lie in the block, and an enumeration's current and
// default indexes name items. kSuccess, or kUnexpected for a container that fails (or for an
// unknown kind).
int CheckContainer(TW_UINT16 conType, const void *data, SIZE_T blockBytes);

// The first item of an array or enumeration.
inline const TW_UINT8 *Items(const TW_ARRAY *array) {
    return reinterpret_cast<const TW_UINT8 *>(array) + kArrayItemOffset;
}
inline const TW_UINT8 *Items(const TW_ENUMERATION *enumeration) {
    return reinterpret_cast<const TW_UINT8 *>(enumeration) + kEnumerationItemOffset;
}
inline TW_UINT8 *Items(TW_ENUMERATION *enumeration) {
    return reinterpret_cast<TW_UINT8 *>(enumeration) + kEnumerationItemOffset;
}

// Item `index` of items of a numeric type (the integer types, TWTY_BOOL, TWTY_FIX32 as its 32
// bits) zero-extended; none for other types.
std::optional<TW_UINT32> NumericItem(TW_UINT16 itemType, const TW_UINT8 *items, TW_UINT32 index);

} // namespace twn
