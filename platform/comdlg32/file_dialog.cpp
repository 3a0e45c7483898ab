// The common file dialogs, answered by the simulated user: each call takes the next scripted
// answer (running queued user actions until one arrives); none means the user cancelled.
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "tvxplat/ui.h"
#include "win32/commdlg.h"
#include "win32/windows.h"

namespace {

struct Answers {
    std::mutex lock;
    std::deque<std::string> paths;
    DWORD lastError = 0;
    static Answers &the() {
        static Answers a;
        return a;
    }
};

bool next_answer(std::string &path) {
    auto &a = Answers::the();
    for (;;) {
        {
            std::lock_guard guard(a.lock);
            if (!a.paths.empty()) {
                path = a.paths.front();
                a.paths.pop_front();
                return true;
            }
        }
        if (!tvx::ui::run_next_action())
            return false;
    }
}

BOOL answer(LPOPENFILENAMEA ofn) {
    auto &a = Answers::the();
    a.lastError = 0;
    std::string path;
    if (!ofn || !ofn->lpstrFile || !next_answer(path) || path.empty())
        return FALSE;
    if (path.size() + 1 > ofn->nMaxFile) {
        a.lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    size_t slash = path.find_last_of("\\/");
    size_t name = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    ofn->nFileOffset = WORD(name);
    ofn->nFileExtension = WORD(dot != std::string::npos && dot > name ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
        lstrcpynA(ofn->lpstrFileTitle, path.c_str() + name, int(ofn->nMaxFileTitle));
    return TRUE;
}

} // namespace

namespace tvx::ui {
void push_file_dialog_answer(const std::string &path) {
    auto &a = Answers::the();
    std::lock_guard guard(a.lock);
    a.paths.push_back(path);
}
} // namespace tvx::ui

extern "C" {
TVX_EXPORT BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    return answer(ofn);
}
TVX_EXPORT BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    return answer(ofn);
}
TVX_EXPORT DWORD WINAPI CommDlgExtendedError(void) {
    return Answers::the().lastError;
}
}
