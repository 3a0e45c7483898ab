// The cmap reader on hand-built tables: the segment rules, the choice of encoding record, the
// formats it refuses, bounds, and a generated font read through a DC.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fontbay/cmap_reader.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/testing.h"
#include "tvxplat/ttf_builder.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace fontbay {
namespace {

// Segments are the raw form of the hand-built fonts: format4 serialises them, cmap_table puts
// encoding records in front, and source_of serves the bytes to the reader. List them by ascending
// end code and close with 0xFFFF, as format 4 requires.
struct Segment {
    uint16_t start, end;
    int16_t delta;
    std::vector<uint16_t> glyphs; // empty: idRangeOffset 0
};

// A format-4 subtable; the glyph arrays follow the idRangeOffset entries in segment order.
std::vector<uint8_t> format4(const std::vector<Segment> &segments) {
    tvx::bytes::Writer w;
    size_t n = segments.size();
    size_t glyphWords = 0;
    for (const auto &s : segments)
        glyphWords += s.glyphs.size();
    // Seven header words, the pad word after the end codes, four arrays of n words and the glyph
    // array. For kSegments that is 2 * (8 + 12 + 4) = 48 bytes.
    uint16_t length = uint16_t(2 * (8 + 4 * n + glyphWords));
    // The three search fields stay 0, so the glyphs expected below need a reader that works
    // without them.
    for (uint16_t v :
         {uint16_t(4), length, uint16_t(0), uint16_t(2 * n), uint16_t(0), uint16_t(0), uint16_t(0)})
        w.u16_be(v);
    for (const auto &s : segments)
        w.u16_be(s.end);
    w.u16_be(0);
    for (const auto &s : segments)
        w.u16_be(s.start);
    for (const auto &s : segments)
        w.u16_be(uint16_t(s.delta));
    size_t before = 0;
    // The offset counts bytes from its own entry. For kSegments the second entry has n - i = 2 and
    // no glyphs before it, so it holds 4: past itself and the third entry to the first glyph.
    for (size_t i = 0; i < n; ++i) {
        // From this entry to its glyphs: the entries after it, then the glyphs before.
        uint16_t offset = segments[i].glyphs.empty() ? 0 : uint16_t(2 * (n - i + before));
        w.u16_be(offset);
        before += segments[i].glyphs.size();
    }
    for (const auto &s : segments)
        for (uint16_t g : s.glyphs)
            w.u16_be(g);
    return std::move(w.data());
}

struct Record {
    uint16_t platform, encoding;
    std::vector<uint8_t> subtable;
};

std::vector<uint8_t> cmap_table(const std::vector<Record> &records) {
    tvx::bytes::Writer w;
    w.u16_be(0);
    w.u16_be(uint16_t(records.size()));
    // Offsets count from the start of the table, so the first subtable is at 12 with one record
    // and at 20 with two.
    uint32_t offset = uint32_t(4 + 8 * records.size());
    for (const auto &r : records) {
        w.u16_be(r.platform);
        w.u16_be(r.encoding);
        w.u32_be(offset);
        offset += uint32_t(r.subtable.size());
    }
    for (const auto &r : records)
        w.bytes(r.subtable.data(), r.subtable.size());
    return std::move(w.data());
}

// Reads a table as GetFontData does: what lies in range, GDI_ERROR past the end.
FMCmapSource source_of(const std::vector<uint8_t> &table) {
    // The table is captured by reference and must outlive the returned source. An offset equal to
    // the size yields 0 bytes and not GDI_ERROR, so an empty table reads as empty.
    return [&table](DWORD offset, void *buffer, DWORD size) -> DWORD {
        if (offset > table.size())
            return GDI_ERROR;
        DWORD n = std::min<DWORD>(size, DWORD(table.size() - offset));
        std::memcpy(buffer, table.data() + offset, n);
        return n;
    };
}

const std::vector<Segment> kSegments = {
    {'A', 'Z', -29, {}},             // 'A' -> 36
    {'a', 'd', 5, {100, 0, 102, 7}}, // through the glyph array, plus the delta
    {0xFFFF, 0xFFFF, 1, {}},
};

TEST(CmapReader, MapsCharactersBySegment) {
    auto table = cmap_table({{3, 1, format4(kSegments)}});
    struct Row {
        WORD c, glyph;
    } rows[] = {
        {'A', 36},   {'Z', 61},  // idDelta
        {'a', 105},  {'c', 107}, // idRangeOffset, then idDelta
        {'b', 0},                // a zero in the glyph array stays 0
        {'[', 0},    {'`', 0},   // between two segments
        {'e', 0},    {0x20, 0},  // after the last and before the first real segment
        {0xFFFF, 0},             // the closing segment wraps to 0
    };
    for (const auto &r : rows)
        EXPECT_EQ(MapCharThroughCmap(source_of(table), r.c), r.glyph) << r.c;
}

// Both segment lists cover 'A' with different deltas, so the glyph tells which record was read: 65
// - 29 = 36 or 65 + 1 = 66.
TEST(CmapReader, ChoosesTheLastWindowsRecord) {
    std::vector<Segment> other = {{'A', 'Z', 1, {}}, {0xFFFF, 0xFFFF, 1, {}}};
    struct Row {
        const char *what;
        std::vector<Record> records;
        WORD glyphOfA;
    } rows[] = {
        {"the last of two (3,x) records", {{3, 1, format4(kSegments)}, {3, 0, format4(other)}}, 66},
        {"(3,1) after (3,0)", {{3, 0, format4(other)}, {3, 1, format4(kSegments)}}, 36},
        {"other platforms and encodings are passed over",
         {{3, 1, format4(kSegments)}, {1, 0, format4(other)}, {3, 10, format4(other)}},
         36},
        {"no platform-3 record", {{0, 3, format4(kSegments)}, {1, 0, format4(kSegments)}}, 0},
    };
    for (const auto &r : rows) {
        auto table = cmap_table(r.records);
        EXPECT_EQ(MapCharThroughCmap(source_of(table), 'A'), r.glyphOfA) << r.what;
    }
}

TEST(CmapReader, ReportsTheSubtablesLengthAndRefusesWhatItCannotRead) {
    auto good = cmap_table({{3, 1, format4(kSegments)}});
    int needed = -1;
    // A null buffer of size 0 asks for the length: the call fails yet sets needed.
    EXPECT_FALSE(ReadCmapTable(source_of(good), nullptr, 0, &needed));
    EXPECT_EQ(needed, int(format4(kSegments).size()));
    std::vector<uint16_t> words(size_t(needed) / 2);
    // One word short. needed must still hold the length afterwards, since the next call passes it
    // as the buffer size.
    EXPECT_FALSE(ReadCmapTable(source_of(good), words.data(), size_t(needed) - 2, &needed));
    ASSERT_TRUE(ReadCmapTable(source_of(good), words.data(), size_t(needed), &needed));
    EXPECT_EQ(words[0], 4); // host order
    EXPECT_EQ(words[7], 'Z');

    // Maps 'A' (65) to glyph 1, so the glyph 0 expected below comes from refusing the format and
    // not from a missing character.
    std::vector<uint8_t> format6 = {0, 6, 0, 20, 0, 0, 0, 65, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    // Drops the last two glyph words while the length field still says 48. 'A' needs no glyph
    // array, yet it maps to 0 because the subtable is refused whole.
    auto cut = good;
    cut.resize(cut.size() - 4);
    struct Row {
        const char *what;
        std::vector<uint8_t> table;
        int needed;
    } rows[] = {
        {"format 6", cmap_table({{3, 1, format6}}), 0},
        {"no platform-3 record", cmap_table({{1, 0, format4(kSegments)}}), 0},
        {"a subtable cut short", cut, int(format4(kSegments).size())},
        {"an encoding record past the end", {0, 0, 0, 2, 0, 3, 0, 1, 0, 0, 0, 20}, 0},
        {"no table", {}, 0},
    };
    for (const auto &r : rows) {
        // 65536 bytes exceed what a 16-bit length field can state, so no refusal here is for want
        // of room.
        std::vector<uint16_t> buffer(0x8000);
        needed = -1;
        EXPECT_FALSE(ReadCmapTable(source_of(r.table), buffer.data(), buffer.size() * 2, &needed))
            << r.what;
        EXPECT_EQ(needed, r.needed) << r.what;
        EXPECT_EQ(MapCharThroughCmap(source_of(r.table), 'A'), 0) << r.what;
    }
}

TEST(CmapReader, ValuesOutsideTheSubtableGiveGlyphZero) {
    // An idRangeOffset that points past the glyph array, an odd one, and segment counts larger
    // than the subtable.
    auto words_of = [](const std::vector<uint8_t> &bytes) {
        std::vector<uint16_t> words;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            words.push_back(tvx::bytes::get_u16_be(&bytes[i]));
        return words;
    };
    auto words = words_of(format4(kSegments));
    // Header, end codes, pad, start codes and deltas: the idRangeOffset entries begin at word 17,
    // and word 18 belongs to the segment 'a' to 'd'.
    size_t rangeOffsets = 7 + 3 + 1 + 3 + 3;
    auto far = words;
    far[rangeOffsets + 1] = 0x7FFE;
    EXPECT_EQ(FMGlyphInFormat4(far.data(), far.size(), 'a'), 0);
    auto odd = words;
    odd[rangeOffsets + 1] = 5;
    EXPECT_EQ(FMGlyphInFormat4(odd.data(), odd.size(), 'a'), 0);
    auto wide = words;
    // Word 3 is twice the segment count, here 32767 segments in a subtable of 24 words.
    wide[3] = 0xFFFE;
    EXPECT_EQ(FMGlyphInFormat4(wide.data(), wide.size(), 'A'), 0);
    EXPECT_EQ(FMGlyphInFormat4(words.data(), 5, 'A'), 0);
    // The undamaged words still give 36, so the zeros above come from the changes.
    EXPECT_EQ(FMGlyphInFormat4(words.data(), words.size(), 'A'), 36);
}

class CmapOfAFont : public tvx::testing::PlatformTest {};

TEST_F(CmapOfAFont, ReadsTheSelectedFontsTable) {
    tvx::testing::use_fontconfig(false);
    tvx::testing::install_font("cmap.ttf",
                               tvx::testing::build_ttf(tvx::testing::sample_ttf(u"Cmap Sample")));
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfHeight = -100;
    std::strcpy(lf.lfFaceName, "Cmap Sample");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_EQ(MapCharThroughCmap(dc, 'A'), tvx::testing::ttf_glyph_index(1));
    EXPECT_EQ(MapCharThroughCmap(dc, 'a'), tvx::testing::ttf_glyph_index(4));
    EXPECT_EQ(MapCharThroughCmap(dc, 'q'), 0);
    // A font should not be deleted while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

} // namespace
} // namespace fontbay
