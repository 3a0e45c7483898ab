// The suite's folders and switches, read from its settings file, and the font ini entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tvxplat/testing.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/ini.h"
#include "tvxutl/uimisc.h"
#include "tvxutl/utlstr.h"
#include "win32/kernel32.h"

namespace {

using tvx::utl::kSettingsFile;

// Writes keys to the settings file and reads them back through the library's getters for folders,
// files and switches. The getters that return text fill a caller's buffer and report the length
// without the terminator; where there is no answer, they report 0 and leave an empty string. A key
// has to be written before the getter runs, and a later write shows in the next call. Buffers are
// often filled with a marker first, so that an expected empty string must have been written by the
// call itself.
class Settings : public tvx::testing::PlatformTest {
protected:
    // A failed ASSERT returns only from this helper: the failure is recorded, but the calling test
    // carries on.
    static void set(const char *section, const char *key, const char *value) {
        ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, kSettingsFile));
    }
};

// One signature for the five folder getters lets a table hold them; the calling convention is part
// of the type and has to match.
typedef int(WINAPI *FolderGetter)(LPSTR, int);

// The key doubles as the entry name in the Folders section and as the trace label of a failure.
struct FolderCase {
    const char *key;
    FolderGetter get;
    const char *byDefault;
};

// Four defaults lie under the suite's folder, while Fonts falls back to the system's own font
// folder.
const FolderCase kFolders[] = {
    {"Programs", INIGetProgramsDir, "C:\\Program Files\\Tavix\\Programs"},
    {"Config", INIGetConfigDir, "C:\\Program Files\\Tavix\\Config"},
    {"Custom", INIGetCustomDir, "C:\\Program Files\\Tavix\\Custom"},
    {"Data", INIGetDataDir, "C:\\Program Files\\Tavix\\Data"},
    {"Fonts", INIGetFontsDir, "C:\\WINDOWS\\FONTS"},
};

TEST_F(Settings, FoldersDefaultUnderTheSuiteFolderAndExist) {
    for (const auto &f : kFolders) {
        char buffer[MAX_PATH];
        SCOPED_TRACE(f.key);
        // The count leaves out the terminator: "C:\WINDOWS\FONTS" gives 16.
        EXPECT_EQ(f.get(buffer, MAX_PATH), int(std::string(f.byDefault).size()));
        EXPECT_STREQ(buffer, f.byDefault);
        EXPECT_EQ(GetFileAttributesA(buffer) & FILE_ATTRIBUTE_DIRECTORY,
                  DWORD(FILE_ATTRIBUTE_DIRECTORY));
    }
}

TEST_F(Settings, FoldersComeFromTheSettingsFile) {
    for (const auto &f : kFolders) {
        set("Folders", f.key, (std::string("C:\\Elsewhere\\") + f.key + "\\").c_str());
        char buffer[MAX_PATH];
        SCOPED_TRACE(f.key);
        ASSERT_GT(f.get(buffer, MAX_PATH), 0);
        // The setting was written with a trailing backslash and comes back without it.
        EXPECT_EQ(std::string(buffer), std::string("C:\\Elsewhere\\") + f.key);
        // Nothing in the test creates this folder, so its existence shows that the getter made it.
        EXPECT_TRUE(file_exists(buffer));
    }
}

// The size counts the terminator, the expected result does not.
struct TruncationCase {
    int size;
    int expected;
    const char *text;
};

TEST_F(Settings, FolderGettersTruncateToTheBufferAndTerminate) {
    set("Folders", "Config", "C:\\Cfg");
    // The folder has 6 characters. A size of 7 holds it whole, 6 keeps 5 characters and the
    // terminator, and 1 has room for the terminator alone, so the result is 0.
    const TruncationCase cases[] = {
        {MAX_PATH, 6, "C:\\Cfg"}, {7, 6, "C:\\Cfg"}, {6, 5, "C:\\Cf"}, {2, 1, "C"}, {1, 0, ""},
    };
    for (const auto &c : cases) {
        // The 8 spare bytes keep buffer[c.size], the first byte past the stated size, inside the
        // array even for MAX_PATH.
        char buffer[MAX_PATH + 8];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(INIGetConfigDir(buffer, c.size), c.expected) << c.size;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer of " << c.size;
    }
    EXPECT_EQ(INIGetConfigDir(nullptr, 10), 0);
    // With a size of 0 not even a terminator may be written, so one char is enough to notice a
    // write.
    char untouched = 'y';
    EXPECT_EQ(INIGetConfigDir(&untouched, 0), 0);
    EXPECT_EQ(untouched, 'y');
}

