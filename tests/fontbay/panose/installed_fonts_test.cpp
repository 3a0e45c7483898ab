// The per-font step on the installed fonts, and the nearest installed faces to the numbers of
// fonts a document names but the machine lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fontbay/panose/default_database.h"
#include "fontbay/panose/gdi_font_tables.h"
#include "fontbay/panose/panose_match.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

using panose_test::PanoseDatabaseTest;

// Fixture that reads PANOSE numbers from the fonts GDI has installed. The base SetUp runs first,
// and only then is the GDI table source put in place for the lookups by name.
class InstalledFonts : public PanoseDatabaseTest {
protected:
    void SetUp() override {
        PanoseDatabaseTest::SetUp();
        PanoseSetFontTableSource(&PanoseGdiFontTables());
    }
};

// Liberation carries a version-3 'OS/2' table, DejaVu a version-1 one.
TEST_F(InstalledFonts, ReadsTheNumberFromTheFontsOwnTableOfAnyVersion) {
    // Each name is a family plus an optional style suffix, and the pair from lookup() holds the
    // ten digits and the return value: 1 for a number found, 0 with kPanoseUnknown for none.
    const panose_test::NamedNumber cases[] = {
        {"Liberation Sans", {2, 11, 6, 4, 2, 2, 2, 2, 2, 4}},
        {"Liberation Sans-Bold", {2, 11, 7, 4, 2, 2, 2, 2, 2, 4}},
        {"Liberation Serif-Italic", {2, 2, 5, 3, 5, 4, 5, 9, 3, 4}},
        {"Liberation Mono-BoldItalic", {2, 7, 7, 9, 2, 2, 5, 9, 4, 4}},
        {"DejaVu Sans", {2, 11, 6, 3, 3, 8, 4, 2, 2, 4}},
        {"DejaVu Serif-Bold", {2, 6, 8, 3, 5, 6, 5, 2, 2, 4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookup(c.name), std::make_pair(c.number, 1)) << c.name;
}

TEST_F(InstalledFonts, AFaceThatStandsInForAnotherIsNotRead) {
    // win.ini substitutes Liberation Sans for Arial: the selected face carries another name.
    EXPECT_EQ(PanoseGdiFontTables().os2_table("Arial", 400, false), std::nullopt);
    EXPECT_EQ(PanoseGdiFontTables().os2_table("No Such Face", 400, false), std::nullopt);
    EXPECT_EQ(PanoseGdiFontTables().os2_table("liberation sans", 400, false), std::nullopt)
        << "the face name must match exactly";
    // The positive control: without it, a source that returned nullopt for every name would pass
    // the checks above.
    EXPECT_NE(PanoseGdiFontTables().os2_table("Liberation Sans", 400, false), std::nullopt);
    EXPECT_EQ(lookup("No Such Face-Bold"), std::make_pair(kPanoseUnknown, 0));
}

// ---- the installed faces as the engine names them

struct Face {
    std::string name; // engine name: family and style suffix
    std::string family;
    PanoseNumber number;
};

int CALLBACK add_family(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM param) {
    // GDI reports a family once for each charset it supports; the set folds those repeats into one
    // name.
    reinterpret_cast<std::set<std::string> *>(param)->insert(lf->lfFaceName);
    return 1;
}

int CALLBACK add_style(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM param) {
    // Turns a GDI weight into the class the suffix is built from: 400 gives 5, 700 gives 8. The
    // clamp holds the ends, so 0 (don't care) gives 2 instead of 1 and 1000 gives 10 instead of
    // 11.
    int weightClass = std::clamp(int(lf->lfWeight) / 100 + 1, 2, 10);
    char suffix[32];
    PanoseStyleSuffix(weightClass, lf->lfItalic != 0, suffix, sizeof suffix);
    auto &faces = *reinterpret_cast<std::vector<Face> *>(param);
    std::string name = std::string(lf->lfFaceName) + suffix;
    // A style that comes up again under the same engine name is kept once. The return value is
    // still 1, because 0 would end the enumeration.
    for (const auto &f : faces)
        if (f.name == name)
            return 1;
    // The number stays all zero here; installed_faces() fills it once the enumeration is over.
    faces.push_back({name, lf->lfFaceName, {}});
    return 1;
}

// Works in two rounds: an empty face name with DEFAULT_CHARSET yields the families, then each
// family name yields its styles. The set makes the order of families alphabetical, whatever order
// GDI reports them in.
std::vector<Face> installed_faces() {
    HDC dc = GetDC(nullptr);
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    std::set<std::string> families;
    EnumFontFamiliesExA(dc, &all, add_family, LPARAM(&families), 0);
    std::vector<Face> faces;
    for (const auto &family : families) {
        LOGFONTA styles = {};
        styles.lfCharSet = ANSI_CHARSET;
        // Copies at most LF_FACESIZE - 1 characters and always terminates, so the name cannot
        // overrun the fixed array.
        lstrcpynA(styles.lfFaceName, family.c_str(), LF_FACESIZE);
        EnumFontFamiliesExA(dc, &styles, add_style, LPARAM(&faces), 0);
    }
    ReleaseDC(nullptr, dc);
    for (auto &f : faces)
        PanoseLookupByName(f.name.c_str(), f.number.data());
    return faces;
}

// Accessor that PanoseBestMatches calls for face i; list is the vector address that nearest()
// hands over. The charset pointer may be null, and every face reports 0, the value of the
// ANSI_CHARSET its styles were enumerated with.
const uint8_t *face_number(const void *list, uint16_t i, uint8_t *charset) {
    if (charset)
        *charset = 0;
    return (*static_cast<const std::vector<Face> *>(list))[i].number.data();
}

enum class Design { Sans, Serif, Monospace, Other };

// What each installed family is, by its design.
Design design_of(const std::string &family) {
    // Must come before the sans test: "DejaVu Sans Mono" contains both words and has to count as
    // monospace. Likewise sans is tried before serif, so a name containing "Sans Serif" counts as
    // sans.
    if (family.find("Mono") != std::string::npos)
        return Design::Monospace;
    for (const char *sans : {"Sans", "Gothic"})
        if (family.find(sans) != std::string::npos)
            return Design::Sans;
    for (const char *serif : {"Serif", "Roman", "P052", "C059", "Bookman"})
        if (family.find(serif) != std::string::npos)
            return Design::Serif;
    return Design::Other;
}

struct Missing {
    const char *name;
    Design design;
};

// Adds the default database, so that fonts the machine lacks still have a number to search from.
// The database is installed before it is loaded, and the match context is set up afresh for each
// test, so a changed noThreshold does not carry over.
class NearestInstalledFace : public InstalledFonts {
protected:
    void SetUp() override {
        InstalledFonts::SetUp();
        ASSERT_TRUE(PanoseInstallDefaultDatabase(panose_test::data_folder().c_str()));
        ASSERT_EQ(LoadPanoseDatabase(), 0);
        ASSERT_GT(PanoseMatchInit(&context_, sizeof context_), 0);
    }

    // Looks up the missing font's number and searches the faces for the one closest to it. The
    // list must not be empty. The index starts at 0, so callers that care whether anything matched
    // must check the distance against kPanoseNoMatch. The returned pointer goes into the caller's
    // vector and dies with any change to it.
    const Face *nearest(const std::vector<Face> &faces, const char *missing, uint16_t *distance) {
        PanoseNumber target;
        EXPECT_EQ(PanoseLookupByName(missing, target.data()), 1) << missing;
        uint16_t index = 0;
        PanoseBestMatches(&context_, &index, distance, target.data(), 1, &faces,
                          uint16_t(faces.size()), face_number, target[0], 0);
        return &faces[index];
    }

    PanoseMatchContext context_;
};

const Missing kMissing[] = {
    {"Arial", Design::Sans},
    {"Times New Roman", Design::Serif},
    {"Courier New", Design::Monospace},
    {"Helvetica-Bold", Design::Sans},
    {"Times New Roman-Italic", Design::Serif},
};

TEST_F(NearestInstalledFace, IsOfTheMissingFontsDesign) {
    auto faces = installed_faces();
    ASSERT_GE(faces.size(), 12u) << "Liberation and DejaVu are installed";
    for (const auto &m : kMissing) {
        uint16_t distance = 0;
        const Face *face = nearest(faces, m.name, &distance);
        EXPECT_NE(distance, kPanoseNoMatch) << m.name << " within the default tolerance";
        EXPECT_EQ(design_of(face->family), m.design) << m.name << " -> " << face->name;
    }
}

// Without the metric-compatible clones (which carry the very same numbers), the penalties alone
// must still tell the designs apart.
TEST_F(NearestInstalledFace, IsOfTheMissingFontsDesignAmongOtherDesignsToo) {
    auto faces = installed_faces();
    // rfind with position 0 can only match at the start, which makes it a prefix test: every
    // family not beginning with "DejaVu" is dropped.
    std::erase_if(faces, [](const Face &f) { return f.family.rfind("DejaVu", 0) != 0; });
    ASSERT_GE(faces.size(), 6u) << "DejaVu Sans, Serif and Sans Mono are installed";
    // Lifts the tolerance, so the best of the remaining faces is returned even when it lies far
    // from the target.
    context_.noThreshold = 1;
    for (const auto &m : kMissing) {
        uint16_t distance = 0;
        const Face *face = nearest(faces, m.name, &distance);
        EXPECT_NE(distance, kPanoseNoMatch) << m.name;
        EXPECT_EQ(design_of(face->family), m.design) << m.name << " -> " << face->name;
    }
}

TEST_F(NearestInstalledFace, KeepsTheStyleOfTheMissingFont) {
    auto faces = installed_faces();
    // With a single family left, only weight and slope can decide which face is nearest.
    std::erase_if(faces, [](const Face &f) { return f.family != "DejaVu Serif"; });
    context_.noThreshold = 1;
    uint16_t distance = 0;
    EXPECT_EQ(nearest(faces, "Times New Roman-Bold", &distance)->name, "DejaVu Serif-Bold");
    EXPECT_EQ(nearest(faces, "Times New Roman-Italic", &distance)->name, "DejaVu Serif-Italic");
    // The missing name has no suffix, while the enumerated upright face of regular weight is
    // called "-Normal".
    EXPECT_EQ(nearest(faces, "Times New Roman", &distance)->name, "DejaVu Serif-Normal");
}

} // namespace
