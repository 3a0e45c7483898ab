// nodix's exported entries: the component, a new path tool, and self-registration.
#include "mfc/afxwin.h"
#include "nodix_component.h"
#include "path_tool.h"

extern "C" {

// The component is one object, made on the first call and destroyed when the library goes.
TVX_EXPORT ITavixCmn_Component *CreateTavixComponent() {
    static nodix::NodixComponent component;
    return &component;
}

// A new path tool, or null when out of memory; the caller owns it.
TVX_EXPORT CNodix *CreateTool() {
    return new (std::nothrow) CNodix;
}

// S_OK when nodix's keys were written, E_FAIL when registration stopped at a failure.
TVX_EXPORT HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return nodix::RegisterNodixComponent(AfxGetInstanceHandle()) ? S_OK : E_FAIL;
}

} // extern "C"
