// The font catalogue stand-in: families listed in C:\FONTNAV\FONTNAV.INI, installed through the
// font set's AddFontResource and removed through RemoveFontResource, each change told to every
// top-level window.
#include <cstring>
#include <optional>
#include <string>

#include "fn3api/fn3api.h"
#include "win32/windows.h"

namespace {

constexpr const char *kFolder = "C:\\FONTNAV";
constexpr const char *kCatalogue = "C:\\FONTNAV\\FONTNAV.INI";

bool catalogue_exists() {
    DWORD attributes = GetFileAttributesA(kCatalogue);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool has_folder(const std::string &path) {
    return path.find_first_of("\\/:") != std::string::npos;
}

// The catalogue's entry of a family as "<type>,<file>", read into a type and a full path.
std::optional<FNFONTINFO> find_family(LPCSTR family, int type) {
    if (!family || !*family || !catalogue_exists())
        return std::nullopt;
    char entry[MAX_PATH + 16] = "";
    GetPrivateProfileStringA("Families", family, "", entry, sizeof entry, kCatalogue);
    const char *comma = std::strchr(entry, ',');
    if (!comma)
        return std::nullopt;
    FNFONTINFO info = {};
    // atoi stops at the comma. With type 2 asked for, "2, demo.ttf" gives C:\FONTNAV\demo.ttf; a
    // file that has a slash, backslash or colon is taken as written.
    info.type = std::atoi(entry);
    std::string file = comma + 1;
    while (!file.empty() && file.front() == ' ')
        file.erase(0, 1);
    if (file.empty() || info.type != type)
        return std::nullopt;
    std::string path = has_folder(file) ? file : std::string(kFolder) + "\\" + file;
    // Keeps a byte for the null that the copy below includes; a longer path is treated as not
    // found instead of being cut.
    if (path.size() >= sizeof info.filePath)
        return std::nullopt;
    std::memcpy(info.filePath, path.c_str(), path.size() + 1);
    return info;
}

void tell_windows() {
    // SendMessage waits, so the call returns only after the top-level windows have handled the
    // message.
    SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI fnGetCapabilities(void) {
    return catalogue_exists() ? 1 : 0;
}

// Returns 0 for success and 1 for failure, like the two calls below; on failure `info` is not
// written.
TVX_EXPORT int WINAPI fnGetFontInfo(LPCSTR family, int type, int, int, int, FNFONTINFO *info) {
    auto found = find_family(family, type);
    if (!found || !info)
        return 1;
    *info = *found;
    return 0;
}

TVX_EXPORT int WINAPI fnInstallFontFamily(LPCSTR family, int type, int, int) {
    auto found = find_family(family, type);
    // AddFontResourceA returns the number of fonts added, so 0 is failure; windows are told only
    // after a font was added.
    if (!found || AddFontResourceA(found->filePath) == 0)
        return 1;
    tell_windows();
    return 0;
}

TVX_EXPORT int WINAPI fnRemoveFontFamily(LPCSTR family, int type, int) {
    auto found = find_family(family, type);
    // The path is looked up again, so the catalogue entry must still name the file that was
    // installed for the removal to reach it.
    if (!found || !RemoveFontResourceA(found->filePath))
        return 1;
    tell_windows();
    return 0;
}

} // extern "C"
