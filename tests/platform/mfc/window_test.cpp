// Window objects in a modal dialog: owner-draw requests reflected to a combo box object's
// virtual operations, its notifications, and the exceptions of message handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mfc/afxwin.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"

namespace {

// Two tests run one dialog, built from the tables below, through DoModal while a UiScript prepared
// beforehand supplies the user's clicks and picks. OnInitDialog attaches the counting combo box to
// its control and fills it, so later owner-draw messages and notifications pass through overrides
// that tally them; the tallies are read once the dialog has ended. The second test throws from a
// button handler twice, once by a click and once by a message sent from a loaded library, and
// tells by the message box, the library's answer and the live-exception count who handled which.
// The script must precede DoModal, which returns only when the dialog closes.
enum { kDialogId = 300, kCombo = 10, kThrow = 11 };

// The combo box is owner-drawn without CBS_HASSTRINGS, so it stores a plain value per item instead
// of text. Together with CBS_SORT this makes it ask for comparisons through WM_COMPAREITEM,
// because it cannot order such items itself.
const TvxDialogItem kItems[] = {
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14, 0},
    {kCombo, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_TABSTOP, 10, 30,
     80, 60, 0},
    {kThrow, "BUTTON", "Throw", BS_PUSHBUTTON, 60, 10, 40, 14, 0},
};
const TvxDialogTemplate kDialog = {DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                                   0,
                                   0,
                                   120,
                                   100,
                                   "Owner-drawn",
                                   "MS Sans Serif",
                                   8,
                                   kItems,
                                   sizeof kItems / sizeof kItems[0],
                                   0};
// The number must match the one CComboDialog passes to CDialog, or DoModal finds no template.
const TvxDialogResource kDialogs[] = {{{kDialogId, nullptr}, &kDialog}};
const TvxModuleResources kTables = {nullptr, 0, nullptr, 0, kDialogs, 1};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

// Raised by the constructor and lowered by the destructor of CTestException, so zero at the end of
// a test means that what was thrown was also deleted.
int liveExceptions = 0;

class CTestException : public CException {
public:
    // TRUE tells CException that the object is on the heap and that Delete() is to free it, so it
    // must be made with new.
    CTestException() : CException(TRUE) { ++liveExceptions; }
    ~CTestException() override { --liveExceptions; }
    // The text that the message box shows in the second test. lstrcpynA counts the terminating
    // null in its limit: a size of 8 would give "handler".
    BOOL GetErrorMessage(LPSTR text, UINT size, PUINT) override {
        lstrcpynA(text, "handler failed", int(size));
        return TRUE;
    }
};

// Counts what the combo box sends itself and what reaches its virtual operations.
class CCountingCombo : public CComboBox {
public:
    // Counts the raw messages arriving at the control's window, to be set against the calls that
    // come out as DrawItem and CompareItem. Everything still goes on to the base class, without
    // which the subclassed control would stop working.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM)
            ++drawsSent;
        if (message == WM_COMPAREITEM)
            ++comparesSent;
        return CComboBox::WindowProc(message, wParam, lParam);
    }
    // Paints nothing, since the count is what matters. The request has to name the combo box
    // itself, also when the item belongs to its drop-down list.
    void DrawItem(LPDRAWITEMSTRUCT d) override {
        EXPECT_EQ(d->hwndItem, m_hWnd);
        ++draws;
    }
    // Explicit comparisons avoid subtracting unsigned values and narrowing the difference to int.
    // Values added as 30, 10, 20 end up in the order 10, 20, 30.
    int CompareItem(LPCOMPAREITEMSTRUCT c) override {
        ++compares;
        return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
    }
    // MFC offers a notification to the child object before the parent's message map sees it. The
    // base class's answer is returned unchanged: a TRUE for CBN_SELCHANGE would end the routing
    // here and leave parentSawChange at 0.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override {
        if (message == WM_COMMAND)
            notices.push_back(HIWORD(wParam));
        return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    }
    int drawsSent = 0, comparesSent = 0, draws = 0, compares = 0;
    std::vector<int> notices;
};

