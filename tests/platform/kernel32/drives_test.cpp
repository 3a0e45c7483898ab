// kernel32 drives: the drive list from the root's drive table or the machine's mounts, and the
// kind of drive a root path names.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/kernel32/drives.h"

#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

using tvx::testing::PlatformTest;

// Tests write a drive table into the test root and then query the drive functions, which look it
// up there. A test that writes no table gets the machine's own mounts instead.
class Drives : public PlatformTest {
protected:
    void write_table(const std::string &text) { write_file(root() + "/drives", text); }

    // The drive list as one string, zero bytes shown as '|'.
    static std::string drive_list() {
        char buffer[256];
        // The fill with 'x' makes sure that a zero found at buffer[n] was written by the call.
        std::memset(buffer, 'x', sizeof buffer);
        DWORD n = GetLogicalDriveStringsA(sizeof buffer, buffer);
        EXPECT_LT(n, sizeof buffer);
        EXPECT_EQ(buffer[n], '\0') << "the list ends with an empty entry";
        // The entries are separated by zero bytes, so the string is built with its length; from
        // the bare pointer it would end after the first drive.
        std::string list(buffer, n);
        for (auto &c : list)
            if (c == '\0')
                c = '|';
        return list;
    }
};

TEST_F(Drives, ListsTableDrivesInLetterOrderAfterReadingEveryLine) {
    // The lines stand out of letter order on purpose. A lower-case letter, a CR LF ending and a
    // blank inside the mount point are accepted; a digit as letter, a letter with a colon and an
    // unknown type each drop their line without ending the reading.
    write_table("# letter type mount point\n"
                "\n"
                "F cdrom /media/second disc\n"
                "d fixed /srv/data\r\n"
                "A removable /media/floppy\n"
                "E cdrom /media/cd\n"
                "E fixed /elsewhere\n"    // a repeated letter: the first line holds
                "C cdrom /not/the/root\n" // C: is always the root's folder
                "1 fixed /x\n"
                "G: fixed /x\n"
                "H floppy /x\n");
    EXPECT_EQ(drive_list(), "A:\\|C:\\|D:\\|E:\\|F:\\|");
    // The mount point comes from the first E line, not from /elsewhere.
    EXPECT_EQ(tvx::native_path("E:\\"), "/media/cd");
    EXPECT_EQ(tvx::native_path("f:\\autorun.inf"), "/media/second disc/autorun.inf");
}

// A table that exists but is empty still counts as the table: the machine's mounts are not
// consulted.
TEST_F(Drives, AnEmptyTableLeavesOnlyTheRootDrive) {
    write_table("");
    EXPECT_EQ(drive_list(), "C:\\|");
}

TEST_F(Drives, TooSmallABufferGetsTheSizeNeededAndStaysUntouched) {
    write_table("D cdrom /media/cd\n");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // "C:\" and "D:\" take 4 bytes each with their zeros, and the closing zero makes 9, one more
    // than this buffer holds.
    EXPECT_EQ(GetLogicalDriveStringsA(sizeof buffer, buffer), 9u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, 'x'));
    EXPECT_EQ(GetLogicalDriveStringsA(0, nullptr), 9u);
    char exact[9];
    // On success the closing zero is not counted, so the same list that needs 9 bytes returns 8.
    EXPECT_EQ(GetLogicalDriveStringsA(sizeof exact, exact), 8u);
    // The explicit length 9 keeps the zeros inside the literal in the comparison.
    EXPECT_EQ(std::string(exact, sizeof exact), std::string("C:\\\0D:\\\0\0", 9));
}

TEST_F(Drives, TellsTheKindOfDriveARootPathNames) {
    write_table("A removable /media/floppy\n"
                "D fixed /srv/data\n"
                "E cdrom /media/cd\n"
                "N remote /net/share\n"
                "R ramdisk /run/ram\n");
    // A bare "e:" and a forward slash count as a root, but a folder below the root, a share path,
    // an empty string or a letter without a drive does not.
    struct Case {
        const char *root;
        UINT type;
    } cases[] = {
        {"C:\\", DRIVE_FIXED},
        {"c:\\", DRIVE_FIXED},
        {"A:\\", DRIVE_REMOVABLE},
        {"D:\\", DRIVE_FIXED},
        {"E:\\", DRIVE_CDROM},
        {"e:", DRIVE_CDROM},
        {"E:/", DRIVE_CDROM},
        {"N:\\", DRIVE_REMOTE},
        {"R:\\", DRIVE_RAMDISK},
        {"Q:\\", DRIVE_NO_ROOT_DIR},
        {"C:\\WINDOWS", DRIVE_NO_ROOT_DIR},
        {"E:\\x", DRIVE_NO_ROOT_DIR},
        {"", DRIVE_NO_ROOT_DIR},
        {"\\\\server\\share\\", DRIVE_NO_ROOT_DIR},
        {"1:\\", DRIVE_NO_ROOT_DIR},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDriveTypeA(c.root), c.type) << c.root;
}

