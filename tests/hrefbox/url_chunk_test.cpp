// The "url " chunk: reading bounded by every chunk's size (a table of well-formed, stopping and
// malformed chunks), writing byte for byte as the fixture writer lays it out, failures part-way
// through a write, and the string list operations.
#include <string>

#include "hrefbox/low_level_io.h"
#include "hrefbox/url_chunk.h"
#include "hrefbox_test.h"
#include "tvxplat/utl_testing.h"
#include "win32/windows.h"

namespace {

using namespace hrefbox_test;
using riff::Links;

// Type and string id are passed apart, so a test can pair a list type with the id of another kind,
// such as "anrl" holding "tbgs".
riff::Chunk strings(const std::string &type, const std::string &id,
                    const std::vector<std::string> &texts) {
    riff::Chunk list = riff::list(type, {});
    for (const auto &t : texts)
        list.children.push_back(riff::leaf(id, t));
    return list;
}

// A "url " chunk holding exactly these chunks.
riff::Chunk url_of(const std::vector<riff::Chunk> &inside) {
    // The inner chunks go in as finished bytes, so a wrong size set on one of them beforehand ends
    // up in the data as it stands.
    riff::Chunk url = riff::leaf("url ", "");
    for (const auto &c : inside)
        url.data += riff::bytes(c);
    return url;
}

// The lists are returned even when the read fails, and the call's own result goes out through
// result.
Links read_links(RiffStream *record, BOOL *result) {
    LinkLists lists;
    *result = ReadURLChunk(record, &lists.anrs, &lists.urls, &lists.tars, &lists.elbs, &lists.tbgs);
    return Links{strings_of(lists.anrs), strings_of(lists.urls), strings_of(lists.tars),
                 strings_of(lists.elbs), strings_of(lists.tbgs)};
}

class UrlChunkRead : public tvx::testing::PlatformTest {};

// All these cases expect success, also those that stop early: a chunk the reader does not know
// ends the read and what came before it is kept. In the foreign LIST case the "a" comes out, while
// the "t" after "xxxx" is not read.
TEST_F(UrlChunkRead, ReadsListsBoundedByTheChunkSizes) {
    const std::string longText(300, 'L');
    riff::Chunk noPad = strings("urll", "urls", {"abc"});
    // The string then takes 8 + 3 = 11 bytes and the list's data 4 + 11 = 15, so it is the LIST
    // that is padded. A reader that skipped a pad for both would look for the "tarl" list one byte
    // late.
    noPad.children[0].pad = false; // the odd string ends the list without its pad byte
    struct Case {
        const char *name;
        riff::Chunk chunk;
        Links expected;
    } cases[] = {
        {"five lists",
         riff::url({{"top"}, {"http://a.example/", "b"}, {"_blank"}, {"Label"}, {"bg"}}),
         {{"top"}, {"http://a.example/", "b"}, {"_blank"}, {"Label"}, {"bg"}}},
        {"empty url chunk", riff::leaf("url ", ""), {}},
        {"empty string", url_of({strings("urll", "urls", {""})}), {{}, {""}}},
        {"long strings in full",
         url_of({strings("urll", "urls", {longText, "next"})}),
         {{}, {longText, "next"}}},
        {"text ends at a NUL",
         url_of({strings("urll", "urls", {std::string("ab\0cd", 5)})}),
         {{}, {"ab"}}},
        {"string ids name their list",
         url_of({strings("anrl", "tbgs", {"t"})}),
         {{}, {}, {}, {}, {"t"}}},
        {"two lists of one kind",
         url_of({strings("urll", "urls", {"a"}), strings("urll", "urls", {"b"})}),
         {{}, {"a", "b"}}},
        {"empty LIST skipped",
         url_of({riff::list("", {}), strings("urll", "urls", {"a"})}),
         {{}, {"a"}}},
        {"pad clipped at the list's end",
         url_of({noPad, strings("tarl", "tars", {"t"})}),
         {{}, {"abc"}, {"t"}}},
        {"not a LIST first", url_of({riff::leaf("abcd", "x"), strings("urll", "urls", {"a"})}), {}},
        {"foreign LIST ends the read",
         url_of({strings("urll", "urls", {"a"}), strings("xxxx", "urls", {"b"}),
                 strings("tarl", "tars", {"t"})}),
         {{}, {"a"}}},
        {"non-string chunk ends the read",
         url_of({riff::list(
             "urll", {riff::leaf("urls", "a"), riff::leaf("abcd", "x"), riff::leaf("urls", "b")})}),
         {{}, {"a"}}},
    };
    for (const auto &c : cases) {
        std::string chunk = riff::bytes(c.chunk);
        HostStream stream(chunk + "next");
        RiffStream record = record_on(stream);
        BOOL result = FALSE;
        Links links = read_links(&record, &result);
        EXPECT_TRUE(result) << c.name;
        EXPECT_EQ(links, c.expected) << c.name;
        // Holds for the cases that stop early too: whatever is left unread inside the chunk has to
        // be skipped, so that the caller can go on with the next chunk.
        EXPECT_EQ(TellPosition(&record), chunk.size()) << c.name << ": at the chunk's padded end";
    }
}

// A chunk with another id counts as success with empty lists. The position of 8 is the four-byte
// id plus the four-byte size, so the data "xyz" is still there for the caller to handle.
TEST_F(UrlChunkRead, AnotherChunkIsLeftAfterItsHeader) {
    HostStream stream(riff::bytes(riff::leaf("abcd", "xyz")));
    RiffStream record = record_on(stream);
    BOOL result = FALSE;
    EXPECT_EQ(read_links(&record, &result), Links{});
    EXPECT_TRUE(result);
    EXPECT_EQ(TellPosition(&record), 8u);
}

TEST_F(UrlChunkRead, MalformedChunksFail) {
    riff::Chunk listTooLong = strings("urll", "urls", {"a"});
    // The list really has 14 bytes of data: 4 for the type, 8 for the string's header, 1 for "a"
    // and 1 pad byte.
    listTooLong.size = 100;
    riff::Chunk stringTooLong = riff::list("urll", {riff::leaf("urls", "abc")});
    stringTooLong.children[0].size = 40;
    riff::Chunk stringHuge = riff::list("urll", {riff::leaf("urls", "abc")});
    // The largest 32-bit size: rounding it up for a pad byte in 32 bits gives 0xFFFFFFFF + 1 = 0,
    // so a bound worked out by plain addition would let it pass.
    stringHuge.children[0].size = 0xFFFFFFFF;
    riff::Chunk urlHuge = url_of({strings("urll", "urls", {"a"})});
    urlHuge.size = 0xFFFFFFFF;
    // Two bytes of data cannot hold the four-byte list type.
    riff::Chunk listWithoutType = riff::leaf("LIST", "ab");
    riff::Chunk truncated = url_of({strings("urll", "urls", {"abcdefgh"})});
    // The chunk has 28 bytes of data: 8 for the LIST header, 4 for its type and 16 for the string.
    // The inner sizes agree, so the failure must come from the 32 bytes the stream lacks.
    truncated.size = 60;
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"LIST runs past the url chunk", riff::bytes(url_of({listTooLong}))},
        {"string runs past its LIST", riff::bytes(url_of({stringTooLong}))},
        {"string size 0xFFFFFFFF", riff::bytes(url_of({stringHuge}))},
        {"url size 0xFFFFFFFF", riff::bytes(urlHuge)},
        {"LIST too short for a type", riff::bytes(url_of({listWithoutType}))},
        {"stream ends inside the chunk", riff::bytes(truncated)},
        {"partial header inside", riff::bytes(riff::leaf("url ", "LIST\x04"))},
        {"no header at all", "url"},
    };
    for (const auto &c : cases) {
        HostStream stream(c.bytes);
        RiffStream record = record_on(stream);
        BOOL result = TRUE;
        read_links(&record, &result);
        EXPECT_FALSE(result) << c.name;
    }
}

