// Class objects: the registrations of CoRegisterClassObject, and in-process servers found under
// the registry's class keys, loaded through the loader and kept until CoFreeUnusedLibraries
// finds them unused. Servers' code is always called outside the table's lock.
//
// A server stays loaded from its first class object until CoFreeUnusedLibraries frees it, so
// that call must not overlap a CoGetClassObject on another thread.
#include <mutex>
#include <vector>

#include "com/objbase.h"
#include "com_internal.h"
#include "tvxplat/registry_key.h"
#include "win32/kernel32.h"

namespace tvx::com {
namespace {

struct Registration {
    DWORD cookie;
    CLSID clsid;
    IUnknown *object; // holds one reference
};

struct Server {
    HMODULE module; // holds one load
    LPFNCANUNLOADNOW canUnloadNow;
};

class ClassTable {
public:
    static ClassTable &the() {
        static ClassTable table;
        return table;
    }

    DWORD add(REFCLSID clsid, IUnknown *object) {
        std::lock_guard guard(lock_);
        DWORD cookie = nextCookie_++;
        registrations_.push_back({cookie, clsid, object});
        return cookie;
    }

    // Removes a registration and hands over its reference, or null.
    IUnknown *remove(DWORD cookie) {
        std::lock_guard guard(lock_);
        for (auto it = registrations_.begin(); it != registrations_.end(); ++it) {
            if (it->cookie != cookie)
                continue;
            IUnknown *object = it->object;
            registrations_.erase(it);
            return object;
        }
        return nullptr;
    }

    // The first registration's class object, with a reference added, or null.
    IUnknown *registered(REFCLSID clsid) {
        std::lock_guard guard(lock_);
        for (const auto &r : registrations_) {
            if (r.clsid == clsid) {
                r.object->AddRef();
                return r.object;
            }
        }
        return nullptr;
    }

    // Keeps a server's load; false when the table already keeps one of that module.
    bool keep(const Server &server) {
        std::lock_guard guard(lock_);
        for (const auto &s : servers_)
            if (s.module == server.module)
                return false;
        servers_.push_back(server);
        return true;
    }

    std::vector<Server> take_servers() {
        std::lock_guard guard(lock_);
        return std::exchange(servers_, {});
    }

    // Gives back servers taken out; those kept again meanwhile are handed back as duplicates.
    std::vector<Server> give_back(const std::vector<Server> &servers) {
        std::vector<Server> duplicates;
        for (const auto &s : servers)
            if (!keep(s))
                duplicates.push_back(s);
        return duplicates;
    }

    std::vector<Server> servers() {
        std::lock_guard guard(lock_);
        return servers_;
    }

private:
    std::mutex lock_;
    std::vector<Registration> registrations_;
    DWORD nextCookie_ = 1;
    std::vector<Server> servers_;
};

// The module path registered for a class, or nothing.
std::optional<std::string> inproc_server(REFCLSID clsid) {
    RegistryKey key;
    if (key.open(HKEY_CLASSES_ROOT, "CLSID\\" + guid_text(clsid) + "\\InprocServer32"))
        return std::nullopt;
    auto path = key.string(nullptr);
    if (!path || path->empty())
        return std::nullopt;
    return path;
}

HRESULT class_object_of_server(const std::string &path, REFCLSID clsid, REFIID riid,
                               LPVOID *object) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllGetClassObject")));
    if (!getClassObject) {
        FreeLibrary(module);
        return CO_E_ERRORINDLL;
    }
    auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllCanUnloadNow")));
    if (!ClassTable::the().keep({module, canUnloadNow}))
        FreeLibrary(module); // the table's load of it suffices
    return getClassObject(clsid, riid, object);
}

// The most ProgIDs a CurVer chain may pass through.
constexpr int kMaxCurVerSteps = 16;

// The current version's ProgID of `progId`, or nothing when its CurVer chain does not end.
std::optional<std::string> current_version(std::string progId) {
    for (int step = 0; step < kMaxCurVerSteps; ++step) {
        RegistryKey curVer;
        if (curVer.open(HKEY_CLASSES_ROOT, progId + "\\CurVer"))
            return progId;
        auto next = curVer.string(nullptr);
        if (!next || next->empty() || next->find('\\') != std::string::npos)
            return progId;
        progId = *next;
    }
    return std::nullopt;
}

} // namespace

size_t busy_servers() {
    size_t busy = 0;
    for (const auto &s : ClassTable::the().servers())
        if (s.canUnloadNow && s.canUnloadNow() != S_OK)
            ++busy;
    return busy;
}

} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT HRESULT WINAPI CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO *,
                                           REFIID riid, LPVOID *object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!in_apartment())
        return CO_E_NOTINITIALIZED;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    if (IUnknown *registered = ClassTable::the().registered(clsid)) {
        HRESULT result = registered->QueryInterface(riid, object);
        registered->Release();
        return result;
    }
    auto path = inproc_server(clsid);
    if (!path)
        return REGDB_E_CLASSNOTREG;
    return class_object_of_server(*path, clsid, riid, object);
}

TVX_EXPORT HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context,
                                           REFIID riid, LPVOID *object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    IClassFactory *factory = nullptr;
    HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                      reinterpret_cast<void **>(&factory));
    if (FAILED(result))
        return result;
    result = factory->CreateInstance(outer, riid, object);
    factory->Release();
    return result;
}

TVX_EXPORT HRESULT WINAPI CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN object, DWORD, DWORD,
                                                LPDWORD cookie) {
    if (!object || !cookie)
        return E_INVALIDARG;
    *cookie = 0;
    if (!in_apartment())
        return CO_E_NOTINITIALIZED;
    object->AddRef();
    *cookie = ClassTable::the().add(clsid, object);
    count_object(1);
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI CoRevokeClassObject(DWORD cookie) {
    IUnknown *object = ClassTable::the().remove(cookie);
    if (!object)
        return CO_E_OBJNOTREG;
    count_object(-1);
    object->Release();
    return S_OK;
}

TVX_EXPORT void WINAPI CoFreeUnusedLibraries(void) {
    auto &table = ClassTable::the();
    std::vector<Server> stay;
    for (const auto &s : table.take_servers()) {
        if (s.canUnloadNow && s.canUnloadNow() == S_OK)
            FreeLibrary(s.module);
        else
            stay.push_back(s);
    }
    for (const auto &duplicate : table.give_back(stay))
        FreeLibrary(duplicate.module);
}

TVX_EXPORT HRESULT WINAPI CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !clsid)
        return E_INVALIDARG;
    std::string name = ansi_of(progId);
    if (name.empty() || name.find('\\') != std::string::npos)
        return CO_E_CLASSSTRING;
    auto current = current_version(name);
    if (!current)
        return CO_E_CLASSSTRING;
    tvx::RegistryKey key;
    if (key.open(HKEY_CLASSES_ROOT, *current + "\\CLSID"))
        return CO_E_CLASSSTRING;
    auto text = key.string(nullptr);
    auto parsed = text ? parse_guid(*text) : std::nullopt;
    if (!parsed)
        return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
}

} // extern "C"
