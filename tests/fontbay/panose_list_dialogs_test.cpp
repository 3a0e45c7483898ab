// The PANOSE matching exceptions and alternate spellings dialogs, opened from the preferences
// by a scripted user: the sorted rows, every command, the add and edit dialogs with their
// checks, and what OK and Cancel leave in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fontbay/panose/dialog_text.h"
#include "panose_dialog_fixture.h"
#include "tvxplat/faults.h"

using namespace fontbay;
using namespace fontbay::testing;
using tvx::testing::control_text;
using tvx::testing::list_items;
using tvx::testing::list_selection;
using tvx::testing::UiScript;

namespace {

// The names and the kind joined by bars, which is the form of the expected rows below. An empty
// name leaves two bars side by side: the Bodoni record of kSeeded becomes "Bodoni||Tvx
// Sans-Normal|Tavix default|1".
std::string described(const PanoseException &e) {
    return std::string(e.missingName) + "|" + e.missingSecondName + "|" + e.substituteName + "|" +
           e.substituteSecondName + "|" + std::to_string(e.kind);
}
std::vector<std::string> described(const std::vector<PanoseException> &list) {
    std::vector<std::string> out;
    for (const auto &e : list)
        out.push_back(described(e));
    // Sorted because the order of the exception records in the file is not under test. The
    // expected rows are sorted the same way before the comparison.
    std::sort(out.begin(), out.end());
    return out;
}
std::string described(const PanoseSpelling &s) {
    return std::string(s.macintoshName) + "=" + s.windowsName;
}
// Unlike the exceptions these stay in file order, so the spelling cases also check where a rule is
// stored.
std::vector<std::string> described(const std::vector<PanoseSpelling> &list) {
    std::vector<std::string> out;
    for (const auto &s : list)
        out.push_back(described(s));
    return out;
}

// The first column of each row.
std::vector<std::string> first_columns(HWND d) {
    std::vector<std::string> out;
    // A row without a tab comes back whole, as find then gives npos.
    for (const auto &row : list_items(d, kPanoseRuleList))
        out.push_back(row.substr(0, row.find('\t')));
    return out;
}

// Edit dialogs open with their fields filled. Emptying a field first makes the text typed next
// stand alone.
void clear(UiScript &s, int id) {
    s.then([id](HWND d) { SetDlgItemTextA(d, id, ""); });
}

// Queues the pick of the first entry that contains the text. The text is taken and captured by
// value, because the step runs later, while the dialog is up and this call has long returned.
void pick_containing(UiScript &s, int id, std::string part) {
    s.then([id, part](HWND d) {
        int at = item_containing(d, id, part);
        // Leaves only this step when the entry is missing. The steps queued after it still play,
        // so the dialogs get closed.
        ASSERT_GE(at, 0) << part;
        SendDlgItemMessageA(d, id, TVXM_USER_PICK, WPARAM(at), 0);
    });
}

bool enabled(HWND d, int id) {
    return IsWindowEnabled(GetDlgItem(d, id)) != FALSE;
}

// As the dialogs store them: a default's label is its substitute text.
const std::vector<PanoseException> kSeeded = {
    exception_of("Zapf Chancery", "", "Tarn Serif-Normal", kPanoseExceptionSubstitute),
    exception_of("Avant", "Mac", "AvantGarde Bk BT-Normal", kPanoseExceptionPrefsDefault,
                 "PANOSE default"),
    exception_of("Bodoni", "", "Tvx Sans-Normal", kPanoseExceptionFMDefault, "Tavix default"),
};

class ExceptionsDialog : public PanoseDialogTest {
protected:
    // Runs the exceptions dialog from the preferences: `act` between opening and the closing
    // OK of the preferences.
    static void run(const std::function<void(UiScript &)> &act) {
        // The whole script is queued before the preferences open, since the call that opens them
        // returns only once they are closed. `act` must close the exceptions dialog itself, or the
        // last OK would go to that dialog instead of the preferences.
        UiScript script;
        script.click(kPanoseExceptionsButton);
        act(script);
        script.click(IDOK);
        EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
        // A step left over means that a dialog closed earlier than the script expected.
        EXPECT_EQ(tvx::ui::pending_actions(), 0u);
    }
};

TEST_F(ExceptionsDialog, OpensOnTheSortedRowsWithTheirSubstitutes) {
    seed_exceptions(kSeeded);
    start();
    run([](UiScript &s) {
        s.then([](HWND d) {
             EXPECT_EQ(first_columns(d),
                       (std::vector<std::string>{"Avant (Mac)", "Bodoni", "Zapf Chancery"}));
             EXPECT_EQ(list_selection(d, kPanoseRuleList), 0);
             EXPECT_TRUE(enabled(d, kPanoseEditButton));
             EXPECT_TRUE(enabled(d, kPanoseRemoveButton));
             // The substitute column by kind: the two labels and the display form, each
             // fitted to the column.
             const std::string full[] = {"AvantGarde Bk BT-Normal (PANOSE default)",
                                         "Tvx Sans-Normal (Tavix default)", "Tarn Serif-Normal"};
             auto rows = list_items(d, kPanoseRuleList);
             // How much text fits depends on the column, so both forms are accepted: the full
             // text, or a beginning of it followed by three dots.
             for (size_t i = 0; i < 3; ++i) {
                 std::string shown = rows[i].substr(rows[i].find('\t') + 1);
                 if (shown != full[i]) {
                     ASSERT_GE(shown.size(), 3u) << full[i];
                     EXPECT_EQ(shown.substr(shown.size() - 3), "...") << full[i];
                     // rfind with position 0 looks only at the start of the string, so 0 means
                     // that the shown part is a prefix. "Tarn Ser..." would pass for "Tarn
                     // Serif-Normal".
                     EXPECT_EQ(full[i].rfind(shown.substr(0, shown.size() - 3), 0), 0u);
                 }
             }
         }).click(IDOK);
    });
    // Read after the dialogs closed but before finish(), because the save happens when the engine
    // closes.
    const std::string before = file_bytes();
    finish();
    EXPECT_EQ(file_bytes(), before) << "nothing changed: not rewritten";
}

// Every command of the dialog and its add and edit dialogs, then the exceptions the settings
// file holds.
TEST_F(ExceptionsDialog, CommandsAndTheirEffectOnTheSettingsFile) {
    // With `keep` set, the three seeded records are added to `expected`; without it, `expected` is
    // the complete list. `boxes` holds the captions in the order the boxes came up.
    struct Case {
        const char *what;
        std::function<void(UiScript &)> act;
        std::vector<std::string> expected; // besides the seeded ones when `keep`
        bool keep;
        std::vector<std::string> boxes;
    } cases[] = {
        {"add a substitute",
         [](UiScript &s) {
             s.click(kPanoseAddButton).type(kPanoseMissingEdit, "Garamond");
             // A font picked from the list is stored with a second name, here "Western". The case
             // that types the substitute further down stores an empty one.
             pick_containing(s, kPanoseSubstituteCombo, "Tarn Serif-Normal");
             s.click(IDOK).then([](HWND d) {
                 // Garamond sorts in as the third of four rows, and the selection stays on row 0
                 // instead of moving to the new record.
                 EXPECT_EQ(first_columns(d).size(), 4u);
                 EXPECT_EQ(list_selection(d, kPanoseRuleList), 0) << "the row selected before";
             });
             s.click(IDOK);
         },
         {"Garamond||Tarn Serif-Normal|Western|2"},
         true,
         {}},
        {"adding for a font that has an exception replaces it without a message",
         [](UiScript &s) {
             // Bodoni is seeded with kind 1 and ends with kind 0 under the other label. The row
             // count stays at 3, which shows a replacement and not a second record.
             s.click(kPanoseAddButton).type(kPanoseMissingEdit, "Bodoni");
             pick_containing(s, kPanoseSubstituteCombo, "(PANOSE default)");
             s.click(IDOK).then([](HWND d) { EXPECT_EQ(first_columns(d).size(), 3u); });
             s.click(IDOK);
         },
         {"Avant|Mac|AvantGarde Bk BT-Normal|PANOSE default|0",
          "Bodoni||AvantGarde Bk BT-Normal|PANOSE default|0",
          "Zapf Chancery||Tarn Serif-Normal||2"},
         false,
         {}},
        {"editing into another exception's font is refused and stays open",
         [](UiScript &s) {
             // Row 2 of the sorted list is Zapf Chancery, though it was seeded first.
             s.select(kPanoseRuleList, 2).click(kPanoseEditButton).then([](HWND d) {
                 EXPECT_EQ(control_text(d, kPanoseMissingEdit), "Zapf Chancery");
                 EXPECT_EQ(control_text(d, kPanoseSubstituteCombo), "Tarn Serif-Normal");
             });
             clear(s, kPanoseMissingEdit);
             // The answer is queued ahead of the click, because the box comes up while that click
             // is still being handled. Adding may replace Bodoni's record, but editing another
             // record into that name may not.
             s.type(kPanoseMissingEdit, "Bodoni").answer_message_box(IDOK).click(IDOK);
             s.then([](HWND d) {
                 EXPECT_NE(GetDlgItem(d, kPanoseMissingEdit), nullptr) << "still editing";
             });
             // Cancel leaves the edit dialog and OK the exceptions dialog. The OK for the
             // preferences comes from run().
             s.click(IDCANCEL).click(IDOK);
         },
         {},
         true,
         {"Exception conflict"}},
        {"Edit and OK without a change keeps the second name",
         [](UiScript &s) {
             // The edit field shows both names as one text, "Avant (Mac)", while the record holds
             // them apart. OK has to split the text again, or the saved row would not read
             // "Avant|Mac|".
             s.select(kPanoseRuleList, 0).click(kPanoseEditButton).then([](HWND d) {
                 EXPECT_EQ(control_text(d, kPanoseMissingEdit), "Avant (Mac)");
             });
             s.click(IDOK).click(IDOK);
         },
         {},
         true,
         {}},
        {"a 99-character name is stored cut",
         [](UiScript &s) {
             // Of the 99 typed characters 63 reach the file, and no box reports the cut. The
             // substitute is Tvx Sans-Normal because start() makes that font the default.
             s.click(kPanoseAddButton).type(kPanoseMissingEdit, std::string(99, 'x'));
             pick_containing(s, kPanoseSubstituteCombo, "(Tavix default)");
             s.click(IDOK).click(IDOK);
         },
         {std::string(63, 'x') + "||Tvx Sans-Normal|Tavix default|1"},
         true,
         {}},
        {"a blank name is refused",
         [](UiScript &s) {
             // The name field of a new exception is empty, so OK at once raises the box. The add
             // dialog stays open afterwards, hence the extra Cancel.
             s.click(kPanoseAddButton).answer_message_box(IDOK).click(IDOK);
             s.click(IDCANCEL).click(IDOK);
         },
         {},
         true,
         {"Blank font name"}},
        {"typing a substitute after a label makes it a named one",
         [](UiScript &s) {
             // Row 1 is Bodoni with a default's label. Typing over it changes the kind from 1 to 2
             // and drops the label from the second name; otherwise the record would still follow
             // the default.
             s.select(kPanoseRuleList, 1).click(kPanoseEditButton);
             clear(s, kPanoseSubstituteCombo);
             s.type(kPanoseSubstituteCombo, "Tarn Serif-Normal").click(IDOK).click(IDOK);
         },
         {"Avant|Mac|AvantGarde Bk BT-Normal|PANOSE default|0", "Bodoni||Tarn Serif-Normal||2",
          "Zapf Chancery||Tarn Serif-Normal||2"},
         false,
         {}},
        {"a double click edits the row",
         [](UiScript &s) {
             // No click on the Edit button is queued, so the dialog that the next step looks into
             // was opened by the double click alone.
             s.double_click(kPanoseRuleList, 2).then([](HWND d) {
                 EXPECT_EQ(control_text(d, kPanoseMissingEdit), "Zapf Chancery");
             });
             s.click(IDCANCEL).click(IDOK);
         },
         {},
         true,
         {}},
        {"removing every row",
         [](UiScript &s) {
             // Removing row 1 of three moves Zapf Chancery up to row 1, and the selection stays on
             // that number.
             s.select(kPanoseRuleList, 1).click(kPanoseRemoveButton).then([](HWND d) {
                 EXPECT_EQ(first_columns(d),
                           (std::vector<std::string>{"Avant (Mac)", "Zapf Chancery"}));
                 EXPECT_EQ(list_selection(d, kPanoseRuleList), 1) << "the same row number";
             });
             // Row 1 was the last of two, so the selection falls back to row 0.
             s.click(kPanoseRemoveButton).then([](HWND d) {
                 EXPECT_EQ(list_selection(d, kPanoseRuleList), 0) << "the new last row";
             });
             // With no row left there is nothing to edit or remove, so both buttons go grey.
             s.click(kPanoseRemoveButton).then([](HWND d) {
                 EXPECT_TRUE(first_columns(d).empty());
                 EXPECT_FALSE(enabled(d, kPanoseEditButton));
                 EXPECT_FALSE(enabled(d, kPanoseRemoveButton));
             });
             s.click(IDOK);
         },
         {},
         false,
         {}},
        {"Cancel puts the list back",
         [](UiScript &s) {
             // Two of the three records are gone from the list when Cancel is clicked. The
             // preferences are then closed with OK, so the file shows that the inner Cancel alone
             // brought them back.
             s.click(kPanoseRemoveButton).click(kPanoseRemoveButton).click(IDCANCEL);
         },
         {},
         true,
         {}},
    };
    // The order in the loop matters: the file is seeded before start(), as the engine reads it on
    // opening, and read back after finish(), as the engine writes it on closing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Box records add up until a reset, so without this a case would also see the captions of
        // the case before.
        TvxMsgBoxReset();
        seed_exceptions(kSeeded);
        start();
        run(c.act);
        finish();
        std::vector<std::string> expected = c.expected;
        if (c.keep)
            for (const auto &e : kSeeded)
                expected.push_back(described(e));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(described(saved().exceptions), expected);
        EXPECT_EQ(box_captions(), c.boxes);
    }
}

