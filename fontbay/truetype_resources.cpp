// TrueType installation: win.ini's TrueType switch, the resource (.fot) and font (.ttf) file
// names of a face, and registering a font file with its resource file.
#include <cstdio>
#include <string>

#include "fontbay/truetype_exports.h"
#include "tvxutl/ini.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

// Looks a face up in win.ini's [fonts] section and either reads back the two files of an installed
// font or proposes unused names for a new one; separately, it writes a resource file and registers
// it. Both paths build their key with fonts_key, so an entry written at registration is found by a
// later lookup. Nothing is kept in memory between calls: win.ini and the file system hold all the
// state. Proposing names creates no file, so registration is a separate, later call.
constexpr int kPathSize = 260;
constexpr size_t kBaseNameLength = 20;
constexpr int kNumberedNames = 100; // 00 to 99
constexpr WORD kFontFileResourceType = 204;
constexpr WORD kFontFileResourceId = 1;

// These values are returned to the caller unchanged, so their numbers are part of the export's
// contract.
enum NamesResult : int {
    kNewNamesProposed = 0,
    kNoFolder = 1,
    kInstalled = 2,
    kUnreadableOrTaken = 3,
};

std::string fonts_key(LPCSTR faceName) {
    return std::string(faceName) + " (TrueType)";
}

// Copies a path into a caller's buffer of kPathSize characters; false when it does not fit.
bool put_path(LPSTR out, const std::string &path) {
    // The terminator needs a byte too, so the longest path accepted is 259 characters.
    if (path.size() >= size_t(kPathSize))
        return false;
    path.copy(out, path.size());
    // std::string::copy writes no terminator.
    out[path.size()] = 0;
    return true;
}

std::string upper(std::string s) {
    CharUpperBuffA(s.data(), DWORD(s.size()));
    return s;
}

std::string system_folder() {
    char folder[kPathSize] = {};
    UINT n = GetSystemDirectoryA(folder, kPathSize);
    // A failed call gives 0 and a too small buffer gives the size needed; both end as an empty
    // string.
    return n > 0 && n < UINT(kPathSize) ? std::string(folder, n) : std::string();
}

// A bare file name lives in the system folder.
std::string in_system_folder_unless_qualified(const std::string &name) {
    // A name with a backslash comes back unchanged, while a bare one is also upper-cased.
    if (name.find('\\') != std::string::npos)
        return name;
    return upper(system_folder() + "\\" + name);
}

bool exists(const std::string &path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The face name without blanks and dots, at most 20 characters.
std::string base_name(LPCSTR faceName) {
    std::string base;
    // The limit counts kept characters only: "Times New Roman" becomes "TimesNewRoman".
    for (const char *c = faceName; *c && base.size() < kBaseNameLength; ++c)
        if (*c != ' ' && *c != '.')
            base += *c;
    return base;
}

// `folder\base.ext`, or while that is taken `folder\<base cut to cut>NN.ext`; empty when every
// name is taken.
std::string free_name(const std::string &folder, const std::string &base, size_t cut,
                      const char *ext) {
    std::string name = folder + "\\" + base + ext;
    // The plain name is tried first, then 00 upwards: Arial.ttf, Arial00.ttf, Arial01.ttf. The
    // loop can end with 99 just built and untested, hence the last check below.
    for (int n = 0; exists(name) && n < kNumberedNames; ++n) {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", n);
        name = folder + "\\" + base.substr(0, cut) + number + ext;
    }
    return exists(name) ? std::string() : name;
}

// The font file named by a resource file's string resource; empty when it cannot be read.
std::string font_file_of_resource(const std::string &fotPath) {
    HMODULE module = LoadLibraryExA(fotPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Null and values up to 32 both count as a failed load.
    if (reinterpret_cast<UINT_PTR>(module) <= 32)
        return {};
    std::string file;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kFontFileResourceId),
                                MAKEINTRESOURCEA(kFontFileResourceType));
    if (const char *text = found ? static_cast<const char *>(LockResource(LoadResource(module, found)))
                                 : nullptr) {
        DWORD size = SizeofResource(module, found);
        // The text lies inside the loaded module, so it is copied before FreeLibrary, then cut at
        // its first null.
        file.assign(text, size);
        file.resize(file.find('\0') == std::string::npos ? file.size() : file.find('\0'));
    }
    FreeLibrary(module);
    return file;
}

int installed_names(const std::string &registered, LPSTR fotPath, LPSTR ttfPath) {
    std::string fot = in_system_folder_unless_qualified(registered);
    // fotPath is filled before the resource is read, so it can be set even when the result is 3.
    if (!put_path(fotPath, fot))
        return kUnreadableOrTaken;
    std::string ttf = font_file_of_resource(fot);
    if (ttf.empty() || !put_path(ttfPath, in_system_folder_unless_qualified(ttf)))
        return kUnreadableOrTaken;
    return kInstalled;
}

int proposed_names(LPCSTR faceName, LPSTR fotPath, LPSTR ttfPath) {
    char fonts[256] = {};
    if (INIGetFontsDir(fonts, sizeof fonts) <= 0)
        return kNoFolder;
    std::string base = base_name(faceName);
    // A 20-character base loses its last character when numbered, giving 19 + 2 = 21 before the
    // extension; shorter bases stay whole.
    std::string ttf = free_name(fonts, base, kBaseNameLength - 1, ".ttf");
    if (ttf.empty() || !put_path(ttfPath, ttf))
        return kUnreadableOrTaken;
    std::string system = system_folder();
    if (system.empty())
        return kNoFolder;
    std::string fot = free_name(upper(system), upper(base), kBaseNameLength, ".FOT");
    if (fot.empty() || !put_path(fotPath, fot))
        return kUnreadableOrTaken;
    return kNewNamesProposed;
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI XFMIsTrueTypeEnabled(void) {
    return int(GetProfileIntA("TrueType", "TTEnable", 1));
}

TVX_EXPORT int WINAPI XFMGetTTFResourceFileNames(LPCSTR faceName, LPSTR fotPath, LPSTR ttfPath) {
    if (!faceName || !fotPath || !ttfPath)
        return kUnreadableOrTaken;
    std::string key = fonts_key(faceName);
    char registered[kPathSize] = {};
    GetProfileStringA("fonts", key.c_str(), "", registered, kPathSize);
    // A missing entry and an empty one both lead to new names.
    if (registered[0])
        return installed_names(registered, fotPath, ttfPath);
    return proposed_names(faceName, fotPath, ttfPath);
}

TVX_EXPORT int WINAPI XFMChangeTTFResource(int alreadyRegistered, int hidden, LPCSTR faceName,
                                           LPCSTR fotPath, LPCSTR ttfFile, LPCSTR ttfPath) {
    if (!faceName || !fotPath)
        return 0;
    std::string key = fonts_key(faceName);
    // The suffix takes 11 characters, so a face name of up to 248 passes.
    if (key.size() >= size_t(kPathSize))
        return 0;
    bool ok = CreateScalableFontResourceA(DWORD(hidden), fotPath, ttfFile, ttfPath) != FALSE;
    // The call stands left of `&& ok`, here and below, so each step runs even after an earlier one
    // failed.
    if (!alreadyRegistered)
        ok = WriteProfileStringA("fonts", key.c_str(), fotPath) && ok;
    ok = AddFontResourceA(fotPath) > 0 && ok;
    SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    return ok ? 1 : 0;
}

} // extern "C"
