// How the host's objects record a call made into them: the call's text goes to the current
// editor's trace and the call's scripted result, if any, comes back.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>

#include "hosts/bitmap_editor.h"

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

// Records the call with the current editor; its scripted result, if one is set.
template <class... Args>
std::optional<HostScript::Result> on_call(const char *object, const char *method,
                                          const Args &...args) {
    BitmapEditor *editor = BitmapEditor::current();
    if (!editor)
        return std::nullopt;
    editor->trace().record(call_text(object, method, args...));
    return editor->script().take(method);
}

// The scripted result of a call as the call's own type.
template <class T> T scripted_or(const std::optional<HostScript::Result> &scripted, T otherwise) {
    if (!scripted)
        return otherwise;
    if constexpr (std::is_pointer_v<T>)
        return scripted->value ? otherwise : nullptr; // a script can only take an object away
    else if constexpr (std::is_floating_point_v<T>)
        return T(scripted->real);
    else
        return static_cast<T>(scripted->value);
}

} // namespace tvx::hosts
