// A SANE device as a TWAIN data source: pixel type, bit depth, resolutions and frame map to the
// device's SANE options, and images come from its scan lines.
#pragma once

#include <memory>
#include <string>

#include "device.h"

namespace tvx::twain {

// Opens the SANE device `name`; null, with the condition code, when it cannot be opened.
std::unique_ptr<Device> open_sane_device(const std::string &name, TW_UINT16 &condition);

} // namespace tvx::twain
