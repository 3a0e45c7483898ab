// The typed views of the host's property values, and the argument arrays of notifications.
#include "pdflane/host_properties.h"

#include "com/oleauto.h"

namespace pdflane {
namespace {

constexpr LONG kObjectCountElement = 2; // of a page-list entry

// The elements of a one-dimensional array whose VARIANT and elements both have `type`.
template <class T> std::optional<std::vector<T>> elements(const VARIANT &value, VARTYPE type) {
    if (value.vt != (VT_ARRAY | type) || !value.parray)
        return std::nullopt;
    SAFEARRAY *array = value.parray;
    VARTYPE held = VT_EMPTY;
    LONG lower = 0, upper = -1;
    if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &held)) || held != type ||
        FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return std::nullopt;
    std::vector<T> out;
    // Counted in 64 bits: an upper bound of INT32_MAX is the last index, not an overflow.
    for (int64_t at = lower; at <= upper; ++at) {
        LONG i = LONG(at);
        T element{};
        if (FAILED(SafeArrayGetElement(array, &i, &element)))
            return std::nullopt;
        out.push_back(std::move(element));
    }
    return out;
}

} // namespace

std::optional<LONG> AsLong(const VARIANT &value) {
    if (value.vt != VT_I4)
        return std::nullopt;
    return value.lVal;
}

std::optional<LONG_PTR> AsPointer(const VARIANT &value) {
    if (value.vt != VT_I8)
        return std::nullopt;
    return LONG_PTR(value.llVal);
}

std::optional<CComBSTR> AsText(const VARIANT &value) {
    if (value.vt != VT_BSTR)
        return std::nullopt;
    CComBSTR text(int(SysStringLen(value.bstrVal)), value.bstrVal ? value.bstrVal : u"");
    if (!text.m_str)
        return std::nullopt;
    return text;
}

std::optional<std::vector<LONG>> AsLongs(const VARIANT &value) {
    return elements<LONG>(value, VT_I4);
}

std::optional<std::vector<double>> AsReals(const VARIANT &value) {
    return elements<double>(value, VT_R8);
}

std::optional<std::vector<LONG_PTR>> AsPointers(const VARIANT &value) {
    auto wide = elements<LONGLONG>(value, VT_I8);
    if (!wide)
        return std::nullopt;
    return std::vector<LONG_PTR>(wide->begin(), wide->end());
}

std::optional<std::vector<CComVariant>> AsVariants(const VARIANT &value) {
    return elements<CComVariant>(value, VT_VARIANT);
}

std::optional<LONG> PageObjectCount(const CComVariant &entry) {
    auto elements = AsVariants(entry);
    if (!elements || elements->size() <= size_t(kObjectCountElement))
        return std::nullopt;
    return AsLong((*elements)[size_t(kObjectCountElement)]);
}

HRESULT VariantArray::put(LONG index, const VARIANT &value) {
    if (!array_)
        return E_OUTOFMEMORY;
    VARIANT copy = value; // PutElement copies it and leaves it as it is
    return SafeArrayPutElement(array_, &index, &copy);
}

HRESULT VariantArray::get(LONG index, CComVariant &value) const {
    if (!array_)
        return E_OUTOFMEMORY;
    value.Clear();
    return SafeArrayGetElement(array_, &index, static_cast<VARIANT *>(&value));
}

VARIANT VariantArray::lend() const {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = array_;
    return v;
}

} // namespace pdflane