class CComboDialog : public CDialog {
public:
    CComboDialog() : CDialog(kDialogId) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Subclassing comes before the items are added, because inserting into the sorted list
        // already causes comparison requests that must reach this object. Getting the same address
        // from GetDlgItem shows that the handle maps to combo and not to a temporary wrapper.
        initialised = combo.SubclassDlgItem(kCombo, this) && GetDlgItem(kCombo) == &combo;
        // The lParam is the item's value itself, not a pointer to a string. The values are given
        // out of order so that sorting has work to do.
        for (LPARAM data : {30, 10, 20})
            combo.SendMessage(CB_ADDSTRING, 0, data);
        return TRUE;
    }
    // Thrown by pointer, in the MFC manner; whoever catches it has to delete it.
    void OnThrow() { throw new CTestException; }
    void OnComboChange() { ++parentSawChange; }

    CCountingCombo combo;
    bool initialised = false;
    int parentSawChange = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboDialog, CDialog)
ON_BN_CLICKED(kThrow, OnThrow)
ON_CONTROL(CBN_SELCHANGE, kCombo, OnComboChange)
END_MESSAGE_MAP()

class Windows : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        tvx::ui::reset();
        PlatformTest::TearDown();
    }
};

TEST_F(Windows, ReflectsOwnerDrawRequestsToTheComboBoxObjectOnce) {
    CComboDialog dialog;
    // Index 1 counts in sorted order, so the pick is the item with value 20.
    tvx::testing::UiScript()
        .drop_down(kCombo)
        .pick(kCombo, 1)
        .then([](HWND d) {
            // UpdateWindow paints the invalidated control at once, so a draw request is certain to
            // occur before OK closes the dialog.
            InvalidateRect(GetDlgItem(d, kCombo), nullptr, TRUE);
            UpdateWindow(GetDlgItem(d, kCombo));
        })
        .click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.initialised) << "the dialog item is the subclassing object";
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the object lets go of its window";
    EXPECT_GT(dialog.combo.drawsSent, 0);
    EXPECT_EQ(dialog.combo.draws, dialog.combo.drawsSent);
    EXPECT_GT(dialog.combo.comparesSent, 0);
    EXPECT_EQ(dialog.combo.compares, dialog.combo.comparesSent);
    const std::vector<int> &n = dialog.combo.notices;
    const std::vector<int> pick = {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
    // std::search wants the four codes next to each other, so another notification in between
    // would fail the check, while any before or after are allowed.
    EXPECT_NE(std::search(n.begin(), n.end(), pick.begin(), pick.end()), n.end())
        << "the drop-down and the pick, in order";
    EXPECT_EQ(n.back(), CBN_KILLFOCUS) << "the OK button took the focus";
    EXPECT_EQ(dialog.parentSawChange, 1) << "an unanswered notification goes on to the parent";
}

TEST_F(Windows, AHandlersExceptionGoesToTheApplicationInEffectAndIsDeleted) {
    HMODULE ext = LoadLibraryA("tvxmfc_testext");
    ASSERT_NE(ext, nullptr);
    using Send = LRESULT(WINAPI *)(HWND, UINT, WPARAM, LPARAM);
    using Caught = int(WINAPI *)();
    auto send = reinterpret_cast<Send>(
        reinterpret_cast<void (*)()>(GetProcAddress(ext, "TestExtSendMessage")));
    auto caught = reinterpret_cast<Caught>(
        reinterpret_cast<void (*)()>(GetProcAddress(ext, "TestExtCaughtExceptions")));
    ASSERT_TRUE(send && caught);

    CComboDialog dialog;
    // Starts at a value other than the expected answer, so a send that never ran is noticed. The
    // script's lambda holds it by reference, which works because DoModal runs the script while
    // this scope is still alive.
    LRESULT libraryAnswer = 0;
    tvx::testing::UiScript()
        .click(kThrow)
        .then([&](HWND d) {
            // The same message that a real click on the button produces, but sent from the
            // library's code, so that the library's application object is the one in effect when
            // the handler throws.
            libraryAnswer = send(d, WM_COMMAND, MAKEWPARAM(kThrow, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(d, kThrow)));
        })
        .click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::vector<TvxMessageBoxRecord> boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << "the program's application reported the first";
    EXPECT_EQ(boxes[0].text, "handler failed");
    EXPECT_EQ(libraryAnswer, 77) << "the library's application answered the second";
    // Exactly one: the library's application did not see the exception from the plain click, just
    // as the single message box shows that the program's did not see the second.
    EXPECT_EQ(caught(), 1);
    EXPECT_EQ(liveExceptions, 0) << "both were deleted";
    FreeLibrary(ext);
}

} // namespace
