// Font enumeration into the catalogue on generated fonts and on the installed set: families per
// character set with their script names and styles, symbol fonts, and every family GDI lists.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "font_manager_fixture.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_enumeration.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

class Enumeration : public FontManagerTest {};

// Each character set of a font becomes a family of its own under the same name. Tvx Sans enters
// three times, Tvx Symbols and Tvx Light once each, which gives the five families counted at the
// end, while the catalogue holds only three typefaces.
TEST_F(Enumeration, FamiliesEnterPerCharsetWithTheirScriptAndStyles) {
    install_family("SANS", u"Tvx Sans", 1 | 4 | 8);
    install("SYM.TTF", {u"Tvx Symbols", u"Regular", 400, 0x40, 0, true});
    install("LIGHT.TTF", {u"Tvx Light", u"Regular", 300, 0x40});
    ASSERT_EQ(XFMInitFontManager(), 1);

    struct Expected {
        BYTE charset;
        const char *script;
    };
    for (Expected e : {Expected{0, "Western"}, Expected{204, "Cyrillic"}, Expected{161, "Greek"}}) {
        FMFaceInfo info;
        ASSERT_EQ(FMFillFaceInfo(FMFindFontId("Tvx Sans", e.charset), &info), 1) << e.script;
        EXPECT_STREQ(info.faceName, e.script);
        EXPECT_EQ(info.styleMask, 0x40 | 0x80 | 0x1000);
        EXPECT_EQ(info.kind, kKindGdi);
        EXPECT_EQ(info.flags, FM_FACE_NONSYMBOL | FM_FACE_AVAILABLE | FM_FACE_PERMANENT);
        EXPECT_EQ(info.pitchAndFamily & 0xF0, FF_SWISS); // the generated OS/2 class: sans serif
    }
    FMFaceInfo symbol;
    ASSERT_EQ(FMFillFaceInfo(FMFindFontId("Tvx Symbols", SYMBOL_CHARSET), &symbol), 1);
    // A symbol face carries both bits, so FM_FACE_NONSYMBOL alone does not tell a text face from a
    // symbol one.
    EXPECT_EQ(symbol.flags & (FM_FACE_SYMBOL | FM_FACE_NONSYMBOL),
              FM_FACE_SYMBOL | FM_FACE_NONSYMBOL);
    // A symbol font is found under SYMBOL_CHARSET only; the lookup with charset 0 misses and does
    // not fall back to it.
    EXPECT_EQ(FMFindFontId("Tvx Symbols", 0), kNoFont);
    int mask = 0;
    XFMGetTypefaceStyles(FMFindFontId("Tvx Light", 0), &mask);
    EXPECT_EQ(mask, 0x10);
    EXPECT_EQ(FMFontCatalogue::the().size(), 3);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 5);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 1);
}

// The manager is not initialised here, so the catalogue holds just what the call for one name
// brings in; that is why Tvx Sans, though installed, is not found.
TEST_F(Enumeration, OneFamilyIsEnumeratedByName) {
    install_family("SANS", u"Tvx Sans");
    install("OTHER.TTF", {u"Tvx Other"});
    EXPECT_EQ(FMEnumerateFamily("Tvx Other"), 1);
    EXPECT_GT(FMFindFontId("Tvx Other", 0), 0);
    EXPECT_EQ(FMFindFontId("Tvx Sans", 0), kNoFont);
    // The result tells that the enumeration ran, not that a face was entered: an unknown name
    // still gives 1, a null one gives 0.
    EXPECT_EQ(FMEnumerateFamily("Tvx Missing"), 1);
    EXPECT_EQ(FMEnumerateFamily(nullptr), 0);
    EXPECT_EQ(FMEnumerateFonts(nullptr, 1, 1, 0, 0), 0);
}

// GDI calls this for each style of a family, and the set folds the styles into one entry per name
// and charset. The buffer is one byte longer than the face name field, so the copy stays
// terminated. Returning 1 keeps the enumeration going.
int CALLBACK list_family(const LOGFONTA *lf, const TEXTMETRICA *, DWORD type, LPARAM param) {
    if (type & TRUETYPE_FONTTYPE) {
        char name[LF_FACESIZE + 1] = {};
        std::memcpy(name, lf->lfFaceName, LF_FACESIZE);
        reinterpret_cast<std::set<std::pair<std::string, int>> *>(param)->insert(
            {name, lf->lfCharSet});
    }
    return 1;
}

class InstalledSet : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        // Initialisations are counted, so one shutdown is made per count still open, before the
        // platform is torn down.
        while (FMGlobals::the().referenceCount > 0)
            XFMShutdownFontManager();
        PlatformTest::TearDown();
    }
};

TEST_F(InstalledSet, EveryFamilyEnumeratesForEachOfItsCodePageCharsets) {
    std::set<std::pair<std::string, int>> listed;
    LPCGIDC screen = CgiGetDC(NULL);
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(screen->hdc, &all, list_family, reinterpret_cast<LPARAM>(&listed), 0);
    CgiReleaseDC(NULL, screen);
    ASSERT_FALSE(listed.empty()) << "no TrueType fonts installed";

    ASSERT_EQ(XFMInitFontManager(), 1);
    for (const auto &[name, charset] : listed) {
        FMFontId id = FMFindFontId(name.c_str(), BYTE(charset));
        ASSERT_GT(id, 0) << name << " " << charset;
        PHYSTYPEFACE *typeface = nullptr;
        PHYSFACEDATA *face = FMFaceFromId(id, &typeface);
        EXPECT_NE(face->styleMask & 0x3FFFF, 0) << name;
        EXPECT_EQ(face->state, kFaceAvailable) << name;
        EXPECT_EQ(typeface->kind, kKindGdi) << name;
    }
    // Nothing that GDI does not list.
    int faces = 0;
    // The loop above found each listed pair in the catalogue; membership here and equal counts
    // show that the catalogue holds nothing more and no pair twice.
    FMForEachFace([&](FMFontId, PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
        ++faces;
        EXPECT_TRUE(listed.count({typeface.name, face.charset})) << typeface.name;
        return true;
    });
    EXPECT_EQ(size_t(faces), listed.size());
    EXPECT_GT(FMFindFontId("DejaVu Sans", 0), 0);
}

} // namespace
