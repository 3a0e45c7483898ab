// The demo host: lays out a platform root under the output folder and runs every step.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "demo_step.h"
#include "tvxplat/root.h"

namespace demo {

// Collects the demo steps in a map and runs them in name order once the platform root is laid out.
// Steps register during static initialisation, possibly before this file's own statics exist, so
// the map is built on first use. A failing step is counted and the rest still run; the exit code
// is then 1.
static std::map<std::string, StepFunction> &steps() {
    static std::map<std::string, StepFunction> all;
    return all;
}

// A second step under the same name replaces the first.
void register_step(const char *name, StepFunction run) { steps()[name] = std::move(run); }

} // namespace demo

int main(int argc, char **argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : "build/demo";
    std::filesystem::create_directories(out);
    out = std::filesystem::absolute(out);
    demo::Context context{out.string(), (out / "root").string()};
    // Removed first so that nothing from an earlier run stays in the root.
    std::filesystem::remove_all(context.root);
    TvxSetRoot(context.root.c_str());
    std::printf("platform root laid out in %s\n", context.root.c_str());
    for (const auto &entry : std::filesystem::recursive_directory_iterator(context.root))
        std::printf("  %s\n", std::filesystem::relative(entry.path(), context.root).c_str());
    int failed = 0;
    for (auto &[name, run] : demo::steps()) {
        std::printf("== %s\n", name.c_str());
        if (!run(context)) {
            std::printf("   step failed\n");
            ++failed;
        }
    }
    std::printf("demo done: %zu steps, %d failed; output in %s\n", demo::steps().size(), failed,
                context.out.c_str());
    return failed ? 1 : 0;
}
