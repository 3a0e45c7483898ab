// Owner-drawn list entries: a cell of a bitmap cache's first bitmap and a text, in the list's
// selection colours, optionally with the text's first characters highlighted.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "bitmap_cache.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/uimisc.h"
#include "win32/bytes.h"
#include "win32/gdi32.h"
#include "win32/winuser.h"

namespace {

constexpr size_t kMaxTextLength = 255; // characters read from the caller's text
constexpr int kCellMargin = 2;         // pixels left of the cell and between cell and text
constexpr size_t kInfoHeaderSize = 40; // the smallest header StretchDIBits takes

struct DrawRecords {
    std::mutex lock;
    std::vector<TvxListItemDraw> draws;

    static DrawRecords &the() {
        static DrawRecords records;
        return records;
    }
};

// Where a bitmap's pixels start and whether its rows run bottom-up; nothing when its bytes do
// not hold the whole image.
struct DibLayout {
    const uint8_t *bits;
    bool bottomUp;
};
std::optional<DibLayout> dib_layout(const tvx::utl::CachedBitmap &bitmap) {
    if (bitmap.size < kInfoHeaderSize)
        return std::nullopt;
    uint32_t headerSize = tvx::bytes::get_u32(bitmap.dib);
    if (headerSize < kInfoHeaderSize || headerSize > bitmap.size)
        return std::nullopt;
    uint16_t bitCount = tvx::bytes::get_u16(bitmap.dib + 14);
    uint32_t compression = tvx::bytes::get_u32(bitmap.dib + 16);
    uint32_t colorsUsed = tvx::bytes::get_u32(bitmap.dib + 32);
    if (compression != 0 && compression != 3) // BI_RGB, BI_BITFIELDS
        return std::nullopt;
    uint64_t paletteEntries = bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : 0;
    uint64_t masks = compression == 3 ? 12 : 0;
    uint64_t stride = (uint64_t(bitmap.width) * bitCount + 31) / 32 * 4;
    uint64_t offset = headerSize + masks + paletteEntries * 4;
    if (offset + stride * uint64_t(bitmap.height) > bitmap.size)
        return std::nullopt;
    return DibLayout{bitmap.dib + offset, tvx::bytes::get_i32(bitmap.dib + 8) > 0};
}

// Draws the cell at (x, y) on the DC; false when the cache, its bitmap or the cell is unusable.
bool draw_cell(HDC dc, int cache, int x, int y, int cellX, int cellY, int cellWidth,
               int cellHeight) {
    auto bitmap = tvx::utl::cached_bitmap(cache, 0);
    if (!bitmap || cellWidth <= 0 || cellHeight <= 0 || cellX < 0 || cellY < 0)
        return false;
    if (cellX > bitmap->width - cellWidth || cellY > bitmap->height - cellHeight)
        return false;
    auto layout = dib_layout(*bitmap);
    if (!layout)
        return false;
    int sourceY = layout->bottomUp ? bitmap->height - cellY - cellHeight : cellY;
    const auto *info = reinterpret_cast<const BITMAPINFO *>(bitmap->dib);
    return StretchDIBits(dc, x, y, cellWidth, cellHeight, cellX, sourceY, cellWidth, cellHeight,
                         layout->bits, info, DIB_RGB_COLORS, SRCCOPY) > 0;
}

// Text in the given colours from x, vertically centred in the rectangle; the x after it.
int draw_text_run(HDC dc, const RECT &rect, int x, const char *text, int length,
                  COLORREF foreground, COLORREF background) {
    if (length <= 0)
        return x;
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, text, length, &extent);
    SetTextColor(dc, foreground);
    SetBkColor(dc, background);
    int y = rect.top + (rect.bottom - rect.top - extent.cy) / 2;
    RECT band{x, rect.top, std::min<LONG>(x + extent.cx, rect.right), rect.bottom};
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &band, text, UINT(length), nullptr);
    return x + extent.cx;
}

BOOL draw_entry(HDC dc, int cache, int cellX, int cellY, int cellWidth, int cellHeight, LPCSTR text,
                const RECT *rect, BOOL selected, BOOL disabled, int hilitedChars) {
    if (!dc || !rect)
        return FALSE;
    const char *shown = text ? text : "";
    int length = int(strnlen(shown, kMaxTextLength));
    int hilited = std::clamp(hilitedChars, 0, length);

    COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF foreground = disabled   ? GetSysColor(COLOR_GRAYTEXT)
                          : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : GetSysColor(COLOR_WINDOWTEXT);
    int savedMode = SetBkMode(dc, OPAQUE);
    COLORREF savedText = SetTextColor(dc, foreground);
    COLORREF savedBack = SetBkColor(dc, background);
    ExtTextOutA(dc, rect->left, rect->top, ETO_OPAQUE, rect, "", 0, nullptr);

    int cellLeft = rect->left + kCellMargin;
    int cellTop = rect->top + (rect->bottom - rect->top - cellHeight) / 2;
    bool cellDrawn = draw_cell(dc, cache, cellLeft, cellTop, cellX, cellY, cellWidth, cellHeight);

    // The highlighted characters stand out from the entry: in the selection colours on an
    // unselected entry, in the window colours on a selected one.
    int x = cellLeft + std::max(cellWidth, 0) + kCellMargin;
    if (hilitedChars >= 0)
        x = draw_text_run(dc, *rect, x, shown, hilited,
                          GetSysColor(selected ? COLOR_WINDOWTEXT : COLOR_HIGHLIGHTTEXT),
                          GetSysColor(selected ? COLOR_WINDOW : COLOR_HIGHLIGHT));
    else
        hilited = 0;
    draw_text_run(dc, *rect, x, shown + hilited, length - hilited, foreground, background);

    SetBkColor(dc, savedBack);
    SetTextColor(dc, savedText);
    SetBkMode(dc, savedMode);

    auto &records = DrawRecords::the();
    std::lock_guard guard(records.lock);
    records.draws.push_back(TvxListItemDraw{
        dc, *rect, cache, cellX, cellY, cellWidth, cellHeight, std::string(shown, size_t(length)),
        selected != 0, disabled != 0, hilitedChars >= 0 ? hilited : -1, cellDrawn});
    return TRUE;
}

} // namespace

namespace tvx::utl {
TVX_EXPORT std::vector<TvxListItemDraw> list_item_draws() {
    auto &records = DrawRecords::the();
    std::lock_guard guard(records.lock);
    return records.draws;
}
void reset_list_item_draws() {
    auto &records = DrawRecords::the();
    std::lock_guard guard(records.lock);
    records.draws.clear();
}
} // namespace tvx::utl

extern "C" {

TVX_EXPORT BOOL WINAPI UTLDrawLBItemBitmapsAndText(HDC dc, int bitmapCache, int cellX, int cellY,
                                                   int cellWidth, int cellHeight, LPCSTR text,
                                                   const RECT *rect, BOOL selected, BOOL disabled) {
    return draw_entry(dc, bitmapCache, cellX, cellY, cellWidth, cellHeight, text, rect, selected,
                      disabled, -1);
}

TVX_EXPORT BOOL WINAPI UTLDrawLBItemBitmapsAndTextPartHilited(HDC dc, int bitmapCache, int cellX,
                                                              int cellY, int cellWidth,
                                                              int cellHeight, LPCSTR text,
                                                              const RECT *rect, BOOL selected,
                                                              BOOL disabled, int hilitedChars) {
    return draw_entry(dc, bitmapCache, cellX, cellY, cellWidth, cellHeight, text, rect, selected,
                      disabled, std::max(hilitedChars, 0));
}

} // extern "C"
