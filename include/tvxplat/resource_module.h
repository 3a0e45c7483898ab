// Resource-only modules: files that hold resources and no code, such as the font resource files
// (.fot) that CreateScalableFontResourceA writes. LoadLibraryExA loads one as a module whose
// resources FindResourceA finds; nothing in it is ever run.
//
// The file, little-endian:
//   0   8 bytes  "TVXRSRC" and a zero byte
//   8   u16      format version, 1
//   10  u16      resource count n
//   12  n × 12   entries: u16 type id, u16 name id, u32 data offset, u32 data size
//   then the data of the entries, each range within the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "win32/bytes.h"

namespace tvx {

inline constexpr char kResourceModuleMagic[8] = {'T', 'V', 'X', 'R', 'S', 'R', 'C', 0};
inline constexpr uint16_t kResourceModuleVersion = 1;

struct ResourceModuleEntry {
    uint16_t type = 0;
    uint16_t name = 0;
    std::vector<uint8_t> data;
};

inline bool is_resource_module(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kResourceModuleMagic &&
           std::memcmp(bytes.data(), kResourceModuleMagic, sizeof kResourceModuleMagic) == 0;
}

inline std::vector<uint8_t> write_resource_module(const std::vector<ResourceModuleEntry> &entries) {
    bytes::Writer w;
    w.bytes(kResourceModuleMagic, sizeof kResourceModuleMagic);
    w.u16(kResourceModuleVersion);
    w.u16(uint16_t(entries.size()));
    uint32_t offset = uint32_t(12 + 12 * entries.size());
    for (const auto &e : entries) {
        w.u16(e.type);
        w.u16(e.name);
        w.u32(offset);
        w.u32(uint32_t(e.data.size()));
        offset += uint32_t(e.data.size());
    }
    for (const auto &e : entries)
        w.bytes(e.data.data(), e.data.size());
    return std::move(w.data());
}

// The entries of a resource-only module; nullopt for anything that is not a well-formed one: a
// cut file, another version, no entries, an id of 0, data outside the file.
inline std::optional<std::vector<ResourceModuleEntry>>
read_resource_module(std::span<const uint8_t> bytes) {
    if (!is_resource_module(bytes))
        return std::nullopt;
    bytes::Reader r(bytes);
    r.skip(sizeof kResourceModuleMagic);
    auto version = r.u16();
    auto count = r.u16();
    if (!version || *version != kResourceModuleVersion || !count || *count == 0)
        return std::nullopt;
    std::vector<ResourceModuleEntry> entries;
    for (uint16_t i = 0; i < *count; ++i) {
        auto type = r.u16(), name = r.u16();
        auto offset = r.u32(), size = r.u32();
        if (!type || !name || !offset || !size)
            return std::nullopt; // the entry table is cut short
        // Integer ids start at 1; the data lies within the file.
        if (*type == 0 || *name == 0 || *offset > bytes.size() || *size > bytes.size() - *offset)
            return std::nullopt;
        entries.push_back(
            {*type, *name, {bytes.begin() + *offset, bytes.begin() + *offset + *size}});
    }
    return entries;
}

} // namespace tvx
