// The caller's parameter words, copied into a fixed array: a recipe reads word k through a
// bounded accessor, and words beyond those supplied read as 0. The accessor notes the highest
// word read, so that how many words an id needs can be measured against what it is given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace texmill {

class Words {
public:
    static constexpr size_t kCount = 26;

    Words() = default;
    Words(const uint32_t *words, size_t count) {
        if (words)
            std::copy_n(words, std::min(count, kCount), q_);
    }

    uint32_t operator[](size_t k) const {
        readEnd_ = std::max(readEnd_, k + 1);
        return k < kCount ? q_[k] : 0;
    }
    int32_t sgn(size_t k) const { return int32_t((*this)[k]); }
    // One past the highest word read so far: the words that the reads so far needed.
    size_t read_end() const { return readEnd_; }

private:
    uint32_t q_[kCount] = {};
    mutable size_t readEnd_ = 0;
};

} // namespace texmill
