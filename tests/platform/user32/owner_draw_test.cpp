// Owner-drawn list boxes and combo boxes: the owner's order, measures and drawing, and type-ahead
// through WM_CHARTOITEM.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "tvxplat/testing.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace {

// The entries: item data is an index into this table.
const char *const kNames[] = {"Times", "Arial", "Courier", "Tahoma", "Arial Black", "Verdana"};
constexpr int kFieldHeight = 20, kFixedHeight = 14, kControlId = 7;

// While set, a comparison whose first item is -1 holds a search prefix instead of an index.
bool searching = false;

struct Draw {
    UINT itemID, action, state;
    RECT rect;
};
// Everything the owner window is asked or told is logged here. It is a global because a window
// procedure has no test object to write to; SetUp replaces it whole, so no log carries over
// between tests.
struct Owner {
    std::vector<Draw> draws;
    std::vector<int> measured; // itemIDs
    int compares = 0;
    int charToItem = 0;
    std::vector<int> notices;
    std::string prefix; // the list box owner's type-ahead
} owner;

std::string upper(std::string s) {
    for (char &c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Orders two entries by name without regard to case and answers -1, 0 or 1. The item data are
// indexes into kNames and are not range-checked, so only 0 to 5 may be added. A name that is the
// start of another sorts first: ARIAL against ARIAL BLACK gives -1.
int compare(const COMPAREITEMSTRUCT &c) {
    ++owner.compares;
    std::string second = upper(kNames[c.itemData2]);
    if (searching && int(c.itemID1) == -1) {
        std::string prefix = upper(reinterpret_cast<const char *>(c.itemData1));
        // Only the first prefix.size() characters take part, so T against TAHOMA is a match and
        // gives 0. A name shorter than the prefix is compared in full and cannot match.
        if (second.compare(0, prefix.size(), prefix) == 0)
            return 0;
        return prefix < second ? -1 : 1;
    }
    std::string first = upper(kNames[c.itemData1]);
    return first < second ? -1 : first == second ? 0 : 1;
}

// What the owner paints in an item: its colour says which item and whether it is selected.
COLORREF item_colour(ULONG_PTR data, UINT state) {
    // Red carries the item and green the selection: item 1 selected is RGB(70, 200, 90). Red must
    // stay within a byte, which holds up to item 7 (250).
    return RGB(40 + 30 * int(data), (state & ODS_SELECTED) ? 200 : 0, 90);
}
uint32_t pixel_of(COLORREF c) {
    // A COLORREF keeps red in its lowest byte, while the image's pixels are compared with red in
    // bits 16 to 23, so the order is turned round: RGB(70, 200, 90), stored as 0x5AC846, becomes
    // 0x46C85A.
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

void paint_item(const DRAWITEMSTRUCT &d) {
    owner.draws.push_back({d.itemID, d.itemAction, d.itemState, d.rcItem});
    // Focus is not shown in the colour, and an empty field has no entry to take a colour from;
    // run_steps skips its pixel check for the same two cases.
    if (d.itemAction == ODA_FOCUS || int(d.itemID) < 0)
        return;
    HBRUSH brush = CreateSolidBrush(item_colour(d.itemData, d.itemState));
    HGDIOBJ old = SelectObject(d.hDC, brush);
    PatBlt(d.hDC, d.rcItem.left, d.rcItem.top, d.rcItem.right - d.rcItem.left,
           d.rcItem.bottom - d.rcItem.top, PATCOPY);
    // The old brush goes back before the delete, because a GDI object must not be deleted while it
    // is selected into a DC.
    SelectObject(d.hDC, old);
    DeleteObject(brush);
}

// SendMessageA returns only when the search is over, so the flag covers just the comparisons this
// search causes. A start of -1 makes the search begin with the first entry; no match comes back as
// -1, the value of both LB_ERR and CB_ERR.
int find_prefix(HWND control, UINT findMessage, const std::string &prefix) {
    searching = true;
    int i = int(
        SendMessageA(control, findMessage, WPARAM(-1), reinterpret_cast<LPARAM>(prefix.c_str())));
    searching = false;
    return i;
}

// The type-ahead step both the list's owner and the combo's subclass run: a character lengthens
// the prefix, backspace shortens it; the answer is the first entry that starts with it.
int type_ahead(HWND control, UINT findMessage, std::string &prefix, WPARAM c) {
    ++owner.charToItem;
    if (c == VK_BACK) {
        if (!prefix.empty())
            prefix.pop_back();
    } else {
        prefix += char(c);
    }
    // An empty prefix would match whatever entry it is compared with, so it is answered with -1
    // and no search is made.
    return prefix.empty() ? -1 : find_prefix(control, findMessage, prefix);
}

LRESULT CALLBACK owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMPAREITEM:
        return compare(*reinterpret_cast<COMPAREITEMSTRUCT *>(lp));
    case WM_MEASUREITEM: {
        auto *m = reinterpret_cast<MEASUREITEMSTRUCT *>(lp);
        owner.measured.push_back(int(m->itemID));
        // The ID of -1 is tested first, as it marks a combo's field. A fixed control asks before
        // it has items, so data 0 yields 14; other data gives 10 plus the data, for example 15 for
        // Verdana (5).
        m->itemHeight = int(m->itemID) == -1 ? kFieldHeight
                        : m->itemData        ? UINT(10 + m->itemData)
                                             : kFixedHeight;
        return TRUE;
    }
    case WM_DRAWITEM:
        paint_item(*reinterpret_cast<DRAWITEMSTRUCT *>(lp));
        return TRUE;
    case WM_CHARTOITEM:
        return type_ahead(reinterpret_cast<HWND>(lp), LB_FINDSTRING, owner.prefix, LOWORD(wp));
    case WM_COMMAND:
        owner.notices.push_back(HIWORD(wp));
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// The combo box's subclass runs type-ahead: characters come as WM_CHARTOITEM, backspace as a key.
WNDPROC combo_class_proc = nullptr;
std::string combo_prefix;

// Messages that type_ahead sends to the combo enter this procedure again and fall through to the
// original one. combo_class_proc must therefore be set before the combo receives its next message.
LRESULT CALLBACK combo_subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHARTOITEM)
        return type_ahead(h, CB_FINDSTRING, combo_prefix, LOWORD(wp));
    if (msg == WM_KEYDOWN && wp == VK_BACK) {
        int item = type_ahead(h, CB_FINDSTRING, combo_prefix, VK_BACK);
        // -1 is held back, since CB_SETCURSEL would take it as a request to clear the selection.
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the owner gets no such notice for a backspace in
        // the combo.
        if (item >= 0)
            SendMessageA(h, CB_SETCURSEL, WPARAM(item), 0);
    }
    return CallWindowProcA(combo_class_proc, h, msg, wp, lp);
}

struct ControlKind {
    const char *className;
    DWORD sorted, fixed, variable, wantsKeys;
    // err is -1 stored in a UINT. Tests turn it back with LRESULT(int(err)); widened directly to a
    // 64-bit LRESULT it would become 4294967295 and not equal a returned -1.
    UINT add, getData, find, findExact, getHeight, err;
};
// Neither table asks for LBS_HASSTRINGS or CBS_HASSTRINGS, so the lParam of an add is stored as
// the item's data and the order has to come from WM_COMPAREITEM.
const ControlKind kList = {"ListBox",
                           LBS_SORT | LBS_NOTIFY,
                           LBS_OWNERDRAWFIXED,
                           LBS_OWNERDRAWVARIABLE,
                           LBS_WANTKEYBOARDINPUT,
                           LB_ADDSTRING,
                           LB_GETITEMDATA,
                           LB_FINDSTRING,
                           LB_FINDSTRINGEXACT,
                           LB_GETITEMHEIGHT,
                           UINT(LB_ERR)};
const ControlKind kCombo = {"ComboBox",
                            CBS_SORT | CBS_DROPDOWNLIST,
                            CBS_OWNERDRAWFIXED,
                            CBS_OWNERDRAWVARIABLE,
                            0,
                            CB_ADDSTRING,
                            CB_GETITEMDATA,
                            CB_FINDSTRING,
                            CB_FINDSTRINGEXACT,
                            CB_GETITEMHEIGHT,
                            UINT(CB_ERR)};

class OwnerDrawn : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        owner = Owner{};
        combo_prefix.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = owner_proc;
        wc.lpszClassName = "TvxItemOwner";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "TvxItemOwner", "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200,
                                  200, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // Windows go before their class: a class with live windows cannot be unregistered, and the
        // next SetUp registers the same name again.
        tvx::ui::reset();
        UnregisterClassA("TvxItemOwner", nullptr);
        PlatformTest::TearDown();
    }
    // The control asks parent_ for its measures during this call, so owner.measured is already
    // filled when it returns. For a child window the menu argument carries the control ID.
    // run_steps relies on the width of 80.
    HWND make(const ControlKind &kind, DWORD style) {
        return CreateWindowExA(0, kind.className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 80, 100,
                               parent_, reinterpret_cast<HMENU>(intptr_t(kControlId)), nullptr,
                               nullptr);
    }
    std::vector<LONG_PTR> data_in_order(HWND h, const ControlKind &kind) {
        std::vector<LONG_PTR> data;
        for (int i = 0; i < 6; ++i)
            data.push_back(SendMessageA(h, kind.getData, WPARAM(i), 0));
        return data;
    }
    HWND parent_ = nullptr;
};