TEST_F(ExceptionsDialog, AfterARemovalInTheFirstBlockEveryRowStillMapsToItsRecord) {
    // More exceptions than one block holds: the removal shifts the first block only.
    std::vector<PanoseException> many;
    // Four records go past the capacity of one block. The zero-padded names keep the sorted order
    // equal to the numeric order while the numbers have at most three digits: F009 comes before
    // F010.
    for (int i = 0; i < int(kPanoseSettingsListCapacity) + 4; ++i) {
        char name[16];
        wsprintfA(name, "F%03d", i);
        many.push_back(exception_of(name, "", "", kPanoseExceptionFMDefault));
    }
    seed_exceptions(many);
    start();
    run([&](UiScript &s) {
        // Row 3 is F003, so the expected names are F000, F001, F002, F004 and so on. Capturing
        // `many` by reference works because run() plays the script before it returns.
        s.select(kPanoseRuleList, 3).click(kPanoseRemoveButton).then([&](HWND d) {
            std::vector<std::string> expected;
            for (size_t i = 0; i < many.size(); ++i)
                if (i != 3)
                    expected.push_back(many[i].missingName);
            EXPECT_EQ(first_columns(d), expected);
        });
        // The last row is a record of the second block: its edit dialog shows it.
        s.then([&](HWND d) {
             // One record is gone, so the rows run from 0 to many.size() - 2. A row that kept its
             // old record number after the removal would open the wrong record here.
             SendDlgItemMessageA(d, kPanoseRuleList, LB_SETCURSEL, WPARAM(many.size() - 2), 0);
         })
            .click(kPanoseEditButton)
            .then([&](HWND d) {
                EXPECT_EQ(control_text(d, kPanoseMissingEdit), many.back().missingName);
            })
            .click(IDCANCEL)
            .click(IDOK);
    });
    finish();
    EXPECT_EQ(saved().exceptions.size(), many.size() - 1);
}

