// Glyph images: grey levels to run-coded coverage, and monochrome rows to word rows.
#include "fontbay/glyph_images.h"

#include <cstring>

#include "fontbay/coverage_runs.h"

namespace {

constexpr int kTopLevel = 16; // the platform's levels run from 0 (no ink) to 16

} // namespace

std::vector<uint8_t> FMCoverageFromGreyLevels(const uint8_t *levels, size_t bytes, int width,
                                              int height) {
    if (width <= 0 || height <= 0 || !levels)
        return {};
    size_t stride = FMGreyRowBytes(width);
    // Dividing avoids an overflowing stride × height. Width 5 has a stride of 8, so three rows
    // need 24 bytes; 23 bytes give 23 / 3 = 7 and are refused.
    if (stride > bytes / size_t(height))
        return {};
    std::vector<uint8_t> codes(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int level = levels[size_t(y) * stride + size_t(x)];
            if (level > kTopLevel)
                return {};
            // Level 16 gives -1, which would wrap to 255 in a byte, so it is held at 0.
            int code = kCoverageNone - level;
            codes[size_t(y) * size_t(width) + size_t(x)] = uint8_t(code < 0 ? 0 : code);
        }
    return FMRunCodeCoverage(codes.data(), width, height, width);
}

size_t FMRepackToWordRows(uint8_t *rows, int width, int height) {
    if (width <= 0 || height <= 0 || !rows)
        return 0;
    size_t from = FMMonoRowBytes(width), to = FMMonoWordRowBytes(width);
    // Going upward through the rows overwrites no unread row, as `to` is at most `from`. At width
    // 40, row 1 moves from bytes 8..13 to 6..11, an overlap memmove allows.
    for (int y = 0; y < height; ++y)
        std::memmove(rows + size_t(y) * to, rows + size_t(y) * from, to);
    return to * size_t(height);
}
