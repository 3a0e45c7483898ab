// The engine entry: the bitmap contract, the handle's ownership under failures, the square
// work bitmap, and the commands 0x4000 and 0x4001.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render_fixture.h"
#include "texmill/engine.h"
#include "texmill/filters.h"
#include "texmill/pixel_ops.h"
#include "texmill/random.h"
#include "texmill/work_bitmap.h"
#include "tvxplat/memory.h"
#include "tvxplat/testing.h"

namespace texmill {
namespace {

using testing::block_bytes;
using testing::bmp_file;
using testing::dib_header;
using testing::fixture_rows;
using testing::make_dib;
using testing::row_stride;

class EngineTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        live_ = TvxGlobalLiveBlocks();
    }
    // Blocks allocated since the test began.
    long new_blocks() const { return long(TvxGlobalLiveBlocks()) - long(live_); }

    static int render(HGLOBAL *h, std::vector<uint32_t> words) {
        return EngineProc(h, words.data(), words.size());
    }

private:
    size_t live_ = 0;
};

TEST_F(EngineTest, RefusesBitmapsOutsideTheContract) {
    struct Case {
        const char *what;
        std::vector<uint8_t> header;
        uint64_t size; // block size; 0 = header + rows
    } cases[] = {
        {"32-bit", dib_header(4, 4, 32), 40 + 64},
        {"8-bit", dib_header(4, 4, 8), 40 + 1024 + 16},
        {"zero width", dib_header(0, 4), 40 + 64},
        {"zero height", dib_header(4, 0), 40 + 64},
        {"biSize 39", dib_header(4, 4, 24, 39), 40 + 48},
        {"biSize past the block", dib_header(4, 4, 24, 100000), 40 + 48},
        {"colour table past the block", dib_header(4, 4, 24, 40, 5), 40 + 48 + 19},
        {"one byte short", dib_header(4, 4), 40 + 47},
        {"top-down height", dib_header(4, -4), 40 + 48},
        {"huge width", dib_header(0x7FFFFFFF, 1), 40 + 48},
        {"width times stride overflows 64 bits", dib_header(-1, -1), 4096},
        {"block smaller than a header", dib_header(4, 4), 20},
    };
    for (const auto &c : cases) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(c.size));
        auto *p = static_cast<uint8_t *>(GlobalLock(h));
        std::memset(p, 0x33, c.size);
        std::memcpy(p, c.header.data(), std::min<size_t>(c.size, 40));
        GlobalUnlock(h);
        auto before = block_bytes(h);
        HGLOBAL original = h;
        EXPECT_EQ(render(&h, {0x4000, 50}), 0) << c.what;
        EXPECT_EQ(render(&h, {13, 1, 0, 50}), 0) << c.what;
        EXPECT_EQ(h, original) << c.what;
        EXPECT_EQ(block_bytes(h), before) << c.what;
        EXPECT_EQ(TvxGlobalLockCount(h), 0u) << c.what;
        GlobalFree(h);
    }
}

TEST_F(EngineTest, AcceptsRowsThatFitExactlyAfterAColourTable) {
    const uint32_t stride = row_stride(3);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 40 + 8 + stride * 2);
    auto *p = static_cast<uint8_t *>(GlobalLock(h));
    auto head = dib_header(3, 2, 24, 40, 2);
    std::memcpy(p, head.data(), 40);
    std::memset(p + 40, 7, 8 + stride * 2);
    GlobalUnlock(h);
    EXPECT_EQ(render(&h, {0x4000, 100}), 1);
    auto bytes = block_bytes(h);
    EXPECT_EQ(bytes[47], 7) << "the colour table is not pixels";
    EXPECT_EQ(bytes[48], 255);
    EXPECT_EQ(bytes[48 + stride + 8], 255) << "last pixel of the last row";
    EXPECT_EQ(TvxGlobalLockCount(h), 0u);
    GlobalFree(h);
}

TEST_F(EngineTest, NoOpIdsAndSeedOnlyIdsLeaveThePixels) {
    for (uint32_t id : {0u, 20u, 50u, 51u, 52u, 12u, 34u}) {
        HGLOBAL h = make_dib(7, 5, 0x44);
        auto before = block_bytes(h);
        SeedRandom(999);
        EXPECT_EQ(render(&h, {id, 0x12345}), 1) << id;
        EXPECT_EQ(block_bytes(h), before) << id;
        int32_t next = NextRandom();
        if (id == 12 || id == 34) {
            SeedRandom(0x2345);
            EXPECT_EQ(next, NextRandom()) << id << " seeds with word 1";
        }
        GlobalFree(h);
    }
}

