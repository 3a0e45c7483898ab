// The module's one services accessor: a service lookup with the application and nudge services
// it found, and the module's resource handle. It is built on first use and never torn down.
#pragma once

#include "hosts/bzlcom.h"

class IBzlAppServices;
class INudgeServices;
class ITool;

namespace toolframe {

class ServicesAccessor {
public:
    // GetAppServicesAccessor: the module's accessor.
    static ServicesAccessor &the();

    // The services, looked up on first use and kept once found; null while the host has none.
    IBzlAppServices *services();
    INudgeServices *nudgeServices();
    HINSTANCE resourceModule() const { return resourceModule_; }

    // The host's current tool when its tool id is `toolId`, else null.
    ITool *currentTool(int toolId);

private:
    ServicesAccessor();

    CBzlCom com_;
    IBzlAppServices *services_ = nullptr;
    INudgeServices *nudgeServices_ = nullptr;
    HINSTANCE resourceModule_ = nullptr;
};

} // namespace toolframe
