// Path helpers: joining, splitting, trailing separators, and the system's special folders.
#include <cstring>
#include <string>

#include "settings.h"
#include "tvxutl/utlstr.h"

namespace {

// Builds, splits and completes path strings in caller-supplied buffers, and looks up special
// folders by number. Results that do not fit are refused when joining or splitting, leaving empty
// strings, while the folder lookup shortens them through copy_path. Both slash kinds count as
// separators on input, and a backslash is the one written. The folder lookup goes through the
// settings file first, so its table holds only defaults.
bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Copies a part into an optional buffer; false when it does not fit.
bool put_part(const std::string &part, LPSTR buffer, int size) {
    if (!buffer)
        return true;
    // The terminator needs its own byte: a part of 4 characters fits a size of 5 but not of 4.
    if (size <= 0 || part.size() >= size_t(size))
        return false;
    std::memcpy(buffer, part.c_str(), part.size() + 1);
    return true;
}

void clear(LPSTR buffer, int size) {
    if (buffer && size > 0)
        buffer[0] = '\0';
}

// `number` is both what callers ask for and, written in decimal, the key in the settings file;
// `path` is used when that key is unset.
struct SpecialFolder {
    int number;
    const char *path;
};

const SpecialFolder kSpecialFolders[] = {
    {UTL_FOLDER_PERSONAL, "C:\\Documents and Settings\\User\\My Documents"},
    {UTL_FOLDER_FONTS, "C:\\WINDOWS\\FONTS"},
    {UTL_FOLDER_WINDOWS, "C:\\WINDOWS"},
    {UTL_FOLDER_SYSTEM, "C:\\WINDOWS\\SYSTEM32"},
    {UTL_FOLDER_PROGRAM_FILES, "C:\\Program Files"},
};

} // namespace

extern "C" {

TVX_EXPORT int WINAPI UTLMakePathName(LPSTR out, int size, LPCSTR folder, LPCSTR name) {
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    std::string path = tvx::utl::join(folder ? folder : "", name ? name : "");
    // Refuses instead of cutting, since a shortened path would name something else. The first test
    // leaves room for the terminator.
    if (path.size() >= size_t(size) || path.size() > tvx::utl::kMaxPathChars)
        return 0;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return int(path.size());
}

TVX_EXPORT BOOL WINAPI UTLSplitPath(LPCSTR path, LPSTR folder, int folderSize, LPSTR name,
                                    int nameSize) {
    clear(folder, folderSize);
    clear(name, nameSize);
    if (!path)
        return FALSE;
    std::string p = path;
    // A colon also ends the folder part, so "C:file.txt" gives "C:" and "file.txt". Without any of
    // the three characters the whole text is the name and the folder is empty.
    size_t cut = p.find_last_of("\\/:");
    std::string head, tail;
    if (cut == std::string::npos) {
        tail = p;
    } else {
        tail = p.substr(cut + 1);
        head = p.substr(0, cut + 1);
        // The folder loses its separator unless it is a drive root or the root itself.
        bool root = head.size() == 1 || (head.size() == 3 && head[1] == ':');
        // "C:\docs\a.txt" has the head "C:\docs\", which becomes "C:\docs"; "C:\a.txt" keeps
        // "C:\", because "C:" alone would mean the drive's current folder.
        if (is_separator(head.back()) && !root)
            head.pop_back();
    }
    // The folder may already be written when the name turns out too long, so both buffers are
    // emptied again: callers get both parts or neither. A null buffer counts as a part not asked
    // for.
    if (!put_part(head, folder, folderSize) || !put_part(tail, name, nameSize)) {
        clear(folder, folderSize);
        clear(name, nameSize);
        return FALSE;
    }
    return TRUE;
}

TVX_EXPORT BOOL WINAPI UTLAddSlashToEndOfString(LPSTR s, int size) {
    if (!s || size <= 0)
        return FALSE;
    size_t n = strnlen(s, size_t(size));
    // A length equal to the size means that no terminator was found inside the buffer. An empty
    // string is refused too, as a lone backslash would turn it into the root.
    if (n == 0 || n >= size_t(size))
        return FALSE;
    if (is_separator(s[n - 1]))
        return TRUE;
    // The slash and the terminator need n + 2 bytes: "C:\a" has 4 characters and needs a size of
    // 6.
    if (n + 1 >= size_t(size))
        return FALSE;
    s[n] = '\\';
    s[n + 1] = '\0';
    return TRUE;
}

// The result points into `s` itself, not into a copy, and is null when the character does not
// occur.
TVX_EXPORT LPSTR WINAPI UTL_fstrrchr(LPCSTR s, int c) {
    return s ? const_cast<LPSTR>(std::strrchr(s, char(c))) : nullptr;
}

TVX_EXPORT int WINAPI UTLGetSpecialFolder(int number, LPSTR buffer, int size) {
    for (const auto &f : kSpecialFolders) {
        if (f.number != number)
            continue;
        std::string key = std::to_string(number);
        std::string folder =
            tvx::utl::clean_path(tvx::utl::setting("SpecialFolders", key.c_str(), f.path));
        // An empty setting, or one that is too long, comes back empty from clean_path; no folder
        // is made then and the call returns 0.
        if (!folder.empty())
            tvx::utl::make_folder(folder);
        return tvx::utl::copy_path(folder, buffer, size);
    }
    // An unknown number still empties the caller's buffer, so no old text is taken for a path.
    tvx::utl::copy_path(std::string(), buffer, size);
    return 0;
}

} // extern "C"
