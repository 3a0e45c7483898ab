// Font Navigator installations: a temporary family enters the catalogue without the permanent
// flag, its font-change message is taken as fontbay's own, and the last shutdown removes it
// from Windows again; and the catalogue stand-in itself.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fn3api/fn3api.h"
#include "font_manager_fixture.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_navigator.h"
#include "win32/windows.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Gets one entry for each WM_FONTCHANGE the host window receives, holding XFMWndFontMessage's
// answer, so a comparison with {1} checks the number of messages as well as the answer. It sits
// outside the fixture because the window procedure has no fixture pointer.
std::vector<int> fontChangeResults;

LRESULT CALLBACK host_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_FONTCHANGE) {
        fontChangeResults.push_back(XFMWndFontMessage());
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Tvx Sans is installed before the font manager starts and so forms the whole catalogue, while Tvx
// Temp Sans exists merely as a file named by FONTNAV.INI. The host window has to exist before a
// test installs a family, or nothing would record the font-change message.
class FontNavigator : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
        auto bytes = font_bytes({u"Tvx Temp Sans"});
        write_file("C:\\FONTNAV\\TEMPSANS.TTF", std::string(bytes.begin(), bytes.end()));
        // An entry is name=number,file. The first file has no folder and is found beside the ini
        // file; the second has a full path, but TYPEONE.PFB is not written, which gives the tests
        // an entry whose installation must fail.
        write_file("C:\\FONTNAV\\FONTNAV.INI", "[Families]\r\n"
                                               "Tvx Temp Sans=32,TEMPSANS.TTF\r\n"
                                               "Tvx Type One=16,C:\\FONTNAV\\TYPEONE.PFB\r\n");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = host_window;
        wc.lpszClassName = "FontNavigatorHost";
        RegisterClassA(&wc);
        host = CreateWindowExA(0, "FontNavigatorHost", "host", 0, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(host, nullptr);
        // The global outlives a test, so results left by the one before are dropped here.
        fontChangeResults.clear();
        ASSERT_EQ(XFMInitFontManager(), 1);
    }
    void TearDown() override {
        reset_font_manager(); // while the host still hears the font changes
        DestroyWindow(host);
        UnregisterClassA("FontNavigatorHost", nullptr);
        FontManagerTest::TearDown();
    }
    HWND host = nullptr;
};

TEST_F(FontNavigator, TemporaryFamilyIsRemovedFromWindowsAtTheLastShutdown) {
    ASSERT_EQ(FMInstallFromFontNavigator("Tvx Temp Sans", 1), 1);
    EXPECT_EQ(fontChangeResults, std::vector<int>({1})); // taken as fontbay's own change
    EXPECT_EQ(XFMInstallingTemporaryFonts(), 0);
    EXPECT_GT(gdi_fonts_of("Tvx Temp Sans"), 0);

    FMFontId temp = FMFindFontId("Tvx Temp Sans", 0);
    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(temp, &info), 1);
    EXPECT_EQ(info.flags & FM_FACE_PERMANENT, 0);
    EXPECT_EQ(info.flags & FM_FACE_AVAILABLE, FM_FACE_AVAILABLE);
    EXPECT_EQ(info.linkId, kNoFont);
    FMFaceInfo sans;
    FMFillFaceInfo(FMFindFontId("Tvx Sans", 0), &sans);
    EXPECT_EQ(sans.flags & FM_FACE_PERMANENT, FM_FACE_PERMANENT);

    // Initialisations nest. SetUp made the first and this makes two, so the first shutdown leaves
    // one user and keeps the font, and the second reaches zero and removes it.
    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_EQ(XFMShutdownFontManager(), 1); // not the last one: nothing removed
    EXPECT_GT(gdi_fonts_of("Tvx Temp Sans"), 0);
    EXPECT_EQ(XFMShutdownFontManager(), 1);
    EXPECT_EQ(gdi_fonts_of("Tvx Temp Sans"), 0);
    EXPECT_EQ(fontChangeResults, std::vector<int>({1, 1}));
    EXPECT_EQ(XFMInstallingTemporaryFonts(), 0); // the removal's change was taken too

    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_EQ(FMFindFontId("Tvx Temp Sans", 0), kNoFont);
}

TEST_F(FontNavigator, PermanentFamilyStaysAndItsChangeRebuildsTheCatalogue) {
    // Families are numbered from 1, and Tvx Sans is the sole one here. Its state is spoiled by
    // hand as a probe: it returns to kFaceAvailable when the font-change message rebuilds the
    // catalogue.
    FMFontCatalogue::the().typeface(1)->face(0)->state = kFaceUnconfirmed;
    ASSERT_EQ(FMInstallFromFontNavigator("Tvx Temp Sans", 0), 1);
    EXPECT_EQ(fontChangeResults, std::vector<int>({1}));
    // The message rebuilt the catalogue: every face is confirmed again.
    EXPECT_EQ(FMFontCatalogue::the().typeface(1)->face(0)->state, kFaceAvailable);
    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(FMFindFontId("Tvx Temp Sans", 0), &info), 1);
    EXPECT_EQ(info.flags & FM_FACE_PERMANENT, FM_FACE_PERMANENT);
    // SetUp's initialisation was the only one, so this is the last shutdown, the point where a
    // temporary family would be removed.
    XFMShutdownFontManager();
    EXPECT_GT(gdi_fonts_of("Tvx Temp Sans"), 0);
}

