// The strings and item data of a list box or of a combo box's list, with sorted insertion, the
// case-insensitive searches both controls offer and the item messages both answer.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "owner_draw.h"
#include "win32/types.h"

namespace tvx::ui {

struct ListItem {
    std::string text;
    LONG_PTR data = 0;
    bool selected = false;
    int height = 0; // the owner's measure, for a control whose items vary in height
};

class ItemList {
public:
    std::vector<ListItem> items;
    int current = -1; // the single selection, kept on its item as items come and go

    int count() const { return int(items.size()); }
    bool valid(LONG_PTR i) const { return i >= 0 && i < LONG_PTR(items.size()); }
    // Adds at the end, or at its sorted place (after equal strings); -2 when memory runs out.
    int add(const std::string &text, LONG_PTR data, bool sorted);
    // Adds before the first item that the new one precedes (after equal ones), found by halving
    // as the items are in that order; -2 when memory runs out. `precedes` may ask a window that
    // changes the list meanwhile: the bounds are kept within the items left.
    int add_ordered(const std::string &text, LONG_PTR data,
                    const std::function<bool(int index)> &precedes);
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
    // The same with `matches(index)` as the test; it may change the list meanwhile.
    int find_if(LONG_PTR start, const std::function<bool(int index)> &matches) const;
};

// The item messages a list box and a combo box both answer, each spelled its own way.
enum class ItemMessage {
    Add,
    Insert,
    Delete,
    Reset,
    Count,
    Text,
    TextLength,
    SetData,
    GetData,
    Find,
    FindExact
};

// How one control spells the item messages (LB_ or CB_ codes) and the values and notification
// it answers their failures with.
struct ItemMessageCodes {
    std::array<std::pair<UINT, ItemMessage>, 11> messages;
    LRESULT error;         // a bad index, or no item found
    LRESULT errorSpace;    // memory ran out
    UINT errorSpaceNotice; // the notification that memory ran out
};

// What a control's style makes of its items.
struct ItemStyle {
    bool storesStrings; // else owner-drawn items whose "string" is their item data
    bool sorted;        // strings, or the owner's order of items without strings
    bool notifies;      // the parent hears when memory runs out
    OwnerDraw owner{};  // where the requests of an owner-drawn control go
    bool measuresEach = false; // the owner measures each item as it comes
    int itemHeight = 16;       // what a measure starts from
};

// Answers a message of `codes` on the items of `control`; nullopt for any other message.
std::optional<LRESULT> answer_item_message(HWND control, ItemList &list,
                                           const ItemMessageCodes &codes, ItemStyle style, UINT msg,
                                           WPARAM wp, LPARAM lp);

} // namespace tvx::ui
