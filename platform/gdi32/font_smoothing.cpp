// The font smoothing switch of the system, per platform root.
#include "tvxplat/font_smoothing.h"

#include <atomic>

#include "tvxplat/root.h"

namespace {

struct FontSmoothing {
    std::atomic<bool> on{true};
    std::atomic<uint32_t> root_generation{0};

    // A setting counts only under the root generation it was made in; once that changes, smoothing
    // reads as on again.
    bool get() { return root_generation == TvxRootGeneration() ? on.load() : true; }
    void set(bool value) {
        on = value;
        // Stored after the value, so a reader matching the new generation cannot pick up the older
        // setting.
        root_generation = TvxRootGeneration();
    }
};

FontSmoothing &smoothing() {
    static FontSmoothing s;
    return s;
}

} // namespace

extern "C" {

TVX_EXPORT BOOL TvxGdiGetFontSmoothing(void) {
    return smoothing().get() ? TRUE : FALSE;
}

TVX_EXPORT void TvxGdiSetFontSmoothing(BOOL on) {
    smoothing().set(on != FALSE);
}

} // extern "C"
