// Memory blocks over the platform's global memory: moveable, zero-filled, with a registry of the
// live blocks so that a stray handle is refused and tests can count leaks.
#include "tvxutl/memman.h"

#include "live_set.h"

#include "tvxplat/memory.h"
#include "tvxplat/utl_testing.h"
#include "win32/kernel32.h"

namespace {

// Wraps global memory blocks in handles that are checked against a registry before they are used.
// Each block made here is added to the registry after its allocation succeeds, and lock, unlock
// and free look the handle up first, so an unknown or already freed one gets null or FALSE.
// Callers lock a block to reach its bytes, unlock it, then free it; two combined calls cover both
// ends of that path. The registry is a function-local static, built on first use.
tvx::utl::LiveSet<MEMHANDLE> &live_blocks() {
    static tvx::utl::LiveSet<MEMHANDLE> blocks;
    return blocks;
}

} // namespace

extern "C" {

TVX_EXPORT MEMHANDLE WINAPI MEMMANAlloc(MEMCONTEXT, DWORD size) {
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return nullptr;
    live_blocks().add(block);
    return block;
}

TVX_EXPORT LPVOID WINAPI MEMMANAllocLock(MEMCONTEXT context, MEMHANDLE *handle, DWORD size) {
    if (!handle)
        return nullptr;
    *handle = MEMMANAlloc(context, size);
    if (!*handle)
        return nullptr;
    LPVOID data = GlobalLock(*handle);
    if (!data) {
        // The block was registered by the allocation above, so a failed lock goes through the full
        // free; the caller's handle is then nulled so that it names nothing.
        MEMMANFree(context, *handle);
        *handle = nullptr;
    }
    return data;
}

TVX_EXPORT LPVOID WINAPI MEMMANLock(MEMCONTEXT, MEMHANDLE handle) {
    if (!live_blocks().contains(handle))
        return nullptr;
    return GlobalLock(handle);
}

TVX_EXPORT BOOL WINAPI MEMMANUnlock(MEMCONTEXT, MEMHANDLE handle) {
    // The lock count is read so that an unlock without a matching lock reports FALSE.
    if (!live_blocks().contains(handle) || TvxGlobalLockCount(handle) == 0)
        return FALSE;
    GlobalUnlock(handle);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MEMMANFree(MEMCONTEXT, MEMHANDLE handle) {
    // The handle leaves the registry before the memory is released, because the system may give
    // the same handle value out again once it is freed. A second free finds nothing to remove and
    // returns FALSE.
    if (!live_blocks().remove(handle))
        return FALSE;
    GlobalFree(handle);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MEMMANUnlockFree(MEMCONTEXT context, MEMHANDLE handle) {
    if (!live_blocks().contains(handle))
        return FALSE;
    // The result is ignored on purpose of the flow: a block that is not locked is still freed. One
    // lock is undone here, however many are held.
    MEMMANUnlock(context, handle);
    return MEMMANFree(context, handle);
}

TVX_EXPORT size_t TvxMemmanLiveBlocks(void) {
    return live_blocks().size();
}

} // extern "C"
