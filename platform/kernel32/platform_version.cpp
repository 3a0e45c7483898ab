// GetVersion and the switch to the older platform family.
#include <atomic>

#include "tvxplat/platform_version.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace {

// NT 5.1 build 2600 (high bit clear), and Windows 98 (4.10, high bit set).
constexpr DWORD kNtVersion = 0x0A280105u;
constexpr DWORD kOlderVersion = 0xC0000A04u;

std::atomic<bool> older{false};
std::atomic<uint32_t> set_under_root{0};

} // namespace

extern "C" {

TVX_EXPORT void TvxSetOlderPlatform(BOOL on) {
    older = on != FALSE;
    set_under_root = TvxRootGeneration();
}

TVX_EXPORT BOOL TvxIsOlderPlatform(void) {
    return older && set_under_root == TvxRootGeneration() ? TRUE : FALSE;
}

TVX_EXPORT DWORD WINAPI GetVersion(void) {
    return TvxIsOlderPlatform() ? kOlderVersion : kNtVersion;
}

} // extern "C"
