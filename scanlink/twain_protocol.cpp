// The front end: the in-use count, the support check, and Select Source and Acquire as whole
// conversations with the source manager.
#include "twain_protocol.h"

#include <cstring>
#include <string>

#include "mfc/afxwin.h"
#include "result_codes.h"
#include "tvxplat/resources.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

using namespace twn;

namespace {

constexpr LONG kMaxCalls = 50;
constexpr UINT kBusyMessage = 23383;

// Counts one call under way for as long as it lives.
class InUse {
public:
    explicit InUse(HANDLE semaphore) : semaphore_(semaphore) { previous_ = raise(); }
    // A wait with timeout 0 takes back the count raised in the constructor and does not block. The
    // semaphore is used purely as a counter, and no call waits here for another to finish.
    ~InUse() { WaitForSingleObject(semaphore_, 0); }
    InUse(const InUse &) = delete;
    InUse &operator=(const InUse &) = delete;
    // Calls that were under way before this one.
    LONG previous() const { return previous_; }

private:
    // ReleaseSemaphore raises the count and hands back the old one in a single step, so two
    // threads cannot both read the same value.
    LONG raise() {
        LONG before = 0;
        return ReleaseSemaphore(semaphore_, 1, &before) ? before : 0;
    }
    HANDLE semaphore_;
    LONG previous_ = 0;
};

HANDLE make_semaphore() {
    return CreateSemaphoreA(nullptr, 0, kMaxCalls, nullptr);
}

std::string windows_folder() {
    char folder[MAX_PATH] = "";
    UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    // When the buffer is too small, the function returns the size it needs, so a result not below
    // the buffer size means that the folder was not stored.
    return n && n < sizeof folder ? folder : "";
}

// These entries lead back to the same folder and to its parent, so following them would send
// found_below in circles.
bool is_dot_entry(const char *name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Whether `pattern` matches a file directly in `folder`.
bool matches_in(const std::string &folder, const char *pattern) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    // FindFirstFileA has already filled data with the first match, so the test comes before
    // FindNextFileA. A folder whose name fits the pattern does not count.
    do
        found = !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (!found && FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

// The pattern in `folder` or, failing that, in its subfolders, depth first in listing order.
bool found_below(std::string folder, const char *pattern, int depth) {
    constexpr int kMaxDepth = 32; // a loop of links ends here
    if (depth > kMaxDepth)
        return false;
    if (folder.size() > 3 && folder.back() != '\\')
        folder += '\\';
    if (matches_in(folder, pattern))
        return true;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    do {
        // In a do loop, continue jumps to the condition, so FindNextFileA still moves on to the
        // next entry.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || is_dot_entry(data.cFileName))
            continue;
        found = found_below(folder + data.cFileName, pattern, depth + 1);
    } while (!found && FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

bool search_windows_folder(const std::string &windows, const char *name, char *path, DWORD size) {
    LPSTR file = nullptr;
    DWORD n = SearchPathA(windows.c_str(), name, nullptr, size, path, &file);
    // A result of size or more is the length that would have been needed, and path then holds no
    // usable name.
    return n > 0 && n < size;
}

} // namespace

WTwnProtocol::WTwnProtocol(const char *name, TwnDeliverImageProc deliver, TwnReportProc report,
                           TwnAvailMemProc availMem)
    : manager(name), inUse(make_semaphore()), managerPath{} {
    SetHostCallbacks(&manager, HostCallbacks{deliver, report, availMem});
}

WTwnProtocol::~WTwnProtocol() {
    // This must come before the manager is destroyed, because its address is the key of the entry.
    RemoveHostCallbacks(&manager);
    if (inUse) {
        ReleaseSemaphore(inUse, 1, nullptr);
        CloseHandle(inUse);
    }
}

WTwnProtocol::WTwnProtocol(const WTwnProtocol &other)
    : manager(other.manager), inUse(make_semaphore()), managerPath{} {
    std::memcpy(managerPath, other.managerPath, sizeof managerPath);
    SetHostCallbacks(&manager, GetHostCallbacks(&other.manager));
}

WTwnProtocol &WTwnProtocol::operator=(const WTwnProtocol &other) {
    if (this == &other)
        return *this;
    // The semaphore is left out of the assignment: its count belongs to the calls running on this
    // object.
    manager = other.manager;
    std::memcpy(managerPath, other.managerPath, sizeof managerPath);
    SetHostCallbacks(&manager, GetHostCallbacks(&other.manager));
    return *this;
}

int WTwnProtocol::IsTwainSupportAvailable() {
    std::string windows = windows_folder();
    if (windows.empty())
        return kSupportFilesMissing;
    char found[MAX_PATH];
    if (!search_windows_folder(windows, "TWUNK_32.EXE", found, sizeof found))
        return kSupportFilesMissing;
    char manager32[MAX_PATH];
    if (!search_windows_folder(windows, "TWAIN_32.DLL", manager32, sizeof manager32))
        return kSupportFilesMissing;
    // The path is stored before the data sources are looked for, so it stays set even if that
    // search fails. SelectSource and Acquire load the library from it, so this check has to run
    // first.
    std::memcpy(managerPath, manager32, sizeof managerPath);
    std::string sources = windows + (windows.back() == '\\' ? "" : "\\") + "twain_32";
    DWORD attributes = GetFileAttributesA(sources.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kSupportFilesMissing;
    return found_below(sources, "*.ds", 0) ? kSuccess : kSupportFilesMissing;
}

template <typename Work> int WTwnProtocol::InSession(void **parent, Work work) {
    int code = manager.LoadSourceManager(managerPath);
    if (code == kSuccess) {
        code = manager.OpenSourceManager(parent);
        if (code == kSuccess) {
            code = work();
            int closed = manager.CloseSourceManager();
            // An error from the work is kept, and a failed close shows up only if the work
            // succeeded.
            if (code == kSuccess)
                code = closed;
        }
    }
    // Runs on every path, also after a failed load or open, since unloading steps down from
    // whatever state was reached.
    manager.UnloadSourceManager();
    return code;
}

int WTwnProtocol::SelectSource(void **parent) {
    InUse call(inUse);
    return InSession(parent, [&] {
        int r = manager.SelectActiveSource();
        return r == kCancelled ? kSuccess : r;
    });
}

int WTwnProtocol::Acquire(void **parent, unsigned short kind) {
    // Declared first and so destroyed last: the call counts as running until the host's windows
    // are enabled again.
    InUse call(inUse);
    CWinApp *app = AfxGetApp();
    HWND window = parent ? static_cast<HWND>(*parent) : nullptr;
    if (app) {
        app->EnableModeless(FALSE);
        if (window && IsWindow(window))
            EnableWindow(window, FALSE);
    }
    if (TwnAvailMemProc availMem = GetHostCallbacks(&manager).availMem)
        availMem(); // asked once up front, as the host expects; the session asks again
    int code = InSession(parent, [&] {
        int r = manager.StartTwainAquireSession(kind);
        return r == kCancelled ? kSuccess : r;
    });
    if (app) {
        // The window is checked again because messages were dispatched during the session and it
        // may have been destroyed meanwhile.
        if (window && IsWindow(window)) {
            EnableWindow(window, TRUE);
            SetFocus(window);
        }
        app->EnableModeless(TRUE);
    }
    return code;
}

int WTwnProtocol::IsProtocolBusyOnClose() {
    // The temporary raises the count and lowers it again within this statement. With one Acquire
    // running, the count goes from 1 to 2 and back, and previous is 1.
    LONG previous = InUse(inUse).previous();
    if (previous == 0)
        return 0;
    // The text comes from this module's own table, wherever the module was loaded from.
    HMODULE module = TvxModuleFromAddress(reinterpret_cast<const void *>(&make_semaphore));
    char text[256] = "";
    LoadStringA(module, kBusyMessage, text, sizeof text);
    MessageBoxA(nullptr, text, nullptr, MB_OK);
    return 1;
}
