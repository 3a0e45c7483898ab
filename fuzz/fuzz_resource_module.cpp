// Reads arbitrary bytes as a resource-only module file, as LoadLibraryExA does with a font
// resource file: every entry it accepts must lie within the bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tvxplat/resource_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto entries = tvx::read_resource_module(bytes);
    if (!entries)
        return 0;
    for (const auto &e : *entries)
        if (e.data.size() > size || e.type == 0 || e.name == 0)
            std::abort();
    auto again = tvx::read_resource_module(tvx::write_resource_module(*entries));
    if (!again || again->size() != entries->size())
        std::abort();
    return 0;
}
