// Owner-drawn list items: the requests a list box or a combo box makes of the window that draws,
// measures and compares its items, and the images each control keeps its items drawn on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tvxplat/ui.h"
#include "win32/winuser.h"
#include "window_manager.h"

namespace tvx::ui {

class ItemList;

// A memory DC over a top-down 32-bit DIB section that a control's items are drawn on.
class ItemSurface {
public:
    ItemSurface() = default;
    ~ItemSurface();
    ItemSurface(const ItemSurface &) = delete;
    ItemSurface &operator=(const ItemSurface &) = delete;

    // The DC of an image of this size (kept while the size holds, else made anew, blank), with
    // `font` selected when there is one; null when none can be made.
    HDC dc(int width, int height, HANDLE font);
    TvxItemImage image() const;

private:
    void release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    uint32_t *bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

// What an owner-drawn control keeps besides its items: the image of its list and, for a combo
// box, the image of its selection field.
struct OwnerDrawnState : ControlState {
    ItemSurface listImage, fieldImage;
};

// Where a control's owner-draw requests go and how it names itself in them.
struct OwnerDraw {
    HWND control = nullptr;
    HWND target = nullptr; // a combo box: itself; a list box: its owner
    UINT ctlType = 0;      // ODT_LISTBOX, ODT_COMBOBOX; 0: the control is not owner-drawn
    UINT id = 0;
};

// One item to draw: which, how, and where on the image.
struct ItemDraw {
    int itemID; // -1: no item (a combo box's empty field)
    UINT action, state;
    RECT rect;
    LONG_PTR data;
};

// The owner's order of a new item (itemID1 = -1) against item `index`: < 0, 0 or > 0.
int compare_with_item(const OwnerDraw &od, LONG_PTR newData, int index, LONG_PTR data);
// The height the owner gives item `itemID` (-1: a combo box's field), starting from `height`.
int measure_item(const OwnerDraw &od, int itemID, LONG_PTR data, int width, int height);
// Sends WM_DRAWITEM for each of `draws` on the DC of `surface`, sized to the control.
void draw_items(const OwnerDraw &od, ItemSurface &surface, SIZE size,
                const std::vector<ItemDraw> &draws);

// How a control's rows stack: from its top index by their heights.
struct RowLayout {
    int top = 0;
    int fixedHeight = 16;
    bool variable = false; // each item keeps its own height
};
// The height of row `index`.
int row_height(const ItemList &list, const RowLayout &rows, int index);
// The full-width band of row `index` in a client area of `size`; nullopt when it lies outside.
std::optional<RECT> row_band(const ItemList &list, const RowLayout &rows, int index, SIZE size);

// Draws the visible ones of `items` as rows of the image of `surface`, each with
// `action` and the state `state(index)` gives.
void draw_rows(const OwnerDraw &od, ItemSurface &surface, const ItemList &list,
               const RowLayout &rows, SIZE size, const std::vector<int> &items, UINT action,
               const std::function<UINT(int index)> &state);
// Every item of the list, to draw them all.
std::vector<int> every_item(const ItemList &list);

// The client size of a window.
SIZE client_size(HWND h);

} // namespace tvx::ui
