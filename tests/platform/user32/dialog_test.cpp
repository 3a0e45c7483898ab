// Headless dialogs and controls driven by a simulated user.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window_fixture.h"
#include "tvxplat/faults.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"
#include "win32/windows.h"

namespace {

using tvx::testing::control_text;
using tvx::testing::list_items;
using tvx::testing::list_selection;
using tvx::testing::UiScript;

// The recorders write ids as decimal text, so the expectations hold literals such as "100:256" for
// kEdit and "104:3" for kDropList. Inserting a name in the middle shifts the later ids and breaks
// those literals. kRadio1 to kRadio3 must stay consecutive, because CheckRadioButton takes them as
// an id range.
enum {
    kEdit = 100,
    kSorted,
    kExtended,
    kCombo,
    kDropList,
    kCheck,
    kRadio1,
    kRadio2,
    kRadio3,
    kScroll,
    kSpin,
    kBuddy
};

// Order matters here. UDS_AUTOBUDDY picks the control that comes just before the spin control, so
// kBuddy has to sit directly above kSpin although the enum lists them the other way round.
// WS_GROUP on kRadio1 opens the radio group and the one on kScroll ends it, which limits what an
// automatic radio button clears.
const TvxDialogItem kItems[] = {
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14, 0},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 10, 40, 14, 0},
    {kEdit, "EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 10, 30, 80, 12, 0},
    {kSorted, "LISTBOX", "", LBS_SORT | LBS_NOTIFY | WS_TABSTOP, 10, 50, 80, 40, 0},
    {kExtended, "LISTBOX", "", LBS_EXTENDEDSEL | LBS_NOTIFY, 100, 50, 80, 40, 0},
    {kCombo, "COMBOBOX", "", CBS_DROPDOWN | CBS_SORT, 10, 100, 80, 60, 0},
    {kDropList, "COMBOBOX", "", CBS_DROPDOWNLIST, 100, 100, 80, 60, 0},
    {kCheck, "BUTTON", "Check", BS_AUTOCHECKBOX, 10, 170, 60, 10, 0},
    {kRadio1, "BUTTON", "One", BS_AUTORADIOBUTTON | WS_GROUP, 10, 185, 60, 10, 0},
    {kRadio2, "BUTTON", "Two", BS_AUTORADIOBUTTON, 10, 195, 60, 10, 0},
    {kRadio3, "BUTTON", "Three", BS_AUTORADIOBUTTON, 10, 205, 60, 10, 0},
    {kScroll, "SCROLLBAR", "", SBS_HORZ | WS_GROUP, 10, 220, 100, 10, 0},
    {kBuddy, "EDIT", "5", 0, 10, 235, 30, 12, 0},
    {kSpin, UPDOWN_CLASSA, "", UDS_SETBUDDYINT | UDS_AUTOBUDDY, 40, 235, 10, 12, 0},
};
// The style has no WS_VISIBLE, which the modeless test relies on when it expects the new dialog to
// be hidden. The item count is computed from kItems, so adding a control needs no change here.
const TvxDialogTemplate kDialog = {DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                                   0,
                                   0,
                                   200,
                                   260,
                                   "Every control",
                                   "MS Sans Serif",
                                   8,
                                   kItems,
                                   sizeof kItems / sizeof kItems[0],
                                   0};
// The dialog is found by the number 200, which the tests pass through MAKEINTRESOURCEA; the name
// beside it is null.
const TvxDialogResource kDialogs[] = {{{200, nullptr}, &kDialog}};
// The address of this table also serves as the key to the module: the tests hand &kTables to
// TvxModuleFromAddress to get the instance for the dialog calls. The closing 1 is the length of
// kDialogs and must grow with it.
const TvxModuleResources kTables = {nullptr, 0, nullptr, 0, kDialogs, 1};
TVX_MODULE_RESOURCES(kTables)

// What the dialog procedure saw, in order.
std::vector<std::string> seen;
// Copies of the control contents taken while the dialog still exists. A modal dialog is destroyed
// before DialogBoxParamA returns, so a test can't ask the controls themselves afterwards.
std::string final_text;
std::vector<std::string> final_sorted;

