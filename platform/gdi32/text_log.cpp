// The log of ExtTextOutA calls that the test views read, kept per platform root, and the fault
// that fails the nth call.
#include "text_log.h"

#include <mutex>
#include <vector>

#include "tvxplat/faults.h"
#include "tvxplat/gdi_testing.h"
#include "tvxplat/root.h"

namespace {

class TextLog {
public:
    static TextLog &the() {
        static TextLog log;
        return log;
    }
    void start() {
        std::lock_guard guard(lock_);
        counts_.clear();
        generation_ = TvxRootGeneration();
        on_ = true;
    }
    void stop() {
        std::lock_guard guard(lock_);
        on_ = false;
    }
    void note(UINT count) {
        std::lock_guard guard(lock_);
        if (current())
            counts_.push_back(int(count));
    }
    int size() {
        std::lock_guard guard(lock_);
        return current() ? int(counts_.size()) : 0;
    }
    int entry(int index) {
        std::lock_guard guard(lock_);
        if (!current() || index < 0 || index >= int(counts_.size()))
            return -1;
        return counts_[size_t(index)];
    }

private:
    // A log belongs to the root it was started in.
    bool current() const { return on_ && generation_ == TvxRootGeneration(); }

    std::mutex lock_;
    std::vector<int> counts_;
    uint32_t generation_ = 0;
    bool on_ = false;
};

} // namespace

namespace tvx::gdi {

bool note_ansi_text_out(UINT count) {
    TextLog::the().note(count);
    return !TvxFaultShouldFail(TVX_FAULT_EXT_TEXT_OUT);
}

} // namespace tvx::gdi

extern "C" {

TVX_EXPORT void TvxGdiLogAnsiTextOut(BOOL on) {
    if (on)
        TextLog::the().start();
    else
        TextLog::the().stop();
}

TVX_EXPORT int TvxGdiAnsiTextOutCount(void) {
    return TextLog::the().size();
}

TVX_EXPORT int TvxGdiAnsiTextOutBytes(int index) {
    return TextLog::the().entry(index);
}

} // extern "C"
