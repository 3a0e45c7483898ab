// Private profile files: the platform's rules for reading, truncating, deleting and writing,
// files that cannot be read, and writes from several threads at once.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

// Every test begins with a freshly written test.ini, so tests may change or delete its entries
// without affecting each other.
class Profile : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The exact bytes matter, including the CRLF line ends: the write test compares raw text
        // and not just values read back.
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
    // Returns exactly as many characters as the call reports, without looking for a terminator.
    // The size must not exceed 256, the length of the local buffer.
    std::string get(const char *section, const char *key, const char *def = "dflt",
                    DWORD size = 256, DWORD *result = nullptr) {
        char buf[256];
        // Filled with a visible character, so a count larger than what was really written shows up
        // as extra x's in the result.
        std::memset(buf, 'x', sizeof buf);
        DWORD n = GetPrivateProfileStringA(section, key, def, buf, size, kFile);
        if (result)
            *result = n;
        return std::string(buf, n);
    }
    static constexpr const char *kFile = "C:\\test.ini";
};

TEST_F(Profile, ReadsTrimmedUnquotedValuesIgnoringCase) {
    // Blanks around key and value are dropped. A matching pair of single or double quotes comes
    // off and protects the blanks inside it, while a lone opening quote stays part of the value. A
    // missing key and a missing section both give the default.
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
    char buf[4];
    // Four bytes hold three characters and the terminator, and the count leaves the terminator
    // out.
    EXPECT_EQ(GetPrivateProfileStringA("Fonts", "Plain", "", buf, sizeof buf, kFile), 3u);
    EXPECT_STREQ(buf, "Ari");
    // Lists report truncation as size - 2 and end in two terminators.
    char list[8];
    // A null key asks for the names of all keys in the section, each with its own terminator. Of
    // the 8 bytes, 6 take "Plain" and its terminator and the last 2 close the list.
    DWORD n = GetPrivateProfileStringA("Fonts", nullptr, "", list, sizeof list, kFile);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(list[6], 0);
    EXPECT_EQ(list[7], 0);
    EXPECT_EQ(std::string(list), "Plain");
}

TEST_F(Profile, ListsSectionsKeysAndSectionLines) {
    char buf[256];
    DWORD n = GetPrivateProfileSectionNamesA(buf, sizeof buf, kFile);
    // The count includes the terminator of each name but not the extra one that ends the list: 6 +
    // 6 = 12. The expected string needs an explicit length because of its embedded nulls.
    EXPECT_EQ(std::string(buf, n), std::string("Fonts\0Other\0", 12));
    n = GetPrivateProfileSectionA("Other", buf, sizeof buf, kFile);
    EXPECT_EQ(std::string(buf, n), std::string("key=1\0", 6));
}

