// VARIANTs: initialising, clearing what a value owns, and deep copies.
#include "com/oleauto.h"
#include "com_internal.h"

namespace tvx::com {
namespace {

bool valid_scalar(VARTYPE base) {
    switch (base) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

} // namespace

// Bits other than the base type, VT_ARRAY and VT_BYREF are refused. VT_VARIANT counts only as an
// array element or behind a pointer, since a VARIANT cannot hold another directly. VT_ARRAY |
// VT_I4 passes, VT_ARRAY | VT_EMPTY does not.
bool valid_variant_type(VARTYPE type) {
    if (type & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
        return false;
    VARTYPE base = type & VT_TYPEMASK;
    if (base == VT_VARIANT)
        return (type & (VT_ARRAY | VT_BYREF)) != 0;
    if ((type & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL))
        return false;
    return valid_scalar(base);
}

// Bytes of one value of a bare type. Types without a size, and types with VT_ARRAY or VT_BYREF
// set, give 0, which referred_value takes as a refusal.
size_t value_size(VARTYPE type) {
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(void *);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

// Copies by byte length, so embedded nulls and an odd last byte survive. A null string stays null
// with S_OK.
HRESULT copy_bstr(BSTR from, BSTR *to) {
    *to = nullptr;
    if (!from)
        return S_OK;
    *to = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(from), SysStringByteLen(from));
    return *to ? S_OK : E_OUTOFMEMORY;
}

} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT void WINAPI VariantInit(VARIANTARG *value) {
    if (!value)
        return;
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->llVal = 0;
}

// The type must be valid before the call, so fresh memory goes through VariantInit first; a bad
// type leaves the value untouched.
TVX_EXPORT HRESULT WINAPI VariantClear(VARIANTARG *value) {
    if (!value)
        return E_INVALIDARG;
    if (!valid_variant_type(value->vt))
        return DISP_E_BADVARTYPE;
    // A VT_BYREF value only points at storage owned elsewhere, so nothing is freed.
    if (!(value->vt & VT_BYREF)) {
        if (value->vt & VT_ARRAY) {
            if (HRESULT result = SafeArrayDestroy(value->parray); FAILED(result))
                return result;
        } else if (value->vt == VT_BSTR) {
            SysFreeString(value->bstrVal);
        } else if ((value->vt == VT_UNKNOWN || value->vt == VT_DISPATCH) && value->punkVal) {
            value->punkVal->Release();
        }
    }
    VariantInit(value);
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI VariantCopy(VARIANTARG *to, const VARIANTARG *from) {
    if (!to || !from)
        return E_INVALIDARG;
    if (!valid_variant_type(from->vt))
        return DISP_E_BADVARTYPE;
    // Without this, clearing the target would destroy the source.
    if (to == from)
        return S_OK;
    // The old value goes first, so a copy that fails later leaves `to` as VT_EMPTY.
    if (HRESULT result = VariantClear(to); FAILED(result))
        return result;
    // Starts as a bitwise copy, then gets its own array or string. An interface pointer stays
    // shared and gains a reference, and a VT_BYREF copy points at the same storage.
    VARIANT copy = *from;
    if (!(from->vt & VT_BYREF)) {
        HRESULT result = S_OK;
        if (from->vt & VT_ARRAY)
            result = SafeArrayCopy(from->parray, &copy.parray);
        else if (from->vt == VT_BSTR)
            result = copy_bstr(from->bstrVal, &copy.bstrVal);
        else if ((from->vt == VT_UNKNOWN || from->vt == VT_DISPATCH) && from->punkVal)
            from->punkVal->AddRef();
        if (FAILED(result))
            return result;
    }
    *to = copy;
    return S_OK;
}

} // extern "C"