class UrlChunkWrite : public tvx::testing::PlatformTest {
protected:
    static BOOL write(RiffStream *record, HLIST *stack, LinkLists &lists) {
        return WriteURLChunk(record, stack, &lists.anrs, &lists.urls, &lists.tars, &lists.elbs,
                             &lists.tbgs);
    }
    static void fill_all(LinkLists &lists, const Links &links) {
        fill(lists.anrs, links.anrs);
        fill(lists.urls, links.urls);
        fill(lists.tars, links.tars);
        fill(lists.elbs, links.elbs);
        fill(lists.tbgs, links.tbgs);
    }
};

// Empty kinds get no LIST at all, so five kinds with strings in the last one alone give a single
// list, while an empty string inside a list is still written.
TEST_F(UrlChunkWrite, WritesOneListPerNonEmptyListAndReadsBack) {
    Links cases[] = {
        {{"top"}, {"http://a.example/", "b"}, {"_blank"}, {"Label"}, {"bg"}},
        {{}, {}, {}, {}, {"only the last"}},
        {{}, {"odd", "even", ""}},
        {{std::string(1000, 'x')}},
        {}, // five empty lists: an empty "url " chunk
    };
    for (const auto &links : cases) {
        LinkLists lists;
        fill_all(lists, links);
        HostStream stream;
        RiffStream record = record_on(stream);
        HLIST stack = LIST_Ctor(sizeof(ChunkRecord));
        ASSERT_TRUE(write(&record, &stack, lists));
        EXPECT_EQ(stream.bytes_, riff::bytes(riff::url(links)));
        EXPECT_NE(stack, nullptr);
        // On success the stack stays with the caller and is empty again, as the chunks the call
        // opened were also closed. The caller still has to free it.
        EXPECT_EQ(LISTSize(stack), 0);
        DiscardChunkStack(&stack);

        stream.position_ = 0;
        BOOL result = FALSE;
        EXPECT_EQ(read_links(&record, &result), links);
        EXPECT_TRUE(result);
    }
    HostStream stream;
    RiffStream record = record_on(stream);
    LinkLists none;
    HLIST stack = nullptr;
    ASSERT_TRUE(write(&record, &stack, none));
    EXPECT_EQ(stream.bytes_, std::string("url \0\0\0\0", 8));
}

