// Container sizes and the checks on containers that come from a data source.
#include "containers.h"

#include <cstring>

#include "result_codes.h"

namespace twn {

namespace {

std::optional<SIZE_T> block_bytes(SIZE_T header, TW_UINT16 itemType, TW_UINT32 count) {
    uint64_t bytes = uint64_t(tvx::twain::item_size(itemType)) * count + header;
    if (bytes > kMaxContainerBytes)
        return std::nullopt;
    return SIZE_T(bytes);
}

// The items of a list container end inside the block.
bool items_fit(SIZE_T offset, TW_UINT16 itemType, TW_UINT32 count, SIZE_T blockBytes) {
    return uint64_t(offset) + uint64_t(tvx::twain::item_size(itemType)) * count <= blockBytes;
}

} // namespace

std::optional<SIZE_T> ArrayBytes(TW_UINT16 itemType, TW_UINT32 count) {
    return block_bytes(kArrayHeaderBytes, itemType, count);
}

std::optional<SIZE_T> EnumerationBytes(TW_UINT16 itemType, TW_UINT32 count) {
    return block_bytes(kEnumerationHeaderBytes, itemType, count);
}

int CheckContainer(TW_UINT16 conType, const void *data, SIZE_T blockBytes) {
    if (!data)
        return kUnexpected;
    switch (conType) {
    case TWON_ONEVALUE:
        return blockBytes >= kOneValueBytes ? kSuccess : kUnexpected;
    case TWON_RANGE:
        return blockBytes >= kRangeBytes ? kSuccess : kUnexpected;
    case TWON_ARRAY: {
        if (blockBytes < kArrayItemOffset)
            return kUnexpected;
        auto *array = static_cast<const TW_ARRAY *>(data);
        return items_fit(kArrayItemOffset, array->ItemType, array->NumItems, blockBytes)
                   ? kSuccess
                   : kUnexpected;
    }
    case TWON_ENUMERATION: {
        if (blockBytes < kEnumerationItemOffset)
            return kUnexpected;
        auto *e = static_cast<const TW_ENUMERATION *>(data);
        bool fits = items_fit(kEnumerationItemOffset, e->ItemType, e->NumItems, blockBytes);
        bool indexes = e->CurrentIndex < e->NumItems && e->DefaultIndex < e->NumItems;
        return fits && indexes ? kSuccess : kUnexpected;
    }
    default:
        return kUnexpected;
    }
}

std::optional<TW_UINT32> NumericItem(TW_UINT16 itemType, const TW_UINT8 *items, TW_UINT32 index) {
    TW_UINT32 size = tvx::twain::item_size(itemType);
    if (!items || size == 0 || size > 4)
        return std::nullopt;
    const TW_UINT8 *item = items + uint64_t(index) * size;
    switch (size) {
    case 1:
        return TW_UINT32(*item);
    case 2: {
        TW_UINT16 v;
        std::memcpy(&v, item, 2);
        return TW_UINT32(v);
    }
    default: {
        TW_UINT32 v;
        std::memcpy(&v, item, 4);
        return v;
    }
    }
}

} // namespace twn
