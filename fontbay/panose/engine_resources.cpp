// Reading the engine's strings and data blocks from the module its code is linked into.
#include "fontbay/panose/engine_resources.h"

#include <string>

#include "tvxplat/resources.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

// Finds strings and data blocks through the module that contains this very function, so they are
// read from the engine's own module even when another program has loaded it.
HMODULE PanoseResourceModule() {
    return TvxModuleFromAddress(reinterpret_cast<const void *>(&PanoseResourceModule));
}

int PanoseLoadString(UINT id, char *buffer, int size) {
    return LoadStringA(PanoseResourceModule(), id, buffer, size);
}

std::optional<std::span<const uint8_t>> PanoseLockResource(WORD name, WORD type) {
    HMODULE module = PanoseResourceModule();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(name), MAKEINTRESOURCEA(type));
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return std::nullopt;
    // The span points into the module's own memory: nothing is to be freed, and it is valid only
    // while the module stays loaded.
    return std::span(static_cast<const uint8_t *>(data), SizeofResource(module, found));
}

bool PanoseBuildLabel(const char *name, UINT suffixId, char *buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    char suffix[256] = "";
    const bool found = PanoseLoadString(suffixId, suffix, sizeof suffix) > 0;
    std::string label = std::string(name ? name : "") + suffix;
    // The size includes the terminator: with 8, "Arial (Tavix default)" becomes "Arial (". Such a
    // cut does not change the result.
    lstrcpynA(buffer, label.c_str(), int(size));
    return found;
}
