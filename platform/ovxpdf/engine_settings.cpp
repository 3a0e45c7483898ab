// The engine's and the dialog's own settings object.
#include "engine_settings.h"

#include <new>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "server.h"

namespace tvx::ovxpdf {

// Keeps settings as UTF-16 strings and plain values and carries them across the COM boundary. Text
// comes in through keep(), which copies it, and goes out through give(), which allocates a new
// BSTR that the caller must free. CopyFrom reads another settings object through its public
// getters, so the source may be a different implementation. The style and configuration calls read
// and write no file here: they note their name in iniCalls and report 1.
EngineSettings::~EngineSettings() {
    if (jobTicket_)
        jobTicket_->Release();
}

EngineSettings *EngineSettings::Create() {
    // Gives null when memory runs out, which the engine and the dialog test through ready().
    return new (std::nothrow) EngineSettings;
}

HRESULT EngineSettings::give(const std::u16string &held, BSTR *out) {
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR *>(held.data()), UINT(held.size()));
    // An empty text still yields a real zero-length BSTR, so null here means that the allocation
    // failed.
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT EngineSettings::keep(std::u16string &held, BSTR value) {
    // A null BSTR is a valid empty string in COM and is stored as empty text. The length comes
    // from the BSTR itself, so embedded zero characters are kept.
    held.assign(value ? reinterpret_cast<const char16_t *>(value) : u"",
                value ? SysStringLen(value) : 0);
    return S_OK;
}

STDMETHODIMP EngineSettings::CopyFrom(IPDFSettings *source) {
    if (!source)
        return E_POINTER;
    // Each step below runs only while this is a success, so the first failure ends the copy and
    // becomes the return value. Values copied before it stay changed; nothing is rolled back.
    HRESULT result = S_OK;
#define OVXPDF_COPY_INT(Name)                                                                      \
    if (SUCCEEDED(result)) {                                                                       \
        int value = 0;                                                                             \
        result = source->Get##Name(&value);                                                        \
        if (SUCCEEDED(result))                                                                     \
            result = Set##Name(value);                                                             \
    }
// The getter's string belongs to this code, so it is freed whether or not the setter succeeded.
// SysFreeString accepts the null left by a getter that gave nothing.
#define OVXPDF_COPY_TEXT(Name)                                                                     \
    if (SUCCEEDED(result)) {                                                                       \
        BSTR value = nullptr;                                                                      \
        result = source->Get##Name(&value);                                                        \
        if (SUCCEEDED(result))                                                                     \
            result = Set##Name(value);                                                             \
        SysFreeString(value);                                                                      \
    }
#define OVXPDF_COPY_RESOLUTION(Name)                                                               \
    if (SUCCEEDED(result)) {                                                                       \
        uint32_t value = 0;                                                                        \
        result = source->Get##Name(&value);                                                        \
        if (SUCCEEDED(result))                                                                     \
            result = Set##Name(value);                                                             \
    }
    OVXPDF_INT_PAIRS(OVXPDF_COPY_INT)
    OVXPDF_TEXT_PAIRS(OVXPDF_COPY_TEXT)
    OVXPDF_RESOLUTION_PAIRS(OVXPDF_COPY_RESOLUTION)
#undef OVXPDF_COPY_INT
#undef OVXPDF_COPY_TEXT
#undef OVXPDF_COPY_RESOLUTION
    if (SUCCEEDED(result)) {
        HWND window = nullptr;
        result = source->GetParentWindow(&window);
        if (SUCCEEDED(result))
            parentWindow = window;
    }
    return result;
}

STDMETHODIMP EngineSettings::SetIniPath(BSTR path) {
    return keep(iniPath, path);
}

STDMETHODIMP EngineSettings::SetStyleName(BSTR name) {
    return keep(styleName, name);
}

STDMETHODIMP EngineSettings::LoadNamedStyle(int *result) {
    // Refused before the record line, so a call with a null result is not noted in iniCalls
    // either.
    if (!result)
        return E_POINTER;
    OVXPDF_RECORD("Settings", LoadNamedStyle, result)
    iniCalls.push_back("LoadNamedStyle");
    *result = 1;
    return S_OK;
}

STDMETHODIMP EngineSettings::LoadConfig(int *result) {
    if (!result)
        return E_POINTER;
    OVXPDF_RECORD("Settings", LoadConfig, result)
    iniCalls.push_back("LoadConfig");
    *result = 1;
    return S_OK;
}

STDMETHODIMP EngineSettings::SaveConfig(int *result) {
    if (!result)
        return E_POINTER;
    OVXPDF_RECORD("Settings", SaveConfig, result)
    iniCalls.push_back("SaveConfig");
    *result = 1;
    return S_OK;
}

STDMETHODIMP EngineSettings::SetJobTicket(IUnknown *value) {
    IUnknown *ticket = nullptr;
    // A null value skips the query and clears the ticket. An object without the job ticket
    // interface is refused, and the ticket held before stays.
    if (value &&
        FAILED(value->QueryInterface(IID_IPDFJobTicket, reinterpret_cast<void **>(&ticket))))
        return E_INVALIDARG;
    // Released only after the query has taken the new reference, so setting the same ticket again
    // does not destroy it.
    if (jobTicket_)
        jobTicket_->Release();
    // Takes over the reference that QueryInterface added; the destructor or the next call releases
    // it.
    jobTicket_ = ticket;
    return S_OK;
}

STDMETHODIMP EngineSettings::GetJobTicket(IUnknown **value) {
    if (!value)
        return E_POINTER;
    *value = jobTicket_;
    return S_OK;
}

STDMETHODIMP EngineSettings::SetParentWindow(HWND value) {
    parentWindow = value;
    return S_OK;
}

STDMETHODIMP EngineSettings::GetParentWindow(HWND *value) {
    return give(parentWindow, value);
}

STDMETHODIMP EngineSettings::SetEmbedFileNames(int count, BSTR *names) {
    if (count < 0)
        return E_INVALIDARG;
    if (count > 0 && !names)
        return E_POINTER;
    // The new list is built apart from the held one and moved in when complete. A count of 0 gives
    // an empty list, which clears the held names, and names may then be null.
    std::vector<std::u16string> copies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keep(copies[size_t(i)], names[i]);
    embedFileNames = std::move(copies);
    return S_OK;
}

STDMETHODIMP EngineSettings::GetEmbedFileNames(int *count, BSTR **names) {
    if (!count || !names)
        return E_POINTER;
    *count = 0;
    *names = nullptr;
    // No names is a success, reported as a count of 0 and a null array.
    if (embedFileNames.empty())
        return S_OK;
    // On success the caller owns the result: it frees each name with SysFreeString and then the
    // array with CoTaskMemFree.
    auto *block = static_cast<BSTR *>(CoTaskMemAlloc(sizeof(BSTR) * embedFileNames.size()));
    if (!block)
        return E_OUTOFMEMORY;
    for (size_t i = 0; i < embedFileNames.size(); ++i) {
        if (FAILED(give(embedFileNames[i], &block[i]))) {
            // Frees just the names made so far, because the later slots are still uninitialized. A
            // failure at index 2 frees names 0 and 1 and then the array, and the caller still sees
            // 0 and null.
            for (size_t j = 0; j < i; ++j)
                SysFreeString(block[j]);
            CoTaskMemFree(block);
            return E_OUTOFMEMORY;
        }
    }
    *count = int(embedFileNames.size());
    *names = block;
    return S_OK;
}

} // namespace tvx::ovxpdf
