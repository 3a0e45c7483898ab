// The bitmap caches of BMBInit, for the list-drawing helpers of this library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tvx::utl {

// One bitmap resource of a cache: the packed device-independent bitmap and its size in pixels.
struct CachedBitmap {
    const uint8_t *dib;
    size_t size;
    int32_t width;
    int32_t height;
};

// Bitmap `which` (0 for resource 1, 1 for resource 2) of a live cache.
std::optional<CachedBitmap> cached_bitmap(int handle, int which);

// Forgets the list entries drawn so far.
void reset_list_item_draws();

} // namespace tvx::utl
