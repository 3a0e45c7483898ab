// What the COM and ATL tests share: a fixture that checks that no COM object outlives a test,
// holders for interface pointers, BSTRs and VARIANTs, and a text dump of registry keys for
// before-and-after comparisons.
#pragma once

#include <string>
#include <utility>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/cp1252.h"
#include "tvxplat/registry_key.h"
#include "tvxplat/testing.h"
#include "win32/kernel32.h"

namespace tvx::testing {

// Loads a module, calls one of its HRESULT exports (as an installer calls DllRegisterServer) and
// frees it again; E_FAIL when it does not load, E_NOTIMPL when it lacks the export.
inline HRESULT call_module_export(const std::string &module, const char *name) {
    HMODULE loaded = LoadLibraryA(module.c_str());
    if (!loaded)
        return E_FAIL;
    auto entry = reinterpret_cast<HRESULT(WINAPI *)()>(
        reinterpret_cast<void *>(GetProcAddress(loaded, name)));
    HRESULT result = entry ? entry() : E_NOTIMPL;
    FreeLibrary(loaded);
    return result;
}

// An interface pointer that releases its reference.
template <typename T> class Ptr {
public:
    Ptr() = default;
    Ptr(const Ptr &) = delete;
    Ptr &operator=(const Ptr &) = delete;
    Ptr(Ptr &&other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ptr &operator=(Ptr &&other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ~Ptr() { reset(); }
    void reset() {
        if (p_)
            p_->Release();
        p_ = nullptr;
    }
    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters typed void** or T**.
    void **out() {
        reset();
        return reinterpret_cast<void **>(&p_);
    }
    T **put() {
        reset();
        return &p_;
    }

private:
    T *p_ = nullptr;
};

// A BSTR that frees itself.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const char16_t *text) : b_(SysAllocString(text)) {}
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    ~Bstr() { SysFreeString(b_); }
    BSTR get() const { return b_; }
    BSTR *put() {
        SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }
    std::u16string text() const { return std::u16string(b_, SysStringLen(b_)); }

private:
    BSTR b_ = nullptr;
};

// A VARIANT that clears itself.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    Var(const Var &) = delete;
    Var &operator=(const Var &) = delete;
    ~Var() { VariantClear(this); }
    static void set_i4(VARIANT &v, LONG value) {
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
    }
};

// A thread in an apartment for the length of a test; at its end every server that can go is
// unloaded and no COM object may be alive.
class ComTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK) << "a test left the thread in an apartment";
    }
    void TearDown() override {
        CoFreeUnusedLibraries();
        CoUninitialize();
        EXPECT_EQ(TvxComLiveObjects(), 0u) << "COM objects outlived the test";
        PlatformTest::TearDown();
    }

    static std::u16string wide(const std::string &text) { return cp1252::widen(text); }

    // Sets the default value of a key under HKEY_CLASSES_ROOT, creating it.
    static void set_class_key(const std::string &path, const std::string &value) {
        RegistryKey key;
        ASSERT_EQ(key.create(HKEY_CLASSES_ROOT, path), ERROR_SUCCESS) << path;
        ASSERT_EQ(key.set_string(nullptr, value), ERROR_SUCCESS) << path;
    }

    // The default value of a key under HKEY_CLASSES_ROOT, or "(missing)".
    static std::string class_key(const std::string &path, const char *value = nullptr) {
        RegistryKey key;
        if (key.open(HKEY_CLASSES_ROOT, path))
            return "(missing)";
        return key.string(value).value_or("(no value)");
    }

    // Every key and value at and below `path`, one line each, in enumeration order.
    static std::string registry_dump(HKEY root, const std::string &path) {
        return dump_key(root, path, path);
    }

private:
    static std::string dump_key(HKEY parent, const std::string &name, const std::string &shown) {
        RegistryKey key;
        if (key.open(parent, name))
            return shown + " (missing)\n";
        std::string out = shown + "\n";
        char value[256];
        BYTE data[2048];
        for (DWORD i = 0;; ++i) {
            DWORD valueSize = sizeof value, dataSize = sizeof data, type = 0;
            if (RegEnumValueA(key.get(), i, value, &valueSize, nullptr, &type, data, &dataSize))
                break;
            out += "  " + std::string(value) + " = " + std::to_string(type) + ":" +
                   std::string(reinterpret_cast<char *>(data), dataSize) + "\n";
        }
        for (DWORD i = 0; auto child = key.subkey(i); ++i)
            out += dump_key(key.get(), *child, shown + "\\" + *child);
        return out;
    }
};

} // namespace tvx::testing
