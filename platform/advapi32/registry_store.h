// The registry store's file form: a tree of keys and typed values read from, and written to, the
// line records of registry.dat. Internal to advapi32 (and its tests and fuzz target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace tvx::registry {

// The documented limits of the store: a key's name is at most 255 characters and a tree at most
// 512 keys deep below its predefined root.
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxKeyDepth = 512;

// The predefined roots, as the store names them.
inline constexpr const char *kRootNames[] = {"HKCR", "HKCU", "HKLM", "HKU"};

struct Value {
    std::string name;
    DWORD type = 0;
    std::vector<uint8_t> data;
};

struct Key {
    std::string name;
    std::map<std::string, std::unique_ptr<Key>> children; // by folded name: enumeration order
    std::map<std::string, Value> values;                  // by folded name
};

// Whether a key may have this name: not empty and within the limit.
inline bool key_name_fits(std::string_view name) {
    return !name.empty() && name.size() <= kMaxKeyName;
}

// A store with the predefined roots and nothing else.
std::unique_ptr<Key> empty_store();

// The key at `path` (the root's name, then folded names) below the store, made where missing
// with the names as written in `names`.
Key *make_keys(Key &store, const std::vector<std::string> &path,
               const std::vector<std::string> &names);

// The tree of a store file, or null when the bytes are damaged: an unknown record kind, a bad
// escape, data that is not hex, a missing field or final line break, a value before any key,
// an unknown root, an empty or too long name, or a path deeper than the limit.
std::unique_ptr<Key> parse_store(std::string_view bytes);

// The file form of a tree made by empty_store or parse_store, which parse_store reads back.
std::string write_store(const Key &store);

} // namespace tvx::registry
