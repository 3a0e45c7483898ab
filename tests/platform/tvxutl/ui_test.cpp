// The fatal-error report, the wait cursor, the list bitmap caches and the list entries drawn
// from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tvxplat/msgbox.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/uimisc.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

// Two list bitmaps of this test program: a bottom-up 24-bit strip of 120 x 24 whose 20 x 12 cells
// each have one colour (kCellColour), and a header of 241 x -6 (top-down) with a little data.
constexpr int kStripWidth = 120, kStripHeight = 24, kStripStride = kStripWidth * 3;
// Red steps by 40 per column and green by 80 per row, so one pixel identifies its cell. Column 5,
// row 1 gives red 210, green 120 and blue 77, or 0xD2784D.
constexpr uint32_t kCellColour(int column, int row) {
    return uint32_t((10 + 40 * column) << 16 | (200 - 80 * row) << 8 | 77);
}
std::vector<uint8_t> make_strip() {
    // A 40-byte header and 24 rows of 360 bytes make 8680 bytes. The stride is already a multiple
    // of 4, as bitmap rows require, so there is no padding.
    std::vector<uint8_t> dib(40 + size_t(kStripStride) * kStripHeight, 0);
    // The array stops at the low byte of the bit count; the zero fill supplies the rest of the
    // header. Width and height can be written as single bytes only while they stay below 256.
    const uint8_t header[] = {40, 0, 0, 0, kStripWidth, 0, 0, 0, kStripHeight, 0, 0, 0, 1, 0, 24};
    std::copy(std::begin(header), std::end(header), dib.begin());
    for (int y = 0; y < kStripHeight; ++y) {
        // Rows are stored bottom-up, so the top row y = 0 lands last, at offset 40 + 23 * 360 =
        // 8320.
        uint8_t *row = dib.data() + 40 + size_t(kStripHeight - 1 - y) * kStripStride;
        for (int x = 0; x < kStripWidth; ++x) {
            uint32_t c = kCellColour(x / 20, y / 12);
            // A 24-bit pixel is stored as blue, green, red.
            row[3 * x] = uint8_t(c);
            row[3 * x + 1] = uint8_t(c >> 8);
            row[3 * x + 2] = uint8_t(c >> 16);
        }
    }
    return dib;
}
// This has to be defined before kBlobs, which takes its data pointer and size during start-up;
// within one source file such initialisation follows the order of definition.
const std::vector<uint8_t> kStrip = make_strip();
// The height bytes FA FF FF FF are -6 in little-endian order. The address of this array also
// serves to find the module that carries the tables.
const uint8_t kBar[] = {40, 0, 0, 0, 241, 0, 0, 0, 0xFA, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0, 0, 0, 0, 0,
                        0,  0, 0, 0, 0,   0, 0, 0, 0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kBroken[] = {40, 0, 0, 0, 0, 0};

// Type 2 is the Windows resource type for bitmaps. The entries point at the arrays above, which
// therefore have to live as long as the program.
const TvxBlobResource kBlobs[] = {
    {{2, nullptr}, {1, nullptr}, kStrip.data(), kStrip.size()},
    {{2, nullptr}, {2, nullptr}, kBar, sizeof kBar},
    {{2, nullptr}, {3, nullptr}, kBroken, sizeof kBroken},
};
const TvxModuleResources kTables = {nullptr, 0, kBlobs, 3, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

class UiServices : public tvx::testing::PlatformTest {
protected:
    // Records are cleared once the platform is set up, so the exact counts in the tests cover
    // their own calls only.
    void SetUp() override {
        PlatformTest::SetUp();
        TvxUtlResetRecords();
    }
};

TEST_F(UiServices, FatalErrorIsRecordedAndShownInAStopBox) {
    UIMSG_FatalError(1000, "Nodix", 212, "Nodix DLL", 1);
    auto errors = tvx::utl::fatal_errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 1000);
    EXPECT_EQ(errors[0].unit, "Nodix");
    EXPECT_EQ(errors[0].line, 212);
    EXPECT_EQ(errors[0].moduleText, "Nodix DLL");
    EXPECT_EQ(errors[0].flags, 1);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Nodix DLL");
    // Only fragments of the message are looked for, so its other wording is free to change.
    EXPECT_NE(boxes[0].text.find("1000"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("Nodix, line 212"), std::string::npos);
    // The mask leaves the remaining style bits, such as the buttons, unchecked.
    EXPECT_EQ(boxes[0].style & MB_ICONSTOP, MB_ICONSTOP);
}

TEST_F(UiServices, FatalErrorToleratesMissingTexts) {
    // Null texts still produce one record and one box.
    UIMSG_FatalError(7, nullptr, 0, nullptr, 0);
    ASSERT_EQ(tvx::utl::fatal_errors().size(), 1u);
    EXPECT_EQ(tvx::message_boxes().size(), 1u);
}

TEST_F(UiServices, WaitCursorNestsAndRestoresTheCursorShownBefore) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    // A known cursor has to be showing first, because the outermost reset is expected to bring it
    // back.
    SetCursor(arrow);
    UICUR_SetWaitCursor();
    UICUR_SetWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 2);
    UICUR_ResetWaitCursor();
    // The inner reset only lowers the depth from 2 to 1; the wait cursor stays until the depth
    // reaches 0.
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 1);
    UICUR_ResetWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    UICUR_ResetWaitCursor(); // one reset too many changes nothing
    EXPECT_EQ(TvxUtlWaitCursorDepth(), 0);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(UiServices, BitmapCacheNeedsBothListBitmaps) {
    // The address of an object in this program leads to the program's own module, where the list
    // bitmaps are registered.
    HMODULE self = TvxModuleFromAddress(kBar);
    size_t before = TvxUtlLiveBitmapCaches();
    int cache = BMBInit(self);
    ASSERT_GT(cache, 0);
    // A second cache for the same module gets its own number and is counted separately, so each
    // needs its own shutdown.
    int second = BMBInit(self);
    EXPECT_NE(second, cache);
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), before + 2);
    EXPECT_TRUE(BMBShutdown(cache));
    EXPECT_FALSE(BMBShutdown(cache));
    EXPECT_TRUE(BMBShutdown(second));
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), before);

    // Failure is reported as 0, which is why a live cache is checked to be greater than 0.
    EXPECT_EQ(BMBInit(nullptr), 0);
    HMODULE library = GetModuleHandleA("tvxutl"); // has no bitmaps
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(BMBInit(library), 0);
}

