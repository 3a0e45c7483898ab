// Font files from outside: the sfnt table readers and the .afm reader on arbitrary bytes, and a
// whole file read through the font store (FreeType and the readers together).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "afm.h"
#include "sfnt_tables.h"
#include "tvxplat/fontstore.h"

namespace {

std::string scratch_file() {
    static std::string path = [] {
        char folder[] = "/tmp/tvxfuzz-XXXXXX";
        return std::string(::mkdtemp(folder) ? folder : "/tmp") + "/face.ttf";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    using namespace tvx::fonts;
    sfnt::read_names(bytes);
    sfnt::read_os2(bytes);
    sfnt::read_head(bytes);
    sfnt::read_hhea(bytes);
    sfnt::read_post_fixed_pitch(bytes);
    sfnt::read_kern_pairs(bytes);
    afm::read(std::string_view(reinterpret_cast<const char *>(data), size));

    std::string path = scratch_file();
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        for (const auto &face : FontStore::the().parse_file(path)) {
            FontStore::the().kerning(*face);
            FontStore::the().table(*face, tag("cmap"));
        }
    }
    return 0;
}
