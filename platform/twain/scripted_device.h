// The scripted source: a data source whose images, lies and events come from a script (see
// script.h), for the fault cases that a real scanner does not produce on demand.
#pragma once

#include <memory>

#include "device.h"
#include "script.h"

namespace tvx::twain {

std::unique_ptr<Device> make_scripted_device(const Script &script);

} // namespace tvx::twain
