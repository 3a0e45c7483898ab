// Glyph images: the platform's rasterised glyphs turned into the forms the font manager keeps
// (run-coded coverage from grey levels) and hands out (monochrome rows padded to 16 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Rows of the platform's 65-level grey bitmaps and of its monochrome bitmaps are padded to 32
// bits; word rows are padded to 16.
constexpr size_t FMGreyRowBytes(int width) {
    return (size_t(width) + 3) / 4 * 4;
}
constexpr size_t FMMonoRowBytes(int width) {
    return (size_t(width) + 31) / 32 * 4;
}
constexpr size_t FMMonoWordRowBytes(int width) {
    return (size_t(width) + 15) / 16 * 2;
}

// Run-coded coverage of a platform grey bitmap (one byte a pixel, levels 0 to 16, rows padded to
// 4 bytes, `bytes` long): level l becomes code 15 - l, levels 15 and 16 both full coverage (0).
// Empty when the rows do not fit in `bytes` or a level is above 16.
std::vector<uint8_t> FMCoverageFromGreyLevels(const uint8_t *levels, size_t bytes, int width,
                                              int height);

// Repacks monochrome rows padded to 32 bits into rows padded to 16 bits, in place; the size of
// the repacked rows.
size_t FMRepackToWordRows(uint8_t *rows, int width, int height);