class SortedWithoutStrings : public OwnerDrawn,
                             public ::testing::WithParamInterface<ControlKind> {};

TEST_P(SortedWithoutStrings, InsertsInTheOwnersOrderAndFindsByComparison) {
    const ControlKind &kind = GetParam();
    HWND h = make(kind, kind.sorted | kind.fixed);
    ASSERT_NE(h, nullptr);
    std::vector<LRESULT> places;
    // Times goes to 0; Arial to 0, before it; Courier to 1; Tahoma to 2; Arial Black to 1, right
    // after Arial; Verdana to 5, at the end.
    for (LPARAM data = 0; data < 6; ++data)
        places.push_back(SendMessageA(h, kind.add, 0, data));
    EXPECT_EQ(places, (std::vector<LRESULT>{0, 0, 1, 2, 1, 5})) << "each add answers its place";
    EXPECT_EQ(data_in_order(h, kind), (std::vector<LONG_PTR>{1, 4, 2, 3, 0, 5}))
        << "Arial, Arial Black, Courier, Tahoma, Times, Verdana";

    struct Find {
        int start;
        const char *prefix;
        LRESULT found;
    };
    // A search begins after the start index and wraps round. From 4, T passes Verdana and then the
    // top of the list before it reaches Tahoma at 3; from 0, arial skips Arial itself and finds
    // Arial Black at 1.
    for (Find f : {Find{-1, "t", 3}, Find{3, "t", 4}, Find{4, "T", 3}, Find{-1, "arial", 0},
                   Find{0, "arial", 1}, Find{5, "a", 0}, Find{-1, "z", LRESULT(int(kind.err))}}) {
        searching = true;
        LRESULT i = SendMessageA(h, kind.find, WPARAM(f.start), reinterpret_cast<LPARAM>(f.prefix));
        searching = false;
        EXPECT_EQ(i, f.found) << "\"" << f.prefix << "\" after " << f.start;
    }

    owner.compares = 0;
    // Without stored strings the exact search compares the lParam with the item data, so 0 means
    // Times and not a null string. Data 9 was not added and gives the error value.
    EXPECT_EQ(SendMessageA(h, kind.findExact, WPARAM(-1), 0), 4) << "Times is found by its data";
    EXPECT_EQ(SendMessageA(h, kind.findExact, WPARAM(-1), 9), LRESULT(int(kind.err)));
    EXPECT_EQ(owner.compares, 0) << "an exact search does not ask the owner";
}

