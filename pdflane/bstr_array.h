// BstrArray: a block of BSTRs from the task allocator, as the settings interface passes a list
// of names. It owns every string in the block and the block itself.
#pragma once

#include <utility>

#include "com/objbase.h"
#include "com/oleauto.h"

namespace pdflane {

class BstrArray {
public:
    BstrArray() = default;
    // Takes over a block that a getter handed out (null for none).
    BstrArray(int count, BSTR *names) : count_(names ? count : 0), names_(names) {}
    BstrArray(const BstrArray &) = delete;
    BstrArray &operator=(const BstrArray &) = delete;
    ~BstrArray() { reset(); }

    // A block of `count` empty slots; false (and nothing held) when it cannot be made.
    bool allocate(int count) {
        reset();
        if (count <= 0)
            return true;
        names_ = static_cast<BSTR *>(CoTaskMemAlloc(sizeof(BSTR) * size_t(count)));
        if (!names_)
            return false;
        count_ = count;
        for (int i = 0; i < count_; ++i)
            names_[i] = nullptr;
        return true;
    }

    int count() const { return count_; }
    BSTR *data() const { return names_; }
    BSTR &operator[](int index) const { return names_[index]; }

    // Hands the block to the caller, who frees it as this holder would.
    void release(int *count, BSTR **names) {
        *count = std::exchange(count_, 0);
        *names = std::exchange(names_, nullptr);
    }

    void reset() {
        for (int i = 0; i < count_; ++i)
            SysFreeString(names_[i]);
        CoTaskMemFree(names_);
        names_ = nullptr;
        count_ = 0;
    }

private:
    int count_ = 0;
    BSTR *names_ = nullptr;
};

} // namespace pdflane
