// Names of TWAIN constants as a script writes them ("DG_CONTROL", "ICAP_PIXELTYPE", "TWRC_CANCEL"),
// with decimal or 0x hexadecimal numbers accepted in their place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tvx::twain {

enum class NameKind { Group, Data, Message, Capability, Return, Condition, PixelType };

// The value of a name of the kind (case-insensitive), or of a number; none for anything else.
std::optional<uint32_t> twain_value(NameKind kind, const std::string &text);

} // namespace tvx::twain
