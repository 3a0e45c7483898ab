// DSM_Entry: the source manager's export. No exception leaves it: a call that runs out of
// memory fails with TWCC_LOWMEMORY.
#include "twain/dsm.h"

#include <new>

#include "manager.h"

using tvx::twain::SourceManager;

extern "C" TVX_EXPORT TW_UINT16 WINAPI DSM_Entry(pTW_IDENTITY origin, pTW_IDENTITY destination,
                                                 TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                                 TW_MEMREF pointer) {
    try {
        return SourceManager::the().entry(origin, destination, group, data, message, pointer);
    } catch (const std::bad_alloc &) {
        return SourceManager::the().fail_call(origin, destination, TWCC_LOWMEMORY);
    } catch (...) {
        return SourceManager::the().fail_call(origin, destination, TWCC_BUMMER);
    }
}