// Fills the controls, then logs commands and scroll messages to seen as short strings. It serves
// both the modal tests and the modeless ones, which use it just to get a populated dialog.
INT_PTR CALLBACK record_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        // With a limit of 5, typing "abcdefgh" leaves "abcde" and leads to an EN_MAXTEXT
        // notification.
        SendDlgItemMessageA(dlg, kEdit, EM_LIMITTEXT, 5, 0);
        // Added out of order on purpose of the LBS_SORT style: the list ends up as Apple 0, apple
        // 1, banana 2, pear 3, and the tests use those positions.
        for (const char *s : {"pear", "Apple", "banana", "apple"})
            SendDlgItemMessageA(dlg, kSorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        for (const char *s : {"a", "b", "c", "d", "e"})
            SendDlgItemMessageA(dlg, kExtended, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // CBS_SORT reorders these to Arial 0, Courier 1, Times 2, which is why a search for
        // "COURIER" is expected to answer 1.
        for (const char *s : {"Times", "Arial", "Courier"})
            SendDlgItemMessageA(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // This combo box has no sort style, so "x" stays at 0 and "y" at 1.
        for (const char *s : {"x", "y"})
            SendDlgItemMessageA(dlg, kDropList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // The 32-bit form takes the low bound in wParam and the high bound in lParam, giving a
        // range of 0 to 10.
        SendDlgItemMessageA(dlg, kSpin, UDM_SETRANGE32, 0, 10);
        SendDlgItemMessageA(dlg, kSpin, UDM_SETPOS32, 0, 5);
        // Cleared last, so notifications caused by filling the controls above don't end up in
        // front of what the simulated user does.
        seen.clear();
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        // The low word of wParam is the control id and the high word the notification code, both
        // written in decimal: EN_CHANGE (0x300) from kEdit becomes "100:768".
        seen.push_back(std::to_string(id) + ":" + std::to_string(code));
        // A click on a button, Enter, Escape and closing the dialog all arrive as one of these two
        // command ids, so one branch covers each way out.
        if (id == IDOK || id == IDCANCEL) {
            // The contents are read before EndDialog, while the controls are certain to be there.
            final_text = control_text(dlg, kEdit);
            final_sorted = list_items(dlg, kSorted);
            EndDialog(dlg, id);
        }
        return TRUE;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The prefix tells the direction, followed by the scroll code and the position. A spin
        // control that reaches 7 gives "v4@7", where 4 is SB_THUMBPOSITION; a step to the right on
        // the scroll bar gives "h1@0".
        seen.push_back((msg == WM_HSCROLL ? "h" : "v") + std::to_string(LOWORD(wp)) + "@" +
                       std::to_string(HIWORD(wp)));
        return TRUE;
    }
    return FALSE;
}

class Dialogs : public tvx::testing::PlatformTest {
protected:
    // Blocks until record_proc calls EndDialog and returns the value given there, or -1 if the
    // dialog could not be created. Since nothing after the call runs in the meantime, a test has
    // to set up its UiScript first.
    static INT_PTR run() {
        return DialogBoxParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(200), nullptr,
                               record_proc, 0);
    }
};

TEST_F(Dialogs, EndsWithOkAndKeepsTheControlsState) {
    UiScript()
        .type(kEdit, "abcdefgh")
        .select(kSorted, 2)
        .then([](HWND d) {
            // Room for three characters and the terminator. The returned length leaves out the
            // terminator, hence 3 for the text "abcde".
            char small[4];
            EXPECT_EQ(GetDlgItemTextA(d, kEdit, small, sizeof small), 3u);
            EXPECT_STREQ(small, "abc") << "the text is cut to the buffer and terminated";
            // The sort ignores case, so "Apple" and "apple" stand together ahead of "banana"
            // instead of being split by capital letters.
            EXPECT_EQ(list_items(d, kSorted),
                      (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
            EXPECT_EQ(list_selection(d, kSorted), 2);
            // A start of -1 searches from the first item. The exact search ignores case but wants
            // the whole string: "COURIER" matches item 1, while the prefix "Cour" matches nothing.
            EXPECT_EQ(SendDlgItemMessageA(d, kCombo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                          reinterpret_cast<LPARAM>("COURIER")),
                      1);
            EXPECT_EQ(SendDlgItemMessageA(d, kCombo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                          reinterpret_cast<LPARAM>("Cour")),
                      CB_ERR);
        })
        .click(IDOK);
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(final_text, "abcde") << "typing stops at the limit";
    // Edit: focus, then update/change per character, then EN_MAXTEXT; the list notifies.
    std::vector<std::string> expected = {"100:256"}; // EN_SETFOCUS
    // One round for each of the five characters that fit. EN_UPDATE comes before the text is
    // redrawn and EN_CHANGE after it, so their order is part of the check.
    for (int i = 0; i < 5; ++i) {
        expected.push_back("100:1024"); // EN_UPDATE
        expected.push_back("100:768");  // EN_CHANGE
    }
    // Three of the eight typed characters are over the limit, yet a single EN_MAXTEXT is expected
    // before the focus moves on.
    expected.push_back("100:1281"); // EN_MAXTEXT
    // Selecting in the list moves the focus: the edit control reports its loss before the list
    // reports its gain, and the selection change follows.
    expected.push_back("100:512");  // EN_KILLFOCUS
    expected.push_back("101:4");    // LBN_SETFOCUS
    expected.push_back("101:1");    // LBN_SELCHANGE
    // Stops the test on a short record, because the next line takes expected.size() elements from
    // the start of seen. Just that prefix is compared, since the click on OK adds commands of its
    // own.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + long(expected.size())),
              expected);
}

// Each script is set up right before the run it drives. Escape and closing both reach record_proc
// as IDCANCEL, and Enter reaches it as IDOK because the OK button has BS_DEFPUSHBUTTON.
TEST_F(Dialogs, CancelByEscapeAndByClosing) {
    UiScript().key(VK_ESCAPE);
    EXPECT_EQ(run(), IDCANCEL);
    UiScript().close();
    EXPECT_EQ(run(), IDCANCEL);
    UiScript().key(VK_RETURN);
    EXPECT_EQ(run(), IDOK) << "Enter presses the default button";
}

// What a user's help keys, Alt clicks and mouse moves reach the dialog as.
std::vector<std::string> input_seen;
// The list box's previous procedure, stored while the dialog is initialised. moves_proc passes
// each message on to it, so it has to be set before the list box gets further messages.
WNDPROC list_proc = nullptr;

// Subclass procedure for the sorted list box. It notes mouse moves and then lets the list box
// handle the message as usual.
LRESULT CALLBACK moves_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSEMOVE) {
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // LB_ITEMFROMPOINT returns the row in the low word and a flag for points outside the
        // client area in the high word. LOWORD drops the flag, leaving the row number.
        input_seen.push_back("move row " + std::to_string(LOWORD(SendMessageA(
                                               h, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y)))));
    }
    return CallWindowProcA(list_proc, h, msg, wp, lp);
}

// Dialog procedure for the input test. It logs help requests, context menus, mouse moves and the
// way the dialog ends to input_seen, and leaves the ordinary notifications unrecorded.
INT_PTR CALLBACK input_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        for (const char *s : {"a", "b", "c"})
            SendDlgItemMessageA(dlg, kSorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // SetWindowLongPtrA returns the procedure it replaces, which is what moves_proc needs for
        // chaining.
        list_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            GetDlgItem(dlg, kSorted), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(moves_proc)));
        // Each new dialog starts with an empty record, so the second dialog in the test is
        // compared without the entries of the first.
        input_seen.clear();
        return TRUE;
    case WM_HELP: {
        const auto *info = reinterpret_cast<const HELPINFO *>(lp);
        // The word "handle" is added if the window in the HELPINFO is the one that the dialog has
        // under the reported id, so one string checks both fields.
        input_seen.push_back(
            "help " + std::to_string(info->iCtrlId) +
            (info->hItemHandle == GetDlgItem(dlg, info->iCtrlId) ? " handle" : ""));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // wParam holds the window the menu was asked for. An lParam of -1 stands for a request by
        // key, which has no mouse position.
        input_seen.push_back("menu " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(wp))) +
                             (lp == LPARAM(-1) ? " from the keyboard" : ""));
        return TRUE;
    case WM_MOUSEMOVE:
        input_seen.push_back("move dialog");
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            // GetKeyState is negative while the key is down, so the entry shows whether Alt was
            // held at the moment the command arrived, not after the click.
            input_seen.push_back(std::string("end") +
                                 (GetKeyState(VK_MENU) < 0 ? " with Alt" : ""));
            EndDialog(dlg, LOWORD(wp));
        }
        return TRUE;
    }
    return FALSE;
}

