// Queries on the font selected into a DC: face name, text metrics, advance and ABC widths, text
// extents, kerning pairs, raw font tables, language information, and the charset table.
#include <algorithm>
#include <cstring>

#include "charsets.h"
#include "coordinates.h"
#include "realized_font.h"

#include FT_OUTLINE_H

namespace tvx::gdi {
namespace {

// A realised font with its face locked in the store (no lock for virtual fonts).
struct FontAccess {
    // Members are destroyed in reverse order, so the lock on the face is given up before the font
    // is released.
    std::shared_ptr<const RealizedFont> font;
    fonts::LockedFace face;
    explicit operator bool() const { return font != nullptr; }
};

// Both members stay empty when the DC gives no font. For a font without outlines the face stays
// empty, so code that needs glyph outlines must test it separately.
FontAccess access(HDC dc) {
    FontAccess a;
    a.font = realized_font(dc);
    if (a.font && a.font->outline())
        a.face = fonts::FontStore::the().lock_face(*a.font->face().info);
    return a;
}

// GDI's copy of a name: the length with the terminator when it fits, else what was copied.
template <class Char> int copy_name(const std::basic_string<Char> &name, int count, Char *out) {
    // For "Arial", a null buffer returns 6, the room needed. A count of 10 copies the name and
    // returns 6; a count of 4 writes "Ari" and returns 3.
    int length = int(name.size());
    if (!out)
        return length + 1;
    // There is no room even for the terminator, so nothing is written.
    if (count <= 0)
        return 0;
    // One place is held back for the terminator, so the output is terminated even when the name is
    // cut.
    int n = std::min(length, count - 1);
    std::copy(name.begin(), name.begin() + n, out);
    out[n] = 0;
    return n == length ? length + 1 : n;
}

bool single_byte(const RealizedFont &font) {
    return !is_double_byte(font.charset());
}

// Serves both GetCharWidth calls, which differ in how glyph_of finds a glyph. The caller's array
// must hold last - first + 1 entries, since both ends are included.
template <class GlyphOf>
BOOL char_widths(HDC dc, UINT first, UINT last, LPINT widths, bool ansi, GlyphOf glyph_of) {
    if (!widths || first > last)
        return FALSE;
    FontAccess a = access(dc);
    // An ANSI range above 0xFF makes sense just for double-byte charsets, so a single-byte font
    // refuses it before a width is written.
    if (!a || (ansi && last > 0xFF && single_byte(*a.font)))
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        UINT glyph = glyph_of(*a.font, a.face.get(), c);
        // Each width is converted to whole logical units by itself, so the sum of widths can
        // differ from the extent of the same text.
        widths[c - first] = a.font->to_logical_x(a.font->device_advance(a.face.get(), glyph));
        // When last is UINT_MAX the loop condition cannot turn false, and c would wrap to 0
        // without this exit.
        if (c == UINT_MAX)
            break;
    }
    return TRUE;
}

template <class Char, class GlyphOf>
BOOL text_extent(HDC dc, const Char *text, int count, LPSIZE size, GlyphOf glyph_of) {
    // Null text is accepted with a count of 0; the height is still filled in then.
    if (!size || count < 0 || (count > 0 && !text))
        return FALSE;
    FontAccess a = access(dc);
    if (!a)
        return FALSE;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        // Goes through the unsigned type because a signed char would be sign-extended: the byte
        // 0xE9 must stay 0xE9 and not become 0xFFFFFFE9.
        UINT c = UINT(std::make_unsigned_t<Char>(text[i]));
        total += a.font->device_advance(a.face.get(), glyph_of(*a.font, a.face.get(), c));
    }
    // The advances are added up in device units and converted once, so rounding errors don't pile
    // up along the text.
    size->cx = a.font->to_logical_x(total);
    size->cy = a.font->logical_metrics().tmHeight;
    return TRUE;
}

UINT by_code(const RealizedFont &f, FT_Face face, UINT c) {
    return f.glyph_of_code(face, c);
}
UINT by_unicode(const RealizedFont &f, FT_Face face, UINT c) {
    return f.glyph_of_unicode(face, c);
}

