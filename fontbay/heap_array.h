// An array of plain values (no padding) in one block of the run-time library's heap: it frees its
// block as a std::vector would, and can hand the block over whole to an owner that frees it with
// free(), such as the glyph cache or the caller of an outline export.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace fontbay {

template <class T> class FMHeapArray {
    static_assert(std::has_unique_object_representations_v<T>,
                  "the block is copied, grown and compared bytewise");

public:
    using value_type = T;
    using iterator = T *;
    using const_iterator = const T *;

    FMHeapArray() = default;
    // A copy of [first, last); throws std::bad_alloc without memory, as a vector does.
    FMHeapArray(const T *first, const T *last) { assign(first, size_t(last - first)); }
    FMHeapArray(std::initializer_list<T> values) { assign(values.begin(), values.size()); }
    FMHeapArray(const FMHeapArray &other) { assign(other.data_, other.size_); }
    FMHeapArray(FMHeapArray &&other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          room_(std::exchange(other.room_, 0)) {}
    FMHeapArray &operator=(FMHeapArray other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(room_, other.room_);
        return *this;
    }
    ~FMHeapArray() { std::free(data_); }

    T *data() { return data_; }
    const T *data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }
    T &back() { return data_[size_ - 1]; }
    const T &back() const { return data_[size_ - 1]; }
    T *begin() { return data_; }
    T *end() { return data_ + size_; }
    const T *begin() const { return data_; }
    const T *end() const { return data_ + size_; }

    // Appends a value, doubling the room when it is full; throws std::bad_alloc without memory.
    void push_back(const T &value) {
        if (size_ == room_)
            grow(room_ ? room_ * 2 : 8);
        data_[size_++] = value;
    }

    // The block goes to the caller, who frees it with free(); null for an empty array. The array
    // is empty after.
    T *release() {
        T *block = size_ ? data_ : nullptr;
        if (!size_)
            std::free(data_);
        data_ = nullptr;
        size_ = room_ = 0;
        return block;
    }

    friend bool operator==(const FMHeapArray &a, const FMHeapArray &b) {
        return same(a.data_, a.size_, b.data(), b.size());
    }
    template <class Allocator>
    friend bool operator==(const FMHeapArray &a, const std::vector<T, Allocator> &b) {
        return same(a.data_, a.size_, b.data(), b.size());
    }

private:
    static bool same(const T *a, size_t n, const T *b, size_t m) {
        return n == m && (n == 0 || std::memcmp(a, b, n * sizeof(T)) == 0);
    }
    void assign(const T *values, size_t n) {
        if (n == 0)
            return;
        grow(n);
        std::memcpy(data_, values, n * sizeof(T));
        size_ = n;
    }
    void grow(size_t room) {
        if (room > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        void *block = std::realloc(data_, room * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        data_ = static_cast<T *>(block);
        room_ = room;
    }

    T *data_ = nullptr;
    size_t size_ = 0, room_ = 0;
};

} // namespace fontbay
