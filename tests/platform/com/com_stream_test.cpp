// COM streams over memory and files: reads, writes past the end, seeks and the errors a caller
// sees, the same for both kinds where their contracts agree.
#include <string>

#include "com/objidl.h"
#include "tvxplat/memory.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

// Helpers shared by the tests of one stream kind and those that run over both.
class ComStream : public tvx::testing::PlatformTest {
protected:
    static LARGE_INTEGER offset(int64_t v) {
        LARGE_INTEGER l{};
        l.QuadPart = v;
        return l;
    }
    // Returns the position after the move, so a move of 0 from STREAM_SEEK_CUR simply reads the
    // current position.
    static uint64_t seek(IStream *s, int64_t move, DWORD origin) {
        ULARGE_INTEGER at{};
        EXPECT_EQ(s->Seek(offset(move), origin, &at), S_OK);
        return at.QuadPart;
    }
    // Rewinds first and leaves the position at the end, so a test that goes on writing must seek
    // for itself.
    static std::string read_all(IStream *s) {
        seek(s, 0, STREAM_SEEK_SET);
        std::string out;
        // Deliberately small, so that longer contents take several reads: 10 bytes arrive as 7,
        // then 3, then 0.
        char buf[7];
        ULONG got = 0;
        // The byte count has to end the loop, because a read at the end still returns S_OK.
        while (s->Read(buf, sizeof buf, &got) == S_OK && got)
            out.append(buf, got);
        return out;
    }
};

enum class Kind { Memory, File };

class EitherStream : public ComStream, public ::testing::WithParamInterface<Kind> {
protected:
    // The caller owns the one reference and must release it. A failed creation is reported here
    // and shows up as null, which each test checks before going on.
    IStream *make() {
        IStream *s = nullptr;
        if (GetParam() == Kind::Memory)
            EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
        else
            EXPECT_EQ(SHCreateStreamOnFileA("C:\\stream.bin", STGM_READWRITE | STGM_CREATE, &s),
                      S_OK);
        return s;
    }
};

TEST_P(EitherStream, WritesReadBackAndGapsReadAsZeros) {
    IStream *s = make();
    ASSERT_NE(s, nullptr);
    ULONG n = 0;
    ASSERT_EQ(s->Write("abcdef", 6, &n), S_OK);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(seek(s, 0, STREAM_SEEK_CUR), 6u);
    // From 6 back by 4 gives 2, so XY replaces cd. Three past the end of 6 is 9, and writing z
    // there makes 10 bytes, with 6 to 8 as the gap that must read as zeros.
    EXPECT_EQ(seek(s, -4, STREAM_SEEK_CUR), 2u);
    ASSERT_EQ(s->Write("XY", 2, &n), S_OK);
    EXPECT_EQ(seek(s, 3, STREAM_SEEK_END), 9u) << "a seek past the end is allowed";
    ASSERT_EQ(s->Write("z", 1, &n), S_OK);
    // The length is given explicitly because the text contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(read_all(s), std::string("abXYef\0\0\0z", 10));
    EXPECT_EQ(s->Release(), 0u);
}

TEST_P(EitherStream, ReadAtTheEndGivesFewerBytes) {
    IStream *s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Write("1234", 4, nullptr), S_OK);
    seek(s, 2, STREAM_SEEK_SET);
    char buf[8] = {};
    // A value no read here can give, so the check proves that the count was written. From position
    // 2 of 4, a request for 8 bytes yields 2.
    ULONG got = 99;
    EXPECT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buf, got), "34");
    // Reading at the very end is no error for either kind: S_OK with a count of 0.
    EXPECT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
    EXPECT_EQ(got, 0u);
    s->Release();
}

TEST_P(EitherStream, SeekBeforeTheStartFailsAndKeepsThePosition) {
    IStream *s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Write("1234", 4, nullptr), S_OK);
    // From position 4, moving by -5 would land at -1. Both refused seeks must leave the position
    // at 4.
    EXPECT_EQ(s->Seek(offset(-5), STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(offset(0), 7, nullptr), STG_E_INVALIDFUNCTION) << "unknown origin";
    EXPECT_EQ(seek(s, 0, STREAM_SEEK_CUR), 4u);
    s->Release();
}

