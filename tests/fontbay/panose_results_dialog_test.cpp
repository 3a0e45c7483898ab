// The font matching results dialog in real mapping passes, driven by a scripted user: what it
// shows, every command, the save question, Cancel aborting the pass, installations from the Font
// Navigator catalogue, the pop-up of a shortened row and the shared conventions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fontbay/face_lookup.h"
#include "fontbay/panose/panose_dialogs.h"
#include "panose_dialog_fixture.h"
#include "tvxplat/faults.h"
#include "tvxutl/dialogs.h"

using namespace fontbay;
using namespace fontbay::testing;
using tvx::testing::list_items;
using tvx::testing::list_selected_items;
using tvx::testing::UiScript;

namespace {

// A session ended with the scope.
class Session {
public:
    explicit Session(const std::vector<const char *> &names) : handle_(XFMBeginMapFonts()) {
        for (const char *name : names)
            XFMSetMapFont(handle_, name, ANSI_CHARSET, nullptr, nullptr, nullptr);
    }
    ~Session() { XFMEndMapFonts(handle_); }
    FMMapSessionHandle get() const { return handle_; }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The pass with the results dialog: without an owner as XFMMapFonts, else as its Ex form.
    int map(int owner = 0) const {
        if (owner == 0)
            return XFMMapFonts(handle_, 0, nullptr);
        int changed = 0;
        return XFMMapFontsEx(handle_, 0, nullptr, owner, &changed);
    }
    struct Mapping {
        FMFontId id = -9;
        int kind = -9;
        std::string face;
    };
    Mapping mapping(int index) const {
        Mapping m;
        FMStyleWord style = 0;
        XFMGetFontMappingEx(handle_, index, &m.id, &style, &m.kind);
        FMFaceInfo info;
        if (FMFillFaceInfo(m.id, &info))
            m.face = info.typefaceName;
        return m;
    }

private:
    FMMapSessionHandle handle_;
};

std::vector<std::string> column(HWND d, int n) {
    std::vector<std::string> out;
    for (std::string row : list_items(d, kPanoseResultList)) {
        for (int i = 0; i < n; ++i)
            row = row.substr(row.find('\t') + 1);
        out.push_back(row.substr(0, row.find('\t')));
    }
    return out;
}

void pick_containing(UiScript &s, const std::string &part) {
    s.then([part](HWND d) {
        int at = item_containing(d, kPanoseResultSubstitutes, part);
        ASSERT_GE(at, 0) << part;
        SendDlgItemMessageA(d, kPanoseResultSubstitutes, TVXM_USER_PICK, WPARAM(at), 0);
    });
}

bool shown(HWND d, int id) {
    return IsWindowVisible(GetDlgItem(d, id)) != FALSE;
}
bool enabled(HWND d, int id) {
    return IsWindowEnabled(GetDlgItem(d, id)) != FALSE;
}
bool checked(HWND d, int id) {
    return tvx::testing::is_checked(d, id);
}

std::vector<std::string> saved_exceptions(const SavedSettings &s) {
    std::vector<std::string> out;
    for (const auto &e : s.exceptions)
        out.push_back(std::string(e.missingName) + "|" + e.substituteName + "|" +
                      e.substituteSecondName + "|" + std::to_string(e.kind));
    return out;
}

// Missing fonts sort "Bodoni" (row 0) before "Gill Sans" (row 1); they were set the other way.
const std::vector<const char *> kMissing = {"Gill Sans", "Bodoni"};
constexpr int kGill = 0, kBodoni = 1; // session entries

class ResultsDialog : public PanoseDialogTest {};

TEST_F(ResultsDialog, OpensOnTheSortedResultsWithRowZeroSelected) {
    start();
    Session session(kMissing);
    UiScript()
        .then([](HWND d) {
            EXPECT_EQ(column(d, 0), (std::vector<std::string>{"Bodoni", "Gill Sans"}));
            EXPECT_EQ(column(d, 2), (std::vector<std::string>{"Perm", "Perm"}));
            EXPECT_EQ(list_selected_items(d, kPanoseResultList), std::vector<int>{0});
            EXPECT_GE(item_containing(d, kPanoseResultSubstitutes, "(PANOSE default)"), 0);
            EXPECT_GE(item_containing(d, kPanoseResultSubstitutes, "(Tavix default)"), 0);
            EXPECT_GE(item_containing(d, kPanoseResultSubstitutes, "Tvx Sans-Bold (Western)"), 0);
            // Without an owner or the catalogue the status pair is hidden.
            EXPECT_FALSE(shown(d, kPanoseTemporaryRadio));
            EXPECT_FALSE(shown(d, kPanosePermanentRadio));
            // The posted selection change: a substitute, not installable.
            EXPECT_TRUE(checked(d, kPanoseUseSubstituteRadio));
            EXPECT_FALSE(checked(d, kPanoseInstallRadio));
            EXPECT_FALSE(enabled(d, kPanoseInstallRadio));
            EXPECT_TRUE(enabled(d, kPanoseResultSubstitutes));
        })
        .click(IDCANCEL);
    EXPECT_EQ(session.map(), -2) << "Cancel aborts the pass";
    for (int entry : {kGill, kBodoni})
        EXPECT_EQ(session.mapping(entry).id, kNoFont) << "unmatched";
}

// Every command and how the pass and the settings file come out of it.
TEST_F(ResultsDialog, CommandsAndTheirEffectOnThePassAndTheExceptions) {
    struct Case {
        const char *what;
        int owner;
        std::function<void(UiScript &)> act;
        int result;
        int bodoniKind;
        std::string bodoniFace;
        std::vector<std::string> exceptions;
        std::vector<std::string> boxes;
    } cases[] = {
        {"an available font, saved",
         0,
         [](UiScript &s) {
             pick_containing(s, "Tarn Serif-Normal");
             s.then([](HWND d) {
                 EXPECT_EQ(column(d, 1)[0].rfind("Tarn", 0), 0u) << "the row is rewritten";
             });
             s.answer_message_box(IDYES).click(IDOK);
         },
         0,
         FM_MAPPED_SUBSTITUTE,
         "Tarn Serif",
         {"Bodoni|Tarn Serif-Normal|Western|2"},
         {"Save changes"}},
        {"an available font, not saved",
         0,
         [](UiScript &s) {
             pick_containing(s, "Tarn Serif-Normal");
             s.answer_message_box(IDNO).click(IDOK);
         },
         0,
         FM_MAPPED_SUBSTITUTE,
         "Tarn Serif",
         {},
         {"Save changes"}},
        {"the preferences' default reads back as kind 3",
         0,
         [](UiScript &s) {
             pick_containing(s, "(PANOSE default)");
             s.answer_message_box(IDYES).click(IDOK);
         },
         0,
         FM_MAPPED_PREFS_DEFAULT,
         "Tvx Sans",
         // The stored default is not installed: its stand-in for this run is taken.
         {"Bodoni|Tvx Sans-Normal||0"},
         {"Save changes"}},
        {"the font manager's default reads back as kind 2",
         0,
         [](UiScript &s) {
             pick_containing(s, "(Tavix default)");
             s.answer_message_box(IDNO).click(IDOK);
         },
         0,
         FM_MAPPED_FM_DEFAULT,
         "Tvx Sans",
         {},
         {"Save changes"}},
        {"two rows at once",
         0,
         [](UiScript &s) {
             s.select(kPanoseResultList, 0).select(kPanoseResultList, 1, MK_SHIFT);
             pick_containing(s, "(Tavix default)");
             s.then([](HWND d) {
                 auto subs = column(d, 1);
                 EXPECT_EQ(subs[0], subs[1]);
                 EXPECT_EQ(list_selected_items(d, kPanoseResultList), (std::vector<int>{0, 1}));
             });
             s.answer_message_box(IDYES).click(IDOK);
         },
         0,
         FM_MAPPED_FM_DEFAULT,
         "Tvx Sans",
         {"Bodoni|Tvx Sans-Normal||1", "Gill Sans|Tvx Sans-Normal||1"},
         {"Save changes"}},
        {"OK without a change asks nothing",
         0,
         [](UiScript &s) { s.click(IDOK); },
         0,
         -1,
         "",
         {},
         {}},
        {"Alt+OK keeps the pass", 0, [](UiScript &s) { s.alt_click(IDOK); }, 0, -1, "", {}, {}},
        {"Alt+Cancel aborts it", 0, [](UiScript &s) { s.alt_click(IDCANCEL); }, -2, -1, "", {}, {}},
        {"Cancel to the save question keeps the dialog and its lists",
         0,
         [](UiScript &s) {
             pick_containing(s, "Tarn Serif-Normal");
             s.answer_message_box(IDCANCEL).click(IDOK).then([](HWND d) {
                 ASSERT_NE(GetDlgItem(d, kPanoseResultList), nullptr) << "still up";
                 EXPECT_EQ(column(d, 0), (std::vector<std::string>{"Bodoni", "Gill Sans"}));
                 EXPECT_EQ(column(d, 1)[0].rfind("Tarn", 0), 0u);
             });
             s.answer_message_box(IDNO).click(IDOK);
         },
         0,
         FM_MAPPED_SUBSTITUTE,
         "Tarn Serif",
         {},
         {"Save changes", "Save changes"}},
        {"a temporary choice is not saved",
         7,
         [](UiScript &s) {
             s.then([](HWND d) {
                 EXPECT_TRUE(shown(d, kPanoseTemporaryRadio));
                 EXPECT_TRUE(checked(d, kPanosePermanentRadio));
             });
             pick_containing(s, "Tarn Serif-Normal");
             s.click(kPanoseTemporaryRadio).then([](HWND d) {
                 EXPECT_EQ(column(d, 2)[0], "Temp");
                 EXPECT_TRUE(checked(d, kPanoseTemporaryRadio));
             });
             s.answer_message_box(IDYES).click(IDOK);
         },
         0,
         FM_MAPPED_SUBSTITUTE,
         "Bodoni", // a temporary choice maps through a document font of the missing name
         {},
         {"Save changes"}},
        {"a status set again is a choice to keep",
         7,
         [](UiScript &s) {
             s.click(kPanoseTemporaryRadio).click(kPanosePermanentRadio);
             s.answer_message_box(IDYES).click(IDOK);
         },
         0,
         -1,
         "",
         {"Bodoni|Tvx Sans-Normal|Western|0"},
         {"Save changes"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(settings_path().c_str());
        TvxMsgBoxReset();
        start();
        {
            Session session(kMissing);
            UiScript script;
            c.act(script);
            EXPECT_EQ(session.map(c.owner), c.result);
            EXPECT_EQ(tvx::ui::pending_actions(), 0u);
            if (c.bodoniKind >= 0) {
                const auto m = session.mapping(kBodoni);
                EXPECT_EQ(m.kind, c.bodoniKind);
                EXPECT_EQ(m.face, c.bodoniFace);
            }
        }
        finish();
        EXPECT_EQ(saved_exceptions(saved()), c.exceptions);
        EXPECT_EQ(box_captions(), c.boxes);
    }
}

// The Font Navigator stand-in's catalogue holds Tvx Temp Sans, which Windows does not have yet.
class ResultsWithCatalogue : public ResultsDialog {
protected:
    void SetUp() override {
        ResultsDialog::SetUp();
        auto bytes = font_bytes({u"Tvx Temp Sans"});
        write_file("C:\\FONTNAV\\TEMPSANS.TTF", std::string(bytes.begin(), bytes.end()));
        write_file("C:\\FONTNAV\\FONTNAV.INI", "[Families]\r\nTvx Temp Sans=32,TEMPSANS.TTF\r\n");
    }
    static void start_with_catalogue() {
        start();
        XFMSetFontNavigatorAccess(1);
    }
    static bool installed_for_good(const char *family) {
        FMFaceInfo info;
        return FMFillFaceInfo(FMFindFontId(family, ANSI_CHARSET), &info) &&
               (info.flags & FM_FACE_PERMANENT) != 0;
    }
};

struct InstallCase {
    const char *what;
    std::function<void(UiScript &)> act;
    int result;
    bool installed, permanent;
    std::vector<std::string> boxes;
};

// Rows: Bodoni 0, Tvx Temp Sans 1.
const InstallCase kInstallCases[] = {
    {"OK installs the marked row for good",
     [](UiScript &s) {
         s.select(kPanoseResultList, 1).then([](HWND d) {
             EXPECT_EQ(column(d, 1)[1].rfind("C:\\FONTNAV", 0), 0u)
                 << "an installable row shows the catalogue's file";
             EXPECT_TRUE(checked(d, kPanoseInstallRadio));
             EXPECT_TRUE(enabled(d, kPanoseInstallRadio));
             EXPECT_FALSE(enabled(d, kPanoseResultSubstitutes));
             EXPECT_TRUE(shown(d, kPanosePermanentRadio));
             EXPECT_TRUE(checked(d, kPanosePermanentRadio));
         });
         s.click(IDOK);
     },
     0,
     true,
     true,
     {}},
    {"a temporary row is installed for the session",
     [](UiScript &s) {
         s.select(kPanoseResultList, 1).click(kPanoseTemporaryRadio);
         s.answer_message_box(IDNO).click(IDOK);
     },
     0,
     true,
     false,
     {"Save changes"}},
    {"a row put back to its substitute is not installed",
     [](UiScript &s) {
         s.select(kPanoseResultList, 1).click(kPanoseUseSubstituteRadio).then([](HWND d) {
             EXPECT_TRUE(enabled(d, kPanoseResultSubstitutes));
             EXPECT_EQ(column(d, 1)[1].find("FONTNAV"), std::string::npos);
         });
         s.click(kPanoseInstallRadio).click(kPanoseUseSubstituteRadio).click(IDOK);
     },
     0,
     false,
     false,
     {}},
    {"a failed installation leaves the row in the pass",
     [](UiScript &s) {
         s.then([](HWND) { DeleteFileA("C:\\FONTNAV\\TEMPSANS.TTF"); }).click(IDOK);
     },
     0,
     false,
     false,
     {}},
    {"the save question comes before any installation",
     [](UiScript &s) {
         pick_containing(s, "Tarn Serif-Normal");
         s.answer_message_box(IDCANCEL).click(IDOK).then(
             [](HWND) { EXPECT_EQ(gdi_fonts_of("Tvx Temp Sans"), 0) << "nothing installed yet"; });
         s.click(IDCANCEL);
     },
     -2,
     false,
     false,
     {"Save changes"}},
};

class ResultsInstall : public ResultsWithCatalogue, public ::testing::WithParamInterface<size_t> {};

TEST_P(ResultsInstall, InstallsExactlyTheRowsMarkedForInstall) {
    const InstallCase &c = kInstallCases[GetParam()];
    SCOPED_TRACE(c.what);
    constexpr int kTemp = 0, kBodoniEntry = 1;
    start_with_catalogue();
    Session session({"Tvx Temp Sans", "Bodoni"});
    UiScript script;
    c.act(script);
    EXPECT_EQ(session.map(), c.result);
    EXPECT_EQ(tvx::ui::pending_actions(), 0u);
    EXPECT_EQ(gdi_fonts_of("Tvx Temp Sans") > 0, c.installed);
    EXPECT_EQ(installed_for_good("Tvx Temp Sans"), c.installed && c.permanent);
    if (c.result == 0) {
        const auto m = session.mapping(kTemp);
        EXPECT_EQ(m.kind == FM_MAPPED_AS_NAMED, c.installed) << "found as named";
        EXPECT_EQ(m.face == "Tvx Temp Sans", c.installed);
        EXPECT_NE(session.mapping(kBodoniEntry).id, kNoFont);
    }
    EXPECT_EQ(box_captions(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsInstall,
                         ::testing::Range(size_t(0), std::size(kInstallCases)));

// The application that keeps no temporary choices: substitutes are temporary, only an
// installation may be permanent.
TEST_F(ResultsWithCatalogue, ApplicationOneKeepsOnlyInstallationsPermanent) {
    start_with_catalogue();
    XFMSetCallingApplication(1);
    Session session({"Tvx Temp Sans", "Bodoni"});
    UiScript()
        .then([](HWND d) {
            EXPECT_EQ(column(d, 2), (std::vector<std::string>{"Temp", "Perm"}));
            EXPECT_EQ(tvx::testing::control_text(d, kPanoseInstallRadio),
                      "Install font from Bitstream Font Navigator Font Catalog");
            EXPECT_FALSE(enabled(d, kPanoseTemporaryRadio)) << "row 0 is not installed";
        })
        .select(kPanoseResultList, 1)
        .then([](HWND d) {
            EXPECT_TRUE(enabled(d, kPanoseTemporaryRadio));
            EXPECT_TRUE(enabled(d, kPanosePermanentRadio));
        })
        .click(kPanoseUseSubstituteRadio)
        .then([](HWND d) {
            EXPECT_TRUE(checked(d, kPanoseTemporaryRadio));
            EXPECT_FALSE(checked(d, kPanosePermanentRadio));
            EXPECT_FALSE(enabled(d, kPanoseTemporaryRadio));
            EXPECT_FALSE(enabled(d, kPanosePermanentRadio));
            EXPECT_EQ(column(d, 2)[1], "Temp");
        })
        .click(IDCANCEL);
    EXPECT_EQ(session.map(), -2);
    XFMSetCallingApplication(0);
}

// The preferences' default stands on an available font of the pass; a subset without it leaves
// the font manager's default.
TEST_F(ResultsDialog, ThePreferencesDefaultOutsideTheSubsetIsTheFontManagersDefault) {
    struct Case {
        const char *what;
        bool sansInSubset;
        int kind;
    } cases[] = {
        {"in the subset", true, FM_MAPPED_PREFS_DEFAULT},
        {"not in the subset", false, FM_MAPPED_FM_DEFAULT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        seed([](PanoseSettings &s) { s.set_default_font("Tvx Sans-Normal"); });
        start();
        XFMClearSubset();
        XFMAddToSubset(FMFindFontId("Tarn Serif", ANSI_CHARSET), 1);
        if (c.sansInSubset)
            XFMAddToSubset(FMFindFontId("Tvx Sans", ANSI_CHARSET), 1);
        {
            Session session({"Bodoni"});
            UiScript script;
            pick_containing(script, "(PANOSE default)");
            script.answer_message_box(IDNO).click(IDOK);
            EXPECT_EQ(XFMMapFontsToSubset(session.get(), 0, nullptr), 0);
            EXPECT_EQ(session.mapping(0).kind, c.kind);
        }
        finish();
    }
}

TEST_F(ResultsDialog, AShortenedRowShowsItsFullTextInAPopUp) {
    start();
    const char *longName = "A Missing Font Whose Name Runs Far Past Its Column";
    Session session({longName, "Bo"});
    UiScript()
        .then([](HWND d) {
            EXPECT_EQ(PanoseResultsPopup(d), nullptr);
            auto missing = column(d, 0);
            ASSERT_EQ(missing.size(), 2u);
            EXPECT_EQ(missing[0].substr(missing[0].size() - 3), "...");
        })
        .hover_row(kPanoseResultList, 0)
        .then([longName](HWND d) {
            HWND popup = PanoseResultsPopup(d);
            ASSERT_NE(popup, nullptr);
            char text[512] = "";
            SendMessageA(popup, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(std::string(text).rfind(std::string(longName) + " -TO- ", 0), 0u) << text;
            RECT pop{}, list{};
            GetWindowRect(popup, &pop);
            GetClientRect(GetDlgItem(d, kPanoseResultList), &list);
            EXPECT_GE(pop.right - pop.left, list.right - list.left - 3);
            RECT row{};
            SendDlgItemMessageA(d, kPanoseResultList, LB_GETITEMRECT, 0,
                                reinterpret_cast<LPARAM>(&row));
            POINT at{row.left, row.top};
            ClientToScreen(GetDlgItem(d, kPanoseResultList), &at);
            EXPECT_EQ(pop.top, at.y) << "at the row's place";
        })
        .hover_row(kPanoseResultList, 1) // another shortened row: its own text
        .then([](HWND d) {
            char text[512] = "";
            SendMessageA(PanoseResultsPopup(d), WM_GETTEXT, sizeof text,
                         reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(std::string(text).rfind("Bo -TO- ", 0), 0u) << text;
            // Below the last row: the mouse left the rows.
            SendDlgItemMessageA(d, kPanoseResultList, WM_MOUSEMOVE, 0, MAKELPARAM(5, 1000));
            EXPECT_EQ(PanoseResultsPopup(d), nullptr);
        })
        .hover_row(kPanoseResultList, 0)
        .hover(0) // over the dialog itself
        .then([](HWND d) { EXPECT_EQ(PanoseResultsPopup(d), nullptr); })
        .hover_row(kPanoseResultList, 0)
        .focus(IDOK) // the list loses the focus
        .then([](HWND d) { EXPECT_EQ(PanoseResultsPopup(d), nullptr); })
        .hover_row(kPanoseResultList, 0)
        .click(IDCANCEL);
    EXPECT_EQ(session.map(), -2);
}

TEST_F(ResultsDialog, HelpColoursAndLookFollowTheConventions) {
    start();
    Session session(kMissing);
    UiScript()
        .focus(kPanoseResultList)
        .key(VK_F1)
        .focus(kPanoseUseSubstituteRadio)
        .key(VK_APPS)
        .focus(IDOK)
        .key(VK_F1)
        .then([](HWND d) {
            for (UINT msg :
                 {UINT(WM_CTLCOLORDLG), UINT(WM_CTLCOLORSTATIC), UINT(WM_CTLCOLORLISTBOX)})
                EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageA(d, msg, 0, 0)),
                          CTLCLASS_SetControlColorEx(d, msg, 0, 0, INIGet3DLook()));
        })
        .click(IDOK);
    EXPECT_EQ(session.map(), 0);
    auto requests = tvx::utl::help_requests();
    ASSERT_EQ(requests.size(), 2u) << "OK has no help";
    EXPECT_EQ(requests[0].context, help_context(kPanoseResultsDialog, kPanoseResultList));
    EXPECT_EQ(requests[1].context, help_context(kPanoseResultsDialog, kPanoseUseSubstituteRadio));
    EXPECT_EQ(requests[1].command, UINT(TVX_HELP_CONTEXTMENU));
}

TEST_F(ResultsDialog, AQuietPassOrOneWithoutShowResultsShowsNoDialog) {
    start();
    {
        Session session(kMissing);
        EXPECT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0)
            << "no script: a dialog would have been cancelled";
    }
    finish();
    seed([](PanoseSettings &s) { s.set_show_results(false); });
    start();
    Session session(kMissing);
    EXPECT_EQ(session.map(), 0);
    EXPECT_NE(session.mapping(kGill).id, kNoFont);
}

TEST_F(ResultsDialog, AResultsDialogThatCannotBeShownLeavesTheDefaultFont) {
    start();
    Session session(kMissing);
    TvxFaultFailNth(TVX_FAULT_DIALOG, 1, FALSE);
    EXPECT_EQ(session.map(), 0) << "not cancelled: the pass goes on without the engine";
    TvxFaultReset();
    EXPECT_EQ(session.mapping(kGill).kind, FM_MAPPED_FM_DEFAULT);
    EXPECT_EQ(session.mapping(kBodoni).kind, FM_MAPPED_FM_DEFAULT);
}

} // namespace