TEST_F(EngineTest, IdsWithoutRecipeAndUnknownCommandsReturnZero) {
    for (uint32_t id : {224u, 0x3FFFu, 0x4002u, 0xFFFFFFFFu}) {
        HGLOBAL h = make_dib(4, 4, 9);
        auto before = block_bytes(h);
        EXPECT_EQ(render(&h, {id, 1}), 0) << id;
        EXPECT_EQ(block_bytes(h), before) << id;
        EXPECT_EQ(TvxGlobalLockCount(h), 0u);
        GlobalFree(h);
    }
}

TEST_F(EngineTest, BrightnessCommandBrightensTheWholeBitmap) {
    HGLOBAL h = make_dib(5, 3, 100);
    EXPECT_EQ(render(&h, {0x4000, 10}), 1);
    auto bytes = block_bytes(h);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t i = 0; i < 15; ++i)
            ASSERT_EQ(bytes[40 + y * row_stride(5) + i], 126);
    GlobalFree(h);
}

TEST_F(EngineTest, SquareRecipesKeepTheCallersSize) {
    for (auto [w, h] : {std::pair{100, 40}, std::pair{40, 100}, std::pair{33, 33}}) {
        HGLOBAL mem = make_dib(w, h);
        ASSERT_EQ(render(&mem, {13, 5, 0, 50, 0, 0, 0, 100, 100, 100, 0}), 1);
        ASSERT_NE(mem, nullptr);
        EXPECT_EQ(GlobalSize(mem), 40u + row_stride(w) * h) << w << "x" << h;
        auto head = block_bytes(mem);
        EXPECT_EQ(tvx::bytes::get_u32(&head[4]), uint32_t(w)) << "the header keeps its size";
        EXPECT_EQ(tvx::bytes::get_u32(&head[8]), uint32_t(h));
        EXPECT_EQ(TvxGlobalLockCount(mem), 0u);
        GlobalFree(mem);
    }
    EXPECT_EQ(new_blocks(), 0);
}

TEST_F(EngineTest, RenderingIsReproducibleFromTheSeed) {
    auto once = [&](uint32_t seed) {
        HGLOBAL h = make_dib(37, 23);
        render(&h, {13, seed, 10, 40, 0, 0, 0, 100, 50, 0, 5});
        auto bytes = block_bytes(h);
        GlobalFree(h);
        return bytes;
    };
    auto a = once(1);
    SeedRandom(123);
    EXPECT_EQ(once(1), a);
    EXPECT_EQ(once(0x10001), a) << "only the seed's low 16 bits count";
    EXPECT_NE(once(2), a);
}

TEST_F(EngineTest, FailedSquareOrRestoreFreesTheBlockAndStoresNull) {
    // On 100 x 40 the recipe allocates: 1 the square, 2 the lattice map, 3 the shrink back.
    struct Case {
        int nth;
        int result;
        bool freed;
    } cases[] = {{1, 0, true}, {2, 1, false}, {3, 0, true}};
    for (auto [w, hgt] : {std::pair{100, 40}, std::pair{40, 100}})
        for (const auto &c : cases) {
            HGLOBAL h = make_dib(w, hgt, 0x11);
            long before = new_blocks();
            TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, c.nth, FALSE);
            EXPECT_EQ(render(&h, {13, 5, 0, 50}), c.result) << w << "x" << hgt << " #" << c.nth;
            TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 0, FALSE);
            if (c.freed) {
                EXPECT_EQ(h, nullptr);
                EXPECT_EQ(new_blocks(), before - 1) << "the block was freed, nothing leaked";
            } else {
                ASSERT_NE(h, nullptr);
                EXPECT_EQ(GlobalSize(h), 40u + row_stride(w) * hgt);
                EXPECT_EQ(TvxGlobalLockCount(h), 0u);
                GlobalFree(h);
            }
        }
}

