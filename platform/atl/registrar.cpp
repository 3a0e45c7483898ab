// The registrar: a registry script is read whole, then its keys are registered (created, with
// their values; ForceRemove and Delete keys deleted first) or unregistered depth first.
#include <algorithm>

#include "com/oaidl.h"
#include "registry_script.h"
#include "tvxplat/registry_key.h"

namespace tvx::atl {
namespace {

HRESULT result_of(LONG error) {
    return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error);
}

// Deletes a key with everything below it; a key that is not there is no failure.
LONG delete_if_present(HKEY parent, const std::string &name) {
    LONG error = delete_registry_tree(parent, name);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

LONG set_value(HKEY key, const char *name, const ScriptValue &value) {
    return RegSetValueExA(key, name, 0, value.type, value.data.data(), DWORD(value.data.size()));
}

LONG register_key(HKEY parent, const ScriptKey &key) {
    using Removal = ScriptKey::Removal;
    if (key.removal == Removal::Delete || key.removal == Removal::ForceRemove)
        if (LONG error = delete_if_present(parent, key.name))
            return error;
    if (key.removal == Removal::Delete)
        return ERROR_SUCCESS;
    RegistryKey opened;
    if (LONG error = opened.create(parent, key.name))
        return error;
    if (key.value)
        if (LONG error = set_value(opened.get(), nullptr, *key.value))
            return error;
    for (const auto &[name, value] : key.values)
        if (LONG error = set_value(opened.get(), name.c_str(), value))
            return error;
    for (const auto &child : key.keys)
        if (LONG error = register_key(opened.get(), child))
            return error;
    return ERROR_SUCCESS;
}

LONG unregister_key(HKEY parent, const ScriptKey &key) {
    using Removal = ScriptKey::Removal;
    if (key.removal == Removal::Delete)
        return ERROR_SUCCESS;
    if (key.removal == Removal::ForceRemove)
        return delete_if_present(parent, key.name);
    RegistryKey opened;
    if (LONG error = opened.open(parent, key.name, KEY_ALL_ACCESS))
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    for (const auto &child : key.keys)
        if (LONG error = unregister_key(opened.get(), child))
            return error;
    if (key.removal == Removal::NoRemove) {
        for (const auto &[name, value] : key.values)
            if (LONG error = RegDeleteValueA(opened.get(), name.c_str());
                error && error != ERROR_FILE_NOT_FOUND)
                return error;
        return ERROR_SUCCESS;
    }
    bool empty = opened.subkey_count() == 0; // what others put below it stays, and so does it
    opened.reset();
    return empty ? RegDeleteKeyA(parent, key.name.c_str()) : ERROR_SUCCESS;
}

LONG apply(const std::vector<ScriptRoot> &roots, bool registering) {
    for (const auto &root : roots)
        for (const auto &key : root.keys)
            if (LONG error =
                    registering ? register_key(root.root, key) : unregister_key(root.root, key))
                return error;
    return ERROR_SUCCESS;
}

} // namespace
} // namespace tvx::atl

extern "C" {

TVX_EXPORT HRESULT WINAPI AtlRegistrarApply(const char *script, size_t length,
                                            const AtlRegistrarReplacement *replacements,
                                            BOOL registering) {
    if (!script && length)
        return E_INVALIDARG;
    std::string_view text(script ? script : "", length);
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    if (text.find('\0') != std::string_view::npos)
        return DISP_E_EXCEPTION;
    auto substituted = tvx::atl::substitute(text, replacements);
    auto roots = substituted ? tvx::atl::parse_script(*substituted) : std::nullopt;
    if (!roots)
        return DISP_E_EXCEPTION;
    return tvx::atl::result_of(tvx::atl::apply(*roots, registering != 0));
}

} // extern "C"
