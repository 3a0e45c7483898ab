// The module's services accessor.
#include "services_accessor.h"

#include <new>

#include "hosts/app_services.h"
#include "hosts/tool.h"
#include "mfc/afxwin.h"

namespace toolframe {

ServicesAccessor::ServicesAccessor() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    resourceModule_ = AfxGetResourceHandle();
}

// Built in static storage and never destroyed, so that it outlives every caller in the module.
ServicesAccessor &ServicesAccessor::the() {
    alignas(ServicesAccessor) static unsigned char storage[sizeof(ServicesAccessor)];
    static ServicesAccessor *accessor = new (storage) ServicesAccessor;
    return *accessor;
}

IBzlAppServices *ServicesAccessor::services() {
    if (!services_) {
        void *found = nullptr;
        if (com_.QueryInterface(BZL_APP_SERVICES, &found))
            services_ = static_cast<IBzlAppServices *>(found);
    }
    return services_;
}

INudgeServices *ServicesAccessor::nudgeServices() {
    if (!nudgeServices_) {
        void *found = nullptr;
        if (com_.QueryInterface(BZL_NUDGE_SERVICES, &found))
            nudgeServices_ = static_cast<INudgeServices *>(found);
    }
    return nudgeServices_;
}

ITool *ServicesAccessor::currentTool(int toolId) {
    IBzlAppServices *host = services();
    ITool *tool = host ? host->GetToolState() : nullptr;
    return tool && tool->GetToolID() == toolId ? tool : nullptr;
}

} // namespace toolframe
