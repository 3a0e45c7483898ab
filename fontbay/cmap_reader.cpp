// The cmap reader: the encoding records, the format-4 subtable in host order, and the segment
// lookup, every value checked against what was read.
#include "fontbay/cmap_reader.h"

#include <vector>

#include "win32/bytes.h"

namespace fontbay {
namespace {

// GetFontData's table word: the tag's bytes in file order, read as a little-endian word.
constexpr DWORD kCmapTag = DWORD('c') | DWORD('m') << 8 | DWORD('a') << 16 | DWORD('p') << 24;

constexpr uint16_t kWindowsPlatform = 3;
constexpr size_t kEncodingRecordSize = 8;
constexpr size_t kFormat4HeaderWords = 7; // format .. rangeShift

// Reads exactly `size` bytes; anything else is a failed read.
bool read_exact(const FMCmapSource &cmap, DWORD offset, void *buffer, DWORD size) {
    return cmap(offset, buffer, size) == size;
}

// The offset of the subtable of the last Windows Unicode or symbol record, or 0 when none.
DWORD windows_subtable(const FMCmapSource &cmap) {
    uint8_t count[2];
    if (!read_exact(cmap, 2, count, 2))
        return 0;
    DWORD chosen = 0;
    for (DWORD i = 0, n = tvx::bytes::get_u16_be(count); i < n; ++i) {
        uint8_t record[kEncodingRecordSize];
        if (!read_exact(cmap, DWORD(4 + kEncodingRecordSize * i), record, sizeof record))
            return 0;
        uint16_t platform = tvx::bytes::get_u16_be(record);
        uint16_t encoding = tvx::bytes::get_u16_be(record + 2);
        if (platform == kWindowsPlatform && (encoding == 1 || encoding == 0))
            chosen = tvx::bytes::get_u32_be(record + 4);
    }
    return chosen;
}

} // namespace

FMCmapSource FMCmapOfDC(HDC dc) {
    return [dc](DWORD offset, void *buffer, DWORD size) {
        return GetFontData(dc, kCmapTag, offset, buffer, size);
    };
}

bool ReadCmapTable(const FMCmapSource &cmap, uint16_t *words, size_t capacityBytes, int *needed) {
    if (needed)
        *needed = 0;
    DWORD offset = windows_subtable(cmap);
    if (!offset)
        return false;
    uint8_t header[kFormat4HeaderWords * 2];
    if (!read_exact(cmap, offset, header, sizeof header) || tvx::bytes::get_u16_be(header) != 4)
        return false;
    uint16_t length = tvx::bytes::get_u16_be(header + 2);
    if (needed)
        *needed = length;
    if (!words || capacityBytes < length)
        return false;
    std::vector<uint8_t> raw(length);
    if (!read_exact(cmap, offset, raw.data(), length))
        return false;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        words[i / 2] = tvx::bytes::get_u16_be(&raw[i]);
    return true;
}

WORD FMGlyphInFormat4(const uint16_t *words, size_t wordCount, WORD c) {
    if (!words || wordCount < kFormat4HeaderWords)
        return 0;
    size_t segments = words[3] / 2;
    // endCode, the reserved value, startCode, idDelta and idRangeOffset must all be there.
    size_t endCodes = kFormat4HeaderWords, startCodes = endCodes + segments + 1;
    size_t deltas = startCodes + segments, rangeOffsets = deltas + segments;
    if (rangeOffsets + segments > wordCount)
        return 0;
    size_t i = 0;
    while (i < segments && words[endCodes + i] < c)
        ++i;
    if (i == segments || c < words[startCodes + i])
        return 0;
    uint16_t delta = words[deltas + i], rangeOffset = words[rangeOffsets + i];
    if (rangeOffset == 0)
        return WORD(c + delta);
    // A byte offset from the idRangeOffset entry itself into the glyph id array.
    if (rangeOffset % 2)
        return 0;
    size_t at = rangeOffsets + i + rangeOffset / 2 + size_t(c - words[startCodes + i]);
    if (at >= wordCount)
        return 0;
    uint16_t glyph = words[at];
    return glyph ? WORD(glyph + delta) : WORD(0);
}

WORD MapCharThroughCmap(const FMCmapSource &cmap, WORD unicode) {
    int needed = 0;
    ReadCmapTable(cmap, nullptr, 0, &needed);
    if (needed <= 0)
        return 0;
    std::vector<uint16_t> words((size_t(needed) + 1) / 2);
    if (!ReadCmapTable(cmap, words.data(), size_t(needed), &needed))
        return 0;
    return FMGlyphInFormat4(words.data(), size_t(needed) / 2, unicode);
}

WORD MapCharThroughCmap(HDC dc, WORD unicode) {
    return MapCharThroughCmap(FMCmapOfDC(dc), unicode);
}

} // namespace fontbay
