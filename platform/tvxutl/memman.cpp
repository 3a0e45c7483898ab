// Memory blocks over the platform's global memory: moveable, zero-filled, with a registry of the
// live blocks so that a stray handle is refused and tests can count leaks.
#include "tvxutl/memman.h"

#include <mutex>
#include <unordered_set>

#include "tvxplat/memory.h"
#include "tvxplat/utl_testing.h"
#include "win32/kernel32.h"

namespace {

struct BlockRegistry {
    std::mutex lock;
    std::unordered_set<MEMHANDLE> live;

    static BlockRegistry &the() {
        static BlockRegistry registry;
        return registry;
    }

    bool contains(MEMHANDLE h) {
        std::lock_guard guard(lock);
        return h && live.count(h) != 0;
    }
};

} // namespace

extern "C" {

TVX_EXPORT MEMHANDLE WINAPI MEMMANAlloc(MEMCONTEXT, DWORD size) {
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return nullptr;
    auto &registry = BlockRegistry::the();
    std::lock_guard guard(registry.lock);
    registry.live.insert(block);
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
        MEMMANFree(context, *handle);
        *handle = nullptr;
    }
    return data;
}

TVX_EXPORT LPVOID WINAPI MEMMANLock(MEMCONTEXT, MEMHANDLE handle) {
    if (!BlockRegistry::the().contains(handle))
        return nullptr;
    return GlobalLock(handle);
}

TVX_EXPORT BOOL WINAPI MEMMANUnlock(MEMCONTEXT, MEMHANDLE handle) {
    if (!BlockRegistry::the().contains(handle) || TvxGlobalLockCount(handle) == 0)
        return FALSE;
    GlobalUnlock(handle);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MEMMANFree(MEMCONTEXT, MEMHANDLE handle) {
    auto &registry = BlockRegistry::the();
    {
        std::lock_guard guard(registry.lock);
        if (!handle || registry.live.erase(handle) == 0)
            return FALSE;
    }
    GlobalFree(handle);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MEMMANUnlockFree(MEMCONTEXT context, MEMHANDLE handle) {
    if (!BlockRegistry::the().contains(handle))
        return FALSE;
    MEMMANUnlock(context, handle);
    return MEMMANFree(context, handle);
}

TVX_EXPORT size_t TvxMemmanLiveBlocks(void) {
    auto &registry = BlockRegistry::the();
    std::lock_guard guard(registry.lock);
    return registry.live.size();
}

} // extern "C"
