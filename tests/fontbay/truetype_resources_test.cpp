// TrueType installation: win.ini's TrueType switch, the file names of an installed face and the
// names proposed for a new one, and registering a generated font end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "font_manager_fixture.h"
#include "fontbay/catalogue.h"
#include "fontbay/glyph_outline.h"
#include "fontbay/style_word.h"
#include "fontbay/truetype_exports.h"
#include "tvxplat/utl_testing.h"
#include "win32/windows.h"

using namespace fontbay::testing;

namespace {

std::vector<UINT> fontChanges;

LRESULT CALLBACK listening_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_FONTCHANGE)
        fontChanges.push_back(msg);
    return DefWindowProcA(hwnd, msg, wp, lp);
}

struct Names {
    int result;
    std::string fot, ttf;
};

Names names_of(const char *face) {
    char fot[260] = "unset", ttf[260] = "unset";
    int result = XFMGetTTFResourceFileNames(face, fot, ttf);
    return {result, fot, ttf};
}

class TrueTypeResources : public FontManagerTest {};

TEST_F(TrueTypeResources, TheSwitchIsWinIniTTEnable) {
    EXPECT_EQ(XFMIsTrueTypeEnabled(), 1);
    WriteProfileStringA("TrueType", "TTEnable", "0");
    EXPECT_EQ(XFMIsTrueTypeEnabled(), 0);
    WriteProfileStringA("TrueType", "TTEnable", "1");
    EXPECT_EQ(XFMIsTrueTypeEnabled(), 1);
}

TEST_F(TrueTypeResources, NewNamesAreNumberedWhileTaken) {
    Names n = names_of("Times New Roman");
    EXPECT_EQ(n.result, 0);
    EXPECT_EQ(n.ttf, "C:\\WINDOWS\\FONTS\\TimesNewRoman.ttf");
    EXPECT_EQ(n.fot, "C:\\WINDOWS\\SYSTEM32\\TIMESNEWROMAN.FOT");

    write_file(n.ttf, "x");
    write_file(n.fot, "x");
    n = names_of("Times New Roman");
    EXPECT_EQ(n.result, 0);
    EXPECT_EQ(n.ttf, "C:\\WINDOWS\\FONTS\\TimesNewRoman00.ttf");
    EXPECT_EQ(n.fot, "C:\\WINDOWS\\SYSTEM32\\TIMESNEWROMAN00.FOT");
    write_file("C:\\WINDOWS\\FONTS\\timesnewroman00.TTF", "x"); // found ignoring case
    EXPECT_EQ(names_of("Times New Roman").ttf, "C:\\WINDOWS\\FONTS\\TimesNewRoman01.ttf");

    // Blanks and dots go, the base keeps 20 characters, and 19 before a number.
    n = names_of("St. Very Long Family Name Here");
    EXPECT_EQ(n.ttf, "C:\\WINDOWS\\FONTS\\StVeryLongFamilyName.ttf");
    write_file(n.ttf, "x");
    EXPECT_EQ(names_of("St. Very Long Family Name Here").ttf,
              "C:\\WINDOWS\\FONTS\\StVeryLongFamilyNam00.ttf");
}

TEST_F(TrueTypeResources, EveryNameTakenOrNoFolderFails) {
    write_file("C:\\WINDOWS\\FONTS\\Full.ttf", "x");
    for (int i = 0; i < 100; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "C:\\WINDOWS\\FONTS\\Full%02d.ttf", i);
        write_file(name, "x");
    }
    EXPECT_EQ(names_of("Full").result, 3);
    EXPECT_EQ(names_of("Fuller").result, 0);

    WritePrivateProfileStringA("Folders", "Fonts", std::string(300, 'x').c_str(),
                               tvx::utl::kSettingsFile);
    EXPECT_EQ(names_of("Fuller").result, 1);
}

