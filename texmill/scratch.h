// Scratch memory of the building blocks: a moveable global block, locked for its lifetime.
// A block that cannot be allocated or locked is empty, and the caller then does nothing.
// Requests above kScratchLimit count as failed: no bitmap the engine can hold needs that much
// for shapes up to many times its size, and only absurd shape settings ask for more.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/kernel32.h"

namespace texmill {

inline constexpr uint64_t kScratchLimit = 16ull << 20;

class Scratch {
public:
    explicit Scratch(uint64_t bytes) {
        if (bytes > kScratchLimit)
            return;
        handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(bytes));
        if (!handle_)
            return;
        data_ = static_cast<uint8_t *>(GlobalLock(handle_));
    }
    ~Scratch() {
        if (!handle_)
            return;
        if (data_)
            GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    uint8_t *data() const { return data_; }

private:
    HGLOBAL handle_ = nullptr;
    uint8_t *data_ = nullptr;
};

} // namespace texmill
