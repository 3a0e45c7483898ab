// Every glyph of the installed fonts as curve nodes, held against the table
// tests/data/outline_golden.txt: per family, charset, style and kind of reading, a hash of the
// points and node types of every character an access defines, and of every glyph of a TrueType
// font as its native outline parses. The table was made from the font set that
// scripts/install-deps installs; a row is compared only where the font file is the one it was
// made from (its 'head' revision and checksum, or its character count for a Type 1 font). After
// a deliberate change to outlines, regenerate it with
//   OUTLINE_WRITE_GOLDEN=1 ./build/bin/fontbay_tests --gtest_filter='OutlineGolden.*'
// and review the diff.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "font_manager_fixture.h"
#include "fontbay/catalogue.h"
#include "fontbay/fontbay.h"
#include "fontbay/glyph_outline.h"
#include "fontbay/style_word.h"
#include "fontbay/tt_polygons.h"
#include "tvxutl/cgi.h"
#include "tvxutl/matrix.h"

namespace fontbay::testing {
namespace {

constexpr UINT kFirstCharacter = 0x20;
constexpr UINT kLastCharacter = 0xFFFF;
constexpr UINT kLastLatinCharacter = 0x24F; // the fine and scaled outlines cover Latin only

// FNV-1a over the bytes of the values it is fed.
class Hash {
public:
    template <class T> void add(const T &value) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(&value);
        for (size_t i = 0; i < sizeof value; ++i)
            hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
    }
    void add_nodes(UINT character, const POINT *points, const BYTE *types, size_t count) {
        add(uint32_t(character));
        add(uint32_t(count));
        for (size_t i = 0; i < count; ++i) {
            add(int32_t(points[i].x));
            add(int32_t(points[i].y));
            add(types[i]);
        }
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

constexpr DWORD table_tag(const char (&name)[5]) {
    return DWORD(uint8_t(name[0])) | DWORD(uint8_t(name[1])) << 8 | DWORD(uint8_t(name[2])) << 16 |
           DWORD(uint8_t(name[3])) << 24;
}

// What identifies the font file behind an access: the 'head' table's revision and checksum
// adjustment of a TrueType font, else (a Type 1 font) how many characters it defines.
std::string font_identity(int handle, int definedCharacters) {
    LPCGIDC dc = XFMGetCgiDC(handle);
    uint8_t head[12] = {};
    if (dc && GetFontData(dc->hdc, table_tag("head"), 0, head, sizeof head) == sizeof head) {
        char text[32];
        std::snprintf(text, sizeof text, "head:%02x%02x%02x%02x.%02x%02x%02x%02x", head[4], head[5],
                      head[6], head[7], head[8], head[9], head[10], head[11]);
        return text;
    }
    return "chars:" + std::to_string(definedCharacters);
}

// "family|charset|style|kind|identity" -> hash
using Rows = std::map<std::string, std::string>;

std::vector<UINT> defined_characters(int handle) {
    std::vector<UINT> out;
    for (UINT c = kFirstCharacter; c <= kLastCharacter; ++c)
        if (XFMIsCharDefined(handle, c))
            out.push_back(c);
    return out;
}

std::string cached_outlines(int handle, const std::vector<UINT> &characters) {
    Hash hash;
    for (UINT c : characters) {
        POINT *points = nullptr;
        BYTE *types = nullptr;
        unsigned count = 0;
        if (XFMGetCharOutlineQuickly(handle, c, &points, &types, &count))
            hash.add_nodes(c, points, types, count);
        else
            hash.add(uint32_t(0xFFFFFFFF));
        std::free(points);
        std::free(types);
    }
    return hash.hex();
}

std::string fine_and_scaled_outlines(int handle, const std::vector<UINT> &characters) {
    Hash hash;
    for (UINT c : characters) {
        if (c > kLastLatinCharacter)
            break;
        if (auto nodes = FMOutlineInDeviceSpace(handle, c, true))
            hash.add_nodes(c, nodes->points.data(), nodes->types.data(), nodes->size());
        else
            hash.add(uint32_t(0xFFFFFFFF));
        POINT *points = nullptr;
        BYTE *types = nullptr;
        int count = 0;
        if (XFMGetCharOutlineScaled(handle, c, &points, &types, &count))
            hash.add_nodes(c, points, types, size_t(count));
        else
            hash.add(uint32_t(0xFFFFFFFE));
        std::free(points);
        std::free(types);
    }
    return hash.hex();
}

// Every glyph of the TrueType font selected into `dc` by its index, as the native outline
// parses at the DC's size, in whole units and in sixteenths; empty for a font without 'maxp'.
std::string native_glyphs(HDC dc) {
    uint8_t maxp[6] = {};
    if (GetFontData(dc, table_tag("maxp"), 0, maxp, sizeof maxp) != sizeof maxp)
        return {};
    UINT glyphs = UINT(maxp[4]) << 8 | maxp[5];
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    Hash hash;
    std::vector<uint8_t> buffer;
    for (UINT g = 0; g < glyphs; ++g) {
        GLYPHMETRICS gm{};
        UINT format = GGO_NATIVE | GGO_GLYPH_INDEX;
        DWORD size = GetGlyphOutlineA(dc, g, format, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR) {
            hash.add(uint32_t(0xFFFFFFFF));
            continue;
        }
        buffer.assign(size, 0);
        if (size && GetGlyphOutlineA(dc, g, format, &gm, size, buffer.data(), &identity) != size) {
            hash.add(uint32_t(0xFFFFFFFE));
            continue;
        }
        for (bool fine : {false, true})
            if (auto nodes = ParseTTPolygons(buffer.data(), buffer.size(), fine))
                hash.add_nodes(g, nodes->points.data(), nodes->types.data(), nodes->size());
            else
                hash.add(uint32_t(0xFFFFFFFD));
    }
    return hash.hex();
}

// One family, charset and style read four ways: outlines in requested-size units through the
// slot's cache on an information context (size 1000) and on a memory DC (size 24); for Latin,
// fine device-space outlines and effective-size outlines on the information context; and every
// glyph of a TrueType font as its native outline parses at the information context's size.
void read_face(Rows &rows, FMFontId id, const std::string &family, FMStyleWord style,
               LPCGIDC memoryDC) {
    std::string prefix =
        family + "|" + std::to_string(font_id_charset(id)) + "|" + std::to_string(style) + "|";
    int ic = XFMBeginFontAccess(nullptr, id, style, 1000, nullptr, 0, 0);
    if (!ic)
        return;
    std::vector<UINT> characters = defined_characters(ic);
    std::string identity = font_identity(ic, int(characters.size()));
    rows[prefix + "ic1000|" + identity] = cached_outlines(ic, characters);
    rows[prefix + "fine+scaled|" + identity] = fine_and_scaled_outlines(ic, characters);
    // The glyphs are the same whatever the charset: they are read with the first.
    std::string glyphsKey = family + "|*|" + std::to_string(style) + "|glyphs|" + identity;
    if (!rows.count(glyphsKey))
        if (std::string glyphs = native_glyphs(XFMGetCgiDC(ic)->hdc); !glyphs.empty())
            rows[glyphsKey] = glyphs;
    XFMEndFontAccess(ic);
    MATRIX identityMatrix;
    UTLGetIdentityMatrix(&identityMatrix);
    int dc = XFMBeginFontAccess(memoryDC, id, style, 24, &identityMatrix, 0, 0);
    if (!dc)
        return;
    rows[prefix + "dc24|" + identity] = cached_outlines(dc, characters);
    XFMEndFontAccess(dc);
}

Rows read_installed_fonts() {
    Rows rows;
    LPCGIDC memoryDC = CgiCreateCompatibleDC(nullptr);
    FMForEachFace([&](FMFontId id, const PHYSTYPEFACE &typeface, const PHYSFACEDATA &face) {
        FMStyleWord styles = FMStyleWord(face.styleMask & ~face.simulatedStyles) & kStyleBits;
        for (FMStyleWord bit = 1; bit <= kHeaviestStyle; bit <<= 1)
            if (styles & bit)
                read_face(rows, id, typeface.name, bit, memoryDC);
        return true;
    });
    CgiDeleteDC(memoryDC);
    return rows;
}

std::map<std::string, std::string> read_golden(const std::string &path) {
    std::map<std::string, std::string> golden;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        auto cut = line.rfind(' ');
        if (cut != std::string::npos)
            golden[line.substr(0, cut)] = line.substr(cut + 1);
    }
    return golden;
}

// The machine's installed fonts, which the fixture's generated-font roots leave out.
class OutlineGolden : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        tvx::testing::use_fontconfig(true);
    }
};

