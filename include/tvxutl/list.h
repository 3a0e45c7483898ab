// tvxutl lists: a handle to a growable list of fixed-size items, used as an array or as a stack
// (push and pop at its end).
#pragma once

#include "win32/types.h"

DECLARE_HANDLE(HLIST);

// The largest item a list takes: a buffer this size holds any list's item.
inline constexpr int LIST_MAX_ITEM_SIZE = 65536;

extern "C" {

// A new empty list of items of `itemSize` bytes (1 to LIST_MAX_ITEM_SIZE); 0 when it cannot be
// made.
TVX_EXPORT HLIST WINAPI LIST_Ctor(int itemSize);
// Frees the list and its items; a null or unknown handle is ignored.
TVX_EXPORT void WINAPI LIST_Dtor(HLIST list);
// Appends a copy of the item; its index, or -1 when the list cannot grow.
TVX_EXPORT int WINAPI LIST_Push(HLIST list, LPCVOID item);
// Removes the last item, copying it to `item` when given; its index, or -1 when empty.
TVX_EXPORT int WINAPI LIST_Pop(HLIST list, LPVOID item);
// The number of items; 0 for a null or unknown handle.
TVX_EXPORT int WINAPI LISTSize(HLIST list);
// Copies item `index` (0-based) to `item`; FALSE when out of range.
TVX_EXPORT BOOL WINAPI LISTGetIth(HLIST list, int index, LPVOID item);

} // extern "C"
