// Feeds arbitrary bytes to the registrar as a registry script, registering then unregistering
// it, each time in a fresh registry store.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "atl/registrar.h"
#include "tvxplat/root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static std::string root = [] {
        char tmpl[] = "/tmp/tvxfuzz-XXXXXX";
        return std::string(::mkdtemp(tmpl));
    }();
    std::remove((root + "/registry.dat").c_str());
    TvxSetRoot(root.c_str()); // the registry reloads, empty
    static const AtlRegistrarReplacement replacements[] = {
        {"MODULE", "C:\\Tavix''s\\server.dll"}, {"Colour", "%blue%"}, {nullptr, nullptr}};
    const char *script = reinterpret_cast<const char *>(data);
    AtlRegistrarApply(script, size, replacements, TRUE);
    AtlRegistrarApply(script, size, replacements, FALSE);
    return 0;
}
