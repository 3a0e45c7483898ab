// Fuzzes the "panose.dat" reader: the header and bucket-index checks at open and the block
// checks of every lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fontbay/panose/panose_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    auto file = PanoseDatFile::open(PanoseMemorySource({data, size}));
    if (!file)
        return 0;
    static const char *const kNames[] = {
        "",  "Arial",    "Nimbus Sans-Bold",         "Z003", "Times-Normal",
        "A", "\xff\x80", "URW Gothic-SemiBoldItalic"};
    for (const char *name : kNames)
        (void)file->find(name);
    // A name from the input reaches whichever bucket its hash picks.
    std::string tail(reinterpret_cast<const char *>(data), size < 24 ? size : 24);
    (void)file->find(tail);
    return 0;
}
