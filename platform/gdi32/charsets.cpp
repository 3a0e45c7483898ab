// The charset table and the single-byte conversions of the font functions.
#include "charsets.h"

#include <cstring>

#include "tvxplat/cp1252.h"

namespace tvx::gdi {
namespace {

// Maps between charsets, code pages and code-page-range bits by a linear search of this one table,
// and converts single-byte text. The three lookups return a pointer into the static table, or null
// when no row matches, so there is nothing to free. charsets_of_code_pages() builds on the bit
// lookup, while widen() and narrow() go through Windows-1252 whatever the charset.
constexpr CharsetEntry kCharsets[] = {
    {ANSI_CHARSET, 1252, 0, "Western"},          {EASTEUROPE_CHARSET, 1250, 1, "Central European"},
    {RUSSIAN_CHARSET, 1251, 2, "Cyrillic"},      {GREEK_CHARSET, 1253, 3, "Greek"},
    {TURKISH_CHARSET, 1254, 4, "Turkish"},       {HEBREW_CHARSET, 1255, 5, "Hebrew"},
    {ARABIC_CHARSET, 1256, 6, "Arabic"},         {BALTIC_CHARSET, 1257, 7, "Baltic"},
    {VIETNAMESE_CHARSET, 1258, 8, "Vietnamese"}, {THAI_CHARSET, 874, 16, "Thai"},
    {SHIFTJIS_CHARSET, 932, 17, "Japanese"},     {GB2312_CHARSET, 936, 18, "CHINESE_GB2312"},
    {HANGUL_CHARSET, 949, 19, "Hangul"},         {CHINESEBIG5_CHARSET, 950, 20, "CHINESE_BIG5"},
    {JOHAB_CHARSET, 1361, 21, "Johab"},          {MAC_CHARSET, 10000, 29, "Mac"},
    {OEM_CHARSET, 437, 30, "OEM/DOS"},           {SYMBOL_CHARSET, 42, 31, "Symbol"},
};

} // namespace

const CharsetEntry *charset_entry(BYTE charset) {
    for (const auto &e : kCharsets)
        if (e.charset == charset)
            return &e;
    return nullptr;
}

const CharsetEntry *charset_of_code_page(UINT codePage) {
    for (const auto &e : kCharsets)
        if (e.code_page == codePage)
            return &e;
    return nullptr;
}

const CharsetEntry *charset_of_code_page_bit(int bit) {
    for (const auto &e : kCharsets)
        if (e.code_page_bit == bit)
            return &e;
    return nullptr;
}

std::vector<BYTE> charsets_of_code_pages(uint32_t range1) {
    std::vector<BYTE> out;
    for (int bit = 0; bit < 32; ++bit) {
        // Bits 29 and 30 have rows in the table, so they must be skipped by number; a bit without
        // a row drops out at the lookup. For 0x20000005, bits 0, 2 and 29 are set and the result
        // is ANSI_CHARSET, RUSSIAN_CHARSET.
        if (!(range1 & (1u << bit)) || bit == 29 || bit == 30)
            continue;
        if (const CharsetEntry *e = charset_of_code_page_bit(bit))
            out.push_back(e->charset);
    }
    return out;
}

bool is_double_byte(BYTE charset) {
    switch (charset) {
    case SHIFTJIS_CHARSET:
    case HANGUL_CHARSET:
    case JOHAB_CHARSET:
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET:
        return true;
    default:
        return false;
    }
}

char32_t unicode_of_byte(BYTE charset, uint8_t code) {
    if (charset == ANSI_CHARSET || charset == DEFAULT_CHARSET)
        return tvx::cp1252::to_unicode(code);
    return code;
}

int byte_of_unicode(BYTE charset, char32_t c) {
    // The range test must come before the cast, which would cut U+10041 down to 0x41, the letter
    // A.
    if (charset == ANSI_CHARSET || charset == DEFAULT_CHARSET)
        return c > 0xFFFF ? -1 : tvx::cp1252::from_unicode(char16_t(c));
    return c <= 0xFF ? int(c) : -1;
}

std::u16string widen(const char *text, size_t limit) {
    std::u16string out;
    // The limit is tested before the byte is read, so a full fixed-size field without a terminator
    // is not overrun.
    for (size_t i = 0; i < limit && text[i]; ++i)
        out += tvx::cp1252::to_unicode(uint8_t(text[i]));
    return out;
}

std::string narrow(const std::u16string &text) {
    std::string out;
    for (char16_t c : text) {
        int b = tvx::cp1252::from_unicode(c);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

} // namespace tvx::gdi
