// Text metrics, widths, ABC widths, extents, kerning pairs, raw tables and language information
// of generated fonts whose numbers are known exactly, and of installed fonts under mappings.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gdi_test_support.h"
#include "tvxplat/gdi_testing.h"

using namespace gdi_test;
using tvx::testing::TtfDescription;

namespace {

TtfDescription exact_font() {
    auto d = tvx::testing::sample_ttf(u"Exact Sans");
    d.win_ascent = 900;
    d.win_descent = 250;
    d.ascender = 800;
    d.descender = -200;
    // The gap of 300 is reduced by what the Windows height of 900 + 250 = 1150 has beyond the 800
    // + 200 = 1000 of ascender and descender. That leaves 300 - 150 = 150 of external leading.
    d.line_gap = 300; // 150 beyond the Windows height
    d.avg_char_width = 480;
    d.kern = {{'A', 'V', -80}, {'V', 'A', -60}, {'a', 'V', -20}, {'A', 'O', -30}};
    // The pairs above are deliberately unsorted, with A-O after V-A, and must stay so in the file
    // for the kerning test to tell table order from sorted order.
    d.sort_kern = false;
    return d;
}

class ExactMetricsTest : public PinnedFontTest {
protected:
    void SetUp() override {
        PinnedFontTest::SetUp();
        path_ = install(exact_font(), "exact.ttf");
    }
    // The path is kept so that the raw table test can compare what GDI returns with the bytes on
    // disk.
    std::string path_;
};

struct HeightCase {
    LONG lf_height;
    LONG ascent, descent, internal, external, ave, max;
};

TEST_F(ExactMetricsTest, TextMetricsFollowTheWindowsAscentAndDescent) {
    // A negative height sets the em and a positive one the cell. At -100 the scale is 0.1, giving
    // an ascent of 90, a descent of 25 and an internal leading of 115 - 100 = 15.
    const HeightCase cases[] = {
        {-1000, 900, 250, 150, 150, 480, 700}, // the em at units per em: the font's own numbers
        {1150, 900, 250, 150, 150, 480, 700},  // the same font asked for by its cell height
        {-500, 450, 125, 75, 75, 240, 350},
        {-100, 90, 25, 15, 15, 48, 70},
    };
    for (const auto &c : cases) {
        SelectedFont font(logfont(u"Exact Sans", c.lf_height));
        TEXTMETRICW tm = font.metrics();
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.lf_height;
        EXPECT_EQ(tm.tmDescent, c.descent) << c.lf_height;
        EXPECT_EQ(tm.tmHeight, c.ascent + c.descent) << c.lf_height;
        EXPECT_EQ(tm.tmInternalLeading, c.internal) << c.lf_height;
        EXPECT_EQ(tm.tmExternalLeading, c.external) << c.lf_height;
        EXPECT_EQ(tm.tmAveCharWidth, c.ave) << c.lf_height;
        EXPECT_EQ(tm.tmMaxCharWidth, c.max) << c.lf_height;
        EXPECT_EQ(tm.tmWeight, 400);
        EXPECT_EQ(tm.tmOverhang, 0);
        EXPECT_EQ(tm.tmDigitizedAspectX, 96);
        EXPECT_EQ(tm.tmDigitizedAspectY, 96);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        // Despite its name, TMPF_FIXED_PITCH is set for fonts of variable pitch, so it belongs in
        // the value expected here.
        EXPECT_EQ(tm.tmPitchAndFamily, FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH);
    }
}

TEST_F(ExactMetricsTest, AnsiMetricsCarryTheCharacterFieldsAsBytes) {
    SelectedFont font(logfont(u"Exact Sans"));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(font.dc(), &tm));
    EXPECT_EQ(tm.tmFirstChar, 30);
    EXPECT_EQ(tm.tmDefaultChar, 31);
    EXPECT_EQ(tm.tmBreakChar, 32);
    EXPECT_EQ(tm.tmLastChar, 'a'); // the last character the font maps
    // No height was passed to logfont, and 1150 shows that its default is the 1000-unit em. The
    // tests below rely on this when they compare with plain font units.
    EXPECT_EQ(tm.tmHeight, 1150);
}

