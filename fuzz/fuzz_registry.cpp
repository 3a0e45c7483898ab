// Reads arbitrary bytes as the registry's store file. A store the reader accepts keeps the
// documented limits, and what it is saved as reads back to the same store, byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "registry_store.h"

namespace {

// Every key of an accepted store has a name within the limit and lies within the depth limit;
// walked without recursion, as the store is.
bool within_limits(const tvx::registry::Key &store) {
    std::vector<std::pair<const tvx::registry::Key *, size_t>> pending;
    for (const auto &[folded, root] : store.children)
        pending.push_back({root.get(), 0});
    while (!pending.empty()) {
        auto [key, depth] = pending.back();
        pending.pop_back();
        if (depth > tvx::registry::kMaxKeyDepth)
            return false;
        if (depth > 0 && !tvx::registry::key_name_fits(key->name))
            return false;
        for (const auto &[folded, child] : key->children)
            pending.push_back({child.get(), depth + 1});
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    auto store = tvx::registry::parse_store(bytes);
    if (!store)
        return 0;
    if (!within_limits(*store))
        std::abort();
    std::string saved = tvx::registry::write_store(*store);
    auto again = tvx::registry::parse_store(saved);
    if (!again || tvx::registry::write_store(*again) != saved)
        std::abort();
    return 0;
}
