// The host's service lookup behind every plug-in's CBzlCom, and the host's memory that tools and
// service objects live in (it counts for heap fault injection).
#include "hosts/bzlcom.h"
#include "call_record.h"
#include "editor_private.h"
#include "hosts/tool.h"
#include "mfc/afx.h"

using namespace tvx::hosts;

// Answers numbered service requests with the shared host services or the current editor's view,
// and sends CBzlCom and CTool allocations through the host's heap. A lookup returns 1 only with a
// pointer in `out`; no editor, no view or an unknown number gives 0 and null. Both scripted
// results are taken before either is tested, so one call can use up both.
int CBzlCom::QueryInterface(int number, void **out) {
    if (!out)
        return 0;
    *out = nullptr;
    // "QueryInterface" scripted 0 fails every lookup, "QueryInterface:<number>" one service.
    auto scripted = on_call("Com", "QueryInterface", number);
    BitmapEditor *editor = BitmapEditor::current();
    if (!editor)
        return 0;
    auto numbered = editor->script().take("QueryInterface:" + std::to_string(number));
    if ((scripted && !scripted->value) || (numbered && !numbered->value))
        return 0;
    BitmapEditor::Private &state = editor->internals();
    switch (number) {
    // Each case casts to the requested interface before the pointer becomes void: the services
    // object has several bases, and a caller reading the wrong one would use the wrong vtable.
    case BZL_APP_SERVICES:
        *out = static_cast<IBzlAppServices *>(&HostServices::the());
        break;
    case BZL_ACTIVE_VIEW:
        *out = state.view ? static_cast<IBzlView *>(state.view.get()) : nullptr;
        break;
    case BZL_DATA_SERVICES:
        *out = static_cast<IDataServices *>(&HostServices::the());
        break;
    case BZL_NUDGE_SERVICES:
        *out = static_cast<INudgeServices *>(&HostServices::the());
        break;
    default:
        break;
    }
    return *out ? 1 : 0;
}

void *CBzlCom::operator new(size_t size) {
    return tvx::mfc::allocate(size);
}
void *CBzlCom::operator new(size_t size, const std::nothrow_t &) noexcept {
    return tvx::mfc::try_allocate(size);
}
// Blocks from both forms of new above end here, so all three must stay on the same heap.
void CBzlCom::operator delete(void *block) noexcept {
    tvx::mfc::release(block);
}

void *CTool::operator new(size_t size) {
    return tvx::mfc::allocate(size);
}
void *CTool::operator new(size_t size, const std::nothrow_t &) noexcept {
    return tvx::mfc::try_allocate(size);
}
void CTool::operator delete(void *block) noexcept {
    tvx::mfc::release(block);
}