TEST_F(Profile, ReadsIntegers) {
    EXPECT_EQ(GetPrivateProfileIntA("Fonts", "Number", 5, kFile), 42u);
    // The function returns an unsigned value, so a negative number has to be cast back before it
    // is compared.
    EXPECT_EQ(int(GetPrivateProfileIntA("Fonts", "Negative", 5, kFile)), -7);
    // A key that exists but holds no number gives 0; the default is only for a key that is
    // missing.
    EXPECT_EQ(GetPrivateProfileIntA("Fonts", "Text", 5, kFile), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Fonts", "Missing", 5, kFile), 5u);
}

TEST_F(Profile, WritesUpdateDeleteAndKeepTheRest) {
    // Names match in any case, so this changes the existing "Plain" line and adds no second one.
    EXPECT_TRUE(WritePrivateProfileStringA("fonts", "plain", "Times", kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("Fonts", "Added", "1", kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", kFile));
    // A null value deletes the key; a null key, as in the next call, deletes the whole section.
    EXPECT_TRUE(WritePrivateProfileStringA("Fonts", "Number", nullptr, kFile));
    EXPECT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, kFile));
    EXPECT_EQ(get("Fonts", "Plain"), "Times");
    EXPECT_EQ(get("Fonts", "Added"), "1");
    EXPECT_EQ(get("New", "k"), "v");
    EXPECT_EQ(get("Fonts", "Number"), "dflt");
    EXPECT_EQ(get("Other", "key"), "dflt");
    std::string text = read_file(kFile);
    // rfind with position 0 tests for a prefix: the comment, the order of lines and the original
    // spelling of the key all survive.
    EXPECT_EQ(text.rfind("; a comment\r\n[Fonts]\r\nPlain=Times\r\n", 0), 0u) << text;
    // A new key goes to the end of its own section, right after the last key there, and not to the
    // end of the file.
    EXPECT_NE(text.find("Text=abc\r\nAdded=1\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Other]"), std::string::npos);
}

TEST_F(Profile, RefusesLineBreaksAndKeepsTheFileOnAFailedWrite) {
    std::string before = read_file(kFile);
    // A line break in any of the three would add lines to the file: the value "v\nx" would leave a
    // line "x" of its own.
    for (auto [s, k, v] : {std::tuple{"A\n", "k", "v"}, {"A", "k\r", "v"}, {"A", "k", "v\nx"}})
        EXPECT_FALSE(WritePrivateProfileStringA(s, k, v, kFile));
    // Armed after the refused calls, so that the failure hits the valid write that follows.
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 1, FALSE);
    EXPECT_FALSE(WritePrivateProfileStringA("Fonts", "Plain", "Changed", kFile));
    EXPECT_EQ(read_file(kFile), before);
    // The listing also shows that the failed write left no temporary file behind.
    EXPECT_EQ(list_folder(root() + "/c"),
              (std::vector<std::string>{"Program Files", "WINDOWS", "test.ini"}));
}

TEST_F(Profile, AWriteToAFileThatCannotBeReadFailsAndKeepsIt) {
    // Long enough that reading it takes several reads, because the fault below strikes the third
    // one.
    std::string longText = "[Fonts]\r\n";
    for (int i = 0; longText.size() < 40000; ++i)
        longText += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
    write_file("C:\\long.ini", longText);
    ASSERT_EQ(::mkdir(native("C:\\folder.ini").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(native("C:\\pipe.ini").c_str(), 0644), 0);
    // Shared by reference between two of the cases' functions: damage opens the file and repair
    // closes it.
    HANDLE holder = INVALID_HANDLE_VALUE;
    // Each case makes the file unreadable with damage, names the error a write must then report,
    // and undoes the harm with repair. rootReadsIt marks the case that file permissions cannot
    // produce for root.
    struct Case {
        const char *name;
        const char *file;
        DWORD error;
        std::function<void()> damage, repair;
        bool rootReadsIt;
    } cases[] = {
        {"no read permission", kFile, ERROR_ACCESS_DENIED,
         [&] { ::chmod(native(kFile).c_str(), 0200); },
         [&] { ::chmod(native(kFile).c_str(), 0644); }, true},
        {"open elsewhere without read sharing", kFile, ERROR_SHARING_VIOLATION,
         [&] { holder = CreateFileA(kFile, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
         [&] { CloseHandle(holder); }, false},
        {"read error mid-file", "C:\\long.ini", ERROR_READ_FAULT,
         [] { TvxFaultFailNth(TVX_FAULT_FILE_READ, 3, FALSE); },
         [] { TvxFaultFailNth(TVX_FAULT_FILE_READ, 0, FALSE); }, false},
        {"a folder in its place", "C:\\folder.ini", ERROR_ACCESS_DENIED, [] {}, [] {}, false},
        {"a pipe in its place", "C:\\pipe.ini", ERROR_ACCESS_DENIED, [] {}, [] {}, false},
    };
    ::alarm(20); // an open that blocks ends the test as a failure instead of hanging it
    for (const auto &c : cases) {
        if (c.rootReadsIt && ::geteuid() == 0)
            continue; // root reads the file anyway
        std::vector<std::string> folder = list_folder(root() + "/c");
        struct stat st;
        // Only a regular file has contents to compare. Reading the pipe, which has no writer,
        // would block, so its type is found with stat and without opening it.
        bool regular = ::stat(native(c.file).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        std::string before = regular ? read_file(c.file) : "";
        c.damage();
        // Cleared first, so that an error left by an earlier call cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA("Fonts", "Plain", "Changed", c.file)) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        // Must come before the contents are compared, since the test could not read the file
        // either while the damage lasts.
        c.repair();
        EXPECT_EQ(list_folder(root() + "/c"), folder) << c.name << ": nothing made beside it";
        if (regular) {
            EXPECT_EQ(read_file(c.file), before) << c.name;
        }
    }
    ::alarm(0);
    EXPECT_TRUE(WritePrivateProfileStringA("Fonts", "Plain", "Changed", kFile))
        << "readable again, the file takes writes";
    EXPECT_EQ(get("Fonts", "Number"), "42") << "and keeps its other keys";
}

TEST_F(Profile, WritesFromSeveralThreadsAllLand) {
    constexpr int kThreads = 4, kKeys = 40;
    const char *file = "C:\\shared.ini";
    // One counter for each thread, so the threads need no lock and the checks can wait until all
    // have been joined.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            // All threads add to the same section of one file. If two writes started from the same
            // old contents, the later would drop the earlier one's key, and the count below would
            // find it missing.
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
                if (!WritePrivateProfileStringA("Keys", key.c_str(), key.c_str(), file))
                    ++failures[t];
            }
        });
    for (auto &w : writers)
        w.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    char value[32];
    int missing = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
            GetPrivateProfileStringA("Keys", key.c_str(), "", value, sizeof value, file);
            missing += key != value;
        }
    EXPECT_EQ(missing, 0) << "of " << kThreads * kKeys << " keys written";
    EXPECT_EQ(list_folder(root() + "/c"),
              (std::vector<std::string>{"Program Files", "WINDOWS", "shared.ini", "test.ini"}))
        << "no temporary left";
}

TEST_F(Profile, BareNamesLiveInTheWindowsFolder) {
    // A name without a folder is looked up in the Windows folder and not in the current one.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
    EXPECT_TRUE(file_exists("C:\\WINDOWS\\bare.ini"));
    // The calls without a file name use win.ini, and they ignore case in the same way.
    EXPECT_TRUE(WriteProfileStringA("TrueType", "TTEnable", "1"));
    EXPECT_EQ(GetProfileIntA("truetype", "ttenable", 0), 1u);
}

} // namespace
