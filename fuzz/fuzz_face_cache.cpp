// The font store's face cache from outside: arbitrary bytes as a whole cache file, and the same
// bytes as the records of a file whose header and checksum are right, so that the record reader
// meets them.
#include <cstdint>
#include <string>

#include "face_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using tvx::fonts::FaceCache;
    constexpr uint32_t kEngine = 0x020C01;
    std::string bytes(reinterpret_cast<const char *>(data), size);
    FaceCache::from_bytes(bytes, kEngine);
    FaceCache sealed =
        FaceCache::from_bytes(tvx::fonts::sealed_cache_bytes(bytes, kEngine), kEngine);
    sealed.faces_of("/nonexistent/font.ttf");
    return 0;
}
