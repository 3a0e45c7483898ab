// Entries of the font ini: the version-2.0 font map and the PostScript resident fonts.
#include <vector>

#include "settings.h"
#include "tvxutl/ini.h"
#include "win32/kernel32.h"

namespace {

int read_entry(const char *section, LPCSTR iniFile, LPCSTR key, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (!key || !*key)
        return 0;
    std::string file;
    if (iniFile) {
        file = iniFile;
    } else {
        std::vector<char> found(MAX_PATH);
        if (!INIGetFntIniFile(found.data(), int(found.size())))
            return 0;
        file = found.data();
    }
    return int(GetPrivateProfileStringA(section, key, "", buffer, DWORD(size), file.c_str()));
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI FNTINIGetEntryFontMapV20(LPCSTR iniFile, LPCSTR key, LPSTR buffer, int size) {
    return read_entry("FontMapV20", iniFile, key, buffer, size);
}

TVX_EXPORT int WINAPI FNTINIGetEntryPSResidentFonts(LPCSTR iniFile, LPCSTR key, LPSTR buffer,
                                                    int size) {
    return read_entry("PSResidentFonts", iniFile, key, buffer, size);
}

} // extern "C"
