// Fault injection state, shared by every platform library through kernel32.
#include "tvxplat/faults.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace {

// One countdown per fault kind: TvxFaultFailNth arms it and TvxFaultShouldFail advances it. An nth
// of zero or below keeps it off, whatever the other fields hold.
struct FaultPlan {
    int nth = 0; // 0: off
    bool repeat = false;
    int seen = 0;
};

// One instance serves the whole process. Its lock covers all the fields, and the exported
// functions hand out values, never references into it.
struct FaultState {
    std::mutex lock;
    std::array<FaultPlan, TVX_FAULT_KIND_COUNT> plans{};
    std::array<int, TVX_FAULT_KIND_COUNT> counts{};
    std::string refusedPrefix;
    std::map<std::string, uint64_t> freeSpace; // native prefix -> bytes left

    static FaultState &the() {
        static FaultState state;
        return state;
    }
};

bool under(const std::string &path, const std::string &prefix) {
    // Compares text alone, so a prefix of /tmp/a also covers /tmp/ab. An empty prefix covers
    // nothing; compare by itself would accept it for each path.
    return !prefix.empty() && path.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

extern "C" {

TVX_EXPORT void TvxFaultFailNth(int kind, int nth, BOOL repeat) {
    if (kind < 0 || kind >= TVX_FAULT_KIND_COUNT)
        return;
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    // seen restarts at 0, so nth counts from this call on. The total in counts is left as it was.
    s.plans[kind] = FaultPlan{nth, repeat != 0, 0};
}

TVX_EXPORT BOOL TvxFaultShouldFail(int kind) {
    if (kind < 0 || kind >= TVX_FAULT_KIND_COUNT)
        return FALSE;
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    ++s.counts[kind];
    auto &plan = s.plans[kind];
    if (plan.nth <= 0)
        return FALSE;
    ++plan.seen;
    // With nth 3, calls 1 and 2 pass and call 3 fails; call 4 passes again unless repeat is set.
    return plan.seen == plan.nth || (plan.repeat && plan.seen > plan.nth);
}

TVX_EXPORT int TvxFaultCount(int kind) {
    if (kind < 0 || kind >= TVX_FAULT_KIND_COUNT)
        return 0;
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    return s.counts[kind];
}

TVX_EXPORT void TvxFaultFailWritesTo(const char *prefix) {
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    s.refusedPrefix = prefix ? prefix : "";
}

TVX_EXPORT BOOL TvxFaultWriteRefused(const char *nativePath) {
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    return nativePath && under(nativePath, s.refusedPrefix);
}

TVX_EXPORT void TvxFaultSetFreeSpace(const char *nativePrefix, uint64_t bytes) {
    if (!nativePrefix)
        return;
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    if (bytes == UINT64_MAX)
        s.freeSpace.erase(nativePrefix);
    else
        s.freeSpace[nativePrefix] = bytes;
}

TVX_EXPORT uint64_t TvxFaultFreeSpace(const char *nativePath) {
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    // The map is sorted by text, so of two nested prefixes the shorter is met first and decides.
    // TvxFaultConsumeSpace walks in the same order and charges the same limit.
    for (auto &[prefix, bytes] : s.freeSpace)
        if (nativePath && under(nativePath, prefix))
            return bytes;
    return UINT64_MAX;
}

TVX_EXPORT BOOL TvxFaultConsumeSpace(const char *nativePath, uint64_t bytes) {
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    for (auto &[prefix, left] : s.freeSpace) {
        if (!nativePath || !under(nativePath, prefix))
            continue;
        // All or nothing: with 100 left, 60 is granted and leaves 40; a following 50 is refused
        // and the 40 stays.
        if (bytes > left)
            return FALSE;
        left -= bytes;
        return TRUE;
    }
    return TRUE;
}

TVX_EXPORT void TvxFaultReset(void) {
    auto &s = FaultState::the();
    std::lock_guard guard(s.lock);
    s.plans = {};
    s.counts = {};
    s.refusedPrefix.clear();
    s.freeSpace.clear();
}

} // extern "C"
