// Private profile (ini) files with the platform's rules: case-insensitive names, values trimmed
// and unquoted, buffers truncated and terminated, deletion by null key or value. A write
// rewrites the whole file through a temporary file of its own and a rename, so a failure never
// leaves a half-written file; writes to one file take turns, so none loses another's keys; and a
// file that exists but cannot be read is never replaced.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kernel32_internal.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx {
namespace {

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool same_name(const std::string &a, const std::string &b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A file handle closed when it goes out of scope.
struct OwnedFile {
    const HANDLE handle;
    explicit OwnedFile(HANDLE h) : handle(h) {}
    OwnedFile(const OwnedFile &) = delete;
    OwnedFile &operator=(const OwnedFile &) = delete;
    ~OwnedFile() {
        if (open())
            CloseHandle(handle);
    }
    bool open() const { return handle != INVALID_HANDLE_VALUE; }
};

// One lock per ini file written in this process, by native path, kept for the process: a write
// reads the whole file, changes it and renames a new one over it, so two at once would lose one
// of the changes.
class IniWriteLocks {
public:
    static std::mutex &of(const std::string &nativeFile) {
        static IniWriteLocks locks;
        std::lock_guard guard(locks.lock_);
        auto &slot = locks.files_[nativeFile];
        if (!slot)
            slot = std::make_unique<std::mutex>();
        return *slot;
    }

private:
    std::mutex lock_;
    std::map<std::string, std::unique_ptr<std::mutex>> files_;
};

struct IniLine {
    enum Kind { Section, Key, Other } kind;
    std::string text; // the raw line for Other
    std::string name; // section or key name
    std::string value;
};

class IniFile {
public:
    explicit IniFile(const char *file) : name_(file_name(file)) { load(); }

    // NO_ERROR when the file was read whole or does not exist; else why it could not be read,
    // and then it must not be saved over.
    DWORD load_error() const { return loadError_; }

    static std::string file_name(const char *file) {
        std::string f = file ? file : "win.ini";
        if (f.find_first_of("\\/") == std::string::npos && !(f.size() >= 2 && f[1] == ':'))
            f = "C:\\WINDOWS\\" + f;
        return f;
    }

    std::vector<std::string> section_names() const {
        std::vector<std::string> out;
        for (const auto &l : lines_)
            if (l.kind == IniLine::Section)
                out.push_back(l.name);
        return out;
    }

    // Index of the first header of a section, or npos.
    size_t find_section(const std::string &section) const {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].kind == IniLine::Section && same_name(lines_[i].name, section))
                return i;
        return std::string::npos;
    }

    // [begin, end) of a section's body.
    std::pair<size_t, size_t> body(size_t header) const {
        size_t end = header + 1;
        while (end < lines_.size() && lines_[end].kind != IniLine::Section)
            ++end;
        return {header + 1, end};
    }

    std::vector<const IniLine *> keys(const std::string &section) const {
        std::vector<const IniLine *> out;
        size_t h = find_section(section);
        if (h == std::string::npos)
            return out;
        auto [b, e] = body(h);
        for (size_t i = b; i < e; ++i)
            if (lines_[i].kind == IniLine::Key)
                out.push_back(&lines_[i]);
        return out;
    }

    std::optional<std::string> value(const std::string &section, const std::string &key) const {
        for (const auto *l : keys(section))
            if (same_name(l->name, key))
                return l->value;
        return std::nullopt;
    }

    void delete_section(const std::string &section) {
        size_t h;
        while ((h = find_section(section)) != std::string::npos) {
            auto [b, e] = body(h);
            lines_.erase(lines_.begin() + long(h), lines_.begin() + long(e));
        }
    }

    void delete_key(const std::string &section, const std::string &key) {
        size_t h = find_section(section);
        if (h == std::string::npos)
            return;
        auto [b, e] = body(h);
        for (size_t i = b; i < e; ++i) {
            if (lines_[i].kind == IniLine::Key && same_name(lines_[i].name, key)) {
                lines_.erase(lines_.begin() + long(i));
                return;
            }
        }
    }

