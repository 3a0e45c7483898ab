// Font test support: the fontconfig root setting, font installation, the older platform.
#include "tvxplat/font_testing.h"

#include <filesystem>
#include <fstream>

#include "tvxplat/fontstore.h"
#include "tvxplat/platform_version.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx::testing {

void use_fontconfig(bool on) {
    std::string settings = std::string(TvxGetRoot()) + "/platform.ini";
    WritePrivateProfileStringA("fonts", "fontconfig", on ? "1" : "0", settings.c_str());
    fonts::FontStore::the().reload();
}

std::string install_font(const std::string &fileName, const std::vector<uint8_t> &bytes) {
    std::string folder = tvx::native_path("C:\\WINDOWS\\FONTS");
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    fonts::FontStore::the().reload();
    return path;
}

void use_older_platform(bool on) {
    TvxSetOlderPlatform(on ? TRUE : FALSE);
}

} // namespace tvx::testing
