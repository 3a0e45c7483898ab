// An open registry key that closes itself, and the depth-first removal of a key with everything
// below it (RegDeleteKeyA refuses a key that has subkeys). Header-only, over the advapi32 API.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/advapi32.h"

namespace tvx {

class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;
    RegistryKey(RegistryKey &&other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    RegistryKey &operator=(RegistryKey &&other) noexcept {
        if (this != &other) {
            reset();
            key_ = std::exchange(other.key_, nullptr);
        }
        return *this;
    }
    ~RegistryKey() { reset(); }

    // Opens an existing key; returns the registry's error code.
    LONG open(HKEY parent, const std::string &path, REGSAM access = KEY_READ) {
        reset();
        return RegOpenKeyExA(parent, path.c_str(), 0, access, &key_);
    }
    // Opens or creates a key for writing.
    LONG create(HKEY parent, const std::string &path) {
        reset();
        return RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    void reset() {
        if (key_)
            RegCloseKey(key_);
        key_ = nullptr;
    }

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

    // A REG_SZ value (null name: the default value) without its terminator, or nothing when it
    // is missing or not a string.
    std::optional<std::string> string(const char *name) const {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return std::nullopt;
        std::string text(size, '\0');
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE *>(text.data()),
                             &size) != ERROR_SUCCESS)
            return std::nullopt;
        text.resize(size);
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        return text;
    }
    // Writes a REG_SZ value with its terminating zero.
    LONG set_string(const char *name, const std::string &text) const {
        return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                              DWORD(text.size() + 1));
    }
    // The name of subkey `index`, or nothing past the last.
    std::optional<std::string> subkey(DWORD index) const {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key_, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return std::string(name, size);
    }
    DWORD subkey_count() const {
        DWORD count = 0;
        RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr);
        return count;
    }

private:
    HKEY key_ = nullptr;
};

// Deletes `name` under `parent` and every key below it, deepest first.
inline LONG delete_registry_tree(HKEY parent, const std::string &name) {
    RegistryKey key;
    if (LONG error = key.open(parent, name, KEY_ALL_ACCESS))
        return error;
    std::vector<std::string> children;
    for (DWORD i = 0; auto child = key.subkey(i); ++i)
        children.push_back(*child);
    for (const auto &child : children)
        if (LONG error = delete_registry_tree(key.get(), child); error != ERROR_SUCCESS)
            return error;
    key.reset();
    return RegDeleteKeyA(parent, name.c_str());
}

} // namespace tvx
