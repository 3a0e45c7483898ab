// tintpick's exported entries: the component, a new eyedropper, and self-registration.
#include "eyedropper_tool.h"
#include "mfc/afxwin.h"
#include "tintpick_component.h"

extern "C" {

// The component is one object, made on the first call and destroyed when the library goes.
TVX_EXPORT ITavixCmn_Component *CreateTavixComponent() {
    static tintpick::TintpickComponent component;
    return &component;
}

// A new eyedropper, or null when out of memory; the caller owns it.
TVX_EXPORT CTintpick *CreateTool() {
    return new (std::nothrow) CTintpick;
}

// S_OK when tintpick's keys were written, E_FAIL when registration stopped at a failure.
TVX_EXPORT HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return tintpick::RegisterTintpickComponent(AfxGetInstanceHandle()) ? S_OK : E_FAIL;
}

} // extern "C"

// The inline members of the host's radio text button, whose factory tintpick's items name.
#include "hosts/radio_text_button.inl"
