// Sorted insertion and searches of list items.
#include "item_list.h"

#include <algorithm>
#include <cstring>

#include "tvxplat/faults.h"
#include "win32/user32.h"

namespace tvx::ui {

int ItemList::add(const std::string &text, LONG_PTR data, bool sorted) {
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return -2;
    auto at = items.end();
    if (sorted)
        at = std::upper_bound(items.begin(), items.end(), text,
                              [](const std::string &t, const ListItem &item) {
                                  return lstrcmpiA(t.c_str(), item.text.c_str()) < 0;
                              });
    at = items.insert(at, ListItem{text, data, false});
    int index = int(at - items.begin());
    if (current >= index)
        ++current;
    return index;
}

int ItemList::insert(LONG_PTR index, const std::string &text, LONG_PTR data) {
    if (index < -1 || index > LONG_PTR(items.size()))
        return -1;
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return -2;
    if (index == -1)
        index = LONG_PTR(items.size());
    items.insert(items.begin() + index, ListItem{text, data, false});
    if (current >= index)
        ++current;
    return int(index);
}

int ItemList::remove(LONG_PTR index) {
    if (!valid(index))
        return -1;
    items.erase(items.begin() + index);
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
    return count();
}

int ItemList::find(LONG_PTR start, const char *text, bool exact) const {
    if (!text || items.empty())
        return -1;
    size_t n = items.size();
    size_t first = valid(start) ? size_t(start) + 1 : 0;
    size_t length = std::strlen(text);
    for (size_t k = 0; k < n; ++k) {
        const std::string &s = items[(first + k) % n].text;
        bool match = exact
                         ? lstrcmpiA(s.c_str(), text) == 0
                         : s.size() >= length && lstrcmpiA(s.substr(0, length).c_str(), text) == 0;
        if (match)
            return int((first + k) % n);
    }
    return -1;
}

} // namespace tvx::ui