TEST_F(TrueTypeResources, AnInstalledFaceNamesItsResourceAndFontFiles) {
    auto bytes = font_bytes({u"Installed Face"});
    write_file("C:\\WINDOWS\\FONTS\\INST.TTF", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(
        CreateScalableFontResourceA(0, "C:\\WINDOWS\\SYSTEM32\\inst.fot", "INST.TTF", nullptr));
    WriteProfileStringA("fonts", "Installed Face (TrueType)", "inst.fot");
    Names n = names_of("Installed Face");
    EXPECT_EQ(n.result, 2);
    EXPECT_EQ(n.fot, "C:\\WINDOWS\\SYSTEM32\\INST.FOT"); // a bare name is in the system folder
    EXPECT_EQ(n.ttf, "C:\\WINDOWS\\SYSTEM32\\INST.TTF");

    struct Row {
        const char *what;
        std::string entry;
    } rows[] = {
        {"a missing resource file", "C:\\WINDOWS\\SYSTEM32\\GONE.FOT"},
        {"a file that is no resource module", "C:\\WINDOWS\\FONTS\\INST.TTF"},
        {"a path longer than the buffer", std::string(255, 'f') + ".FOT"},
    };
    for (const auto &r : rows) {
        WriteProfileStringA("fonts", "Other Face (TrueType)", r.entry.c_str());
        EXPECT_EQ(names_of("Other Face").result, 3) << r.what;
    }
}

TEST_F(TrueTypeResources, RegisteringAFontEntersWinIniTellsTheWindowsAndEnumeratesIt) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = listening_window;
    wc.lpszClassName = "FontChangeListener";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "FontChangeListener", "listener", 0, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    fontChanges.clear();

    // The suite's fonts folder is no Windows fonts folder: the font joins the set when added.
    WritePrivateProfileStringA("Folders", "Fonts", "C:\\TAVIX\\FONTS", tvx::utl::kSettingsFile);
    auto bytes = font_bytes({u"Registered Face"});
    Names n = names_of("Registered Face");
    ASSERT_EQ(n.result, 0);
    ASSERT_EQ(n.ttf, "C:\\TAVIX\\FONTS\\RegisteredFace.ttf");
    write_file(n.ttf, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(gdi_fonts_of("Registered Face"), 0);
    EXPECT_EQ(XFMChangeTTFResource(0, 0, "Registered Face", n.fot.c_str(), "RegisteredFace.ttf",
                                   "C:\\TAVIX\\FONTS"),
              1);
    char entry[260] = {};
    GetProfileStringA("fonts", "Registered Face (TrueType)", "", entry, sizeof entry);
    EXPECT_EQ(std::string(entry), n.fot);
    EXPECT_EQ(fontChanges.size(), 1u);
    EXPECT_EQ(gdi_fonts_of("Registered Face"), 1);
    Names installed = names_of("Registered Face");
    EXPECT_EQ(installed.result, 2);
    EXPECT_EQ(installed.ttf, n.ttf);

    // The font manager takes it like any installed font: accessed, measured and outlined.
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMFontId id = FMFindFontId("Registered Face", 0);
    ASSERT_GT(id, 0);
    int access = XFMBeginFontAccess(nullptr, id, fontbay::kRegular, 1000, nullptr, 0, 0);
    ASSERT_GT(access, 0);
    POINT *points = nullptr;
    BYTE *types = nullptr;
    unsigned count = 0;
    EXPECT_EQ(XFMGetCharOutlineQuickly(access, 'a', &points, &types, &count), 1);
    EXPECT_EQ(count, 5u);
    std::free(points);
    std::free(types);
    XFMEndFontAccess(access);

    // The resource file exists now: creating it again fails, though the rest is done.
    EXPECT_EQ(XFMChangeTTFResource(1, 0, "Registered Face", n.fot.c_str(), "RegisteredFace.ttf",
                                   "C:\\TAVIX\\FONTS"),
              0);
    EXPECT_EQ(fontChanges.size(), 2u);
    EXPECT_EQ(
        XFMChangeTTFResource(0, 0, std::string(250, 'F').c_str(), "C:\\X.FOT", "x.ttf", nullptr),
        0);
    EXPECT_FALSE(file_exists("C:\\X.FOT"));

    DestroyWindow(window);
    UnregisterClassA("FontChangeListener", nullptr);
}

} // namespace
