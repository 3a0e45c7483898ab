// Registry scripts read into a tree: the roots, their keys with their flags, default and named
// values, and subkeys. Nothing here touches the registry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atl/registrar.h"
#include "win32/advapi32.h"

namespace tvx::atl {

struct ScriptValue {
    DWORD type; // REG_SZ, REG_DWORD or REG_BINARY
    std::vector<BYTE> data;
};

struct ScriptKey {
    enum class Removal { Normal, NoRemove, ForceRemove, Delete };
    Removal removal = Removal::Normal;
    std::string name;
    std::optional<ScriptValue> value; // the default value
    std::vector<std::pair<std::string, ScriptValue>> values;
    std::vector<ScriptKey> keys;
};

struct ScriptRoot {
    HKEY root;
    std::vector<ScriptKey> keys;
};

// The script with %NAME% replaced (names ignore case) and %% made %, or nothing when it names an
// unknown replacement or leaves a % unpaired.
std::optional<std::string> substitute(std::string_view script,
                                      const AtlRegistrarReplacement *replacements);

// The tree of a substituted script, or nothing when the script is damaged.
std::optional<std::vector<ScriptRoot>> parse_script(std::string_view script);

} // namespace tvx::atl
