// A small TrueType writer for tests: it turns a description (names, OS/2 fields, a cmap, a few
// glyphs with known contours, advances, kerning pairs and grey-level ranges) into the bytes of a
// font file, so that tests control names, character sets, metrics and kerning exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvx::testing {

struct TtfPoint {
    int16_t x = 0;
    int16_t y = 0;
    bool on = true; // on the curve; off-curve points are quadratic controls
};
using TtfContour = std::vector<TtfPoint>;

struct TtfGlyph {
    uint32_t code = 0; // the cmap code (U+F0xx for a symbol cmap); 0 = not mapped
    uint16_t advance = 0;
    std::vector<TtfContour> contours; // none for an empty glyph such as the space
};

// A kerning pair by character code (both codes must be mapped).
struct TtfKern {
    uint32_t left = 0;
    uint32_t right = 0;
    int16_t value = 0;
};

// A range of the `gasp` table: sizes up to `max_ppem` pixels per em get the behaviour flags
// (0x0002 grey levels).
struct TtfGaspRange {
    uint16_t max_ppem = 0xFFFF;
    uint16_t behaviour = 0;
};

struct TtfDescription {
    std::u16string family = u"Tvx Test Sans"; // name 1
    std::u16string subfamily = u"Regular";    // name 2
    std::u16string full_name;                 // name 4 (family + " " + subfamily when empty)
    uint16_t units_per_em = 1000;
    int16_t ascender = 800; // hhea and the OS/2 typographic values
    int16_t descender = -200;
    int16_t line_gap = 90;
    uint16_t win_ascent = 900;
    uint16_t win_descent = 250;
    int os2_version = 1; // 0 to 5; -1 writes no OS/2 table
    uint16_t weight = 400;
    uint16_t width_class = 5;
    uint16_t fs_selection = 0x0040; // bit 0 italic, bit 5 bold, bit 6 regular
    int16_t avg_char_width = 500;
    int16_t family_class = 0x0800; // sans serif
    uint8_t panose[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
    uint32_t code_pages[2] = {1, 0}; // ulCodePageRange1/2 (version 1 and later)
    bool symbol_cmap = false;        // a (3,0) cmap instead of (3,1)
    bool fixed_pitch = false;        // post isFixedPitch
    // Glyph 0 is a .notdef box written by the builder; glyphs[i] becomes glyph i + 1.
    std::vector<TtfGlyph> glyphs;
    std::vector<TtfKern> kern; // written in this order unless sort_kern
    bool sort_kern = true;
    std::vector<TtfGaspRange> gasp; // no `gasp` table when empty
};

// The glyph index that glyphs[i] of a description gets.
inline uint16_t ttf_glyph_index(size_t i) {
    return uint16_t(i + 1);
}

std::vector<uint8_t> build_ttf(const TtfDescription &description);

// A description with a space (empty, advance 250), 'A' (one line contour), 'O' (two quadratic
// contours), 'V' and 'a', for tests that need ordinary letters; `codeBase` is added to each code
// (0xF000 for a symbol font).
TtfDescription sample_ttf(const std::u16string &family, uint32_t codeBase = 0);

} // namespace tvx::testing
