// The native outline of a glyph: a size query, the outline read into a buffer of that size, and
// the parser over it.
#include "fontbay/native_outline.h"

#include <memory>
#include <new>

#include "fontbay/cmap_reader.h"
#include "fontbay/tt_polygons.h"
#include "tvxi18n/tvxi18n.h"
#include "win32/kernel32.h"

namespace fontbay {
namespace {

constexpr UINT kWesternCodePage = 1252;
// The native outline of most glyphs takes a few hundred bytes.
constexpr size_t kLocalBlockSize = 4096;

bool older_platform() {
    return (GetVersion() & 0x80000000u) != 0;
}

// The Unicode value of a character of the font's code page: a double-byte character has its
// lead byte in the high byte.
WORD unicode_of(UINT character, UINT codePage) {
    char bytes[2];
    int length = 0;
    if (character > 0xFF)
        bytes[length++] = char(character >> 8);
    bytes[length++] = char(character & 0xFF);
    WCHAR wide[2] = {};
    if (MultiByteToWideChar(codePage, 0, bytes, length, wide, 2) < 1)
        return 0;
    return WORD(wide[0]);
}

} // namespace

UINT FMCodePageOfCharset(int charset) {
    if (charset < 0)
        return kWesternCodePage;
    CHARSETINFO info{};
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD *>(UINT_PTR(charset)), &info, TCI_SRCCHARSET))
        return kWesternCodePage;
    return info.ciACP;
}

std::optional<FMCurveNodes> GlyphOutlineToCurve(HDC dc, const FMNativeGlyphRequest &request,
                                                bool finePrecision) {
    UINT format = GGO_NATIVE;
    UINT code = request.character;
    if (request.glyphIndexMode) {
        format |= GGO_GLYPH_INDEX;
    } else if (older_platform() && !I18NIsFarEastWindows() && !request.symbolFont) {
        code = MapCharThroughCmap(
            dc, unicode_of(request.character, FMCodePageOfCharset(request.charset)));
        format |= GGO_GLYPH_INDEX;
    }
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    DWORD size = GetGlyphOutlineA(dc, code, format, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR)
        return std::nullopt;
    if (size == 0)
        return FMCurveNodes{};
    // The platform fills the block, so it needs no clearing first; most outlines fit the one on
    // the stack.
    alignas(8) uint8_t local[kLocalBlockSize];
    std::unique_ptr<uint8_t[]> heap;
    uint8_t *block = local;
    if (size > sizeof local) {
        heap.reset(new (std::nothrow) uint8_t[size]);
        if (!heap)
            return std::nullopt;
        block = heap.get();
    }
    DWORD read = GetGlyphOutlineA(dc, code, format, &metrics, size, block, &identity);
    if (read == GDI_ERROR || read > size)
        return std::nullopt;
    return ParseTTPolygons(block, read, finePrecision);
}

} // namespace fontbay
