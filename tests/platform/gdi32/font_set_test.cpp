// The font set: the fonts folder, fontconfig and its root setting, which files GDI takes, merged
// duplicates, damaged files, run-time resources, and the type manager's Type 1 faces.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gdi_test_support.h"
#include "tvxplat/fontstore.h"

using namespace gdi_test;
namespace fs = std::filesystem;

namespace {

// Counts the faces that one enumeration reports for a name and charset; the tests below compare
// such counts before and after they change the font set. The changes come from files put in the
// fonts folder, the fontconfig switch, run-time resources, a new root and the type manager's
// switch. No test asks for a refresh between a change and the next count, so the set has to follow
// by itself. PinnedFontTest cases run with fontconfig off, which keeps the machine's own fonts out
// of their counts, while InstalledFontTest cases need the DejaVu, Liberation and URW fonts
// installed.
int count_of(const std::u16string &face, BYTE charset = ANSI_CHARSET) {
    HDC dc = GetDC(nullptr);
    LOGFONTW lf = logfont(face, 0, 0, 0, charset);
    int n = 0;
    EnumFontFamiliesExW(
        dc, &lf,
        [](const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM p) {
            // The lambda must stay without captures to convert to the callback pointer, so the
            // counter travels through the LPARAM. Returning 0 would end the enumeration after the
            // first face.
            ++*reinterpret_cast<int *>(p);
            return 1;
        },
        LPARAM(&n), 0);
    ReleaseDC(nullptr, dc);
    return n;
}

// Families of the Western charset in the set.
int families_in_set() {
    // An empty face name makes GDI list one entry per family, where a given name lists each style
    // of that family.
    return count_of(u"");
}

// Gives an empty string when the file cannot be opened, so callers have to check for that.
std::string bytes_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PinnedFontTest, APinnedSetHoldsOnlyTheFontsFolder) {
    EXPECT_EQ(families_in_set(), 0);
    install(tvx::testing::sample_ttf(u"Folder Face"), "folder.ttf");
    EXPECT_EQ(families_in_set(), 1);
    EXPECT_EQ(count_of(u"Folder Face"), 1);
    EXPECT_EQ(count_of(u"DejaVu Sans"), 0);
}

TEST_F(InstalledFontTest, FontconfigBringsTheMachinesTrueTypeFonts) {
    // Four entries are the four styles: regular, bold, italic and bold italic.
    EXPECT_EQ(count_of(u"DejaVu Sans"), 4);
    EXPECT_EQ(count_of(u"Liberation Sans"), 4);
    EXPECT_EQ(count_of(u"Liberation Mono"), 4);
    // The URW families come as Type 1 and as CFF OpenType; neither is GDI's without the type
    // manager.
    EXPECT_EQ(count_of(u"Nimbus Sans"), 0);
    EXPECT_EQ(count_of(u"C059"), 0);
    // Switching off and on again within one test shows that the set is worked out anew each way
    // and not kept from the first count.
    tvx::testing::use_fontconfig(false);
    EXPECT_EQ(count_of(u"DejaVu Sans"), 0);
    tvx::testing::use_fontconfig(true);
    EXPECT_EQ(count_of(u"DejaVu Sans"), 4);
}

TEST_F(InstalledFontTest, DuplicateFilesOfOneFaceAreMerged) {
    std::string copy = bytes_of(kDejaVuSans);
    // Without this check a missing file would install an empty copy, and the count below could
    // pass with no duplicate present.
    ASSERT_FALSE(copy.empty());
    tvx::testing::install_font("dejavu-copy.ttf", std::vector<uint8_t>(copy.begin(), copy.end()));
    // The copy sits in the fonts folder under another file name while fontconfig brings the
    // original. Merging goes by the face, so the count stays 4 and does not become 5.
    EXPECT_EQ(count_of(u"DejaVu Sans"), 4);
}

