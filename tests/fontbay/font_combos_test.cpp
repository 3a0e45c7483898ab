// The font combo box classes in a dialog of the class library: an OvxFontCombo made with Create
// fills and measures itself; a MyFontCB does type-ahead and restores the selection a cancelled
// drop-down saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "font_manager_fixture.h"
#include "fontbay/font_combos.h"
#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "tvxplat/ui_driver.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// The two ids must differ: both combos are children of one dialog, and GetDlgItem and the message
// map tell them apart by id alone.
enum { kDialogId = 3901, kHostCombo = 40, kMadeCombo = 41 };

// The combo has CBS_OWNERDRAWFIXED but not CBS_HASSTRINGS, so an entry carries only its item data,
// here a font id. With CBS_SORT the control therefore has to ask its owner to compare two entries.
const TvxDialogItem kItems[] = {
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14, 0},
    {kHostCombo, "COMBOBOX", "",
     CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_TABSTOP | WS_VSCROLL, 10, 30, 120, 80,
     0},
};
const TvxDialogTemplate kDialog = {DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                                   0,
                                   0,
                                   200,
                                   160,
                                   "Fonts",
                                   "MS Sans Serif",
                                   8,
                                   kItems,
                                   sizeof kItems / sizeof kItems[0],
                                   0};
const TvxDialogResource kDialogs[] = {{{kDialogId, nullptr}, &kDialog}};
const TvxModuleResources kTables = {nullptr, 0, nullptr, 0, kDialogs, 1};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

// The host's font combo: it sorts and draws its entries through the font list code.
class HostFontCombo : public MyFontCB {
public:
    HostFontCombo() : MyFontCB(kHostCombo) {}
    // Runs while entries are inserted, as the sorted combo has no strings of its own to compare.
    int CompareItem(LPCOMPAREITEMSTRUCT c) override { return FNTCompareFontEntryItems(c, 0); }
    void DrawItem(LPDRAWITEMSTRUCT d) override {
        // The highlighted part comes from this object's own type-ahead prefix, not from the
        // process-wide one that FNTGetFontListPrefix returns.
        FNTDrawFontListEntryPartHilited(d, 1, GetTypeAheadPrefix(), 0);
    }
};

class FontDialog : public CDialog {
public:
    FontDialog() : CDialog(kDialogId) {}
    // The order matters. The base class call comes first, then hostCombo is attached to its
    // window, and only then is it filled: each insertion needs CompareItem, which reaches
    // HostFontCombo only through an attached window.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        subclassed = hostCombo.SubclassDlgItem(kHostCombo, this);
        FNTFillFontList(m_hWnd, kHostCombo, 1, 0, 0);
        // These are client pixels, unlike the dialog units of the template. For a drop-down combo
        // the height covers the opened list too, so 120 to 300 leaves 180 pixels for field and
        // list. No fill call follows the Create.
        RECT rect{10, 120, 250, 300};
        made = madeCombo.Create("COMBOBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST |
                                    CBS_OWNERDRAWFIXED | CBS_SORT,
                                rect, this, kMadeCombo);
        // TRUE leaves the initial focus to the dialog manager, so a test that types has to focus
        // the combo itself.
        return TRUE;
    }
    // Only ever counts up; a test takes the value before and after a key and compares the
    // difference.
    void OnHostChange() { ++parentChanges; }

    HostFontCombo hostCombo;
    OvxFontCombo madeCombo;
    bool subclassed = false, made = false;
    int parentChanges = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FontDialog, CDialog)
ON_CONTROL(CBN_SELCHANGE, kHostCombo, OnHostChange)
END_MESSAGE_MAP()

class FontCombos : public FontListTest {
protected:
    void SetUp() override {
        FontListTest::SetUp();
        FNTInitFontListPrefix();
    }
    void TearDown() override {
        tvx::ui::reset();
        FontListTest::TearDown();
    }