TEST_F(Settings, PathsStayWithin259Characters) {
    std::string longest = "C:\\" + std::string(256, 'a'); // 259 characters
    set("Folders", "Data", longest.c_str());
    // The buffer is larger than the longest path, so the cut-off at 259 comes from the path limit
    // and not from the space given.
    char buffer[400];
    EXPECT_EQ(INIGetDataDir(buffer, sizeof buffer), 259);
    EXPECT_EQ(std::string(buffer), longest);

    set("Folders", "Data", (longest + "b").c_str()); // 260: no such folder
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(INIGetDataDir(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(Settings, AnEmptySettingMeansNoFolder) {
    set("Folders", "Fonts", "");
    char buffer[MAX_PATH] = "stale";
    EXPECT_EQ(INIGetFontsDir(buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(Settings, FontIniExistsOnlyWhenItsFileDoes) {
    char buffer[MAX_PATH] = "stale";
    EXPECT_EQ(INIGetFntIniFile(buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "");
    write_file("C:\\Program Files\\Tavix\\Config\\TVXFONT.INI", "[PSResidentFonts]\r\n");
    EXPECT_GT(INIGetFntIniFile(buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "C:\\Program Files\\Tavix\\Config\\TVXFONT.INI");

    // An empty file is enough, because the lookup asks whether the file exists and not what it
    // holds.
    write_file("C:\\Fonts.ini", "");
    set("Files", "FontIni", "C:\\Fonts.ini");
    EXPECT_GT(INIGetFntIniFile(buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "C:\\Fonts.ini");
}

TEST_F(Settings, ReadsFontIniEntries) {
    write_file("C:\\Program Files\\Tavix\\Config\\TVXFONT.INI",
               "[PSResidentFonts]\r\nArial-Bold=Arial-BoldMT\t1\r\n"
               "[FontMapV20]\r\nHelv=Arial 1000,1010,1020,1030\r\n");
    char buffer[80];
    // The value is returned raw with its tab: 12 characters of name, the tab and one digit make
    // 14.
    EXPECT_EQ(FNTINIGetEntryPSResidentFonts(nullptr, "Arial-Bold", buffer, 80), 14);
    EXPECT_STREQ(buffer, "Arial-BoldMT\t1");
    EXPECT_GT(FNTINIGetEntryFontMapV20(nullptr, "Helv", buffer, 80), 0);
    EXPECT_STREQ(buffer, "Arial 1000,1010,1020,1030");
    // Arial-Bold is present, but in the other section, so this shows that the two lookups stay in
    // their own sections.
    EXPECT_EQ(FNTINIGetEntryFontMapV20(nullptr, "Arial-Bold", buffer, 80), 0);
    EXPECT_STREQ(buffer, "");
    // A short buffer truncates here too: 8 bytes hold 7 characters and the terminator.
    EXPECT_EQ(FNTINIGetEntryPSResidentFonts(nullptr, "Arial-Bold", buffer, 8), 7);
    EXPECT_STREQ(buffer, "Arial-B");

    write_file("C:\\other.ini", "[FontMapV20]\r\nTms Rmn=Times New Roman 1000 1000 1000 1000\r\n");
    // A path as first argument replaces the configured font ini, which the calls with null read.
    EXPECT_GT(FNTINIGetEntryFontMapV20("C:\\other.ini", "Tms Rmn", buffer, 80), 0);
    EXPECT_STREQ(buffer, "Times New Roman 1000 1000 1000 1000");
}

TEST_F(Settings, FontIniEntriesWithoutAFontIniAreEmpty) {
    char buffer[16] = "stale";
    EXPECT_EQ(FNTINIGetEntryPSResidentFonts(nullptr, "Arial-Bold", buffer, 16), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(FNTINIGetEntryPSResidentFonts(nullptr, nullptr, buffer, 16), 0);
}

TEST_F(Settings, SwitchesHaveDefaultsAndComeFromTheSettingsFile) {
    EXPECT_EQ(INIGet3DLook(), 1);
    // The argument is the answer for a missing key. Once the file says 0, passing 1 no longer
    // matters.
    EXPECT_EQ(INIGetUseColorExtTextOut(1), 1);
    EXPECT_EQ(INIGetUseColorExtTextOut(0), 0);
    EXPECT_EQ(INIGetScanCloseDlgFlag(), 1);
    set("Settings", "3DLook", "0");
    set("Settings", "UseColorExtTextOut", "0");
    set("Settings", "ScanCloseDlg", "0");
    EXPECT_EQ(INIGet3DLook(), 0);
    EXPECT_EQ(INIGetUseColorExtTextOut(1), 0);
    EXPECT_EQ(INIGetScanCloseDlgFlag(), 0);
}

TEST_F(Settings, HelpFileLivesWithThePrograms) {
    // The name is resolved in steps: the Help entry wins if present, otherwise the fixed file name
    // is joined to the Programs folder, configured or default. The Programs setting is still in
    // place when the Help entry overrides it.
    char buffer[MAX_PATH];
    EXPECT_GT(UTLGetHelpFileName(buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "C:\\Program Files\\Tavix\\Programs\\TAVIX10.HLP");
    set("Folders", "Programs", "C:\\Bin");
    UTLGetHelpFileName(buffer, MAX_PATH);
    EXPECT_STREQ(buffer, "C:\\Bin\\TAVIX10.HLP");
    set("Files", "Help", "C:\\Help\\suite.hlp");
    UTLGetHelpFileName(buffer, MAX_PATH);
    EXPECT_STREQ(buffer, "C:\\Help\\suite.hlp");
}

TEST_F(Settings, SpecialFoldersByNumber) {
    char buffer[MAX_PATH];
    EXPECT_GT(UTLGetSpecialFolder(UTL_FOLDER_PERSONAL, buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "C:\\Documents and Settings\\User\\My Documents");
    EXPECT_TRUE(file_exists(buffer));
    EXPECT_GT(UTLGetSpecialFolder(UTL_FOLDER_WINDOWS, buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    set("SpecialFolders", "5", "C:\\Docs");
    // The folder number is looked up as a decimal key, so 5 finds the entry "5".
    UTLGetSpecialFolder(5, buffer, MAX_PATH);
    EXPECT_STREQ(buffer, "C:\\Docs");
    // The buffer still holds the previous folder, so the empty string shows that an unknown number
    // clears it.
    EXPECT_EQ(UTLGetSpecialFolder(0x7777, buffer, MAX_PATH), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