// Kerning pairs in the font's charset codes, in the order the font lists them; a pair whose
// glyphs have no code there is left out.
std::vector<KERNINGPAIR> kerning_pairs(const FontAccess &a) {
    std::vector<KERNINGPAIR> out;
    if (!a.face)
        return out;
    auto pairs = fonts::FontStore::the().kerning(*a.font->face().info);
    if (!pairs || pairs->empty())
        return out;
    // Maps a glyph index back to a character code, with -1 for glyphs that no code reaches.
    std::vector<int> code_of(size_t(a.face.get()->num_glyphs), -1);
    // Runs downwards so that the lowest code wins when several share a glyph: if 0x20 and 0xA0 do,
    // 0x20 is stored last. Glyph 0 is left out, as it stands for a missing character.
    for (int code = 0xFF; code >= 0; --code) {
        UINT glyph = a.font->glyph_of_code(a.face.get(), UINT(code));
        if (glyph && glyph < code_of.size())
            code_of[glyph] = code;
    }
    // A face may report no units per em, and the fallback avoids a division by zero below.
    double upem = a.face.get()->units_per_EM ? a.face.get()->units_per_EM : 1000;
    for (const auto &p : *pairs) {
        // The indices come from the font's kerning data, so they are checked before they index the
        // table.
        if (p.left >= code_of.size() || p.right >= code_of.size())
            continue;
        int left = code_of[p.left], right = code_of[p.right];
        if (left < 0 || right < 0)
            continue;
        // Turns design units into whole pixels and then into logical units. With 1000 units per
        // em, an em of 20 pixels and a horizontal factor of 1, -100 becomes -2 pixels. A pair that
        // rounds to 0 stays in the list.
        double device = double(round_to_long(p.value * a.font->em() / upem * a.font->horizontal()));
        out.push_back(KERNINGPAIR{WORD(left), WORD(right), int(a.font->to_logical_x(device))});
    }
    return out;
}

} // namespace

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR name) {
    auto font = realized_font(dc);
    if (!font)
        return 0;
    return copy_name(font->face().face_name, count, name);
}

TVX_EXPORT int WINAPI GetTextFaceA(HDC dc, int count, LPSTR name) {
    auto font = realized_font(dc);
    if (!font)
        return 0;
    // The name is narrowed first, so the lengths that are compared and returned count bytes.
    return copy_name(narrow(font->face().face_name), count, name);
}

TVX_EXPORT BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    auto font = realized_font(dc);
    if (!font || !metrics)
        return FALSE;
    *metrics = font->logical_metrics();
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
    auto font = realized_font(dc);
    if (!font || !metrics)
        return FALSE;
    narrow_text_metrics(font->logical_metrics(), *metrics);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths) {
    return char_widths(dc, first, last, widths, true, by_code);
}

TVX_EXPORT BOOL WINAPI GetCharWidthW(HDC dc, UINT first, UINT last, LPINT widths) {
    return char_widths(dc, first, last, widths, false, by_unicode);
}

TVX_EXPORT BOOL WINAPI GetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths) {
    if (!widths || first > last)
        return FALSE;
    FontAccess a = access(dc);
    // ABC widths need the glyph's outline, so a font without a locked face fails here, although
    // GetCharWidthA can still answer for it.
    if (!a || !a.face || (last > 0xFF && single_byte(*a.font)))
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        UINT glyph = a.font->glyph_of_code(a.face.get(), c);
        LONG advance = a.font->to_logical_x(a.font->device_advance(a.face.get(), glyph));
        // Measured with the upright matrix, so the box gives the side bearings of unrotated text.
        // A glyph that can't be loaded ends the call, with the entries before it already written.
        auto loaded = load_glyph(*a.font, a.face, glyph, a.font->upright_matrix());
        if (!loaded)
            return FALSE;
        // A glyph without points, such as a space, keeps A and B at 0 and has its whole advance in
        // C.
        ABC abc{0, 0, advance};
        if (loaded->outline->n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(loaded->outline, &box);
            // The left edge is rounded down and the right edge up, so the whole pixels cover all
            // the ink.
            long left = floor_pixels(box.xMin), right = ceil_pixels(box.xMax);
            abc.abcA = a.font->to_logical_x(double(left));
            // B is unsigned, so a negative width is raised to 0 before the cast; otherwise it
            // would become a huge number.
            abc.abcB = UINT(std::max<LONG>(0, a.font->to_logical_x(double(right - left))));
            // C is what remains, so the three add up to the advance: 10 with A 1 and B 7 leaves 2.
            // Ink that reaches past the advance makes C negative.
            abc.abcC = advance - abc.abcA - int(abc.abcB);
        }
        widths[c - first] = abc;
    }
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
    return text_extent(dc, text, count, size, by_code);
}

TVX_EXPORT BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    return text_extent(dc, text, count, size, by_unicode);
}

