// The registry: a hierarchical, case-insensitive store of keys and typed values, kept in the
// platform root and saved after every change through a temporary file and a rename. A failed
// save leaves the old store on disk and in memory; a store file that cannot be read or parsed
// makes every call fail with ERROR_BADDB and is never written over.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "registry_store.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/faults.h"
#include "tvxplat/registry.h"
#include "tvxplat/root.h"
#include "win32/advapi32.h"
#include "win32/kernel32.h"

namespace {

using tvx::ascii::folded;
using tvx::registry::Key;
using tvx::registry::Value;

// A descriptor closed when it goes out of scope.
struct Descriptor {
    const int fd;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The bytes of the store file: empty when there is none; nothing when it cannot be read (no
// permission, not a regular file, an I/O error), so that it is never taken for an empty store.
std::optional<std::string> read_store_file(const std::string &file) {
    // Non-blocking, so that a pipe in the file's place cannot hold the open.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    struct stat st;
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buf, size_t(n));
    }
}

// The store of the current platform root: the tree in memory and the file it is saved in.
class Store {
public:
    // Loads the store when the platform root changed. ERROR_BADDB while the store file cannot
    // be read or parsed: nothing is read from it or written over it then.
    LONG ready() {
        if (!loaded_ || generation_ != TvxRootGeneration()) {
            generation_ = TvxRootGeneration();
            file_ = std::string(TvxGetRoot()) + "/registry.dat";
            load();
            loaded_ = true;
        }
        return root_ ? ERROR_SUCCESS : ERROR_BADDB;
    }

    const std::string &file() {
        ready();
        return file_;
    }

    // The key at a path of a ready store, or null.
    Key *find(const std::vector<std::string> &path) {
        Key *k = root_.get();
        for (const auto &part : path) {
            auto it = k->children.find(part);
            if (it == k->children.end())
                return nullptr;
            k = it->second.get();
        }
        return k;
    }

    // Makes the missing keys of a path of a ready store, named as written in `names`.
    Key *make(const std::vector<std::string> &path, const std::vector<std::string> &names) {
        return tvx::registry::make_keys(*root_, path, names);
    }

    // Saves the store; on failure the last saved store comes back into memory, from the bytes
    // it was saved (or loaded) as rather than from the disk.
    LONG commit() {
        std::string bytes = tvx::registry::write_store(*root_);
        if (save(bytes)) {
            saved_ = std::move(bytes);
            return ERROR_SUCCESS;
        }
        root_ = tvx::registry::parse_store(saved_);
        return ERROR_CANTWRITE;
    }

private:
    void load() {
        root_.reset();
        saved_.clear();
        auto bytes = read_store_file(file_);
        if (!bytes)
            return;
        root_ = tvx::registry::parse_store(*bytes);
        if (root_)
            saved_ = std::move(*bytes);
    }

    bool save(const std::string &out) {
        if (TvxFaultShouldFail(TVX_FAULT_REGISTRY_WRITE))
            return false;
        std::string temp = file_ + ".tmp";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        bool ok = ::write(fd, out.data(), out.size()) == ssize_t(out.size()) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (!ok || ::rename(temp.c_str(), file_.c_str()) != 0) {
            ::unlink(temp.c_str());
            return false;
        }
        return true;
    }

    bool loaded_ = false;
    uint32_t generation_ = 0;
    std::string file_;
    std::unique_ptr<Key> root_; // null while the store file cannot be read or parsed
    std::string saved_;         // the store as last loaded or saved
};

const char *root_name(HKEY key) {
    if (key == HKEY_CLASSES_ROOT)
        return "HKCR";
    if (key == HKEY_CURRENT_USER)
        return "HKCU";
    if (key == HKEY_LOCAL_MACHINE)
        return "HKLM";
    if (key == HKEY_USERS)
        return "HKU";
    return nullptr;
}

// Splits a subkey into folded parts and their names as written. A name over the documented
// limit is refused with ERROR_INVALID_PARAMETER: the calls document no code of their own for
// it, and the name is a bad argument, not a damaged key (ERROR_BADKEY).
LONG split(const char *subKey, std::vector<std::string> &parts, std::vector<std::string> &names) {
    if (!subKey)
        return ERROR_SUCCESS;
    std::string s = subKey, part;
    std::istringstream in(s);
    while (std::getline(in, part, '\\')) {
        if (part.empty())
            continue;
        if (!tvx::registry::key_name_fits(part))
            return ERROR_INVALID_PARAMETER;
        names.push_back(part);
        parts.push_back(folded(part));
    }
    return ERROR_SUCCESS;
}

std::string display(const std::vector<std::string> &path) {
    std::string s;
    for (const auto &p : path)
        s += (s.empty() ? "" : "\\") + p;
    return s;
}

// Rights that change the key or its security: DELETE, WRITE_DAC and WRITE_OWNER count, READ_CONTROL
// (part of KEY_READ) does not.
bool writes(REGSAM sam) {
    return sam & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0xD0000);
}

