// The PANOSE font matching preferences dialog driven by a scripted user: what it shows, what
// each command changes, what OK and Cancel leave in the settings file, the conventions every
// PANOSE dialog shares (help map, colours, look, centring) and the Alt chaining.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fontbay/panose/panose_dialogs.h"
#include "fontbay/panose/panose_engine.h"
#include "panose_dialog_fixture.h"
#include "tvxplat/faults.h"
#include "tvxutl/dialogs.h"

using namespace fontbay;
using namespace fontbay::testing;
using tvx::testing::control_text;
using tvx::testing::is_checked;
using tvx::testing::list_items;
using tvx::testing::list_selection;
using tvx::testing::UiScript;

namespace {

// The controls that follow the allow check box. The check box itself and OK are left out, as they
// must stay usable while matching is off.
constexpr int kMatchingControls[] = {
    kPanoseShowResultsCheck, kPanoseDefaultFontList, kPanoseToleranceBar,     kPanoseToleranceLabel,
    kPanoseDefaultFontLabel, kPanoseToleranceValue,  kPanoseExactLabel,       kPanoseNormalLabel,
    kPanoseLooseLabel,       kPanoseSpellingsButton, kPanoseExceptionsButton,
};

// Asks the scroll bar itself, so the tests can compare its position with the number shown beside
// it.
int scroll_position(HWND d) {
    return int(SendDlgItemMessageA(d, kPanoseToleranceBar, SBM_GETPOS, 0, 0));
}

class PrefsDialog : public PanoseDialogTest {};

TEST_F(PrefsDialog, OpensOnTheStoredPreferences) {
    start();
    // No settings file was seeded, so the values here are the defaults: both checks on and a
    // tolerance of 30.
    UiScript()
        .then([](HWND d) {
            EXPECT_TRUE(is_checked(d, kPanoseAllowCheck));
            EXPECT_TRUE(is_checked(d, kPanoseShowResultsCheck));
            EXPECT_EQ(scroll_position(d), 30);
            EXPECT_EQ(control_text(d, kPanoseToleranceValue), "30");
            // -1 lies outside the range, so a message that stores nothing through the two pointers
            // fails the checks below.
            int low = -1, high = -1;
            SendDlgItemMessageA(d, kPanoseToleranceBar, SBM_GETRANGE,
                                reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, 60);
            auto fonts = list_items(d, kPanoseDefaultFontList);
            // A count of exactly 1 shows that the style is listed and that it is not listed twice.
            EXPECT_EQ(std::count(fonts.begin(), fonts.end(), "Tvx Sans-Bold"), 1);
            EXPECT_EQ(std::count(fonts.begin(), fonts.end(), "Tarn Serif-Normal"), 1);
            EXPECT_EQ(list_selection(d, kPanoseDefaultFontList), 0)
                << "the stored default is not installed: the first entry";
            for (int id : kMatchingControls)
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;
        })
        .click(IDOK);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
}

// Every command, then OK or Cancel, and what the settings file holds after the close.
TEST_F(PrefsDialog, CommandsAndTheirEffectOnTheSettingsFile) {
    // `expect` looks at the preferences read back from the file, and `rewritten` tells whether its
    // bytes may differ from those before the dialog. A cancelled dialog must leave them identical.
    struct Case {
        const char *what;
        std::function<void(UiScript &)> act;
        std::function<void(const PanosePreferences &)> expect;
        bool rewritten;
    } cases[] = {
        {"OK without a change", [](UiScript &s) { s.click(IDOK); },
         [](const PanosePreferences &) {}, false},
        {"unchecking allow greys every other setting",
         [](UiScript &s) {
             s.click(kPanoseAllowCheck)
                 .then([](HWND d) {
                     EXPECT_FALSE(is_checked(d, kPanoseAllowCheck));
                     // All the dependent controls are checked in the one step, since a single
                     // click has to grey them together.
                     for (int id : kMatchingControls)
                         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
                     EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
                     EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kPanoseAllowCheck)));
                 })
                 .click(IDOK);
         },
         [](const PanosePreferences &p) { EXPECT_EQ(p.allowMatching, 0u); }, true},
        {"show results off",
         [](UiScript &s) {
             s.click(kPanoseShowResultsCheck)
                 .then([](HWND d) { EXPECT_FALSE(is_checked(d, kPanoseShowResultsCheck)); })
                 .click(IDOK);
         },
         [](const PanosePreferences &p) { EXPECT_EQ(p.showResults, 0u); }, true},
        {"a default font picked",
         [](UiScript &s) {
             // The position depends on the installed fonts, so the entry is looked up by its text
             // and not by a fixed index.
             s.then([](HWND d) {
                 int at = item_containing(d, kPanoseDefaultFontList, "Tarn Serif-Normal");
                 ASSERT_GE(at, 0);
                 SendDlgItemMessageA(d, kPanoseDefaultFontList, TVXM_USER_PICK, WPARAM(at), 0);
             });
             s.click(IDOK);
         },
         [](const PanosePreferences &p) {
             // The name and its label are stored side by side, the label being the name with "
             // (PANOSE default)" added. A pick has to update both.
             EXPECT_STREQ(p.defaultName, "Tarn Serif-Normal");
             EXPECT_STREQ(p.defaultLabel, "Tarn Serif-Normal (PANOSE default)");
         },
         true},
        {"End on the scroll bar",
         [](UiScript &s) {
             // SB_RIGHT jumps to the upper end of the range, from 30 to 60.
             s.scroll(kPanoseToleranceBar, SB_RIGHT)
                 .then([](HWND d) { EXPECT_EQ(control_text(d, kPanoseToleranceValue), "60"); })
                 .click(IDOK);
         },
         [](const PanosePreferences &p) { EXPECT_EQ(p.tolerance, 60); }, true},
        {"Cancel after the tolerance and the default font",
         [](UiScript &s) {
             // Both settings are moved off their defaults first, the tolerance down to 0. Finding
             // 30 and the old font afterwards shows that Cancel dropped both changes.
             s.scroll(kPanoseToleranceBar, SB_LEFT).drop_down(kPanoseDefaultFontList);
             s.pick(kPanoseDefaultFontList, 1).click(IDCANCEL);
         },
         [](const PanosePreferences &p) {
             EXPECT_EQ(p.tolerance, 30);
             EXPECT_STREQ(p.defaultName, kPanosePrefsDefaultFont);
         },
         false},
        {"the close box cancels", [](UiScript &s) { s.click(kPanoseAllowCheck).close(); },
         [](const PanosePreferences &p) { EXPECT_EQ(p.allowMatching, 1u); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting the file gives each case the default settings, so that no case starts from what
        // the one before saved.
        DeleteFileA(settings_path().c_str());
        start();
        // Read after start(), because opening the engine puts a file with the defaults in place of
        // the deleted one. Read earlier, the bytes would differ even in the cases that change
        // nothing.
        const std::string before = file_bytes();
        UiScript script;
        c.act(script);
        // The result is 1 for OK and Cancel alike. It says that the dialog ran, so the outcome has
        // to be read from the file.
        EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
        EXPECT_EQ(tvx::ui::pending_actions(), 0u);
        finish();
        EXPECT_EQ(file_bytes() != before, c.rewritten);
        c.expect(saved().preferences);
    }
}

