// The text of a call into a stand-in host's objects, as its trace records it:
// "Object.Method(argument, ...)", with points and rectangles in parentheses, strings quoted and
// pointers as "ptr" or "null".
#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

#include "win32/types.h"

namespace tvx::hosts {

inline void append_argument(std::string &text, const POINT &p) {
    text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

inline void append_argument(std::string &text, const RECT &r) {
    text += "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
            std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

inline void append_argument(std::string &text, const char *s) {
    text += s ? "\"" + std::string(s) + "\"" : std::string("null");
}

template <class T> void append_argument(std::string &text, const T &value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        text += value ? "ptr" : "null";
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", double(value));
        text += buffer;
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        text += std::to_string(static_cast<long long>(value));
    }
}

template <class... Args>
std::string call_text(const char *object, const char *method, const Args &...args) {
    std::string text = std::string(object) + "." + method + "(";
    bool first = true;
    ((text += first ? "" : ", ", append_argument(text, args), first = false), ...);
    return text + ")";
}

} // namespace tvx::hosts
