// Free space of a file's folder, through GetDiskFreeSpaceExA when kernel32 offers it, and the
// file error messages shown in a box owned by the thread's main window.
#include "hrefbox/disk_utils.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "mfc/afxwnd.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

// Answers how much room a file's folder has and tells the user about file errors. The space query
// prefers the 64-bit call, found at run time, and otherwise multiplies the cluster figures of the
// older one. Error codes are turned into text that ends up in ShowErrorBox, which needs a main
// window to show anything.
typedef BOOL(WINAPI *GetDiskFreeSpaceExProc)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER,
                                             PULARGE_INTEGER);

// The folder part of a path, up to and with its last backslash, slash or colon.
std::string folder_of(const char *path) {
    std::string folder = path;
    size_t cut = folder.find_last_of("\\/:");
    // The separator is kept: "C:\pics\a.jpg" gives "C:\pics\", "C:a.jpg" gives "C:", and a bare
    // "a.jpg" gives an empty string.
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

std::string format_text(const char *format, const char *a, const char *b = nullptr) {
    // The first pass only measures. The text is then written with one extra byte for the
    // terminator, which the final resize drops.
    int n = b ? std::snprintf(nullptr, 0, format, a, b) : std::snprintf(nullptr, 0, format, a);
    if (n < 0)
        return {};
    std::string text(size_t(n) + 1, '\0');
    if (b)
        std::snprintf(text.data(), text.size(), format, a, b);
    else
        std::snprintf(text.data(), text.size(), format, a);
    text.resize(size_t(n));
    return text;
}

} // namespace

// A null path, or one of MAX_PATH characters or more, yields a present value of 0; an empty
// optional means that the system query itself failed.
std::optional<uint64_t> GetDiskFreeBytes(LPCSTR path) {
    if (!path || std::strlen(path) >= MAX_PATH)
        return 0;
    std::string folder = folder_of(path);
    const char *where = folder.empty() ? nullptr : folder.c_str(); // null: the current folder
    FARPROC found = GetProcAddress(GetModuleHandleA("kernel32"), "GetDiskFreeSpaceExA");
    auto freeSpaceEx =
        reinterpret_cast<GetDiskFreeSpaceExProc>(reinterpret_cast<void (*)()>(found));
    // Once this call is available its failure is final, and the older call is not tried.
    if (freeSpaceEx) {
        ULARGE_INTEGER available{};
        if (!freeSpaceEx(where, &available, nullptr, nullptr))
            return std::nullopt;
        return available.QuadPart;
    }
    if (folder.size() >= 2 && folder[1] == ':')
        folder.resize(2);
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpaceA(folder.empty() ? nullptr : folder.c_str(), &sectorsPerCluster,
                           &bytesPerSector, &freeClusters, &totalClusters))
        return std::nullopt;
    // The cast comes first so that the whole product is 64-bit: 64 sectors of 512 bytes times
    // 200000 clusters is 6553600000, too large for a DWORD.
    return uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters;
}

void ReportFileError(int code, LPCSTR name) {
    if (!name)
        name = "";
    std::string text;
    switch (code) {
    case kFileErrorDiskFull:
        text = format_text("Unable to write %s - Disk is full", name);
        break;
    case kFileErrorOldFormat:
        text = format_text("Unable to read %s - Old file format", name);
        break;
    case kFileErrorNewFormat:
        text = format_text("Unable to read %s - New File format", name);
        break;
    case kFileErrorOpen:
        text = format_text("File IO Error: %s %s", "Unable to open file", name);
        break;
    case kFileErrorRead:
        text = format_text("File IO Error: %s %s", "Unable to read file", name);
        break;
    case kFileErrorDelete:
        text = format_text("File IO Error: %s %s", "Unable to delete file", name);
        break;
    // Any code without a case of its own is reported as a write failure.
    default:
        text = format_text("File IO Error: %s %s", "Unable to write to file", name);
        break;
    }
    ShowErrorBox(text.c_str());
}

void ShowErrorBox(LPCSTR text) {
    CWinThread *thread = AfxGetThread();
    // Without a thread object or main window the message is dropped silently, so callers cannot
    // rely on the user having seen it.
    if (!thread || !thread->m_pMainWnd)
        return;
    MessageBoxA(thread->m_pMainWnd->GetSafeHwnd(), text, nullptr, MB_OK | MB_SETFOREGROUND);
}