// A 32-bit top-down memory DC that list entries are drawn on, with the cache of this program's
// list bitmaps.
class ListEntryDrawing : public UiServices {
protected:
    static constexpr int kWidth = 200, kHeight = 20;

    // The base set-up comes first. The bitmap is then created and selected, because drawing on the
    // DC reaches bits_ only while the bitmap is selected into it.
    void SetUp() override {
        UiServices::SetUp();
        cache_ = BMBInit(TvxModuleFromAddress(kBar));
        ASSERT_GT(cache_, 0);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the rows top-down, so row y starts at bits_[y * 200]; at()
        // relies on this.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        // The call points bits_ at pixels that belong to the bitmap, so they are valid until it is
        // deleted and are not freed separately.
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void **>(&bits_),
                                   nullptr, 0);
        ASSERT_NE(bitmap_, nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        // The original bitmap goes back first, since a bitmap cannot be deleted while it is
        // selected into a DC. The base clean-up runs last.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        BMBShutdown(cache_);
        UiServices::TearDown();
    }
    // The mask drops the unused top byte of a 32-bit pixel and leaves 0xRRGGBB. Pixel (2, 4) is
    // element 4 * 200 + 2 = 802.
    uint32_t at(int x, int y) const { return bits_[y * kWidth + x] & 0xFFFFFF; }
    // A COLORREF keeps red in its low byte, so it is turned round to match at() and kCellColour:
    // pure red 0x0000FF becomes 0xFF0000.
    static uint32_t rgb(COLORREF c) {
        return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
    // Columns of [from, to) that hold a pixel other than `background`.
    int inked_columns(int from, int to, uint32_t background) const {
        int count = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (at(x, y) != background) {
                    // Leaving the inner loop at the first differing pixel counts a column once,
                    // however much ink it holds.
                    ++count;
                    break;
                }
        return count;
    }

    int cache_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t *bits_ = nullptr;
    RECT rect_{0, 0, kWidth, kHeight};
};

TEST_F(ListEntryDrawing, DrawsTheCellAndTheTextAndRecordsThem) {
    // The cell position is given in pixels of the strip, so 100, 12 with cells of 20 x 12 is
    // column 100 / 20 = 5 and row 12 / 12 = 1.
    struct Case {
        const char *name;
        int cellX, cellY;
        BOOL selected, disabled;
        int column, row; // the strip's cell expected at the left
    } cases[] = {
        {"GDI face", 0, 0, FALSE, FALSE, 0, 0},
        {"ATM face, selected", 20, 0, TRUE, FALSE, 1, 0},
        {"not permanent device family, disabled", 100, 12, FALSE, TRUE, 5, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the records in each round is what lets the draw count be exactly 1.
        TvxUtlResetRecords();
        ASSERT_TRUE(UTLDrawLBItemBitmapsAndText(dc_, cache_, c.cellX, c.cellY, 20, 12, "Wide",
                                                &rect_, c.selected, c.disabled));
        uint32_t background = rgb(GetSysColor(c.selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // The last column lies beyond the short text, so its top and bottom pixels show that the
        // background fills the whole rectangle.
        EXPECT_EQ(at(kWidth - 1, 0), background);
        EXPECT_EQ(at(kWidth - 1, kHeight - 1), background);
        // The cell sits 2 pixels in, centred: rows 4 to 15.
        EXPECT_EQ(at(2, 4), kCellColour(c.column, c.row));
        // With the cell starting at 2, 4, its last pixel is 2 + 19 = 21 across and 4 + 11 = 15
        // down, so the two probes are opposite corners. The next one is the row just above.
        EXPECT_EQ(at(21, 15), kCellColour(c.column, c.row));
        EXPECT_EQ(at(2, 3), background);
        // The cell ends before column 22, so counting from 24 sees text only. The bound is loose
        // because glyph widths depend on the font.
        EXPECT_GT(inked_columns(24, kWidth, background), 5);
        auto draws = tvx::utl::list_item_draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].dc, dc_);
        EXPECT_EQ(draws[0].text, "Wide");
        EXPECT_EQ(draws[0].cellX, c.cellX);
        EXPECT_EQ(draws[0].cellY, c.cellY);
        EXPECT_EQ(draws[0].selected, c.selected != 0);
        EXPECT_EQ(draws[0].disabled, c.disabled != 0);
        // A plain draw records -1, which differs from the 0 recorded when a partial highlight is
        // asked for no characters.
        EXPECT_EQ(draws[0].hilitedChars, -1);
        EXPECT_TRUE(draws[0].cellDrawn);
    }
}

TEST_F(ListEntryDrawing, GreyTextWhenDisabled) {
    UTLDrawLBItemBitmapsAndText(dc_, cache_, 0, 0, 20, 12, "Wide", &rect_, FALSE, TRUE);
    uint32_t grey = rgb(GetSysColor(COLOR_GRAYTEXT)), black = rgb(GetSysColor(COLOR_WINDOWTEXT));
    bool sawGrey = false, sawBlack = false;
    for (int x = 24; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) {
            // One pixel of the exact colour is enough, so blended glyph edges do no harm. The
            // search starts at column 24 to leave the cell out.
            sawGrey |= at(x, y) == grey;
            sawBlack |= at(x, y) == black;
        }
    EXPECT_TRUE(sawGrey);
    EXPECT_FALSE(sawBlack);
}

TEST_F(ListEntryDrawing, HighlightsTheLeadingCharacters) {
    uint32_t highlight = rgb(GetSysColor(COLOR_HIGHLIGHT));
    struct Case {
        const char *name;
        // The recorded count is the request limited to the text's length: "Wide" has 4 characters,
        // so 9 becomes 4 and -3 becomes 0.
        int asked, recorded;
    } cases[] = {{"none", 0, 0}, {"two", 2, 2}, {"more than the text", 9, 4}, {"negative", -3, 0}};
    int previous = -1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TvxUtlResetRecords();
        // Old pixels are wiped so that a highlight from the previous round cannot be counted
        // again.
        std::fill(bits_, bits_ + kWidth * kHeight, 0u);
        ASSERT_TRUE(UTLDrawLBItemBitmapsAndTextPartHilited(dc_, cache_, 0, 0, 20, 12, "Wide",
                                                           &rect_, FALSE, FALSE, c.asked));
        auto draws = tvx::utl::list_item_draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].hilitedChars, c.recorded);
        int hilitedColumns = 0;
        // Counting along the top row measures the width of the highlighted band. The bound asks
        // for more than 4 columns per character: over 8 for two, over 16 for four.
        for (int x = 24; x < kWidth; ++x)
            hilitedColumns += at(x, 0) == highlight;
        if (c.recorded == 0)
            EXPECT_EQ(hilitedColumns, 0);
        else
            EXPECT_GT(hilitedColumns, 4 * c.recorded);
        EXPECT_EQ(at(kWidth - 1, 0), rgb(GetSysColor(COLOR_WINDOW)));
        if (c.recorded == 4) {
            // This compares with the round before, so the case with two characters has to stay
            // directly ahead of the one with the whole text.
            EXPECT_GT(hilitedColumns, previous);
        }
        previous = hilitedColumns;
    }
}

