// Fuzzes the "panose100.bin" reader: the file header, the preferences block and both lists'
// headers and blocks. The soundness check must agree with the reader, and whatever it accepts
// must write out and read back to the same bytes, with every text terminated and no block left
// behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fontbay/panose/settings_file.h"
#include "win32/global_block.h"
#include "tvxplat/memory.h"

namespace {

std::vector<uint8_t> file_form(PanoseSettings &settings) {
    tvx::bytes::Writer head, exceptions, spellings;
    if (!PanoseSerializeSettings(settings, head, exceptions, spellings))
        std::abort(); // what was read can be written
    auto &bytes = head.data();
    bytes.insert(bytes.end(), exceptions.data().begin(), exceptions.data().end());
    bytes.insert(bytes.end(), spellings.data().begin(), spellings.data().end());
    return bytes;
}

void walk_texts(const GArray &list, bool exceptions) {
    for (uint16_t i = 0; i < list.index_bound(); ++i) {
        uint8_t element[kPanoseExceptionSize];
        if (!list.read(i, element))
            continue;
        size_t n = 0;
        if (exceptions) {
            PanoseException e = PanoseDecodeException(element);
            n = std::strlen(e.missingName) + std::strlen(e.substituteSecondName);
        } else {
            PanoseSpelling s = PanoseDecodeSpelling(element);
            n = std::strlen(s.macintoshName) + std::strlen(s.windowsName);
        }
        if (n > 126)
            std::abort();
    }
}

// Reads the bytes; the file form of what was read, or empty when they were refused.
std::vector<uint8_t> read_back(const uint8_t *data, size_t size) {
    auto source = PanoseMemorySource({data, size});
    const bool sound = PanoseSettingsAreSound(*source);
    HGLOBAL settings = PanoseReadSettings(*source, "C:\\WINDOWS\\panose100.bin");
    if ((settings != nullptr) != sound)
        std::abort(); // the check before reading agrees with the reader
    if (!settings)
        return {};
    std::vector<uint8_t> bytes;
    {
        tvx::LockedBlock locked(settings);
        auto &s = *locked.as<PanoseSettings>();
        if (s.preferences.tolerance > kPanoseToleranceMax ||
            std::strlen(s.preferences.defaultLabel) >= sizeof s.preferences.defaultLabel)
            std::abort();
        walk_texts(s.exceptions, true);
        walk_texts(s.spellings, false);
        bytes = file_form(s);
    }
    FreeExceptionsFile(settings);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const size_t live = TvxGlobalLiveBlocks();
    const auto once = read_back(data, size);
    if (!once.empty() && read_back(once.data(), once.size()) != once)
        std::abort();
    if (TvxGlobalLiveBlocks() != live)
        std::abort();
    return 0;
}