TEST_F(ExactMetricsTest, WidthsAreTheAdvances) {
    SelectedFont font(logfont(u"Exact Sans"));
    // Three elements are needed because the range 255 to 257 below writes one width for each code,
    // both ends included.
    INT widths[3] = {};
    ASSERT_TRUE(GetCharWidthW(font.dc(), 'A', 'A', widths));
    EXPECT_EQ(widths[0], 600);
    ASSERT_TRUE(GetCharWidthA(font.dc(), 'O', 'O', widths));
    EXPECT_EQ(widths[0], 700);
    ASSERT_TRUE(GetCharWidthA(font.dc(), ' ', ' ', widths));
    EXPECT_EQ(widths[0], 250);
    // A code the font lacks measures as its default glyph (the builder's .notdef, 600 wide).
    ASSERT_TRUE(GetCharWidthW(font.dc(), 0x0416, 0x0416, widths));
    EXPECT_EQ(widths[0], 600);
    // The ANSI form refuses codes above 255 on a single-byte charset; the wide form does not.
    EXPECT_FALSE(GetCharWidthA(font.dc(), 255, 257, widths));
    EXPECT_TRUE(GetCharWidthW(font.dc(), 255, 257, widths));
    // A range whose end lies before its start is refused rather than treated as empty.
    EXPECT_FALSE(GetCharWidthW(font.dc(), 'B', 'A', widths));
    EXPECT_FALSE(GetCharWidthW(font.dc(), 'A', 'A', nullptr));
}

TEST_F(ExactMetricsTest, ANonzeroWidthScalesTheFontAcross) {
    LOGFONTW lf = logfont(u"Exact Sans");
    // The width is a target for the average character width, so 240 / 480 = 0.5 scales everything
    // across: 'O' goes from 700 to 350.
    lf.lfWidth = 240; // half the average width of 480
    SelectedFont narrow(lf);
    TEXTMETRICW tm = narrow.metrics();
    EXPECT_EQ(tm.tmAveCharWidth, 240);
    EXPECT_EQ(tm.tmMaxCharWidth, 350);
    EXPECT_EQ(tm.tmHeight, 1150);
    INT width = 0;
    ASSERT_TRUE(GetCharWidthW(narrow.dc(), 'O', 'O', &width));
    EXPECT_EQ(width, 350);
    MAT2 m{};
    m.eM11.value = m.eM22.value = 1;
    GLYPHMETRICS gm{};
    ASSERT_NE(GetGlyphOutlineW(narrow.dc(), 'a', GGO_METRICS, &gm, 0, nullptr, &m), GDI_ERROR);
    EXPECT_EQ(gm.gmBlackBoxX, 200u);
    // The 'a' is 400 by 500 units. Only its width is halved, to 200, because lfWidth leaves the
    // vertical scale alone.
    EXPECT_EQ(gm.gmBlackBoxY, 500u);
}

TEST_F(ExactMetricsTest, AbcWidthsAddUpToTheAdvance) {
    SelectedFont font(logfont(u"Exact Sans"));
    struct AbcCase {
        char c;
        int a;
        UINT b;
        int c_width;
    };
    // For 'a' the parts are 50 + 400 + 50 = 500, its advance. The space has no ink, so its whole
    // advance of 250 falls into the C part.
    const AbcCase cases[] = {
        {'A', 0, 600, 0}, {'a', 50, 400, 50}, {'V', 0, 600, 0}, {' ', 0, 0, 250}};
    for (const auto &k : cases) {
        ABC abc{};
        ASSERT_TRUE(GetCharABCWidthsA(font.dc(), UINT(k.c), UINT(k.c), &abc));
        EXPECT_EQ(abc.abcA, k.a) << k.c;
        EXPECT_EQ(abc.abcB, k.b) << k.c;
        EXPECT_EQ(abc.abcC, k.c_width) << k.c;
    }
    // At sizes where each part rounds on its own, the sum still is the advance.
    SelectedFont small(logfont(u"Exact Sans", -13));
    // At an em of 13 the parts of 'a' are 0.65, 5.2 and 0.65 pixels against an advance of 6.5, so
    // parts rounded without regard to each other could miss the advance.
    for (char c : std::string("AOVa ")) {
        ABC abc{};
        INT width = 0;
        ASSERT_TRUE(GetCharABCWidthsA(small.dc(), UINT(c), UINT(c), &abc));
        ASSERT_TRUE(GetCharWidthA(small.dc(), UINT(c), UINT(c), &width));
        // The B width is unsigned while A and C may be negative, so the cast keeps the sum in
        // signed arithmetic.
        EXPECT_EQ(abc.abcA + int(abc.abcB) + abc.abcC, width) << c;
    }
}

