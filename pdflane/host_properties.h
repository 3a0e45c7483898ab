// Reading the drawing host's properties: every read takes two calls (the property's handle, then
// its value), and every caller expects one VARIANT type and treats any other as a failure. The
// host object and its documents and pages answer the same pair of calls in different slots.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "atl/atlbase.h"
#include "hosts/drawing_host.h"

namespace pdflane {

// The low bytes of the properties pdflane reads ({A2524Fxx-50C1-11D3-8EA3-0090271BECDD}).
// Application properties:
constexpr uint32_t kModeProperty = 0x21;             // VT_I4: the mode value
constexpr uint32_t kWindowProperty = 0x24;           // VT_I8: the window source object
constexpr uint32_t kHostBlockProperty = 0x26;        // VT_I8: the 20-byte block
constexpr uint32_t kTextFirstProperty = 0x28;        // VT_BSTR
constexpr uint32_t kTextSecondProperty = 0x2E;       // VT_BSTR
constexpr uint32_t kApplicationValueProperty = 0x2A; // VT_I4
// Document and page properties:
constexpr uint32_t kNameProperty = 0x60;          // VT_BSTR
constexpr uint32_t kElementCountProperty = 0x62;  // VT_I4
constexpr uint32_t kPageValueProperty = 0x63;     // VT_I4
constexpr uint32_t kRealsProperty = 0x65;         // VT_ARRAY+VT_R8
constexpr uint32_t kPairsProperty = 0x66;         // VT_ARRAY+VT_VARIANT of VT_ARRAY+VT_I4
constexpr uint32_t kAuthorProperty = 0x68;        // VT_BSTR
constexpr uint32_t kKeywordsProperty = 0x69;      // VT_BSTR
constexpr uint32_t kSubjectProperty = 0x6A;       // VT_BSTR
constexpr uint32_t kRangeProperty = 0x6B;         // VT_ARRAY+VT_I4, zero to two values
constexpr uint32_t kDocumentValueProperty = 0x6C; // VT_I4
constexpr uint32_t kBleedProperty = 0x70;         // VT_I4
constexpr uint32_t kPageListProperty = 0x71;      // VT_ARRAY+VT_VARIANT, one entry per page
constexpr uint32_t kBaseProperty = 0x72;          // VT_I4

// The value of property {A2524Fxx-...} (`low` = xx) of a host object, document or page: the
// first call's failure is returned without the second call.
template <class Object> HRESULT ReadProperty(Object *object, uint32_t low, CComVariant &out) {
    if (!object)
        return E_POINTER;
    GUID id = DrawingPropertyId(low);
    LONG_PTR handle = 0;
    HRESULT result = object->GetPropertyID(&id, &handle);
    if (FAILED(result))
        return result;
    out.Clear();
    return object->GetPropertyValue(handle, &out);
}

// A value of the expected type, or nothing.
std::optional<LONG> AsLong(const VARIANT &value);                 // VT_I4
std::optional<LONG_PTR> AsPointer(const VARIANT &value);          // VT_I8: a pointer-carrying value
std::optional<CComBSTR> AsText(const VARIANT &value);             // VT_BSTR
std::optional<std::vector<LONG>> AsLongs(const VARIANT &value);   // VT_ARRAY+VT_I4
std::optional<std::vector<double>> AsReals(const VARIANT &value); // VT_ARRAY+VT_R8
std::optional<std::vector<LONG_PTR>> AsPointers(const VARIANT &value);    // VT_ARRAY+VT_I8
std::optional<std::vector<CComVariant>> AsVariants(const VARIANT &value); // VT_ARRAY+VT_VARIANT

// Reads a property and takes it as the expected type: nothing when either call fails or the
// type is another.
template <class Object, class Convert>
auto ReadAs(Object *object, uint32_t low, Convert convert) -> decltype(convert(VARIANT{})) {
    CComVariant value;
    if (FAILED(ReadProperty(object, low, value)))
        return std::nullopt;
    return convert(value);
}

template <class Object> std::optional<LONG> ReadLong(Object *object, uint32_t low) {
    return ReadAs(object, low, AsLong);
}
template <class Object> std::optional<LONG_PTR> ReadPointer(Object *object, uint32_t low) {
    return ReadAs(object, low, AsPointer);
}
template <class Object> std::optional<CComBSTR> ReadText(Object *object, uint32_t low) {
    return ReadAs(object, low, AsText);
}
template <class Object> std::optional<std::vector<LONG>> ReadLongs(Object *object, uint32_t low) {
    return ReadAs(object, low, AsLongs);
}

// a + b with 32-bit wraparound: a base and the values relative to it come from the document,
// and their sum must not overflow.
inline LONG WrappedSum(LONG a, LONG b) {
    return LONG(uint32_t(a) + uint32_t(b));
}

// A VT_BOOL value holding `value` as it stands (a notification may want 1 rather than
// VARIANT_TRUE).
inline CComVariant BoolVariant(VARIANT_BOOL value) {
    CComVariant v;
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

// The object count of entry `index` (0-based) of a page list: the entry must be
// VT_ARRAY+VT_VARIANT and its element 2 VT_I4.
std::optional<LONG> PageObjectCount(const CComVariant &entry);

// A one-dimensional SAFEARRAY of VARIANTs, lower bound 0, destroyed with the holder; it is lent
// to a VARIANT of type VT_ARRAY+VT_VARIANT for a call.
class VariantArray {
public:
    explicit VariantArray(ULONG count) : array_(SafeArrayCreateVector(VT_VARIANT, 0, count)) {}
    ~VariantArray() {
        if (array_)
            SafeArrayDestroy(array_);
    }
    VariantArray(const VariantArray &) = delete;
    VariantArray &operator=(const VariantArray &) = delete;

    explicit operator bool() const { return array_ != nullptr; }
    // Element `index` as a copy of `value`.
    HRESULT put(LONG index, const VARIANT &value);
    // A copy of element `index`.
    HRESULT get(LONG index, CComVariant &value) const;
    // A VARIANT that refers to the array; it must not outlive the holder nor be cleared.
    VARIANT lend() const;

private:
    SAFEARRAY *array_;
};

} // namespace pdflane