LONG copy_data(const Value &v, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type)
        *type = v.type;
    DWORD needed = DWORD(v.data.size());
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG copy_name(const std::string &name, LPSTR out, LPDWORD size) {
    if (!out || !size)
        return ERROR_INVALID_PARAMETER;
    if (*size <= name.size())
        return ERROR_MORE_DATA;
    std::memcpy(out, name.c_str(), name.size() + 1);
    *size = DWORD(name.size());
    return ERROR_SUCCESS;
}

// What a call asks of the key it names, which fixes what is checked before its logic runs.
struct Access {
    enum Kind {
        Read,   // the values or subkeys of an open key: holding the handle is enough
        Open,   // an existing subkey for `sam`: a denied right is refused once the key is found
        Create, // a subkey, made where missing: a denied path is refused before it is looked up
        Set,    // a value of an open key: the handle must hold KEY_SET_VALUE on a path not denied
        Delete, // a subkey named below an open key, on a path not denied
    } kind;
    REGSAM sam = 0;
};

// The registry of the process: the store, the open key handles and the injected denial, behind
// one lock. Every call goes through one of its doors, which locks, finds and runs the call.
class Registry {
    struct Target;

public:
    static Registry &the() {
        static Registry registry;
        return registry;
    }

    // The key a call named, found under the lock and valid only while the call's logic runs.
    class Found {
    public:
        Found(const Found &) = delete;
        Found &operator=(const Found &) = delete;
        // Whether the key is in the store: only a key that Create is to make is not.
        bool exists() const { return node_ != nullptr; }
        // The key, when it exists.
        Key &key() const { return *node_; }
        // Makes the key and the missing keys above it, named as written.
        void make() { node_ = registry_.store_.make(target_.path, target_.shown); }
        // Takes the key out of its parent.
        void erase() {
            std::vector<std::string> parent(target_.path.begin(), target_.path.end() - 1);
            registry_.store_.find(parent)->children.erase(target_.path.back());
            node_ = nullptr;
        }
        // Saves the change, or brings back the store as last saved: ERROR_CANTWRITE.
        LONG commit() { return registry_.store_.commit(); }
        // A new handle on the key, opened for `sam`.
        HKEY open_handle(REGSAM sam) { return registry_.add_handle(target_.path, sam); }

    private:
        friend class Registry;
        Found(Registry &registry, const Target &target, Key *node)
            : registry_(registry), target_(target), node_(node) {}
        Registry &registry_;
        const Target &target_;
        Key *node_;
    };

    // Runs fn(Found &) on the key `subKey` names below the open or predefined `key` (the key
    // itself when null) once the store is ready, the path resolves and `access` is granted;
    // otherwise the first failure: ERROR_BADDB, ERROR_INVALID_HANDLE, ERROR_BADKEY or
    // ERROR_INVALID_PARAMETER for the path, ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND.
    template <class Fn> LONG with_key(HKEY key, LPCSTR subKey, Access access, Fn fn) {
        std::lock_guard guard(lock_);
        if (LONG err = store_.ready())
            return err;
        Target target;
        if (LONG err = resolve(key, subKey, access.kind, target))
            return err;
        // Opening a key is refused only once it is found; a change is refused on its path.
        bool opens = access.kind == Access::Open;
        if (!opens && refused(target, access))
            return ERROR_ACCESS_DENIED;
        Key *node = store_.find(target.path);
        if (!node && access.kind != Access::Create)
            return ERROR_FILE_NOT_FOUND;
        if (opens && refused(target, access))
            return ERROR_ACCESS_DENIED;
        Found found(*this, target, node);
        return fn(found);
    }

    // Closes an open key handle: ERROR_INVALID_HANDLE when it is not one.
    LONG close(HKEY key) {
        std::lock_guard guard(lock_);
        return handles_.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS
                                                                : ERROR_INVALID_HANDLE;
    }

    // Refuses writes at or under `path` (every access with `all`); an empty path refuses none.
    void deny(std::string path, bool all) {
        std::lock_guard guard(lock_);
        denied_path_ = std::move(path);
        denied_all_ = all;
    }