TEST_F(EngineTest, FailedLocksNeverLeaveAStaleOrLeakedHandle) {
    // Locks on 100 x 40: 1 the entry, 2 after growing to the square, 3 the lattice map, 4 after
    // the shrink back.
    struct Case {
        int nth;
        int result;
        bool freed;
    } cases[] = {{1, 0, false}, {2, 0, true}, {3, 1, false}, {4, 0, true}};
    for (const auto &c : cases) {
        HGLOBAL h = make_dib(100, 40, 0x22);
        auto before = block_bytes(h);
        long blocks = new_blocks();
        TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, c.nth, FALSE);
        EXPECT_EQ(render(&h, {13, 5, 0, 50}), c.result) << "#" << c.nth;
        TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 0, FALSE);
        if (c.freed) {
            EXPECT_EQ(h, nullptr) << "#" << c.nth;
            EXPECT_EQ(new_blocks(), blocks - 1) << "#" << c.nth;
            continue;
        }
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(TvxGlobalLockCount(h), 0u) << "#" << c.nth;
        EXPECT_EQ(new_blocks(), blocks) << "#" << c.nth;
        if (c.nth == 1) {
            EXPECT_EQ(block_bytes(h), before) << "a failed first lock touches nothing";
        }
        GlobalFree(h);
    }
}

TEST_F(EngineTest, SquareWorkBitmapKeepsTheFirstRowsOrTheLeftColumns) {
    // A wide bitmap keeps the square's first rows; a tall one the left columns of every row.
    for (auto [w, h] : {std::pair{4, 2}, std::pair{2, 4}}) {
        HGLOBAL mem = make_dib(w, h);
        auto *header = static_cast<uint8_t *>(GlobalLock(mem));
        auto g = ReadDibHeader(header, GlobalSize(mem));
        ASSERT_TRUE(g);
        {
            WorkBitmap work(&mem, header, *g);
            ASSERT_TRUE(work.MakeSquareWork());
            Block sq = work.square();
            ASSERT_EQ(sq.w, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    sq.at(x, y)[0] = uint8_t(16 * y + x);
            ASSERT_TRUE(work.RestoreWorkSize());
        }
        ASSERT_NE(mem, nullptr);
        EXPECT_EQ(TvxGlobalLockCount(mem), 0u);
        EXPECT_EQ(GlobalSize(mem), 40u + row_stride(w) * h);
        auto bytes = block_bytes(mem);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(bytes[40 + y * row_stride(w) + 3 * x], 16 * y + x) << w << "x" << h;
        GlobalFree(mem);
    }
}

TEST(WorkBitmapResampling, StretchRowsWidensTheFirstColumns) {
    // count 4, b 2: x = 3 reads e = 1.5 -> (src1 + src2) / 2; x = 2 reads 1; x = 1 reads 0.5.
    uint8_t px[12] = {0, 0, 0, 100, 0, 0, 200, 0, 0, 0, 0, 0};
    StretchRows({px, 12, 4, 1}, 12, 2);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[3], 50);
    EXPECT_EQ(px[6], 100);
    EXPECT_EQ(px[9], 150);
}

TEST(WorkBitmapResampling, ResampleGrowsInPlaceByNearestNeighbour) {
    std::vector<uint8_t> px(4 * 4 * 3, 0);
    const uint8_t src[4] = {10, 20, 30, 40}; // 2 x 2 at stride 12
    px[0] = src[0];
    px[3] = src[1];
    px[12] = src[2];
    px[15] = src[3];
    ResampleBlock(px.data(), 12, 4, 4, 12, 2, 2);
    const uint8_t expected[16] = {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(px[3 * i], expected[i]) << i;
}

// ---- command 0x4001

TEST_F(EngineTest, FruitCommandLightsAndBrightensTheFile) {
    const int w = 5, h = 4; // not square: lit at its own size
    auto rows = fixture_rows(w, h);
    write_file("c:\\fruit.bmp", bmp_file(w, h, rows));
    HGLOBAL mem = make_dib(8, 8, 1);
    EXPECT_EQ(render(&mem, {0x4001, 0, 20}), 1);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(TvxGlobalLockCount(mem), 0u);
    EXPECT_EQ(new_blocks(), 1) << "the caller's block was freed";
    // The same steps applied directly.
    auto expected = rows;
    Block b{expected.data(), ptrdiff_t(row_stride(w)), w, h};
    const ReliefLight light{50, 50, 50};
    LightingFilter(b, {light, light, light});
    AdjustBrightness(b, 20, 20, 20);
    auto bytes = block_bytes(mem);
    ASSERT_EQ(bytes.size(), 40 + rows.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.end()), expected);
    EXPECT_NE(expected, rows);
    GlobalFree(mem);
}

