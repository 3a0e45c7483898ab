// The table of host callbacks, one set per front end.
#include "host_callbacks.h"

#include <map>
#include <mutex>

namespace twn {

namespace {

struct CallbackTable {
    std::mutex lock;
    std::map<const void *, HostCallbacks> sets;
};

CallbackTable &table() {
    static CallbackTable *callbacks = new CallbackTable; // outlives every front end
    return *callbacks;
}

} // namespace

void SetHostCallbacks(const void *owner, const HostCallbacks &set) {
    CallbackTable &t = table();
    std::lock_guard guard(t.lock);
    t.sets[owner] = set;
}

void RemoveHostCallbacks(const void *owner) {
    CallbackTable &t = table();
    std::lock_guard guard(t.lock);
    t.sets.erase(owner);
}

HostCallbacks GetHostCallbacks(const void *owner) {
    CallbackTable &t = table();
    std::lock_guard guard(t.lock);
    auto it = t.sets.find(owner);
    return it == t.sets.end() ? HostCallbacks{} : it->second;
}

} // namespace twn