TEST_F(Dialogs, HelpKeysAltClicksAndMouseMovesReachTheDialog) {
    // The list holds rows 0 to 2, so row 2 gives a move and row 7 gives none. The move with id 0
    // is seen by the dialog itself and is logged as "move dialog".
    UiScript()
        .focus(kEdit)
        .key(VK_F1)
        .focus(kCheck)
        .key(VK_APPS)
        .hover_row(kSorted, 2)
        .hover_row(kSorted, 7) // no such row: nothing moves
        .hover(0)
        .click(IDCANCEL);
    // Called directly instead of through run(), which is tied to record_proc.
    EXPECT_EQ(DialogBoxParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(200), nullptr,
                              input_proc, 0),
              IDCANCEL);
    EXPECT_EQ(input_seen, (std::vector<std::string>{"help 100 handle", "menu 105 from the keyboard",
                                                    "move row 2", "move dialog", "end"}));
    UiScript().alt_click(IDOK);
    EXPECT_EQ(DialogBoxParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(200), nullptr,
                              input_proc, 0),
              IDOK);
    EXPECT_EQ(input_seen, (std::vector<std::string>{"end with Alt"}));
    // Zero means that the key is neither down nor toggled, so a later test finds the keyboard
    // state unchanged.
    EXPECT_EQ(GetKeyState(VK_MENU), 0) << "Alt is let go after the click";
}

TEST_F(Dialogs, ComboDropDownNotifiesInOrder) {
    UiScript()
        .drop_down(kDropList)
        .pick(kDropList, 1)
        .drop_down(kCombo)
        .cancel_drop_down(kCombo)
        .then([](HWND d) {
            EXPECT_EQ(control_text(d, kDropList), "y");
            EXPECT_EQ(list_selection(d, kDropList), 1);
            // A marker put into the same record. Because "end" closes the expected list, an extra
            // combo box notification before this step would show up as a difference, while those
            // caused by the click on OK fall after it.
            seen.push_back("end");
        })
        .click(IDOK);
    run();
    // Accepting an item sends CBN_SELENDOK (9) before the list closes and CBN_SELCHANGE (1) after
    // it. Cancelling sends CBN_SELENDCANCEL (10) and then the close, with no selection change.
    std::vector<std::string> expected = {
        "104:3",  "104:7", "104:9",
        "104:8",  "104:1", // setfocus, dropdown, selendok, closeup, selchange
        "104:4",  "103:3", "103:7",
        "103:10", "103:8", // killfocus, next combo: cancel closes
        "end"};
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + long(expected.size())),
              expected);
}

TEST_F(Dialogs, RadioGroupsCheckBoxesAndExtendedSelection) {
    // Clicking the third radio button clears the first, as both are in one group. In the extended
    // list, the plain click selects row 1 and sets the anchor, Shift with row 3 extends the
    // selection to 1 through 3, and Control with row 0 adds that row without dropping the rest,
    // giving 0, 1, 2, 3.
    UiScript()
        .click(kRadio1)
        .click(kRadio3)
        .click(kCheck)
        .select(kExtended, 1)
        .select(kExtended, 3, MK_SHIFT)
        .select(kExtended, 0, MK_CONTROL)
        .then([](HWND d) {
            EXPECT_FALSE(tvx::testing::is_checked(d, kRadio1));
            EXPECT_FALSE(tvx::testing::is_checked(d, kRadio2));
            EXPECT_TRUE(tvx::testing::is_checked(d, kRadio3));
            EXPECT_TRUE(tvx::testing::is_checked(d, kCheck));
            EXPECT_EQ(tvx::testing::list_selected_items(d, kExtended),
                      (std::vector<int>{0, 1, 2, 3}));
            // Clears the ids from kRadio1 to kRadio3 and checks kRadio2, so the mark moves off the
            // third button without a click.
            CheckRadioButton(d, kRadio1, kRadio3, kRadio2);
            EXPECT_TRUE(tvx::testing::is_checked(d, kRadio2));
            EXPECT_FALSE(tvx::testing::is_checked(d, kRadio3));
        })
        .click(IDOK);
    EXPECT_EQ(run(), IDOK);
}

TEST_F(Dialogs, SpinUpdatesItsBuddyAndScrollBarsNotify) {
    UiScript()
        .spin(kSpin, 1)
        .spin(kSpin, 1)
        .scroll(kScroll, SB_LINERIGHT)
        .then([](HWND d) {
            // The spin control starts at 5, and two steps of 1 bring it to 7. UDS_SETBUDDYINT is
            // what writes the number into the edit control.
            EXPECT_EQ(control_text(d, kBuddy), "7");
            EXPECT_EQ(SendDlgItemMessageA(d, kSpin, UDM_GETPOS32, 0, 0), 7);
            SetDlgItemInt(d, kBuddy, 9, TRUE);
            // The position was not set by message here; the spin control answers with the number
            // now standing in its buddy, so 9 is expected instead of 7.
            EXPECT_EQ(SendDlgItemMessageA(d, kSpin, UDM_GETPOS32, 0, 0), 9);
            BOOL ok = FALSE;
            EXPECT_EQ(GetDlgItemInt(d, kBuddy, &ok, TRUE), 9u);
            EXPECT_TRUE(ok);
            // Text after the digits makes the conversion fail. The flag is what tells this apart
            // from a genuine result, so the returned number is left unchecked.
            SetDlgItemTextA(d, kBuddy, "9x");
            GetDlgItemInt(d, kBuddy, &ok, TRUE);
            EXPECT_FALSE(ok);
        })
        .click(IDOK);
    run();
    // Looked up anywhere in seen, since the edits of the buddy text put further notifications
    // around the scroll entries.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "v4@7"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "h1@0"), seen.end());
}

