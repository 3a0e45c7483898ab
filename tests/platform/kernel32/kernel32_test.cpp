// kernel32: path mapping, global memory, files, find-file and MulDiv.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "tvxplat/memory.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

using tvx::testing::PlatformTest;

class PathMapping : public PlatformTest {};

TEST_F(PathMapping, MapsDrivePathsIntoTheRootIgnoringCase) {
    // The folders are given in lower case but the file must land in the existing WINDOWS/FONTS,
    // while its own name keeps the spelling "Arial.ttf".
    write_file("c:\\windows\\fonts\\Arial.ttf", "x");
    // Parts that exist take their spelling on disk, and a missing last part such as new.ttf keeps
    // the caller's. A path starting with one backslash belongs to C:, and a native path passes
    // through unchanged.
    struct Case {
        const char *in;
        std::string expected;
    } cases[] = {
        {"C:\\WINDOWS\\FONTS\\ARIAL.TTF", root() + "/c/WINDOWS/FONTS/Arial.ttf"},
        {"c:\\windows\\win.ini", root() + "/c/WINDOWS/win.ini"},
        {"C:/Windows/Fonts/new.ttf", root() + "/c/WINDOWS/FONTS/new.ttf"},
        {"C:\\", root() + "/c"},
        {"C:\\WINDOWS\\..\\x.txt", root() + "/c/x.txt"},
        {"/usr/share/fonts", "/usr/share/fonts"},
        {"\\WINDOWS\\win.ini", root() + "/c/WINDOWS/win.ini"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvx::native_path(c.in), c.expected) << c.in;
}

TEST_F(PathMapping, FreshRootHasWindowsFoldersAndSubstitutes) {
    char dir[MAX_PATH];
    // A successful call returns the length without the terminator, 10 for "C:\WINDOWS"; a buffer
    // that is too small gets the size with it, hence 19 and 20 for the system folder.
    EXPECT_EQ(GetWindowsDirectoryA(dir, sizeof dir), 10u);
    EXPECT_STREQ(dir, "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectoryA(dir, sizeof dir), 19u);
    EXPECT_STREQ(dir, "C:\\WINDOWS\\SYSTEM32");
    EXPECT_EQ(GetSystemDirectoryA(dir, 5), 20u) << "too small: the size needed";
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS\\FONTS"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    char value[64];
    // The default is empty, so a missing entry cannot pass for a substitute. The second lookup
    // uses a lower-case key to show that case does not matter.
    GetProfileStringA("FontSubstitutes", "Times New Roman", "", value, sizeof value);
    EXPECT_STREQ(value, "Liberation Serif");
    GetProfileStringA("FontSubstitutes", "helvetica", "", value, sizeof value);
    EXPECT_STREQ(value, "Liberation Sans");
    // This is the way back from native_path: a path below the root's c folder regains its drive
    // letter.
    EXPECT_EQ(tvx::windows_path(root() + "/c/WINDOWS/win.ini"), "C:\\WINDOWS\\win.ini");
}

TEST_F(PathMapping, FreshRootHoldsTheInstallationSkeleton) {
    // The build lays out installation files under share/root beside the libraries; the font
    // matcher's default database is one of them.
    std::string data = native("C:\\Program Files\\Tavix\\Data\\panose.dat");
    ASSERT_TRUE(file_exists(data));
    EXPECT_GT(read_file(data).size(), 16u);
    write_file(data, "changed");
    // Setting the same root again repeats the laying out, which must skip files already there.
    TvxSetRoot(root().c_str());
    EXPECT_EQ(read_file(data), "changed") << "laying out an existing root keeps its files";
}

class GlobalMemory : public PlatformTest {};

TEST_F(GlobalMemory, ReallocationKeepsContentsAndZeroFillsGrowth) {
    // Other blocks may already be live in the process, so the counts are compared with this
    // starting value rather than with zero.
    size_t live = TvxGlobalLiveBlocks();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(h, nullptr);
    auto *p = static_cast<uint8_t *>(GlobalLock(h));
    std::memcpy(p, "\x11\x22\x33\x44", 4);
    GlobalUnlock(h);
    HGLOBAL g = GlobalReAlloc(h, 4096, GMEM_MOVEABLE);
    ASSERT_EQ(g, h) << "a moveable block keeps its handle";
    EXPECT_EQ(GlobalSize(g), 4096u);
    // The handle stays the same but the growth may move the memory, so the old pointer is dropped
    // and the block locked anew.
    p = static_cast<uint8_t *>(GlobalLock(g));
    EXPECT_EQ(std::memcmp(p, "\x11\x22\x33\x44", 4), 0);
    // The growth has to be zero although GMEM_ZEROINIT was not passed.
    for (int i = 4; i < 4096; ++i)
        ASSERT_EQ(p[i], 0) << i;
    GlobalUnlock(g);
    EXPECT_EQ(TvxGlobalLiveBlocks(), live + 1);
    // GlobalFree answers null on success.
    EXPECT_EQ(GlobalFree(g), nullptr);
    EXPECT_EQ(TvxGlobalLiveBlocks(), live);
}

TEST_F(GlobalMemory, LockCountsRiseAndFall) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    // The count is the one expected after the step, and unlockResult is read only for unlock
    // steps. Unlocking returns TRUE while locks remain, so going from 2 to 1 gives TRUE and from 1
    // to 0 gives FALSE.
    struct Step {
        bool lock;
        UINT count;
        BOOL unlockResult;
    } steps[] = {{true, 1, 0}, {true, 2, 0}, {false, 1, TRUE}, {false, 0, FALSE}};
    for (const auto &s : steps) {
        if (s.lock)
            EXPECT_NE(GlobalLock(h), nullptr);
        else
            EXPECT_EQ(GlobalUnlock(h), s.unlockResult);
        EXPECT_EQ(TvxGlobalLockCount(h), s.count);
        // The lock count must also show in the GMEM_LOCKCOUNT bits of the flags, in step with the
        // test hook's count.
        EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, s.count);
    }
    EXPECT_EQ(GlobalUnlock(h), FALSE) << "an unlocked block stays at 0";
    GlobalFree(h);
}