TEST_F(PrefsDialog, ScrollCodesMoveTheToleranceWithinItsRange) {
    start();
    // Each step starts from the value the one before it left. From 30, a line moves by 1 to 29 and
    // back, and a page by 5 to 25 and back. `position` matters only for SB_THUMBTRACK. At 60 and
    // at 0 further moves stay put, and SB_ENDSCROLL keeps the 12.
    struct Step {
        int code, position, expected;
    } steps[] = {
        {SB_LINELEFT, 0, 29},  {SB_LINERIGHT, 0, 30},   {SB_PAGELEFT, 0, 25},
        {SB_PAGERIGHT, 0, 30}, {SB_THUMBTRACK, 47, 47}, {SB_RIGHT, 0, 60},
        {SB_LINERIGHT, 0, 60}, {SB_PAGERIGHT, 0, 60},   {SB_LEFT, 0, 0},
        {SB_LINELEFT, 0, 0},   {SB_PAGELEFT, 0, 0},     {SB_THUMBTRACK, 12, 12},
        {SB_ENDSCROLL, 0, 12},
    };
    UiScript script;
    for (const Step &s : steps)
        script.scroll(kPanoseToleranceBar, s.code, s.position).then([s](HWND d) {
            // The bar and the number are checked together, since a move that updated only one of
            // them would leave the dialog contradicting itself.
            EXPECT_EQ(scroll_position(d), s.expected) << s.code;
            EXPECT_EQ(control_text(d, kPanoseToleranceValue), std::to_string(s.expected)) << s.code;
        });
    script.click(IDOK);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
    finish();
    // The last thumb position, 12, is what OK took over.
    EXPECT_EQ(saved().preferences.tolerance, 12);
}

