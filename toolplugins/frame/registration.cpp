// Self-registration of a plug-in component.
#include "registration.h"

#include <cstring>
#include <string>

#include "hosts/component.h"
#include "win32/advapi32.h"
#include "win32/kernel32.h"

namespace toolframe {

namespace {

constexpr DWORD kModulePathSize = 512;

// A key created or opened for writing, closed when it goes.
class WritableKey {
public:
    WritableKey(HKEY parent, const std::string &path) {
        if (RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~WritableKey() {
        if (key_)
            RegCloseKey(key_);
    }
    WritableKey(const WritableKey &) = delete;
    WritableKey &operator=(const WritableKey &) = delete;

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

    // A REG_SZ value with its terminator.
    bool set(const char *name, const char *text) const {
        return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                              DWORD(std::strlen(text) + 1)) == ERROR_SUCCESS;
    }
    // The default value through the older call, which is given the length without the
    // terminator and stores the terminator itself.
    bool setDefault(const char *text) const {
        return RegSetValueA(key_, nullptr, REG_SZ, text, DWORD(std::strlen(text))) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

} // namespace

int RegisterComponent(HINSTANCE module, const Registration &r) {
    {
        WritableKey component(HKEY_LOCAL_MACHINE,
                              std::string(TAVIX_COMPONENT_LIST_KEY) + "\\" + r.progId);
        if (!component || !component.set("CLSID", r.classId) || !component.set("HostID", r.hostId))
            return 0;
        if (r.nameUnderComponentKey && !component.set(nullptr, r.displayName))
            return 0;
    }
    WritableKey classKey(HKEY_CLASSES_ROOT, std::string("CLSID\\") + r.classId);
    if (!classKey || !classKey.setDefault(r.displayName))
        return 0;
    char path[kModulePathSize];
    DWORD length = GetModuleFileNameA(module, path, kModulePathSize);
    if (length == 0 || length >= kModulePathSize)
        return 0;
    WritableKey server(classKey.get(), "InprocServer32");
    if (!server || !server.setDefault(path))
        return 0;
    return 1;
}

} // namespace toolframe
