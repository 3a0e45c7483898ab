// Writes tiny TrueType fonts from a description: head, hhea, maxp, OS/2, hmtx, cmap (format 4),
// loca, glyf, name, post, kern and gasp, with a correct table directory and checksums.
#include "tvxplat/ttf_builder.h"

#include <algorithm>
#include <climits>
#include <map>

#include "win32/bytes.h"

namespace tvx::testing {
namespace {

using tvx::bytes::Writer;

struct Box {
    int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

Box box_of(const TtfGlyph &g) {
    Box b;
    bool first = true;
    for (const auto &contour : g.contours)
        for (const auto &p : contour) {
            if (first) {
                b = {p.x, p.y, p.x, p.y};
                first = false;
            }
            b.x_min = std::min(b.x_min, p.x);
            b.y_min = std::min(b.y_min, p.y);
            b.x_max = std::max(b.x_max, p.x);
            b.y_max = std::max(b.y_max, p.y);
        }
    return b;
}

uint16_t search_range(uint16_t count, uint16_t unit, uint16_t *selector) {
    uint16_t power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    if (selector)
        *selector = log;
    return uint16_t(power * unit);
}

std::vector<uint8_t> glyph_bytes(const TtfGlyph &g) {
    Writer w;
    if (g.contours.empty())
        return {};
    Box b = box_of(g);
    w.i16_be(int16_t(g.contours.size()));
    w.i16_be(b.x_min);
    w.i16_be(b.y_min);
    w.i16_be(b.x_max);
    w.i16_be(b.y_max);
    int end = -1;
    for (const auto &contour : g.contours) {
        end += int(contour.size());
        w.u16_be(uint16_t(end));
    }
    w.u16_be(0); // no instructions
    for (const auto &contour : g.contours)
        for (const auto &p : contour)
            w.u8(p.on ? 0x01 : 0x00); // 16-bit signed deltas for x and y
    int16_t last = 0;
    for (const auto &contour : g.contours)
        for (const auto &p : contour) {
            w.i16_be(int16_t(p.x - last));
            last = p.x;
        }
    last = 0;
    for (const auto &contour : g.contours)
        for (const auto &p : contour) {
            w.i16_be(int16_t(p.y - last));
            last = p.y;
        }
    while (w.size() % 4)
        w.u8(0);
    return w.data();
}

TtfGlyph notdef(const TtfDescription &d) {
    int16_t w = int16_t(d.units_per_em / 2), h = int16_t(d.units_per_em * 7 / 10);
    TtfGlyph g;
    g.advance = uint16_t(w + d.units_per_em / 10);
    g.contours = {{{50, 0}, {50, h}, {w, h}, {w, 0}}};
    return g;
}

void put_string_be(Writer &w, const std::u16string &s) {
    for (char16_t c : s)
        w.u16_be(c);
}

std::u16string postscript_name(const TtfDescription &d) {
    std::u16string out;
    for (char16_t c : d.family + u"-" + d.subfamily)
        if (c != u' ' && c < 0x80)
            out += c;
    return out;
}

std::vector<uint8_t> name_table(const TtfDescription &d) {
    std::u16string full = d.full_name.empty() ? d.family + u" " + d.subfamily : d.full_name;
    const std::pair<uint16_t, std::u16string> names[] = {
        {1, d.family}, {2, d.subfamily}, {4, full}, {6, postscript_name(d)}};
    uint16_t encoding = d.symbol_cmap ? 0 : 1;
    Writer w;
    w.u16_be(0);
    w.u16_be(4);
    w.u16_be(6 + 12 * 4);
    uint16_t offset = 0;
    for (const auto &[id, text] : names) {
        w.u16_be(3);
        w.u16_be(encoding);
        w.u16_be(0x0409);
        w.u16_be(id);
        w.u16_be(uint16_t(text.size() * 2));
        w.u16_be(offset);
        offset = uint16_t(offset + text.size() * 2);
    }
    for (const auto &[id, text] : names)
        put_string_be(w, text);
    return w.data();
}

std::vector<uint8_t> cmap_table(const TtfDescription &d) {
    std::map<uint32_t, uint16_t> codes;
    for (size_t i = 0; i < d.glyphs.size(); ++i)
        if (d.glyphs[i].code && d.glyphs[i].code < 0xFFFF)
            codes[d.glyphs[i].code] = ttf_glyph_index(i);
    uint16_t segments = uint16_t(codes.size() + 1);
    Writer w;
    w.u16_be(0);
    w.u16_be(1);
    w.u16_be(3);
    w.u16_be(d.symbol_cmap ? 0 : 1);
    w.u32_be(12);
    uint16_t selector = 0;
    uint16_t range = search_range(segments, 2, &selector);
    w.u16_be(4);
    w.u16_be(uint16_t(16 + 8 * segments));
    w.u16_be(0);
    w.u16_be(uint16_t(segments * 2));
    w.u16_be(range);
    w.u16_be(selector);
    w.u16_be(uint16_t(segments * 2 - range));
    for (const auto &[code, glyph] : codes)
        w.u16_be(uint16_t(code));
    w.u16_be(0xFFFF);
    w.u16_be(0);
    for (const auto &[code, glyph] : codes)
        w.u16_be(uint16_t(code));
    w.u16_be(0xFFFF);
    for (const auto &[code, glyph] : codes)
        w.u16_be(uint16_t(glyph - code));
    w.u16_be(1);
    for (uint16_t i = 0; i < segments; ++i)
        w.u16_be(0);
    return w.data();
}

std::vector<uint8_t> os2_table(const TtfDescription &d, uint16_t first, uint16_t last) {
    Writer w;
    int16_t em = int16_t(d.units_per_em);
    w.u16_be(uint16_t(d.os2_version));
    w.i16_be(d.avg_char_width);
    w.u16_be(d.weight);
    w.u16_be(d.width_class);
    w.u16_be(0); // fsType
    const int16_t script[8] = {
        int16_t(em * 65 / 100), int16_t(em * 6 / 10), 0, int16_t(em / 10),
        int16_t(em * 65 / 100), int16_t(em * 6 / 10), 0, int16_t(em * 48 / 100)};
    for (int16_t v : script)
        w.i16_be(v);
    w.i16_be(int16_t(em / 20)); // strike-out size and position
    w.i16_be(int16_t(em * 26 / 100));
    w.i16_be(d.family_class);
    w.bytes(d.panose, 10);
    w.u32_be(d.symbol_cmap ? 0 : 1); // Basic Latin
    w.u32_be(0);
    w.u32_be(0);
    w.u32_be(0);
    w.bytes("TVX ", 4);
    w.u16_be(d.fs_selection);
    w.u16_be(first);
    w.u16_be(last);
    w.i16_be(d.ascender);
    w.i16_be(d.descender);
    w.i16_be(d.line_gap);
    w.u16_be(d.win_ascent);
    w.u16_be(d.win_descent);
    if (d.os2_version >= 1) {
        w.u32_be(d.code_pages[0]);
        w.u32_be(d.code_pages[1]);
    }
    if (d.os2_version >= 2) {
        w.i16_be(int16_t(em / 2)); // sxHeight
        w.i16_be(int16_t(em * 7 / 10));
        w.u16_be(0);
        w.u16_be(0x20);
        w.u16_be(1);
    }
    if (d.os2_version >= 5) {
        w.u16_be(0);
        w.u16_be(0xFFFF);
    }
    return w.data();
}

std::vector<uint8_t> kern_table(const TtfDescription &d) {
    std::map<uint32_t, uint16_t> index;
    for (size_t i = 0; i < d.glyphs.size(); ++i)
        if (d.glyphs[i].code)
            index[d.glyphs[i].code] = ttf_glyph_index(i);
    struct Pair {
        uint16_t left, right;
        int16_t value;
    };
    std::vector<Pair> pairs;
    for (const auto &k : d.kern)
        pairs.push_back({index[k.left], index[k.right], k.value});
    if (d.sort_kern)
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) {
            return (uint32_t(a.left) << 16 | a.right) < (uint32_t(b.left) << 16 | b.right);
        });
    Writer w;
    w.u16_be(0);
    w.u16_be(1);
    w.u16_be(0);
    w.u16_be(uint16_t(14 + 6 * pairs.size()));
    w.u16_be(0x0001);
    uint16_t n = uint16_t(pairs.size()), selector = 0;
    uint16_t range = search_range(n ? n : 1, 6, &selector);
    w.u16_be(n);
    w.u16_be(range);
    w.u16_be(selector);
    w.u16_be(uint16_t(n * 6 - range));
    for (const auto &p : pairs) {
        w.u16_be(p.left);
        w.u16_be(p.right);
        w.i16_be(p.value);
    }
    return w.data();
}

std::vector<uint8_t> gasp_table(const TtfDescription &d) {
    Writer w;
    w.u16_be(1); // version 1: the flags of both rasteriser versions
    w.u16_be(uint16_t(d.gasp.size()));
    for (const auto &range : d.gasp) {
        w.u16_be(range.max_ppem);
        w.u16_be(range.behaviour);
    }
    return w.data();
}

uint32_t checksum(const std::vector<uint8_t> &bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < bytes.size() ? bytes[i + k] : 0);
        sum += word;
    }
    return sum;
}

} // namespace

