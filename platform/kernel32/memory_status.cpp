// GlobalMemoryStatus: physical memory from sysinfo, the address space from the process's limit
// and its present size; tests can set the available virtual memory for the current root.
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "tvxplat/memory.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace {

// A 64-bit process on this platform has 128 TiB of user address space.
constexpr uint64_t kUserAddressSpace = uint64_t(1) << 47;

struct VirtualOverride {
    std::mutex lock;
    uint32_t generation = 0;
    SIZE_T bytes = SIZE_MAX; // SIZE_MAX: none
};

VirtualOverride &override_state() {
    static VirtualOverride state;
    return state;
}

// The set value while the root it was set for is current.
SIZE_T overridden_available() {
    VirtualOverride &o = override_state();
    std::lock_guard guard(o.lock);
    return o.generation == TvxRootGeneration() ? o.bytes : SIZE_MAX;
}

uint64_t address_space_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return uint64_t(limit.rlim_cur) < kUserAddressSpace ? uint64_t(limit.rlim_cur)
                                                            : kUserAddressSpace;
    return kUserAddressSpace;
}

// The process's present size in bytes (its mapped pages).
uint64_t address_space_used() {
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    int read = std::fscanf(statm, "%llu", &pages);
    std::fclose(statm);
    return read == 1 ? uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

extern "C" {

TVX_EXPORT void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (!status)
        return;
    struct sysinfo info {};
    sysinfo(&info);
    uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    uint64_t totalPhys = uint64_t(info.totalram) * unit;
    uint64_t availPhys = uint64_t(info.freeram + info.bufferram) * unit;
    uint64_t totalVirtual = address_space_limit();
    uint64_t used = address_space_used();
    status->dwLength = sizeof *status;
    status->dwMemoryLoad = totalPhys ? DWORD(100 - availPhys * 100 / totalPhys) : 0;
    status->dwTotalPhys = SIZE_T(totalPhys);
    status->dwAvailPhys = SIZE_T(availPhys);
    status->dwTotalPageFile = SIZE_T(totalPhys + uint64_t(info.totalswap) * unit);
    status->dwAvailPageFile = SIZE_T(availPhys + uint64_t(info.freeswap) * unit);
    status->dwTotalVirtual = SIZE_T(totalVirtual);
    status->dwAvailVirtual = SIZE_T(used < totalVirtual ? totalVirtual - used : 0);
    SIZE_T set = overridden_available();
    if (set != SIZE_MAX)
        status->dwAvailVirtual = set;
}

TVX_EXPORT void TvxSetAvailableVirtualMemory(SIZE_T bytes) {
    VirtualOverride &o = override_state();
    std::lock_guard guard(o.lock);
    o.generation = TvxRootGeneration();
    o.bytes = bytes;
}

} // extern "C"
