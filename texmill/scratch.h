// Scratch memory of the building blocks: a moveable global block, locked for its lifetime.
// A block that cannot be allocated or locked is empty, and the caller then does nothing.
// Requests above kScratchLimit count as failed: no bitmap the engine can hold needs that much
// for shapes up to many times its size, and only absurd shape settings ask for more.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/global_block.h"
#include "win32/kernel32.h"

namespace texmill {

inline constexpr uint64_t kScratchLimit = 16ull << 20;

class Scratch {
public:
    explicit Scratch(uint64_t bytes)
        : block_(bytes > kScratchLimit
                     ? tvx::GlobalBlock()
                     : tvx::GlobalBlock::allocate(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(bytes))),
          lock_(block_.get()) {}

    explicit operator bool() const { return bool(lock_); }
    uint8_t *data() const { return lock_.as<uint8_t>(); }

private:
    // Declared in this order so that the lock ends before the block is freed.
    tvx::GlobalBlock block_;
    tvx::LockedBlock lock_;
};

} // namespace texmill
