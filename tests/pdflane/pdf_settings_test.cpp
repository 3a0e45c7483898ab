// The settings record: its defaults, its styles in "tavixpdf.ini", the configuration section,
// the names it refuses and what a file that cannot be written leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "pdflane/pdf_settings.h"
#include "settings_fixture.h"
#include "tvxutl/utlstr.h"

namespace {

using pdflane_test::kCurrentStyle;
using pdflane_test::kDefaultStyle;

class PdfSettings : public pdflane_test::SettingsTest {
protected:
    static std::vector<std::string> names(const CStringList &list) {
        std::vector<std::string> out;
        for (POSITION at = list.GetHeadPosition(); at;)
            out.emplace_back(LPCSTR(list.GetNext(at)));
        return out;
    }
};

// Section "Style" + the default style's name with every key of a style at its default, in the
// order SaveStyle writes them.
const char kDefaultStyleFile[] = "[StyleDefault]\r\n"
                                 "PDFVersion=0\r\n"
                                 "Portability=0\r\n"
                                 "Quality=5\r\n"
                                 "EmbedFonts=1\r\n"
                                 "TextAsText=1\r\n"
                                 "PDFColorValue=400.\r\n"
                                 "GrayScaleValue=400.\r\n"
                                 "MonoValue=1200.\r\n"
                                 "IncludeJobTicket=0\r\n"
                                 "EmbedJTF=0\r\n"
                                 "PDFColor=0\r\n"
                                 "GrayScale=0\r\n"
                                 "MonoChrome=0\r\n"
                                 "PreserveDocument=1\r\n"
                                 "PreserveHalftone=1\r\n"
                                 "PreserveSpotColor=0\r\n"
                                 "MaintainOPI=0\r\n"
                                 "ConvertTrueType=1\r\n"
                                 "EmbedBase14=1\r\n"
                                 "SubsetFonts=0\r\n"
                                 "SubsetPct=35\r\n"
                                 "KeepHyperlinks=1\r\n"
                                 "KeepNotes=1\r\n"
                                 "Linearize=0\r\n"
                                 "Outlines=1\r\n"
                                 "StartDisplayType=0\r\n"
                                 "Thumbnails=1\r\n"
                                 "OpenedBookmarkLevel=0\r\n"
                                 "ObjectColors=1\r\n"
                                 "FountainSteps=256\r\n"
                                 "UseColorProfile=1\r\n"
                                 "ColorProfileForComposite=\r\n"
                                 "ColorProfileForSeperation=\r\n"
                                 "ProfileType=0\r\n"
                                 "FillsAsBitmaps=1\r\n"
                                 "CompressBitmaps=2\r\n"
                                 "CompressText=0\r\n"
                                 "OPIVersion=0\r\n"
                                 "OutputEPSAs=0\r\n"
                                 "AllowCopy=1\r\n"
                                 "AllowNotes=1\r\n"
                                 "AllowOther=1\r\n"
                                 "AllowPrint=1\r\n"
                                 "IncludeBleed=0\r\n"
                                 "Bleed=31750\r\n"
                                 "CropMarks=0\r\n"
                                 "FileInformation=0\r\n"
                                 "RegistrationMarks=0\r\n"
                                 "DensitometerScales=0\r\n"
                                 "Invert=0\r\n"
                                 "Mirror=0\r\n";

TEST_F(PdfSettings, FreshLoadConfigWritesOnlyTheDefaultStyleWithTheDefaults) {
    WPDFSettings settings;
    EXPECT_EQ(ini_text(), ""); // the writability probe leaves an empty file
    EXPECT_STREQ(settings.currentStyle, kCurrentStyle);
    ASSERT_EQ(settings.LoadConfig(), 1);
    EXPECT_EQ(ini_text(), kDefaultStyleFile);
    EXPECT_STREQ(settings.currentStyle, kDefaultStyle);
}

TEST_F(PdfSettings, DefaultsFolderMembersToTheDocumentsFolder) {
    char documents[MAX_PATH] = "";
    ASSERT_GT(UTLGetSpecialFolder(5, documents, sizeof documents), 0);
    WPDFSettings settings("named");
    EXPECT_STREQ(settings.name, "named");
    EXPECT_STREQ(settings.lastFolder, documents);
    EXPECT_STREQ(settings.lastTicketFolder, documents);
    ASSERT_EQ(settings.LoadConfig(), 1);
    EXPECT_STREQ(settings.lastFolder, documents);
}

// Every member a style holds, with a value other than its default, as the file holds it.
struct MemberCase {
    const char *key;
    std::variant<int WPDFSettings::*, double WPDFSettings::*, CString WPDFSettings::*> member;
    const char *text;
};

const MemberCase kMemberCases[] = {
    {"PDFVersion", &WPDFSettings::pdfVersion, "2"},
    {"Portability", &WPDFSettings::portability, "1"},
    {"Quality", &WPDFSettings::quality, "9"},
    {"EmbedFonts", &WPDFSettings::embedFonts, "0"},
    {"TextAsText", &WPDFSettings::textAsText, "0"},
    {"PDFColorValue", &WPDFSettings::colorResolution, "150."},
    {"GrayScaleValue", &WPDFSettings::grayScaleValue, "600."},
    {"MonoValue", &WPDFSettings::monoValue, "2400."},
    {"IncludeJobTicket", &WPDFSettings::includeJobTicket, "1"},
    {"EmbedJTF", &WPDFSettings::embedJobTicket, "1"},
    {"PDFColor", &WPDFSettings::downsampleColor, "1"},
    {"GrayScale", &WPDFSettings::downsampleGray, "1"},
    {"MonoChrome", &WPDFSettings::downsampleMono, "1"},
    {"PreserveDocument", &WPDFSettings::preserveDocument, "0"},
    {"PreserveHalftone", &WPDFSettings::preserveHalftone, "0"},
    {"PreserveSpotColor", &WPDFSettings::preserveSpotColor, "1"},
    {"MaintainOPI", &WPDFSettings::maintainOPI, "1"},
    {"ConvertTrueType", &WPDFSettings::convertTrueType, "0"},
    {"EmbedBase14", &WPDFSettings::embedBase14, "0"},
    {"SubsetFonts", &WPDFSettings::subsetFonts, "1"},
    {"SubsetPct", &WPDFSettings::subsetPercent, "80"},
    {"KeepHyperlinks", &WPDFSettings::keepHyperlinks, "0"},
    {"KeepNotes", &WPDFSettings::keepNotes, "0"},
    {"Linearize", &WPDFSettings::linearize, "1"},
    {"Outlines", &WPDFSettings::outlines, "0"},
    {"StartDisplayType", &WPDFSettings::startDisplayType, "3"},
    {"Thumbnails", &WPDFSettings::thumbnails, "0"},
    {"OpenedBookmarkLevel", &WPDFSettings::openedBookmarkLevel, "4"},
    {"ObjectColors", &WPDFSettings::objectColors, "2"},
    {"FountainSteps", &WPDFSettings::fountainSteps, "128"},
    {"UseColorProfile", &WPDFSettings::useColorProfile, "0"},
    {"ColorProfileForComposite", &WPDFSettings::compositeProfile, "Composite Profile"},
    {"ColorProfileForSeperation", &WPDFSettings::separationProfile, "Separation Profile"},
    {"ProfileType", &WPDFSettings::profileType, "1"},
    {"FillsAsBitmaps", &WPDFSettings::fillsAsBitmaps, "0"},
    {"CompressBitmaps", &WPDFSettings::compressBitmaps, "3"},
    {"CompressText", &WPDFSettings::compressText, "1"},
    {"OPIVersion", &WPDFSettings::opiVersion, "2"},
    {"OutputEPSAs", &WPDFSettings::outputEPSAs, "1"},
    {"AllowCopy", &WPDFSettings::allowCopy, "0"},
    {"AllowNotes", &WPDFSettings::allowNotes, "0"},
    {"AllowOther", &WPDFSettings::allowOther, "0"},
    {"AllowPrint", &WPDFSettings::allowPrint, "0"},
    {"IncludeBleed", &WPDFSettings::includeBleed, "1"},
    {"Bleed", &WPDFSettings::bleed, "-12700"},
    {"CropMarks", &WPDFSettings::cropMarks, "1"},
    {"FileInformation", &WPDFSettings::fileInformation, "1"},
    {"RegistrationMarks", &WPDFSettings::registrationMarks, "1"},
    {"DensitometerScales", &WPDFSettings::densitometerScales, "1"},
    {"Invert", &WPDFSettings::invert, "1"},
    {"Mirror", &WPDFSettings::mirror, "1"},
};

void set_member(WPDFSettings &s, const MemberCase &c) {
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, CString WPDFSettings::*>)
                s.*member = c.text;
            else if constexpr (std::is_same_v<M, double WPDFSettings::*>)
                s.*member = std::atof(c.text);
            else
                s.*member = std::atoi(c.text);
        },
        c.member);
}

