// Files dropped on a window: the drop handle, its queries, and the simulated user's drop.
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tvxplat/ui.h"
#include "win32/shell32.h"
#include "win32/windows.h"

namespace {

struct Drop {
    std::vector<std::string> files;
    POINT at;
};

struct Drops {
    std::mutex lock;
    std::set<Drop *> live;
    static Drops &the() {
        static Drops d;
        return d;
    }
};

Drop *find(HDROP h) {
    auto &d = Drops::the();
    std::lock_guard guard(d.lock);
    auto *drop = reinterpret_cast<Drop *>(h);
    return d.live.count(drop) ? drop : nullptr;
}

} // namespace

namespace tvx::ui {

void drop_files(HWND target, const std::vector<std::string> &files, POINT at) {
    if (!(GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        return; // a window that does not accept files never sees the drop
    auto *drop = new Drop{files, at};
    {
        auto &d = Drops::the();
        std::lock_guard guard(d.lock);
        d.live.insert(drop);
    }
    SendMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

} // namespace tvx::ui

extern "C" {

TVX_EXPORT void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept) {
    LONG ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
    SetWindowLongA(hwnd, GWL_EXSTYLE, accept ? ex | WS_EX_ACCEPTFILES : ex & ~WS_EX_ACCEPTFILES);
}

TVX_EXPORT UINT WINAPI DragQueryFileA(HDROP h, UINT index, LPSTR file, UINT size) {
    Drop *drop = find(h);
    if (!drop)
        return 0;
    if (index == 0xFFFFFFFFu)
        return UINT(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string &name = drop->files[index];
    if (!file)
        return UINT(name.size());
    if (size == 0)
        return 0;
    UINT n = std::min<UINT>(UINT(name.size()), size - 1);
    std::memcpy(file, name.data(), n);
    file[n] = 0;
    return n;
}

TVX_EXPORT BOOL WINAPI DragQueryPoint(HDROP h, LPPOINT point) {
    Drop *drop = find(h);
    if (!drop || !point)
        return FALSE;
    *point = drop->at;
    return TRUE;
}

TVX_EXPORT void WINAPI DragFinish(HDROP h) {
    auto &d = Drops::the();
    std::lock_guard guard(d.lock);
    auto *drop = reinterpret_cast<Drop *>(h);
    if (d.live.erase(drop))
        delete drop;
}

} // extern "C"