TEST_F(ExceptionsDialog, HelpOfTheListAndOfTheAddDialogComesFromTheirHelpMaps) {
    start();
    run([](UiScript &s) {
        // F1 and the Apps key both ask for help on the focused control, but they arrive as
        // different commands.
        s.focus(kPanoseRuleList).key(VK_F1).focus(kPanoseAddButton).key(VK_APPS);
        s.click(kPanoseAddButton).focus(kPanoseMissingEdit).key(VK_F1).click(IDCANCEL);
        s.click(IDOK);
    });
    auto requests = tvx::utl::help_requests();
    // The requests are recorded in the order of the keys. The third carries the add dialog's id in
    // its high word, which shows that the inner dialog uses its own map.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].context, help_context(kPanoseExceptionsDialog, kPanoseRuleList));
    EXPECT_EQ(requests[1].context, help_context(kPanoseExceptionsDialog, kPanoseAddButton));
    EXPECT_EQ(requests[1].command, UINT(TVX_HELP_CONTEXTMENU));
    EXPECT_EQ(requests[2].context, help_context(kPanoseAddExceptionDialog, kPanoseMissingEdit));
}

// Takes start(), finish() and the seeding from its base and replaces only the button that opens
// the list dialog.
class SpellingsDialog : public ExceptionsDialog {
protected:
    // Hides the base's run(). Both are static, so a test gets the one of its own fixture class,
    // and here `act` begins in the spellings dialog.
    static void run(const std::function<void(UiScript &)> &act) {
        UiScript script;
        script.click(kPanoseSpellingsButton);
        act(script);
        script.click(IDOK);
        EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
        EXPECT_EQ(tvx::ui::pending_actions(), 0u);
    }
};