bool member_holds(const WPDFSettings &s, const MemberCase &c) {
    return std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, CString WPDFSettings::*>)
                return s.*member == c.text;
            else if constexpr (std::is_same_v<M, double WPDFSettings::*>)
                return s.*member == std::atof(c.text);
            else
                return s.*member == std::atoi(c.text);
        },
        c.member);
}

TEST_F(PdfSettings, EveryMemberOfAStyleRoundTrips) {
    ASSERT_EQ(std::size(kMemberCases), 51u);
    WPDFSettings defaults;
    WPDFSettings saved;
    for (const MemberCase &c : kMemberCases) {
        ASSERT_FALSE(member_holds(defaults, c)) << c.key << " must differ from its default";
        set_member(saved, c);
    }
    ASSERT_EQ(saved.SaveStyle("Round"), 1);
    std::string file = ini_text();
    for (const MemberCase &c : kMemberCases)
        EXPECT_NE(file.find(std::string("\r\n") + c.key + "=" + c.text + "\r\n"), std::string::npos)
            << c.key;

    WPDFSettings loaded;
    ASSERT_EQ(loaded.LoadStyle("Round"), 1);
    for (const MemberCase &c : kMemberCases)
        EXPECT_TRUE(member_holds(loaded, c)) << c.key;
}

