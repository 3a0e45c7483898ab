// Sorted insertion and searches of list items, and the item messages of both list controls.
#include "item_list.h"

#include <algorithm>
#include <cstring>

#include "tvxplat/faults.h"
#include "win32/user32.h"
#include "window_manager.h"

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

namespace {

std::optional<ItemMessage> meaning(const ItemMessageCodes &codes, UINT msg) {
    for (auto [code, message] : codes.messages)
        if (code == msg)
            return message;
    return std::nullopt;
}

// The string and the item data of a new item: owner-drawn items without strings have only data.
std::string new_text(ItemStyle style, LPARAM lp) {
    return style.storesStrings && lp ? std::string(reinterpret_cast<const char *>(lp))
                                     : std::string();
}
LONG_PTR new_data(ItemStyle style, LPARAM lp) {
    return style.storesStrings ? 0 : lp;
}

// What an add or insert answers: the new item's index, or the error.
LRESULT added(HWND control, const ItemMessageCodes &codes, ItemStyle style, int index) {
    if (index == -2) {
        if (style.notifies)
            notify_parent(control, codes.errorSpaceNotice);
        return codes.errorSpace;
    }
    return index < 0 ? codes.error : index;
}

// An owner-drawn item without a string gives its item data for its text.
LRESULT get_text(const ItemList &list, const ItemMessageCodes &codes, ItemStyle style, WPARAM index,
                 LPARAM out) {
    if (!list.valid(LONG_PTR(index)))
        return codes.error;
    const ListItem &item = list.items[index];
    if (!style.storesStrings) {
        if (out)
            std::memcpy(reinterpret_cast<void *>(out), &item.data, sizeof item.data);
        return sizeof item.data;
    }
    if (out)
        std::memcpy(reinterpret_cast<char *>(out), item.text.c_str(), item.text.size() + 1);
    return LRESULT(item.text.size());
}

// Owner-drawn items without strings are found by their item data.
LRESULT find(const ItemList &list, const ItemMessageCodes &codes, ItemStyle style, WPARAM start,
             LPARAM text, bool exact) {
    if (!style.storesStrings) {
        for (int i = 0; i < list.count(); ++i)
            if (list.items[size_t(i)].data == text)
                return i;
        return codes.error;
    }
    int i = list.find(LONG_PTR(int(start)), reinterpret_cast<const char *>(text), exact);
    return i < 0 ? codes.error : i;
}

} // namespace

std::optional<LRESULT> answer_item_message(HWND control, ItemList &list,
                                           const ItemMessageCodes &codes, ItemStyle style, UINT msg,
                                           WPARAM wp, LPARAM lp) {
    std::optional<ItemMessage> message = meaning(codes, msg);
    if (!message)
        return std::nullopt;
    switch (*message) {
    case ItemMessage::Add:
        return added(control, codes, style,
                     list.add(new_text(style, lp), new_data(style, lp),
                              style.sorted && style.storesStrings));
    case ItemMessage::Insert:
        return added(control, codes, style,
                     list.insert(LONG_PTR(int(wp)), new_text(style, lp), new_data(style, lp)));
    case ItemMessage::Delete: {
        int left = list.remove(LONG_PTR(wp));
        return left < 0 ? codes.error : left;
    }
    case ItemMessage::Reset:
        list.clear();
        return 0; // LB_OKAY, CB_OKAY
    case ItemMessage::Count:
        return list.count();
    case ItemMessage::Text:
        return get_text(list, codes, style, wp, lp);
    case ItemMessage::TextLength:
        if (!list.valid(LONG_PTR(wp)))
            return codes.error;
        return style.storesStrings ? LRESULT(list.items[wp].text.size()) : sizeof(LONG_PTR);
    case ItemMessage::SetData:
        if (!list.valid(LONG_PTR(wp)))
            return codes.error;
        list.items[wp].data = lp;
        return 0; // LB_OKAY, CB_OKAY
    case ItemMessage::GetData:
        return list.valid(LONG_PTR(wp)) ? list.items[wp].data : codes.error;
    case ItemMessage::Find:
    case ItemMessage::FindExact:
        return find(list, codes, style, wp, lp, *message == ItemMessage::FindExact);
    }
    return std::nullopt;
}

} // namespace tvx::ui
