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
#include "tvxplat/faults.h"
#include "tvxplat/registry.h"
#include "tvxplat/root.h"
#include "win32/advapi32.h"
#include "win32/kernel32.h"

namespace {

using tvx::registry::fold;
using tvx::registry::Key;
using tvx::registry::Value;

struct OpenKey {
    std::vector<std::string> path; // root name first, then folded components
    REGSAM access;
};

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

class Registry {
public:
    static Registry &the() {
        static Registry registry;
        return registry;
    }

    std::recursive_mutex lock;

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

    std::string deniedPath;
    bool deniedAll = false;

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

struct HandleTable {
    std::map<uintptr_t, OpenKey> open;
    uintptr_t next = 0x1000;
    static HandleTable &the() {
        static HandleTable t;
        return t;
    }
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

// The path of an open or predefined key, or null.
const OpenKey *open_key(HKEY key, OpenKey &scratch) {
    if (const char *r = root_name(key)) {
        scratch = {{r}, KEY_ALL_ACCESS};
        return &scratch;
    }
    auto &t = HandleTable::the();
    auto it = t.open.find(reinterpret_cast<uintptr_t>(key));
    return it == t.open.end() ? nullptr : &it->second;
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
        parts.push_back(fold(part));
    }
    return ERROR_SUCCESS;
}

std::string display(const std::vector<std::string> &path) {
    std::string s;
    for (const auto &p : path)
        s += (s.empty() ? "" : "\\") + p;
    return s;
}

bool denied(const std::vector<std::string> &path, bool write) {
    auto &r = Registry::the();
    if (r.deniedPath.empty() || (!write && !r.deniedAll))
        return false;
    std::string p = fold(display(path)), d = fold(r.deniedPath);
    return p.compare(0, d.size(), d) == 0 && (p.size() == d.size() || p[d.size()] == '\\');
}

bool writes(REGSAM sam) {
    return sam & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0xF0000);
}

HKEY add_handle(std::vector<std::string> path, REGSAM sam) {
    auto &t = HandleTable::the();
    uintptr_t h = t.next;
    t.next += 4;
    t.open[h] = {std::move(path), sam};
    return reinterpret_cast<HKEY>(h);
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

// The full path of `subKey` below an open or predefined key, with the names as written.
LONG resolve(HKEY key, LPCSTR subKey, std::vector<std::string> &path,
             std::vector<std::string> &shown) {
    OpenKey scratch;
    const OpenKey *base = open_key(key, scratch);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string> parts, names;
    if (LONG err = split(subKey, parts, names))
        return err;
    // The path holds its root's name, then at most the documented depth of keys.
    if (base->path.size() - 1 + parts.size() > tvx::registry::kMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    path = base->path;
    path.insert(path.end(), parts.begin(), parts.end());
    shown = base->path;
    shown.insert(shown.end(), names.begin(), names.end());
    return ERROR_SUCCESS;
}

// The node of an open key, or null with the error to return.
Key *node_of(HKEY key, const OpenKey **open, LONG *error) {
    static thread_local OpenKey scratch;
    *open = open_key(key, scratch);
    if (!*open) {
        *error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    Key *node = Registry::the().find((*open)->path);
    *error = node ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    return node;
}

} // namespace

extern "C" {

TVX_EXPORT void TvxRegistryDenyAccess(const char *path, BOOL all) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    r.deniedPath = path ? path : "";
    r.deniedAll = all != 0;
}

TVX_EXPORT size_t TvxRegistryOpenKeys(void) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    return HandleTable::the().open.size();
}

TVX_EXPORT const char *TvxRegistryFile(void) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    return r.file().c_str();
}

TVX_EXPORT LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM sam, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    if (LONG err = r.ready())
        return err;
    std::vector<std::string> path, shown;
    if (LONG err = resolve(key, subKey, path, shown))
        return err;
    if (!r.find(path))
        return ERROR_FILE_NOT_FOUND;
    if (denied(path, writes(sam)))
        return ERROR_ACCESS_DENIED;
    *result = add_handle(path, sam);
    return ERROR_SUCCESS;
}

TVX_EXPORT LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM sam,
                                       LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    if (LONG err = r.ready())
        return err;
    std::vector<std::string> path, shown;
    if (LONG err = resolve(key, subKey, path, shown))
        return err;
    if (denied(path, true))
        return ERROR_ACCESS_DENIED;
    bool created = !r.find(path);
    if (created) {
        // New keys keep the case they were written in; existing ones keep theirs.
        r.make(path, shown);
        if (LONG err = r.commit())
            return err;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = add_handle(path, sam);
    return ERROR_SUCCESS;
}

TVX_EXPORT LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyExA(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

TVX_EXPORT LONG WINAPI RegCloseKey(HKEY key) {
    if (root_name(key))
        return ERROR_SUCCESS;
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    return HandleTable::the().open.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS
                                                                           : ERROR_INVALID_HANDLE;
}

TVX_EXPORT LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                                        LPDWORD size) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    if (LONG err = r.ready())
        return err;
    const OpenKey *k;
    LONG error;
    Key *node = node_of(key, &k, &error);
    if (!node)
        return error;
    auto it = node->values.find(fold(name ? name : ""));
    if (it == node->values.end())
        return ERROR_FILE_NOT_FOUND;
    return copy_data(it->second, type, data, size);
}

TVX_EXPORT LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE *data,
                                      DWORD size) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    if (LONG err = r.ready())
        return err;
    OpenKey scratch;
    const OpenKey *k = open_key(key, scratch);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_SET_VALUE) || denied(k->path, true))
        return ERROR_ACCESS_DENIED;
    Key *node = r.find(k->path);
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    Value v;
    v.name = name ? name : "";
    v.type = type;
    v.data.assign(data, data + size);
    node->values[fold(v.name)] = std::move(v);
    return r.commit();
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

TVX_EXPORT LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    if (LONG err = r.ready())
        return err;
    OpenKey scratch;
    const OpenKey *k = open_key(key, scratch);
    if (!k)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string> parts, names;
    if (!subKey)
        return ERROR_BADKEY;
    if (LONG err = split(subKey, parts, names))
        return err;
    if (parts.empty())
        return ERROR_BADKEY;
    std::vector<std::string> path = k->path;
    path.insert(path.end(), parts.begin(), parts.end());
    if (denied(path, true))
        return ERROR_ACCESS_DENIED;
    Key *node = r.find(path);
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    if (!node->children.empty())
        return ERROR_ACCESS_DENIED;
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    r.find(parentPath)->children.erase(path.back());
    return r.commit();
}

TVX_EXPORT LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD,
                                     LPSTR, LPDWORD, PFILETIME) {
    auto &r = Registry::the();
    std::lock_guard guard(r.lock);
    if (LONG err = r.ready())
        return err;
    const OpenKey *k;
    LONG error;
    Key *node = node_of(key, &k, &error);
    if (!node)
        return error;
    if (index >= node->children.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = node->children.begin();
    std::advance(it, index);
    return copy_name(it->second->name, name, nameSize);
}

} // extern "C"
