// The manager's own triplets: the list of sources, the default source, the Select Source
// dialog with a scripted user, opening sources by name, and several applications at once.
#include <gtest/gtest.h>

#include <cstring>

#include "sane_harness.h"
#include "tvxplat/ui_driver.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

using tvx::testing::TwainTest;
using tvx::testing::UiScript;
using tvx::twain_client::Application;

// Drives the manager's identity triplets through a client Application and compares the answers
// with the two devices test:0 and test:1. The fixture opens the manager before a test and
// afterwards closes whatever is open through the shared source identity, so a test that opens a
// source into that member can leave the closing to TearDown. Tests of the dialog set up a UiScript
// first, because MSG_USERSELECT returns only once the dialog has been answered. A choice ends up
// in the Default Source setting, where later calls find it.
constexpr int kSourceList = 1001; // the dialog's list of sources

// ProductName is a fixed field of 34 bytes, so the length is bounded in case no null ends it.
std::string name_of(const TW_IDENTITY &identity) {
    return std::string(identity.ProductName, strnlen(identity.ProductName, 34));
}

class Identities : public TwainTest {
protected:
    void SetUp() override {
        TwainTest::SetUp();
        ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
    }
    void TearDown() override {
        app.close_all(source);
        TwainTest::TearDown();
    }
    // The null destination sends the triplet to the manager itself rather than to a source.
    TW_UINT16 identity(TW_UINT16 message, TW_IDENTITY &out) {
        return app.call(nullptr, DG_CONTROL, DAT_IDENTITY, message, &out);
    }

    Application app{DSM_Entry};
    TW_IDENTITY source{};
};

TEST_F(Identities, EachSaneDeviceIsASource) {
    TW_IDENTITY listed{};
    // The list has a position that only MSG_GETFIRST sets, so asking for the next entry before
    // that is a call out of order even though the manager is open.
    EXPECT_EQ(identity(MSG_GETNEXT, listed), TWRC_FAILURE) << "MSG_GETFIRST comes first";
    EXPECT_EQ(app.condition(), TWCC_SEQERROR);
    std::vector<std::string> names;
    for (TW_UINT16 rc = identity(MSG_GETFIRST, listed); rc == TWRC_SUCCESS;
         rc = identity(MSG_GETNEXT, listed)) {
        names.push_back(name_of(listed));
        EXPECT_STREQ(listed.Manufacturer, "Noname");
        EXPECT_STREQ(listed.ProductFamily, "frontend-tester");
        EXPECT_EQ(listed.ProtocolMajor, 1);
        EXPECT_EQ(listed.ProtocolMinor, 8);
        EXPECT_EQ(TW_UINT32(listed.SupportedGroups), TW_UINT32(DG_CONTROL | DG_IMAGE));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"test:0", "test:1"}));
    // Asking once more after the end gives the end again; the list does not start over.
    EXPECT_EQ(identity(MSG_GETNEXT, listed), TWRC_ENDOFLIST);
}

