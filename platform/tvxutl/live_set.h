// The set of live objects behind a library's handles: a handle is honoured only while its object
// is in the set, so a stale or foreign handle is refused, and tests can count what is left.
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_set>

namespace tvx::utl {

template <class T> class LiveSet {
public:
    void add(T item) {
        std::lock_guard guard(lock_);
        items_.insert(item);
    }
    // True when the item was live.
    bool remove(T item) {
        std::lock_guard guard(lock_);
        return item && items_.erase(item) != 0;
    }
    bool contains(T item) const {
        std::lock_guard guard(lock_);
        return item && items_.count(item) != 0;
    }
    size_t size() const {
        std::lock_guard guard(lock_);
        return items_.size();
    }

private:
    mutable std::mutex lock_;
    std::unordered_set<T> items_;
};

} // namespace tvx::utl
