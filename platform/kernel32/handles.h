// The kernel object table behind HANDLE values: files, semaphores and find searches.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "win32/types.h"

namespace tvx {

struct KernelObject {
    virtual ~KernelObject() = default;
};

class HandleTable {
public:
    static HandleTable &the();

    HANDLE add(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> get(HANDLE h);
    template <class T> std::shared_ptr<T> get_as(HANDLE h) {
        return std::dynamic_pointer_cast<T>(get(h));
    }
    // Removes the handle; false when it was not open.
    bool close(HANDLE h);

private:
    std::mutex lock_;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects_;
    uintptr_t next_ = 0x104;
};

} // namespace tvx
