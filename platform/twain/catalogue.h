// The sources on offer while the manager is open: SANE's devices, or the one scripted source
// when the settings name a script, with that script's failing triplets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device.h"
#include "fault_plan.h"
#include "sane_library.h"
#include "script.h"
#include "twain/twain.h"

namespace tvx::twain {

struct SourceEntry {
    TW_IDENTITY identity{}; // Id 0
    std::string device;     // the SANE device name; empty for the scripted source
};

class Catalogue {
public:
    // Lists the sources from the settings. A script is read again only when its path or its
    // text changed, so that its counts of failing calls run on across manager sessions.
    void load();
    // Drops the list (and lets go of libsane); the script and its counts stay.
    void unload();
    // Drops the script as well (a new platform root).
    void forget();

    bool loaded() const { return loaded_; }
    const std::vector<SourceEntry> &sources() const { return sources_; }
    // The source of a product name; the default source (the setting, else the first).
    const SourceEntry *find(const char *productName) const;
    const SourceEntry *default_source() const;
    // The failing triplets of the scripted source; null without one.
    FaultPlan *faults() { return loaded_ && faults_ ? &*faults_ : nullptr; }
    // Opens the device of a source; null, with the condition code, when it cannot.
    std::unique_ptr<Device> open(const SourceEntry &entry, TW_UINT16 &condition) const;

private:
    bool loaded_ = false;
    std::unique_ptr<SaneUse> sane_;
    std::string scriptPath_;
    std::string scriptText_;
    std::optional<LoadedScript> script_;
    std::optional<FaultPlan> faults_;
    std::vector<SourceEntry> sources_;
};

} // namespace tvx::twain
