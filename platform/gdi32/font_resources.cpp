// Font resources added at run time: AddFontResourceA and RemoveFontResourceA over the font
// store, and CreateScalableFontResourceA, whose resource file names the TrueType file it stands
// for. (The WM_FONTCHANGE broadcast is the caller's.)
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "tvxplat/fontstore.h"
#include "tvxplat/root.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"

namespace tvx::gdi {
namespace {

constexpr char kResourceMagic[] = "TVXFOT1";

bool exists(const std::string &native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A bare file name is looked for in the fonts folder, the system folder and the current folder.
std::string locate(const std::string &file) {
    if (file.find_first_of(":\\/") != std::string::npos)
        return tvx::native_path(file);
    for (const char *folder : {"C:\\WINDOWS\\FONTS\\", "C:\\WINDOWS\\SYSTEM32\\"}) {
        std::string candidate = tvx::native_path(folder + file);
        if (exists(candidate))
            return candidate;
    }
    return tvx::native_path(file);
}

// The font file a resource file stands for; the file itself when it is no resource file.
std::string font_file_of(const std::string &native) {
    std::ifstream in(native, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line.compare(0, sizeof kResourceMagic - 1, kResourceMagic) != 0)
        return native;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 5, "font=") == 0)
            return tvx::native_path(line.substr(5));
    }
    return {};
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT int WINAPI AddFontResourceA(LPCSTR file) {
    if (!file || !*file)
        return 0;
    std::string font = font_file_of(locate(file));
    if (font.empty())
        return 0;
    return tvx::fonts::FontStore::the().add_resource(font);
}

TVX_EXPORT BOOL WINAPI RemoveFontResourceA(LPCSTR file) {
    if (!file || !*file)
        return FALSE;
    std::string font = font_file_of(locate(file));
    return !font.empty() && tvx::fonts::FontStore::the().remove_resource(font);
}

TVX_EXPORT BOOL WINAPI CreateScalableFontResourceA(DWORD hidden, LPCSTR resourceFile,
                                                   LPCSTR fontFile, LPCSTR currentPath) {
    if (!resourceFile || !*resourceFile || !fontFile || !*fontFile)
        return FALSE;
    std::string font = fontFile;
    if (currentPath && *currentPath) {
        font = currentPath;
        if (font.back() != '\\' && font.back() != '/')
            font += '\\';
        font += fontFile;
    }
    std::string native = tvx::native_path(font);
    auto faces = tvx::fonts::FontStore::the().parse_file(native);
    if (faces.empty() || faces.front()->format != tvx::fonts::OutlineFormat::TrueType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::ostringstream text;
    text << kResourceMagic << "\r\nhidden=" << (hidden ? 1 : 0) << "\r\nfont=" << font << "\r\n";
    std::string bytes = text.str();
    HANDLE out = CreateFileA(resourceFile, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(out);
    if (!ok)
        DeleteFileA(resourceFile);
    return ok;
}

} // extern "C"