TEST_P(EitherStream, AnswersItsInterfacesAndCountsReferences) {
    IStream *s = make();
    ASSERT_NE(s, nullptr);
    void *p = nullptr;
    // The count goes from 1 to 2 here and to 3 with the next query; the refused query adds
    // nothing, so AddRef gives 4. Four releases through s then balance all of them.
    ASSERT_EQ(s->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<void *>(s));
    ASSERT_EQ(s->QueryInterface(IID_ISequentialStream, &p), S_OK);
    const IID other = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    EXPECT_EQ(s->QueryInterface(other, &p), E_NOINTERFACE);
    // p still held the previous answer, so the refused query must have cleared it.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(s->AddRef(), 4u);
    EXPECT_EQ(s->Release(), 3u);
    s->Release();
    s->Release();
    EXPECT_EQ(s->Release(), 0u);
}

// Runs each EitherStream test once per kind, with the kind spelled out in the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, EitherStream, ::testing::Values(Kind::Memory, Kind::File),
                         [](const auto &info) {
                             return info.param == Kind::Memory ? "Memory" : "File";
                         });

TEST_F(ComStream, MemoryStreamStartsWithTheBlockAndFreesItOnlyWhenAsked) {
    size_t before = TvxGlobalLiveBlocks();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "abc", 3);
    GlobalUnlock(block);
    IStream *s = nullptr;
    // FALSE leaves the block with the caller, who must free it after the stream is gone.
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &s), S_OK);
    EXPECT_EQ(read_all(s), "abc");
    seek(s, 0, STREAM_SEEK_END);
    ASSERT_EQ(s->Write("defgh", 5, nullptr), S_OK);
    // Growing from 3 to 8 bytes may move the data to another block, so the handle is asked for
    // again instead of reusing the first one.
    HGLOBAL now = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(s, &now), S_OK);
    s->Release();
    // The block may be larger than its contents, hence at least 8 and not exactly 8.
    ASSERT_GE(GlobalSize(now), 8u);
    EXPECT_EQ(std::string(static_cast<const char *>(GlobalLock(now)), 8), "abcdefgh");
    GlobalUnlock(now);
    GlobalFree(now);
    EXPECT_EQ(TvxGlobalLiveBlocks(), before);

    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
    s->Write("x", 1, nullptr);
    s->Release();
    EXPECT_EQ(TvxGlobalLiveBlocks(), before) << "delete-on-release frees the stream's block";
}

TEST_F(ComStream, MemoryStreamReportsAFullMedium) {
    IStream *s = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
    // Armed after the stream exists, so that creation succeeds and the allocation needed by Write
    // is the one that fails.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, TRUE);
    ULONG n = 5;
    EXPECT_EQ(s->Write("abc", 3, &n), STG_E_MEDIUMFULL);
    EXPECT_EQ(n, 0u);
    TvxFaultReset();
    EXPECT_EQ(seek(s, 0, STREAM_SEEK_END), 0u) << "a failed write leaves the stream as it was";
    s->Release();
}

TEST_F(ComStream, FileStreamOpensByModeAndFailsAsTheFileDoes) {
    IStream *s = nullptr;
    EXPECT_EQ(SHCreateStreamOnFileA("C:\\missing.bin", STGM_READ, &s),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(s, nullptr);
    write_file("C:\\in.bin", "hello");
    // While this reader denies writing, opening the same file for writing fails with a sharing
    // violation. Releasing it lifts the denial, and the next open for writing succeeds.
    ASSERT_EQ(SHCreateStreamOnFileA("C:\\in.bin", STGM_READ | STGM_SHARE_DENY_WRITE, &s), S_OK);
    EXPECT_EQ(read_all(s), "hello");
    EXPECT_NE(s->Write("x", 1, nullptr), S_OK) << "a read-only stream refuses writes";
    IStream *writer = nullptr;
    EXPECT_EQ(SHCreateStreamOnFileA("C:\\in.bin", STGM_WRITE, &writer),
              HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));
    s->Release();

    ASSERT_EQ(SHCreateStreamOnFileA("C:\\in.bin", STGM_WRITE, &writer), S_OK);
    // Room for 2 bytes against a write of 3: the write must fail as a whole, and the file stays
    // "hello" with no part of "abc" appended.
    TvxFaultSetFreeSpace(root().c_str(), 2);
    writer->Seek(offset(0), STREAM_SEEK_END, nullptr);
    EXPECT_EQ(writer->Write("abc", 3, nullptr), STG_E_MEDIUMFULL);
    writer->Release();
    EXPECT_EQ(read_file("C:\\in.bin"), "hello");
}

} // namespace
