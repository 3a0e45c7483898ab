// BSTRs: a 32-bit byte length, the UTF-16 text and a zero, in one block of the run time whose
// address past the length is the BSTR. Null is the empty string.
#include <cstring>

#include "com/oleauto.h"
#include "com_internal.h"
#include "tvxplat/cp1252.h"

namespace tvx::com {
namespace {

constexpr size_t kPrefix = sizeof(uint32_t);
constexpr size_t kTerminator = sizeof(OLECHAR);
// With this bound the length fits its 32-bit prefix, and prefix, text and terminator together do
// not exceed UINT32_MAX.
constexpr uint64_t kMaxBytes = UINT32_MAX - kPrefix - kTerminator;

// A BSTR of `bytes` bytes, copied from `from` (left zero when null), terminated.
BSTR allocate_bstr(const void *from, uint64_t bytes) {
    if (bytes > kMaxBytes)
        return nullptr;
    // For the two characters "ab" the block is 4 + 4 + 2 = 10 bytes, the stored length is 4, and
    // the BSTR points at byte 4.
    auto *block = static_cast<uint8_t *>(allocate(size_t(kPrefix + bytes + kTerminator)));
    if (!block)
        return nullptr;
    uint32_t length = uint32_t(bytes);
    std::memcpy(block, &length, kPrefix);
    if (from)
        std::memcpy(block + kPrefix, from, size_t(bytes));
    else
        std::memset(block + kPrefix, 0, size_t(bytes));
    std::memset(block + kPrefix + bytes, 0, kTerminator);
    count_object(1);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

// Reads the bytes in front of the pointer, so the text must be a non-null BSTR; callers test for
// null first.
uint32_t byte_length(BSTR text) {
    uint32_t length = 0;
    std::memcpy(&length, reinterpret_cast<const uint8_t *>(text) - kPrefix, kPrefix);
    return length;
}

} // namespace

BSTR make_bstr(std::u16string_view text) {
    return allocate_bstr(text.data(), uint64_t(text.size()) * sizeof(OLECHAR));
}

BSTR make_bstr_from_ansi(std::string_view text) {
    return make_bstr(cp1252::widen(text));
}

std::u16string_view bstr_view(BSTR text) {
    if (!text)
        return {};
    // An odd byte length rounds down: 5 bytes are seen as 2 characters.
    return {text, byte_length(text) / sizeof(OLECHAR)};
}

std::string ansi_of(LPCOLESTR text) {
    return cp1252::narrow(text);
}

HRESULT hand_out_bstr(BSTR *out, std::string_view ansiText) {
    if (!out)
        return S_OK;
    *out = make_bstr_from_ansi(ansiText);
    // Empty text still yields a non-null BSTR of length 0, so null here can only mean a failed
    // allocation.
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT BSTR WINAPI SysAllocString(const OLECHAR *text) {
    if (!text)
        return nullptr;
    return make_bstr(std::u16string_view(text));
}

TVX_EXPORT BSTR WINAPI SysAllocStringLen(const OLECHAR *text, UINT length) {
    // The product is taken in 64 bits: a length of 0x80000000 gives 0x100000000 bytes, which
    // allocate_bstr refuses, where 32 bits would wrap to 0. A null text gives a zeroed buffer of
    // that length.
    return allocate_bstr(text, uint64_t(length) * sizeof(OLECHAR));
}

TVX_EXPORT BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length) {
    // The bytes are copied as they are, without widening, and their count may be odd.
    return allocate_bstr(bytes, length);
}

TVX_EXPORT void WINAPI SysFreeString(BSTR text) {
    if (!text)
        return;
    // The block begins at the length prefix, so that address, not the BSTR itself, goes back to
    // the allocator.
    release(reinterpret_cast<uint8_t *>(text) - kPrefix);
    count_object(-1);
}

TVX_EXPORT UINT WINAPI SysStringLen(BSTR text) {
    return text ? byte_length(text) / sizeof(OLECHAR) : 0;
}

TVX_EXPORT UINT WINAPI SysStringByteLen(BSTR text) {
    return text ? byte_length(text) : 0;
}

} // extern "C"