TEST_F(Dialogs, InjectedFailureRefusesTheDialog) {
    // The failure is armed before the call and hits the first dialog, so record_proc plays no part
    // and DialogBoxParamA reports -1, which can't be mistaken for a button id.
    TvxFaultFailNth(TVX_FAULT_DIALOG, 1, FALSE);
    EXPECT_EQ(run(), -1);
}

TEST_F(Dialogs, MessageBoxIsAnsweredFromTheScript) {
    // The answer is queued beforehand because MessageBoxA doesn't return until it has one.
    UiScript().answer_message_box(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Save?", "Q", MB_YESNO), IDNO);
}

TEST_F(Dialogs, ModelessDialogPlacesControlsInMappedDialogUnits) {
    HWND dlg = CreateDialogParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(200), nullptr,
                                  record_proc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowVisible(dlg)) << "the template is not WS_VISIBLE";
    // Left and top are those of the edit entry in kItems; right and bottom are its origin plus its
    // size, 10 + 80 and 30 + 12. A change to that entry has to be repeated here.
    RECT units{10, 30, 90, 42}; // the edit control's place in dialog units
    ASSERT_TRUE(MapDialogRect(dlg, &units));
    RECT dialog, edit;
    ASSERT_TRUE(GetWindowRect(dlg, &dialog));
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dlg, kEdit), &edit));
    // GetWindowRect gives screen coordinates for both windows, so the dialog's origin is
    // subtracted before comparing. The expectation also means that no caption or border shifts the
    // controls here.
    EXPECT_EQ(edit.left - dialog.left, units.left);
    EXPECT_EQ(edit.top - dialog.top, units.top);
    EXPECT_EQ(edit.right - dialog.left, units.right);
    EXPECT_EQ(edit.bottom - dialog.top, units.bottom);
    EXPECT_GT(units.right - units.left, 80) << "a dialog unit is more than a pixel across";

    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), UINT(BST_UNCHECKED));
    ASSERT_TRUE(CheckDlgButton(dlg, kCheck, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), UINT(BST_CHECKED));
    EXPECT_FALSE(MapDialogRect(GetDlgItem(dlg, kEdit), &units)) << "a control is no dialog";

    ShowWindow(dlg, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(dlg));
    // For a modeless dialog EndDialog leaves the window alive, as the following checks show, so
    // the test has to call DestroyWindow itself.
    EXPECT_TRUE(EndDialog(dlg, IDOK));
    EXPECT_FALSE(IsWindowVisible(dlg)) << "ending a modeless dialog hides it";
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_TRUE(DestroyWindow(dlg));
}

TEST_F(Dialogs, ItemDataStaysWithItsItemThroughSortedInsertion) {
    HWND dlg = CreateDialogParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(200), nullptr,
                                  record_proc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND list = GetDlgItem(dlg, kSorted);
    // Gives the items 100 to 103 in sorted order, so each number tells later which item it was
    // attached to.
    for (int i = 0; i < 4; ++i) // Apple, apple, banana, pear
        ASSERT_EQ(SendMessageA(list, LB_SETITEMDATA, i, 100 + i), LB_OKAY);
    // "avocado" sorts after both spellings of "apple" and before "banana", so it lands at 2 and
    // pushes banana to 3 and pear to 4.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("avocado")), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0) << "a new item has no data";
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), 102) << "banana moved down with its data";
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 4, 0), 103);
    // Five items occupy 0 to 4, which makes 5 the first index out of range.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, WPARAM(-1), 1), LB_ERR);

    LONG height = LONG(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(height, 0);
    RECT item;
    // With row 0 at the top, row 3 starts three heights down. Once row 2 is made the top row, the
    // same item starts just one height down.
    ASSERT_EQ(SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
    EXPECT_EQ(item.top, 3 * height);
    ASSERT_EQ(SendMessageA(list, LB_SETTOPINDEX, 2, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);
    ASSERT_EQ(SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
    EXPECT_EQ(item.top, height) << "rows count from the top item";
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 9, 0), LB_ERR);
    DestroyWindow(dlg);
}

// Windows of a test class, for messages, subclassing and broadcasts.
std::vector<std::string> log_lines;
// Logs a few chosen messages as "window:message", with "#id" added for timers, so a WM_USER (1024)
// reads like "<window>:1024". The filter keeps creation and other routine messages out, which lets
// the tests compare the whole log. To check another message, add it to the condition.
LRESULT CALLBACK logging_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER || msg == WM_USER + 1 || msg == WM_FONTCHANGE || msg == WM_TIMER ||
        msg == WM_CAPTURECHANGED || msg == WM_ENABLE || msg == WM_SHOWWINDOW)
        log_lines.push_back(std::to_string(reinterpret_cast<uintptr_t>(h) & 0xFFFF) + ":" +
                            std::to_string(msg) +
                            (msg == WM_TIMER ? "#" + std::to_string(wp) : ""));
    return DefWindowProcA(h, msg, wp, lp);
}

// Filled from the return value of SetWindowLongPtrA in the subclassing test; subclass_proc calls
// through it, so it must be set before that window gets its next message.
WNDPROC original = nullptr;
LRESULT CALLBACK subclass_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER)
        log_lines.push_back("sub");
    return CallWindowProcA(original, h, msg, wp, lp);
}

// Base for the tests on plain windows, whose class uses logging_proc. Expected log lines are built
// with id(), so they don't depend on actual handle values.
class Windows : public tvx::testing::WindowClassTest<logging_proc> {
protected:
    void SetUp() override {
        WindowClassTest::SetUp();
        // The log is a global that outlives a single test, so it is emptied once the base class
        // has finished its own set-up.
        log_lines.clear();
    }
    static std::string id(HWND h) {
        // Must use the same 16-bit mask and decimal form as logging_proc, or no expected line
        // would match.
        return std::to_string(reinterpret_cast<uintptr_t>(h) & 0xFFFF);
    }
};

TEST_F(Windows, SubclassingChainsToTheOriginalProcedure) {
    HWND h = make();
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
    EXPECT_EQ(original, logging_proc);
    SendMessageA(h, WM_USER, 0, 0);
    // "sub" comes first because subclass_proc logs before it chains; the second line proves that
    // the message still reached logging_proc.
    EXPECT_EQ(log_lines, (std::vector<std::string>{"sub", id(h) + ":1024"}));
}

