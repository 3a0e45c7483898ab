// The stream record layer: chunks written to files and host streams (pads, patched sizes, the
// chunk stack), bounded reads, failures of the host's stream, and the free-space limit.
#include <filesystem>
#include <string>

#include "hrefbox/disk_utils.h"
#include "hrefbox/low_level_io.h"
#include "hrefbox_test.h"
#include "tvxplat/utl_testing.h"
#include "win32/windows.h"

namespace {

using namespace hrefbox_test;

// Drives chunk writing and reading through a RiffStream record, with either a real file or the
// in-memory HostStream behind it. The parameterised suites run the same steps on both: written
// bytes are compared directly or parsed by riff::walk, and bytes to read are mostly built by the
// riff writer. The remaining suites cover one backend each: failing calls of the host's stream,
// then opening, the space limit and mixed reads and writes on files. The last suite asks for free
// space without a record.
ChunkRecord chunk_of(const char *id, DWORD size = 0) {
    ChunkRecord chunk{};
    chunk.ckid = mmioFOURCC(id[0], id[1], id[2], id[3]);
    chunk.cksize = size;
    return chunk;
}

enum class Backend { File, HostStream };

// Each case runs on a file the library opens itself and on a host's stream.
class RecordWriting : public tvx::testing::PlatformTest,
                      public ::testing::WithParamInterface<Backend> {
protected:
    // The host record only points at host_, a member of the same fixture, so the stream lives as
    // long as the record uses it.
    void SetUp() override {
        PlatformTest::SetUp();
        if (GetParam() == Backend::File)
            ASSERT_TRUE(OpenRiffStream(&record_, 7, "C:\\out.riff", 0, WLowLevelIO::kCreate));
        else
            record_ = record_on(host_);
    }
    // Closes the record and returns what was written.
    std::string written() {
        // The host's bytes can be looked at while the record is open. A file is closed first so
        // that nothing is left in the record's buffer, which ends writing for the test.
        if (GetParam() == Backend::HostStream)
            return host_.bytes_;
        EXPECT_TRUE(CloseRiffStream(&record_));
        return read_file("C:\\out.riff");
    }
    void TearDown() override {
        // Closes the file only when the test or written() has not done so already.
        if (GetParam() == Backend::File && record_.file)
            CloseRiffStream(&record_);
        PlatformTest::TearDown();
    }

    RiffStream record_{};
    HostStream host_;
};

TEST_P(RecordWriting, OddChunkGetsAZeroPadAndKeepsItsOddSize) {
    ChunkRecord chunk = chunk_of("abcd", 3);
    ASSERT_TRUE(WriteChunk(&record_, &chunk, "xyz"));
    // 4 id bytes, 4 size bytes, 3 data bytes and the pad make 12, while the size field stays 3.
    // The length is given because the literal holds zero bytes.
    EXPECT_EQ(written(), std::string("abcd\3\0\0\0xyz\0", 12));
}

TEST_P(RecordWriting, SizeWrittenWrongIsPatchedAtClose) {
    // Neither guess matches the 5 bytes written, so the close has to correct the size both in the
    // stream and in the caller's record.
    for (DWORD guess : {0u, 99u}) {
        ChunkRecord chunk = chunk_of("data", guess);
        ASSERT_TRUE(CreateChunk(&record_, &chunk, 0));
        ASSERT_TRUE(WriteExact(&record_, "hello", 5));
        ASSERT_TRUE(CloseChunk(&record_, &chunk));
        EXPECT_EQ(chunk.cksize, 5u);
    }
    // Each chunk takes 8 + 5 + 1 = 14 bytes. The second starts right behind the first one's pad,
    // so the close also puts the position back at the end after patching.
    EXPECT_EQ(written(),
              std::string("data\5\0\0\0hello\0", 14) + std::string("data\5\0\0\0hello\0", 14));
}

TEST_P(RecordWriting, NestedChunksCloseThroughTheStack) {
    // Compared again at the end to show that finishing frees the stack's list as well as clearing
    // the handle.
    size_t listsBefore = TvxUtlLiveLists();
    HLIST stack = nullptr;
    ASSERT_TRUE(StartRiffForm(&record_, &stack, mmioFOURCC('O', 'V', 'X', '8'), 800));
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(CreateChunkPush(&record_, stack, mmioFOURCC('t', 'e', 's', 't'), 0, kCreateList));
    ChunkRecord leaf = chunk_of("leaf", 3);
    ASSERT_TRUE(WriteChunk(&record_, &leaf, "abc"));
    // Closes the LIST, the innermost open chunk, and leaves the form on the stack. What is written
    // next therefore belongs to the form.
    ASSERT_TRUE(PopAndCloseChunk(&record_, stack));
    ChunkRecord after = chunk_of("next", 0);
    ASSERT_TRUE(WriteChunk(&record_, &after, ""));
    // Closes the form still on the stack, then frees the stack and sets the handle to null.
    EXPECT_TRUE(FinishChunkStack(&record_, &stack, TRUE));
    EXPECT_EQ(stack, nullptr);
    EXPECT_EQ(TvxUtlLiveLists(), listsBefore);

    std::string why;
    auto tree = riff::walk(written(), &why);
    ASSERT_TRUE(tree) << why;
    EXPECT_EQ(riff::describe(*tree), "RIFF:OVX8{vrsn(2) LIST:test{leaf(3)'abc'} next(0)}");
    // describe leaves out container sizes, so the form's size is compared with one from the
    // separate writer: 4 for the type, 10 for vrsn, 24 for the list and 8 for next make 46.
    EXPECT_EQ(riff::walk(riff::drawing({riff::list("test", {riff::leaf("leaf", "abc")}),
                                        riff::leaf("next", "")}))
                  ->size,
              tree->size);
}

TEST_P(RecordWriting, PopOnAnEmptyStackFails) {
    // A real but empty stack, in contrast to the null one below; both make the pop fail.
    HLIST stack = LIST_Ctor(sizeof(ChunkRecord));
    EXPECT_FALSE(PopAndCloseChunk(&record_, stack));
    EXPECT_FALSE(PopAndCloseChunk(&record_, nullptr));
    DiscardChunkStack(&stack);
    EXPECT_EQ(stack, nullptr);
}

TEST_P(RecordWriting, FinishWithoutSuccessDiscardsTheStack) {
    size_t listsBefore = TvxUtlLiveLists();
    HLIST stack = nullptr;
    ASSERT_TRUE(StartRiffForm(&record_, &stack, mmioFOURCC('O', 'V', 'X', '8'), 1));
    // With FALSE the open form is given up, and the call still succeeds and frees the list. The
    // handle is null afterwards, so a second finish has nothing to work on.
    EXPECT_TRUE(FinishChunkStack(&record_, &stack, FALSE));
    EXPECT_EQ(stack, nullptr);
    EXPECT_EQ(TvxUtlLiveLists(), listsBefore);
    EXPECT_FALSE(FinishChunkStack(&record_, &stack, TRUE)) << "no stack left to close";
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordWriting,
                         ::testing::Values(Backend::File, Backend::HostStream),
                         [](const auto &info) {
                             return info.param == Backend::File ? "File" : "HostStream";
                         });

class RecordReading : public RecordWriting {
protected:
    // Goes past RecordWriting::SetUp, which would open an output file; here each test opens its
    // input through reading(). The inherited TearDown still closes a file left open.
    void SetUp() override { tvx::testing::PlatformTest::SetUp(); }
    // A record reading `bytes`, from a file or a host stream.
    RiffStream *reading(const std::string &bytes) {
        if (GetParam() == Backend::File) {
            write_file("C:\\in.riff", bytes);
            EXPECT_TRUE(OpenRiffStream(&record_, 0, "C:\\in.riff", 0, WLowLevelIO::kRead));
        } else {
            host_.bytes_ = bytes;
            host_.position_ = 0;
            // Can be repeated within a test: closing the last record released host_, but
            // HostStream only counts references and does not delete itself.
            record_ = record_on(host_);
        }
        return &record_;
    }
};

TEST_P(RecordReading, ChunkDataFillsTheBufferAndSkipsTheRest) {
    struct Case {
        DWORD bufferSize, chunkSize;
        std::string expected;
        DWORD positionAfter;
    } cases[] = {
        {2, 5, "ab", 14},                          // 3 data bytes and the pad skipped
        {5, 5, "abcde", 14},                       // the pad skipped
        {8, 5, std::string("abcde\0\0\0", 8), 14}, // the rest zeroed
        {4, 4, "abcd", 12},                        // even: no pad
    };
    for (const auto &c : cases) {
        std::string data = std::string("abcdefgh").substr(0, c.chunkSize);
        // The trailing "next" gives the stream bytes beyond the chunk, so a read that skips too
        // much moves on and shows in the position.
        RiffStream *record = reading(riff::bytes(riff::leaf("data", data)) + "next");
        ChunkRecord header;
        ASSERT_TRUE(ReadChunkHeader(record, &header));
        EXPECT_EQ(header.cksize, c.chunkSize);
        EXPECT_EQ(header.dwDataOffset, 8u);
        // Filled with 'X' so that bytes the read must set to zero cannot be zero by chance.
        std::string buffer(c.bufferSize, 'X');
        ASSERT_TRUE(ReadChunkData(record, buffer.data(), c.bufferSize, c.chunkSize));
        EXPECT_EQ(buffer, c.expected) << c.bufferSize << "/" << c.chunkSize;
        EXPECT_EQ(TellPosition(record), c.positionAfter);
        CloseRiffStream(record);
    }
}

TEST_P(RecordReading, ShortStreamFailsTheRead) {
    // The header promises 0x10 = 16 bytes but only 3 follow. HostStream answers S_OK for such a
    // read, so the shortage shows only in the count of bytes read.
    RiffStream *record = reading(std::string("data\x10\0\0\0abc", 11));
    ChunkRecord header;
    ASSERT_TRUE(ReadChunkHeader(record, &header));
    char buffer[16];
    EXPECT_FALSE(ReadChunkData(record, buffer, 16, header.cksize));
    CloseRiffStream(record);
    // 3 bytes cannot hold the 8-byte header, so the failure comes one step earlier.
    record = reading("dat");
    EXPECT_FALSE(ReadChunkHeader(record, &header));
    CloseRiffStream(record);
}

// Needed although the fixture derives from RecordWriting: parameters are given per suite, and the
// writing tests are not run again here.
INSTANTIATE_TEST_SUITE_P(Backends, RecordReading,
                         ::testing::Values(Backend::File, Backend::HostStream),
                         [](const auto &info) {
                             return info.param == Backend::File ? "File" : "HostStream";
                         });

class HostStreamRecord : public tvx::testing::PlatformTest {};

TEST_F(HostStreamRecord, AFailedTellOrSizePatchFailsTheChunk) {
    // Writing an even chunk whose size was given as 0: the create writes the header (write 1)
    // and tells (seek 1), the data is written (write 2); the close tells (seek 2), seeks back
    // (seek 3), patches the size (write 3) and seeks to the end (seek 4).
    struct Case {
        const char *step;
        int failSeekFrom, failWriteFrom;
    } cases[] = {
        {"tell at create", 1, 0},  {"tell at close", 2, 0}, {"seek to the size", 3, 0},
        {"seek to the end", 4, 0}, {"size patch", 0, 3},    {"header", 0, 1},
    };
    for (const auto &c : cases) {
        // A new stream for each case, because its call counters go on from one call to the next.
        HostStream stream;
        stream.failSeekFrom = c.failSeekFrom;
        stream.failWriteFrom = c.failWriteFrom;
        RiffStream record = record_on(stream);
        ChunkRecord chunk = chunk_of("data", 0);
        // The chain stops at the first step that fails. The test asks that the failure gets out,
        // not which of the three calls reports it.
        bool ok = CreateChunk(&record, &chunk, 0) && WriteExact(&record, "ab", 2) &&
                  CloseChunk(&record, &chunk);
        EXPECT_FALSE(ok) << c.step;
    }
}

TEST_F(HostStreamRecord, TellBeyond32BitsFails) {
    HostStream stream;
    // This is 2^32, one more than the largest position a DWORD can hold. The tell has to report no
    // value instead of 0.
    stream.position_ = 0x100000000ull;
    RiffStream record = record_on(stream);
    EXPECT_FALSE(TellPosition(&record).has_value());
    // A record with neither a file nor a stream: tell, read and write all fail on it.
    RiffStream none{};
    EXPECT_FALSE(TellPosition(&none).has_value());
    char b;
    EXPECT_FALSE(ReadExact(&none, &b, 1));
    EXPECT_FALSE(WriteExact(&none, &b, 1));
}

TEST_F(HostStreamRecord, CloseReleasesBothInterfaces) {
    HostStream stream, second;
    RiffStream record = record_on(stream);
    // The record takes over one reference to each interface without AddRef, so one Release each
    // brings the counts from 1 to 0.
    record.secondInterface = &second;
    EXPECT_TRUE(CloseRiffStream(&record));
    EXPECT_EQ(stream.references, 0u);
    EXPECT_EQ(second.references, 0u);
    EXPECT_EQ(record.stream, nullptr);
    EXPECT_TRUE(CloseRiffStream(&record)) << "a record with neither succeeds doing nothing";
}

class FileRecord : public tvx::testing::PlatformTest {};

TEST_F(FileRecord, OpenRefusesOtherModesLongPathsAndMissingFiles) {
    write_file("C:\\in.riff", "RIFF");
    RiffStream record{};
    // Set beforehand so that the refused open can be seen to clear the record.
    record.owner = 5;
    // The file exists and can be read, so it is the fourth argument, 1 instead of 0, that is
    // refused.
    EXPECT_FALSE(OpenRiffStream(&record, 9, "C:\\in.riff", 1, WLowLevelIO::kRead));
    EXPECT_EQ(record.fileObject, nullptr);
    EXPECT_EQ(record.owner, 0) << "the record is cleared";
    // "C:\\" and MAX_PATH letters make 263 characters, over the limit of 260.
    std::string longPath = "C:\\" + std::string(MAX_PATH, 'a');
    EXPECT_FALSE(OpenRiffStream(&record, 0, longPath.c_str(), 0, WLowLevelIO::kCreate));
    EXPECT_FALSE(file_exists(longPath.substr(0, 200)));
    EXPECT_FALSE(OpenRiffStream(&record, 0, "C:\\none.riff", 0, WLowLevelIO::kRead));
    ASSERT_TRUE(OpenRiffStream(&record, 9, "C:\\in.riff", 0, WLowLevelIO::kRead));
    EXPECT_EQ(record.owner, 9);
    EXPECT_EQ(record.mode, 0u);
    EXPECT_NE(record.file, nullptr);
    EXPECT_TRUE(CloseRiffStream(&record));
    EXPECT_EQ(record.fileObject, nullptr);
}

TEST_F(FileRecord, WritesStopAtTheFreeSpaceTheFolderHadAtOpen) {
    std::string drive = native("C:\\");
    // Set before the open, which is when the limit is taken; raising it afterwards does not change
    // the record's limit.
    TvxFaultSetFreeSpace(drive.c_str(), 10);
    RiffStream record{};
    ASSERT_TRUE(OpenRiffStream(&record, 0, "C:\\full.riff", 0, WLowLevelIO::kCreate));
    EXPECT_EQ(record.fileObject->free_space_limit(), 10u);
    TvxFaultSetFreeSpace(drive.c_str(), UINT64_MAX); // the disk itself would now take more
    EXPECT_TRUE(WriteExact(&record, "123456", 6));
    // 6 + 6 = 12 is over the limit of 10, and no part of the data is written. The next write
    // brings the count to exactly 10, which is allowed, and after that even one byte is refused.
    EXPECT_FALSE(WriteExact(&record, "789abc", 6));
    EXPECT_TRUE(WriteExact(&record, "7890", 4)) << "a refused write counts nothing";
    EXPECT_FALSE(WriteExact(&record, "x", 1));
    EXPECT_TRUE(CloseRiffStream(&record));
    EXPECT_EQ(read_file("C:\\full.riff"), "1234567890");
}

TEST_F(FileRecord, AReadWriteRecordSeesItsOwnWritesWhereverTheyFall) {
    // Larger than the record's buffer, so that reads go both through it and past it.
    std::string model(300000, '\0');
    // The repeating alphabet makes data from a wrong offset differ, unless the offset is wrong by
    // a multiple of 26.
    for (size_t i = 0; i < model.size(); ++i)
        model[i] = char('a' + i % 26);
    write_file("C:\\rw.riff", model);
    RiffStream record{};
    ASSERT_TRUE(OpenRiffStream(&record, 0, "C:\\rw.riff", 0, WLowLevelIO::kReadWrite));
    constexpr uint64_t kHere = UINT64_MAX; // go on from where the last step ended
    // The steps run in order on one open record, and each depends on the position and contents
    // left by those before it. The big write at 300000 ends at 400000 and "tail" at 400004, the
    // length the whole-file read asks for.
    struct Step {
        const char *name;
        uint64_t at;
        size_t read;       // bytes to read and compare, when nothing is written
        std::string write; // bytes to write
        bool ok = true;
    } steps[] = {
        {"a short read at the start", 0, 8, ""},
        {"a write in the middle", 100000, 0, "XXXX"},
        {"a write that continues it", kHere, 0, "YY"},
        {"reading the writes back", 99998, 10, ""},
        {"a read larger than the buffer, its start buffered", 99990, 150000, ""},
        {"a read past the end comes up short", 299990, 100, "", false},
        {"a write larger than the buffer past the end", 300000, 0, std::string(100000, 'Z')},
        {"a small write after it", kHere, 0, "tail"},
        {"a read of the whole file", 0, 400004, ""},
        {"a write after that read", 5, 0, "hello"},
        {"reading it back", 0, 16, ""},
        {"patching the start after a write", 0, 0, "RIFF"},
        {"reading past the patch", kHere, 8, ""},
    };
    uint64_t position = 0;
    for (const Step &s : steps) {
        if (s.at != kHere) {
            ASSERT_TRUE(SeekTo(&record, s.at)) << s.name;
            position = s.at;
        }
        if (!s.write.empty()) {
            ASSERT_TRUE(WriteExact(&record, s.write.data(), DWORD(s.write.size()))) << s.name;
            // A write past the end makes the file longer, so the model grows before the bytes are
            // replaced.
            if (model.size() < position + s.write.size())
                model.resize(position + s.write.size());
            model.replace(position, s.write.size(), s.write);
            position += s.write.size();
        } else {
            std::string got(s.read, '\0');
            ASSERT_EQ(ReadExact(&record, got.data(), DWORD(s.read)), BOOL(s.ok)) << s.name;
            // Only 10 bytes are left at 299990, so the read of 100 fails and the expected position
            // is not moved. The step after a failed read must therefore give its own position.
            if (!s.ok)
                continue;
            EXPECT_EQ(got, model.substr(position, s.read)) << s.name;
            position += s.read;
        }
        EXPECT_EQ(TellPosition(&record), std::optional<DWORD>(DWORD(position))) << s.name;
    }
    EXPECT_TRUE(CloseRiffStream(&record));
    // Compared after the close, so that writes still in the buffer at the last step are checked as
    // well.
    EXPECT_EQ(read_file("C:\\rw.riff"), model);
}

class FreeSpace : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        // The test moves the current directory into its own folder; without this, later tests
        // would start there.
        std::filesystem::current_path(cwd_);
        PlatformTest::TearDown();
    }
    // Initialised when the fixture is built, before the test body changes the directory.
    std::filesystem::path cwd_ = std::filesystem::current_path();
};

TEST_F(FreeSpace, FolderOfThePathGivesTheFreeBytes) {
    write_file("C:\\docs\\a.ovx", "x");
    constexpr uint64_t kSix = 6'000'000'000ull; // beyond 32 bits
    TvxFaultSetFreeSpace(native("C:\\docs").c_str(), kSix);
    // Needed for the bare name below, which has no folder of its own to look up.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\docs"));
    // A missing folder gives no value, while a path that is too long gives a real 0, so a caller
    // can tell the two apart.
    struct Case {
        std::string path;
        std::optional<uint64_t> expected;
    } cases[] = {
        {"C:\\docs\\a.ovx", kSix},
        {"C:/docs/a.ovx", kSix},
        {"a.ovx", kSix}, // a bare name is in the current folder
        {"C:\\missing\\a.ovx", std::nullopt},
        {"C:\\docs\\" + std::string(MAX_PATH, 'a'), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDiskFreeBytes(c.path.c_str()), c.expected) << c.path;
}

} // namespace
