// PNG files of the demo's pictures, written through libpng.
#pragma once

#include <cstdint>
#include <string>

namespace demo {

// Writes `height` rows of `width` 8-bit RGB triples, the top row first, as an RGB PNG. The file
// is written beside `path` and renamed into place, so a failed write leaves no half-written
// picture; false when it failed.
bool write_rgb_png(const std::string &path, int width, int height, const uint8_t *rgb);

} // namespace demo
