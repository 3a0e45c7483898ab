// The strings and item data of a list box or of a combo box's list, with sorted insertion and
// the case-insensitive searches both controls offer.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace tvx::ui {

struct ListItem {
    std::string text;
    LONG_PTR data = 0;
    bool selected = false;
};

class ItemList {
public:
    std::vector<ListItem> items;
    int current = -1; // the single selection, kept on its item as items come and go

    int count() const { return int(items.size()); }
    bool valid(LONG_PTR i) const { return i >= 0 && i < LONG_PTR(items.size()); }
    // Adds at the end, or at its sorted place (after equal strings); -2 when memory runs out.
    int add(const std::string &text, LONG_PTR data, bool sorted);
    // Inserts before `index` (-1 appends); -1 for a bad index, -2 when memory runs out.
    int insert(LONG_PTR index, const std::string &text, LONG_PTR data);
    // Removes an item; the count left, or -1 for a bad index.
    int remove(LONG_PTR index);
    void clear() {
        items.clear();
        current = -1;
    }
    // Searches after `start` (-1: from the top), wrapping once round; -1 when none matches.
    int find(LONG_PTR start, const char *text, bool exact) const;
};

} // namespace tvx::ui