TEST_F(Drives, NullRootMeansTheCurrentFoldersDrive) {
    std::string cd = root() + "/media/cd";
    std::filesystem::create_directories(cd + "/sub");
    // The mount point of E lies inside that of D, so cd/sub is below both, and only the longer
    // match gives the CD-ROM.
    write_table("D fixed " + root() + "/media\nE cdrom " + cd + "\n");
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    std::string before = std::filesystem::current_path();
    struct Case {
        std::string folder;
        UINT type;
    } cases[] = {
        {cd + "/sub", DRIVE_CDROM},           // the longest mount point wins
        {root() + "/media", DRIVE_FIXED},     //
        {root() + "/c/WINDOWS", DRIVE_FIXED}, // C:
        {root(), DRIVE_NO_ROOT_DIR},          // on no drive
    };
    for (const auto &c : cases) {
        ASSERT_EQ(::chdir(c.folder.c_str()), 0);
        EXPECT_EQ(GetDriveTypeA(nullptr), c.type) << c.folder;
    }
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

// Which drives appear depends on the machine running the test, so only the form of the list and
// the kind of mounts are checked.
TEST_F(Drives, WithoutATableTheMachinesMountsFollowTheRootDrive) {
    std::string list = drive_list();
    ASSERT_EQ(list.compare(0, 4, "C:\\|"), 0) << list;
    // An entry shown by drive_list is four characters long, such as "D:\|", so the loop can step
    // by four.
    ASSERT_EQ(list.size() % 4, 0u) << list;
    for (size_t i = 0; i < list.size(); i += 4) {
        std::string root = list.substr(i, 3);
        EXPECT_EQ(list.substr(i + 1, 3), ":\\|");
        // The first entry is C:, which has no predecessor to compare with.
        if (i > 0) {
            EXPECT_LT(list[i - 4], list[i]) << "letters ascend";
        }
        EXPECT_NE(GetDriveTypeA(root.c_str()), UINT(DRIVE_NO_ROOT_DIR)) << root;
        std::string mount = tvx::native_path(root);
        for (const char *pseudo : {"/proc", "/sys", "/dev/shm", "/run"})
            EXPECT_NE(mount, pseudo) << root << " is a pseudo file system";
    }
}

// A mountinfo listing: block devices and CD-ROMs become drives in mount order, pseudo and
// virtual file systems do not, escaped blanks in mount points are restored.
TEST(MachineDrives, BlockDevicesAndCdRomsTakeTheLettersFromD) {
    // Skipped lines use up no letter: /home gets F although three lines that yield no drive or a
    // CD-ROM stand between it and the root. The octal escape \040 becomes a blank, while \09 is no
    // octal escape and stays as written. The source "sr1" counts without a /dev/ prefix.
    std::istringstream mountinfo("22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                                 "23 1 0:22 / /sys rw - sysfs sysfs rw\n"
                                 "24 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                 "25 24 0:23 / /run rw - tmpfs tmpfs rw\n"
                                 "26 24 11:0 / /media/cd\\040one ro - iso9660 /dev/sr0 ro\n"
                                 "27 24 0:40 / /var/lib/docker/overlay rw - overlay overlay rw\n"
                                 "garbage without a separator\n"
                                 "28 24 8:17 / /home rw - xfs /dev/sdb1 rw\n"
                                 "29 24 0:50 / /mnt/disc ro - udf sr1 ro\n"
                                 "30 24 0:51 / /mnt/odd\\09x rw - ext4 /dev/sdc1 rw\n");
    auto drives = tvx::machine_drives(mountinfo);
    struct Expected {
        char letter;
        tvx::DriveType type;
        const char *mount;
    };
    const Expected expected[] = {
        {'D', tvx::DriveType::Fixed, "/"},
        {'E', tvx::DriveType::CdRom, "/media/cd one"},
        {'F', tvx::DriveType::Fixed, "/home"},
        {'G', tvx::DriveType::CdRom, "/mnt/disc"},
        {'H', tvx::DriveType::Fixed, "/mnt/odd\\09x"},
    };
    // The sizes must match before the loop, which indexes expected by the number of drives found.
    ASSERT_EQ(drives.size(), std::size(expected));
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, expected[i].letter) << i;
        EXPECT_EQ(drives[i].type, expected[i].type) << i;
        EXPECT_EQ(drives[i].mount, expected[i].mount) << i;
    }
}

TEST(MachineDrives, LettersStopAtZ) {
    std::string text;
    // D to Z are 23 letters, so of the 30 devices /m0 to /m22 get a drive and the last seven get
    // none.
    for (int i = 0; i < 30; ++i)
        text += std::to_string(100 + i) + " 1 8:" + std::to_string(i) + " / /m" +
                std::to_string(i) + " rw - ext4 /dev/sd" + std::to_string(i) + " rw\n";
    std::istringstream mountinfo(text);
    auto drives = tvx::machine_drives(mountinfo);
    ASSERT_EQ(drives.size(), 23u);
    EXPECT_EQ(drives.back().letter, 'Z');
    EXPECT_EQ(drives.back().mount, "/m22");
}

} // namespace
