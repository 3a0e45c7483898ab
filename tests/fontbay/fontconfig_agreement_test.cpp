// Agreement with fontconfig on the installed set: every family that a configuration file
// fontconfig loaded gives a generic default (serif, sans-serif, monospace, cursive) and that this
// machine lacks maps, upright and bold, to an installed face of that class where one exists.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "font_manager_fixture.h"
#include "fontbay/face_lookup.h"
#include "tests/fontbay/panose/panose_kinds.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// fontconfig's generic names and the PANOSE kinds they stand for.
const std::map<std::string, std::string> kGenericKinds = {
    {"serif", "serif"}, {"sans-serif", "sans"}, {"monospace", "monospace"}, {"cursive", "script"}};

std::vector<std::string> loaded_config_files() {
    std::vector<std::string> files;
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return files;
    FcStrList *list = FcConfigGetConfigFiles(config);
    while (FcChar8 *file = FcStrListNext(list))
        files.push_back(reinterpret_cast<const char *>(file));
    FcStrListDone(list);
    FcConfigDestroy(config);
    return files;
}

// Family -> generic, from every <alias> whose family gets a <default> generic.
std::map<std::string, std::string> classed_families(const std::vector<std::string> &files) {
    // The lazy [\s\S]*? crosses line breaks and stops at the first closing tag, so neighbouring
    // aliases don't merge.
    const std::regex alias(R"(<alias[^>]*>([\s\S]*?)</alias>)");
    // Anchored to the start of the alias: otherwise a family inside a prefer or default block
    // could be taken for the alias's own.
    const std::regex head(R"(^\s*<family>([^<]+)</family>)");
    const std::regex fallback(R"(<default>\s*<family>([^<]+)</family>)");
    std::map<std::string, std::string> classed;
    for (const auto &file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator a(body.begin(), body.end(), alias), end; a != end; ++a) {
            // Kept in a named string because h and d hold iterators into it.
            const std::string inner = (*a)[1];
            std::smatch h, d;
            if (!std::regex_search(inner, h, head) || !std::regex_search(inner, d, fallback))
                continue;
            // Generics outside the table are dropped, which lets the test call at() on it without
            // a throw. emplace keeps the first entry, so a family classed by several files has the
            // class from the file listed first.
            if (kGenericKinds.count(d[1]))
                classed.emplace(h[1], d[1]);
        }
    }
    return classed;
}

bool face_fits(FMFontId id, FMStyleWord style, const std::string &kind) {
    BYTE number[10];
    // The order matters: the ten bytes start uninitialised and are looked at only once the call
    // has reported success.
    return XFMGetPanoseNumber(id, style, number) &&
           panose_test::fits_kind(kind, std::to_array(number));
}

// Whether an installed face of the kind exists in the charset (symbol faces never count).
bool installed_face_of(const std::string &kind) {
    bool found = false;
    FMForEachFace([&](FMFontId id, PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
        if (face.charset == ANSI_CHARSET && !typeface.is_document() &&
            !(face.flags & kFaceSymbol) && face.state == kFaceAvailable)
            found = face_fits(id, lowest_bit(FMStyleWord(face.styleMask) & kStyleBits), kind);
        // Answering false ends the walk at the first face that fits, which also keeps a later face
        // from overwriting found.
        return !found;
    });
    return found;
}

class FontconfigAgreement : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        // Has to precede the initialisation, which builds the catalogue from the fonts present at
        // that moment.
        tvx::testing::use_fontconfig(true);
        ASSERT_EQ(XFMInitFontManager(), 1);
    }
};

TEST_F(FontconfigAgreement, MissingFamiliesMapToAFaceOfTheirGenericClass) {
    const auto files = loaded_config_files();
    bool latin = false;
    for (const auto &f : files)
        latin = latin || f.ends_with("/45-latin.conf");
    ASSERT_TRUE(latin) << "fontconfig loads 45-latin.conf";
    const auto classed = classed_families(files);
    ASSERT_FALSE(classed.empty());

    // Worked out once per kind. A class without an installed face can't be satisfied, so its
    // families are skipped below.
    std::map<std::string, bool> kindInstalled;
    for (const auto &[generic, kind] : kGenericKinds)
        kindInstalled[kind] = installed_face_of(kind);

    std::string misses;
    int asked = 0;
    for (const auto &[family, generic] : classed) {
        const std::string &kind = kGenericKinds.at(generic);
        const bool installed = FMFindFontId(family.c_str(), ANSI_CHARSET) != kNoFont ||
                               FMFindFontId(family.c_str(), SYMBOL_CHARSET) != kNoFont;
        if (!kindInstalled[kind] || installed)
            continue;
        const FMStyleWord bold = kBold;
        // Null asks for upright, the second pass for bold. The cast gives both elements one type,
        // which the braced list needs.
        for (const FMStyleWord *style : {static_cast<const FMStyleWord *>(nullptr), &bold}) {
            FMFontId id = kNoFont;
            FMStyleWord mapped = 0;
            ++asked;
            if (!XFMMapFont(family.c_str(), ANSI_CHARSET, style, nullptr, &id, &mapped, 0)) {
                misses += "\n  " + family + ": not mapped";
                continue;
            }
            // A mapping may come back without style bits; the face is then judged as regular.
            FMStyleWord faceStyle = mapped & kStyleBits ? mapped : kRegular;
            FMNearestAvailableStyle(id, &faceStyle); // the style the face itself offers
            if (!face_fits(id, faceStyle, kind)) {
                FMFaceInfo info;
                FMFillFaceInfo(id, &info);
                misses += "\n  " + family + (style ? " Bold" : "") + " (" + generic + ") -> " +
                          info.typefaceName;
            }
        }
    }
    // If every family were installed or skipped, the list of misses would be empty too; this keeps
    // such a run from passing.
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(misses.empty()) << "families mapped to a face of another class:" << misses;
}

} // namespace