TEST_F(EngineTest, FruitCommandWithoutTheFileFreesTheBlockAndFails) {
    HGLOBAL mem = make_dib(4, 4);
    EXPECT_EQ(render(&mem, {0x4001, 0, 0}), 0);
    EXPECT_EQ(mem, nullptr);
    EXPECT_EQ(new_blocks(), 0);
}

TEST_F(EngineTest, FruitCommandRefusesMalformedFiles) {
    auto good = bmp_file(3, 2, fixture_rows(3, 2));
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::string s = good;
        std::memcpy(&s[at], bytes.data(), bytes.size());
        return s;
    };
    auto u32 = [](uint32_t v) {
        std::vector<uint8_t> b(4);
        tvx::bytes::put_u32(b.data(), v);
        return b;
    };
    struct Case {
        const char *what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not BM", with(0, {'B', 'N'})},
        {"short file header", good.substr(0, 10)},
        {"header only", good.substr(0, 54).replace(2, 4, "\x36\0\0\0", 4)},
        {"size below 54", with(2, u32(53))},
        {"size beyond the file", with(2, u32(uint32_t(good.size() + 1)))},
        {"biSize 12", with(14, u32(12))},
        {"zero width", with(18, u32(0))},
        {"negative height", with(22, u32(uint32_t(-2)))},
        {"width 32001", with(18, u32(32001))},
        {"two planes", with(26, {2, 0})},
        {"compressed", with(30, u32(1))},
        {"rows past the data", with(22, u32(3))},
        {"colour table past the data", with(46, u32(2))},
    };
    for (const auto &c : cases) {
        write_file("c:\\fruit.bmp", c.file);
        HGLOBAL mem = make_dib(4, 4);
        EXPECT_EQ(render(&mem, {0x4001, 0, 0}), 0) << c.what;
        EXPECT_EQ(mem, nullptr) << c.what;
        EXPECT_EQ(new_blocks(), 0) << c.what;
    }
}

TEST_F(EngineTest, FruitCommandHandsBackANon24BitFileUntouched) {
    std::vector<uint8_t> rows(8 + 4 * 2, 0x5C); // two palette entries and 2 rows of 4 bytes
    auto file = bmp_file(2, 2, rows, 8);
    write_file("c:\\fruit.bmp", file);
    HGLOBAL mem = make_dib(4, 4);
    EXPECT_EQ(render(&mem, {0x4001, 0, 50}), 0);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(TvxGlobalLockCount(mem), 0u);
    auto bytes = block_bytes(mem);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file.substr(14));
    GlobalFree(mem);
}

TEST_F(EngineTest, FruitCommandTakesTheFileLengthWhenTheSizeFieldIsZero) {
    write_file("c:\\fruit.bmp",
               bmp_file(3, 3, fixture_rows(3, 3), 24, 0).replace(2, 4, "\0\0\0\0", 4));
    HGLOBAL mem = make_dib(4, 4);
    EXPECT_EQ(render(&mem, {0x4001, 0, 0}), 1);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(GlobalSize(mem), 40u + 3 * row_stride(3));
    GlobalFree(mem);
}

TEST_F(EngineTest, FruitCommandKeepsTheLoadedBlockWhenItCannotBeLocked) {
    write_file("c:\\fruit.bmp", bmp_file(3, 2, fixture_rows(3, 2)));
    // Locks: 1 the entry, 2 the reader's, 3 the loaded block's.
    HGLOBAL mem = make_dib(4, 4);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 3, FALSE);
    EXPECT_EQ(render(&mem, {0x4001, 0, 0}), 0);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 0, FALSE);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(GlobalSize(mem), 40u + 2 * row_stride(3));
    EXPECT_EQ(TvxGlobalLockCount(mem), 0u);
    GlobalFree(mem);
    mem = make_dib(4, 4);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 2, FALSE);
    EXPECT_EQ(render(&mem, {0x4001, 0, 0}), 0);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 0, FALSE);
    EXPECT_EQ(mem, nullptr);
    EXPECT_EQ(new_blocks(), 0);
}

TEST_F(EngineTest, NullHandleIsRefused) {
    HGLOBAL h = nullptr;
    EXPECT_EQ(render(&h, {0}), 0);
    EXPECT_EQ(EngineProc(nullptr, nullptr, 0), 0);
}

} // namespace
} // namespace texmill
