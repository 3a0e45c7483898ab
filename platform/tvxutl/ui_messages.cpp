// The fatal-error report and the wait cursor: the first set shows the wait cursor, the last
// reset brings back the cursor that was shown before.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "bitmap_cache.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/uimisc.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

// Keeps one process-wide record of reported fatal errors and of how deeply wait-cursor requests
// are nested. Reports are stored first and then shown in a message box; set and reset calls for
// the cursor must come in pairs, with just the outermost pair changing what is on screen. One
// mutex guards all of this state, and it is not recursive, so nothing called while it is held may
// come back into these functions.
struct UiState {
    std::mutex lock;
    std::vector<TvxFatalErrorRecord> fatalErrors;
    int waitDepth = 0;
    HCURSOR cursorBeforeWait = nullptr;

    // The state is built on first use, and the language makes that first construction happen once
    // even when threads race for it.
    static UiState &the() {
        static UiState state;
        return state;
    }
};

} // namespace

namespace tvx::utl {
TVX_EXPORT std::vector<TvxFatalErrorRecord> fatal_errors() {
    auto &state = UiState::the();
    std::lock_guard guard(state.lock);
    // Returns a copy made under the lock, so a caller can walk the list while new errors are being
    // added.
    return state.fatalErrors;
}
} // namespace tvx::utl

extern "C" {

TVX_EXPORT void WINAPI UIMSG_FatalError(int code, LPCSTR unit, int line, LPCSTR moduleText,
                                        int flags) {
    // Null texts become empty strings before they are recorded or formatted.
    std::string where = unit ? unit : "";
    std::string caption = moduleText ? moduleText : "";
    {
        // This block ends before the message box opens. The box runs its own message loop, and
        // window code called from there may ask for the wait cursor, which needs the same mutex
        // and would hang if it were still held.
        auto &state = UiState::the();
        std::lock_guard guard(state.lock);
        state.fatalErrors.push_back(TvxFatalErrorRecord{code, where, line, caption, flags});
    }
    char text[512];
    // The text is bounded by the buffer, so a very long unit name is cut in the box but stays
    // whole in the record.
    std::snprintf(text, sizeof text, "A fatal error has occurred.\n\nError %d in %s, line %d.",
                  code, where.c_str(), line);
    // A null caption makes Windows show its standard error title instead of an empty one.
    MessageBoxA(nullptr, text, caption.empty() ? nullptr : caption.c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

TVX_EXPORT void WINAPI UICUR_SetWaitCursor(void) {
    auto &state = UiState::the();
    std::lock_guard guard(state.lock);
    // Only the step from 0 to 1 saves the cursor. Saving on a nested call would store the wait
    // cursor itself, and the last reset would then bring that back.
    if (state.waitDepth++ == 0)
        state.cursorBeforeWait = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

TVX_EXPORT void WINAPI UICUR_ResetWaitCursor(void) {
    auto &state = UiState::the();
    std::lock_guard guard(state.lock);
    // With a depth of 2, the first reset leaves 1 and changes nothing; the second reaches 0 and
    // restores. A reset without a set is ignored, so the depth never goes negative.
    if (state.waitDepth > 0 && --state.waitDepth == 0)
        SetCursor(state.cursorBeforeWait);
}

TVX_EXPORT int TvxUtlWaitCursorDepth(void) {
    auto &state = UiState::the();
    std::lock_guard guard(state.lock);
    return state.waitDepth;
}

TVX_EXPORT void TvxUtlResetRecords(void) {
    auto &state = UiState::the();
    std::lock_guard guard(state.lock);
    state.fatalErrors.clear();
    // Clears only the count; the cursor on screen is left as it is.
    state.waitDepth = 0;
    tvx::utl::reset_help_records();
    tvx::utl::reset_list_item_draws();
}

} // extern "C"
