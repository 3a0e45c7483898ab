// libsane for the source manager: one initialisation while the manager is open, the list of
// devices, and the condition code of a SANE status.
#pragma once

#include <sane/sane.h>

#include <string>
#include <vector>

#include "twain/twain.h"

namespace tvx::twain {

struct SaneDeviceInfo {
    std::string name, vendor, model, type;
};

// Holds libsane initialised for as long as it lives (sane_init on the first, sane_exit after
// the last holder).
class SaneUse {
public:
    SaneUse();
    ~SaneUse();
    SaneUse(const SaneUse &) = delete;
    SaneUse &operator=(const SaneUse &) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// The devices SANE knows of now (local and network), in its order.
std::vector<SaneDeviceInfo> list_sane_devices();

// The TWAIN condition code for a failing SANE status.
TW_UINT16 condition_of(SANE_Status status);

} // namespace tvx::twain