    // The names of the entries, each with its kind (0 Type 1, 1 GDI) and face flags.
    struct Entry {
        // The name alone does not identify an entry, because "Nimbus Sans" is listed once for each
        // kind. The defaulted comparison covers all three fields, which std::find relies on.
        std::string name;
        int kind, flags;
        bool operator==(const Entry &) const = default;
    };
    // Resolves the font id in each entry's item data to its face. A count of CB_ERR, which is -1,
    // runs no iteration and gives an empty result.
    static std::vector<Entry> entries_of(HWND combo) {
        std::vector<Entry> entries;
        int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            FMFaceInfo face{};
            XFMGetFace(FMFontId(SendMessageA(combo, CB_GETITEMDATA, WPARAM(i), 0)), &face);
            entries.push_back({face.typefaceName, face.kind, face.flags});
        }
        return entries;
    }
    static std::vector<std::string> names_of(HWND combo) {
        std::vector<std::string> names;
        for (const auto &e : entries_of(combo))
            names.push_back(e.name);
        return names;
    }
    // Returns the first match, so for a name listed twice it is the upper entry, and -1 if there
    // is none. Callers check for -1 where it could equal a failed CB_GETCURSEL.
    static int index_of(HWND combo, const std::string &name) {
        auto names = names_of(combo);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        return -1;
    }
    // Returns a string of its own, so a recorded value stays as it was when the next key changes
    // the prefix.
    static std::u16string prefix_of(const MyFontCB &combo) { return combo.GetTypeAheadPrefix(); }
};

TEST_F(FontCombos, CreatedOvxFontComboListsEveryNonSymbolFont18PixelsHigh) {
    FontDialog dialog;
    // The script's steps run inside DoModal and write to these locals by reference, so the locals
    // are declared before it and read only after it returns.
    std::vector<Entry> listed, expected;
    int itemHeight = 0;
    tvx::testing::UiScript()
        .then([&](HWND d) {
            HWND made = GetDlgItem(d, kMadeCombo);
            listed = entries_of(made);
            itemHeight = int(SendMessageA(made, CB_GETITEMHEIGHT, 0, 0));
            // Every non-symbol face of the catalogue, in catalogue order.
            XFMEnumFace(
                [](FMFaceInfo *face, LPARAM user) -> int {
                    // The lambda captures nothing so that it can convert to a plain callback; the
                    // vector reaches it through the LPARAM.
                    reinterpret_cast<std::vector<Entry> *>(user)->push_back(
                        {face->typefaceName, face->kind, face->flags});
                    return 1;
                },
                reinterpret_cast<LPARAM>(&expected), 0);
        })
        .click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(dialog.made);
    EXPECT_EQ(itemHeight, 18);
    // The combo is sorted and the catalogue is not, so the sizes are compared first and then each
    // face is looked up without regard to position.
    ASSERT_EQ(listed.size(), expected.size());
    for (const auto &e : expected)
        EXPECT_NE(std::find(listed.begin(), listed.end(), e), listed.end()) << e.name;
    for (size_t i = 1; i < listed.size(); ++i) {
        int order = lstrcmpA(listed[i - 1].name.c_str(), listed[i].name.c_str());
        // Equal names must be ordered by kind: "Nimbus Sans" of kind 0 followed by kind 1 gives
        // order 0 and 0 <= 1, while the reverse fails.
        EXPECT_TRUE(order < 0 || (order == 0 && listed[i - 1].kind <= listed[i].kind))
            << listed[i - 1].name << " before " << listed[i].name;
    }
    auto nimbus = std::find_if(listed.begin(), listed.end(),
                               [](const Entry &e) { return e.name == "Nimbus Sans"; });
    ASSERT_LT(std::next(nimbus), listed.end());
    EXPECT_EQ(nimbus->kind, 0) << "the type manager's face first";
    EXPECT_EQ(std::next(nimbus)->name, "Nimbus Sans");
    EXPECT_EQ(std::next(nimbus)->kind, 1);
}

