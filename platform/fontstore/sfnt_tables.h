// Readers of the sfnt tables the font store needs: name, OS/2, head, hhea, post and kern. Each
// takes the raw table bytes, checks every read against them and gives nothing for a table it
// cannot read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tvxplat/fontstore.h"

namespace tvx::fonts::sfnt {

struct Names {
    std::u16string family;     // id 1
    std::u16string subfamily;  // id 2
    std::u16string full_name;  // id 4
    std::u16string postscript; // id 6
};

// Names of the Windows platform (US English first, then any English, then the first record),
// else of the Macintosh Roman records.
std::optional<Names> read_names(std::span<const uint8_t> table);

struct Os2 {
    uint16_t version = 0;
    int16_t avg_char_width = 0;
    uint16_t weight = 400;
    uint16_t width_class = 5;
    int16_t family_class = 0;
    uint8_t panose[10] = {};
    uint32_t unicode_range[4] = {};
    uint16_t fs_selection = 0;
    uint16_t first_char = 0;
    uint16_t last_char = 0;
    uint16_t win_ascent = 0;
    uint16_t win_descent = 0;
    bool has_code_pages = false; // version 1 and later
    uint32_t code_page_range[2] = {};
};
std::optional<Os2> read_os2(std::span<const uint8_t> table);

struct Head {
    uint16_t flags = 0;
    uint16_t units_per_em = 0;
    uint16_t mac_style = 0;
};
std::optional<Head> read_head(std::span<const uint8_t> table);

struct Hhea {
    int16_t ascender = 0;
    int16_t descender = 0;
    int16_t line_gap = 0;
    uint16_t advance_max = 0;
};
std::optional<Hhea> read_hhea(std::span<const uint8_t> table);

// post isFixedPitch.
std::optional<bool> read_post_fixed_pitch(std::span<const uint8_t> table);

// The pairs of every horizontal format-0 subtable of a version-0 'kern' table, in table order.
// The pair count of a subtable is bounded by the bytes present (a subtable's 16-bit length
// overflows in large tables, so it is not trusted).
std::vector<GlyphKern> read_kern_pairs(std::span<const uint8_t> table);

} // namespace tvx::fonts::sfnt
