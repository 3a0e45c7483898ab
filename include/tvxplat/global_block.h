// Owning holders for global-memory blocks: the block (freed with the holder) and a lock on it
// (unlocked with the holder).
#pragma once

#include <utility>

#include "win32/kernel32.h"

namespace tvx {

class GlobalBlock {
public:
    GlobalBlock() = default;
    explicit GlobalBlock(HGLOBAL handle) : handle_(handle) {}
    GlobalBlock(GlobalBlock &&other) noexcept : handle_(other.release()) {}
    GlobalBlock &operator=(GlobalBlock &&other) noexcept {
        reset(other.release());
        return *this;
    }
    GlobalBlock(const GlobalBlock &) = delete;
    GlobalBlock &operator=(const GlobalBlock &) = delete;
    ~GlobalBlock() { reset(); }

    static GlobalBlock allocate(UINT flags, SIZE_T bytes) {
        return GlobalBlock(GlobalAlloc(flags, bytes));
    }

    HGLOBAL get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    SIZE_T size() const { return handle_ ? GlobalSize(handle_) : 0; }
    HGLOBAL release() { return std::exchange(handle_, nullptr); }
    void reset(HGLOBAL handle = nullptr) {
        if (handle_)
            GlobalFree(handle_);
        handle_ = handle;
    }

private:
    HGLOBAL handle_ = nullptr;
};

class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL handle)
        : handle_(handle), data_(handle ? ::GlobalLock(handle) : nullptr) {}
    LockedBlock(const LockedBlock &) = delete;
    LockedBlock &operator=(const LockedBlock &) = delete;
    ~LockedBlock() {
        if (data_)
            GlobalUnlock(handle_);
    }

    explicit operator bool() const { return data_ != nullptr; }
    void *data() const { return data_; }
    template <typename T> T *as() const { return static_cast<T *>(data_); }

private:
    HGLOBAL handle_;
    void *data_;
};

} // namespace tvx
