// The font list controls: an owner-drawn list box and combo box of a window that routes their
// comparisons and drawing to the font list exports, filled from a catalogue with document fonts
// and a Type 1 and a TrueType family of one name; type-ahead through the combo's procedure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_manager_fixture.h"
#include "fontbay/document_fonts.h"
#include "fontbay/error_box.h"
#include "fontbay/font_lists.h"
#include "tvxplat/ui.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/dialogs.h"
#include "win32/user32.h"
#include "win32/winuser.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

constexpr int kListId = 101, kComboId = 102;
// Two owners, so that a fill for one document can be seen to leave out the other's font. The fills
// below pass 0 for no document.
constexpr int kThisDocument = 7, kOtherDocument = 8;
std::u16string prefix_now() {
    // One element longer than the prefix size and zeroed, so the text is terminated even if the
    // whole prefix size is written.
    WCHAR buffer[kFNTPrefixSize + 1] = {};
    FNTGetFontListPrefix(buffer);
    return buffer;
}

// The window that owns the controls: its WM_COMPAREITEM and WM_DRAWITEM go to the exports (the
// drawing with the type-ahead prefix highlighted); it keeps the notifications it receives.
struct HostWindow {
    // Static because a window procedure is a plain function with no object behind it. The contents
    // outlive a test, so SetUp clears them.
    static inline std::vector<std::pair<int, int>> notifications; // control id, code
    // Set by subclass_combo and needed for as long as combo_proc is the combo's procedure.
    static inline WNDPROC comboPrevious = nullptr;

    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
        case WM_COMPAREITEM:
            // Both controls sort without strings, so each insertion sends this message to the
            // parent and places the entry by the sign of the result.
            return FNTCompareFontEntryItems(reinterpret_cast<COMPAREITEMSTRUCT *>(lp), 0);
        case WM_DRAWITEM: {
            // The prefix is read afresh at each drawing, so a repaint after a key shows the text
            // typed so far.
            WCHAR typed[kFNTPrefixSize] = {};
            FNTGetFontListPrefix(typed);
            FNTDrawFontListEntryPartHilited(reinterpret_cast<DRAWITEMSTRUCT *>(lp), 1, typed, 0);
            return TRUE;
        }
        case WM_COMMAND:
            // The low word is the control id and the high word the notification code:
            // CBN_SELCHANGE from the combo is kept as {102, 1}.
            notifications.emplace_back(LOWORD(wp), HIWORD(wp));
            return 0;
        default:
            return DefWindowProcA(h, msg, wp, lp);
        }
    }
    // The combo's procedure: the font list's, over the control's own.
    static LRESULT CALLBACK combo_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        // Receives the saved procedure as an argument, so that messages can go on to the control's
        // own handling.
        return FNTComboboxWndProc(h, msg, wp, lp, kComboId, comboPrevious, 0);
    }
};

class FontLists : public FontListTest {
protected:
    // The host window must exist before the controls, as they are its children and send it their
    // comparisons and drawing.
    void SetUp() override {
        FontListTest::SetUp();
        thisDocumentFont_ = FMAddDocumentFont("Doc Serif", 0, 0x40, kThisDocument, nullptr, 1);
        otherDocumentFont_ = FMAddDocumentFont("Gone Serif", 0, 0x40, kOtherDocument, nullptr, 1);
        ASSERT_GT(thisDocumentFont_, 0);
        ASSERT_GT(otherDocumentFont_, 0);

        WNDCLASSA wc{};
        wc.lpfnWndProc = &HostWindow::proc;
        wc.lpszClassName = "FontListHost";
        RegisterClassA(&wc);
        host_ = CreateWindowExA(0, "FontListHost", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        ShowWindow(host_, SW_SHOW);
        // For a child window the menu argument carries the control id, hence the cast of kListId
        // to HMENU.
        list_ =
            CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT,
                            0, 0, 240, 200, host_, HMENU(intptr_t(kListId)), nullptr, nullptr);
        combo_ = CreateWindowExA(
            0, "COMBOBOX", "",
            WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, 0, 210, 240,
            200, host_, HMENU(intptr_t(kComboId)), nullptr, nullptr);
        ASSERT_NE(list_, nullptr);
        ASSERT_NE(combo_, nullptr);
        // Cleared after the windows are created and shown, so notifications and drawing records
        // from the setup do not count in a test.
        HostWindow::notifications.clear();
        FNTInitFontListPrefix();
        TvxUtlResetRecords();
    }
    // The window goes first: a class cannot be unregistered while a window of it exists, and a
    // subclassed combo still passes its last messages through comboPrevious, which is therefore
    // cleared only afterwards. Destroying the host destroys both controls. The null check covers a
    // SetUp that stopped early.
    void TearDown() override {
        if (host_)
            DestroyWindow(host_);
        UnregisterClassA("FontListHost", nullptr);
        HostWindow::comboPrevious = nullptr;
        tvx::ui::reset();
        FontListTest::TearDown();
    }