std::vector<uint8_t> build_ttf(const TtfDescription &d) {
    std::vector<TtfGlyph> glyphs{notdef(d)};
    glyphs.insert(glyphs.end(), d.glyphs.begin(), d.glyphs.end());

    Writer glyf, loca, hmtx;
    Box all;
    bool any = false;
    uint16_t max_advance = 0, max_points = 0, max_contours = 0;
    for (const auto &g : glyphs) {
        loca.u32_be(uint32_t(glyf.size()));
        auto bytes = glyph_bytes(g);
        glyf.bytes(bytes.data(), bytes.size());
        Box b = box_of(g);
        if (!g.contours.empty()) {
            all = any ? Box{std::min(all.x_min, b.x_min), std::min(all.y_min, b.y_min),
                            std::max(all.x_max, b.x_max), std::max(all.y_max, b.y_max)}
                      : b;
            any = true;
        }
        hmtx.u16_be(g.advance);
        hmtx.i16_be(b.x_min);
        max_advance = std::max(max_advance, g.advance);
        uint16_t points = 0;
        for (const auto &c : g.contours)
            points = uint16_t(points + c.size());
        max_points = std::max(max_points, points);
        max_contours = std::max(max_contours, uint16_t(g.contours.size()));
    }
    loca.u32_be(uint32_t(glyf.size()));

    uint16_t first = 0xFFFF, last = 0;
    for (const auto &g : d.glyphs)
        if (g.code) {
            first = std::min<uint16_t>(first, uint16_t(g.code));
            last = std::max<uint16_t>(last, uint16_t(g.code));
        }
    if (first > last)
        first = last = 0x20;

    Writer head;
    head.u32_be(0x00010000);
    head.u32_be(0x00010000);
    head.u32_be(0); // checkSumAdjustment, patched below
    head.u32_be(0x5F0F3CF5);
    head.u16_be(0x0003);
    head.u16_be(d.units_per_em);
    for (int i = 0; i < 4; ++i)
        head.u32_be(0); // created, modified
    head.i16_be(all.x_min);
    head.i16_be(all.y_min);
    head.i16_be(all.x_max);
    head.i16_be(all.y_max);
    uint16_t mac_style =
        uint16_t(((d.fs_selection & 0x20) ? 1 : 0) | ((d.fs_selection & 1) ? 2 : 0));
    head.u16_be(mac_style);
    head.u16_be(8);
    head.i16_be(2);
    head.i16_be(1); // long offsets
    head.i16_be(0);

    Writer hhea;
    hhea.u32_be(0x00010000);
    hhea.i16_be(d.ascender);
    hhea.i16_be(d.descender);
    hhea.i16_be(d.line_gap);
    hhea.u16_be(max_advance);
    hhea.i16_be(all.x_min);
    hhea.i16_be(0);
    hhea.i16_be(all.x_max);
    hhea.i16_be(1);
    hhea.i16_be(0);
    hhea.i16_be(0);
    for (int i = 0; i < 4; ++i)
        hhea.i16_be(0);
    hhea.i16_be(0);
    hhea.u16_be(uint16_t(glyphs.size()));

    Writer maxp;
    maxp.u32_be(0x00010000);
    maxp.u16_be(uint16_t(glyphs.size()));
    maxp.u16_be(max_points);
    maxp.u16_be(max_contours);
    maxp.u16_be(0);
    maxp.u16_be(0);
    maxp.u16_be(2);
    for (int i = 0; i < 9; ++i)
        maxp.u16_be(0);

    Writer post;
    post.u32_be(0x00030000);
    post.u32_be(0);
    post.i16_be(int16_t(-int(d.units_per_em) / 10));
    post.i16_be(int16_t(d.units_per_em / 20));
    post.u32_be(d.fixed_pitch ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        post.u32_be(0);

    std::map<std::string, std::vector<uint8_t>> tables;
    tables["head"] = head.data();
    tables["hhea"] = hhea.data();
    tables["maxp"] = maxp.data();
    tables["hmtx"] = hmtx.data();
    tables["loca"] = loca.data();
    tables["glyf"] = glyf.data();
    tables["cmap"] = cmap_table(d);
    tables["name"] = name_table(d);
    tables["post"] = post.data();
    if (d.os2_version >= 0)
        tables["OS/2"] = os2_table(d, first, last);
    if (!d.kern.empty())
        tables["kern"] = kern_table(d);
    if (!d.gasp.empty())
        tables["gasp"] = gasp_table(d);

    Writer font;
    uint16_t count = uint16_t(tables.size()), selector = 0;
    uint16_t range = search_range(count, 16, &selector);
    font.u32_be(0x00010000);
    font.u16_be(count);
    font.u16_be(range);
    font.u16_be(selector);
    font.u16_be(uint16_t(count * 16 - range));
    uint32_t offset = 12 + 16u * count;
    size_t head_offset = 0;
    for (const auto &[name, bytes] : tables) { // std::map keeps the tags sorted
        font.bytes(name.data(), 4);
        font.u32_be(checksum(bytes));
        font.u32_be(offset);
        font.u32_be(uint32_t(bytes.size()));
        if (name == "head")
            head_offset = offset;
        offset += uint32_t((bytes.size() + 3) & ~size_t(3));
    }
    for (const auto &[name, bytes] : tables) {
        font.bytes(bytes.data(), bytes.size());
        while (font.size() % 4)
            font.u8(0);
    }
    font.patch_u32_be(head_offset + 8, 0xB1B0AFBAu - checksum(font.data()));
    return font.data();
}

TtfDescription sample_ttf(const std::u16string &family, uint32_t codeBase) {
    TtfDescription d;
    d.family = family;
    d.glyphs = {
        {codeBase + ' ', 250, {}},
        {codeBase + 'A',
         600,
         {{{0, 0}, {300, 700}, {600, 0}}, {{200, 200}, {400, 200}, {300, 450}}}},
        {codeBase + 'O',
         700,
         {{{350, 0, true},
           {50, 0, false},
           {50, 350, true},
           {50, 700, false},
           {350, 700, true},
           {650, 700, false},
           {650, 350, true},
           {650, 0, false}},
          {{350, 100, true},
           {550, 100, false},
           {550, 350, true},
           {550, 600, false},
           {350, 600, true},
           {150, 600, false},
           {150, 350, true},
           {150, 100, false}}}},
        {codeBase + 'V',
         600,
         {{{0, 700}, {100, 700}, {300, 100}, {500, 700}, {600, 700}, {350, 0}, {250, 0}}}},
        {codeBase + 'a', 500, {{{50, 0}, {50, 500}, {450, 500}, {450, 0}}}},
    };
    return d;
}

} // namespace tvx::testing
