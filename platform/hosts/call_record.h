// How the host's objects record a call made into them: the call's text goes to the current
// editor's trace and the call's scripted result, if any, comes back.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "hosts/bitmap_editor.h"
#include "hosts/call_text.h"

namespace tvx::hosts {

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
