// Font resources added at run time: AddFontResourceA and RemoveFontResourceA over the font
// store, and CreateScalableFontResourceA, whose resource file (a resource-only module) names the
// TrueType file it stands for in its string resource of type 204, id 1. (The WM_FONTCHANGE
// broadcast is the caller's.)
#include <string>
#include <sys/stat.h>

#include "tvxplat/fontstore.h"
#include "tvxplat/resource_module.h"
#include "tvxplat/root.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"

namespace tvx::gdi {
namespace {

constexpr WORD kFontFileResourceType = 204;
constexpr WORD kFontFileResourceId = 1;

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

// The font file a resource file stands for; the file itself when it is no resource file, empty
// when the resource file names none.
std::string font_file_of(const std::string &native) {
    HMODULE module = LoadLibraryExA(native.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return GetLastError() == ERROR_BAD_EXE_FORMAT ? native : std::string();
    std::string font;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kFontFileResourceId),
                                MAKEINTRESOURCEA(kFontFileResourceType));
    if (found) {
        const char *text = static_cast<const char *>(LockResource(LoadResource(module, found)));
        font.assign(text, SizeofResource(module, found));
        font.resize(font.find('\0') == std::string::npos ? font.size() : font.find('\0'));
    }
    FreeLibrary(module);
    return font.empty() ? font : locate(font);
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
    auto faces = tvx::fonts::FontStore::the().parse_file(locate(font));
    if (faces.empty() || faces.front()->format != tvx::fonts::OutlineFormat::TrueType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<uint8_t> path(font.begin(), font.end());
    path.push_back(0);
    std::vector<uint8_t> bytes =
        tvx::write_resource_module({{kFontFileResourceType, kFontFileResourceId, path}});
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
