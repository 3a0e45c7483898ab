// The run-time library's random generator and calendar clock, one state per process.
//
// The generator is the run-time library's linear congruential one: state = state x 214013 +
// 2531011 (mod 2^32), and each number is bits 16-30 of the new state.
#include <ctime>
#include <mutex>

#include "tvxplat/clock.h"
#include "win32/msvcrt.h"

namespace {

struct RuntimeState {
    std::mutex lock;
    uint32_t randomState = 1;
    bool clockFixed = false;
    int64_t fixedSeconds = 0;

    static RuntimeState &the() {
        static RuntimeState state;
        return state;
    }
};

} // namespace

extern "C" {

TVX_EXPORT int crt_rand(void) {
    auto &s = RuntimeState::the();
    std::lock_guard guard(s.lock);
    s.randomState = s.randomState * 214013u + 2531011u;
    return int((s.randomState >> 16) & CRT_RAND_MAX);
}

TVX_EXPORT void crt_srand(UINT seed) {
    auto &s = RuntimeState::the();
    std::lock_guard guard(s.lock);
    s.randomState = seed;
}

TVX_EXPORT int64_t crt_time(int64_t *out) {
    auto &s = RuntimeState::the();
    int64_t now;
    {
        std::lock_guard guard(s.lock);
        now = s.clockFixed ? s.fixedSeconds : int64_t(std::time(nullptr));
    }
    if (out)
        *out = now;
    return now;
}

TVX_EXPORT void TvxCrtSetTime(int64_t seconds) {
    auto &s = RuntimeState::the();
    std::lock_guard guard(s.lock);
    s.clockFixed = seconds >= 0;
    s.fixedSeconds = seconds;
}

} // extern "C"
