// The suite's settings and folders, read from its settings file in the Windows folder. Every
// folder has a default under "C:\Program Files\Tavix" (fonts go to the Windows fonts folder), so
// a fresh installation needs no settings file; tests and installers override them there.
#include "settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tvxplat/utl_testing.h"
#include "tvxutl/ini.h"
#include "tvxutl/uimisc.h"
#include "win32/kernel32.h"

namespace tvx::utl {
namespace {

// Resolves the suite's folders and options from the settings file, with built-in defaults for
// whatever is unset. A folder request runs from its exported getter through suite_folder, which
// reads the setting, cleans it, creates the folder if needed and hands it to copy_path for the
// caller's buffer. The file names for fonts and help start from such a folder but can be replaced
// as a whole by their own setting. Nothing is cached here, so each call reads the settings anew.
constexpr const char *kSuiteFolder = "C:\\Program Files\\Tavix";

struct FolderDefault {
    const char *key;
    const char *path;
};

// Keys must match the names that the getters below pass to suite_folder; a key without an entry
// falls back to the suite folder itself.
const FolderDefault kFolderDefaults[] = {
    {"Programs", "C:\\Program Files\\Tavix\\Programs"},
    {"Config", "C:\\Program Files\\Tavix\\Config"},
    {"Custom", "C:\\Program Files\\Tavix\\Custom"},
    {"Data", "C:\\Program Files\\Tavix\\Data"},
    {"Fonts", "C:\\WINDOWS\\FONTS"},
};

std::string folder_default(const char *key) {
    for (const auto &d : kFolderDefaults)
        if (std::strcmp(d.key, key) == 0)
            return d.path;
    return kSuiteFolder;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

std::string setting(const char *section, const char *key, const std::string &fallback) {
    // One more than the longest accepted path, so that a longer value shows as too long.
    std::vector<char> value(kMaxPathChars + 2);
    // The returned count leaves out the terminator. With MAX_PATH at 260 the buffer has 261 bytes,
    // so a value of 300 characters arrives as 260, one over the accepted 259.
    DWORD n = GetPrivateProfileStringA(section, key, fallback.c_str(), value.data(),
                                       DWORD(value.size()), kSettingsFile);
    return std::string(value.data(), n);
}

int setting_int(const char *section, const char *key, int fallback) {
    return int(GetPrivateProfileIntA(section, key, fallback, kSettingsFile));
}

std::string clean_path(std::string path) {
    // "C:\Data\\" shrinks to "C:\Data", while "C:\" and a lone "\" stay, since without their
    // separator they would mean something else. Trailing separators are removed before the length
    // is judged, so they do not count against the limit.
    while (path.size() > 1 && is_separator(path.back()) && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path.size() > kMaxPathChars ? std::string() : path;
}

void make_folder(const std::string &folder) {
    // The loop runs one step past the last character so that the full path is handled like its
    // parents. For "C:\A\B" the prefixes are "C:", which is skipped as a drive, then "C:\A" and
    // "C:\A\B"; parents must come first because CreateDirectoryA makes only one level.
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i < folder.size() && !is_separator(folder[i]))
            continue;
        std::string prefix = folder.substr(0, i);
        if (prefix.empty() || prefix.back() == ':')
            continue;
        if (GetFileAttributesA(prefix.c_str()) == INVALID_FILE_ATTRIBUTES)
            CreateDirectoryA(prefix.c_str(), nullptr);
    }
}

// Asking for a folder can therefore create it on disk. A failed creation is not reported: the path
// is returned all the same.
std::string suite_folder(const char *key) {
    std::string folder = clean_path(setting("Folders", key, folder_default(key)));
    if (!folder.empty())
        make_folder(folder);
    return folder;
}

int copy_path(const std::string &path, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // A long path is cut to the buffer, not refused: a size of 10 yields at most 9 characters and
    // the terminator. The result counts what was copied, not what was needed.
    size_t n = std::min({path.size(), size_t(size - 1), kMaxPathChars});
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return int(n);
}

std::string join(const std::string &folder, const std::string &name) {
    // An empty folder adds no separator, because "\name" would point to the root. An empty name
    // leaves the folder with a trailing separator.
    if (folder.empty())
        return name;
    return is_separator(folder.back()) ? folder + name : folder + "\\" + name;
}

} // namespace tvx::utl

using namespace tvx::utl;

extern "C" {

TVX_EXPORT int WINAPI INIGetProgramsDir(LPSTR buffer, int size) {
    return copy_path(suite_folder("Programs"), buffer, size);
}

TVX_EXPORT int WINAPI INIGetConfigDir(LPSTR buffer, int size) {
    return copy_path(suite_folder("Config"), buffer, size);
}

TVX_EXPORT int WINAPI INIGetCustomDir(LPSTR buffer, int size) {
    return copy_path(suite_folder("Custom"), buffer, size);
}

TVX_EXPORT int WINAPI INIGetDataDir(LPSTR buffer, int size) {
    return copy_path(suite_folder("Data"), buffer, size);
}

TVX_EXPORT int WINAPI INIGetFontsDir(LPSTR buffer, int size) {
    return copy_path(suite_folder("Fonts"), buffer, size);
}

// Reports the font ini only when it exists; otherwise the buffer is emptied and 0 returned. The
// Config folder is resolved, and made if missing, even when the FontIni setting names a file
// elsewhere.
TVX_EXPORT int WINAPI INIGetFntIniFile(LPSTR buffer, int size) {
    std::string config = suite_folder("Config");
    std::string file = clean_path(setting("Files", "FontIni", join(config, "TVXFONT.INI")));
    if (file.empty() || GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        copy_path(std::string(), buffer, size);
        return 0;
    }
    return copy_path(file, buffer, size);
}

// Unlike the font ini, the help file is not looked for on disk, so the name returned may be of a
// file that does not exist.
TVX_EXPORT int WINAPI UTLGetHelpFileName(LPSTR buffer, int size) {
    std::string programs = suite_folder("Programs");
    return copy_path(clean_path(setting("Files", "Help", join(programs, "TAVIX10.HLP"))), buffer,
                     size);
}

TVX_EXPORT int WINAPI INIGet3DLook(void) {
    return setting_int("Settings", "3DLook", 1);
}

// The caller chooses the fallback here, where the two neighbouring options fall back to 1.
TVX_EXPORT int WINAPI INIGetUseColorExtTextOut(int defaultValue) {
    return setting_int("Settings", "UseColorExtTextOut", defaultValue);
}

TVX_EXPORT int WINAPI INIGetScanCloseDlgFlag(void) {
    return setting_int("Settings", "ScanCloseDlg", 1);
}

} // extern "C"