TEST_F(PrefsDialog, CancelInASecondDialogKeepsTheFirstDialogsChangeForTheSave) {
    start();
    // The steps outlive this temporary: they are queued here and played by the call that opens the
    // dialog.
    UiScript().scroll(kPanoseToleranceBar, SB_THUMBTRACK, 44).click(IDOK);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
    // Cancel has to go back to 44, the value when this second dialog opened, and not to the 30 in
    // the file. It must not clear the pending save either, as nothing has been written before
    // finish().
    UiScript().scroll(kPanoseToleranceBar, SB_THUMBTRACK, 5).click(IDCANCEL);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
    finish();
    EXPECT_EQ(saved().preferences.tolerance, 44);
}

TEST_F(PrefsDialog, TheStoredDefaultIsSelectedOnlyByAnExactName) {
    // A null `selected` means that no entry matches and the dialog falls back to the first one.
    struct Case {
        const char *stored;
        const char *selected;
    } cases[] = {
        {"TVX SANS-BOLD", "Tvx Sans-Bold"}, // case does not matter
        {"Tarn", nullptr},                  // a prefix of an entry is no match: the first entry
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before start(), because the engine reads the file when it opens.
        seed([&](PanoseSettings &s) { s.set_default_font(c.stored); });
        start();
        UiScript()
            .then([&](HWND d) {
                auto fonts = list_items(d, kPanoseDefaultFontList);
                int at = list_selection(d, kPanoseDefaultFontList);
                ASSERT_GE(at, 0);
                EXPECT_EQ(fonts[size_t(at)], c.selected ? c.selected : fonts[0]);
                // Guards the prefix case: if the first entry began with "Tarn", a wrong prefix
                // match would look the same as the fallback.
                EXPECT_NE(fonts[0].rfind("Tarn", 0), 0u) << "the first entry is another font";
            })
            .click(IDCANCEL);
        EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
        finish();
    }
}

TEST_F(PrefsDialog, HelpComesFromTheHelpMapForEveryControlButOkAndCancel) {
    start();
    UiScript script;
    // The four controls with help come first, so the index of a request below is also the index of
    // its control.
    const int controls[] = {kPanoseToleranceBar,
                            kPanoseAllowCheck,
                            kPanoseDefaultFontList,
                            kPanoseExceptionsButton,
                            IDOK,
                            IDCANCEL};
    for (int id : controls)
        script.focus(id).key(VK_F1);
    script.focus(kPanoseShowResultsCheck).key(VK_APPS).click(IDCANCEL);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
    auto requests = tvx::utl::help_requests();
    // Six controls get F1 but only four answer. The Apps key on the show results check adds the
    // fifth.
    ASSERT_EQ(requests.size(), 5u) << "OK and Cancel have no help";
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].context, help_context(kPanosePrefsDialog, controls[i]));
        EXPECT_EQ(requests[i].command, UINT(TVX_HELP_WM_HELP));
        EXPECT_EQ(requests[i].helpFile, help_file());
    }
    EXPECT_EQ(requests[4].context, help_context(kPanosePrefsDialog, kPanoseShowResultsCheck));
    EXPECT_EQ(requests[4].command, UINT(TVX_HELP_CONTEXTMENU));
}

TEST_F(PrefsDialog, ColoursLookAndPlaceFollowTheSuitesConventions) {
    start();
    // The centre of this window is (500, 350), and the dialog is expected there.
    HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP, 200, 150, 600, 400, nullptr, nullptr,
                                  nullptr, nullptr);
    UiScript()
        .then([parent](HWND d) {
            // The dialog must hand back the brush that the shared colour function gives for the
            // same message, whatever that brush is, so the test fixes no colours.
            for (UINT msg : {UINT(WM_CTLCOLOR), UINT(WM_CTLCOLORMSGBOX), UINT(WM_CTLCOLOREDIT),
                             UINT(WM_CTLCOLORLISTBOX), UINT(WM_CTLCOLORBTN), UINT(WM_CTLCOLORDLG),
                             UINT(WM_CTLCOLORSCROLLBAR), UINT(WM_CTLCOLORSTATIC)})
                EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageA(d, msg, 0, 0)),
                          CTLCLASS_SetControlColorEx(d, msg, 0, 0, INIGet3DLook()))
                    << msg;
            RECT self{}, area{};
            GetWindowRect(d, &self);
            GetWindowRect(parent, &area);
            // Halving whole numbers can lose half a pixel on an odd size, hence the tolerance of
            // 1.
            EXPECT_NEAR((self.left + self.right) / 2, (area.left + area.right) / 2, 1);
            EXPECT_NEAR((self.top + self.bottom) / 2, (area.top + area.bottom) / 2, 1);
            auto looks = tvx::utl::control_looks();
            ASSERT_FALSE(looks.empty());
            // The latest record is the one that counts, as other windows may have been recorded
            // before this dialog.
            EXPECT_EQ(looks.back().first, d);
            EXPECT_EQ(looks.back().second, INIGet3DLook());
        })
        .click(IDOK);
    EXPECT_EQ(XFMEditPanosePrefs(parent), 1);
    // Destroyed only after the dialog has returned, because the dialog's position is compared with
    // it while the script plays.
    DestroyWindow(parent);
}