    size_t open_keys() {
        std::lock_guard guard(lock_);
        return handles_.size();
    }

    std::string file() {
        std::lock_guard guard(lock_);
        return store_.file();
    }

private:
    struct OpenKey {
        std::vector<std::string> path; // root name first, then folded components
        REGSAM access;
    };

    // The full path a call named, with its names as written and the rights of the handle it
    // was named through.
    struct Target {
        std::vector<std::string> path, shown;
        REGSAM held = 0;
    };

    LONG resolve(HKEY key, LPCSTR subKey, Access::Kind kind, Target &target) const {
        if (const char *r = root_name(key)) {
            target.path = {r};
            target.held = KEY_ALL_ACCESS;
        } else {
            auto it = handles_.find(reinterpret_cast<uintptr_t>(key));
            if (it == handles_.end())
                return ERROR_INVALID_HANDLE;
            target.path = it->second.path;
            target.held = it->second.access;
        }
        // A delete names a key below the open one, never the open key itself.
        if (kind == Access::Delete && !subKey)
            return ERROR_BADKEY;
        std::vector<std::string> parts, names;
        if (LONG err = split(subKey, parts, names))
            return err;
        if (kind == Access::Delete && parts.empty())
            return ERROR_BADKEY;
        // The path holds its root's name, then at most the documented depth of keys; a key to
        // delete beyond it is simply not found.
        if (kind != Access::Delete &&
            target.path.size() - 1 + parts.size() > tvx::registry::kMaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        target.shown = target.path;
        target.path.insert(target.path.end(), parts.begin(), parts.end());
        target.shown.insert(target.shown.end(), names.begin(), names.end());
        return ERROR_SUCCESS;
    }

    // Whether the handle's rights or the injected denial refuse what the call asks.
    bool refused(const Target &target, Access access) const {
        switch (access.kind) {
        case Access::Read:
            return false;
        case Access::Open:
            return denied(target.path, writes(access.sam));
        case Access::Create:
        case Access::Delete:
            return denied(target.path, true);
        case Access::Set:
            return !(target.held & KEY_SET_VALUE) || denied(target.path, true);
        }
        return true;
    }

    bool denied(const std::vector<std::string> &path, bool write) const {
        if (denied_path_.empty() || (!write && !denied_all_))
            return false;
        std::string p = folded(display(path)), d = folded(denied_path_);
        return p.compare(0, d.size(), d) == 0 && (p.size() == d.size() || p[d.size()] == '\\');
    }

    HKEY add_handle(std::vector<std::string> path, REGSAM sam) {
        uintptr_t h = next_handle_;
        next_handle_ += 4;
        handles_[h] = {std::move(path), sam};
        return reinterpret_cast<HKEY>(h);
    }

    std::recursive_mutex lock_;
    Store store_;
    std::map<uintptr_t, OpenKey> handles_;
    uintptr_t next_handle_ = 0x1000;
    std::string denied_path_;
    bool denied_all_ = false;
};

using Found = Registry::Found;

} // namespace

extern "C" {

TVX_EXPORT void TvxRegistryDenyAccess(const char *path, BOOL all) {
    Registry::the().deny(path ? path : "", all != 0);
}

TVX_EXPORT size_t TvxRegistryOpenKeys(void) {
    return Registry::the().open_keys();
}

TVX_EXPORT const char *TvxRegistryFile(void) {
    static thread_local std::string file;
    file = Registry::the().file();
    return file.c_str();
}

TVX_EXPORT LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM sam, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Registry::the().with_key(key, subKey, {Access::Open, sam}, [&](Found &found) -> LONG {
        *result = found.open_handle(sam);
        return ERROR_SUCCESS;
    });
}

TVX_EXPORT LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM sam,
                                       LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Registry::the().with_key(key, subKey, {Access::Create, sam}, [&](Found &found) -> LONG {
        bool created = !found.exists();
        if (created) {
            // New keys keep the case they were written in; existing ones keep theirs.
            found.make();
            if (LONG err = found.commit())
                return err;
        }
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *result = found.open_handle(sam);
        return ERROR_SUCCESS;
    });
}