TEST_P(SortedWithoutStrings, FixedHeightsAreAskedOnceAtCreation) {
    const ControlKind &kind = GetParam();
    HWND h = make(kind, kind.sorted | kind.fixed);
    ASSERT_NE(h, nullptr);
    bool combo = kind.add == CB_ADDSTRING;
    EXPECT_EQ(owner.measured, combo ? (std::vector<int>{-1, 0}) : (std::vector<int>{0}));
    for (LPARAM data = 0; data < 3; ++data)
        SendMessageA(h, kind.add, 0, data);
    EXPECT_EQ(owner.measured.size(), combo ? 2u : 1u) << "adding measures nothing";
    EXPECT_EQ(SendMessageA(h, kind.getHeight, 0, 0), kFixedHeight);
    EXPECT_EQ(SendMessageA(h, kind.getHeight, 2, 0), kFixedHeight);
    if (combo) {
        EXPECT_EQ(SendMessageA(h, kind.getHeight, WPARAM(-1), 0), kFieldHeight);
    }
}

TEST_P(SortedWithoutStrings, VariableHeightsAreAskedForEachItem) {
    const ControlKind &kind = GetParam();
    HWND h = make(kind, kind.sorted | kind.variable);
    ASSERT_NE(h, nullptr);
    bool combo = kind.add == CB_ADDSTRING;
    EXPECT_EQ(owner.measured, combo ? (std::vector<int>{-1}) : (std::vector<int>{}))
        << "only a combo's field is measured at creation";
    // Courier lands at 0, then Arial at 0 ahead of it, then Verdana at 2, which gives the measured
    // places 0, 0, 2.
    for (LPARAM data : {2, 1, 5})
        SendMessageA(h, kind.add, 0, data);
    EXPECT_EQ(owner.measured, combo ? (std::vector<int>{-1, 0, 0, 2}) : (std::vector<int>{0, 0, 2}))
        << "each new item by its place";
    // Arial (1), Courier (2), Verdana (5): each is 10 + its data high.
    EXPECT_EQ(SendMessageA(h, kind.getHeight, 0, 0), 11);
    EXPECT_EQ(SendMessageA(h, kind.getHeight, 1, 0), 12);
    EXPECT_EQ(SendMessageA(h, kind.getHeight, 2, 0), 15);
    EXPECT_EQ(SendMessageA(h, kind.getHeight, 3, 0), LRESULT(int(kind.err)));
}