TEST_F(Windows, BroadcastReachesEveryTopLevelWindow) {
    HWND a = make(), b = make();
    // The child has the same logging class, so it would leave a line if the broadcast reached it.
    // The expected log names just the two top-level windows, in the order they were made.
    HWND child = CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, a, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(log_lines, (std::vector<std::string>{id(a) + ":29", id(b) + ":29"}));
}

TEST_F(Windows, RefusedCallsLeaveTheirErrorCode) {
    HWND top = make();
    // Created and destroyed at once to get a handle that was valid before but names no window now.
    HWND stale = make();
    ASSERT_TRUE(DestroyWindow(stale));
    // Each case pairs a call that returns true when it is refused with the error code it must
    // leave. Some of the lambdas capture the local handles by reference, which works because the
    // table is used within this function.
    struct Case {
        const char *call;
        std::function<bool()> refused;
        DWORD error;
    } cases[] = {
        {"RegisterClassA twice",
         [] {
             WNDCLASSA wc{};
             wc.lpfnWndProc = logging_proc;
             wc.lpszClassName = "tvxtestwindow"; // the fixture's class, in other case
             return RegisterClassA(&wc) == 0;
         },
         ERROR_CLASS_ALREADY_EXISTS},
        {"CreateWindowExA of no class",
         [] {
             return !CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                     nullptr);
         },
         ERROR_CANNOT_FIND_WND_CLASS},
        {"CreateWindowExA of a child without a parent",
         [] {
             return !CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                     nullptr);
         },
         ERROR_TLW_WITH_WSCHILD},
        {"DestroyWindow of a destroyed window", [&] { return !DestroyWindow(stale); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"PostMessageA to a destroyed window", [&] { return !PostMessageA(stale, WM_USER, 0, 0); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetDlgItem of no such id", [&] { return !GetDlgItem(top, 77); },
         ERROR_CONTROL_ID_NOT_FOUND},
    };
    for (const auto &c : cases) {
        // Resets the code so that an error left by the previous case can't pass for the one
        // expected here.
        SetLastError(0);
        EXPECT_TRUE(c.refused()) << c.call;
        EXPECT_EQ(GetLastError(), c.error) << c.call;
    }
}

TEST_F(Windows, CursorsAndWindowMessagesAreNamedIgnoringCase) {
    EXPECT_EQ(LoadCursorA(nullptr, "Tvx.Hand"), LoadCursorA(nullptr, "TVX.HAND"));
    EXPECT_NE(LoadCursorA(nullptr, "Tvx.Hand"), LoadCursorA(nullptr, "Tvx.Pen"));
    // IDC_ARROW is the ordinal 32512, and a name starting with "#" is read as a decimal ordinal,
    // so both calls ask for one resource.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, "#32512"))
        << "an id and its \"#id\" spelling name one cursor";
    UINT ping = RegisterWindowMessageA("TvxPing");
    // Registered messages are numbered from 0xC000 up, apart from WM_USER and the other ranges a
    // window class may use for itself.
    EXPECT_GE(ping, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("tvxPING"), ping);
    EXPECT_NE(RegisterWindowMessageA("TvxPong"), ping);
}

// A parent that destroys its control from within one of the control's notifications.
UINT destroy_on = 0;
std::vector<UINT> notified;
// Records the notification code from the high word and, if it equals destroy_on, destroys the
// control whose handle is in lParam. DestroyWindow runs inside the control's own SendMessageA, so
// the control's code resumes after its window is gone.
LRESULT CALLBACK destroying_parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_COMMAND)
        return DefWindowProcA(h, msg, wp, lp);
    notified.push_back(HIWORD(wp));
    if (HIWORD(wp) == destroy_on)
        DestroyWindow(reinterpret_cast<HWND>(lp));
    return 0;
}

// The control's procedure is still at work on the message that led to the notification: its
// state must outlive the window (the sanitizer build sees any use after it is freed).
TEST_F(Windows, AControlDestroyedByItsParentMidMessageFinishesTheMessage) {
    // The list box is destroyed on its first notification, so LBN_SELCHANGE must not follow. The
    // combo box gets past CBN_SETFOCUS and is destroyed on CBN_DROPDOWN.
    struct Case {
        const char *className;
        DWORD style;
        UINT addString, action, destroyOn;
        std::vector<UINT> expected;
    } cases[] = {
        {"ListBox", LBS_NOTIFY, LB_ADDSTRING, TVXM_USER_SELECT, LBN_SETFOCUS, {LBN_SETFOCUS}},
        {"ComboBox",
         CBS_DROPDOWN,
         CB_ADDSTRING,
         TVXM_USER_DROPDOWN,
         CBN_DROPDOWN,
         {CBN_SETFOCUS, CBN_DROPDOWN}},
    };
    for (const auto &c : cases) {
        HWND parent = make();
        // Replaces the logging procedure of this one window, so the other windows of the class
        // keep theirs.
        SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(destroying_parent_proc));
        // For a child window the menu argument carries the control id, here 5.
        HWND control = CreateWindowExA(0, c.className, "", WS_CHILD | c.style, 0, 0, 80, 80, parent,
                                       reinterpret_cast<HMENU>(intptr_t(5)), nullptr, nullptr);
        ASSERT_NE(control, nullptr) << c.className;
        SendMessageA(control, c.addString, 0, reinterpret_cast<LPARAM>("item"));
        // Cleared after the item is added and before destroy_on is set, so the record holds just
        // what the action causes.
        notified.clear();
        destroy_on = c.destroyOn;
        EXPECT_EQ(SendMessageA(control, c.action, 0, 0), 0) << c.className;
        EXPECT_FALSE(IsWindow(control)) << c.className;
        EXPECT_EQ(notified, c.expected) << c.className << ": nothing is told after it is gone";
        DestroyWindow(parent);
    }
}