TEST_F(ListEntryDrawing, HighlightOnASelectedEntryIsInTheWindowColours) {
    ASSERT_TRUE(UTLDrawLBItemBitmapsAndTextPartHilited(dc_, cache_, 0, 0, 20, 12, "Wide", &rect_,
                                                       TRUE, FALSE, 2));
    uint32_t window = rgb(GetSysColor(COLOR_WINDOW));
    // On a selected entry the ordinary background is already the highlight colour, so the leading
    // characters stand out by taking the window colour.
    EXPECT_EQ(at(24, 0), window) << "behind the highlighted characters";
    EXPECT_EQ(at(kWidth - 1, 0), rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(tvx::utl::list_item_draws().back().hilitedChars, 2);
}

TEST_F(ListEntryDrawing, RefusesOrSkipsWhatItCannotDraw) {
    // Without a DC or a rectangle the call fails and records nothing. The cases below differ: the
    // entry is drawn and recorded, and only its cell is left out.
    EXPECT_FALSE(UTLDrawLBItemBitmapsAndText(nullptr, cache_, 0, 0, 20, 12, "A", &rect_, 0, 0));
    EXPECT_FALSE(UTLDrawLBItemBitmapsAndText(dc_, cache_, 0, 0, 20, 12, "A", nullptr, 0, 0));
    EXPECT_TRUE(tvx::utl::list_item_draws().empty());

    // The strip is 120 x 24, so a cell at 110 would end at 130 and one at row 20 would end at 32.
    // A cell that is only partly inside is skipped, not clipped.
    struct Case {
        const char *name;
        int cache, cellX, cellY, cellWidth, cellHeight;
    } cases[] = {
        {"cell past the right edge", cache_, 110, 0, 20, 12},
        {"cell below the strip", cache_, 0, 20, 20, 12},
        {"negative cell", cache_, -20, 0, 20, 12},
        {"empty cell", cache_, 0, 0, 0, 12},
        {"cache not live", cache_ + 1000, 0, 0, 20, 12},
    };
    uint32_t background = rgb(GetSysColor(COLOR_WINDOW));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TvxUtlResetRecords();
        ASSERT_TRUE(UTLDrawLBItemBitmapsAndText(dc_, c.cache, c.cellX, c.cellY, c.cellWidth,
                                                c.cellHeight, "A", &rect_, FALSE, FALSE));
        // Pixel (2, 8) would be covered by a drawn cell, so background here means that nothing was
        // copied.
        EXPECT_EQ(at(2, 8), background);
        auto draws = tvx::utl::list_item_draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FALSE(draws[0].cellDrawn);
    }
}

TEST_F(ListEntryDrawing, ReadsAtMost255CharactersOfTheText) {
    std::string longText(5000, 'x');
    ASSERT_TRUE(UTLDrawLBItemBitmapsAndText(dc_, cache_, 0, 0, 20, 12, longText.c_str(), &rect_,
                                            FALSE, FALSE));
    // A null text counts as empty and still makes a record. The records are not cleared between
    // the two calls, so both appear in call order.
    ASSERT_TRUE(UTLDrawLBItemBitmapsAndText(dc_, cache_, 0, 0, 20, 12, nullptr, &rect_, 0, 0));
    auto draws = tvx::utl::list_item_draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, std::string(255, 'x'));
    EXPECT_EQ(draws[1].text, "");
}

} // namespace
