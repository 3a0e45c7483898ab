// The kernel object table.
#include "handles.h"

#include "win32/kernel32.h"

namespace tvx {

// Maps handle values to shared kernel objects in one process-wide table under one mutex. Values
// start at 0x104, rise by 4 and are not reused after a close.
HandleTable &HandleTable::the() {
    static HandleTable table;
    return table;
}

HANDLE HandleTable::add(std::shared_ptr<KernelObject> object) {
    std::lock_guard guard(lock_);
    uintptr_t key = next_;
    next_ += 4;
    objects_[key] = std::move(object);
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> HandleTable::get(HANDLE h) {
    std::lock_guard guard(lock_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(h));
    return it == objects_.end() ? nullptr : it->second;
}

bool HandleTable::close(HANDLE h) {
    // Declared before the guard because locals die in reverse order: the mutex is released first,
    // so a destructor that calls back into the table does not deadlock.
    std::shared_ptr<KernelObject> doomed; // destroyed outside the lock
    std::lock_guard guard(lock_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(h));
    if (it == objects_.end())
        return false;
    doomed = std::move(it->second);
    objects_.erase(it);
    return true;
}

} // namespace tvx

extern "C" TVX_EXPORT BOOL WINAPI CloseHandle(HANDLE object) {
    if (!tvx::HandleTable::the().close(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
