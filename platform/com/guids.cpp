// GUIDs as text: the braced form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" both ways.
#include <cstdio>

#include "com/objbase.h"
#include "com_internal.h"
#include "tvxplat/cp1252.h"
#include "win32/bytes.h"

namespace tvx::com {
namespace {

constexpr size_t kGuidLength = CHARS_IN_GUID - 1;

// `digits` hex digits at `at`, or nothing.
std::optional<uint32_t> hex_field(std::string_view text, size_t at, size_t digits) {
    uint32_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        int d = bytes::hex_digit(text[at + i]);
        if (d < 0)
            return std::nullopt;
        value = value << 4 | uint32_t(d);
    }
    return value;
}

HRESULT parse_into(LPCOLESTR text, GUID *guid) {
    if (!guid)
        return E_INVALIDARG;
    if (!text)
        return CO_E_CLASSSTRING;
    auto parsed = parse_guid(cp1252::narrow(text));
    if (!parsed)
        return CO_E_CLASSSTRING;
    *guid = *parsed;
    return S_OK;
}

} // namespace

std::string guid_text(REFGUID g) {
    char text[CHARS_IN_GUID];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(g.Data1), unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::optional<GUID> parse_guid(std::string_view text) {
    if (text.size() != kGuidLength || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-')
        return std::nullopt;
    GUID g{};
    auto data1 = hex_field(text, 1, 8);
    auto data2 = hex_field(text, 10, 4);
    auto data3 = hex_field(text, 15, 4);
    if (!data1 || !data2 || !data3)
        return std::nullopt;
    g.Data1 = *data1;
    g.Data2 = WORD(*data2);
    g.Data3 = WORD(*data3);
    // Data4: two bytes before the last dash, six after it.
    const size_t starts[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        auto byte = hex_field(text, starts[i], 2);
        if (!byte)
            return std::nullopt;
        g.Data4[i] = BYTE(*byte);
    }
    return g;
}

} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    return parse_into(text, clsid);
}

TVX_EXPORT HRESULT WINAPI IIDFromString(LPCOLESTR text, LPIID iid) {
    return parse_into(text, iid);
}

TVX_EXPORT int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR out, int size) {
    if (!out || size < CHARS_IN_GUID)
        return 0;
    std::string text = guid_text(guid);
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = OLECHAR(text[i]);
    out[text.size()] = 0;
    return CHARS_IN_GUID;
}

TVX_EXPORT HRESULT WINAPI StringFromCLSID(REFCLSID clsid, LPOLESTR *out) {
    if (!out)
        return E_INVALIDARG;
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc(CHARS_IN_GUID * sizeof(OLECHAR)));
    if (!*out)
        return E_OUTOFMEMORY;
    StringFromGUID2(clsid, *out, CHARS_IN_GUID);
    return S_OK;
}

} // extern "C"