    void set(const std::string &section, const std::string &key, const std::string &value) {
        size_t h = find_section(section);
        if (h == std::string::npos) {
            lines_.push_back({IniLine::Section, {}, section, {}});
            lines_.push_back({IniLine::Key, {}, key, value});
            return;
        }
        auto [b, e] = body(h);
        size_t lastKey = h;
        for (size_t i = b; i < e; ++i) {
            if (lines_[i].kind != IniLine::Key)
                continue;
            if (same_name(lines_[i].name, key)) {
                lines_[i].value = value;
                return;
            }
            lastKey = i;
        }
        lines_.insert(lines_.begin() + long(lastKey + 1), {IniLine::Key, {}, key, value});
    }

    bool save() const {
        std::string out;
        for (const auto &l : lines_) {
            switch (l.kind) {
            case IniLine::Section:
                out += "[" + l.name + "]\r\n";
                break;
            case IniLine::Key:
                out += l.name + "=" + l.value + "\r\n";
                break;
            case IniLine::Other:
                out += l.text + "\r\n";
                break;
            }
        }
        return write_atomically(name_, out);
    }

private:
    static IniLine parse(const std::string &raw) {
        std::string t = trim(raw);
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            return {IniLine::Section,
                    raw,
                    trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)),
                    {}};
        }
        size_t eq = t.find('=');
        if (t.empty() || t[0] == ';' || eq == std::string::npos)
            return {IniLine::Other, raw, {}, {}};
        return {IniLine::Key, raw, trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
    }

    // Only a missing file reads as empty; any other failure to open or read it is kept.
    void load() {
        OwnedFile in(CreateFileA(name_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
        if (!in.open()) {
            DWORD err = GetLastError();
            if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND)
                loadError_ = err ? err : ERROR_READ_FAULT;
            return;
        }
        std::string data;
        char buf[8192];
        for (DWORD n = 0;;) {
            if (!ReadFile(in.handle, buf, sizeof buf, &n, nullptr)) {
                DWORD err = GetLastError();
                loadError_ = err ? err : ERROR_READ_FAULT;
                return;
            }
            if (n == 0)
                break;
            data.append(buf, n);
        }
        size_t i = 0;
        while (i < data.size()) {
            size_t j = data.find('\n', i);
            if (j == std::string::npos)
                j = data.size();
            std::string line = data.substr(i, j - i);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(parse(line));
            i = j + 1;
        }
    }

    // Makes a temporary beside the target, with a name no other write uses, and opens it for
    // writing; INVALID_HANDLE_VALUE when none can be made.
    static HANDLE new_temporary(const std::string &target, std::string &temp) {
        static std::atomic<unsigned> serial{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp = target + ".~" + std::to_string(::getpid()) + "-" +
                   std::to_string(serial.fetch_add(1));
            HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
                return h;
        }
        return INVALID_HANDLE_VALUE;
    }

    static bool write_atomically(const std::string &target, const std::string &content) {
        std::string temp;
        bool ok;
        DWORD err;
        {
            OwnedFile out(new_temporary(target, temp));
            if (!out.open())
                return false;
            DWORD written = 0;
            ok = content.empty() ||
                 (WriteFile(out.handle, content.data(), DWORD(content.size()), &written, nullptr) &&
                  written == content.size());
            err = GetLastError();
        }
        if (ok && MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        err = ok ? GetLastError() : err;
        DeleteFileA(temp.c_str());
        SetLastError(err);
        return false;
    }

    std::string name_;
    std::vector<IniLine> lines_;
    DWORD loadError_ = NO_ERROR;
};

// Runs one change of an ini file while no other write of this process changes it: reads the
// file, changes it and saves it. A file that exists but cannot be read fails the write and is
// left as it is.
template <class Change> BOOL change_ini_file(LPCSTR file, Change change) {
    std::string name = IniFile::file_name(file);
    std::lock_guard guard(IniWriteLocks::of(native_path(name)));
    IniFile ini(name.c_str());
    if (DWORD err = ini.load_error()) {
        SetLastError(err);
        return FALSE;
    }
    change(ini);
    return ini.save() ? TRUE : FALSE;
}

std::string unquote(const std::string &v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Copies one string: truncated to size - 1 characters and always terminated.
DWORD copy_string(const std::string &s, char *out, DWORD size) {
    if (!out || size == 0)
        return 0;
    DWORD n = std::min<DWORD>(DWORD(s.size()), size - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
    return n;
}

// Copies a list of strings, each terminated, with a final terminator; when it does not fit the
// list is cut and the result is size - 2, as the platform reports truncation.
DWORD copy_list(const std::vector<std::string> &items, char *out, DWORD size) {
    if (!out || size == 0)
        return 0;
    if (size == 1) {
        out[0] = 0;
        return 0;
    }
    DWORD pos = 0;
    for (const auto &item : items) {
        if (pos + item.size() + 2 > size) {
            DWORD room = size - 2 - pos;
            std::memcpy(out + pos, item.data(), std::min<size_t>(room, item.size()));
            out[size - 2] = 0;
            out[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(out + pos, item.c_str(), item.size() + 1);
        pos += DWORD(item.size()) + 1;
    }
    out[pos] = 0;
    return pos;
}

bool has_line_break(const char *s) {
    return s && std::strpbrk(s, "\r\n");
}

} // namespace
} // namespace tvx

using namespace tvx;

extern "C" {

TVX_EXPORT DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out,
                                                 DWORD size, LPCSTR file) {
    IniFile ini(file);
    if (!section)
        return copy_list(ini.section_names(), out, size);
    if (!key) {
        std::vector<std::string> names;
        for (const auto *l : ini.keys(section))
            names.push_back(l->name);
        return copy_list(names, out, size);
    }
    if (auto v = ini.value(section, key))
        return copy_string(unquote(*v), out, size);
    std::string d = def ? def : "";
    d.erase(d.find_last_not_of(' ') + 1); // the default loses its trailing blanks
    return copy_string(d, out, size);
}

TVX_EXPORT UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
    if (!section || !key)
        return UINT(def);
    IniFile ini(file);
    auto v = ini.value(section, key);
    if (!v)
        return UINT(def);
    std::string s = unquote(*v);
    const char *p = s.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint32_t n = 0;
    while (*p >= '0' && *p <= '9')
        n = n * 10u + uint32_t(*p++ - '0');
    return negative ? 0u - n : n;
}

TVX_EXPORT DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR out, DWORD size, LPCSTR file) {
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, out, size, file);
}

TVX_EXPORT DWORD WINAPI GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size,
                                                  LPCSTR file) {
    if (!section)
        return copy_list({}, out, size);
    IniFile ini(file);
    std::vector<std::string> entries;
    for (const auto *l : ini.keys(section))
        entries.push_back(l->name + "=" + l->value);
    return copy_list(entries, out, size);
}

TVX_EXPORT BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                                  LPCSTR file) {
    if (!section)
        return key || value ? (SetLastError(ERROR_INVALID_PARAMETER), FALSE) : TRUE;
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return change_ini_file(file, [&](IniFile &ini) {
        if (!key)
            ini.delete_section(section);
        else if (!value)
            ini.delete_key(section, key);
        else
            ini.set(trim(section), trim(key), value);
    });
}

TVX_EXPORT DWORD WINAPI GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out,
                                          DWORD size) {
    return GetPrivateProfileStringA(section, key, def, out, size, "win.ini");
}

TVX_EXPORT UINT WINAPI GetProfileIntA(LPCSTR section, LPCSTR key, INT def) {
    return GetPrivateProfileIntA(section, key, def, "win.ini");
}

TVX_EXPORT BOOL WINAPI WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, "win.ini");
}

} // extern "C"
