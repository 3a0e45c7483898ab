// The caller's parameter words, copied into a fixed array: a recipe reads word k through a
// bounded accessor, and words beyond those supplied read as 0.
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

    uint32_t operator[](size_t k) const { return k < kCount ? q_[k] : 0; }
    int32_t sgn(size_t k) const { return int32_t((*this)[k]); }

private:
    uint32_t q_[kCount] = {};
};

} // namespace texmill
