// Paths, strings of the library's table, code-page conversion and the platform queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tvxutl/utlstr.h"

namespace {

// Runs path and string helpers over small tables of inputs and expected results, then checks the
// string table, the conversion to a code page and the platform queries. The tests need no platform
// fixture and share no state, so their order does not matter. The path helpers refuse what does
// not fit and leave an empty string, where the conversion and the joins that succeed report a
// length without the terminator.
struct JoinCase {
    const char *folder;
    const char *name;
    const char *expected;
};

TEST(Paths, MakePathNameJoinsWithOneBackslash) {
    // A separator at the folder's end is kept and not doubled, and a forward slash counts as one.
    // An empty or null folder gives the bare name.
    const JoinCase cases[] = {
        {"C:\\Cfg", "tavixpdf.ini", "C:\\Cfg\\tavixpdf.ini"},
        {"C:\\Cfg\\", "tavixpdf.ini", "C:\\Cfg\\tavixpdf.ini"},
        {"C:\\", "a.ini", "C:\\a.ini"},
        {"/tmp/x/", "a.ini", "/tmp/x/a.ini"},
        {"", "a.ini", "a.ini"},
        {nullptr, "a.ini", "a.ini"},
    };
    for (const auto &c : cases) {
        char out[MAX_PATH];
        EXPECT_EQ(UTLMakePathName(out, MAX_PATH, c.folder, c.name), int(std::strlen(c.expected)));
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(Paths, MakePathNameRefusesWhatDoesNotFit) {
    char small[8] = "stale";
    // The joined path needs 12 characters and a terminator, which 8 bytes cannot hold. It is
    // refused whole, not cut short.
    EXPECT_EQ(UTLMakePathName(small, 8, "C:\\Cfg", "x.ini"), 0);
    EXPECT_STREQ(small, "");
    std::string folder(250, 'f');
    char out[400];
    EXPECT_EQ(UTLMakePathName(out, 400, folder.c_str(), "longname.ini"), 0); // 263 characters
    EXPECT_STREQ(out, "");
}

struct SplitCase {
    const char *path;
    const char *folder;
    const char *name;
};

TEST(Paths, SplitPathSeparatesFolderAndName) {
    // The folder normally loses its last separator. A root keeps it, since "C:" without the
    // backslash would mean the drive's current folder and not its root.
    const SplitCase cases[] = {
        {"C:\\Out\\doc.pdf", "C:\\Out", "doc.pdf"},
        {"C:\\doc.pdf", "C:\\", "doc.pdf"},
        {"C:doc.pdf", "C:", "doc.pdf"},
        {"doc.pdf", "", "doc.pdf"},
        {"C:\\Out\\", "C:\\Out", ""},
        {"/home/u/doc.pdf", "/home/u", "doc.pdf"},
        {"\\doc.pdf", "\\", "doc.pdf"},
    };
    for (const auto &c : cases) {
        char folder[MAX_PATH], name[MAX_PATH];
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(UTLSplitPath(c.path, folder, MAX_PATH, name, MAX_PATH));
        EXPECT_STREQ(folder, c.folder);
        EXPECT_STREQ(name, c.name);
    }
    char folder[4];
    // "C:\Long" has 7 characters and cannot fit in 4 bytes. In the next call a null buffer of size
    // 0 skips the folder half, so the same path succeeds and only "x" is stored.
    EXPECT_FALSE(UTLSplitPath("C:\\Long\\x", folder, 4, nullptr, 0));
    EXPECT_STREQ(folder, "");
    EXPECT_TRUE(UTLSplitPath("C:\\Long\\x", nullptr, 0, folder, 4));
    EXPECT_STREQ(folder, "x");
}

TEST(Paths, AddSlashOnlyWhenMissingAndRoomy) {
    char s[8] = "C:\\a";
    EXPECT_TRUE(UTLAddSlashToEndOfString(s, 8));
    EXPECT_STREQ(s, "C:\\a\\");
    EXPECT_TRUE(UTLAddSlashToEndOfString(s, 8));
    EXPECT_STREQ(s, "C:\\a\\");
    // The array is exactly full with 4 characters and the terminator; a backslash would need a
    // sixth byte, so the text stays as it was.
    char full[5] = "C:\\a";
    EXPECT_FALSE(UTLAddSlashToEndOfString(full, 5));
    EXPECT_STREQ(full, "C:\\a");
    char empty[4] = "";
    EXPECT_FALSE(UTLAddSlashToEndOfString(empty, 4));
    EXPECT_STREQ(empty, "");
}

TEST(Strings, LastOccurrenceOfAByte) {
    const char *s = "C:\\a\\b.c";
    EXPECT_EQ(UTL_fstrrchr(s, '\\'), s + 4);
    EXPECT_EQ(UTL_fstrrchr(s, 'z'), nullptr);
    // Searching for 0 finds the terminator, at index 8 after 8 characters.
    EXPECT_EQ(UTL_fstrrchr(s, 0), s + 8);
    EXPECT_EQ(UTL_fstrrchr(nullptr, 'a'), nullptr);
}

TEST(Strings, TableNamesFontsOfThisMachine) {
    const char *expected[] = {"Times New Roman", "Arial",           "Courier New",
                              "Symbol",          "Verdana",         "Liberation Serif",
                              "Liberation Sans", "Liberation Mono", "Standard Symbols PS",
                              "DejaVu Sans"};
    // The ten names have consecutive numbers from 25232 to 25241, and 25242 just past them gives
    // null.
    for (UINT i = 0; i < 10; ++i)
        EXPECT_STREQ(UTLLoadString(25232 + i), expected[i]) << 25232 + i;
    EXPECT_NE(UTLLoadString(29663), nullptr);
    EXPECT_NE(UTLLoadString(29674), nullptr);
    EXPECT_EQ(UTLLoadString(25242), nullptr);
    // This compares addresses, not text.
    EXPECT_EQ(UTLLoadString(25232), UTLLoadString(25232)); // one lasting copy
}

TEST(Strings, WideToCodePage) {
    char out[16];
    // A length of -1 reads up to the terminator. Six characters become six bytes, because code
    // page 1252 has single bytes for the accented e (E9) and the euro sign (80).
    EXPECT_EQ(UTLwstrtostrEx(u"Caf\u00e9 \u20ac", -1, out, 16, 1252), 6);
    EXPECT_STREQ(out, "Caf\xe9 \x80");
    EXPECT_EQ(UTLwstrtostrEx(u"abcdef", 2, out, 16, 1252), 2);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(UTLwstrtostrEx(u"", -1, out, 16, 1252), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(UTLwstrtostrEx(nullptr, -1, out, 16, 1252), 0);
}

TEST(Platform, IsWindowsNT) {
    EXPECT_TRUE(UTLIsPlatformNT());
    EXPECT_FALSE(UTLIsPlatformWin95());
}

} // namespace
