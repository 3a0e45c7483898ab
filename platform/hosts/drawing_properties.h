// A host object's property table: GUID to a kept VARIANT, the handle being the entry's index + 1.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/oleauto.h"

namespace tvx::hosts {

class PropertyTable {
public:
    PropertyTable() = default;
    PropertyTable(const PropertyTable &) = delete;
    PropertyTable &operator=(const PropertyTable &) = delete;
    ~PropertyTable() {
        for (auto &entry : entries_)
            VariantClear(&entry.second);
    }

    void set(const GUID &property, const VARIANT &value) {
        VARIANT copy;
        VariantInit(&copy);
        VariantCopy(&copy, &value);
        for (auto &[id, held] : entries_) {
            if (id == property) {
                VariantClear(&held);
                held = copy;
                return;
            }
        }
        entries_.emplace_back(property, copy);
    }
    // Takes the value: the table keeps `value` itself and clears it when replaced or destroyed.
    void adopt(const GUID &property, VARIANT value) {
        set(property, value);
        VariantClear(&value);
    }
    HRESULT id(const GUID *property, LONG_PTR *out) const {
        if (!property || !out)
            return E_POINTER;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == *property) {
                *out = LONG_PTR(i + 1);
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }
    HRESULT value(LONG_PTR handle, VARIANT *out) const {
        if (!out)
            return E_POINTER;
        if (handle < 1 || size_t(handle) > entries_.size())
            return E_INVALIDARG;
        VariantInit(out);
        return VariantCopy(out, &entries_[size_t(handle - 1)].second);
    }

private:
    std::vector<std::pair<GUID, VARIANT>> entries_;
};

// Values of the types the properties carry.
inline VARIANT i4_value(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}
inline VARIANT i8_value(LONG_PTR value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I8;
    v.llVal = value;
    return v;
}
inline VARIANT text_value(const std::string &text) {
    VARIANT v;
    VariantInit(&v);
    std::u16string wide(text.begin(), text.end());
    v.vt = VT_BSTR;
    v.bstrVal =
        SysAllocStringLen(reinterpret_cast<const OLECHAR *>(wide.data()), UINT(wide.size()));
    return v;
}
// A one-dimensional array of `count` elements of `type`, zero-filled, lower bound 0.
inline VARIANT array_value(VARTYPE type, ULONG count) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VARTYPE(VT_ARRAY | type);
    v.parray = SafeArrayCreateVector(type, 0, count);
    return v;
}

} // namespace tvx::hosts