INSTANTIATE_TEST_SUITE_P(BothListControls, SortedWithoutStrings, ::testing::Values(kList, kCombo),
                         [](const auto &info) { return std::string(info.param.className); });

// One user action and what the owner is asked to draw for it, in order.
struct Expected {
    int itemID; // -1: the combo's empty field
    UINT action, state;
};
struct Step {
    const char *name;
    std::function<void(HWND control, HWND parent)> act;
    std::vector<Expected> draws;
};

constexpr UINT kDE = ODA_DRAWENTIRE, kSel = ODA_SELECT, kFoc = ODA_FOCUS;
constexpr UINT kS = ODS_SELECTED, kF = ODS_FOCUS, kE = ODS_COMBOBOXEDIT;

void add_and_update(HWND h, UINT add) {
    for (LPARAM data : {0, 1, 2, 3}) // Times, Arial, Courier, Tahoma
        SendMessageA(h, add, 0, data);
    UpdateWindow(h);
}

bool same(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Steps run on the same control and build on each other, so their order is part of the test. A
// failed ASSERT leaves this function and drops the remaining steps, which would start from an
// unknown state.
void run_steps(HWND h, bool combo, const std::vector<Step> &steps, HWND parent) {
    for (const Step &step : steps) {
        owner.draws.clear();
        step.act(h, parent);
        ASSERT_EQ(owner.draws.size(), step.draws.size()) << step.name;
        for (size_t i = 0; i < step.draws.size(); ++i) {
            const Draw &d = owner.draws[i];
            const Expected &e = step.draws[i];
            EXPECT_EQ(int(d.itemID), e.itemID) << step.name << " #" << i;
            EXPECT_EQ(d.action, e.action) << step.name << " #" << i;
            EXPECT_EQ(d.state, e.state) << step.name << " #" << i;
            bool field = d.state & ODS_COMBOBOXEDIT;
            int row = int(d.itemID);
            // List bands assume no scrolling and rows of equal height: row 2 covers 28 to 42, with
            // the bottom edge excluded.
            RECT band = field ? RECT{0, 0, 80, kFieldHeight}
                              : RECT{0, row * kFixedHeight, 80, (row + 1) * kFixedHeight};
            EXPECT_TRUE(same(d.rect, band))
                << step.name << " #" << i << " top " << d.rect.top << " bottom " << d.rect.bottom;
            if (d.action == ODA_FOCUS || row < 0)
                continue;
            // Pixels are read after the whole step has finished, so a step must not draw one band
            // twice in different states, or the earlier draw would be checked against the later
            // colour.
            TvxItemImage image = tvx::ui::item_image(h, field);
            ASSERT_EQ(image.width, 80) << step.name;
            LONG_PTR data = SendMessageA(h, combo ? CB_GETITEMDATA : LB_GETITEMDATA, row, 0);
            uint32_t want = pixel_of(item_colour(ULONG_PTR(data), d.state));
            // Two opposite corners show that the brush reached across the band: for list row 1
            // these are (0, 14) and (79, 27).
            EXPECT_EQ(image.at(band.left, band.top), want) << step.name << " #" << i;
            EXPECT_EQ(image.at(band.right - 1, band.bottom - 1), want) << step.name << " #" << i;
        }
    }
}

TEST_F(OwnerDrawn, ListBoxDrawsEachUserActionInItsBand) {
    HWND h = make(kList, LBS_SORT | LBS_NOTIFY | LBS_OWNERDRAWFIXED);
    ASSERT_NE(h, nullptr);
    auto select = [](int i) {
        return [i](HWND c, HWND) { SendMessageA(c, TVXM_USER_SELECT, WPARAM(i), 0); };
    };
    // Sorted: Arial, Courier, Tahoma, Times.
    run_steps(h, false,
              {{"add, then update",
                [](HWND c, HWND) { add_and_update(c, LB_ADDSTRING); },
                {{0, kDE, 0}, {1, kDE, 0}, {2, kDE, 0}, {3, kDE, 0}}},
               {"select Courier", select(1), {{1, kSel, kS | kF}}},
               {"select Times", select(3), {{1, kSel, 0}, {3, kSel, kS | kF}}},
               {"focus leaves", [](HWND, HWND p) { SetFocus(p); }, {{3, kFoc, kS}}},
               {"focus returns", [](HWND c, HWND) { SetFocus(c); }, {{3, kFoc, kS | kF}}},
               {"set the selection",
                [](HWND c, HWND) { SendMessageA(c, LB_SETCURSEL, 0, 0); },
                {{3, kSel, 0}, {0, kSel, kS | kF}}},
               {"paint",
                [](HWND c, HWND) {
                    InvalidateRect(c, nullptr, TRUE);
                    UpdateWindow(c);
                },
                {{0, kDE, kS | kF}, {1, kDE, 0}, {2, kDE, 0}, {3, kDE, 0}}},
               {"update without a change", [](HWND c, HWND) { UpdateWindow(c); }, {}}},
              parent_);
}

TEST_F(OwnerDrawn, ComboBoxDrawsItsFieldAndOpenList) {
    HWND h = make(kCombo, CBS_SORT | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    ASSERT_NE(h, nullptr);
    // The field is drawn with the combo's focus and selection state, while rows of the open list
    // carry ODS_SELECTED without ODS_FOCUS. A pick redraws the old and the new row first and then
    // the whole field; after that, a paint draws the field alone.
    run_steps(h, true,
              {{"add, then update",
                [](HWND c, HWND) { add_and_update(c, CB_ADDSTRING); },
                {{-1, kDE, kE}}},
               {"focus", [](HWND c, HWND) { SetFocus(c); }, {{-1, kFoc, kE | kS | kF}}},
               {"select Tahoma",
                [](HWND c, HWND) { SendMessageA(c, TVXM_USER_SELECT, 2, 0); },
                {{2, kDE, kE | kS | kF}}},
               {"drop down",
                [](HWND c, HWND) { SendMessageA(c, TVXM_USER_DROPDOWN, 0, 0); },
                {{0, kDE, 0}, {1, kDE, 0}, {2, kDE, kS}, {3, kDE, 0}}},
               {"pick Arial",
                [](HWND c, HWND) { SendMessageA(c, TVXM_USER_PICK, 0, 0); },
                {{2, kSel, 0}, {0, kSel, kS}, {0, kDE, kE | kS | kF}}},
               {"focus leaves", [](HWND, HWND p) { SetFocus(p); }, {{0, kFoc, kE}}},
               {"paint",
                [](HWND c, HWND) {
                    InvalidateRect(c, nullptr, TRUE);
                    UpdateWindow(c);
                },
                {{0, kDE, kE}}}},
              parent_);
    EXPECT_EQ(owner.notices.back(), CBN_KILLFOCUS);
}

TEST_F(OwnerDrawn, TypedKeysLengthenAndShortenThePrefix) {
    HWND combo = make(kCombo, CBS_SORT | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    HWND list = CreateWindowExA(
        0, "ListBox", "",
        WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT,
        90, 0, 80, 100, parent_, reinterpret_cast<HMENU>(intptr_t(8)), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(list, nullptr);
    combo_class_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(combo_subclass)));
    for (LPARAM data = 0; data < 6; ++data) {
        SendMessageA(combo, CB_ADDSTRING, 0, data);
        SendMessageA(list, LB_ADDSTRING, 0, data);
    }
    // Sorted: Arial, Arial Black, Courier, Tahoma, Times, Verdana.
    struct Key {
        int vk;
        const char *prefix;
        int selected;
        int charToItem; // the type-ahead steps the key ran
    };
    struct Case {
        HWND control;
        const std::string *prefix;
        UINT getSel;
    };
    for (Case c :
         {Case{combo, &combo_prefix, CB_GETCURSEL}, Case{list, &owner.prefix, LB_GETCURSEL}}) {
        SetFocus(c.control);
        for (Key k : {Key{'T', "t", 3, 1}, Key{'I', "ti", 4, 1}, Key{VK_BACK, "t", 3, 1}}) {
            owner.charToItem = 0;
            owner.notices.clear();
            tvx::ui::press_key(parent_, k.vk);
            const char *what = c.control == combo ? "combo" : "list";
            EXPECT_EQ(*c.prefix, k.prefix) << what << " after " << k.vk;
            EXPECT_EQ(SendMessageA(c.control, c.getSel, 0, 0), k.selected) << what;
            EXPECT_EQ(owner.charToItem, k.charToItem) << what << " steps after " << k.vk;
            // The combo's backspace selects through CB_SETCURSEL, which sends no notice, so it is
            // left out here. CBN_SELCHANGE and LBN_SELCHANGE share the value 1, so one constant
            // serves both controls.
            if (k.vk != VK_BACK || c.control == list) {
                EXPECT_EQ(owner.notices, std::vector<int>{CBN_SELCHANGE}) << what;
            }
        }
    }
}

} // namespace