TEST_F(OutlineGolden, InstalledFontsKeepTheirNodes) {
    ASSERT_EQ(XFMInitFontManager(), 1);
    Rows rows = read_installed_fonts();
    XFMShutdownFontManager();
    ASSERT_FALSE(rows.empty());
    const std::string path = OUTLINE_GOLDEN_FILE;
    if (std::getenv("OUTLINE_WRITE_GOLDEN")) {
        std::ofstream out(path);
        out << "# family|charset|style word|reading|font file -> FNV-1a 64 of the nodes of every\n"
               "# character or glyph read; regenerate with\n"
               "# OUTLINE_WRITE_GOLDEN=1 ./build/bin/fontbay_tests "
               "--gtest_filter='OutlineGolden.*'\n";
        for (const auto &[key, hash] : rows)
            out << key << ' ' << hash << '\n';
        GTEST_SKIP() << "golden table written to " << path;
    }
    auto golden = read_golden(path);
    ASSERT_FALSE(golden.empty()) << "missing " << path;
    int compared = 0;
    for (const auto &[key, hash] : rows) {
        auto it = golden.find(key);
        if (it == golden.end())
            continue; // a font file the table was not made from
        EXPECT_EQ(hash, it->second) << key;
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "none of the installed fonts is one the table was made from";
}

} // namespace
} // namespace fontbay::testing
