// The editor's record of the calls made into it and its scripted results.
#include <algorithm>

#include "hosts/bitmap_editor.h"

namespace tvx::hosts {

void HostTrace::record(std::string entry) {
    entries_.push_back(std::move(entry));
}

void HostTrace::clear() {
    entries_.clear();
}

// Matches the text between the first dot and the first bracket exactly, whatever the class. For
// "CTool.OnDraw(" the dot is at 5 and the bracket at 12, so the 6 characters from position 6 are
// compared with the method.
std::vector<std::string> HostTrace::calls(const std::string &method) const {
    std::vector<std::string> found;
    for (const auto &entry : entries_) {
        size_t dot = entry.find('.');
        size_t open = entry.find('(');
        // Requiring the bracket after the dot skips entries whose first dot lies inside the
        // arguments, and keeps the length from wrapping around.
        if (dot != std::string::npos && open != std::string::npos && open > dot &&
            entry.compare(dot + 1, open - dot - 1, method) == 0)
            found.push_back(entry);
    }
    return found;
}

void HostScript::add(const std::string &method, Result result, int times) {
    // Dropping the earlier entry first keeps one result per method, so a times of 0 simply removes
    // the script.
    std::erase_if(entries_, [&](const Entry &e) { return e.method == method; });
    if (times != 0)
        entries_.push_back({method, result, times});
}

void HostScript::set(const std::string &method, LONG_PTR value, int times) {
    add(method, Result{value, double(value)}, times);
}

void HostScript::setReal(const std::string &method, double value, int times) {
    // The integer form drops the fraction: 2.7 is stored as 2 beside the real 2.7.
    add(method, Result{LONG_PTR(value), value}, times);
}

void HostScript::clear() {
    entries_.clear();
}

std::optional<HostScript::Result> HostScript::take(const std::string &method) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry &e) { return e.method == method; });
    if (it == entries_.end())
        return std::nullopt;
    // Copied before the erase below, which invalidates the iterator. With times at 2, the second
    // take removes the entry and a third gets nullopt; a negative times is never counted down, so
    // that result stays until replaced or cleared.
    Result result = it->result;
    if (it->times > 0 && --it->times == 0)
        entries_.erase(it);
    return result;
}

} // namespace tvx::hosts
