// Readers of the sfnt tables name, OS/2, head, hhea, post and kern, bounded by the table bytes.
#include "sfnt_tables.h"

#include "win32/bytes.h"

namespace tvx::fonts::sfnt {
namespace {

using tvx::bytes::Reader;

// Turns the raw bytes of a font's tables into small structs for the font store. The readers share
// no state: each one builds its own Reader and walks the big-endian fields in file order, so the
// skips and reads must keep their order. A needed field that is missing makes a reader return
// nullopt, but read_os2() tolerates a short tail and read_kern_pairs() keeps the pairs it has.
// Names take two steps: record_rank() picks the best record for an id, then decode_record()
// fetches the text of the winners only.
constexpr uint16_t kPlatformMac = 1;
constexpr uint16_t kPlatformWindows = 3;
constexpr uint16_t kLanguageUsEnglish = 0x0409;

// One record with its fields in stored order; offset counts from the string storage, not from the
// start of the table.
struct NameRecord {
    uint16_t platform, encoding, language, id, length, offset;
};

// How well a record suits: lower is better; -1 when it is not a candidate.
int record_rank(const NameRecord &r) {
    // Windows records in these encodings hold 16-bit big-endian text, which is how decode_record()
    // reads them.
    if (r.platform == kPlatformWindows &&
        (r.encoding == 0 || r.encoding == 1 || r.encoding == 10)) {
        if (r.language == kLanguageUsEnglish)
            return 0;
        // The low ten bits are the primary language: British English 0x0809 gives 0x09 and ranks
        // 1, German 0x0407 gives 0x07 and ranks 2.
        if ((r.language & 0x3FF) == 0x09)
            return 1;
        return 2;
    }
    if (r.platform == kPlatformMac && r.encoding == 0 && r.language == 0)
        return 3;
    return -1;
}

std::u16string decode_record(std::span<const uint8_t> table, size_t storage, const NameRecord &r) {
    size_t start = storage + r.offset;
    // The length is compared with the bytes left after start, so no pointer is formed past the
    // table: with 100 bytes and start 90, a length of 12 gives an empty string.
    if (start > table.size() || table.size() - start < r.length)
        return {};
    const uint8_t *p = table.data() + start;
    std::u16string s;
    if (r.platform == kPlatformWindows) {
        // An odd last byte is dropped. Surrogate pairs pass through as two units, because the
        // result is UTF-16 too.
        for (size_t i = 0; i + 1 < r.length; i += 2)
            s += char16_t(tvx::bytes::get_u16_be(p + i));
    } else {
        // Macintosh Roman: the ASCII half is all a family name needs here.
        for (size_t i = 0; i < r.length; ++i)
            s += p[i] < 0x80 ? char16_t(p[i]) : u'?';
    }
    while (!s.empty() && s.back() == 0)
        s.pop_back();
    return s;
}

} // namespace

std::optional<Names> read_names(std::span<const uint8_t> table) {
    Reader in(table);
    auto format = in.u16_be();
    auto count = in.u16_be();
    auto storage = in.u16_be();
    if (!format || !count || !storage)
        return std::nullopt;
    constexpr uint16_t kIds[4] = {1, 2, 4, 6};
    int best[4] = {-1, -1, -1, -1};
    NameRecord chosen[4] = {};
    for (uint16_t i = 0; i < *count; ++i) {
        auto platform = in.u16_be(), encoding = in.u16_be(), language = in.u16_be(),
             id = in.u16_be(), length = in.u16_be(), offset = in.u16_be();
        // Declarators are evaluated left to right, so offset is read last and its test stands for
        // the other five; this relies on reads continuing to fail once one has failed. A truncated
        // record list rejects the whole table, even when usable names came before.
        if (!offset)
            return std::nullopt;
        NameRecord r{*platform, *encoding, *language, *id, *length, *offset};
        int rank = record_rank(r);
        for (int k = 0; k < 4; ++k) {
            // An equal rank keeps the earlier record, so the first of several non-English Windows
            // names wins.
            if (r.id != kIds[k] || rank < 0 || (best[k] >= 0 && best[k] <= rank))
                continue;
            best[k] = rank;
            chosen[k] = r;
        }
    }
    Names names;
    std::u16string *fields[4] = {&names.family, &names.subfamily, &names.full_name,
                                 &names.postscript};
    // An id without a candidate leaves its string empty, as does a chosen record whose text lies
    // outside the table.
    for (int k = 0; k < 4; ++k)
        if (best[k] >= 0)
            *fields[k] = decode_record(table, *storage, chosen[k]);
    return names;
}

std::optional<Os2> read_os2(std::span<const uint8_t> table) {
    Reader in(table);
    Os2 os2;
    auto version = in.u16_be();
    auto avg = in.i16_be();
    auto weight = in.u16_be();
    auto width = in.u16_be();
    // fsType, the sub- and superscript fields and the strike-out fields.
    if (!version || !avg || !weight || !width || !in.skip(2 + 10 * 2))
        return std::nullopt;
    auto family_class = in.i16_be();
    if (!family_class || !in.read(os2.panose, 10))
        return std::nullopt;
    for (auto &range : os2.unicode_range) {
        auto v = in.u32_be();
        if (!v)
            return std::nullopt;
        range = *v;
    }
    if (!in.skip(4)) // achVendID
        return std::nullopt;
    auto selection = in.u16_be(), first = in.u16_be(), last = in.u16_be();
    if (!last)
        return std::nullopt;
    // The oldest tables end here (68 bytes); the typographic and Windows metrics follow.
    bool has_metrics = in.skip(6);
    // After a failed skip these reads might still succeed on the wrong bytes: a 72-byte table has
    // only 4 left here. Keeping the result of the skip in has_metrics discards them.
    auto win_asc = in.u16_be(), win_desc = in.u16_be();
    has_metrics = has_metrics && win_desc;
    if (has_metrics) {
        os2.win_ascent = *win_asc;
        os2.win_descent = *win_desc;
    }
    os2.version = *version;
    os2.avg_char_width = *avg;
    os2.weight = *weight;
    os2.width_class = *width;
    os2.family_class = *family_class;
    os2.fs_selection = *selection;
    os2.first_char = *first;
    os2.last_char = *last;
    // A table that stops before the code pages is still accepted with has_code_pages false, so
    // callers must test the flag before they use the ranges.
    if (has_metrics && os2.version >= 1) {
        auto cp1 = in.u32_be(), cp2 = in.u32_be();
        if (cp1 && cp2) {
            os2.has_code_pages = true;
            os2.code_page_range[0] = *cp1;
            os2.code_page_range[1] = *cp2;
        }
    }
    return os2;
}

std::optional<Head> read_head(std::span<const uint8_t> table) {
    Reader in(table);
    // version, fontRevision, checkSumAdjustment, magicNumber
    if (!in.skip(16))
        return std::nullopt;
    auto flags = in.u16_be(), upem = in.u16_be();
    // created, modified, xMin, yMin, xMax, yMax
    if (!flags || !upem || !in.skip(16 + 8))
        return std::nullopt;
    auto style = in.u16_be();
    if (!style)
        return std::nullopt;
    return Head{*flags, *upem, *style};
}

// The table must reach the widest advance, which ends at byte 12; later fields are not looked at.
std::optional<Hhea> read_hhea(std::span<const uint8_t> table) {
    Reader in(table);
    if (!in.skip(4))
        return std::nullopt;
    auto asc = in.i16_be(), desc = in.i16_be(), gap = in.i16_be();
    auto advance = in.u16_be();
    if (!advance)
        return std::nullopt;
    return Hhea{*asc, *desc, *gap, *advance};
}

std::optional<bool> read_post_fixed_pitch(std::span<const uint8_t> table) {
    Reader in(table);
    // version, italicAngle, underlinePosition, underlineThickness
    if (!in.skip(12))
        return std::nullopt;
    auto fixed = in.u32_be();
    if (!fixed)
        return std::nullopt;
    // Any nonzero value means fixed pitch; nullopt keeps "unknown" apart from "not fixed".
    return *fixed != 0;
}

std::vector<GlyphKern> read_kern_pairs(std::span<const uint8_t> table) {
    std::vector<GlyphKern> pairs;
    Reader in(table);
    auto version = in.u16_be(), count = in.u16_be();
    if (!version || !count || *version != 0)
        return pairs;
    for (uint16_t t = 0; t < *count; ++t) {
        size_t start = in.offset();
        auto sub_version = in.u16_be(), length = in.u16_be(), coverage = in.u16_be();
        if (!sub_version || !length || !coverage)
            break;
        bool horizontal = (*coverage & 0x0001) != 0;
        bool minimum = (*coverage & 0x0002) != 0;
        bool cross = (*coverage & 0x0004) != 0;
        int format = *coverage >> 8;
        if (format != 0) {
            // A length below the 6 header bytes would seek back into this same subtable, so
            // parsing stops there.
            if (*length < 6 || !in.seek(start + *length))
                break;
            continue;
        }
        auto n = in.u16_be();
        if (!n || !in.skip(6))
            break;
        // A pair takes 6 bytes: with n = 10 and 30 bytes left, 5 pairs are read and the loop over
        // the subtables then ends.
        size_t available = in.remaining() / 6;
        size_t take = std::min<size_t>(*n, available);
        // Pairs of an unwanted subtable are read but not stored, because the next subtable starts
        // where the reader stops.
        bool use = horizontal && !minimum && !cross;
        for (size_t i = 0; i < take; ++i) {
            auto left = in.u16_be(), right = in.u16_be();
            auto value = in.i16_be();
            if (use)
                pairs.push_back(GlyphKern{*left, *right, *value});
        }
        if (take < *n)
            break;
    }
    return pairs;
}

} // namespace tvx::fonts::sfnt