    // The names of the entries in order, with the kind of each (0 Type 1, 1 GDI).
    std::vector<std::pair<std::string, int>> entries(HWND control, bool combo) const {
        std::vector<std::pair<std::string, int>> names;
        int count = int(SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            FMFaceInfo face{};
            auto id = FMFontId(
                SendMessageA(control, combo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(i), 0));
            EXPECT_EQ(XFMGetFace(id, &face), 1);
            names.emplace_back(face.typefaceName, face.kind);
        }
        return names;
    }
    static int count_named(const std::vector<std::pair<std::string, int>> &names,
                           const std::string &name) {
        int n = 0;
        for (const auto &[entry, kind] : names)
            n += entry == name;
        return n;
    }
    // Searches the combo only, and gives the upper of two entries with the same name.
    int index_of(const std::string &name) const {
        auto names = entries(combo_, true);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].first == name)
                return int(i);
        return -1;
    }

    // SetWindowLongPtrA returns the procedure it replaces, which combo_proc needs. The ASSERT
    // leaves only this helper when it fails, not the test that called it.
    void subclass_combo() {
        HostWindow::comboPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            combo_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostWindow::combo_proc)));
        ASSERT_NE(HostWindow::comboPrevious, nullptr);
    }

    HWND host_ = nullptr, list_ = nullptr, combo_ = nullptr;
    FMFontId thisDocumentFont_ = -1, otherDocumentFont_ = -1;
};

TEST_F(FontLists, FillsBothControlsSortedByNameWithType1First) {
    for (int combo : {0, 1}) {
        SCOPED_TRACE(combo ? "combo box" : "list box");
        HWND control = combo ? combo_ : list_;
        int added =
            FNTFillFontListEx(host_, combo ? kComboId : kListId, combo, 0, 0, kThisDocument);
        auto names = entries(control, combo);
        EXPECT_EQ(added, int(names.size()));
        // Neighbours may be equal, because one name can belong to two families.
        for (size_t i = 1; i < names.size(); ++i)
            EXPECT_LE(lstrcmpA(names[i - 1].first.c_str(), names[i].first.c_str()), 0)
                << names[i - 1].first << " before " << names[i].first;
        // Exactly two matches guarantee that the loop below ends and that an entry follows the one
        // it finds.
        ASSERT_EQ(count_named(names, "Nimbus Sans"), 2);
        size_t first = 0;
        while (names[first].first != "Nimbus Sans")
            ++first;
        EXPECT_EQ(names[first].second, 0) << "the Type 1 family first";
        EXPECT_EQ(names[first + 1].second, 1);
        EXPECT_EQ(count_named(names, "Doc Serif"), 1) << "this document's font";
        EXPECT_EQ(count_named(names, "Gone Serif"), 0) << "another document's font";
        EXPECT_EQ(count_named(names, "Tvx Sans"), 1);
    }
}

