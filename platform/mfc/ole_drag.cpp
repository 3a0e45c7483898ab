// The framework's drag and drop: without a desktop to drop on, a drag ends at once with the
// effect a test scripted (none unless one did); the effect is kept to what the source offered.
#include <atomic>

#include "mfc/afxole.h"
#include "tvxplat/mfc_testing.h"

namespace {
std::atomic<DWORD> g_effect{DROPEFFECT_NONE};
std::atomic<int> g_stillDragging{0};
std::atomic<int> g_drags{0};
} // namespace

COleDropSource::COleDropSource() = default;
COleDropSource::~COleDropSource() = default;
int COleDropSource::IsDragActive() {
    return dragActive;
}
void COleDropSource::SetDragActive(int active) {
    dragActive = active;
}

COleDataSource::COleDataSource() = default;
COleDataSource::~COleDataSource() = default;

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, const RECT *, COleDropSource *dropSource) {
    ++g_drags;
    if (dropSource)
        dropSource->SetDragActive(g_stillDragging.load());
    DWORD effect = g_effect.load();
    return effect & effects; // only what the source offered
}

extern "C" {

TVX_EXPORT void TvxMfcScriptDrop(DWORD effect, int stillDragging) {
    g_effect.store(effect);
    g_stillDragging.store(stillDragging ? 1 : 0);
}

TVX_EXPORT int TvxMfcDragCount(void) {
    return g_drags.load();
}

} // extern "C"
