// The framework's memory: objects, strings and collection blocks. Every allocation counts for
// heap fault injection, and a failed one throws the memory exception (or gives null).
#include <cstdlib>

#include "mfc/afxcoll.h"
#include "tvxplat/faults.h"

namespace tvx::mfc {

TVX_EXPORT void *try_allocate(size_t bytes) noexcept {
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return nullptr;
    return std::malloc(bytes ? bytes : 1);
}

TVX_EXPORT void *allocate(size_t bytes) {
    void *block = try_allocate(bytes);
    if (!block)
        AfxThrowMemoryException();
    return block;
}

TVX_EXPORT void release(void *block) noexcept {
    std::free(block);
}

} // namespace tvx::mfc

CPlex *PASCAL CPlex::Create(CPlex *&head, size_t nMax, size_t cbElement) {
    if (nMax == 0 || cbElement > (SIZE_MAX - sizeof(CPlex)) / nMax)
        AfxThrowMemoryException();
    auto *block = static_cast<CPlex *>(tvx::mfc::allocate(sizeof(CPlex) + nMax * cbElement));
    block->pNext = head;
    head = block;
    return block;
}

void CPlex::FreeDataChain() noexcept {
    CPlex *block = this;
    while (block) {
        CPlex *next = block->pNext;
        tvx::mfc::release(block);
        block = next;
    }
}
