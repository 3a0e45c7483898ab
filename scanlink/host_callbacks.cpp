// The module-wide set of host callbacks.
#include "host_callbacks.h"

namespace twn {

namespace {

HostCallbacks &callbacks() {
    static HostCallbacks current;
    return current;
}

} // namespace

void SetHostCallbacks(const HostCallbacks &set) {
    callbacks() = set;
}

const HostCallbacks &GetHostCallbacks() {
    return callbacks();
}

} // namespace twn