TEST_F(FontNavigator, FailedInstallationLeavesNoChangePending) {
    EXPECT_EQ(FMInstallFromFontNavigator("Tvx Type One", 1), 0); // its file is missing
    EXPECT_EQ(FMInstallFromFontNavigator("Tvx Unknown", 1), 0);
    EXPECT_EQ(FMInstallFromFontNavigator(nullptr, 1), 0);
    // A change still marked as pending after a failure could make a later, foreign font change
    // pass for fontbay's own.
    EXPECT_EQ(XFMInstallingTemporaryFonts(), 0);
    EXPECT_TRUE(fontChangeResults.empty());
    EXPECT_EQ(FMFontCatalogue::the().size(), 1);
}

// Needs just the platform, as the fn calls are made directly without starting the font manager.
class FontCatalogueStandIn : public tvx::testing::PlatformTest {};

TEST_F(FontCatalogueStandIn, AnswersFromTheCatalogueFile) {
    EXPECT_EQ(fnGetCapabilities(), 0);
    FNFONTINFO info = {};
    // The fn queries and installations answer 0 for success, where FMInstallFromFontNavigator
    // answers 1. Without the catalogue file even a query fails.
    EXPECT_NE(fnGetFontInfo("Tvx Temp Sans", FN_FONT_TRUETYPE, 0, 0, 0, &info), 0);
    write_file("C:\\FONTNAV\\FONTNAV.INI", "[Families]\r\nTvx Temp Sans=32,TEMPSANS.TTF\r\n"
                                           "Broken=32\r\n");
    EXPECT_EQ(fnGetCapabilities(), 1);
    ASSERT_EQ(fnGetFontInfo("Tvx Temp Sans", FN_FONT_TRUETYPE, 7, 8, 0, &info), 0);
    EXPECT_EQ(info.type, FN_FONT_TRUETYPE);
    EXPECT_STREQ(info.filePath, "C:\\FONTNAV\\TEMPSANS.TTF");
    EXPECT_NE(fnGetFontInfo("Tvx Temp Sans", FN_FONT_TYPE1, 0, 0, 0, &info), 0);
    EXPECT_NE(fnGetFontInfo("Broken", FN_FONT_TRUETYPE, 0, 0, 0, &info), 0);
    EXPECT_NE(fnGetFontInfo("Tvx Temp Sans", FN_FONT_TRUETYPE, 0, 0, 0, nullptr), 0);
    // The file is missing: neither installed nor removed.
    EXPECT_NE(fnInstallFontFamily("Tvx Temp Sans", FN_FONT_TRUETYPE, 0, 0), 0);
    EXPECT_NE(fnRemoveFontFamily("Tvx Temp Sans", FN_FONT_TRUETYPE, 0), 0);
}

} // namespace

TEST_F(FontNavigator, InstallExportForGoodAndTemporarily) {
    ASSERT_EQ(XFMInstallFontNavigatorFont("Tvx Temp Sans", 1), 1);
    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(FMFindFontId("Tvx Temp Sans", 0), &info), 1);
    EXPECT_EQ(info.flags & FM_FACE_PERMANENT, 0);
    EXPECT_EQ(fontChangeResults, std::vector<int>({1})); // its font change ignored
    EXPECT_EQ(XFMInstallFontNavigatorFont("Tvx Unknown", 0), 0);
    EXPECT_EQ(XFMInstallFontNavigatorFont(nullptr, 0), 0);
}

TEST_F(FontNavigator, CatalogQueryWithAndWithoutTrying) {
    char path[MAX_PATH] = "x";
    EXPECT_EQ(XFMIsFontInFontNavigatorCatalog("Tvx Temp Sans", 3, 4, path, 0), 1);
    EXPECT_STREQ(path, "C:\\FONTNAV\\TEMPSANS.TTF");
    EXPECT_EQ(XFMIsFontInFontNavigatorCatalog("Tvx Temp Sans", 3, 4, path, 1), 1);
    EXPECT_EQ(gdi_fonts_of("Tvx Temp Sans"), 0); // installed and removed again
    // Without trying, the entry is enough and the missing file goes unnoticed; with trying, the
    // installation fails and the answer turns to 0.
    EXPECT_EQ(XFMIsFontInFontNavigatorCatalog("Tvx Type One", 0, 0, path, 0), 1);
    EXPECT_EQ(XFMIsFontInFontNavigatorCatalog("Tvx Type One", 0, 0, path, 1), 0); // no file
    EXPECT_EQ(XFMInstallingTemporaryFonts(), 0);
    EXPECT_EQ(XFMIsFontInFontNavigatorCatalog("Tvx Unknown", 0, 0, path, 0), 0);
}

TEST_F(FontNavigator, LongestFontPathIsCopiedWholeWithItsTerminator) {
    // The folder takes 11 characters and the extension 4, hence the 15. With MAX_PATH at 260 there
    // are 244 letters, and 11 + 244 + 4 = 259, the longest path that leaves room for its
    // terminator.
    std::string longPath = "C:\\FONTNAV\\" + std::string(MAX_PATH - 1 - 15, 'L') + ".TTF";
    ASSERT_EQ(longPath.size(), size_t(MAX_PATH - 1));
    write_file("C:\\FONTNAV\\FONTNAV.INI", "[Families]\r\nTvx Long=32," + longPath + "\r\n");
    // Eight bytes beyond MAX_PATH hold a marker. The terminator belongs at index 259, so a copy
    // that ran one byte too far would overwrite the '#' at index 260.
    std::vector<char> path(MAX_PATH + 8, '#');
    ASSERT_EQ(XFMIsFontInFontNavigatorCatalog("Tvx Long", 0, 0, path.data(), 0), 1);
    EXPECT_EQ(std::string(path.data()), longPath);
    EXPECT_EQ(path[MAX_PATH], '#');
}