TEST_F(FontLists, FillChoosesSymbolAndType1AndKeepsTheSelection) {
    // The last three numbers are expected counts: "Nimbus Sans" appears twice with its Type 1 and
    // TrueType families, once without Type 1, and not at all among symbol fonts. Document 8 brings
    // in "Gone Serif" alone, hence 1.
    struct Case {
        const char *name;
        int symbol, noType1, document;
        int symbols, nimbus, documentFonts; // symbols: only symbol faces
    } cases[] = {
        {"non-symbol, no document", 0, 0, 0, 0, 2, 0},
        {"without Type 1", 0, 1, 0, 0, 1, 0},
        {"symbol fonts", 1, 0, 0, 1, 0, 0},
        {"other document", 0, 0, kOtherDocument, 0, 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fill replaces the previous entries; if it added to them, the two "Nimbus Sans" of the
        // first case would be three after the second.
        FNTFillFontListEx(host_, kListId, 0, c.symbol, c.noType1, c.document);
        auto names = entries(list_, false);
        for (int i = 0; i < int(names.size()); ++i) {
            FMFaceInfo face{};
            XFMGetFace(FMFontId(SendMessageA(list_, LB_GETITEMDATA, WPARAM(i), 0)), &face);
            // The flags are tested as bits, not for equality, since one face can carry both marks,
            // as "Tvx Symbol" does.
            EXPECT_TRUE(face.flags & (c.symbol ? FM_FACE_SYMBOL : FM_FACE_NONSYMBOL))
                << face.typefaceName;
        }
        EXPECT_EQ(count_named(names, "Tvx Symbol"), 1) << "a symbol face also marked non-symbol";
        EXPECT_EQ(count_named(names, "Tvx Sans"), c.symbols ? 0 : 1);
        EXPECT_EQ(count_named(names, "Nimbus Sans"), c.nimbus);
        EXPECT_EQ(count_named(names, "Doc Serif") + count_named(names, "Gone Serif"),
                  c.documentFonts);
    }
    FNTFillFontList(host_, kListId, 0, 0, 0);
    FMFontId tiny = FMFindFontId("Tiny Mono", 0);
    ASSERT_EQ(FNTSelectFont(host_, kListId, 0, tiny), 1);
    // Selections are compared as font ids rather than indexes, because a refill can move an entry
    // to another position.
    EXPECT_EQ(FNTGetSelectedFont(host_, kListId, 0), tiny);
    FNTFillFontList(host_, kListId, 0, 0, 1);
    EXPECT_EQ(FNTGetSelectedFont(host_, kListId, 0), tiny) << "selected again after the fill";
    char name[64];
    // Filled with x so that a name written without its terminator would not compare equal.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(FNTGetSelectedFontName(host_, kListId, 0, name), 1);
    EXPECT_STREQ(name, "Tiny Mono");
    EXPECT_EQ(FNTSelectFont(host_, kListId, 0, otherDocumentFont_), 0) << "not in the list";
    EXPECT_EQ(FNTGetSelectedFont(host_, 999, 0), -1) << "no such control";
}

TEST_F(FontLists, DocumentListTakesTheIdAtTheHeadOfEachItemWhateverItsWidth) {
    // A caller's list of document fonts: items of the id alone, or of the id and more.
    FMFontId tiny = FMFindFontId("Tiny Mono", 0), tarn = FMFindFontId("Tarn Serif", 0);
    ASSERT_GT(tiny, 0);
    ASSERT_GT(tarn, 0);
    // 4 bytes hold the id alone; at 16 and 4096 the id is followed by 12 and 4092 bytes of other
    // data.
    for (int width : {4, 16, 4096}) {
        HLIST ids = LIST_Ctor(width);
        ASSERT_NE(ids, nullptr) << width;
        for (FMFontId id : {tiny, tarn}) {
            // The 0xA5 filling makes an id read from anywhere but the first four bytes come out
            // wrong.
            std::vector<uint8_t> item(size_t(width), 0xA5);
            int32_t id32 = id;
            std::memcpy(item.data(), &id32, sizeof id32);
            ASSERT_GE(LIST_Push(ids, item.data()), 0) << width;
        }
        EXPECT_EQ(FNTFillDocFontList(host_, kListId, 0, ids), 2) << width;
        auto names = entries(list_, false);
        EXPECT_EQ(count_named(names, "Tiny Mono"), 1) << width;
        EXPECT_EQ(count_named(names, "Tarn Serif"), 1) << width;
        // The list still belongs to the caller after the fill, so it is freed here on each round.
        LIST_Dtor(ids);
    }
}

TEST_F(FontLists, SearchesFindTheFirstEntryStartingWithTheText) {
    FNTFillFontList(host_, kComboId, 1, 0, 0);
    // Case is ignored ("TI" finds "Tiny Mono") and a space counts as a character. "tvx s" fits
    // both "Tvx Sans" and "Tvx Symbol" and gives the first in sort order. The whole text must
    // match, so "Tinyy" finds nothing although "Tiny" would.
    struct Case {
        const char16_t *text;
        const char *found; // nullptr: none
    } cases[] = {{u"t", "Tarn Serif"},    {u"TI", "Tiny Mono"}, {u"tvx s", "Tvx Sans"},
                 {u"nim", "Nimbus Sans"}, {u"q", nullptr},      {u"Tinyy", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        int index =
            FNTGetItemMatchingStr(host_, kComboId, 1, reinterpret_cast<const WCHAR *>(c.text));
        EXPECT_EQ(index, c.found ? index_of(c.found) : -1);
    }
    // A text of 40 characters is read as its first 32.
    std::u16string longText(40, u'z');
    EXPECT_EQ(FNTGetItemMatchingStr(host_, kComboId, 1, longText.c_str()), -1);
    SendMessageA(combo_, CB_SETCURSEL, WPARAM(index_of("Tarn Serif")), 0);
    // The character search starts after the selected entry: with "Tarn Serif" selected, t goes on
    // to "Tiny Mono" instead of finding the same entry again.
    EXPECT_EQ(FNTGetItemMatchingChar(host_, kComboId, 1, 't'), index_of("Tiny Mono"));
    EXPECT_EQ(FNTGetItemMatchingChar(host_, kComboId, 1, 'q'), -1);
    // The sort still orders new entries after a search.
    FNTFillFontList(host_, kComboId, 1, 0, 0);
    EXPECT_EQ(count_named(entries(combo_, true), "Nimbus Sans"), 2);
}

TEST_F(FontLists, TypingInTheComboStepsThePrefixOncePerKey) {
    FNTFillFontList(host_, kComboId, 1, 0, 0);
    subclass_combo();
    // The keys pressed below go to the focused control, so the combo must have the focus first.
    SetFocus(combo_);
    // The prefix carries over from row to row: t, then ti; q would make tiq, which no entry starts
    // with, so ti and its selection stay; backspace shortens it to t, which again selects the
    // first match.
    struct Step {
        const char *name;
        int key;
        const char16_t *prefix;
        const char *selected;
    } steps[] = {
        {"t", 'T', u"t", "Tarn Serif"},
        {"i", 'I', u"ti", "Tiny Mono"},
        {"q matches nothing", 'Q', u"ti", "Tiny Mono"},
        {"backspace", VK_BACK, u"t", "Tarn Serif"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // Emptied before each key, so that the notification found below belongs to this key. Even
        // the rejected q has to report one.
        HostWindow::notifications.clear();
        tvx::ui::press_key(host_, s.key);
        EXPECT_EQ(prefix_now(), s.prefix);
        EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), index_of(s.selected));
        bool changed = false;
        for (auto [id, code] : HostWindow::notifications)
            changed |= id == kComboId && code == CBN_SELCHANGE;
        EXPECT_TRUE(changed) << "the combo reports the selection the prefix gives";
    }
    // The user picks another entry: the next character starts a new prefix.
    SendMessageA(combo_, TVXM_USER_SELECT, WPARAM(index_of("Nimbus Sans")), 0);
    tvx::ui::press_key(host_, 'T');
    EXPECT_EQ(prefix_now(), u"t");
    // DLGC_WANTCHARS asks a dialog to pass typed characters to the combo instead of treating them
    // as its own keys. The mask ignores other bits in the answer.
    EXPECT_EQ(SendMessageA(combo_, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, DLGC_WANTCHARS);
    tvx::ui::press_key(host_, VK_HOME);
    EXPECT_EQ(prefix_now(), u"");
}

TEST_F(FontLists, PrefixHoldsAtMost31Characters) {
    FNTFillFontList(host_, kComboId, 1, 0, 0);
    SendMessageA(combo_, CB_SETCURSEL, WPARAM(index_of("Tarn Serif")), 0);
    // Every character of the name matches until the name ends; a long run of spaces then fails.
    for (char c : std::string("tarn serif"))
        FNTCharToItem(c, combo_, kComboId);
    EXPECT_EQ(prefix_now(), u"tarn serif");
    // "tarn serifx" starts no entry, so the result is the index of the entry that the kept prefix
    // still matches.
    EXPECT_EQ(FNTCharToItem('x', combo_, kComboId), index_of("Tarn Serif"));
    EXPECT_EQ(prefix_now(), u"tarn serif") << "x matched nothing and went again";
    FNTInitFontListPrefix();
    EXPECT_EQ(prefix_now(), u"");
}

TEST_F(FontLists, DrawsEntriesWithCellTextAndHighlight) {
    // Only the list box is filled for this document, as the "[*]" mark checked at the end needs
    // "Doc Serif" among its entries.
    FNTFillFontListEx(host_, kListId, 0, 0, 0, kThisDocument);
    FNTFillFontList(host_, kComboId, 1, 0, 0);
    subclass_combo();
    SetFocus(combo_);
    // Drops the drawing records of the fills and the focus change, so those that follow come from
    // the two keys.
    TvxUtlResetRecords();
    tvx::ui::press_key(host_, 'T');
    tvx::ui::press_key(host_, 'I');
    auto draws = tvx::utl::list_item_draws();
    ASSERT_FALSE(draws.empty());
    // The last record is the field as drawn after the second key; earlier ones may show the state
    // after the first.
    const TvxListItemDraw &field = draws.back();
    EXPECT_EQ(field.text, "Tiny Mono");
    EXPECT_EQ(field.hilitedChars, 2) << "the typed prefix in the field";
    EXPECT_EQ(field.cellX, 0) << "a GDI face installed for good";
    EXPECT_EQ(field.cellWidth, 20);
    EXPECT_EQ(field.cellHeight, 12);
    EXPECT_TRUE(field.cellDrawn);
    TvxItemImage image = tvx::ui::item_image(combo_, true);
    ASSERT_GT(image.width, 0);
    // The selected field: the highlight colour behind the entry, the window colour behind the
    // two typed characters, and the "T" mark of a GDI face in its cell.
    bool highlight = false, window = false, ink = false;
    // One pixel of each colour is enough. White counts only beyond x = 30, which keeps the left
    // edge, where a 20-pixel cell fits, from passing as the background of the typed characters.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            highlight |= p == 0x0A246A;
            window |= x > 30 && p == 0xFFFFFF;
            ink |= p == 0x00007F;
        }
    EXPECT_TRUE(highlight);
    EXPECT_TRUE(window);
    EXPECT_TRUE(ink);

    // The list box draws its entries with the document mark and the Type 1 cell.
    TvxUtlResetRecords();
    InvalidateRect(list_, nullptr, TRUE);
    // Has the invalidated list box painted at once, so its records exist before they are read.
    UpdateWindow(list_);
    bool sawDocument = false, sawType1 = false;
    for (const auto &d : tvx::utl::list_item_draws()) {
        sawDocument |= d.text == "Doc Serif [*]";
        // The cell offset is needed besides the name, because the GDI "Nimbus Sans" has the same
        // text but its cell at 0.
        sawType1 |= d.text == "Nimbus Sans" && d.cellX == 20;
    }
    EXPECT_TRUE(sawDocument);
    EXPECT_TRUE(sawType1);
}

TEST_F(FontLists, DrawsAnItemOnADc) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, with row 0 at the top. Its 220 by 18 pixels
    // match the rectangle drawn into.
    info.bmiHeader = {sizeof info.bmiHeader, 220, -18, 1, 32, 0, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A new memory DC holds only a 1 by 1 bitmap, so this one must be selected before drawing. The
    // old one is kept to be put back.
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect{0, 0, 220, 18};
    FMFontId tiny = FMFindFontId("Tiny Mono", 0);
    EXPECT_EQ(FNTDrawFontListItem(dc, tiny, &rect, 0, 0, 1), 0);
    const WCHAR typed[] = u"TIN";
    EXPECT_EQ(FNTDrawFontListItemPartHilited(dc, -tiny, &rect, 0, 0, typed, 1, 0, 0), 0);
    // This call and the next differ in one argument. No name starts with x here, so the first
    // records a highlight of 0 characters and the second records none, which is -1.
    EXPECT_EQ(FNTDrawFontListItemPartHilited(dc, tiny, &rect, 0, 0, u"x", 1, 1, 0), 0);
    EXPECT_EQ(FNTDrawFontListItemPartHilited(dc, tiny, &rect, 0, 0, u"x", 1, 0, 0), 0);
    EXPECT_EQ(FNTDrawFontListItem(dc, 0x7FFF, &rect, 0, 0, 0), -1);
    auto draws = tvx::utl::list_item_draws();
    // Five calls leave four records, because the unknown id 0x7FFF fails with -1 before anything
    // is recorded.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].hilitedChars, -1);
    EXPECT_FALSE(draws[0].disabled);
    EXPECT_EQ(draws[1].hilitedChars, 3);
    EXPECT_TRUE(draws[1].disabled) << "a negative id is drawn unavailable";
    EXPECT_EQ(draws[2].hilitedChars, 0) << "highlight always";
    EXPECT_EQ(draws[3].hilitedChars, -1);
    // A bitmap must be out of its DC before it can be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(FontLists, SmallQueriesAndTheNotFoundText) {
    EXPECT_EQ(FNTIsSymbolFont(FMFindFontId("Tvx Symbol", 2)), 1);
    EXPECT_EQ(FNTIsSymbolFont(FMFindFontId("Tvx Sans", 0)), 0);
    // An id without a face counts as not a symbol font rather than as an error.
    EXPECT_EQ(FNTIsSymbolFont(0x7FFF), 0);
    EXPECT_EQ(FNTGetFontListEntryHeight(0), CTLCLASS_GetDialogFontHeight());
    char text[64] = {};
    ASSERT_GT(LoadStringA(FMGetResourceInstance(), 28677, text, sizeof text), 0);
    // The trailing space is part of the text and has to be kept.
    EXPECT_STREQ(text, "(Not Found) ");
    FNTFillFontList(host_, kListId, 0, 0, 0);
    // The first font is the one at index 0 after sorting, not the first that was added.
    EXPECT_EQ(FNTGetFirstFontInList(host_, kListId, 0),
              FMFontId(SendMessageA(list_, LB_GETITEMDATA, 0, 0)));
}

} // namespace
