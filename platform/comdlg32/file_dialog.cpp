// The common file dialogs, answered by the simulated user: each call takes the next scripted
// answer (running queued user actions until one arrives); none means the user cancelled. An
// Explorer-style dialog with multiple selection returns several files of one folder as the
// folder, then each name, each ended by a null, and a second null after the last.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tvxplat/ui.h"
#include "win32/commdlg.h"
#include "win32/windows.h"

namespace {

struct Answers {
    std::mutex lock;
    std::deque<std::vector<std::string>> selections;
    DWORD lastError = 0;
    static Answers &the() {
        static Answers a;
        return a;
    }
};

bool next_answer(std::vector<std::string> &selection) {
    auto &a = Answers::the();
    for (;;) {
        {
            std::lock_guard guard(a.lock);
            if (!a.selections.empty()) {
                selection = std::move(a.selections.front());
                a.selections.pop_front();
                return true;
            }
        }
        if (!tvx::ui::run_next_action())
            return false;
    }
}

size_t name_offset(const std::string &path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The folder followed by the names, each ended by a null; the caller adds the last null. False
// when the files are not all in one folder, as no selection of the dialog can be.
bool multiple_selection(const std::vector<std::string> &paths, std::string &out, size_t &offset) {
    const std::string &first = paths.front();
    size_t name = name_offset(first);
    std::string folder = first.substr(0, name);
    // A folder other than a root is named without its last separator.
    const bool root = folder.size() == 1 || (folder.size() == 3 && folder[1] == ':');
    if (!folder.empty() && !root)
        folder.pop_back();
    out = folder + '\0';
    for (const std::string &path : paths) {
        if (path.compare(0, name, first, 0, name) != 0 || name_offset(path) != name)
            return false;
        out += path.substr(name);
        out += '\0';
    }
    offset = folder.size() + 1;
    return true;
}

BOOL answer(LPOPENFILENAMEA ofn) {
    auto &a = Answers::the();
    a.lastError = 0;
    std::vector<std::string> selection;
    if (!ofn || !ofn->lpstrFile || !next_answer(selection) || selection.empty() ||
        selection.front().empty())
        return FALSE;
    const bool multiple =
        selection.size() > 1 && (ofn->Flags & OFN_ALLOWMULTISELECT) && (ofn->Flags & OFN_EXPLORER);
    const std::string &path = selection.front();
    std::string returned = path + '\0';
    size_t name = name_offset(path);
    if (multiple && !multiple_selection(selection, returned, name))
        return FALSE;
    returned += '\0'; // the list ends with an empty name
    if (returned.size() > ofn->nMaxFile) {
        a.lastError = FNERR_BUFFERTOOSMALL;
        // The size needed stands in the buffer's first two bytes.
        if (ofn->nMaxFile >= 2) {
            const WORD needed = WORD(std::min<size_t>(returned.size(), 0xFFFF));
            ofn->lpstrFile[0] = char(needed & 0xFF);
            ofn->lpstrFile[1] = char(needed >> 8);
        }
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, returned.data(), returned.size());
    size_t dot = path.find_last_of('.');
    ofn->nFileOffset = WORD(name);
    ofn->nFileExtension = WORD(multiple                                 ? 0
                               : dot != std::string::npos && dot > name ? dot + 1
                                                                        : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
        lstrcpynA(ofn->lpstrFileTitle, path.c_str() + name_offset(path), int(ofn->nMaxFileTitle));
    return TRUE;
}

} // namespace

namespace tvx::ui {
void push_file_dialog_answer(const std::string &path) {
    push_file_dialog_selection(path.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{path});
}

void push_file_dialog_selection(const std::vector<std::string> &paths) {
    auto &a = Answers::the();
    std::lock_guard guard(a.lock);
    a.selections.push_back(paths);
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
