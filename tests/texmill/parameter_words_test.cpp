// How many parameter words each id reads: every id's count against the words its recipe or
// command really reads, words from the count on that change nothing, and the exported entry
// on a caller's block of exactly those words that ends where readable memory ends.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render_fixture.h"
#include "texmill/engine.h"
#include "texmill/words.h"
#include "tvxplat/testing.h"

namespace texmill {
namespace {

using testing::catalogue_words;
using testing::render;
using testing::render_by;
using testing::Rendered;

constexpr int kWidth = 16, kHeight = 12; // not square: the square recipes resize the block

// Every texture id, both commands, and ids that do nothing.
std::vector<uint32_t> every_id() {
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < 224; ++id)
        ids.push_back(id);
    for (uint32_t id : {kCommandBrightness, kCommandFruitFile, 224u, 0x3FFFu, 0x4002u, ~0u})
        ids.push_back(id);
    return ids;
}

// Word sets that between them take every branch that reads a word: no word 0 and counts
// above 0, every word 0, every word 100 with small counts.
std::vector<std::vector<uint32_t>> word_sets(uint32_t id) {
    std::vector<uint32_t> zeros(Words::kCount, 0), hundreds(Words::kCount, 100);
    zeros[0] = hundreds[0] = id;
    for (uint32_t k = 1; k < Words::kCount; ++k)
        if (IsCountWord(id, k))
            hundreds[k] = 4;
    return {catalogue_words(id), zeros, hundreds};
}

// Runs the engine on a fresh bitmap, every word read through q.
Rendered render_words(const Words &q) {
    return render_by([&](HGLOBAL *mem) { return EngineProc(mem, q); }, kWidth, kHeight);
}

class ParameterWords : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Command 0x4001 reads its brightness word only once the file has loaded.
        write_file(kFruitFile, testing::bmp_file(5, 4, testing::fixture_rows(5, 4)));
    }
};

TEST_F(ParameterWords, EachIdsCountIsOnePastTheHighestWordItReads) {
    for (uint32_t id : every_id()) {
        size_t readEnd = 0;
        for (const auto &words : word_sets(id)) {
            const Words q(words.data(), words.size());
            render_words(q);
            readEnd = std::max(readEnd, q.read_end());
        }
        EXPECT_EQ(WordsRead(id), readEnd) << id;
        EXPECT_LE(WordsRead(id), Words::kCount) << id;
    }
}

TEST_F(ParameterWords, WordsFromAnIdsCountOnChangeNothing) {
    for (uint32_t id : every_id()) {
        const std::vector<uint32_t> words = catalogue_words(id);
        const Rendered base = render_words(Words(words.data(), words.size()));
        for (size_t k = WordsRead(id); k < words.size(); ++k) {
            auto changed = words;
            changed[k] += 7;
            const Rendered r = render_words(Words(changed.data(), changed.size()));
            EXPECT_EQ(r.result, base.result) << id << ", word " << k;
            EXPECT_EQ(r.bytes, base.bytes) << id << ", word " << k;
        }
    }
}

// Two pages, the second unreadable: words placed at the end of the first are the last bytes
// that can be read.
class GuardedWords {
public:
    GuardedWords() : page_(size_t(::sysconf(_SC_PAGESIZE))) {
        void *p =
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        base_ = static_cast<uint8_t *>(p);
        if (::mprotect(base_ + page_, page_, PROT_NONE) != 0) {
            ::munmap(base_, 2 * page_);
            base_ = nullptr;
        }
    }
    ~GuardedWords() {
        if (base_)
            ::munmap(base_, 2 * page_);
    }
    GuardedWords(const GuardedWords &) = delete;
    GuardedWords &operator=(const GuardedWords &) = delete;

    bool ready() const { return base_ != nullptr; }
    // Copies the first n words to the end of the readable page; where they start.
    const DWORD *place(const std::vector<uint32_t> &words, size_t n) {
        uint8_t *at = base_ + page_ - n * sizeof(DWORD);
        std::memcpy(at, words.data(), n * sizeof(DWORD));
        return reinterpret_cast<const DWORD *>(at);
    }
    const volatile uint8_t *first_unreadable() const { return base_ + page_; }

private:
    size_t page_;
    uint8_t *base_ = nullptr;
};

TEST(GuardedWordsTest, TheByteAfterThePlacedWordsCannotBeRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GuardedWords guard;
    ASSERT_TRUE(guard.ready());
    EXPECT_DEATH((void)*guard.first_unreadable(), "");
}

TEST_F(ParameterWords, ExportReadsOnlyTheWordsOfItsIdFromTheCallersBlock) {
    GuardedWords guard;
    ASSERT_TRUE(guard.ready());
    for (uint32_t id : every_id()) {
        const std::vector<uint32_t> words = catalogue_words(id);
        const DWORD *params = guard.place(words, WordsRead(id));
        const Rendered got =
            render_by([&](HGLOBAL *mem) { return TXR_EngineProc(mem, params); }, kWidth, kHeight);
        const Rendered full = render(words, kWidth, kHeight);
        EXPECT_EQ(got.result, full.result) << id;
        EXPECT_EQ(got.bytes, full.bytes) << id;
        EXPECT_EQ(got.locks, 0u) << id;
    }
}

} // namespace
} // namespace texmill
