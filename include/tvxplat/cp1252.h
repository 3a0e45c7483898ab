// The ANSI code page 1252: bytes to UTF-16 and back, and its case mapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvx::cp1252 {

// UTF-16 of bytes 0x80-0x9F; the five unassigned bytes map to themselves, as the platform did.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline char16_t to_unicode(uint8_t b) {
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

// The byte of a UTF-16 unit, or -1 when the code page lacks it.
inline int from_unicode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

inline uint8_t to_upper(uint8_t b) {
    if (b >= 'a' && b <= 'z')
        return uint8_t(b - 32);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return uint8_t(b - 32);
    switch (b) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return b;
    }
}

inline uint8_t to_lower(uint8_t b) {
    if (b >= 'A' && b <= 'Z')
        return uint8_t(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return uint8_t(b + 32);
    switch (b) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return b;
    }
}

// UTF-16 text in the code page, zeros included; characters it lacks become '?'.
inline std::string narrow(std::u16string_view w) {
    std::string s;
    s.reserve(w.size());
    for (char16_t c : w) {
        int b = from_unicode(c);
        s += b < 0 ? '?' : char(b);
    }
    return s;
}

// A zero-terminated UTF-16 string in the code page; characters it lacks become '?'. Null
// gives "".
inline std::string narrow(const char16_t *w) {
    return w ? narrow(std::u16string_view(w)) : std::string();
}

// Bytes of the code page as UTF-16, zeros included.
inline std::u16string widen(std::string_view bytes) {
    std::u16string w;
    w.reserve(bytes.size());
    for (char b : bytes)
        w += to_unicode(uint8_t(b));
    return w;
}

inline bool is_upper(uint8_t b) {
    return to_lower(b) != b;
}
inline bool is_lower(uint8_t b) {
    return to_upper(b) != b;
}

} // namespace tvx::cp1252
