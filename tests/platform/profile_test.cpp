// Private profile files: the platform's rules for reading, truncating, deleting and writing.
#include <cstring>
#include <string>

#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

class Profile : public tvx::testing::PlatformTest {
protected:
    // The base class sets up first, before the profile is written to drive C:. Each test starts
    // from this same file, so changes made by one don't reach the next.
    void SetUp() override {
        PlatformTest::SetUp();
        // The values cover the reading rules one by one: blanks round name and value, a pair of
        // double quotes, a pair of single quotes, an opening quote without its partner, and
        // numbers beside plain text.
        write_file("C:\\test.ini", "; a comment\r\n"
                                   "[Fonts]\r\n"
                                   "Plain=Arial\r\n"
                                   "  Padded  =   spaced value   \r\n"
                                   "Quoted=\"  kept inside  \"\r\n"
                                   "Single='x'\r\n"
                                   "Half=\"open\r\n"
                                   "Number=42\r\n"
                                   "Negative=-7\r\n"
                                   "Text=abc\r\n"
                                   "[Other]\r\n"
                                   "key=1\r\n");
    }
    // Reads a value and cuts the buffer at the length the call returned, not at the terminator.
    // The buffer is prefilled with 'x', so a length that is too large shows up in the result.
    // `size` may be at most 256, the size of the buffer.
    std::string get(const char *section, const char *key, const char *def = "dflt",
                    DWORD size = 256, DWORD *result = nullptr) {
        char buf[256];
        std::memset(buf, 'x', sizeof buf);
        DWORD n = GetPrivateProfileStringA(section, key, def, buf, size, kFile);
        if (result)
            *result = n;
        return std::string(buf, n);
    }
    static constexpr const char *kFile = "C:\\test.ini";
};

TEST_F(Profile, ReadsTrimmedUnquotedValuesIgnoringCase) {
    // Only a matching pair of quotes is removed: Quoted keeps the blanks within its pair, and Half
    // keeps its lone quote. A missing section gives the default just as a missing key does.
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Fonts", "Plain", "Arial"},
        {"FONTS", "plain", "Arial"},
        {"Fonts", "Padded", "spaced value"},
        {"Fonts", "Quoted", "  kept inside  "},
        {"Fonts", "Single", "x"},
        {"Fonts", "Half", "\"open"},
        {"Fonts", "Missing", "dflt"},
        {"Nowhere", "Plain", "dflt"},
        {"Other", "KEY", "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(get("Fonts", "Missing", "trail   "), "trail") << "the default loses trailing blanks";
}

TEST_F(Profile, TruncatesToTheBufferAndTerminates) {
    // Four bytes hold three characters and the terminator, so "Arial" is cut to "Ari" and the
    // result is 3, the size less one.
    char buf[4];
    EXPECT_EQ(GetPrivateProfileStringA("Fonts", "Plain", "", buf, sizeof buf, kFile), 3u);
    EXPECT_STREQ(buf, "Ari");
    // Lists report truncation as size - 2 and end in two terminators.
    char list[8];
    // A null key asks for the names of all keys in the section. Of the 8 bytes, "Plain" and its
    // terminator take 6, and the last two are reserved for the end of the list.
    DWORD n = GetPrivateProfileStringA("Fonts", nullptr, "", list, sizeof list, kFile);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(list[6], 0);
    EXPECT_EQ(list[7], 0);
    EXPECT_EQ(std::string(list), "Plain");
}

TEST_F(Profile, ListsSectionsKeysAndSectionLines) {
    char buf[256];
    DWORD n = GetPrivateProfileSectionNamesA(buf, sizeof buf, kFile);
    // Each name ends in a terminator that the returned length includes, 6 + 6 = 12. The expected
    // string needs its explicit length, since otherwise it would stop at the first zero.
    EXPECT_EQ(std::string(buf, n), std::string("Fonts\0Other\0", 12));
    n = GetPrivateProfileSectionA("Other", buf, sizeof buf, kFile);
    EXPECT_EQ(std::string(buf, n), std::string("key=1\0", 6));
}

TEST_F(Profile, ReadsIntegers) {
    EXPECT_EQ(GetPrivateProfileIntA("Fonts", "Number", 5, kFile), 42u);
    // The function returns an unsigned number, so -7 arrives wrapped round and needs the cast to
    // compare.
    EXPECT_EQ(int(GetPrivateProfileIntA("Fonts", "Negative", 5, kFile)), -7);
    // The default is only for a missing key; a value that is there but has no digits reads as 0.
    EXPECT_EQ(GetPrivateProfileIntA("Fonts", "Text", 5, kFile), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Fonts", "Missing", 5, kFile), 5u);
}

TEST_F(Profile, WritesUpdateDeleteAndKeepTheRest) {
    // The names match without regard to case, and the line found keeps its own spelling: the file
    // check below expects "Plain=Times", not "plain=Times".
    EXPECT_TRUE(WritePrivateProfileStringA("fonts", "plain", "Times", kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("Fonts", "Added", "1", kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", kFile));
    // A null value deletes the key. A null key, as in the next call, deletes the section with its
    // header and all its keys.
    EXPECT_TRUE(WritePrivateProfileStringA("Fonts", "Number", nullptr, kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, kFile));
    EXPECT_EQ(get("Fonts", "Plain"), "Times");
    EXPECT_EQ(get("Fonts", "Added"), "1");
    EXPECT_EQ(get("New", "k"), "v");
    EXPECT_EQ(get("Fonts", "Number"), "dflt");
    EXPECT_EQ(get("Other", "key"), "dflt");
    std::string text = read_file(kFile);
    // rfind with position 0 can only match at the start, so this is a prefix test. It shows that
    // the comment and the order of the lines survive the rewriting.
    EXPECT_EQ(text.rfind("; a comment\r\n[Fonts]\r\nPlain=Times\r\n", 0), 0u) << text;
    // A new key goes after the last key of its section and not to the end of the file.
    EXPECT_NE(text.find("Text=abc\r\nAdded=1\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Other]"), std::string::npos);
}

TEST_F(Profile, RefusesLineBreaksAndKeepsTheFileOnAFailedWrite) {
    std::string before = read_file(kFile);
    // A line break in a section, key or value would split the entry and add a line of its own to
    // the file, so it is refused in each of the three places. The first element names std::tuple
    // so that the plain braces after it can convert to the same type.
    for (auto [s, k, v] : {std::tuple{"A\n", "k", "v"}, {"A", "k\r", "v"}, {"A", "k", "v\nx"}})
        EXPECT_FALSE(WritePrivateProfileStringA(s, k, v, kFile));
    // The write itself is made to fail. The old content must still be complete afterwards, and the
    // folder listing shows that no temporary file is left behind.
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 1, FALSE);
    EXPECT_FALSE(WritePrivateProfileStringA("Fonts", "Plain", "Changed", kFile));
    EXPECT_EQ(read_file(kFile), before);
    EXPECT_EQ(list_folder(root() + "/c"), (std::vector<std::string>{"Program Files", "WINDOWS", "test.ini"}));
}

TEST_F(Profile, BareNamesLiveInTheWindowsFolder) {
    // A name without a folder is looked up in the Windows folder and not in the current one.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
    EXPECT_TRUE(file_exists("C:\\WINDOWS\\bare.ini"));
    // These calls name no file at all and use the system's own profile; reading back in lower case
    // shows that names ignore case there too.
    EXPECT_TRUE(WriteProfileStringA("TrueType", "TTEnable", "1"));
    EXPECT_EQ(GetProfileIntA("truetype", "ttenable", 0), 1u);
}

} // namespace
