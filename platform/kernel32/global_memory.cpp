// Global memory as a handle table: moveable and fixed blocks, zero-fill, lock counts.
// A single block above 2^31 - 1 bytes is refused, as the 32-bit platform refused it.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "tvxplat/faults.h"
#include "tvxplat/memory.h"
#include "win32/kernel32.h"

namespace {

// Applies to one block, not to the total, in both GlobalAlloc and GlobalReAlloc.
constexpr SIZE_T kMaxBlock = 0x7FFFFFFF;

struct Block {
    void *data = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    UINT locks = 0;
};

// Moveable blocks are named by a handle (an odd tag value, never a valid pointer);
// fixed blocks by their own address.
struct GlobalHeap {
    std::mutex lock;
    std::unordered_map<uintptr_t, Block> blocks;
    // Starts odd and grows by 2, so it stays odd. Addresses from malloc are even, so the two kinds
    // of key cannot collide in the map.
    uintptr_t nextHandle = 0x10001;

    static GlobalHeap &the() {
        static GlobalHeap heap;
        return heap;
    }

    Block *find(HGLOBAL h) {
        auto it = blocks.find(reinterpret_cast<uintptr_t>(h));
        return it == blocks.end() ? nullptr : &it->second;
    }
};

void *allocate(SIZE_T bytes, bool zero) {
    // One byte at least, so that a zero-sized block still has an address.
    void *p = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    return p;
}

} // namespace

extern "C" {

TVX_EXPORT HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    // The size is tested first, so an oversized request does not count as a call in the fault
    // plan.
    if (bytes > kMaxBlock || TvxFaultShouldFail(TVX_FAULT_GLOBAL_ALLOC)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void *data = allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    uintptr_t key;
    if (flags & GMEM_MOVEABLE) {
        key = heap.nextHandle;
        heap.nextHandle += 2;
    } else {
        key = reinterpret_cast<uintptr_t>(data);
    }
    heap.blocks[key] = Block{data, bytes, flags, 0};
    return reinterpret_cast<HGLOBAL>(key);
}

// A moveable block keeps its handle. A fixed one is known by its address, so the caller must use
// the returned value from then on.
TVX_EXPORT HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    auto &heap = GlobalHeap::the();
    std::unique_lock guard(heap.lock);
    Block *block = heap.find(mem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & GMEM_MODIFY) {
        // Changes the discardable bit and nothing else; bytes is ignored in this mode.
        block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return mem;
    }
    bool moveable = block->flags & GMEM_MOVEABLE;
    // A fixed or locked block may only move when the caller allows it.
    if ((!moveable || block->locks) && !(flags & GMEM_MOVEABLE) && bytes > block->size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The fault state has a lock of its own. Letting go of this one first means the two are never
    // held together.
    guard.unlock();
    bool refused = bytes > kMaxBlock || TvxFaultShouldFail(TVX_FAULT_GLOBAL_ALLOC);
    guard.lock();
    // Looked up again because another thread may have freed the block in the gap, which would
    // leave the old pointer dangling.
    block = heap.find(mem);
    if (refused || !block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void *grown = std::realloc(block->data, bytes ? bytes : 1);
    // A failed realloc leaves the old memory in place, so the entry stays valid and the caller
    // keeps the block.
    if (!grown) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Grown bytes are always zero-filled, so that callers see deterministic contents.
    if (bytes > block->size)
        std::memset(static_cast<char *>(grown) + block->size, 0, bytes - block->size);
    // Copied out because the erase below destroys the entry that block points to. Flags and lock
    // count carry over.
    Block updated = *block;
    updated.data = grown;
    updated.size = bytes;
    if (moveable) {
        *block = updated;
        return mem;
    }
    // Erased before the insert: realloc may return the same address, and the other order would
    // then remove the new entry.
    heap.blocks.erase(reinterpret_cast<uintptr_t>(mem));
    heap.blocks[reinterpret_cast<uintptr_t>(grown)] = updated;
    return reinterpret_cast<HGLOBAL>(grown);
}

// Returns null on success and the handle itself on failure. The lock count is not looked at, so a
// locked block is freed too.
TVX_EXPORT HGLOBAL WINAPI GlobalFree(HGLOBAL mem) {
    if (!mem)
        return nullptr;
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    auto it = heap.blocks.find(reinterpret_cast<uintptr_t>(mem));
    if (it == heap.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    // Freed and erased under one lock. malloc may give the address out again at once, and
    // GlobalAlloc then has to wait to enter it until the old entry is gone.
    std::free(it->second.data);
    heap.blocks.erase(it);
    return nullptr;
}

TVX_EXPORT LPVOID WINAPI GlobalLock(HGLOBAL mem) {
    if (TvxFaultShouldFail(TVX_FAULT_GLOBAL_LOCK)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    Block *block = heap.find(mem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Fixed blocks are not counted, as they have no handle apart from their address. The count
    // stops at GMEM_LOCKCOUNT, so it fits the bits that GlobalFlags reports.
    if ((block->flags & GMEM_MOVEABLE) && block->locks < GMEM_LOCKCOUNT)
        ++block->locks;
    return block->data;
}

TVX_EXPORT BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    Block *block = heap.find(mem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Also the result for a fixed block, whose count stays at 0.
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED_SUCCESS);
        return FALSE;
    }
    --block->locks;
    if (block->locks == 0)
        SetLastError(NO_ERROR);
    // True means still locked: with a count of 2, the first unlock returns TRUE and the second
    // FALSE. The error code tells that last FALSE, NO_ERROR, from a failure.
    return block->locks != 0;
}

// Gives the size asked for, so an empty block returns 0, as an unknown handle does.
TVX_EXPORT SIZE_T WINAPI GlobalSize(HGLOBAL mem) {
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    Block *block = heap.find(mem);
    return block ? block->size : 0;
}

TVX_EXPORT UINT WINAPI GlobalFlags(HGLOBAL mem) {
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    Block *block = heap.find(mem);
    if (!block)
        return GMEM_INVALID_HANDLE;
    return (block->locks & GMEM_LOCKCOUNT) | (block->flags & GMEM_DISCARDABLE);
}

// Counts moveable and fixed blocks alike. Resizing leaves the number as it was, and GlobalFree
// lowers it.
TVX_EXPORT size_t TvxGlobalLiveBlocks(void) {
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    return heap.blocks.size();
}

TVX_EXPORT UINT TvxGlobalLockCount(HGLOBAL mem) {
    auto &heap = GlobalHeap::the();
    std::lock_guard guard(heap.lock);
    Block *block = heap.find(mem);
    return block ? block->locks : 0;
}

} // extern "C"
