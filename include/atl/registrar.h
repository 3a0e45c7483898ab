// The registrar of registry scripts ("REGISTRY" resources): it registers and unregisters the
// keys a script names.
//
// A script is one or more root blocks (HKCR, HKCU, HKLM, HKU or their long names), each a brace
// block of keys. A key is `[NoRemove | ForceRemove | Delete] name [= type value] [{ ... }]`;
// inside a key's block `val name = type value` sets a named value. Names and values are bare
// words or quoted with single quotes, a quote inside doubled (''). Types: s (a string), d (a
// number, decimal or 0x hex, as REG_DWORD), b (hex digit pairs, as REG_BINARY). The words val,
// NoRemove, ForceRemove and Delete name keys only when quoted. %NAME% is replaced from the
// replacement list (names ignore case), %% stands for one %.
//
// Registering creates every key and sets its values; ForceRemove first deletes the key with
// everything below it, Delete only deletes it. Unregistering deletes the keys depth first:
// ForceRemove keys whole, NoRemove keys never (only what the script names inside them), other
// keys once nothing else is left below them. Keys that are not there are passed over.
#pragma once

#include <cstddef>

#include "com/unknwn.h"

// One replacement: %key% becomes `value`. Lists end with a null key.
struct AtlRegistrarReplacement {
    const char *key;
    const char *value;
};

extern "C" {
// Registers (or unregisters) the keys of a script of `length` bytes (trailing zeros ignored).
// The whole script is read before the registry is touched: a damaged one (a syntax error, an
// unknown %name%, a name with a backslash, nesting deeper than 32 blocks) gives
// DISP_E_EXCEPTION and changes nothing. A registry failure gives its error as an HRESULT.
TVX_EXPORT HRESULT WINAPI AtlRegistrarApply(const char *script, size_t length,
                                            const AtlRegistrarReplacement *replacements,
                                            BOOL registering);
}