TEST_F(GlobalMemory, ZeroInitAndTheSizeLimit) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    auto *p = static_cast<uint8_t *>(GlobalLock(h));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0);
    GlobalUnlock(h);
    // 0x80000000 bytes is 2 GB, one more than a signed 32-bit size can express.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(0x80000000u)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    // The refusal must leave h valid with its old size, since the test goes on to query and free
    // it.
    EXPECT_EQ(GlobalReAlloc(h, SIZE_T(0x80000000u), GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(h), 100u) << "a refused reallocation leaves the block";
    GlobalFree(h);
}

TEST_F(GlobalMemory, InjectedFailureRefusesTheNthAllocation) {
    // The count starts here, so b is the second allocation and fails; c shows that the fault
    // strikes once and does not persist.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 2, FALSE);
    HGLOBAL a = GlobalAlloc(GHND, 8);
    HGLOBAL b = GlobalAlloc(GHND, 8);
    HGLOBAL c = GlobalAlloc(GHND, 8);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    GlobalFree(a);
    GlobalFree(c);
}

TEST(MulDivTest, RoundsHalfAwayFromZeroAndRefusesOverflow) {
    // Halves go away from zero: 5*1/2 is 2.5 and gives 3, and -2.5 gives -3. A zero divisor or a
    // result outside int gives -1, as for INT_MIN * -1. Only the result has to fit: 100000 *
    // 100000 exceeds 32 bits, yet dividing by 100000 brings it back into range.
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, 3, 2, 15},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {-7, 1, -3, 2},
        {1, 1, 0, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {100000, 100000, 100000, 100000},
        {0, 5, 7, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

class Files : public PlatformTest {};

TEST_F(Files, CreationModesAndMoves) {
    HANDLE h = CreateFileA("C:\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
    EXPECT_EQ(n, 5u);
    CloseHandle(h);
    // The name differs from the existing file only in case, and CREATE_NEW must still see it as
    // the same file.
    EXPECT_EQ(CreateFileA("C:\\A.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    write_file("C:\\b.txt", "other");
    EXPECT_FALSE(MoveFileA("C:\\a.txt", "C:\\b.txt")) << "MoveFile keeps an existing target";
    EXPECT_EQ(read_file("C:\\b.txt"), "other");
    // With the replace flag the move takes over the target's name, so b.txt now holds the text of
    // a.txt and the source is gone.
    EXPECT_TRUE(MoveFileExA("C:\\a.txt", "C:\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(read_file("C:\\b.txt"), "hello");
    EXPECT_FALSE(file_exists("C:\\a.txt"));
    EXPECT_EQ(GetFileAttributesA("C:\\a.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, ShareModesAreEnforced) {
    write_file("C:\\s.txt", "x");
    HANDLE reader =
        CreateFileA("C:\\s.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The first reader shares only reading, so a writer is refused even though it would itself
    // tolerate readers.
    EXPECT_EQ(CreateFileA("C:\\s.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // Both sides read and both share reading, so a second handle is allowed.
    HANDLE second =
        CreateFileA("C:\\s.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    // Neither open handle shares deletion, so the file can go only once both are closed.
    EXPECT_FALSE(DeleteFileA("C:\\s.txt"));
    CloseHandle(second);
    CloseHandle(reader);
    EXPECT_TRUE(DeleteFileA("C:\\s.txt"));
}

TEST_F(Files, InjectedWriteFaultsAndFullDisk) {
    HANDLE h = CreateFileA("C:\\w.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Writes are counted from this call: "ab" passes, "cd" is refused and "ef" passes again.
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 2, FALSE);
    DWORD n;
    EXPECT_TRUE(WriteFile(h, "ab", 2, &n, nullptr));
    EXPECT_FALSE(WriteFile(h, "cd", 2, &n, nullptr));
    EXPECT_TRUE(WriteFile(h, "ef", 2, &n, nullptr));
    // Of the 3 free bytes "gh" uses 2. "ij" needs 2 but finds 1 and is refused whole, so 1 byte is
    // still free afterwards.
    set_free_space('C', 3);
    EXPECT_TRUE(WriteFile(h, "gh", 2, &n, nullptr));
    EXPECT_FALSE(WriteFile(h, "ij", 2, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    ULARGE_INTEGER avail;
    EXPECT_TRUE(GetDiskFreeSpaceExA("C:\\", &avail, nullptr, nullptr));
    EXPECT_EQ(avail.QuadPart, 1u);
    CloseHandle(h);
    // The refused writes leave neither bytes nor gaps: "ef" follows directly on "ab".
    EXPECT_EQ(read_file("C:\\w.bin"), "abefgh");
}

TEST_F(Files, ANewFileTakesItsTemplatesPermissions) {
    write_file("C:\\private.txt", "secret");
    // Mode 0600 grants nothing to group and others, so a new file with ordinary default
    // permissions would be told apart from a copy of the template's.
    ASSERT_EQ(::chmod(native("C:\\private.txt").c_str(), 0600), 0);
    HANDLE model = CreateFileA("C:\\private.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(model, INVALID_HANDLE_VALUE);
    HANDLE made = CreateFileA("C:\\copy.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, model);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    write_file("C:\\kept.txt", "x");
    ASSERT_EQ(::chmod(native("C:\\kept.txt").c_str(), 0664), 0);
    // The template is passed here too, but the file already exists, so CREATE_ALWAYS only empties
    // it and its mode 0664 must remain.
    made = CreateFileA("C:\\kept.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, model);
    CloseHandle(made);
    CloseHandle(model);
    struct stat st;
    ASSERT_EQ(::stat(native("C:\\copy.txt").c_str(), &st), 0);
    // The mask removes the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(native("C:\\kept.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u) << "an existing file keeps its own permissions";
}

TEST_F(Files, RefusesPipesAndDevicesWithoutBlocking) {
    std::string pipe = native("C:\\drawing.ovx");
    // Opening a pipe with no process at the other end normally waits for one, which is what the
    // calls below must avoid.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The pipe is tried under its drive path with different creation modes, including those that
    // would create or empty a file, and once under its native path.
    struct Case {
        std::string path;
        DWORD access, creation;
    } cases[] = {
        {"C:\\drawing.ovx", GENERIC_READ, OPEN_EXISTING},
        {"C:\\drawing.ovx", GENERIC_WRITE, OPEN_EXISTING},
        {"C:\\drawing.ovx", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {"C:\\drawing.ovx", GENERIC_WRITE, CREATE_ALWAYS},
        {"C:\\drawing.ovx", GENERIC_WRITE, TRUNCATE_EXISTING},
        {pipe, GENERIC_READ, OPEN_EXISTING},
        {"/dev/zero", GENERIC_READ, OPEN_EXISTING},
    };
    ::alarm(20); // an open that blocks ends the test as a failure instead of hanging it
    for (const auto &c : cases) {
        // The error is reset so that a code left by the previous case cannot satisfy the check.
        SetLastError(0);
        HANDLE h = CreateFileA(c.path.c_str(), c.access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, c.creation, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.path << " " << c.access << " " << c.creation;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << c.path;
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    ::alarm(0);
    struct stat st;
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    // CREATE_ALWAYS and TRUNCATE_EXISTING in particular must not have replaced the pipe with a
    // regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
}

TEST_F(Files, FindFileMatchesWildcardsIgnoringCase) {
    for (const char *name : {"A.TTF", "b.ttf", "c.fon", "readme"})
        write_file(std::string("C:\\WINDOWS\\FONTS\\") + name, "x");
    struct Case {
        const char *pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"C:\\WINDOWS\\FONTS\\*.ttf", {"A.TTF", "b.ttf"}},
        {"c:\\windows\\fonts\\?.FON", {"c.fon"}},
        {"C:\\WINDOWS\\FONTS\\read*", {"readme"}},
        {"C:\\WINDOWS\\FONTS\\*.xyz", {}},
    };
    // The vectors are compared in order, so A.TTF must be found before b.ttf.
    for (const auto &c : cases) {
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        HANDLE f = FindFirstFileA(c.pattern, &data);
        // A pattern without a match gives an invalid handle and leaves found empty, as the last
        // case expects.
        if (f != INVALID_HANDLE_VALUE) {
            // FindFirstFileA already delivers the first match in data, so it is stored before
            // asking for the next.
            do
                found.push_back(data.cFileName);
            while (FindNextFileA(f, &data));
            FindClose(f);
        }
        EXPECT_EQ(found, c.expected) << c.pattern;
    }
}

} // namespace

TEST(LocaleInfo, AnsiCodePageOfTheLocaleLanguage) {
    // 0x0804 and 0x0404 share the primary language in their low bits and differ only in the
    // sublanguage, yet need 936 and 950, so the language alone cannot decide.
    struct Case {
        LCID locale;
        const char *codePage;
    } cases[] = {{0x0409, "1252"},
                 {0x0411, "932"},
                 {0x0804, "936"},
                 {0x0404, "950"},
                 {0x0c04, "950"},
                 {0x0412, "949"},
                 {0x040d, "1255"},
                 {0x0401, "1256"},
                 {0x0408, "1253"},
                 {0x0419, "1251"},
                 {0x0415, "1250"},
                 {0x041e, "874"},
                 {LOCALE_USER_DEFAULT, "1252"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        char buffer[8] = {};
        int written = GetLocaleInfoA(c.locale, LOCALE_IDEFAULTANSICODEPAGE, buffer, 8);
        // The returned count includes the terminator, so "1252" gives 5.
        EXPECT_EQ(written, int(std::strlen(c.codePage)) + 1);
        EXPECT_STREQ(buffer, c.codePage);
    }
}

TEST(LocaleInfo, SizeQueryShortBufferAndUnknownRequests) {
    // A size of 0 only asks for the room needed: "932" and its terminator make 4.
    EXPECT_EQ(GetLocaleInfoA(0x0411, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 4);
    char buffer[3] = {'#', '#', '#'};
    // "1252" needs 5 characters and the buffer has 3, so the call returns 0 and must not write a
    // partial text.
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_IDEFAULTANSICODEPAGE, buffer, 3), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer[0], '#');
    // An unknown locale is told apart from a short buffer by its error code, even though this
    // buffer is short as well.
    EXPECT_EQ(GetLocaleInfoA(0x0077, LOCALE_IDEFAULTANSICODEPAGE, buffer, 3), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetLocaleInfoA(0x0409, 0x0002, buffer, 3), 0);
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_IDEFAULTANSICODEPAGE, buffer, -1), 0);
}
