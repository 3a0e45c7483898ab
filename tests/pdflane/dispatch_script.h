// A script-like driver of an automation object: members called by name, as a script host calls
// them, through GetIDsOfNames and Invoke.
#pragma once

#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "com/oleauto.h"

namespace pdflane_test {

class DispatchScript {
public:
    explicit DispatchScript(IDispatch *object) : object_(object) {}

    // The member's dispatch id, or DISPID_UNKNOWN with `result` set.
    DISPID id(const std::u16string &name, HRESULT *result = nullptr) const {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        DISPID found = DISPID_UNKNOWN;
        HRESULT r = object_->GetIDsOfNames(IID_NULL, names, 1, 0, &found);
        if (result)
            *result = r;
        return FAILED(r) ? DISPID_UNKNOWN : found;
    }

    HRESULT put(const std::u16string &name, const VARIANT &value) const {
        HRESULT found = S_OK;
        DISPID member = id(name, &found);
        if (FAILED(found))
            return found;
        VARIANT argument = value;
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&argument, &named, 1, 1};
        return invoke(member, DISPATCH_PROPERTYPUT, params, nullptr);
    }

    HRESULT get(const std::u16string &name, CComVariant &value) const {
        HRESULT found = S_OK;
        DISPID member = id(name, &found);
        if (FAILED(found))
            return found;
        value.Clear();
        DISPPARAMS params{nullptr, nullptr, 0, 0};
        return invoke(member, DISPATCH_PROPERTYGET, params, &value);
    }

    // A method with its arguments in the order a script writes them.
    HRESULT call(const std::u16string &name, std::vector<CComVariant> arguments,
                 CComVariant *result = nullptr) const {
        HRESULT found = S_OK;
        DISPID member = id(name, &found);
        if (FAILED(found))
            return found;
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
        CComVariant ignored;
        return invoke(member, DISPATCH_METHOD, params, result ? result : &ignored);
    }

private:
    // The member's own failure, as a script sees it, where Invoke reports it as an exception.
    HRESULT invoke(DISPID member, WORD flags, DISPPARAMS &params, VARIANT *result) const {
        EXCEPINFO exception = {};
        HRESULT r =
            object_->Invoke(member, IID_NULL, 0, flags, &params, result, &exception, nullptr);
        return r == DISP_E_EXCEPTION ? exception.scode : r;
    }

    IDispatch *object_;
};

inline CComVariant text(const char16_t *value) {
    return CComVariant(value);
}

} // namespace pdflane_test