TEST_F(ExactMetricsTest, TextExtentIsTheSumOfTheAdvances) {
    SelectedFont font(logfont(u"Exact Sans"));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(font.dc(), "AVa", 3, &size));
    // The advances are 600 + 600 + 500 = 1700. The A-V kerning of -80 is not applied, or the
    // result would be 1620.
    EXPECT_EQ(size.cx, 1700);
    EXPECT_EQ(size.cy, 1150);
    ASSERT_TRUE(GetTextExtentPoint32W(font.dc(), u"O O", 3, &size));
    // Two 'O' of 700 and a space of 250 make 1650.
    EXPECT_EQ(size.cx, 1650);
    ASSERT_TRUE(GetTextExtentPoint32W(font.dc(), u"", 0, &size));
    // An empty string is a valid request with no width, whereas the negative count below is an
    // error.
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32W(font.dc(), u"A", -1, &size));
}

TEST_F(ExactMetricsTest, KerningPairsComeInTableOrder) {
    SelectedFont font(logfont(u"Exact Sans"));
    // Without a buffer the call returns the number of pairs, which is how a caller learns the size
    // to allocate.
    ASSERT_EQ(GetKerningPairsA(font.dc(), 0, nullptr), 4u);
    KERNINGPAIR pairs[4] = {};
    ASSERT_EQ(GetKerningPairsA(font.dc(), 4, pairs), 4u);
    const KERNINGPAIR expected[] = {
        {'A', 'V', -80}, {'V', 'A', -60}, {'a', 'V', -20}, {'A', 'O', -30}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pairs[i].wFirst, expected[i].wFirst) << i;
        EXPECT_EQ(pairs[i].wSecond, expected[i].wSecond) << i;
        EXPECT_EQ(pairs[i].iKernAmount, expected[i].iKernAmount) << i;
    }
    // The array is larger than the count passed and starts at zero, so the untouched third entry
    // proves that no more than two pairs were written.
    KERNINGPAIR two[4] = {};
    EXPECT_EQ(GetKerningPairsA(font.dc(), 2, two), 2u);
    EXPECT_EQ(two[1].wFirst, 'V');
    EXPECT_EQ(two[2].wFirst, 0);

    SelectedFont half(logfont(u"Exact Sans", -500));
    ASSERT_EQ(GetKerningPairsA(half.dc(), 4, pairs), 4u);
    // Kerning scales with the em: at 500 the first pair becomes -80 / 2 = -40 and the last -30 / 2
    // = -15.
    EXPECT_EQ(pairs[0].iKernAmount, -40);
    EXPECT_EQ(pairs[3].iKernAmount, -15);
}