TEST_F(Windows, LongsReadBackWhatWasSetAndRefuseWhatIsNotThere) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = logging_proc;
    // Room for two longs, at byte offsets 0 and sizeof(LONG_PTR); the index of an extra long is an
    // offset in bytes, not a count.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = "TvxExtraBytes";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND h = CreateWindowExA(0, "TvxExtraBytes", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    // The DWLP_ indices belong to dialog windows, so those cases need a real dialog beside the
    // plain window.
    HWND dlg = CreateDialogParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(200), nullptr,
                                  record_proc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND owner = make();
    struct Case {
        const char *name;
        HWND window;
        int index;
        LONG_PTR first, second;
    } cases[] = {
        {"first extra long", h, 0, 42, -7},
        {"second extra long", h, int(sizeof(LONG_PTR)), 5, 6},
        {"user data", h, GWLP_USERDATA, 0x1234, 0x5678},
        {"id", h, GWLP_ID, 9, 10},
        {"extended style", h, GWL_EXSTYLE, WS_EX_TOPMOST, WS_EX_TOOLWINDOW},
        {"owner", h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner), 0},
        {"dialog message result", dlg, DWLP_MSGRESULT, 3, 4},
        {"dialog user data", dlg, DWLP_USER, 77, 78},
    };
    // The first call must answer 0, so a new row needs a long that starts out as zero. Each later
    // call must answer the value stored before it. The rows leave their second value behind, which
    // the checks after the loop use.
    for (const auto &c : cases) {
        EXPECT_EQ(SetWindowLongPtrA(c.window, c.index, c.first), 0) << c.name;
        EXPECT_EQ(GetWindowLongPtrA(c.window, c.index), c.first) << c.name;
        EXPECT_EQ(SetWindowLongPtrA(c.window, c.index, c.second), c.first) << c.name;
        EXPECT_EQ(GetWindowLongPtrA(c.window, c.index), c.second) << c.name;
    }
    // The table's last value for the owner was 0, so the owner has to be set again before
    // GetParent is asked.
    SetWindowLongPtrA(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    EXPECT_EQ(GetParent(h), owner) << "the owner long is the owner";
    // With two longs of extra space, this is the first offset beyond them, for example 16 when a
    // long has 8 bytes.
    const int past = 2 * int(sizeof(LONG_PTR));
    EXPECT_EQ(SetWindowLongPtrA(h, past, 1), 0) << "past the extra bytes";
    EXPECT_EQ(GetWindowLongPtrA(h, past), 0);
    EXPECT_EQ(SetWindowLongPtrA(h, -99, 1), 0) << "no such long";

    // The class was registered with style 0, which is the previous value returned. The second call
    // returns the 3 just stored and puts the 0 back.
    EXPECT_EQ(SetClassLongA(h, GCL_STYLE, 3), 0u);
    EXPECT_EQ(SetClassLongA(h, GCL_STYLE, 0), 3u) << "the class style was set";
    EXPECT_EQ(SetClassLongA(h, GCL_CBWNDEXTRA, 0), 0u) << "the extra size is read-only";
    // The 6 was stored by the "second extra long" case, so the refused change of the extra size
    // has left the window's bytes alone.
    EXPECT_EQ(GetWindowLongPtrA(h, int(sizeof(LONG_PTR))), 6) << "the extra bytes stay";
    // The window of the class must be gone before UnregisterClassA, which fails while one still
    // exists.
    DestroyWindow(dlg);
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("TvxExtraBytes", nullptr));
}

// A list box and a combo box answer their item messages alike, each with its own codes.
struct ItemControl {
    const char *className;
    DWORD notifyStyle, ownerDrawStyle;
    // The message for each operation. kListBox and kComboBox fill the struct by position, and most
    // members share one type, so a swapped pair would compile and send the wrong message.
    UINT add, insert, remove, reset, count, text, textLength, setData, getData, find, findExact;
    LRESULT error, errorSpace;
    // The notice is a negative constant, so as a UINT it has its upper bits set. It reaches the
    // parent in a 16-bit field and has to be cut to a WORD before comparing.
    UINT errorSpaceNotice;
};

const ItemControl kListBox = {
    "ListBox",       LBS_NOTIFY,        LBS_OWNERDRAWFIXED, LB_ADDSTRING,       LB_INSERTSTRING,
    LB_DELETESTRING, LB_RESETCONTENT,   LB_GETCOUNT,        LB_GETTEXT,         LB_GETTEXTLEN,
    LB_SETITEMDATA,  LB_GETITEMDATA,    LB_FINDSTRING,      LB_FINDSTRINGEXACT, LB_ERR,
    LB_ERRSPACE,     UINT(LBN_ERRSPACE)};
const ItemControl kComboBox = {
    "ComboBox",      CBS_DROPDOWN,      CBS_OWNERDRAWFIXED, CB_ADDSTRING,       CB_INSERTSTRING,
    CB_DELETESTRING, CB_RESETCONTENT,   CB_GETCOUNT,        CB_GETLBTEXT,       CB_GETLBTEXTLEN,
    CB_SETITEMDATA,  CB_GETITEMDATA,    CB_FINDSTRING,      CB_FINDSTRINGEXACT, CB_ERR,
    CB_ERRSPACE,     UINT(CBN_ERRSPACE)};

// Runs each test body once per ItemControl, taking the message numbers from GetParam().
class ItemMessages : public Windows, public ::testing::WithParamInterface<ItemControl> {
protected:
    // Creates the control under a parent that records notifications. destroy_on is set to 0
    // because an earlier test may have left a code in it that would make the parent destroy this
    // control.
    HWND make_control(DWORD style) {
        HWND parent = make();
        SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(destroying_parent_proc));
        destroy_on = 0;
        notified.clear();
        return CreateWindowExA(0, GetParam().className, "", WS_CHILD | style, 0, 0, 80, 80, parent,
                               reinterpret_cast<HMENU>(intptr_t(5)), nullptr, nullptr);
    }
    LRESULT send(HWND h, UINT msg, WPARAM wp, const char *text) {
        return SendMessageA(h, msg, wp, reinterpret_cast<LPARAM>(text));
    }
};

