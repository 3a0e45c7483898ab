// The sources of the font set: the fonts folder of the platform root and fontconfig's list.
#include "font_sources.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fontconfig/fontconfig.h>

#include "regular_file.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx::fonts {
namespace {

// Gathers candidate font files as native paths from two places, the root's fonts folder and
// fontconfig, and filters both by file extension. The folder is listed again on each call, while
// fontconfig's answer is computed once and kept for the process. Whether that second list is
// wanted is a separate question, answered from the root's settings; the function that returns the
// list does not check it.
bool is_font_file_name(const char *name) {
    static const char *const kExtensions[] = {".ttf", ".ttc", ".otf", ".t1", ".pfb", ".pfa"};
    size_t n = std::strlen(name);
    for (const char *ext : kExtensions) {
        size_t e = std::strlen(ext);
        // The name must be longer than the extension, so a bare ".ttf" is refused.
        if (n > e && ::strcasecmp(name + n - e, ext) == 0)
            return true;
    }
    return false;
}

// Folders that belong to the user rather than to the machine.
std::vector<std::string> private_folders() {
    // The slash added at the end keeps the match to whole folder names: with HOME=/home/u,
    // /home/u/a.ttf is private and /home/u2/a.ttf is not. Unset, empty or relative values add
    // nothing.
    std::vector<std::string> folders;
    for (const char *var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        if (const char *value = std::getenv(var); value && *value && value[0] == '/')
            folders.push_back(std::string(value) + "/");
    return folders;
}

std::vector<std::string> query_fontconfig() {
    std::vector<std::string> files;
    FcConfig *config = FcInitLoadConfigAndFonts();
    if (!config)
        return files;
    // An empty pattern matches every font, and the object set limits the answer to file names.
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, static_cast<char *>(nullptr));
    FcFontSet *set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    auto excluded = private_folders();
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        // The string belongs to the font set, so it is copied before the set is destroyed below.
        std::string path = reinterpret_cast<const char *>(file);
        bool private_file = std::any_of(excluded.begin(), excluded.end(), [&](const auto &f) {
            return path.compare(0, f.size(), f) == 0;
        });
        if (!private_file && is_font_file_name(path.c_str()))
            files.push_back(path);
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

} // namespace

std::vector<std::string> fonts_folder_files() {
    std::string folder = tvx::native_path("C:\\WINDOWS\\FONTS");
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent *entry = ::readdir(dir))
        if (entry->d_name[0] != '.' && is_font_file_name(entry->d_name))
            names.push_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    std::vector<std::string> files;
    // A folder named like a font passes the extension test and is dropped here.
    for (const auto &name : names)
        if (std::string path = folder + "/" + name; is_regular_file(path))
            files.push_back(path);
    return files;
}

bool fontconfig_enabled() {
    std::string settings = std::string(TvxGetRoot()) + "/platform.ini";
    return GetPrivateProfileIntA("fonts", "fontconfig", 1, settings.c_str()) != 0;
}

const std::vector<std::string> &fontconfig_files() {
    static std::once_flag once;
    static std::vector<std::string> files;
    std::call_once(once, [] { files = query_fontconfig(); });
    return files;
}

} // namespace tvx::fonts