TEST_F(PdfSettings, LoadStyleReadsTheExportRangeFromConfig) {
    write_ini("[Config]\r\nExportRange=3\r\n[StyleA]\r\nQuality=2\r\n");
    WPDFSettings settings;
    settings.quality = 7;
    settings.bleed = 99;
    ASSERT_EQ(settings.LoadStyle("a"), 1); // style names compare ignoring case
    EXPECT_EQ(settings.exportRange, 3);
    EXPECT_EQ(settings.quality, 2);
    EXPECT_EQ(settings.bleed, 99); // a missing key keeps the current value
}

TEST_F(PdfSettings, LoadConfigKeepsAUsersDefaultStyle) {
    const std::string file = "[StyleDefault]\r\nQuality=9\r\nMonoValue=600\r\n";
    write_ini(file);
    WPDFSettings settings;
    ASSERT_EQ(settings.LoadConfig(), 1);
    EXPECT_EQ(settings.quality, 9);
    EXPECT_EQ(settings.monoValue, 600.0);
    EXPECT_STREQ(settings.currentStyle, kDefaultStyle);
    EXPECT_EQ(ini_text(), file);
}

TEST_F(PdfSettings, LoadConfigLoadsTheStyleConfigNames) {
    write_ini("[Config]\r\nStyle=Mine\r\nPathname=C:\\Out\r\nJTFPathname=C:\\Tickets\r\n"
              "[StyleMine]\r\nQuality=3\r\n[StyleDefault]\r\nQuality=9\r\n");
    WPDFSettings settings;
    ASSERT_EQ(settings.LoadConfig(), 1);
    EXPECT_EQ(settings.quality, 3);
    EXPECT_STREQ(settings.currentStyle, "Mine");
    EXPECT_STREQ(settings.lastFolder, "C:\\Out");
    EXPECT_STREQ(settings.lastTicketFolder, "C:\\Tickets");
}