// One stack goes through all three calls: the form is opened on it, the url chunk is written
// inside the form, and the last call finishes the form.
TEST_F(UrlChunkWrite, WritesIntoAFileForm) {
    Links links{{"a"}, {"http://x/", "yz"}, {}, {"e"}, {}};
    LinkLists lists;
    fill_all(lists, links);
    RiffStream record{};
    ASSERT_TRUE(OpenRiffStream(&record, 0, "C:\\links.ovx", 0, WLowLevelIO::kCreate));
    HLIST stack = nullptr;
    ASSERT_TRUE(StartRiffForm(&record, &stack, mmioFOURCC('O', 'V', 'X', '8'), 800));
    ASSERT_TRUE(write(&record, &stack, lists));
    ASSERT_TRUE(FinishChunkStack(&record, &stack, TRUE));
    ASSERT_TRUE(CloseRiffStream(&record));
    EXPECT_EQ(read_file("C:\\links.ovx"), riff::drawing({riff::url(links)}));
}

TEST_F(UrlChunkWrite, AFailureAnywhereDiscardsTheStack) {
    Links links{{"a"}, {"bcd"}, {"e"}, {}, {"f"}};
    HostStream counting;
    RiffStream record = record_on(counting);
    counting.failWriteFrom = 1000000; // counts the writes
    {
        LinkLists lists;
        fill_all(lists, links);
        HLIST stack = LIST_Ctor(sizeof(ChunkRecord));
        ASSERT_TRUE(write(&record, &stack, lists));
        DiscardChunkStack(&stack);
    }
    const int writes = counting.writes;
    ASSERT_GT(writes, 10);
    size_t listsBefore = TvxUtlLiveLists();
    for (int failing = 1; failing <= writes; ++failing) {
        // Seeks are swept over the same range as writes, so the expected failure relies on a run
        // making at least as many seeks as writes.
        for (bool seekFails : {false, true}) {
            HostStream stream;
            (seekFails ? stream.failSeekFrom : stream.failWriteFrom) = failing;
            RiffStream failingRecord = record_on(stream);
            LinkLists lists;
            fill_all(lists, links);
            HLIST stack = LIST_Ctor(sizeof(ChunkRecord));
            EXPECT_FALSE(write(&failingRecord, &stack, lists)) << failing;
            // A failed write has already freed the stack, so the caller must not discard it again.
            // The live list count would show a stack that was dropped without being freed.
            EXPECT_EQ(stack, nullptr) << failing;
            EXPECT_EQ(TvxUtlLiveLists(), listsBefore) << failing;
        }
    }
}

