// The byte layout shared by the built-in PANOSE database and "panose.dat": the magic and version
// words and the 16-byte entry (name offset, two unused keys, the PANOSE number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fontbay/panose/panose_number.h"
#include "win32/bytes.h"

namespace panose_db {

inline constexpr uint16_t kMagic = 0x6512;
inline constexpr uint16_t kVersion = 4;
inline constexpr size_t kEntrySize = 16;
inline constexpr size_t kEntryNumberOffset = 6;

struct Entry {
    uint16_t nameOffset = 0;
    int16_t keys[2] = {0, 0};
    PanoseNumber number{};
};

constexpr Entry read_entry(const uint8_t *p) {
    Entry e;
    e.nameOffset = tvx::bytes::get_u16(p);
    e.keys[0] = tvx::bytes::get_i16(p + 2);
    e.keys[1] = tvx::bytes::get_i16(p + 4);
    for (size_t i = 0; i < kPanoseDigits; ++i)
        e.number[i] = p[kEntryNumberOffset + i];
    return e;
}

constexpr void write_entry(uint8_t *p, const Entry &e) {
    tvx::bytes::put_u16(p, e.nameOffset);
    tvx::bytes::put_u16(p + 2, uint16_t(e.keys[0]));
    tvx::bytes::put_u16(p + 4, uint16_t(e.keys[1]));
    for (size_t i = 0; i < kPanoseDigits; ++i)
        p[kEntryNumberOffset + i] = e.number[i];
}

// The NUL-terminated name at `offset` of an area, or nullopt when the offset or the terminator
// lies outside it.
inline std::optional<std::string_view> name_at(std::span<const uint8_t> area, size_t offset) {
    for (size_t i = offset; i < area.size(); ++i)
        if (area[i] == 0)
            return std::string_view(reinterpret_cast<const char *>(area.data() + offset),
                                    i - offset);
    return std::nullopt;
}

// One row of a database as the data files give it.
struct Row {
    std::string_view name;
    PanoseNumber number;
};

} // namespace panose_db