TEST_P(ItemMessages, AddInsertFindAndRemoveStrings) {
    const ItemControl &c = GetParam();
    // Style 0 means no sorting, so positions follow from the calls alone.
    HWND h = make_control(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(send(h, c.add, 0, "beta"), 0);
    EXPECT_EQ(send(h, c.add, 0, "alpha"), 1) << "unsorted: added at the end";
    // Inserting at 0 moves the others down: gamma 0, beta 1, alpha 2. The checks below use this
    // order.
    EXPECT_EQ(send(h, c.insert, 0, "gamma"), 0);
    EXPECT_EQ(send(h, c.insert, 7, "delta"), c.error) << "no place 7";
    EXPECT_EQ(SendMessageA(h, c.count, 0, 0), 3);
    char text[16] = {};
    EXPECT_EQ(SendMessageA(h, c.text, 1, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "beta");
    EXPECT_EQ(SendMessageA(h, c.textLength, 2, 0), 5);
    // Three items end at index 2, so the index equal to the count is already refused.
    EXPECT_EQ(SendMessageA(h, c.text, 3, reinterpret_cast<LPARAM>(text)), c.error);
    EXPECT_EQ(SendMessageA(h, c.setData, 2, 55), 0);
    EXPECT_EQ(SendMessageA(h, c.getData, 2, 0), 55);
    EXPECT_EQ(SendMessageA(h, c.getData, 3, 0), c.error);
    EXPECT_EQ(send(h, c.find, WPARAM(-1), "AL"), 2) << "a prefix, ignoring case";
    EXPECT_EQ(send(h, c.findExact, WPARAM(-1), "AL"), c.error);
    EXPECT_EQ(send(h, c.findExact, WPARAM(-1), "Beta"), 1);
    // Removing gamma leaves beta at 0 and alpha at 1; the 55 attached to alpha at 2 is therefore
    // read back at 1.
    EXPECT_EQ(SendMessageA(h, c.remove, 0, 0), 2) << "the count left";
    EXPECT_EQ(SendMessageA(h, c.remove, 2, 0), c.error);
    EXPECT_EQ(SendMessageA(h, c.getData, 1, 0), 55) << "the data moved up with its item";
    EXPECT_EQ(SendMessageA(h, c.reset, 0, 0), 0);
    EXPECT_EQ(SendMessageA(h, c.count, 0, 0), 0);
}

TEST_P(ItemMessages, AFailedAllocationAnswersErrorSpaceAndTellsTheParent) {
    const ItemControl &c = GetParam();
    // A list box sends its notifications to the parent if it has LBS_NOTIFY, so the style is
    // needed for the notices checked at the end.
    HWND h = make_control(c.notifyStyle);
    ASSERT_NE(h, nullptr);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(send(h, c.add, 0, "beta"), c.errorSpace);
    // Armed again because the first failure was spent on the add; the insert needs one of its own.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(send(h, c.insert, 0, "beta"), c.errorSpace);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
    EXPECT_EQ(SendMessageA(h, c.count, 0, 0), 0);
    WORD notice = WORD(c.errorSpaceNotice);
    // One notice for each refused call, and the count of 0 above shows that neither left a
    // half-made item.
    EXPECT_EQ(notified, (std::vector<UINT>{notice, notice}));
}

TEST_P(ItemMessages, OwnerDrawnItemsWithoutStringsAreTheirData) {
    const ItemControl &c = GetParam();
    // An owner-drawn control without the "has strings" style keeps the lParam itself as the item's
    // value and doesn't read it as a pointer to text, so plain numbers can be added.
    HWND h = make_control(c.ownerDrawStyle);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SendMessageA(h, c.add, 0, 0x1234), 0);
    EXPECT_EQ(SendMessageA(h, c.add, 0, 0x5678), 1);
    LONG_PTR data = 0;
    // The text message copies the stored value to the buffer and answers its size in bytes, so the
    // buffer has to be a LONG_PTR and not a character array.
    EXPECT_EQ(SendMessageA(h, c.text, 1, reinterpret_cast<LPARAM>(&data)), LRESULT(sizeof data));
    EXPECT_EQ(data, 0x5678);
    EXPECT_EQ(SendMessageA(h, c.textLength, 0, 0), LRESULT(sizeof(LONG_PTR)));
    EXPECT_EQ(SendMessageA(h, c.getData, 0, 0), 0x1234);
    EXPECT_EQ(SendMessageA(h, c.find, WPARAM(-1), 0x5678), 1) << "found by its data";
    EXPECT_EQ(SendMessageA(h, c.findExact, WPARAM(-1), 0x9999), c.error);
}

// The class name becomes part of the test name, which may hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BothListControls, ItemMessages, ::testing::Values(kListBox, kComboBox),
                         [](const auto &info) { return std::string(info.param.className); });

