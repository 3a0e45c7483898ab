// The platform root and the mapping of Windows paths onto native ones.
#include "tvxplat/root.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "kernel32_internal.h"
#include "tvxplat/ascii_case.h"

namespace tvx {
namespace {

// Maps drive-letter and backslash paths onto native folders below one root, which is chosen and
// laid out on first use. native_path picks a base folder (a drive's, C: for a rooted path, else
// the working directory) and resolve_components walks the rest down from it, matching each
// component against the disk without regard to case. windows_path goes back, for paths under the
// root's C: folder. The root string is shared state behind a lock; TvxSetRoot replaces it and
// raises a generation number, by which a caller can notice the change.
struct RootState {
    std::mutex lock;
    std::string root;
    std::atomic<uint32_t> generation{0};

    static RootState &the() {
        static RootState state;
        return state;
    }
};

// An empty variable counts as unset, so with neither set the root is /tmp/.local/share/tvx.
std::string default_root() {
    if (const char *env = std::getenv("TVX_ROOT"); env && *env)
        return env;
    const char *home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/tvx";
}

bool is_dir(const std::string &p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a dangling link still counts as existing and layout_root will
// not write through it.
bool exists(const std::string &p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

void make_dirs(const std::string &path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        // Each prefix ending at a slash is created in turn: "/a/b" makes "/a", then "/a/b". The
        // mkdir result is ignored because most prefixes already exist.
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            partial = path.substr(0, i);
            ::mkdir(partial.c_str(), 0755);
        }
    }
}

// Finds `name` in `folder` ignoring case; the exact name wins.
std::string match_component(const std::string &folder, const std::string &name) {
    if (name == "." || name == "..")
        return name;
    // Checking the exact spelling first saves a folder scan and settles the choice when two names
    // differ only in case.
    if (exists(folder + "/" + name))
        return name;
    DIR *dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return name;
    // A name not found on disk comes back as given, so a file about to be created keeps the
    // caller's spelling.
    std::string found = name;
    while (dirent *entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Appends the components of a relative path (either separator) to a native base folder.
std::string resolve_components(std::string base, const std::string &rest) {
    size_t i = 0;
    while (i < rest.size()) {
        size_t j = rest.find_first_of("\\/", i);
        if (j == std::string::npos)
            j = rest.size();
        std::string part = rest.substr(i, j - i);
        i = j + 1;
        // Leading and doubled separators give empty parts, which add nothing.
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            auto slash = base.find_last_of('/');
            // The parent is taken from the text alone, without consulting links, and stops at "/":
            // "/home" becomes "/", and "/" stays "/".
            base = slash == std::string::npos || slash == 0 ? "/" : base.substr(0, slash);
            continue;
        }
        part = match_component(base, part);
        // The base "/" is dropped before joining, so the result is "/usr" and not "//usr".
        base = (base == "/" ? "" : base) + "/" + part;
    }
    return base;
}

const char kWinIni[] = "[windows]\r\n"
                       "\r\n"
                       "[fonts]\r\n"
                       "\r\n"
                       "[TrueType]\r\n"
                       "\r\n"
                       "[FontSubstitutes]\r\n"
                       "Arial=Liberation Sans\r\n"
                       "Helvetica=Liberation Sans\r\n"
                       "Times New Roman=Liberation Serif\r\n"
                       "Times=Liberation Serif\r\n"
                       "Courier New=Liberation Mono\r\n"
                       "Courier=Liberation Mono\r\n";

// The installation skeleton: files the build lays out for a fresh root, in <lib>/../share/root
// next to the platform libraries.
std::string skeleton_folder() {
    // Looking up this function's own address yields the path of the library that holds it.
    Dl_info info{};
    ::dladdr(reinterpret_cast<const void *>(&skeleton_folder), &info);
    std::string lib = info.dli_fname ? info.dli_fname : "";
    auto slash = lib.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    std::string folder = lib.substr(0, slash);
    slash = folder.find_last_of('/');
    // For example, /opt/tvx/lib/x.so gives /opt/tvx/lib and then /opt/tvx/share/root. A path with
    // too few folders gives an empty string, and copy_skeleton then does nothing.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash) + "/share/root";
}

// Copies the skeleton's files that the root does not hold yet.
void copy_skeleton(const std::string &root) {
    std::string from = skeleton_folder();
    std::error_code ec;
    if (from.empty() || !std::filesystem::is_directory(from, ec))
        return;
    for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        auto target = std::filesystem::path(root) / std::filesystem::relative(it->path(), from, ec);
        if (it->is_directory(ec))
            std::filesystem::create_directories(target, ec);
        else if (!std::filesystem::exists(target, ec))
            std::filesystem::copy_file(it->path(), target, ec);
    }
}

} // namespace

// Adds only what is missing, so it can run on a partly filled root. Both callers hold the root's
// lock, which is not recursive: calling current_root or native_path from here would deadlock.
void layout_root(const std::string &root) {
    make_dirs(root + "/c/WINDOWS/FONTS");
    make_dirs(root + "/c/WINDOWS/SYSTEM32");
    make_dirs(root + "/c/WINDOWS/TEMP");
    make_dirs(root + "/c/Program Files");
    std::string winini = root + "/c/WINDOWS/win.ini";
    if (!exists(winini)) {
        std::ofstream out(winini, std::ios::binary);
        out << kWinIni;
    }
    // Comes after win.ini is written, so a skeleton's own win.ini does not replace the built-in
    // one.
    copy_skeleton(root);
}

const std::string &current_root() {
    auto &s = RootState::the();
    std::lock_guard guard(s.lock);
    // An empty string means no root has been chosen yet.
    if (s.root.empty()) {
        s.root = default_root();
        if (!is_dir(s.root + "/c/WINDOWS"))
            layout_root(s.root);
    }
    return s.root;
}

// Empty for a non-letter or a drive without a mount point. C: is tested first, so it always lies
// in the root.
std::string drive_folder(char letter) {
    letter = ascii::to_upper(letter);
    if (letter < 'A' || letter > 'Z')
        return {};
    if (letter == 'C')
        return current_root() + "/c";
    if (auto mount = drive_mount_point(letter); !mount.empty())
        return mount;
    return {};
}

std::string native_path(const std::string &path) {
    if (path.empty())
        return path;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        std::string base = drive_folder(path[0]);
        // An unmounted drive falls back to a folder in the root named by its lower-case letter,
        // such as <root>/d.
        if (base.empty())
            base = current_root() + "/" + ascii::to_lower(path[0]);
        // "C:docs" resolves like "C:\docs": no working directory is kept for each drive.
        return resolve_components(base, path.substr(2));
    }
    // A native absolute path passes unchanged, without case matching.
    if (path[0] == '/')
        return path;
    if (path[0] == '\\') // a rooted path without a drive is on C:
        return resolve_components(current_root() + "/c", path);
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return path;
    return resolve_components(cwd, path);
}