TEST_F(Identities, TheDefaultSourceIsTheSettingElseTheFirst) {
    TW_IDENTITY chosen{};
    ASSERT_EQ(identity(MSG_GETDEFAULT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(name_of(chosen), "test:0");
    // The manager is not reopened here, so the new setting has to be seen by the very next call.
    set_twain_setting("Default Source", "test:1");
    ASSERT_EQ(identity(MSG_GETDEFAULT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(name_of(chosen), "test:1");
    ASSERT_EQ(app.open_source(source), TWRC_SUCCESS) << "an empty name opens the default";
    EXPECT_EQ(name_of(source), "test:1");
    EXPECT_NE(source.Id, 0u);
    // A setting that names no listed device is passed over: the call still succeeds and answers
    // with the first source.
    set_twain_setting("Default Source", "gone:7");
    ASSERT_EQ(identity(MSG_GETDEFAULT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(name_of(chosen), "test:0");
}

TEST_F(Identities, TheUserPicksASourceInTheSelectSourceDialog) {
    std::vector<std::string> shown;
    // The script must be in place before the triplet is sent. Its lambda runs while MSG_USERSELECT
    // is still at work and fills shown by reference, which is why the list is compared only after
    // the call.
    UiScript()
        .then([&](HWND dialog) {
            shown = tvx::testing::list_items(dialog, kSourceList);
            EXPECT_EQ(tvx::testing::list_selection(dialog, kSourceList), 0);
        })
        .select(kSourceList, 1)
        .click(IDOK);
    TW_IDENTITY chosen{};
    ASSERT_EQ(identity(MSG_USERSELECT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(shown, (std::vector<std::string>{"test:0", "test:1"}));
    EXPECT_EQ(name_of(chosen), "test:1");
    ASSERT_EQ(identity(MSG_GETDEFAULT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(name_of(chosen), "test:1") << "the choice becomes the default";
    char stored[64];
    // Reading the profile directly shows that the choice was written to the [TWAIN] section and
    // not merely remembered by the manager.
    GetProfileStringA("TWAIN", "Default Source", "", stored, sizeof stored);
    EXPECT_STREQ(stored, "test:1");
}

TEST_F(Identities, CancellingTheDialogKeepsTheDefault) {
    // The selection moves to test:1 before the cancel, so a default that is still test:0 shows
    // that selecting alone stores nothing.
    UiScript().select(kSourceList, 1).click(IDCANCEL);
    TW_IDENTITY chosen{};
    EXPECT_EQ(identity(MSG_USERSELECT, chosen), TWRC_CANCEL);
    ASSERT_EQ(identity(MSG_GETDEFAULT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(name_of(chosen), "test:0");
}

TEST_F(Identities, WithoutAUserTheNamedOrDefaultSourceIsTaken) {
    TW_IDENTITY chosen{};
    std::strcpy(chosen.ProductName, "test:1");
    ASSERT_EQ(identity(MSG_USERSELECT, chosen), TWRC_SUCCESS);
    EXPECT_EQ(name_of(chosen), "test:1");
    // With neither a name nor a script the default is taken, and the call above has just made that
    // test:1.
    TW_IDENTITY empty{};
    ASSERT_EQ(identity(MSG_USERSELECT, empty), TWRC_SUCCESS);
    EXPECT_EQ(name_of(empty), "test:1") << "the source chosen before is now the default";
}

TEST_F(Identities, OpeningSourcesByName) {
    ASSERT_EQ(app.open_source(source, "test:1"), TWRC_SUCCESS);
    EXPECT_EQ(name_of(source), "test:1");
    // A second identity takes the refused opens, so that source keeps the Id TearDown needs to
    // close it.
    TW_IDENTITY again{};
    EXPECT_EQ(app.open_source(again, "test:1"), TWRC_FAILURE);
    EXPECT_EQ(app.condition(), TWCC_MAXCONNECTIONS) << "the device is in use";
    EXPECT_EQ(app.open_source(again, "nothing:0"), TWRC_FAILURE);
    EXPECT_EQ(app.condition(), TWCC_NODS);
    TW_IDENTITY other{};
    ASSERT_EQ(app.open_source(other, "test:0"), TWRC_SUCCESS) << "a second source at once";
    EXPECT_NE(other.Id, source.Id);
    EXPECT_EQ(app.close_manager(), TWRC_FAILURE) << "sources are still open";
    EXPECT_EQ(app.condition(), TWCC_SEQERROR);
    // Closed here because TearDown hands only source to close_all.
    EXPECT_EQ(app.close_source(other), TWRC_SUCCESS);
}

TEST_F(Identities, ApplicationsKeepTheirOwnStatesAndIds) {
    Application second(DSM_Entry, "Second");
    ASSERT_EQ(second.open_manager(), TWRC_SUCCESS);
    EXPECT_NE(second.identity().Id, app.identity().Id);
    ASSERT_EQ(app.open_source(source, "test:0"), TWRC_SUCCESS);
    // States are kept per application: app has a source open and could not close, while second has
    // none and can.
    EXPECT_EQ(second.close_manager(), TWRC_SUCCESS) << "the other application is in state 3";
    EXPECT_EQ(app.close_manager(), TWRC_FAILURE);
    EXPECT_EQ(second.open_manager(), TWRC_SUCCESS) << "and may open again";
    second.close_manager();
}

TEST_F(Identities, ANewPlatformRootForgetsTheApplications) {
    ASSERT_EQ(app.open_source(source, "test:0"), TWRC_SUCCESS);
    // Setting the root again, even to the fixture's own folder, drops the manager's record of app,
    // so its next triplet is answered as if it had never opened the manager.
    TvxSetRoot(root().c_str());
    TW_IDENTITY listed{};
    EXPECT_EQ(identity(MSG_GETFIRST, listed), TWRC_FAILURE);
    EXPECT_EQ(app.condition(), TWCC_SEQERROR) << "the application is in state 2 again";
    ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
    // Had the device still been held, this open would fail with TWCC_MAXCONNECTIONS, as a second
    // open of the same device does.
    EXPECT_EQ(app.open_source(source, "test:0"), TWRC_SUCCESS) << "the device was closed";
}

} // namespace
