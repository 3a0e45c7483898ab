// Lists of fixed-size items behind a handle. Growth is an allocation of the platform's
// collections: it counts for heap fault injection, and a list that cannot grow refuses the push.
#include "tvxutl/list.h"

#include "live_set.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "tvxplat/faults.h"
#include "tvxplat/utl_testing.h"

namespace {

constexpr int kMaxItemSize = LIST_MAX_ITEM_SIZE;
constexpr int kFirstCapacity = 8;

struct ItemList {
    size_t itemSize = 0;
    int count = 0;
    int capacity = 0;
    unsigned char *items = nullptr;

    ~ItemList() { std::free(items); }

    bool grow() {
        if (capacity > (0x7FFFFFFF / 2) || size_t(capacity) * 2 * itemSize > 0x7FFFFFFF)
            return false;
        int wanted = capacity ? capacity * 2 : kFirstCapacity;
        if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
            return false;
        void *bigger = std::realloc(items, size_t(wanted) * itemSize);
        if (!bigger)
            return false;
        items = static_cast<unsigned char *>(bigger);
        capacity = wanted;
        return true;
    }

    unsigned char *at(int index) { return items + size_t(index) * itemSize; }
};

tvx::utl::LiveSet<ItemList *> &live_lists() {
    static tvx::utl::LiveSet<ItemList *> lists;
    return lists;
}

// The list a handle names, or null for a handle that is no live list.
ItemList *list_of(HLIST handle) {
    auto *list = reinterpret_cast<ItemList *>(handle);
    return live_lists().contains(list) ? list : nullptr;
}

} // namespace

extern "C" {

TVX_EXPORT HLIST WINAPI LIST_Ctor(int itemSize) {
    if (itemSize < 1 || itemSize > kMaxItemSize || TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return nullptr;
    auto *list = new (std::nothrow) ItemList;
    if (!list)
        return nullptr;
    list->itemSize = size_t(itemSize);
    live_lists().add(list);
    return reinterpret_cast<HLIST>(list);
}

TVX_EXPORT void WINAPI LIST_Dtor(HLIST handle) {
    auto *list = reinterpret_cast<ItemList *>(handle);
    if (live_lists().remove(list))
        delete list;
}

TVX_EXPORT int WINAPI LIST_Push(HLIST handle, LPCVOID item) {
    ItemList *list = list_of(handle);
    if (!list || !item)
        return -1;
    if (list->count == list->capacity && !list->grow())
        return -1;
    std::memcpy(list->at(list->count), item, list->itemSize);
    return list->count++;
}

TVX_EXPORT int WINAPI LIST_Pop(HLIST handle, LPVOID item) {
    ItemList *list = list_of(handle);
    if (!list || list->count == 0)
        return -1;
    --list->count;
    if (item)
        std::memcpy(item, list->at(list->count), list->itemSize);
    return list->count;
}

TVX_EXPORT int WINAPI LISTSize(HLIST handle) {
    ItemList *list = list_of(handle);
    return list ? list->count : 0;
}

TVX_EXPORT BOOL WINAPI LISTGetIth(HLIST handle, int index, LPVOID item) {
    ItemList *list = list_of(handle);
    if (!list || !item || index < 0 || index >= list->count)
        return FALSE;
    std::memcpy(item, list->at(index), list->itemSize);
    return TRUE;
}

TVX_EXPORT size_t TvxUtlLiveLists(void) {
    return live_lists().size();
}

} // extern "C"