// Alt+OK or Alt+Cancel in a dialog the preferences opened closes the preferences with the same
// button; without Alt the preferences stay.
TEST_F(PrefsDialog, AltChainingClosesThePreferencesWithTheSameButton) {
    // `ok` and `alt` choose how the inner dialog is closed. The result is 1 when the preferences
    // end with OK, 2 when Alt+Cancel chains through, and 0 when they are cancelled directly, as in
    // the last case.
    struct Case {
        const char *what;
        int opener;
        bool ok;
        bool alt;
        INT_PTR result;
        int tolerance; // saved after the preferences' own change to 50
    } cases[] = {
        {"Alt+OK in the exceptions", kPanoseExceptionsButton, true, true, 1, 50},
        {"Alt+Cancel in the exceptions", kPanoseExceptionsButton, false, true, 2, 30},
        {"Alt+OK in the spellings", kPanoseSpellingsButton, true, true, 1, 50},
        {"OK in the spellings", kPanoseSpellingsButton, true, false, 0, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(settings_path().c_str());
        HGLOBAL engine = nullptr;
        // The engine is opened directly so that PanoseEditPrefs can be called. Its result tells
        // the closing buttons apart, while XFMEditPanosePrefs gives 1 for each of them.
        ASSERT_EQ(PanoseEngineOpen(&engine, settings_path().c_str(), 0), kPanoseSuccess);
        UiScript script;
        // The change to 50 is made before the inner dialog opens, so the saved tolerance shows
        // whether the preferences were accepted or cancelled.
        script.scroll(kPanoseToleranceBar, SB_THUMBTRACK, 50).click(c.opener);
        // With Alt no step may follow, because both dialogs are gone after it. Without Alt the
        // preferences are still open and need the Cancel at the end, which is why that case saves
        // 30.
        if (c.alt)
            script.alt_click(c.ok ? IDOK : IDCANCEL);
        else
            script.click(c.ok ? IDOK : IDCANCEL)
                .then([](HWND d) {
                    EXPECT_NE(GetDlgItem(d, kPanoseToleranceBar), nullptr)
                        << "the preferences are still up";
                })
                .click(IDCANCEL);
        EXPECT_EQ(PanoseEditPrefs(engine, nullptr), c.result);
        EXPECT_EQ(tvx::ui::pending_actions(), 0u);
        // This closing writes the file that saved() reads next. A cancelled change leaves the 30
        // stored when the engine was opened.
        PanoseEngineClose(engine, kPanoseCloseSaveIfChanged);
        EXPECT_EQ(saved().preferences.tolerance, c.tolerance);
    }
}

TEST_F(PrefsDialog, WithoutAnEngineNothingRuns) {
    // A folder where the settings file belongs: the engine can neither read nor replace it.
    ASSERT_TRUE(CreateDirectoryA(settings_path().c_str(), nullptr));
    // The font manager starts even though its engine could not open. Only the call for the
    // preferences reports it, with 0, and no script is queued because no dialog appears.
    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 0);
}

TEST_F(PrefsDialog, ADialogThatCannotBeMadeRunsNothing) {
    start();
    // Armed after start(), so the first dialog to be made from here on, the preferences, is the
    // one that fails.
    TvxFaultFailNth(TVX_FAULT_DIALOG, 1, FALSE);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 0) << "the dialog cannot be made";
    TvxFaultReset();
    // The fault is reset by now, so this failure comes from the null engine and not from the
    // dialog.
    EXPECT_EQ(PanoseEditPrefs(nullptr, nullptr), kPanoseFailure);
}

} // namespace