TEST_F(PdfSettings, AConfigStyleThatIsGoneFallsBackToTheDefaultStyle) {
    write_ini("[Config]\r\nStyle=Gone\r\n");
    WPDFSettings settings;
    ASSERT_EQ(settings.LoadConfig(), 1);
    EXPECT_STREQ(settings.currentStyle, kDefaultStyle);
    EXPECT_TRUE(settings.StyleExists(kDefaultStyle));
    EXPECT_FALSE(settings.StyleExists("Gone"));
}

TEST_F(PdfSettings, SaveConfigThenLoadConfigGivesTheSavedMembers) {
    {
        WPDFSettings settings;
        ASSERT_EQ(settings.LoadConfig(), 1);
        settings.quality = 7;
        settings.monoValue = 300.0;
        settings.exportRange = 4;
        settings.outputFile = "C:\\Out\\drawing.pdf";
        settings.jobTicketFile = "C:\\Tickets\\job.jtf";
        ASSERT_EQ(settings.SaveConfig(), 1);
        EXPECT_STREQ(settings.currentStyle, kCurrentStyle);
    }
    std::string file = ini_text();
    EXPECT_NE(file.find("[Config]\r\nExportRange=4\r\nPathname=C:\\Out\r\n"
                        "JTFPathname=C:\\Tickets\r\nStyle=Current Settings\r\n"),
              std::string::npos);
    WPDFSettings reloaded;
    ASSERT_EQ(reloaded.LoadConfig(), 1);
    EXPECT_EQ(reloaded.quality, 7);
    EXPECT_EQ(reloaded.monoValue, 300.0);
    EXPECT_EQ(reloaded.exportRange, 4);
    EXPECT_STREQ(reloaded.lastFolder, "C:\\Out");
    EXPECT_STREQ(reloaded.lastTicketFolder, "C:\\Tickets");
    EXPECT_STREQ(reloaded.currentStyle, kCurrentStyle);
}

TEST_F(PdfSettings, ResolutionsAreReadBackAsUnsignedIntegers) {
    write_ini("[StyleR]\r\nMonoValue=1200.5\r\nPDFColorValue=-5\r\nGrayScaleValue=junk\r\n");
    WPDFSettings settings;
    ASSERT_EQ(settings.LoadStyle("R"), 1);
    EXPECT_EQ(settings.monoValue, 1200.0);
    EXPECT_EQ(settings.colorResolution, 4294967291.0);
    EXPECT_EQ(settings.grayScaleValue, 0.0);
}

TEST_F(PdfSettings, ThreeBillionRoundTripsThroughAStyle) {
    WPDFSettings settings;
    settings.colorResolution = 3000000000.0;
    ASSERT_EQ(settings.SaveStyle("Big"), 1);
    EXPECT_NE(ini_text().find("PDFColorValue=3000000000.\r\n"), std::string::npos);
    WPDFSettings loaded;
    ASSERT_EQ(loaded.LoadStyle("Big"), 1);
    EXPECT_EQ(loaded.colorResolution, 3000000000.0);
    // A style that leaves the key out keeps the value it had: the default goes through intact.
    write_ini("[StyleEmpty]\r\n");
    ASSERT_EQ(loaded.LoadStyle("Empty"), 1);
    EXPECT_EQ(loaded.colorResolution, 3000000000.0);
}

TEST_F(PdfSettings, StyleListGivesTheNamesWithoutThePrefix) {
    write_ini("[StyleA]\r\n[Styles]\r\n[Config]\r\n");
    WPDFSettings settings;
    CStringList list;
    ASSERT_EQ(settings.GetStyleList(list), 1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"A", "s"}));
    EXPECT_TRUE(settings.StyleExists("A"));
    EXPECT_TRUE(settings.StyleExists("S"));
    EXPECT_FALSE(settings.StyleExists("Config"));
}

