// Find-first/next over a folder with Windows' case-insensitive wildcards (* and ?).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "handles.h"
#include "kernel32_internal.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/root.h"
#include "tvxplat/wildcard.h"
#include "win32/kernel32.h"

namespace tvx {

// Matches without recursion by remembering only the latest star. FindFirstFileA runs it on each
// folder entry, with the part of its pattern after the last separator. Letters compare without
// case, and ? stands for exactly one character.
bool wildcard_match(const char *pattern, const char *name) {
    // "*.*" and "*" match every name, with or without a dot.
    if (std::strcmp(pattern, "*.*") == 0 || std::strcmp(pattern, "*") == 0)
        return true;
    const char *star = nullptr, *resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || ascii::to_lower(*pattern) == ascii::to_lower(*name)) {
            ++pattern;
            ++name;
        } else if (star) {
            // Mismatch after a star: the star takes one more character and matching restarts
            // behind it. For *ab on aab, b fails against the second a, so the star takes the first
            // a and ab fits the rest.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    // A trailing ".*" or "." also matches a name without an extension.
    if (std::strcmp(pattern, ".*") == 0 || std::strcmp(pattern, ".") == 0)
        return true;
    return *pattern == 0;
}

namespace {

// A snapshot of the matching names, taken when the search starts. FindNextFileA only moves next
// along it, so files added later do not appear.
struct FindSearch : KernelObject {
    std::string folder;
    std::vector<std::string> names;
    size_t next = 0;
};

void fill(const std::string &folder, const std::string &name, WIN32_FIND_DATAA *data) {
    std::memset(data, 0, sizeof *data);
    // Zeroed because a name can vanish between the listing and this call. Such an entry is still
    // reported, with size 0.
    struct stat st{};
    ::stat((folder + "/" + name).c_str(), &st);
    data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    uint64_t size = uint64_t(st.st_size);
    data->nFileSizeHigh = DWORD(size >> 32);
    data->nFileSizeLow = DWORD(size);
    // FILETIME counts 100 ns from 1601.
    uint64_t t = (uint64_t(st.st_mtime) + 11644473600ull) * 10000000ull;
    // An st_mtime of 0, the start of 1970, gives t = 116444736000000000, split here into low and
    // high halves.
    data->ftLastWriteTime = {DWORD(t), DWORD(t >> 32)};
    data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime;
    // The memset above supplies the terminator when a name fills all MAX_PATH - 1 characters.
    std::strncpy(data->cFileName, name.c_str(), MAX_PATH - 1);
}

} // namespace
} // namespace tvx

using namespace tvx;

extern "C" {

TVX_EXPORT HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string p = pattern;
    size_t cut = p.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? "." : p.substr(0, cut + 1);
    std::string mask = cut == std::string::npos ? p : p.substr(cut + 1);
    if (folder.size() == 2 && folder[1] == ':')
        folder += '\\';
    std::string native = native_path(folder);
    DIR *dir = ::opendir(native.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<FindSearch>();
    search->folder = native;
    while (dirent *entry = ::readdir(dir))
        if (wildcard_match(mask.c_str(), entry->d_name))
            search->names.push_back(entry->d_name);
    ::closedir(dir);
    // readdir promises no order; sorting makes results repeatable. It goes by byte value, so B
    // comes before a.
    std::sort(search->names.begin(), search->names.end());
    // No match gives an error and no handle, so there is nothing to close.
    if (search->names.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    fill(native, search->names[0], data);
    // Name 0 has just been delivered, so FindNextFileA goes on with name 1.
    search->next = 1;
    return HandleTable::the().add(search);
}

TVX_EXPORT BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    auto search = HandleTable::the().get_as<FindSearch>(find);
    if (!search || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next >= search->names.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    fill(search->folder, search->names[search->next++], data);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI FindClose(HANDLE find) {
    // Checks the kind first, so that a file handle passed here by mistake is not closed.
    if (!HandleTable::the().get_as<FindSearch>(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return HandleTable::the().close(find);
}

} // extern "C"