TEST_F(FontCombos, MyFontCBTypeAheadStepsOncePerKeyAndNotifiesTheParent) {
    FontDialog dialog;
    struct Step {
        const char *name;
        int key;
        const char16_t *prefix;
        const char *selected;
    } steps[] = {
        {"t", 'T', u"t", "Tarn Serif"},
        {"i", 'I', u"ti", "Tiny Mono"},
        {"backspace", VK_BACK, u"t", "Tarn Serif"},
    };
    struct Seen {
        // The defaults -2 and -3 differ from each other and from the -1 of a missing entry, so an
        // unfilled record cannot pass as a match.
        std::u16string prefix;
        int selected = -2, expected = -3, changes = 0;
    };
    std::vector<Seen> seen;
    tvx::testing::UiScript script;
    script.then([&](HWND d) { SetFocus(GetDlgItem(d, kHostCombo)); });
    // Each step copies s, because the loop variable is gone by the time DoModal runs the script.
    // The other captures outlive the dialog.
    for (const auto &s : steps)
        script.then([&, s](HWND d) {
            HWND combo = GetDlgItem(d, kHostCombo);
            int before = dialog.parentChanges;
            tvx::ui::press_key(d, s.key);
            seen.push_back({prefix_of(dialog.hostCombo),
                            int(SendMessageA(combo, CB_GETCURSEL, 0, 0)),
                            index_of(combo, s.selected), dialog.parentChanges - before});
        });
    script.click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(dialog.subclassed);
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        EXPECT_EQ(seen[i].prefix, steps[i].prefix);
        EXPECT_EQ(seen[i].selected, seen[i].expected);
        // Without this, a missing name and an empty selection would both be -1 and compare equal.
        EXPECT_GE(seen[i].expected, 0);
        EXPECT_EQ(seen[i].changes, 1) << "one CBN_SELCHANGE per key";
    }
    std::u16string processPrefix(kFNTPrefixSize, u'\0');
    FNTGetFontListPrefix(reinterpret_cast<WCHAR *>(processPrefix.data()));
    EXPECT_EQ(processPrefix[0], u'\0') << "MyFontCB keeps its own prefix";
}

// With a selected, the list is opened, cancelled and opened again; picking b then gives a. Opened
// once more, picking b gives b, so the saved selection is put back only once.
TEST_F(FontCombos, MyFontCBRestoresTheSelectionACancelledDropDownSaved) {
    FontDialog dialog;
    int a = -1, b = -1, afterCancel = -1, afterSecondPick = -1;
    tvx::testing::UiScript()
        .then([&](HWND d) {
            HWND combo = GetDlgItem(d, kHostCombo);
            // Looked up in a step, since the combo is empty until OnInitDialog has filled it.
            // Later steps capture a and b by reference and so see these values.
            a = index_of(combo, "Tarn Serif");
            b = index_of(combo, "Tiny Mono");
        })
        .then([&](HWND d) { SendMessageA(GetDlgItem(d, kHostCombo), TVXM_USER_SELECT, a, 0); })
        .drop_down(kHostCombo)
        .cancel_drop_down(kHostCombo)
        .drop_down(kHostCombo)
        .then([&](HWND d) {
            SendMessageA(GetDlgItem(d, kHostCombo), TVXM_USER_PICK, b, 0);
            afterCancel = int(SendMessageA(GetDlgItem(d, kHostCombo), CB_GETCURSEL, 0, 0));
        })
        .drop_down(kHostCombo)
        .then([&](HWND d) {
            SendMessageA(GetDlgItem(d, kHostCombo), TVXM_USER_PICK, b, 0);
            afterSecondPick = int(SendMessageA(GetDlgItem(d, kHostCombo), CB_GETCURSEL, 0, 0));
        })
        .click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // If a and b were equal, the two final checks could not tell a restored selection from a
    // picked one.
    ASSERT_NE(a, b);
    EXPECT_EQ(afterCancel, a) << "the pick after the cancel restores the saved selection";
    EXPECT_EQ(afterSecondPick, b);
}

} // namespace
