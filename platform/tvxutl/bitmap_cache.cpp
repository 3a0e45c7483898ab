// Bitmap caches: a handle over the two list bitmaps (resources 1 and 2) of a module, each checked
// to be a device-independent bitmap when the cache starts.
#include "bitmap_cache.h"

#include <map>
#include <mutex>

#include "tvxplat/utl_testing.h"
#include "tvxutl/uimisc.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace tvx::utl {
namespace {

struct BitmapCache {
    CachedBitmap bitmaps[2];
};

struct CacheTable {
    std::mutex lock;
    std::map<int, BitmapCache> live;
    int nextHandle = 1;

    static CacheTable &the() {
        static CacheTable table;
        return table;
    }
};

// Reads the header of a bitmap resource (a DIB without its file header).
std::optional<CachedBitmap> load_bitmap(HMODULE module, int id) {
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (!resource)
        return std::nullopt;
    const auto *dib = static_cast<const uint8_t *>(LockResource(LoadResource(module, resource)));
    size_t size = SizeofResource(module, resource);
    if (!dib || size < 12)
        return std::nullopt;
    uint32_t headerSize = bytes::get_u32(dib);
    int32_t width, height;
    uint16_t planes, bits;
    if (headerSize == 12) { // the old core header: 16-bit sizes
        width = bytes::get_u16(dib + 4);
        height = bytes::get_u16(dib + 6);
        planes = bytes::get_u16(dib + 8);
        bits = bytes::get_u16(dib + 10);
    } else if (headerSize >= 40 && size >= headerSize) {
        width = bytes::get_i32(dib + 4);
        height = bytes::get_i32(dib + 8);
        planes = bytes::get_u16(dib + 12);
        bits = bytes::get_u16(dib + 14);
    } else {
        return std::nullopt;
    }
    bool depthOk = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 || !depthOk)
        return std::nullopt;
    return CachedBitmap{dib, size, width, height < 0 ? -height : height};
}

} // namespace

std::optional<CachedBitmap> cached_bitmap(int handle, int which) {
    if (which < 0 || which > 1)
        return std::nullopt;
    auto &table = CacheTable::the();
    std::lock_guard guard(table.lock);
    auto it = table.live.find(handle);
    if (it == table.live.end())
        return std::nullopt;
    return it->second.bitmaps[which];
}

} // namespace tvx::utl

using namespace tvx::utl;

extern "C" {

TVX_EXPORT int WINAPI BMBInit(HINSTANCE module) {
    if (!module)
        return 0;
    auto first = load_bitmap(module, 1);
    auto second = load_bitmap(module, 2);
    if (!first || !second)
        return 0;
    auto &table = CacheTable::the();
    std::lock_guard guard(table.lock);
    int handle = table.nextHandle++;
    table.live[handle] = BitmapCache{{*first, *second}};
    return handle;
}

TVX_EXPORT BOOL WINAPI BMBShutdown(int handle) {
    auto &table = CacheTable::the();
    std::lock_guard guard(table.lock);
    return table.live.erase(handle) ? TRUE : FALSE;
}

TVX_EXPORT size_t TvxUtlLiveBitmapCaches(void) {
    auto &table = CacheTable::the();
    std::lock_guard guard(table.lock);
    return table.live.size();
}

} // extern "C"