std::string file_bytes(const std::string &path) {
    // Binary mode keeps the bytes unchanged, since any newline translation would shift the table
    // offsets. A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a table as they stand in a font file.
std::string table_in_file(const std::string &file, const char *tag) {
    // Font files store numbers with the high byte first. Going through uint8_t stops bytes above
    // 127 from being sign-extended where char is signed.
    auto u16 = [&](size_t at) { return size_t(uint8_t(file[at])) << 8 | uint8_t(file[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    // The table count is at offset 4. The directory records start at byte 12 and take 16 bytes
    // each, so the third one starts at 12 + 32 = 44, with the table's offset at byte 8 of the
    // record and its length at byte 12.
    for (size_t i = 0, n = u16(4); i < n; ++i) {
        size_t record = 12 + 16 * i;
        if (file.compare(record, 4, tag) == 0)
            return file.substr(u32(record + 8), u32(record + 12));
    }
    // A missing table gives an empty string, which the caller has to check before comparing
    // contents.
    return {};
}

// GetFontData expects the first letter of the tag in the lowest byte, so "gasp" becomes
// 0x70736167. The array reference accepts only arrays of five characters, such as a literal of
// four letters with its null.
constexpr DWORD table_word(const char (&tag)[5]) {
    return DWORD(uint8_t(tag[0])) | DWORD(uint8_t(tag[1])) << 8 | DWORD(uint8_t(tag[2])) << 16 |
           DWORD(uint8_t(tag[3])) << 24;
}

TEST_F(ExactMetricsTest, FontDataReadsRawTables) {
    SelectedFont font(logfont(u"Exact Sans"));
    std::string file = file_bytes(path_);
    for (const char *tag : {"cmap", "OS/2", "kern"}) {
        char name[5] = {};
        std::memcpy(name, tag, 4);
        std::string expected = table_in_file(file, tag);
        ASSERT_FALSE(expected.empty());
        // The same packing is written out here because the loop holds the tag as a pointer, which
        // table_word cannot take.
        DWORD word = DWORD(uint8_t(name[0])) | DWORD(uint8_t(name[1])) << 8 |
                     DWORD(uint8_t(name[2])) << 16 | DWORD(uint8_t(name[3])) << 24;
        // A null buffer of length zero asks for the size of the table.
        DWORD size = GetFontData(font.dc(), word, 0, nullptr, 0);
        ASSERT_EQ(size, expected.size()) << tag;
        std::string got(size, '\0');
        EXPECT_EQ(GetFontData(font.dc(), word, 0, got.data(), size), size);
        EXPECT_EQ(got, expected) << tag;
        std::string tail(4, '\0');
        // The offset counts from the start of the table, so this reads its bytes 2 to 5.
        EXPECT_EQ(GetFontData(font.dc(), word, 2, tail.data(), 4), 4u);
        EXPECT_EQ(tail, expected.substr(2, 4));
        // An offset beyond the end is an error, not a read of zero bytes.
        EXPECT_EQ(GetFontData(font.dc(), word, size + 1, tail.data(), 4), GDI_ERROR);
    }
    EXPECT_EQ(GetFontData(font.dc(), table_word("gasp"), 0, nullptr, 0), GDI_ERROR);
    // A table value of zero addresses the whole font file, so the size is that of the file.
    EXPECT_EQ(GetFontData(font.dc(), 0, 0, nullptr, 0), file.size());
}

TEST_F(ExactMetricsTest, LogicalUnitsUnderAnAnisotropicMapping) {
    HDC dc =
        anisotropic_screen(2000, 1000, 400, 100); // x: 0.2, y: 0.1 device units per logical unit
    // Only the vertical scale sets the em: 1000 * 0.1 = 100 pixels. The horizontal scale is twice
    // as large, so glyphs are stretched by 0.2 / 0.1 = 2 across.
    SelectedFont font(logfont(u"Exact Sans", -1000), dc);
    TEXTMETRICW tm = font.metrics();
    // Device values at an em of 100 pixels, stretched twice in x, read back in logical units.
    EXPECT_EQ(tm.tmAscent, 900);
    EXPECT_EQ(tm.tmDescent, 250);
    // An average of 480 units is 48 pixels at this em and 96 after the stretch; divided by 0.2 it
    // is 480 again.
    EXPECT_EQ(tm.tmAveCharWidth, 480);
    INT width = 0;
    ASSERT_TRUE(GetCharWidthW(dc, 'a', 'a', &width));
    EXPECT_EQ(width, 500);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "AVa", 3, &size));
    EXPECT_EQ(size.cx, 1700);
    KERNINGPAIR pair{};
    ASSERT_EQ(GetKerningPairsA(dc, 1, &pair), 1u);
    // The same round trip for kerning: -80 becomes -8, stretched -16, and back in logical units
    // -80.
    EXPECT_EQ(pair.iKernAmount, -80);
    // Outlines stay in device units: 'a' is 400 units wide, 40 px at the em, 80 stretched.
    GLYPHMETRICS gm{};
    MAT2 m{};
    m.eM11.value = m.eM22.value = 1;
    ASSERT_NE(GetGlyphOutlineW(dc, 'a', GGO_METRICS, &gm, 0, nullptr, &m), GDI_ERROR);
    EXPECT_EQ(gm.gmBlackBoxX, 80u);
    // The height of 500 units becomes 50 pixels with no stretch, because the doubling applies only
    // across.
    EXPECT_EQ(gm.gmBlackBoxY, 50u);
    // The left bearing of 50 units is 5 pixels at this em and 10 after the stretch.
    EXPECT_EQ(gm.gmptGlyphOrigin.x, 10);
    ReleaseDC(nullptr, dc);
}

TEST_F(ExactMetricsTest, LanguageInfoReportsKerning) {
    SelectedFont kerned(logfont(u"Exact Sans"));
    EXPECT_EQ(GetFontLanguageInfo(kerned.dc()) & GCP_USEKERNING, DWORD(GCP_USEKERNING));
    auto plain = tvx::testing::sample_ttf(u"Plain Sans");
    install(plain, "plain.ttf");
    SelectedFont unkerned(logfont(u"Plain Sans"));
    // The plain sample font has no kerning pairs added, and its result must be zero as a whole,
    // not just in the kerning bit.
    EXPECT_EQ(GetFontLanguageInfo(unkerned.dc()), 0u);
}

TEST_F(PinnedFontTest, SymbolCmapMapsCodesToTheF000Page) {
    // The second argument moves the sample's characters up by 0xF000, so 'A' is stored at 0xF041.
    auto d = tvx::testing::sample_ttf(u"Test Symbols", 0xF000);
    d.symbol_cmap = true;
    // Bit 31 is the signature bit of the symbol character set, the same one that CharsetInfoTest
    // expects for it.
    d.code_pages[0] = 1u << 31;
    install(d, "symbols.ttf");
    SelectedFont font(logfont(u"Test Symbols", -1000, 0, 0, SYMBOL_CHARSET));
    EXPECT_EQ(font.face(), u"Test Symbols");
    EXPECT_EQ(font.metrics().tmCharSet, SYMBOL_CHARSET);
    INT widths[2] = {};
    // The ANSI code 0x41 has to be carried to 0xF041 to find the 600-wide 'A'; without that step
    // the font has no such character.
    ASSERT_TRUE(GetCharWidthA(font.dc(), 'A', 'A', widths));
    EXPECT_EQ(widths[0], 600);
    // The wide call can also name the stored code directly: 0xF04F is 0xF000 plus 0x4F, the letter
    // 'O', which is 700 wide.
    ASSERT_TRUE(GetCharWidthW(font.dc(), 0xF04F, 0xF04F, widths));
    EXPECT_EQ(widths[0], 700);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(font.dc(), &tm));
    EXPECT_EQ(tm.tmFirstChar, 30);
    // The last character is reported without the 0xF000 offset, so it reads as 'a' and not as
    // 0xF061.
    EXPECT_EQ(tm.tmLastChar, 'a');
    MAT2 m{};
    m.eM11.value = m.eM22.value = 1;
    GLYPHMETRICS gm{};
    EXPECT_GT(GetGlyphOutlineA(font.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &m), 0u);
    EXPECT_EQ(gm.gmCellIncX, 600);
}

TEST_F(InstalledFontTest, InstalledMetricsUnderAScaledMappingAreTheDeviceOnesScaledBack) {
    // 0.1 device units per logical unit on both axes: -1000 logical is a 100-pixel em.
    HDC dc = anisotropic_screen(1000, 1000, 100, 100);
    SelectedFont scaled(logfont(u"DejaVu Sans", -1000), dc);
    SelectedFont device(logfont(u"DejaVu Sans", -100));
    TEXTMETRICW s = scaled.metrics(), d = device.metrics();
    // Values are rounded to whole pixels first and scaled back afterwards, so they are exact
    // multiples of ten: an ascent of 93 pixels would read 930 even if the unrounded value were
    // 928.
    EXPECT_EQ(s.tmAscent, d.tmAscent * 10);
    EXPECT_EQ(s.tmDescent, d.tmDescent * 10);
    EXPECT_EQ(s.tmAveCharWidth, d.tmAveCharWidth * 10);
    EXPECT_EQ(s.tmMaxCharWidth, d.tmMaxCharWidth * 10);
    INT a[26] = {}, b[26] = {};
    // The range from 'a' to 'z' writes 26 widths, exactly the size of each array.
    ASSERT_TRUE(GetCharWidthW(dc, 'a', 'z', a));
    ASSERT_TRUE(GetCharWidthW(device.dc(), 'a', 'z', b));
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(a[i], b[i] * 10) << char('a' + i);
    ReleaseDC(nullptr, dc);
}

TEST(CharsetInfoTest, TranslatesCharsetsCodePagesAndSignatures) {
    struct Case {
        DWORD flags;
        UINT_PTR source;
        UINT charset, code_page;
        DWORD csb;
    };
    const Case cases[] = {
        {TCI_SRCCHARSET, RUSSIAN_CHARSET, RUSSIAN_CHARSET, 1251, 1u << 2},
        {TCI_SRCCHARSET, ANSI_CHARSET, ANSI_CHARSET, 1252, 1u << 0},
        {TCI_SRCCODEPAGE, 1250, EASTEUROPE_CHARSET, 1250, 1u << 1},
        {TCI_SRCCODEPAGE, 932, SHIFTJIS_CHARSET, 932, 1u << 17},
        {TCI_SRCCHARSET, SYMBOL_CHARSET, SYMBOL_CHARSET, 42, 1u << 31},
    };
    for (const auto &c : cases) {
        CHARSETINFO info{};
        // For a character set or code page the number itself travels in the pointer argument and
        // is not dereferenced. Only the font signature form further down passes a real address.
        ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD *>(c.source), &info, c.flags));
        EXPECT_EQ(info.ciCharset, c.charset);
        EXPECT_EQ(info.ciACP, c.code_page);
        EXPECT_EQ(info.fs.fsCsb[0], c.csb);
    }
    // A signature is a pair of 32-bit words, and bit 5 of the first one stands for Hebrew.
    DWORD signature[2] = {1u << 5, 0};
    CHARSETINFO info{};
    ASSERT_TRUE(TranslateCharsetInfo(signature, &info, TCI_SRCFONTSIG));
    EXPECT_EQ(info.ciCharset, UINT(HEBREW_CHARSET));
    // The value 1 is DEFAULT_CHARSET, which names no particular character set and so has no code
    // page to translate to.
    EXPECT_FALSE(
        TranslateCharsetInfo(reinterpret_cast<DWORD *>(UINT_PTR(1)), &info, TCI_SRCCHARSET));
    EXPECT_FALSE(
        TranslateCharsetInfo(reinterpret_cast<DWORD *>(UINT_PTR(999)), &info, TCI_SRCCODEPAGE));
}

