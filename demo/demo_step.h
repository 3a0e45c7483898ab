// A step of the demo host: it drives one deliverable on real data and writes what it made into
// the output folder. Each step registers itself with TVX_DEMO_STEP; steps run by name.
#pragma once

#include <functional>
#include <string>

namespace demo {

struct Context {
    std::string out;  // native output folder (build/demo)
    std::string root; // native platform root (build/demo/root)
};

// Returns false when the step failed; it prints its own summary lines.
using StepFunction = std::function<bool(const Context &)>;

void register_step(const char *name, StepFunction run);

} // namespace demo

#define TVX_DEMO_STEP(name, function)                                                              \
    namespace {                                                                                    \
    const bool registered_##function = (demo::register_step(name, function), true);               \
    }