std::string windows_path(const std::string &native) {
    std::string c = current_root() + "/c";
    // The character after the prefix must be a slash, or "/r/cd" would pass as part of "/r/c".
    // With root /r, "/r/c/TEMP" becomes "C:\TEMP" and "/r/c" becomes "C:\".
    if (native.compare(0, c.size(), c) != 0 ||
        (native.size() > c.size() && native[c.size()] != '/'))
        return native;
    std::string rest = native.substr(c.size());
    for (auto &ch : rest)
        if (ch == '/')
            ch = '\\';
    return "C:" + (rest.empty() ? std::string("\\") : rest);
}

} // namespace tvx

extern "C" {

TVX_EXPORT void TvxSetRoot(const char *folder) {
    auto &s = tvx::RootState::the();
    {
        std::lock_guard guard(s.lock);
        s.root = folder && *folder ? folder : tvx::default_root();
        // Trailing slashes would break the prefix comparison in windows_path; a lone "/" is kept.
        while (s.root.size() > 1 && s.root.back() == '/')
            s.root.pop_back();
        if (!tvx::is_dir(s.root + "/c/WINDOWS"))
            tvx::layout_root(s.root);
    }
    // Raised only once the new root is in place, so whoever sees the new number also finds the new
    // root.
    ++s.generation;
}

// The pointer refers to the shared string, so it must not be kept across a call to TvxSetRoot.
TVX_EXPORT const char *TvxGetRoot(void) {
    return tvx::current_root().c_str();
}

// Counts calls of TvxSetRoot; choosing the default root on first use does not change it.
TVX_EXPORT uint32_t TvxRootGeneration(void) {
    return tvx::RootState::the().generation.load();
}

// Returns the full length without the terminator, so a result of size or more means the text was
// cut: "/tmp" with size 4 writes "/tm" and returns 4.
TVX_EXPORT size_t TvxNativePath(const char *path, char *out, size_t size) {
    std::string native = tvx::native_path(path ? path : "");
    if (out && size) {
        size_t n = std::min(native.size(), size - 1);
        std::memcpy(out, native.data(), n);
        out[n] = 0;
    }
    return native.size();
}

TVX_EXPORT UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    return tvx::copy_out_path("C:\\WINDOWS", buffer, size);
}

TVX_EXPORT UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
    return tvx::copy_out_path("C:\\WINDOWS\\SYSTEM32", buffer, size);
}

} // extern "C"
