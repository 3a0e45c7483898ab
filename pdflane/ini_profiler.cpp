// The settings' ini file through the platform's private-profile functions.
#include "pdflane/ini_profiler.h"

#include <string>
#include <string_view>
#include <vector>

#include "pdflane/real_text.h"
#include "tvxplat/ascii_case.h"
#include "win32/kernel32.h"

// Wraps the platform's private-profile calls behind one gate. Open tests a file by writing to it
// and only then stores its path, and the other methods pass that stored path to the platform and
// return 0 before touching the file while nothing is open.
IMPLEMENT_DYNAMIC(WPDFINIProfiler, CObject)

namespace {

constexpr LPCSTR kProbe = "WPDFINIProfiler"; // section, key and value of the writability probe
constexpr DWORD kSectionListStart = 16384;   // the first buffer for the section names
constexpr int kRealDigits = 15;              // significant digits of a real in the file

// Every section name of the file, in file order. The buffer grows until the list fits: the
// platform answers size - 2 when it had to cut it.
std::vector<std::string> section_names(LPCSTR file) {
    std::vector<char> buffer(kSectionListStart);
    for (;;) {
        DWORD size = DWORD(buffer.size());
        DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), size, file);
        // A list that exactly fills size - 2 looks the same as a cut one, so it costs one more
        // round and is still right. With 16384 bytes an answer of 16382 leads to a second try with
        // 32768.
        if (length + 2 != size)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> names;
    // The list is a run of terminated names closed by an empty one. The step uses the name just
    // stored: for "A", "BC" it moves 2 and then 3 characters and stops at the closing zero. A file
    // without sections gives an empty vector.
    for (const char *name = buffer.data(); *name; name += names.back().size() + 1)
        names.emplace_back(name);
    return names;
}

bool begins_with_ignoring_case(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() &&
           tvx::ascii::iequals(name.substr(0, prefix.size()), prefix);
}

} // namespace

int WPDFINIProfiler::Open(LPCSTR file) {
    if (!file || !*file)
        return 0;
    if (!WritePrivateProfileStringA(kProbe, kProbe, kProbe, file))
        return 0;
    // A null key makes the platform delete the whole section, so the probe leaves no entry behind.
    if (!WritePrivateProfileStringA(kProbe, nullptr, nullptr, file))
        return 0;
    // Path and flag change only after both probe writes, so a failed second Open keeps the earlier
    // file in use. Pass a full path: the platform looks for a bare file name in the Windows
    // directory.
    path = file;
    open = 1;
    return 1;
}

int WPDFINIProfiler::EnumSections(LPCSTR prefix, int keepPrefix, CStringList &list) const {
    if (!IsOpen())
        return 0;
    std::string_view wanted = prefix ? prefix : "";
    for (const std::string &name : section_names(path)) {
        // Without a prefix `keepPrefix` makes no difference. With prefix "Style" and `keepPrefix`
        // 0, section "StyleWeb" is listed as "Web", and a section called just "Style" as an empty
        // string.
        if (wanted.empty())
            list.AddTail(name.c_str());
        else if (begins_with_ignoring_case(name, wanted))
            list.AddTail(keepPrefix ? name.c_str() : name.c_str() + wanted.size());
    }
    return 1;
}

// The default arrives by value, so `out` may point at the very variable that supplied it. `*out`
// stays untouched when the profiler is not open.
int WPDFINIProfiler::ReadInt(LPCSTR section, LPCSTR key, int defaultValue, int *out) const {
    if (!IsOpen())
        return 0;
    *out = int(GetPrivateProfileIntA(section, key, defaultValue, path));
    return 1;
}

int WPDFINIProfiler::WriteInt(LPCSTR section, LPCSTR key, int value) const {
    if (!IsOpen())
        return 0;
    return WritePrivateProfileStringA(section, key, std::to_string(value).c_str(), path);
}

int WPDFINIProfiler::WriteDouble(LPCSTR section, LPCSTR key, double value) const {
    if (!IsOpen())
        return 0;
    std::string text = pdflane::gcvt_text(value, kRealDigits);
    return WritePrivateProfileStringA(section, key, text.c_str(), path);
}

int WPDFINIProfiler::ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int size, int *lengthOut) const {
    if (!IsOpen())
        return 0;
    // Text that does not fit is cut to size - 1 characters and the method still returns 1, so a
    // length of size - 1 is the only hint of a cut.
    DWORD length = GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buffer,
                                            DWORD(size), path);
    if (lengthOut)
        *lengthOut = int(length);
    return 1;
}

int WPDFINIProfiler::WriteString(LPCSTR section, LPCSTR key, LPCSTR text) const {
    if (!IsOpen())
        return 0;
    // A null text makes the platform delete the key, and a null key the whole section. To store an
    // empty value, pass an empty string.
    return WritePrivateProfileStringA(section, key, text, path);
}
