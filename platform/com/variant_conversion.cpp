// VariantChangeType: conversions between numbers, Booleans, text and the two interface types.
// Every conversion goes through one number form (signed, unsigned or real) so that each rule
// (range, rounding, Boolean value) is written once.
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "com/oleauto.h"
#include "com_internal.h"
#include "tvxplat/cp1252.h"

namespace tvx::com {
namespace {

// One value in the form its `kind` names; the other two fields stay 0. Separate signed and
// unsigned forms keep all 64-bit integers exact, which a double does only up to 2^53.
struct Number {
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    int64_t s = 0;
    uint64_t u = 0;
    double r = 0;

    static Number of_signed(int64_t v) { return {Signed, v, 0, 0}; }
    static Number of_unsigned(uint64_t v) { return {Unsigned, 0, v, 0}; }
    static Number of_real(double v) { return {Real, 0, 0, v}; }

    bool is_zero() const { return kind == Signed ? s == 0 : kind == Unsigned ? u == 0 : r == 0; }
    double as_real() const { return kind == Signed ? double(s) : kind == Unsigned ? double(u) : r; }
};

// The integer targets and their ranges.
struct IntegerRange {
    // The ends differ in type because no 64-bit integer type holds both -2^63 and 2^64 - 1.
    VARTYPE type;
    int64_t min;
    uint64_t max;
};
constexpr IntegerRange kIntegerRanges[] = {
    {VT_I1, INT8_MIN, INT8_MAX}, {VT_UI1, 0, UINT8_MAX},        {VT_I2, INT16_MIN, INT16_MAX},
    {VT_UI2, 0, UINT16_MAX},     {VT_I4, INT32_MIN, INT32_MAX}, {VT_INT, INT32_MIN, INT32_MAX},
    {VT_UI4, 0, UINT32_MAX},     {VT_UINT, 0, UINT32_MAX},      {VT_I8, INT64_MIN, INT64_MAX},
    {VT_UI8, 0, UINT64_MAX},
};

// Null doubles as the answer that `type` is not an integer target; VT_BOOL, VT_R4 and VT_R8 are
// not in the table.
const IntegerRange *integer_range(VARTYPE type) {
    for (const auto &range : kIntegerRanges)
        if (range.type == type)
            return &range;
    return nullptr;
}

bool is_number_type(VARTYPE type) {
    return integer_range(type) || type == VT_R4 || type == VT_R8 || type == VT_BOOL;
}

// The number a numeric or Boolean value holds.
Number number_of(const VARIANT &v) {
    // The default branch reads dblVal, so callers check is_number_type first.
    switch (v.vt) {
    case VT_I1:
        return Number::of_signed(v.cVal);
    case VT_UI1:
        return Number::of_unsigned(v.bVal);
    case VT_I2:
        return Number::of_signed(v.iVal);
    case VT_BOOL:
        // VARIANT_TRUE is -1, so a true value becomes -1 as a number, and "-1" as text without
        // VARIANT_ALPHABOOL.
        return Number::of_signed(v.boolVal);
    case VT_UI2:
        return Number::of_unsigned(v.uiVal);
    case VT_I4:
        return Number::of_signed(v.lVal);
    case VT_INT:
        return Number::of_signed(v.intVal);
    case VT_UI4:
        return Number::of_unsigned(v.ulVal);
    case VT_UINT:
        return Number::of_unsigned(v.uintVal);
    case VT_I8:
        return Number::of_signed(v.llVal);
    case VT_UI8:
        return Number::of_unsigned(v.ullVal);
    case VT_R4:
        return Number::of_real(v.fltVal);
    default:
        return Number::of_real(v.dblVal);
    }
}

// Reals become integers rounded half to even, as Automation rounds; out of range is nothing.
std::optional<Number> to_integer(const Number &n, const IntegerRange &range) {
    if (n.kind == Number::Signed) {
        // The sign is tested before the cast: -1 as uint64_t would be 2^64 - 1 and look too large.
        if (n.s < range.min || (n.s >= 0 && uint64_t(n.s) > range.max))
            return std::nullopt;
        return n;
    }
    if (n.kind == Number::Unsigned) {
        if (n.u > range.max)
            return std::nullopt;
        return n;
    }
    if (!std::isfinite(n.r))
        return std::nullopt;
    // So 2.5 gives 2 and 3.5 gives 4; for VT_UI1, 254.5 gives 254 but 255.5 rounds to 256 and is
    // refused.
    double rounded = std::nearbyint(n.r); // the default rounding mode: to nearest, ties to even
    // 2^63 and 2^64 are exact as doubles; the ranges' own ends may not be.
    if (rounded < 0) {
        // Tested against -2^63 before the cast, because converting a double outside the integer's
        // range is undefined. -128.5 rounds to -128 and fits VT_I1.
        if (rounded < -9223372036854775808.0 || int64_t(rounded) < range.min)
            return std::nullopt;
        return Number::of_signed(int64_t(rounded));
    }
    if (rounded >= 18446744073709551616.0 || uint64_t(rounded) > range.max)
        return std::nullopt;
    // -0.4 arrives here as well, since it rounds to -0.0, which is not below 0; the result is 0.
    return Number::of_unsigned(uint64_t(rounded));
}

void store_integer(VARIANT &out, VARTYPE type, const Number &n) {
    // Signed values pass as two's complement bits: -1 is all ones, and the cast to 16 bits gives
    // -1 again. The casts drop high bits silently, so to_integer has to have checked the range.
    uint64_t bits = n.kind == Number::Signed ? uint64_t(n.s) : n.u;
    out.vt = type;
    switch (type) {
    case VT_I1:
        out.cVal = CHAR(int8_t(bits));
        break;
    case VT_UI1:
        out.bVal = BYTE(bits);
        break;
    case VT_I2:
        out.iVal = SHORT(int16_t(bits));
        break;
    case VT_UI2:
        out.uiVal = USHORT(bits);
        break;
    case VT_I4:
    case VT_INT:
        out.lVal = LONG(int32_t(bits));
        break;
    case VT_UI4:
    case VT_UINT:
        out.ulVal = ULONG(bits);
        break;
    default:
        out.ullVal = bits;
        break;
    }
}

HRESULT number_to(const Number &n, VARTYPE type, USHORT flags, VARIANT &out) {
    if (const IntegerRange *range = integer_range(type)) {
        auto integer = to_integer(n, *range);
        if (!integer)
            return DISP_E_OVERFLOW;
        store_integer(out, type, *integer);
        return S_OK;
    }
    switch (type) {
    case VT_R8:
        out.vt = VT_R8;
        out.dblVal = n.as_real();
        return S_OK;
    case VT_R4: {
        double r = n.as_real();
        // A finite value beyond FLT_MAX, such as 1e39, overflows; infinities and NaN pass through.
        if (std::isfinite(r) && std::fabs(r) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out.vt = VT_R4;
        out.fltVal = float(r);
        return S_OK;
    }
    case VT_BOOL:
        out.vt = VT_BOOL;
        // Any non-zero number is true: 0.5 gives VARIANT_TRUE, with no rounding first.
        out.boolVal = n.is_zero() ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// A number written as locale 1033 writes it: integers in decimal, reals with 15 (single
// precision 7) significant digits.
std::string text_of_number(const VARIANT &v, const Number &n) {
    // `v` supplies only the type: number_of widens a float to double, and the float 0.1 would show
    // as 0.100000001490116 with 15 digits but is "0.1" with 7.
    char text[64];
    if (n.kind == Number::Signed)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n.s));
    else if (n.kind == Number::Unsigned)
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n.u));
    else
        std::snprintf(text, sizeof text, v.vt == VT_R4 ? "%.7G" : "%.15G", n.r);
    return text;
}

std::string trimmed(std::string text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool equal_ignoring_case(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (cp1252::to_lower(uint8_t(a[i])) != cp1252::to_lower(uint8_t(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// The number a text holds: an optional sign, digits with an optional fraction and exponent;
// integers stay exact.
std::optional<Number> number_of_text(const std::string &raw) {
    std::string text = trimmed(raw);
    // The C functions below stop at a null, so "12" followed by a null and more text would pass as
    // 12.
    if (text.empty() || text.find('\0') != std::string::npos)
        return std::nullopt;
    bool real = text.find_first_of(".eE") != std::string::npos;
    char *end = nullptr;
    // Needed because strtoll and strtoull set errno on overflow but never clear it.
    errno = 0;
    if (!real) {
        // strtoull would accept a minus and wrap "-1" to 2^64 - 1, so negative text is read as
        // signed.
        if (text[0] == '-') {
            long long v = std::strtoll(text.c_str(), &end, 10);
            if (*end == 0 && errno == 0 && end != text.c_str())
                return Number::of_signed(v);
        } else {
            unsigned long long v = std::strtoull(text.c_str(), &end, 10);
            if (*end == 0 && errno == 0 && end != text.c_str() && text[0] != '-')
                return Number::of_unsigned(v);
        }
        // Integers too large for 64 bits continue as reals: "18446744073709551616" becomes 2^64,
        // which VT_R8 can hold and which number_to reports as overflow for VT_UI8 instead of a
        // type mismatch.
        if (errno == ERANGE)
            return Number::of_real(std::strtod(text.c_str(), nullptr));
        return std::nullopt;
    }
    // strtod would also read hexadecimal, infinities and NaN; only decimal forms are numbers.
    for (char c : text)
        if (!std::isdigit(uint8_t(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::nullopt;
    double v = std::strtod(text.c_str(), &end);
    // The character test still lets through forms like "1e5-2"; a number must use up the whole
    // text.
    if (*end != 0 || end == text.c_str())
        return std::nullopt;
    return Number::of_real(v);
}

HRESULT text_to(BSTR from, VARTYPE type, USHORT flags, VARIANT &out) {
    std::string text = cp1252::narrow(bstr_view(from));
    // The words count only for a Boolean target. Other text goes on as a number, so "0" gives
    // false and "2" gives true.
    if (type == VT_BOOL) {
        std::string word = trimmed(text);
        if (equal_ignoring_case(word, "True") || equal_ignoring_case(word, "False")) {
            out.vt = VT_BOOL;
            out.boolVal = equal_ignoring_case(word, "True") ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
    }
    auto n = number_of_text(text);
    if (!n)
        return DISP_E_TYPEMISMATCH;
    return number_to(*n, type, flags, out);
}

// VT_EMPTY becomes empty text; a Boolean is a word only with VARIANT_ALPHABOOL, otherwise a
// number. VT_NULL, dates, currency and interfaces are a type mismatch.
HRESULT to_text(const VARIANT &from, USHORT flags, VARIANT &out) {
    std::string text;
    if (from.vt == VT_EMPTY)
        text.clear();
    else if (from.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL))
        text = from.boolVal ? "True" : "False";
    else if (is_number_type(from.vt))
        text = text_of_number(from, number_of(from));
    else
        return DISP_E_TYPEMISMATCH;
    out.vt = VT_BSTR;
    out.bstrVal = make_bstr_from_ansi(text);
    return out.bstrVal ? S_OK : E_OUTOFMEMORY;
}

// QueryInterface adds the reference that `out` then owns, while `from` keeps its own. A null
// pointer converts to a null pointer of the new type.
HRESULT interface_to(const VARIANT &from, VARTYPE type, VARIANT &out) {
    out.vt = type;
    out.punkVal = nullptr;
    if (!from.punkVal)
        return S_OK;
    const IID &iid = type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
    if (FAILED(from.punkVal->QueryInterface(iid, reinterpret_cast<void **>(&out.punkVal))))
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

// The value a VT_BYREF source refers to, as a VARIANT that owns nothing.
std::optional<VARIANT> referred_value(const VARIANT &from) {
    if (!(from.vt & VT_BYREF))
        return from;
    if (!from.byref)
        return std::nullopt;
    VARTYPE base = from.vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        // One level of reference is followed; a VARIANT that is itself a reference is refused.
        if (from.pvarVal->vt & VT_BYREF)
            return std::nullopt;
        return *from.pvarVal;
    }
    VARIANT v;
    VariantInit(&v);
    v.vt = base;
    if (base & VT_ARRAY) {
        v.parray = *from.pparray;
        return v;
    }
    size_t size = value_size(base);
    if (!size || size > sizeof v.llVal)
        return std::nullopt;
    // Works for each scalar type because the union's members share one address. The size test
    // above keeps the copy within eight bytes and refuses VT_EMPTY and VT_NULL, whose size is 0.
    std::memcpy(&v.llVal, from.byref, size);
    return v;
}

HRESULT convert(const VARIANT &from, USHORT flags, VARTYPE type, VARIANT &out) {
    // Arrays convert only to the same array type, and equal types are a deep copy. `out` has to be
    // initialised, since VariantCopy clears it first.
    if (from.vt == type || (from.vt & VT_ARRAY) || (type & VT_ARRAY)) {
        if (from.vt != type)
            return DISP_E_TYPEMISMATCH;
        return VariantCopy(&out, &from);
    }
    if (type == VT_BSTR)
        return to_text(from, flags, out);
    if (type == VT_UNKNOWN || type == VT_DISPATCH) {
        if (from.vt != VT_UNKNOWN && from.vt != VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        return interface_to(from, type, out);
    }
    if (!is_number_type(type))
        return DISP_E_TYPEMISMATCH;
    if (from.vt == VT_EMPTY)
        return number_to(Number::of_signed(0), type, flags, out);
    if (from.vt == VT_BSTR)
        return text_to(from.bstrVal, type, flags, out);
    if (!is_number_type(from.vt))
        return DISP_E_TYPEMISMATCH;
    return number_to(number_of(from), type, flags, out);
}

} // namespace
} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT HRESULT WINAPI VariantChangeTypeEx(VARIANTARG *to, const VARIANTARG *from, LCID,
                                              USHORT flags, VARTYPE type) {
    if (!to || !from)
        return E_INVALIDARG;
    if (!valid_variant_type(from->vt) || !valid_variant_type(type) || (type & VT_BYREF))
        return DISP_E_BADVARTYPE;
    // Borrows the caller's string, array or interface, so it must not be cleared here.
    auto source = referred_value(*from);
    if (!source)
        return DISP_E_TYPEMISMATCH;
    // Built apart from `to`, so a failed conversion leaves `to` unchanged.
    VARIANT out;
    VariantInit(&out);
    if (HRESULT result = convert(*source, flags, type, out); FAILED(result))
        return result;
    VariantClear(to); // after the conversion: `to` may be the source
    *to = out;
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI VariantChangeType(VARIANTARG *to, const VARIANTARG *from, USHORT flags,
                                            VARTYPE type) {
    return VariantChangeTypeEx(to, from, 1033, flags, type);
}

} // extern "C"
