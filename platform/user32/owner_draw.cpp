// The owner-draw requests of the list controls and the images their items are drawn on.
#include "owner_draw.h"

#include <algorithm>

#include "item_list.h"
#include "win32/gdi32.h"

namespace tvx::ui {

ItemSurface::~ItemSurface() {
    release();
}

void ItemSurface::release() {
    if (dc_) {
        if (oldFont_)
            SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = oldFont_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

HDC ItemSurface::dc(int width, int height, HANDLE font) {
    if (width <= 0 || height <= 0)
        return nullptr;
    if (!dc_ || width != width_ || height != height_) {
        release();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
        if (!dc) {
            if (bitmap)
                DeleteObject(bitmap);
            return nullptr;
        }
        bitmap_ = bitmap;
        dc_ = dc;
        bits_ = static_cast<uint32_t *>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        width_ = width;
        height_ = height;
    }
    if (font) {
        HGDIOBJ old = SelectObject(dc_, font);
        if (!oldFont_)
            oldFont_ = old;
    }
    return dc_;
}

TvxItemImage ItemSurface::image() const {
    TvxItemImage image;
    if (!bits_)
        return image;
    GdiFlush();
    image.width = width_;
    image.height = height_;
    image.pixels.assign(bits_, bits_ + size_t(width_) * size_t(height_));
    for (uint32_t &p : image.pixels)
        p &= 0x00FFFFFFu;
    return image;
}

int compare_with_item(const OwnerDraw &od, LONG_PTR newData, int index, LONG_PTR data) {
    COMPAREITEMSTRUCT c{};
    c.CtlType = od.ctlType;
    c.CtlID = od.id;
    c.hwndItem = od.control;
    c.itemID1 = UINT(-1);
    c.itemData1 = ULONG_PTR(newData);
    c.itemID2 = UINT(index);
    c.itemData2 = ULONG_PTR(data);
    return int(SendMessageA(od.target, WM_COMPAREITEM, od.id, reinterpret_cast<LPARAM>(&c)));
}

int measure_item(const OwnerDraw &od, int itemID, LONG_PTR data, int width, int height) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = od.ctlType;
    m.CtlID = od.id;
    m.itemID = UINT(itemID);
    m.itemWidth = UINT(std::max(0, width));
    m.itemHeight = UINT(height);
    m.itemData = ULONG_PTR(data);
    SendMessageA(od.target, WM_MEASUREITEM, od.id, reinterpret_cast<LPARAM>(&m));
    // A row is at least one pixel and at most what an item height message accepts.
    return std::clamp(int(m.itemHeight), 1, 255);
}

void draw_items(const OwnerDraw &od, ItemSurface &surface, SIZE size,
                const std::vector<ItemDraw> &draws) {
    if (draws.empty())
        return;
    HANDLE font = reinterpret_cast<HANDLE>(SendMessageA(od.control, WM_GETFONT, 0, 0));
    HDC dc = surface.dc(size.cx, size.cy, font);
    if (!dc)
        return;
    for (const ItemDraw &draw : draws) {
        DRAWITEMSTRUCT d{};
        d.CtlType = od.ctlType;
        d.CtlID = od.id;
        d.itemID = UINT(draw.itemID);
        d.itemAction = draw.action;
        d.itemState = draw.state;
        d.hwndItem = od.control;
        d.hDC = dc;
        d.rcItem = draw.rect;
        d.itemData = ULONG_PTR(draw.data);
        SendMessageA(od.target, WM_DRAWITEM, od.id, reinterpret_cast<LPARAM>(&d));
    }
}

int row_height(const ItemList &list, const RowLayout &rows, int index) {
    if (rows.variable && list.valid(index))
        return list.items[size_t(index)].height;
    return rows.fixedHeight;
}

std::optional<RECT> row_band(const ItemList &list, const RowLayout &rows, int index, SIZE size) {
    if (index < rows.top)
        return std::nullopt;
    int y = 0;
    for (int i = rows.top; i < index; ++i)
        y += row_height(list, rows, i);
    if (y >= size.cy)
        return std::nullopt;
    return RECT{0, y, size.cx, y + row_height(list, rows, index)};
}

void draw_rows(const OwnerDraw &od, ItemSurface &surface, const ItemList &list,
               const RowLayout &rows, SIZE size, const std::vector<int> &items, UINT action,
               const std::function<UINT(int index)> &state) {
    std::vector<ItemDraw> draws;
    for (int i : items)
        if (list.valid(i))
            if (std::optional<RECT> band = row_band(list, rows, i, size))
                draws.push_back({i, action, state(i), *band, list.items[size_t(i)].data});
    draw_items(od, surface, size, draws);
}

std::vector<int> every_item(const ItemList &list) {
    std::vector<int> all(size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        all[size_t(i)] = i;
    return all;
}

SIZE client_size(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

TvxItemImage item_image(HWND control, bool field) {
    return WindowManager::the().with_window(
        control,
        [&](Window &w) {
            auto *state = dynamic_cast<OwnerDrawnState *>(w.control.get());
            if (!state)
                return TvxItemImage{};
            return field ? state->fieldImage.image() : state->listImage.image();
        },
        TvxItemImage{});
}

} // namespace tvx::ui