TEST_F(PdfSettings, StylesPastALongSectionListAreSeenIgnoringCase) {
    std::string file;
    for (int i = 0; i < 800; ++i) // about 24000 bytes of other sections first
        file += "[Other section number " + std::to_string(i) + "]\r\n";
    file += "[STYLEa]\r\nQuality=4\r\n[Stylez]\r\n";
    write_ini(file);
    WPDFSettings settings;
    CStringList list;
    ASSERT_EQ(settings.GetStyleList(list), 1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "z"}));
    EXPECT_TRUE(settings.StyleExists("a"));
    EXPECT_TRUE(settings.StyleExists("A"));
    EXPECT_TRUE(settings.StyleExists("z"));
    ASSERT_EQ(settings.LoadStyle("A"), 1);
    EXPECT_EQ(settings.quality, 4);
}

TEST_F(PdfSettings, AMissingStyleLoadsNothing) {
    write_ini("[StyleA]\r\nQuality=2\r\n");
    WPDFSettings settings;
    EXPECT_EQ(settings.LoadStyle("B"), 0);
    EXPECT_EQ(settings.quality, 5);
}

TEST_F(PdfSettings, NamesThatCannotBeASectionAreRefused) {
    const char *const kRefused[] = {"a\rb",  "a\nb",   "a]b",    "]",
                                    " lead", "trail ", "\tlead", "trail\t"};
    const std::string file = "[StyleA]\r\nQuality=2\r\n[Style lead]\r\nQuality=3\r\n";
    write_ini(file);
    WPDFSettings settings;
    for (const char *name : kRefused) {
        EXPECT_EQ(settings.SaveStyle(name), 0) << "[" << name << "]";
        EXPECT_EQ(settings.LoadStyle(name), 0) << "[" << name << "]";
        EXPECT_EQ(ini_text(), file) << "[" << name << "]";
    }
    EXPECT_EQ(settings.quality, 5);
}

TEST_F(PdfSettings, AnUnwritableFolderLeavesEveryLoadAndSaveFailing) {
    TvxFaultFailWritesTo(native(config_folder()).c_str());
    WPDFSettings settings;
    EXPECT_EQ(settings.profiler.open, 0);
    EXPECT_EQ(settings.LoadConfig(), 0);
    EXPECT_EQ(settings.LoadStyle(kDefaultStyle), 0);
    EXPECT_EQ(settings.SaveStyle(kDefaultStyle), 0);
    EXPECT_EQ(settings.SaveConfig(), 0);
    CStringList list;
    EXPECT_EQ(settings.GetStyleList(list), 0);
    EXPECT_EQ(settings.quality, 5);
    EXPECT_EQ(settings.monoValue, 1200.0);
    EXPECT_EQ(settings.bleed, 31750);
    EXPECT_STREQ(settings.currentStyle, kCurrentStyle);
    EXPECT_FALSE(file_exists(ini_file()));
}

TEST_F(PdfSettings, WritesFailingAfterOpenLeaveTheFileAsItWas) {
    const std::string file = "[Config]\r\nStyle=Mine\r\n[StyleMine]\r\nQuality=3\r\n";
    write_ini(file);
    WPDFSettings settings;
    ASSERT_EQ(settings.profiler.open, 1);
    TvxFaultFailWritesTo(native(config_folder()).c_str());
    settings.quality = 8;
    EXPECT_EQ(settings.SaveStyle("Mine"), 0);
    EXPECT_EQ(settings.SaveConfig(), 0);
    EXPECT_EQ(ini_text(), file);
    ASSERT_EQ(settings.LoadConfig(), 1); // reading still works
    EXPECT_EQ(settings.quality, 3);
}

class PdfSettingsWithoutHostStrings : public tvx::testing::PlatformTest {};

TEST_F(PdfSettingsWithoutHostStrings, StyleNamesAreEmpty) {
    WPDFSettings settings;
    EXPECT_STREQ(settings.currentStyle, "");
    ASSERT_EQ(settings.LoadConfig(), 1);
    EXPECT_STREQ(settings.currentStyle, "");
    EXPECT_TRUE(settings.StyleExists(""));
    char folder[MAX_PATH] = "";
    INIGetConfigDir(folder, sizeof folder);
    EXPECT_EQ(read_file(std::string(folder) + "\\tavixpdf.ini").substr(0, 9), "[Style]\r\n");
}

} // namespace