// A null address of the stack is refused, unlike a null stack handle. One missing list is enough
// for a refusal, and the empty stream shows that nothing is written before it.
TEST_F(UrlChunkWrite, RefusesMissingArguments) {
    HostStream stream;
    RiffStream record = record_on(stream);
    LinkLists lists;
    HLIST stack = nullptr;
    EXPECT_FALSE(WriteURLChunk(nullptr, &stack, &lists.anrs, &lists.urls, &lists.tars, &lists.elbs,
                               &lists.tbgs));
    EXPECT_FALSE(WriteURLChunk(&record, nullptr, &lists.anrs, &lists.urls, &lists.tars, &lists.elbs,
                               &lists.tbgs));
    EXPECT_FALSE(WriteURLChunk(&record, &stack, &lists.anrs, nullptr, &lists.tars, &lists.elbs,
                               &lists.tbgs));
    EXPECT_FALSE(
        ReadURLChunk(&record, &lists.anrs, &lists.urls, nullptr, &lists.elbs, &lists.tbgs));
    EXPECT_TRUE(stream.bytes_.empty());
}

// Source strings are compared with the destination as it grows. With {"a"} and {"a", "b", "b",
// "A"}, the first "b" is added, the second then finds it, and "A" is added because case counts.
TEST(UrlStringLists, MergeAppendsOnlyNewStrings) {
    struct Case {
        std::vector<std::string> destination, source, expected;
    } cases[] = {
        {{}, {"a", "a", "b"}, {"a", "a", "b"}}, // an empty destination takes everything
        {{"a"}, {"a", "b", "b", "A"}, {"a", "b", "A"}},
        {{"x"}, {}, {"x"}},
    };
    for (const auto &c : cases) {
        CStringList destination, source;
        fill(destination, c.destination);
        fill(source, c.source);
        MergeUniqueStrings(destination, source);
        EXPECT_EQ(strings_of(destination), c.expected);
    }
}

// A pair changes one string at most and sees the changes of the pairs before it. With {"a", "a"}
// renamed to {"b", "c"}, the first pair makes the first "a" a "b", and the second pair finds the
// other "a" and makes it "c".
TEST(UrlStringLists, RenameChangesTheFirstEqualString) {
    struct Case {
        std::vector<std::string> oldNames, newNames, list, expected;
    } cases[] = {
        {{"a"}, {"b"}, {"a", "a"}, {"b", "a"}},
        {{"a", "b"}, {"b", "c"}, {"a"}, {"c"}}, // pairs apply in order
        {{"x"}, {"y"}, {"a"}, {"a"}},
        {{"A"}, {"z"}, {"a"}, {"a"}}, // exact case
        {{"a", "a"}, {"b", "c"}, {"a", "a"}, {"b", "c"}},
    };
    for (const auto &c : cases) {
        CStringList oldNames, newNames, list;
        fill(oldNames, c.oldNames);
        fill(newNames, c.newNames);
        fill(list, c.list);
        ApplyRenameMap(oldNames, newNames, list);
        EXPECT_EQ(strings_of(list), c.expected);
    }
}

} // namespace
