// The count of live COM objects that tests read: the run time's own, those the ATL-like layer
// reports, and the loaded servers that say they still have objects.
#include <atomic>

#include "com/objbase.h"
#include "com_internal.h"
#include "tvxplat/com_testing.h"

namespace tvx::com {
namespace {

std::atomic<LONG> g_live{0};

} // namespace

void count_object(LONG change) {
    g_live += change;
}

} // namespace tvx::com

extern "C" {

TVX_EXPORT void WINAPI TvxComTrackObject(LONG change) {
    tvx::com::count_object(change);
}

TVX_EXPORT size_t TvxComLiveObjects(void) {
    // More ends than births (a double free) wraps to a huge count rather than hiding.
    return size_t(int64_t(tvx::com::g_live.load())) + tvx::com::busy_servers();
}

} // extern "C"