TEST_F(Windows, MessagesSentFromAnotherThreadComeBeforePostedOnes) {
    HWND h = make();
    // Posted first, so a plain first-come order would log 1025 before 1024. The test expects the
    // reverse.
    PostMessageA(h, WM_USER + 1, 0, 0);
    std::thread other([h] { SendMessageA(h, WM_USER, 0, 0); });
    // Wait until the other thread's message is queued for us.
    while (true) {
        MSG peek;
        // The filter asks for a message that this test doesn't post, so the posted WM_USER + 1
        // stays in the queue. Peeking also lets a message sent by another thread be delivered,
        // which shows up as a log line and ends the wait.
        if (PeekMessageA(&peek, nullptr, WM_USER + 5, WM_USER + 5, PM_NOREMOVE) ||
            !log_lines.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    DispatchMessageA(&msg);
    // Joined last: SendMessageA in the other thread returns only after this thread has handled the
    // message, so joining before peeking would leave both waiting.
    other.join();
    EXPECT_EQ(log_lines, (std::vector<std::string>{id(h) + ":1024", id(h) + ":1025"}));
}

// Pumps the thread's queue until `done` holds or no message comes for a while.
template <typename Done> void pump_until(Done done) {
    // idle counts the polls that found the queue empty, over the whole loop and without a reset
    // when a message comes. 200 of them at 2 ms each allow at least 400 ms before giving up, so
    // callers check their condition again afterwards.
    for (int idle = 0; !done() && idle < 200;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
            continue;
        }
        ++idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int timer_proc_calls = 0;
UINT_PTR timer_proc_id = 0;
// Records the id it is called with, so the test can compare it with the one SetTimer returned.
void CALLBACK count_timer(HWND, UINT, UINT_PTR id, DWORD) {
    ++timer_proc_calls;
    timer_proc_id = id;
}

TEST_F(Windows, TimersComeThroughTheQueueUntilKilled) {
    HWND h = make();
    ASSERT_NE(SetTimer(h, 7, 10, nullptr), 0u);
    pump_until([] { return log_lines.size() >= 2; });
    ASSERT_GE(log_lines.size(), 2u);
    // 275 is WM_TIMER, and the 7 after "#" is the timer id that arrives in wParam.
    EXPECT_EQ(log_lines[0], id(h) + ":275#7");
    EXPECT_EQ(log_lines[1], id(h) + ":275#7") << "a timer repeats";
    EXPECT_TRUE(KillTimer(h, 7));
    EXPECT_FALSE(KillTimer(h, 7)) << "already gone";
    log_lines.clear();
    // Longer than two periods of 10 ms, so a timer that was still running would have had time to
    // put a message in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "no WM_TIMER after KillTimer";

    // A thread timer gets an id of its own and calls its procedure on dispatch.
    UINT_PTR thread_timer = SetTimer(nullptr, 0, 10, count_timer);
    ASSERT_NE(thread_timer, 0u);
    pump_until([] { return timer_proc_calls > 0; });
    EXPECT_GT(timer_proc_calls, 0);
    EXPECT_EQ(timer_proc_id, thread_timer);
    EXPECT_TRUE(KillTimer(nullptr, thread_timer));
    EXPECT_TRUE(log_lines.empty()) << "a thread timer reaches no window";
    // The handle is an invented number; with no such window SetTimer answers 0 and starts nothing.
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x1234), 1, 10, nullptr), 0u) << "no such window";
}

TEST_F(Windows, CaptureMovesAndTellsTheWindowThatLosesIt) {
    HWND a = make(), b = make();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // 533 is WM_CAPTURECHANGED. Window a gets it when b takes the capture and b when the capture
    // is released; gaining the capture sends neither of them this message.
    EXPECT_EQ(log_lines, (std::vector<std::string>{id(a) + ":533", id(b) + ":533"}));
}

TEST_F(Windows, EnablingAndShowingReportThePreviousState) {
    HWND parent = make();
    HWND child = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(IsWindowEnabled(parent));
    // EnableWindow returns whether the window was disabled before the call, so disabling an
    // enabled window answers FALSE.
    EXPECT_FALSE(EnableWindow(parent, FALSE)) << "was enabled";
    EXPECT_TRUE(EnableWindow(parent, FALSE)) << "was disabled; no second WM_ENABLE";
    EXPECT_FALSE(IsWindowEnabled(parent));
    EXPECT_EQ(SetFocus(parent), nullptr) << "a disabled window takes no focus";
    EXPECT_TRUE(EnableWindow(parent, TRUE));

    // The child has WS_VISIBLE, but visibility also depends on its parents, so it changes here
    // with ShowWindow calls made on the parent alone.
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    // 10 is WM_ENABLE, sent for one real disabling and one enabling; 24 is WM_SHOWWINDOW, for the
    // show and the hide. The child logs neither, although its visibility changed.
    EXPECT_EQ(log_lines, (std::vector<std::string>{id(parent) + ":10", id(parent) + ":10",
                                                   id(parent) + ":24", id(parent) + ":24"}));
}

TEST_F(Windows, ChildRectanglesAndPointsFollowTheParentsOrigin) {
    HWND parent = CreateWindowExA(0, kClass, "", WS_OVERLAPPED, 100, 50, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    // The position is relative to the parent at 100, 50, so the child's screen rectangle starts at
    // 105, 57 and, with its size of 40 by 30, ends at 145, 87.
    HWND child =
        CreateWindowExA(0, kClass, "", WS_CHILD, 5, 7, 40, 30, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    RECT r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 105);
    EXPECT_EQ(r.top, 57);
    EXPECT_EQ(r.right, 145);
    EXPECT_EQ(r.bottom, 87);
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 30);

    // 1, 2 in the child is 106, 59 on the screen, and taking off the parent's origin of 100, 50
    // gives 6, 9. The numbers hold because these windows have no frame offset between window and
    // client area.
    POINT p{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &p));
    EXPECT_EQ(p.x, 106);
    EXPECT_EQ(p.y, 59);
    ASSERT_TRUE(ScreenToClient(parent, &p));
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 9);
    POINT q{0, 0};
    MapWindowPoints(child, parent, &q, 1);
    EXPECT_EQ(q.x, 5);
    EXPECT_EQ(q.y, 7);

    ASSERT_TRUE(MoveWindow(parent, 0, 0, 300, 200, FALSE));
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 5) << "a child moves with its parent";
    EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(0x1234), &r));
}

} // namespace

namespace {

TEST(SystemParameters, NonClientMetricsGiveTheMenuFontAndCheckTheSize) {
    NONCLIENTMETRICSA m{};
    // The structure is zeroed, so cbSize is 0 and the call is refused although the size argument
    // is right; both must be given.
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) << "cbSize unset";
    m.cbSize = sizeof m;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
    EXPECT_STREQ(m.lfMenuFont.lfFaceName, "Tahoma");
    // A negative height asks for the height of the characters themselves, not of the whole cell.
    EXPECT_EQ(m.lfMenuFont.lfHeight, -11);
    EXPECT_EQ(m.lfCaptionFont.lfWeight, FW_BOLD);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, 1024);
}

TEST(SystemParameters, FocusRectanglesAreRecorded) {
    // The record is shared by the whole process, so it is emptied first to make the count of 1
    // below depend on this test alone.
    tvx::ui::clear_focus_rects();
    HDC dc = GetDC(nullptr);
    RECT r{1, 2, 30, 40};
    EXPECT_TRUE(DrawFocusRect(dc, &r));
    EXPECT_FALSE(DrawFocusRect(dc, nullptr));
    auto drawn = tvx::ui::focus_rects();
    // One entry for two calls: the refused call with a null rectangle must leave nothing in the
    // record.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect.right, 30);
    ReleaseDC(nullptr, dc);
}

} // namespace
