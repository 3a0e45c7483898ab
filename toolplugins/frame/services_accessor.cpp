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

namespace {

// Looks a service up unless it was found before.
template <class Service> Service *look_up(CBzlCom &com, int number, Service *&kept) {
    void *found = nullptr;
    if (!kept && com.QueryInterface(number, &found))
        kept = static_cast<Service *>(found);
    return kept;
}

} // namespace

IBzlAppServices *ServicesAccessor::services() {
    return look_up(com_, BZL_APP_SERVICES, services_);
}

INudgeServices *ServicesAccessor::nudgeServices() {
    return look_up(com_, BZL_NUDGE_SERVICES, nudgeServices_);
}

ITool *ServicesAccessor::currentTool(int toolId) {
    IBzlAppServices *host = services();
    ITool *tool = host ? host->GetToolState() : nullptr;
    return tool && tool->GetToolID() == toolId ? tool : nullptr;
}

} // namespace toolframe
