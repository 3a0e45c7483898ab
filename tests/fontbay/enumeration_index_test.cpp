// An enumeration pass's name index: records of one pass join the typefaces of their name,
// device flag and kind exactly as the walk over the catalogue finds them, also when the
// catalogue changes behind the index's back during the pass, and for nested passes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

class EnumerationIndex : public CatalogueTest {};

// What one step of a pass does, and how many typefaces the catalogue holds after it.
struct Step {
    const char *what;
    EnumeratedFace face;
    int typefaces;
};

// The same records with the index and with the walk give the same catalogue.
std::vector<std::string> names_after(const std::vector<Step> &steps, bool indexed) {
    FMResetCatalogue();
    std::vector<std::string> names;
    {
        std::optional<FMEnumerationIndex> index;
        if (indexed)
            index.emplace();
        for (const Step &step : steps) {
            EXPECT_EQ(add_face(step.face), 1) << step.what;
            EXPECT_EQ(FMFontCatalogue::the().size(), step.typefaces) << step.what;
        }
    }
    FMFontCatalogue::the().for_each_typeface([&](int, const PHYSTYPEFACE &t) {
        names.push_back(std::string(t.name) + "/" + std::to_string(t.kind) + "/" +
                        std::to_string(t.flags) + "/" + std::to_string(t.faces.GetCount()));
        return true;
    });
    return names;
}

TEST_F(EnumerationIndex, RecordsJoinTheTypefacesTheWalkWouldFind) {
    const std::string longName(40, 'L');
    const std::vector<Step> steps = {
        {"a new family", {.name = "Alpha"}, 1},
        {"its second charset", {.name = "Alpha", .charset = 238}, 1},
        {"another family", {.name = "Beta"}, 2},
        {"the same name as a device font", {.name = "Alpha", .device = true}, 3},
        {"the same name through the type manager", {.name = "Alpha", .kind = kKindAtm}, 4},
        {"the device font again", {.name = "Alpha", .charset = 161, .device = true}, 4},
        {"a name longer than 31 characters", {.name = longName}, 5},
        {"the same name cut differently", {.name = longName + "X"}, 5},
        {"a name that differs in case", {.name = "alpha"}, 6},
    };
    EXPECT_EQ(names_after(steps, true), names_after(steps, false));
}

TEST_F(EnumerationIndex, AChangeBehindItsBackSendsRecordsBackToTheWalk) {
    FMEnumerationIndex index;
    ASSERT_EQ(add_face({.name = "Gamma"}), 1);
    auto &catalogue = FMFontCatalogue::the();
    catalogue.typefaces.InsertAt(0, new PHYSTYPEFACE); // an empty family before it
    ASSERT_EQ(add_face({.name = "Gamma", .charset = 238}), 1);
    ASSERT_EQ(catalogue.size(), 2);
    EXPECT_EQ(catalogue.typeface(2)->faces.GetCount(), 2);
    EXPECT_EQ(id_of("Gamma", 238), make_font_id(2, 238));
}

TEST_F(EnumerationIndex, ANestedPassLeavesTheOuterOneCorrect) {
    FMEnumerationIndex outer;
    ASSERT_EQ(add_face({.name = "Delta"}), 1);
    {
        FMEnumerationIndex inner;
        ASSERT_EQ(add_face({.name = "Epsilon"}), 1);
        ASSERT_EQ(add_face({.name = "Delta", .charset = 238}), 1);
    }
    ASSERT_EQ(add_face({.name = "Epsilon", .charset = 238}), 1);
    ASSERT_EQ(add_face({.name = "Zeta"}), 1);
    auto &catalogue = FMFontCatalogue::the();
    ASSERT_EQ(catalogue.size(), 3);
    EXPECT_EQ(catalogue.typeface(1)->faces.GetCount(), 2);
    EXPECT_EQ(catalogue.typeface(2)->faces.GetCount(), 2);
    EXPECT_EQ(catalogue.typeface(3)->faces.GetCount(), 1);
}

} // namespace