TVX_EXPORT LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyExA(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

TVX_EXPORT LONG WINAPI RegCloseKey(HKEY key) {
    if (root_name(key))
        return ERROR_SUCCESS;
    return Registry::the().close(key);
}

TVX_EXPORT LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                                        LPDWORD size) {
    return Registry::the().with_key(key, nullptr, {Access::Read}, [&](Found &found) -> LONG {
        const auto &values = found.key().values;
        auto it = values.find(folded(name ? name : ""));
        if (it == values.end())
            return ERROR_FILE_NOT_FOUND;
        return copy_data(it->second, type, data, size);
    });
}

TVX_EXPORT LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE *data,
                                      DWORD size) {
    return Registry::the().with_key(key, nullptr, {Access::Set}, [&](Found &found) -> LONG {
        if (!data && size)
            return ERROR_INVALID_PARAMETER;
        Value v;
        v.name = name ? name : "";
        v.type = type;
        v.data.assign(data, data + size);
        found.key().values[folded(v.name)] = std::move(v);
        return found.commit();
    });
}

TVX_EXPORT LONG WINAPI RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, PLONG size) {
    HKEY sub;
    if (LONG err = RegOpenKeyExA(key, subKey, 0, KEY_QUERY_VALUE, &sub))
        return err;
    DWORD type = 0, n = size ? DWORD(*size) : 0;
    LONG err = RegQueryValueExA(sub, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(data),
                                size ? &n : nullptr);
    RegCloseKey(sub);
    if (err == ERROR_FILE_NOT_FOUND) {
        // A key without a default value reads as an empty string.
        if (data && size && *size > 0)
            data[0] = 0;
        if (size)
            *size = 1;
        return ERROR_SUCCESS;
    }
    if (size)
        *size = LONG(n);
    return err;
}

TVX_EXPORT LONG WINAPI RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    HKEY sub;
    if (LONG err = RegCreateKeyA(key, subKey, &sub))
        return err;
    LONG err = RegSetValueExA(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(data),
                              DWORD(std::strlen(data) + 1));
    RegCloseKey(sub);
    return err;
}

TVX_EXPORT LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name) {
    return Registry::the().with_key(key, nullptr, {Access::Set}, [&](Found &found) -> LONG {
        if (!found.key().values.erase(folded(name ? name : "")))
            return ERROR_FILE_NOT_FOUND;
        return found.commit();
    });
}

TVX_EXPORT LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    return Registry::the().with_key(key, subKey, {Access::Delete}, [&](Found &found) -> LONG {
        if (!found.key().children.empty())
            return ERROR_ACCESS_DENIED;
        found.erase();
        return found.commit();
    });
}

TVX_EXPORT LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD,
                                     LPSTR, LPDWORD, PFILETIME) {
    return Registry::the().with_key(key, nullptr, {Access::Read}, [&](Found &found) -> LONG {
        const auto &children = found.key().children;
        if (index >= children.size())
            return ERROR_NO_MORE_ITEMS;
        return copy_name(std::next(children.begin(), index)->second->name, name, nameSize);
    });
}

TVX_EXPORT LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD,
                                     LPDWORD type, LPBYTE data, LPDWORD size) {
    return Registry::the().with_key(key, nullptr, {Access::Read}, [&](Found &found) -> LONG {
        const auto &values = found.key().values;
        if (index >= values.size())
            return ERROR_NO_MORE_ITEMS;
        const Value &value = std::next(values.begin(), index)->second;
        if (LONG err = copy_name(value.name, name, nameSize))
            return err;
        return copy_data(value, type, data, size);
    });
}

TVX_EXPORT LONG WINAPI RegQueryInfoKeyA(HKEY key, LPSTR, LPDWORD, LPDWORD, LPDWORD subKeys,
                                        LPDWORD maxSubKeyLength, LPDWORD, LPDWORD values,
                                        LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD,
                                        PFILETIME) {
    return Registry::the().with_key(key, nullptr, {Access::Read}, [&](Found &found) -> LONG {
        const Key &node = found.key();
        DWORD maxKey = 0, maxName = 0, maxData = 0;
        for (const auto &[folded_name, child] : node.children)
            maxKey = std::max(maxKey, DWORD(child->name.size()));
        for (const auto &[folded_name, value] : node.values) {
            maxName = std::max(maxName, DWORD(value.name.size()));
            maxData = std::max(maxData, DWORD(value.data.size()));
        }
        for (auto [out, n] : {std::pair{subKeys, DWORD(node.children.size())},
                              {maxSubKeyLength, maxKey},
                              {values, DWORD(node.values.size())},
                              {maxValueNameLength, maxName},
                              {maxValueLength, maxData}})
            if (out)
                *out = n;
        return ERROR_SUCCESS;
    });
}

} // extern "C"