TEST_F(SpellingsDialog, CommandsAndTheirEffectOnTheSettingsFile) {
    // Times stands before Helvetica so that file order and sorted order differ. Row 0 in the
    // dialog is therefore Helvetica, the second record of the file.
    const std::vector<PanoseSpelling> seeded = {{"Times", "Times New Roman"},
                                                {"Helvetica", "Arial"}};
    struct Case {
        const char *what;
        std::function<void(UiScript &)> act;
        std::vector<std::string> expected;
        std::vector<std::string> boxes;
    } cases[] = {
        {"opening sorts by the Macintosh name",
         [](UiScript &s) {
             // The rows are sorted for display only. The expected file content keeps Times first.
             s.then([](HWND d) {
                  EXPECT_EQ(
                      list_items(d, kPanoseRuleList),
                      (std::vector<std::string>{"Helvetica\tArial", "Times\tTimes New Roman"}));
                  EXPECT_GE(item_containing(d, kPanoseRuleList, "Arial"), 0);
              }).click(IDOK);
         },
         {"Times=Times New Roman", "Helvetica=Arial"},
         {}},
        {"add",
         [](UiScript &s) {
             // Each installed style is an entry of its own, and a count of 1 also rules out a
             // double entry.
             s.click(kPanoseAddButton).then([](HWND d) {
                 auto fonts = list_items(d, kPanoseWindowsNameCombo);
                 EXPECT_EQ(std::count(fonts.begin(), fonts.end(), "Tvx Sans-Bold"), 1);
             });
             // The spaces around the name are dropped before it is stored, as the expected
             // "Tarn=Tarn Serif" shows. The new rule goes to the end of the file although it sorts
             // between the other two.
             s.type(kPanoseWindowsNameCombo, "  Tarn Serif ")
                 .type(kPanoseMacintoshNameEdit, "Tarn");
             s.click(IDOK).click(IDOK);
         },
         {"Times=Times New Roman", "Helvetica=Arial", "Tarn=Tarn Serif"},
         {}},
        {"a Macintosh name another rule has",
         [](UiScript &s) {
             // "Other" is used by no rule, so only the Macintosh name can cause the refusal.
             s.click(kPanoseAddButton).type(kPanoseWindowsNameCombo, "Other");
             s.type(kPanoseMacintoshNameEdit, "Times").answer_message_box(IDOK).click(IDOK);
             s.click(IDCANCEL).click(IDOK);
         },
         {"Times=Times New Roman", "Helvetica=Arial"},
         {"Duplicate Macintosh name"}},
        {"a Windows name another rule has",
         [](UiScript &s) {
             // The reverse of the case before: "Geneva" is free and "Arial" belongs to Helvetica's
             // rule.
             s.click(kPanoseAddButton).type(kPanoseWindowsNameCombo, "Arial");
             s.type(kPanoseMacintoshNameEdit, "Geneva").answer_message_box(IDOK).click(IDOK);
             s.click(IDCANCEL).click(IDOK);
         },
         {"Times=Times New Roman", "Helvetica=Arial"},
         {"Duplicate Windows name"}},
        {"a blank name",
         [](UiScript &s) {
             // "Arial" is taken as well, yet the one box shown is about the blank name. The blank
             // check thus comes before the duplicate check.
             s.click(kPanoseAddButton).type(kPanoseWindowsNameCombo, "Arial");
             s.answer_message_box(IDOK).click(IDOK).click(IDCANCEL).click(IDOK);
         },
         {"Times=Times New Roman", "Helvetica=Arial"},
         {"Blank font name"}},
        {"edit keeps its own names free",
         [](UiScript &s) {
             // Row 1 is Times. OK leaves its Macintosh name unchanged, so the duplicate check has
             // to pass over the rule being edited, or no rule could keep one of its names.
             s.select(kPanoseRuleList, 1).click(kPanoseEditButton).then([](HWND d) {
                 EXPECT_EQ(control_text(d, kPanoseWindowsNameCombo), "Times New Roman");
                 EXPECT_EQ(control_text(d, kPanoseMacintoshNameEdit), "Times");
             });
             clear(s, kPanoseWindowsNameCombo);
             s.type(kPanoseWindowsNameCombo, "Tarn Serif").click(IDOK).click(IDOK);
         },
         {"Times=Tarn Serif", "Helvetica=Arial"},
         {}},
        {"remove and Cancel",
         [](UiScript &s) { s.click(kPanoseRemoveButton).click(IDCANCEL); },
         {"Times=Times New Roman", "Helvetica=Arial"},
         {}},
        {"remove and OK",
         [](UiScript &s) { s.click(kPanoseRemoveButton).click(IDOK); },
         {"Times=Times New Roman"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TvxMsgBoxReset();
        seed_spellings(seeded);
        start();
        run(c.act);
        finish();
        // Compared without sorting. An edited rule must keep its place in the file: Times stays
        // first after its Windows name changes.
        EXPECT_EQ(described(saved().spellings), c.expected);
        EXPECT_EQ(box_captions(), c.boxes);
    }
}

TEST_F(ExceptionsDialog, AListThatCannotBeSetAsideClosesAtOnce) {
    seed_exceptions(kSeeded);
    start();
    // The fault is armed from inside the running script, just before the click, so start() and the
    // opening of the preferences get their memory as usual and the exceptions dialog meets the
    // failure.
    UiScript()
        .then([](HWND) { TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, TRUE); })
        .click(kPanoseExceptionsButton)
        .then([](HWND d) {
            // Reset first, so that later allocations succeed. The dialog handed to this step is
            // already the preferences again, because the exceptions dialog closed without a step
            // of its own.
            TvxFaultReset();
            EXPECT_NE(GetDlgItem(d, kPanoseToleranceBar), nullptr) << "back in the preferences";
        })
        .click(IDOK);
    EXPECT_EQ(XFMEditPanosePrefs(nullptr), 1);
    EXPECT_EQ(tvx::ui::pending_actions(), 0u);
    finish();
    // The failed opening must not cost any records: the preferences are closed with OK and the
    // three seeded ones are still in the file.
    EXPECT_EQ(saved().exceptions.size(), kSeeded.size());
}

} // namespace
