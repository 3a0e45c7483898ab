// The task allocator and the run time's own blocks, both over the C heap and both refused
// under the heap-allocation fault.
#include <cstdlib>

#include "com/objbase.h"
#include "com_internal.h"
#include "tvxplat/faults.h"

namespace tvx::com {

void *allocate(size_t bytes) {
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return nullptr;
    return std::malloc(bytes ? bytes : 1);
}

void release(void *block) {
    std::free(block);
}

} // namespace tvx::com

extern "C" {

TVX_EXPORT LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes) {
    return tvx::com::allocate(bytes);
}

TVX_EXPORT LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T bytes) {
    if (!block)
        return tvx::com::allocate(bytes);
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return nullptr;
    return std::realloc(block, bytes ? bytes : 1);
}

TVX_EXPORT void WINAPI CoTaskMemFree(LPVOID block) {
    tvx::com::release(block);
}

} // extern "C"
