// The utility library's dialog helpers: help through a dialog's help map, centring, the look.
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/dialogs.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

// Tests the dialog helpers with a small dialog whose resources are tables in this program. The
// dialog and its help map are stored under the same id, which the dialog procedure passes on with
// each help message. A script sends those messages while the dialog is open, and the requests the
// library recorded are read after it closes. Centring and control colours are checked without the
// dialog.
constexpr UINT kDialogId = 6977;

const TvxDialogItem kItems[] = {
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 40, 14, 0},
    {28101, "EDIT", "", WS_TABSTOP, 10, 30, 40, 12, 0},
    {28102, "BUTTON", "x", BS_AUTOCHECKBOX, 10, 50, 40, 12, 0},
};
const TvxDialogTemplate kDialog = {WS_POPUP | DS_SETFONT, 0, 0,      100, 80, "Help",
                                   "MS Sans Serif",       8, kItems, 3,   0};
// Control 28101 has context (6977 + 0x8000) * 65536 + 28101; 28102 has no entry.
const uint8_t kHelpMap[] = {0xC5, 0x6D, 0, 0, 0xC5, 0x6D, 0x41, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};
// The name kDialogId ties this map to the dialog, as help_proc hands that id to both help helpers.
const TvxBlobResource kBlobs[] = {
    {{4096, nullptr}, {kDialogId, nullptr}, kHelpMap, sizeof kHelpMap}};
const TvxDialogResource kDialogs[] = {{{kDialogId, nullptr}, &kDialog}};
const TvxModuleResources kTables = {nullptr, 0, kBlobs, 1, kDialogs, 1};
TVX_MODULE_RESOURCES(kTables)

INT_PTR CALLBACK help_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        // The TRUE given here is what the test later finds in the single control_looks record.
        CTLCLASS_RedefineControlClasses(dlg, TRUE);
        return TRUE;
    case WM_HELP:
        UTLStandardHelp(dlg, lp, "C:\\help.hlp", kDialogId);
        return TRUE;
    case WM_CONTEXTMENU:
        UTLStandardContextMenu(dlg, wp, lp, "C:\\help.hlp", kDialogId);
        return TRUE;
    case WM_COMMAND:
        // Ends the modal loop, so DialogBoxParamA returns IDOK to the test.
        if (LOWORD(wp) == IDOK)
            EndDialog(dlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

class DialogHelpers : public tvx::testing::PlatformTest {};

TEST_F(DialogHelpers, HelpAndContextMenuFindTheControlsContext) {
    // The script has to be set up before the dialog, because DialogBoxParamA does not return until
    // the final click closes it.
    tvx::testing::UiScript()
        .then([](HWND d) {
            for (int id : {28101, 28102}) {
                HELPINFO info{sizeof info, HELPINFO_WINDOW, id, GetDlgItem(d, id), 0, {0, 0}};
                SendMessageA(d, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            }
            SendMessageA(d, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(d, 28101)), 0);
            // Names the dialog itself instead of a control. Of the four messages sent, just the
            // two for 28101 may lead to a request.
            SendMessageA(d, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d), 0);
        })
        .click(IDOK);
    ASSERT_EQ(DialogBoxParamA(TvxModuleFromAddress(&kTables), MAKEINTRESOURCEA(kDialogId), nullptr,
                              help_proc, 0),
              IDOK);
    auto requests = tvx::utl::help_requests();
    ASSERT_EQ(requests.size(), 2u) << "28102 has no entry, the dialog itself has none";
    // (6977 + 32768) * 65536 + 28101 is 2604756421. That is beyond a signed 32-bit value but fits
    // a DWORD, hence the unsigned factor.
    DWORD context = (kDialogId + 0x8000) * 65536u + 28101;
    EXPECT_EQ(requests[0].context, context);
    EXPECT_EQ(requests[0].command, UINT(TVX_HELP_WM_HELP));
    EXPECT_EQ(requests[0].helpFile, "C:\\help.hlp");
    EXPECT_EQ(requests[1].context, context);
    EXPECT_EQ(requests[1].command, UINT(TVX_HELP_CONTEXTMENU));
    ASSERT_EQ(tvx::utl::control_looks().size(), 1u);
    EXPECT_TRUE(tvx::utl::control_looks()[0].second);
}

// The window is 100 by 100. The first parent has its centre at (300, 250), which puts the corner
// at (250, 200). The second would give -30 both ways and is held at 0. The third would give a top
// of 684, held at 768 - 100 = 668.
TEST_F(DialogHelpers, CentresOnTheParentAndStaysOnTheScreen) {
    struct Case {
        RECT parent;
        POINT expected;
    } cases[] = {
        {{100, 100, 500, 400}, {250, 200}},
        {{0, 0, 40, 40}, {0, 0}},            // would go off the top left
        {{900, 700, 1024, 768}, {912, 668}}, // would go off the bottom
    };
    for (const auto &c : cases) {
        HWND parent = CreateWindowExA(
            0, "Static", "", WS_POPUP, c.parent.left, c.parent.top, c.parent.right - c.parent.left,
            c.parent.bottom - c.parent.top, nullptr, nullptr, nullptr, nullptr);
        // As a popup, the window is owned by the parent and not clipped inside it, so its position
        // is in screen coordinates.
        HWND w = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, parent, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(UTLCenterWindowOnParent(w));
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.expected.x);
        EXPECT_EQ(r.top, c.expected.y);
        // Destroying the owner also destroys the window it owns, so w needs no call of its own.
        DestroyWindow(parent);
    }
}

TEST_F(DialogHelpers, ControlColoursFollowTheLook) {
    // With the last argument TRUE, a dialog and an edit field get different brushes. With FALSE
    // the dialog takes the window brush too.
    EXPECT_EQ(CTLCLASS_SetControlColorEx(nullptr, WM_CTLCOLORDLG, 0, 0, TRUE),
              GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(CTLCLASS_SetControlColorEx(nullptr, WM_CTLCOLOREDIT, 0, 0, TRUE),
              GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(CTLCLASS_SetControlColorEx(nullptr, WM_CTLCOLORDLG, 0, 0, FALSE),
              GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(CTLCLASS_GetDialogFontHeight(), 13);
}

} // namespace