TEST_F(PinnedFontTest, FilesGdiDoesNotTakeAreLeftOut) {
    // A CFF-flavoured OpenType face, a damaged TrueType file, plain garbage and a metrics file.
    fs::copy_file("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                  native("C:\\WINDOWS\\FONTS\\nimbus.otf"));
    auto good = tvx::testing::build_ttf(tvx::testing::sample_ttf(u"Good Face"));
    // The first 200 bytes still begin like a TrueType file, but the data they announce is cut off.
    tvx::testing::install_font("cut.ttf", std::vector<uint8_t>(good.begin(), good.begin() + 200));
    tvx::testing::install_font("garbage.ttf", std::vector<uint8_t>(5000, 0x5A));
    tvx::testing::install_font("empty.ttf", {});
    write_file("C:\\WINDOWS\\FONTS\\lonely.afm", "StartFontMetrics 2.0\nFamilyName X\n");
    install(tvx::testing::sample_ttf(u"Good Face"), "good.ttf");
    // With Type 1 faces allowed the metrics file gets its chance too, and it must still give no
    // family because no outline file goes with it.
    tvx::fonts::FontStore::the().set_type1_for_gdi(true);
    EXPECT_EQ(families_in_set(), 1);
    EXPECT_EQ(count_of(u"Good Face"), 1);
    // The switch belongs to the store and not to the fixture, so it is put back by hand. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when one
    // fails.
    tvx::fonts::FontStore::the().set_type1_for_gdi(false);
}

TEST_F(PinnedFontTest, AddedResourcesJoinAndLeaveTheSetByCount) {
    write_file("C:\\Temp\\extra.ttf", std::string());
    auto bytes = tvx::testing::build_ttf(tvx::testing::sample_ttf(u"Added Face"));
    write_file("C:\\Temp\\extra.ttf", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(count_of(u"Added Face"), 0);
    EXPECT_EQ(AddFontResourceA("C:\\Temp\\extra.ttf"), 1);
    EXPECT_EQ(count_of(u"Added Face"), 1);
    // Another spelling of the same path counts as the same file: its use count goes from 1 to 2,
    // so two removals are needed below.
    EXPECT_EQ(AddFontResourceA("c:\\temp\\EXTRA.TTF"), 1);
    EXPECT_TRUE(RemoveFontResourceA("C:\\Temp\\extra.ttf"));
    EXPECT_EQ(count_of(u"Added Face"), 1); // added twice, removed once
    EXPECT_TRUE(RemoveFontResourceA("C:\\Temp\\extra.ttf"));
    EXPECT_EQ(count_of(u"Added Face"), 0);
    // The use count is already 0, so a third removal has nothing to take away and fails.
    EXPECT_FALSE(RemoveFontResourceA("C:\\Temp\\extra.ttf"));

    write_file("C:\\Temp\\notafont.ttf", "hello");
    EXPECT_EQ(AddFontResourceA("C:\\Temp\\notafont.ttf"), 0);
    EXPECT_EQ(AddFontResourceA("C:\\Temp\\missing.ttf"), 0);
    EXPECT_EQ(AddFontResourceA(""), 0);
    EXPECT_EQ(AddFontResourceA(nullptr), 0);

    // A new root is a fresh machine: what was added is gone.
    EXPECT_EQ(AddFontResourceA("C:\\Temp\\extra.ttf"), 1);
    // The same folder is set again, so extra.ttf is still on disk; only the record of its having
    // been added may disappear.
    std::string folder = root();
    TvxSetRoot(folder.c_str());
    // Repeats the order of the fixture's SetUp, root first and then fontconfig off.
    tvx::testing::use_fontconfig(false);
    EXPECT_EQ(count_of(u"Added Face"), 0);
}

TEST_F(PinnedFontTest, ScalableFontResourcesNameTheirTrueTypeFile) {
    auto bytes = tvx::testing::build_ttf(tvx::testing::sample_ttf(u"Resource Face"));
    write_file("C:\\Fonts Store\\resource.ttf", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(CreateScalableFontResourceA(0, "C:\\WINDOWS\\SYSTEM32\\RESOURCE.FOT",
                                            "resource.ttf", "C:\\Fonts Store"));
    // The .fot file exists by now, and a second call must fail rather than overwrite it.
    EXPECT_FALSE(CreateScalableFontResourceA(0, "C:\\WINDOWS\\SYSTEM32\\RESOURCE.FOT",
                                             "resource.ttf", "C:\\Fonts Store"));
    // Creating the resource file adds nothing to the set; that takes AddFontResource.
    EXPECT_EQ(count_of(u"Resource Face"), 0);
    EXPECT_EQ(AddFontResourceA("RESOURCE.FOT"), 1); // found in the system folder
    EXPECT_EQ(count_of(u"Resource Face"), 1);
    // Added by bare name, removed by full path and in other case: both spellings have to lead to
    // the same entry.
    EXPECT_TRUE(RemoveFontResourceA("C:\\WINDOWS\\SYSTEM32\\resource.fot"));
    EXPECT_EQ(count_of(u"Resource Face"), 0);

    write_file("C:\\Temp\\plain.txt", "not a font");
    EXPECT_FALSE(
        CreateScalableFontResourceA(0, "C:\\Temp\\bad.fot", "C:\\Temp\\plain.txt", nullptr));
    EXPECT_FALSE(file_exists("C:\\Temp\\bad.fot"));
    // Makes the first file write from here on fail. The call has a good font to name, so the
    // failure can only come from the write, and no partial .fot may stay behind.
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 1, FALSE);
    EXPECT_FALSE(CreateScalableFontResourceA(0, "C:\\Temp\\failed.fot",
                                             "C:\\Fonts Store\\resource.ttf", nullptr));
    EXPECT_FALSE(file_exists("C:\\Temp\\failed.fot"));
}

// Runs with Type 1 faces switched on. The switch is set after the base SetUp has made the fresh
// root, and taken back before the base TearDown.
class TypeManagerTest : public InstalledFontTest {
protected:
    void SetUp() override {
        InstalledFontTest::SetUp();
        tvx::fonts::FontStore::the().set_type1_for_gdi(true);
    }
    void TearDown() override {
        tvx::fonts::FontStore::the().set_type1_for_gdi(false);
        InstalledFontTest::TearDown();
    }
};

TEST_F(TypeManagerTest, Type1FacesJoinGdiWithTheTypeManagerMarker) {
    HDC dc = GetDC(nullptr);
    // DEFAULT_CHARSET asks for each charset a face supports, so four calls also mean that each
    // style is reported under a single charset.
    LOGFONTW lf = logfont(u"Nimbus Sans", 0, 0, 0, DEFAULT_CHARSET);
    struct Seen {
        int calls = 0;
        LONG aspect = 0;
        // Starts at 99 because 0 is the expected answer; a callback that never ran could not pass
        // for it.
        DWORD type = 99, flags = 0;
        BYTE charset = 0;
    } seen;
    EnumFontFamiliesExW(
        dc, &lf,
        [](const LOGFONTW *l, const TEXTMETRICW *t, DWORD type, LPARAM p) {
            auto *s = reinterpret_cast<Seen *>(p);
            ++s->calls;
            s->aspect = t->tmDigitizedAspectY;
            s->type = type;
            // ntmFlags lies beyond the TEXTMETRICW members, so the enumeration has to pass the
            // larger structure for these faces although their type is not TRUETYPE_FONTTYPE.
            s->flags = reinterpret_cast<const NEWTEXTMETRICW *>(t)->ntmFlags;
            s->charset = l->lfCharSet;
            return 1;
        },
        LPARAM(&seen), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(seen.calls, 4); // one file of each style, though .t1 and .pfb copies exist
    EXPECT_EQ(seen.aspect, 1001);
    // Zero means that none of the raster, device and TrueType bits is set.
    EXPECT_EQ(seen.type, 0u);
    EXPECT_NE(seen.flags & NTM_TYPE1, 0u);
    EXPECT_EQ(seen.charset, ANSI_CHARSET);
    EXPECT_EQ(count_of(u"Standard Symbols PS", SYMBOL_CHARSET), 1);
}

TEST_F(TypeManagerTest, Type1FacesAreSelectedMeasuredAndOutlinedThroughGdi) {
    // AFM widths are in thousandths of the em, so at an em of 1000 pixels they can be compared
    // with GDI's widths without scaling.
    SelectedFont font(logfont(u"Nimbus Sans", -1000, FW_BOLD));
    EXPECT_EQ(font.face(), u"Nimbus Sans");
    TEXTMETRICW tm = font.metrics();
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmDigitizedAspectY, 1001);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    INT width = 0;
    ASSERT_TRUE(GetCharWidthW(font.dc(), 'A', 'A', &width));
    EXPECT_EQ(width, 722); // the AFM's WX of A in Helvetica-Bold metrics
    MAT2 m{};
    m.eM11.value = m.eM22.value = 1;
    GLYPHMETRICS gm{};
    EXPECT_GT(GetGlyphOutlineW(font.dc(), 'O', GGO_NATIVE, &gm, 0, nullptr, &m), 0u);
    EXPECT_EQ(gm.gmCellIncX, 778);
    // Kerning pairs come from the AFM's KPX lines.
    DWORD pairs = GetKerningPairsA(font.dc(), 0, nullptr);
    EXPECT_GT(pairs, 100u);
    std::vector<KERNINGPAIR> all(pairs);
    GetKerningPairsA(font.dc(), pairs, all.data());
    bool av = false;
    for (const auto &p : all)
        av = av || (p.wFirst == 'A' && p.wSecond == 'V' && p.iKernAmount < 0);
    EXPECT_TRUE(av);
    // Table 0 with no buffer asks for the size of the whole font file, which GDI gives for
    // TrueType faces but not for these.
    EXPECT_EQ(GetFontData(font.dc(), 0, 0, nullptr, 0), GDI_ERROR);
}

TEST_F(TypeManagerTest, TrueTypeOnlyPrecisionStillPrefersTrueType) {
    LOGFONTW lf = logfont(u"Nimbus Sans", -20);
    // This precision outranks the face name: the requested family is in the set, yet the mapper
    // has to pass it over for a TrueType face.
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    SelectedFont font(lf);
    EXPECT_NE(font.face(), u"Nimbus Sans");
    EXPECT_NE(font.metrics().tmPitchAndFamily & TMPF_TRUETYPE, 0);
}

} // namespace
