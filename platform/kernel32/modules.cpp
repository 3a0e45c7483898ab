// Modules: LoadLibrary and friends over dlopen with one name rule, module entry points on load
// and unload, and the resource tables that each module registers.
//
// Name rule: a name with a folder or drive is that file; a bare name is case-folded, loses a
// ".dll" suffix, and is looked up as <name>.so and lib<name>.so in the module folder (where the
// platform libraries live), then in the root's system folder (also under its own name there).
// A module handle is the module's load address. Exports named with '@' are found under '$'.
// A file in the resource-module format (tvxplat/resource_module.h) loads as a resource-only
// module instead.
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kernel32_internal.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/resources.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx {
namespace {

// Keeps one process-wide state: the modules opened with dlopen and the resource tables registered
// for each, both keyed by load address. A load turns a Windows name into a file, opens it, counts
// the reference and runs DllMain at most once until the module is freed. The free that brings the
// count to zero undoes this. Queries fall back on the dynamic loader, so a module linked in at
// start can be asked about too. Resource lookups walk the registered tables in order and hand out
// pointers into them, not copies.
typedef BOOL(WINAPI *DllEntry)(HINSTANCE, DWORD, LPVOID);

// References counts LoadLibrary calls, not dlopen ones: the entry holds a single dlopen reference
// however high the count goes.
struct LoadedModule {
    void *dl = nullptr;
    int references = 0;
    bool entryCalled = false;
};

struct ModuleState {
    // Recursive because dlclose can run under it: a module whose destructors unregister its
    // resources then takes the lock again on the same thread.
    std::recursive_mutex lock;
    std::map<HMODULE, LoadedModule> loaded;
    // The tables are borrowed, so each must stay alive until it is unregistered.
    std::map<HMODULE, std::vector<const TvxModuleResources *>> resources;

    static ModuleState &the() {
        static ModuleState state;
        return state;
    }
};

// Any address inside a module gives the same base, which is what makes handles from different
// callers comparable. Null, or an address in no module, gives null.
HMODULE base_of(const void *address) {
    Dl_info info{};
    if (!address || !::dladdr(address, &info))
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// The dynamic section that l_ld points to lies inside the mapped module, so its base is the same
// handle that base_of finds for the module's own code or data.
HMODULE handle_of_dl(void *dl) {
    link_map *map = nullptr;
    if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    return base_of(map->l_ld);
}

bool is_file(const std::string &p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A bare file name gives ".". For "/a.so" the result is empty, which still works because callers
// append "/" before the next name.
std::string folder_of(const std::string &path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Passes its own address to the loader, so the folder is that of the binary holding this code,
// whatever the current directory is.
std::string module_folder() {
    Dl_info info{};
    ::dladdr(reinterpret_cast<const void *>(&module_folder), &info);
    return folder_of(info.dli_fname ? info.dli_fname : ".");
}

std::string find_in_folder_ignoring_case(const std::string &folder, const std::string &name) {
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent *e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = folder + "/" + e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The file a module name refers to, or empty.
std::string resolve_module(const std::string &name) {
    // A drive prefix counts as a path even without a slash, as in "D:x.dll". A path that is not a
    // regular file fails here and does not fall through to the folder search.
    if (name.find_first_of("\\/") != std::string::npos || (name.size() > 1 && name[1] == ':')) {
        std::string p = native_path(name);
        return is_file(p) ? p : std::string();
    }
    std::string base = ascii::folded(name);
    // "Foo.DLL" is folded to "foo.dll" and cut to "foo", so foo.so and then libfoo.so are tried in
    // each folder. The length test keeps a name that is just ".dll" from becoming empty.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dll") == 0)
        base.resize(base.size() - 4);
    std::string system = native_path("C:\\WINDOWS\\SYSTEM32");
    for (const auto &folder : {module_folder(), system}) {
        for (const auto &candidate : {folder + "/" + base + ".so", folder + "/lib" + base + ".so"})
            if (is_file(candidate))
                return candidate;
    }
    // Uses the name as given, suffix included, so "Foo.dll" can match a file stored as FOO.DLL,
    // which the .so candidates above would miss.
    return find_in_folder_ignoring_case(system, name);
}

// ELF reads '@' in an exported name as a symbol version, so an export whose Windows name holds
// '@' (a decorated C++ member) is exported with each '@' spelt '$'.
std::string elf_export_name(const char *name) {
    std::string spelt = name;
    for (auto &c : spelt)
        if (c == '@')
            c = '$';
    return spelt;
}

} // namespace

void register_module_resources(HMODULE module, const TvxModuleResources *tables) {
    auto &state = ModuleState::the();
    std::lock_guard guard(state.lock);
    state.resources[module].push_back(tables);
}

void unregister_module_resources(HMODULE module, const TvxModuleResources *tables) {
    auto &state = ModuleState::the();
    std::lock_guard guard(state.lock);
    auto it = state.resources.find(module);
    if (it == state.resources.end())
        return;
    // Removes every copy of the pointer, so one call undoes repeated registrations of the same
    // table.
    std::erase(it->second, tables);
    if (it->second.empty())
        state.resources.erase(it);
}

} // namespace tvx

using namespace tvx;

extern "C" {

TVX_EXPORT HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE, DWORD flags) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string file = resolve_module(name);
    if (file.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Tested before dlopen, which accepts only ELF files. These modules are counted and freed by
    // their own functions and do not enter the loaded map.
    if (is_resource_module_file(file))
        return load_resource_module(file);
    if (flags & LOAD_LIBRARY_AS_IMAGE_RESOURCE) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    void *dl = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Two names for one file yield the same base address, so they share one entry in the map.
    HMODULE module = handle_of_dl(dl);
    auto &state = ModuleState::the();
    std::unique_lock guard(state.lock);
    auto &entry = state.loaded[module];
    if (entry.dl)
        ::dlclose(dl); // one dlopen reference per module is enough
    else
        entry.dl = dl;
    ++entry.references;
    // A data-file load leaves entryCalled false, so a later ordinary load of the same module still
    // runs DllMain. The flag is set before the call, so a DllMain that loads its own module does
    // not enter itself again.
    if (!entry.entryCalled && !(flags & LOAD_LIBRARY_AS_DATAFILE)) {
        entry.entryCalled = true;
        if (auto main = reinterpret_cast<DllEntry>(::dlsym(entry.dl, "DllMain"))) {
            // DllMain runs unlocked: it may wait for another thread that needs this state, which
            // would deadlock if the lock were held.
            guard.unlock();
            BOOL ok = main(reinterpret_cast<HINSTANCE>(module), DLL_PROCESS_ATTACH, nullptr);
            guard.lock();
            if (!ok) {
                auto it = state.loaded.find(module);
                ::dlclose(it->second.dl);
                state.loaded.erase(it);
                SetLastError(ERROR_MOD_NOT_FOUND);
                return nullptr;
            }
        }
    }
    return module;
}

TVX_EXPORT HMODULE WINAPI LoadLibraryA(LPCSTR name) {
    return LoadLibraryExA(name, nullptr, 0);
}

TVX_EXPORT BOOL WINAPI FreeLibrary(HMODULE module) {
    // Resource-only modules are offered the handle first, since the map below knows nothing of
    // them.
    if (free_resource_module(module))
        return TRUE;
    auto &state = ModuleState::the();
    std::unique_lock guard(state.lock);
    auto it = state.loaded.find(module);
    if (it == state.loaded.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two loads the first free only lowers the count from 2 to 1; the second reaches 0 and
    // unloads.
    if (--it->second.references > 0)
        return TRUE;
    // Copied before the erase, because the dl handle and the flag are needed after the lock is
    // dropped. DllMain must run before dlclose, while its code is still mapped, and gets the
    // detach call only if it was called for attach.
    LoadedModule gone = it->second;
    state.loaded.erase(it);
    guard.unlock();
    if (gone.entryCalled)
        if (auto main = reinterpret_cast<DllEntry>(::dlsym(gone.dl, "DllMain")))
            main(reinterpret_cast<HINSTANCE>(module), DLL_PROCESS_DETACH, nullptr);
    ::dlclose(gone.dl);
    return TRUE;
}

TVX_EXPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    // Lookup by ordinal is not supported: a number passed in place of a name is refused before it
    // can be read as a string.
    if (!name || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void *dl = nullptr;
    bool borrowed = false;
    {
        auto &state = ModuleState::the();
        std::lock_guard guard(state.lock);
        auto it = state.loaded.find(module);
        if (it != state.loaded.end())
            dl = it->second.dl;
    }
    if (!dl) {
        Dl_info info{};
        if (!module || !::dladdr(module, &info)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // RTLD_NOLOAD takes a reference only if the module is already mapped, so a query does not
        // load anything. That extra reference is given back once the symbol has been looked up.
        dl = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        borrowed = true;
    }
    void *symbol = dl ? ::dlsym(dl, elf_export_name(name).c_str()) : nullptr;
    if (borrowed && dl)
        ::dlclose(dl);
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

// DllMain is called here only for process attach and detach, so there are no thread calls to turn
// off and any non-null handle succeeds.
TVX_EXPORT BOOL WINAPI DisableThreadLibraryCalls(HMODULE module) {
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

TVX_EXPORT HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    if (!name) {
        // The main program is opened once, on the first such call, and its handle is kept for
        // later ones.
        static HMODULE self = handle_of_dl(::dlopen(nullptr, RTLD_NOW));
        return self;
    }
    std::string file = resolve_module(name);
    if (file.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Finds only modules that are already mapped. The reference is dropped again below, so the
    // returned handle does not keep the module loaded and needs no FreeLibrary.
    void *dl = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    HMODULE module = handle_of_dl(dl);
    ::dlclose(dl);
    return module;
}

TVX_EXPORT DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    std::string path;
    if (!module || module == GetModuleHandleA(nullptr)) {
        char exe[4096];
        // readlink writes no terminator, so the string is built from the returned length.
        ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        path = n > 0 ? std::string(exe, size_t(n)) : std::string();
    } else {
        Dl_info info{};
        if (!::dladdr(module, &info) || !info.dli_fname) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = info.dli_fname;
    }
    path = windows_path(path);
    if (!buffer || size == 0)
        return 0;
    // As the platform does: truncated to the buffer, terminated, and the size returned.
    if (path.size() >= size) {
        // A 10-character path needs 11 bytes: with size 10 the caller gets 9 characters, the
        // terminator and a return value of 10.
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

// ---- resources

TVX_EXPORT HMODULE TvxModuleFromAddress(const void *address) {
    return base_of(address);
}

TVX_EXPORT void TvxRegisterResources(const void *addressInModule,
                                     const TvxModuleResources *tables) {
    register_module_resources(base_of(addressInModule), tables);
}

TVX_EXPORT void TvxUnregisterResources(const void *addressInModule,
                                       const TvxModuleResources *tables) {
    unregister_module_resources(base_of(addressInModule), tables);
}

// Lets callers walk a module's tables by raising the index until null comes back. A null module
// means the main program. The lock covers only this lookup, not the use of the returned table.
TVX_EXPORT const TvxModuleResources *TvxModuleResourcesOf(HMODULE module, size_t index) {
    if (!module)
        module = GetModuleHandleA(nullptr);
    auto &state = ModuleState::the();
    std::lock_guard guard(state.lock);
    auto it = state.resources.find(module);
    if (it == state.resources.end() || index >= it->second.size())
        return nullptr;
    return it->second[index];
}

// The first match in registration order wins when two tables hold the same id.
TVX_EXPORT const char *TvxFindString(HMODULE module, UINT id) {
    for (size_t t = 0; const auto *tables = TvxModuleResourcesOf(module, t); ++t)
        for (size_t i = 0; i < tables->stringCount; ++i)
            if (tables->strings[i].id == id)
                return tables->strings[i].text;
    return nullptr;
}

} // extern "C"

extern "C" {

// Accepts an integer in the pointer, a decimal string such as "#12" for id 12, or a name compared
// without regard to case. An entry that has a name does not match by number.
TVX_EXPORT BOOL TvxResourceNameMatches(const TvxResId *haveId, LPCSTR want) {
    const TvxResId &have = *haveId;
    if (IS_INTRESOURCE(want))
        return !have.name && have.id == WORD(reinterpret_cast<uintptr_t>(want));
    if (want[0] == '#')
        return !have.name && have.id == WORD(std::atoi(want + 1));
    return have.name && ::strcasecmp(have.name, want) == 0;
}

// The handle returned is the address of the matching blob entry itself. LoadResource passes it on
// unchanged, and LockResource and SizeofResource read the entry through it, so it is valid only as
// long as the module's table is.
TVX_EXPORT HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!name || !type) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    for (size_t t = 0; const auto *tables = TvxModuleResourcesOf(module, t); ++t) {
        for (size_t i = 0; i < tables->blobCount; ++i) {
            const auto &blob = tables->blobs[i];
            if (TvxResourceNameMatches(&blob.type, type) &&
                TvxResourceNameMatches(&blob.name, name))
                return reinterpret_cast<HRSRC>(const_cast<TvxBlobResource *>(&blob));
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

TVX_EXPORT HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
    return reinterpret_cast<HGLOBAL>(resource);
}

TVX_EXPORT LPVOID WINAPI LockResource(HGLOBAL resource) {
    if (!resource)
        return nullptr;
    return const_cast<void *>(reinterpret_cast<const TvxBlobResource *>(resource)->data);
}

TVX_EXPORT DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
    if (!resource)
        return 0;
    return DWORD(reinterpret_cast<const TvxBlobResource *>(resource)->size);
}

} // extern "C"
