// The PANOSE database built into the library: a custom resource (type 27917, name 6976) of
// entries sorted by normalised name, and the reader that searches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fontbay/panose/panose_number.h"
#include "tvxplat/resources.h"

inline constexpr WORD kPanoseDatabaseResourceType = 27917;
inline constexpr WORD kPanoseDatabaseResourceName = 6976;

// The resource's bytes.
std::span<const uint8_t> PanoseBuiltinDatabaseBytes();
// The resource as an entry of the module's blob table.
const TvxBlobResource &PanoseBuiltinDatabaseResource();

// A view of a database in the built-in format: a 24-byte header, the entries, the name area.
class PanoseBuiltinDatabase {
public:
    // The view, or nullopt when the header or the entry table does not fit the bytes.
    static std::optional<PanoseBuiltinDatabase> open(std::span<const uint8_t> bytes);

    uint16_t count() const { return count_; }
    // The name of entry i; empty for an entry without a name or with a name outside the bytes.
    std::string_view name(uint16_t i) const;
    PanoseNumber number(uint16_t i) const;
    // Binary search by normalised name.
    std::optional<PanoseNumber> find(std::string_view name) const;

private:
    std::span<const uint8_t> bytes_;
    uint16_t count_ = 0;
    uint16_t highestNameOffset_ = 0;
    uint16_t nameArea_ = 0;
};
