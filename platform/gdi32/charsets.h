// Character sets as GDI knows them: their code pages, code-page-range bits and script names,
// and the characters of a single-byte code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/gdi32.h"

namespace tvx::gdi {

struct CharsetEntry {
    BYTE charset;
    UINT code_page;
    int code_page_bit;  // bit of ulCodePageRange1 (fsCsb[0])
    const char *script; // elfScript as enumeration reports it
};

// The entry of a charset, or null.
const CharsetEntry *charset_entry(BYTE charset);
const CharsetEntry *charset_of_code_page(UINT codePage);
const CharsetEntry *charset_of_code_page_bit(int bit);

// The charsets of a face, in code-page-bit order, from its ulCodePageRange1: the Windows code
// pages and the symbol bit (the OEM and Macintosh bits do not make charsets of their own).
std::vector<BYTE> charsets_of_code_pages(uint32_t range1);

bool is_double_byte(BYTE charset);

// The Unicode character of a single-byte code of a charset: Windows-1252 for the Western and
// default sets; other single-byte sets are read as Latin-1.
char32_t unicode_of_byte(BYTE charset, uint8_t code);
// The byte of a Unicode character in a charset, or -1.
int byte_of_unicode(BYTE charset, char32_t c);

// The text-metric fields of a wide record in their ANSI form (TEXTMETRICA, or the metric part of
// NEWTEXTMETRICA): the character fields become bytes of at most 255.
template <class Ansi, class Wide> void narrow_text_metrics(const Wide &w, Ansi &a) {
    a.tmHeight = w.tmHeight;
    a.tmAscent = w.tmAscent;
    a.tmDescent = w.tmDescent;
    a.tmInternalLeading = w.tmInternalLeading;
    a.tmExternalLeading = w.tmExternalLeading;
    a.tmAveCharWidth = w.tmAveCharWidth;
    a.tmMaxCharWidth = w.tmMaxCharWidth;
    a.tmWeight = w.tmWeight;
    a.tmOverhang = w.tmOverhang;
    a.tmDigitizedAspectX = w.tmDigitizedAspectX;
    a.tmDigitizedAspectY = w.tmDigitizedAspectY;
    auto byte = [](WCHAR c) { return BYTE(c < 0xFF ? c : 0xFF); };
    a.tmFirstChar = byte(w.tmFirstChar);
    a.tmLastChar = byte(w.tmLastChar);
    a.tmDefaultChar = byte(w.tmDefaultChar);
    a.tmBreakChar = byte(w.tmBreakChar);
    a.tmItalic = w.tmItalic;
    a.tmUnderlined = w.tmUnderlined;
    a.tmStruckOut = w.tmStruckOut;
    a.tmPitchAndFamily = w.tmPitchAndFamily;
    a.tmCharSet = w.tmCharSet;
}

// ANSI (code page 1252) text to UTF-16 and back, for face names.
std::u16string widen(const char *text, size_t limit);
std::string narrow(const std::u16string &text);

} // namespace tvx::gdi
