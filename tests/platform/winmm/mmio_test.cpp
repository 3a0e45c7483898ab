// mmio: RIFF chunks written, ascended (size patched, odd sizes padded) and descended; what is
// not a regular file is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tvxplat/testing.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

// Writes and reads RIFF files through the mmio calls and compares the bytes, offsets and error
// codes with values worked out by hand. MmioBuffering runs its chunk tests once with a buffer and
// once without, while the Mmio tests choose their own flags. A chunk is created, filled and then
// ascended from, innermost first, since the ascend settles its size; reading descends from parent
// to child and ascends in reverse.
class Mmio : public tvx::testing::PlatformTest {};

// Chunks behave the same whether the file is buffered or not.
class MmioBuffering : public tvx::testing::PlatformTest,
                      public ::testing::WithParamInterface<DWORD> {};
INSTANTIATE_TEST_SUITE_P(Flags, MmioBuffering, ::testing::Values(DWORD(0), DWORD(MMIO_ALLOCBUF)));

TEST_P(MmioBuffering, AscendPatchesSizesAndPadsOddChunks) {
    char name[] = "C:\\draw.riff";
    HMMIO h = mmioOpen(name, nullptr, MMIO_CREATE | MMIO_WRITE | GetParam());
    ASSERT_NE(h, nullptr);
    MMCKINFO form{};
    form.fccType = mmioFOURCC('T', 'E', 'S', 'T');
    ASSERT_EQ(mmioCreateChunk(h, &form, MMIO_CREATERIFF), 0u);
    MMCKINFO odd{};
    odd.ckid = mmioFOURCC('o', 'd', 'd', ' ');
    ASSERT_EQ(mmioCreateChunk(h, &odd, 0), 0u);
    EXPECT_EQ(mmioWrite(h, "abc", 3), 3);
    ASSERT_EQ(mmioAscend(h, &odd, 0), 0u);
    EXPECT_EQ(odd.cksize, 3u);
    MMCKINFO even{};
    even.ckid = mmioFOURCC('e', 'v', 'e', 'n');
    even.cksize = 99; // a wrong guess is corrected at ascend
    ASSERT_EQ(mmioCreateChunk(h, &even, 0), 0u);
    EXPECT_EQ(mmioWrite(h, "wxyz", 4), 4);
    ASSERT_EQ(mmioAscend(h, &even, 0), 0u);
    // The form comes last because its size covers its children: 4 for TEST plus 12 for each chunk
    // is 28, the 0x1c in the expected header. The odd chunk takes 8 + 3 + 1 pad byte, yet its size
    // field stays 3.
    ASSERT_EQ(mmioAscend(h, &form, 0), 0u);
    EXPECT_EQ(mmioClose(h, 0), 0u);

    std::string bytes = read_file(name);
    std::string expected = std::string("RIFF\x1c\0\0\0TEST", 12) +
                           std::string("odd \3\0\0\0abc\0", 12) +
                           std::string("even\4\0\0\0wxyz", 12);
    EXPECT_EQ(bytes, expected);
}

TEST_P(MmioBuffering, DescendFindsChunksWithinTheParent) {
    // The form's size 0x22 is 34: 4 for TEST, 10 for aaaa with its pad byte and 20 for the LIST.
    // It ends at offset 42, where tail begins.
    std::string file = std::string("RIFF\x22\0\0\0TEST", 12) + std::string("aaaa\1\0\0\0x\0", 10) +
                       std::string("LIST\x0c\0\0\0INFObbbb\0\0\0\0", 20) +
                       std::string("tail\0\0\0\0", 8);
    write_file("C:\\in.riff", file);
    char name[] = "C:\\in.riff";
    HMMIO h = mmioOpen(name, nullptr, MMIO_READ | GetParam());
    ASSERT_NE(h, nullptr);
    MMCKINFO form{};
    form.fccType = mmioFOURCC('T', 'E', 'S', 'T');
    ASSERT_EQ(mmioDescend(h, &form, nullptr, MMIO_FINDRIFF), 0u);
    EXPECT_EQ(form.dwDataOffset, 8u);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 12);
    MMCKINFO list{};
    list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
    ASSERT_EQ(mmioDescend(h, &list, &form, MMIO_FINDLIST), 0u) << "skips the odd chunk and its pad";
    // Offset 30 is the LIST's start at 22 (12 + 10) plus its 8-byte header; it points at INFO,
    // just as the form's offset of 8 points at TEST.
    EXPECT_EQ(list.dwDataOffset, 30u);
    MMCKINFO inner{};
    inner.ckid = mmioFOURCC('b', 'b', 'b', 'b');
    ASSERT_EQ(mmioDescend(h, &inner, &list, MMIO_FINDCHUNK), 0u);
    EXPECT_EQ(inner.cksize, 0u);
    ASSERT_EQ(mmioAscend(h, &inner, 0), 0u);
    ASSERT_EQ(mmioAscend(h, &list, 0), 0u);
    MMCKINFO outside{};
    outside.ckid = mmioFOURCC('t', 'a', 'i', 'l');
    EXPECT_EQ(mmioDescend(h, &outside, &form, MMIO_FINDCHUNK), UINT(MMIOERR_CHUNKNOTFOUND))
        << "a chunk past the form's end is not inside it";
    mmioClose(h, 0);
}

TEST_F(Mmio, BufferedWritesReachTheFileAndFailuresShowAtTheLatest) {
    char name[] = "C:\\buffered.bin";
    HMMIO h = mmioOpen(name, nullptr, MMIO_CREATE | MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(mmioWrite(h, "abcdef", 6), 6);
    EXPECT_EQ(mmioSeek(h, 2, SEEK_SET), 2);
    char got[3] = {};
    EXPECT_EQ(mmioRead(h, got, 3), 3) << "a read after a write sees the written bytes";
    EXPECT_EQ(std::string(got, 3), "cde");
    EXPECT_EQ(mmioSeek(h, 0, SEEK_END), 6);
    EXPECT_EQ(mmioWrite(h, "gh", 2), 2);
    // Set after the write has been accepted, so the close is where the held bytes gh first fail.
    // abcdef had already reached the file before the fault.
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 1, TRUE);
    EXPECT_EQ(mmioClose(h, 0), UINT(MMIOERR_CANNOTWRITE)) << "the held bytes could not be written";
    EXPECT_EQ(read_file(name), "abcdef");
}

TEST_F(Mmio, OpenReportsMissingFiles) {
    MMIOINFO info{};
    char name[] = "C:\\none.riff";
    EXPECT_EQ(mmioOpen(name, &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_FILENOTFOUND));
}

TEST_F(Mmio, OpeningANamedPipeIsRefusedWithoutBlocking) {
    // A plain POSIX open of a FIFO for reading waits until a writer appears, and none does here.
    ASSERT_EQ(::mkfifo(native("C:\\link.ovx").c_str(), 0644), 0);
    char name[] = "C:\\link.ovx";
    ::alarm(20); // an open that blocks ends the test as a failure instead of hanging it
    for (DWORD flags :
         {DWORD(MMIO_READ), DWORD(MMIO_READ | MMIO_ALLOCBUF), DWORD(MMIO_READWRITE)}) {
        MMIOINFO info{};
        EXPECT_EQ(mmioOpen(name, &info, flags), nullptr) << flags;
        EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_ACCESSDENIED)) << flags;
    }
    ::alarm(0);
}

} // namespace