TEST_F(PinnedFontTest, VirtualFontsGiveTheirMetricsAndNoTables) {
    std::u16string name = u"Printer Roman";
    TvxVirtualFont v = virtual_font(name, DEVICE_FONTTYPE, ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN,
                                    {20, 16, 9, 18, 4});
    ASSERT_TRUE(TvxGdiAddVirtualFont(&v));
    SelectedFont font(logfont(name, 40));
    TEXTMETRICW tm = font.metrics();
    // The font is described with a cell of 20, so asking for 40 doubles it: the ascent goes from
    // 16 to 32 and the average width from 9 to 18.
    EXPECT_EQ(tm.tmHeight, 40); // a device font scales to the cell asked for
    EXPECT_EQ(tm.tmAscent, 32);
    EXPECT_EQ(tm.tmAveCharWidth, 18);
    // The mask checks two things at once: the device bit must be set and the TrueType bit must be
    // clear.
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_DEVICE), TMPF_DEVICE);
    // There is no font file behind a virtual font, so even the request for the whole file fails
    // instead of returning a size of zero.
    EXPECT_EQ(GetFontData(font.dc(), 0, 0, nullptr, 0), GDI_ERROR);
    EXPECT_EQ(GetKerningPairsA(font.dc(), 0, nullptr), 0u);

    // The measurements are the same as before and only the font type changes, so the different
    // height below comes from the raster type alone.
    v = virtual_font(u"Screen Sans", RASTER_FONTTYPE, ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN,
                     {20, 16, 9, 18, 4});
    name = u"Screen Sans";
    ASSERT_TRUE(TvxGdiAddVirtualFont(&v));
    SelectedFont raster(logfont(name, 40));
    EXPECT_EQ(raster.metrics().tmHeight, 20); // a raster font keeps its size
}

} // namespace