TVX_EXPORT DWORD WINAPI GetKerningPairsA(HDC dc, DWORD count, LPKERNINGPAIR pairs) {
    FontAccess a = access(dc);
    if (!a)
        return 0;
    auto all = kerning_pairs(a);
    // A null array asks for the number of pairs, so a caller can size its buffer and call again.
    if (!pairs)
        return DWORD(all.size());
    DWORD n = std::min<DWORD>(count, DWORD(all.size()));
    std::copy(all.begin(), all.begin() + n, pairs);
    return n;
}

TVX_EXPORT DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size) {
    auto font = realized_font(dc);
    if (!font || font->face().source != FaceSource::TrueType)
        return GDI_ERROR;
    // The caller's word holds the tag's bytes in file order; the store wants the tag's value.
    uint32_t tag =
        ((table & 0xFF) << 24) | ((table & 0xFF00) << 8) | ((table >> 8) & 0xFF00) | (table >> 24);
    // On a little-endian machine the word for "cmap" arrives as 0x70616D63, and the shifts above
    // turn it into 0x636D6170.
    auto data = tvx::fonts::FontStore::the().table(*font->face().info, tag);
    // Refusing an offset past the end keeps the subtraction below from wrapping. An offset equal
    // to the size passes and leaves 0 bytes.
    if (!data || offset > data->size())
        return GDI_ERROR;
    DWORD available = DWORD(data->size() - offset);
    // Without a buffer or a size this is a query: it returns the bytes from the offset to the end
    // and copies nothing.
    if (!buffer || size == 0)
        return available;
    DWORD n = std::min(size, available);
    std::memcpy(buffer, data->data() + offset, n);
    return n;
}

TVX_EXPORT DWORD WINAPI GetFontLanguageInfo(HDC dc) {
    FontAccess a = access(dc);
    if (!a)
        return GCP_ERROR;
    DWORD flags = 0;
    // Set from the pairs that GetKerningPairsA would list, so a font whose kerned glyphs have no
    // code in its charset doesn't get the flag.
    if (!kerning_pairs(a).empty())
        flags |= GCP_USEKERNING;
    BYTE cs = a.font->charset();
    if (is_double_byte(cs))
        flags |= GCP_DBCS;
    // From here on the flags follow from the charset alone; the font's tables are not looked at.
    if (cs == HEBREW_CHARSET)
        flags |= GCP_REORDER | GCP_DIACRITIC;
    if (cs == ARABIC_CHARSET)
        flags |= GCP_REORDER | GCP_GLYPHSHAPE | GCP_LIGATE | GCP_DIACRITIC | GCP_KASHIDA;
    if (cs == THAI_CHARSET || cs == VIETNAMESE_CHARSET)
        flags |= GCP_DIACRITIC;
    return flags;
}

// What source holds depends on flags: a charset or code page number stored in the pointer itself,
// or a real pointer to a signature. The caller's structure is written just on success.
TVX_EXPORT BOOL WINAPI TranslateCharsetInfo(DWORD *source, LPCHARSETINFO info, DWORD flags) {
    if (!info)
        return FALSE;
    const CharsetEntry *entry = nullptr;
    switch (flags) {
    case TCI_SRCCHARSET:
        entry = charset_entry(BYTE(reinterpret_cast<UINT_PTR>(source) & 0xFF));
        // The lookup saw the low byte alone, so the full value is compared as well. Otherwise
        // 0x1CC would pass as charset 0xCC.
        if (entry && entry->charset != (reinterpret_cast<UINT_PTR>(source)))
            entry = nullptr;
        break;
    case TCI_SRCCODEPAGE:
        entry = charset_of_code_page(UINT(reinterpret_cast<UINT_PTR>(source)));
        break;
    case TCI_SRCFONTSIG:
        if (!source)
            return FALSE;
        // The lowest set bit that has an entry wins, and set bits without one are passed over. For
        // a mask of 6, bit 1 is tried before bit 2.
        for (int bit = 0; bit < 32 && !entry; ++bit)
            if (source[0] & (1u << bit))
                entry = charset_of_code_page_bit(bit);
        break;
    default:
        return FALSE;
    }
    if (!entry)
        return FALSE;
    *info = CHARSETINFO{};
    info->ciCharset = entry->charset;
    info->ciACP = entry->code_page;
    // Turns the bit's number into a mask: bit 2 gives 4. The rest of the signature stays zero from
    // the clearing above.
    info->fs.fsCsb[0] = 1u << entry->code_page_bit;
    return TRUE;
}

} // extern "C"
