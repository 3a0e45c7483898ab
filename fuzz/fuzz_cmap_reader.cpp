// Reads arbitrary bytes as a font's `cmap` table, as GetFontData hands it over: the encoding
// records, the format-4 subtable and lookups of characters across the whole range.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fontbay/cmap_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fontbay::FMCmapSource cmap = [data, size](DWORD offset, void *buffer, DWORD length) -> DWORD {
        if (offset > size)
            return GDI_ERROR;
        DWORD n = std::min<DWORD>(length, DWORD(size - offset));
        if (n)
            std::memcpy(buffer, data + offset, n);
        return n;
    };
    int needed = 0;
    fontbay::ReadCmapTable(cmap, nullptr, 0, &needed);
    if (needed < 0 || needed > 0xFFFF)
        std::abort();
    std::vector<uint16_t> words((size_t(needed) + 1) / 2);
    if (needed > 0 && fontbay::ReadCmapTable(cmap, words.data(), size_t(needed), &needed))
        for (uint32_t c = 0; c <= 0xFFFF; c += 97)
            fontbay::FMGlyphInFormat4(words.data(), words.size(), WORD(c));
    for (WORD c : {WORD(0), WORD('A'), WORD(0x20AC), WORD(0xFFFF)})
        fontbay::MapCharThroughCmap(cmap, c);
    return 0;
}
