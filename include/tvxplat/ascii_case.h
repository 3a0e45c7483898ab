// ASCII case folding: A-Z become a-z and every other unit stays, for the names the platform
// compares ignoring case (paths, registry keys, class, module and face names). Folding that
// knows the Latin-1 letters of code page 1252 is cp1252.h's to_lower.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace tvx::ascii {

constexpr char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

constexpr char16_t to_lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The other way: a-z become A-Z and every other unit stays.
constexpr char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
}

inline std::string folded(std::string s) {
    for (auto &c : s)
        c = to_lower(c);
    return s;
}

inline std::u16string folded(std::u16string s) {
    for (auto &c : s)
        c = to_lower(c);
    return s;
}

constexpr bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return to_lower(x) == to_lower(y);
           });
}

constexpr bool iequals(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return to_lower(x) == to_lower(y); });
}

} // namespace tvx::ascii
