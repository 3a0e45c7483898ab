// Sorted insertion and searches of list items, and the item messages of both list controls.
#include "item_list.h"

#include <algorithm>
#include <cstring>

#include "tvxplat/faults.h"
#include "win32/user32.h"
#include "window_manager.h"

namespace tvx::ui {

int ItemList::add(const std::string &text, LONG_PTR data, bool sorted) {
    if (!sorted)
        return insert(-1, text, data);
    return add_ordered(text, data, [&](int i) {
        return lstrcmpiA(text.c_str(), items[size_t(i)].text.c_str()) < 0;
    });
}

int ItemList::add_ordered(const std::string &text, LONG_PTR data,
                          const std::function<bool(int index)> &precedes) {
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return -2;
    int low = 0, high = count();
    while (low < high) {
        int mid = low + (high - low) / 2;
        bool before = precedes(mid);
        high = std::min(high, count());
        if (before)
            high = std::min(mid, high);
        else
            low = mid + 1;
        low = std::min(low, high);
    }
    items.insert(items.begin() + low, ListItem{text, data, false});
    if (current >= low)
        ++current;
    return low;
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
    if (!text)
        return -1;
    size_t length = std::strlen(text);
    return find_if(start, [&](int i) {
        const std::string &s = items[size_t(i)].text;
        return exact ? lstrcmpiA(s.c_str(), text) == 0
                     : s.size() >= length && lstrcmpiA(s.substr(0, length).c_str(), text) == 0;
    });
}

int ItemList::find_if(LONG_PTR start, const std::function<bool(int index)> &matches) const {
    size_t n = items.size();
    if (n == 0)
        return -1;
    size_t first = valid(start) ? size_t(start) + 1 : 0;
    for (size_t k = 0; k < n; ++k) {
        int i = int((first + k) % n);
        if (valid(i) && matches(i))
            return i;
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

// Where a new item goes: the end, its sorted place among strings, or the owner's order.
int add_item(ItemList &list, ItemStyle style, LPARAM lp) {
    std::string text = new_text(style, lp);
    LONG_PTR data = new_data(style, lp);
    if (!style.sorted)
        return list.add(text, data, false);
    if (style.storesStrings)
        return list.add(text, data, true);
    if (!style.owner.ctlType)
        return list.add(text, data, false);
    return list.add_ordered(text, data, [&](int i) {
        return compare_with_item(style.owner, data, i, list.items[size_t(i)].data) < 0;
    });
}

// What an add or insert answers: the new item's index, or the error. A control whose items vary
// in height has the owner measure the new one.
LRESULT added(HWND control, ItemList &list, const ItemMessageCodes &codes, ItemStyle style,
              int index) {
    if (index == -2) {
        if (style.notifies)
            notify_parent(control, codes.errorSpaceNotice);
        return codes.errorSpace;
    }
    if (index < 0)
        return codes.error;
    if (style.measuresEach) {
        list.items[size_t(index)].height = style.itemHeight;
        int height = measure_item(style.owner, index, list.items[size_t(index)].data,
                                  client_size(control).cx, style.itemHeight);
        if (list.valid(index))
            list.items[size_t(index)].height = height;
    }
    return index;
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

// Owner-drawn items without strings: a sorted control asks its owner, from the item after
// `start` round to it, for the first item that compares equal (itemID1 = -1 holds the search);
// an unsorted one matches item data. An exact search always matches item data: Windows would
// ask the owner of a sorted control too, but a caller deleting an entry "by id" must find that
// id, not another item the owner's order takes for equal.
LRESULT find(const ItemList &list, const ItemMessageCodes &codes, ItemStyle style, WPARAM start,
             LPARAM text, bool exact) {
    LONG_PTR from = LONG_PTR(int(start));
    int i;
    if (style.storesStrings)
        i = list.find(from, reinterpret_cast<const char *>(text), exact);
    else if (style.sorted && style.owner.ctlType && !exact)
        i = list.find_if(from, [&](int k) {
            return compare_with_item(style.owner, text, k, list.items[size_t(k)].data) == 0;
        });
    else
        i = list.find_if(from, [&](int k) { return list.items[size_t(k)].data == text; });
    return i < 0 ? codes.error : i;
}

// Items came, went or changed: the control is drawn again at its next update.
template <class T> T repaint_after(HWND control, ItemStyle style, T answer) {
    if (style.owner.ctlType)
        InvalidateRect(control, nullptr, TRUE);
    return answer;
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
        return repaint_after(control, style,
                             added(control, list, codes, style, add_item(list, style, lp)));
    case ItemMessage::Insert:
        return repaint_after(
            control, style,
            added(control, list, codes, style,
                  list.insert(LONG_PTR(int(wp)), new_text(style, lp), new_data(style, lp))));
    case ItemMessage::Delete: {
        int left = list.remove(LONG_PTR(wp));
        return repaint_after(control, style, left < 0 ? codes.error : left);
    }
    case ItemMessage::Reset:
        list.clear();
        return repaint_after(control, style, LRESULT(0)); // LB_OKAY, CB_OKAY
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
        return repaint_after(control, style, LRESULT(0)); // LB_OKAY, CB_OKAY
    case ItemMessage::GetData:
        return list.valid(LONG_PTR(wp)) ? list.items[wp].data : codes.error;
    case ItemMessage::Find:
    case ItemMessage::FindExact:
        return find(list, codes, style, wp, lp, *message == ItemMessage::FindExact);
    }
    return std::nullopt;
}

} // namespace tvx::ui
