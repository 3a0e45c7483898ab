// The rows of the default "panose.dat" for families the machine lacks: each number has the
// family and serif-style digits (the proportion for a monospaced face) of the kind its note
// gives, the file holds exactly those rows, and none shadows a name the built-in database files.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/default_database.h"
#include "tests/fontbay/panose/panose_kinds.h"

namespace {

struct NotedRow {
    std::string name;
    PanoseNumber number;
    std::string kind;
};

// Reads the rows from the source text, since the kind in the trailing note does not survive
// compilation. A line that fails the pattern is reported and left out while the rest are still
// read. A file that cannot be opened gives an empty list, which the row count in the first test
// catches.
std::vector<NotedRow> noted_rows() {
    std::ifstream in(std::string(TVX_PANOSE_DATA_DIR) + "/missing_fonts.inc");
    // Groups 1 to 3 are the name, the digits and the kind. The fourth, the source, only has to be
    // there. A row looks like {"Foo-Bold", {2, 11, 8, 3, 2, 2, 2, 2, 2, 4}}, // sans; note.
    const std::regex row(R"re(^\{"([^"]+)", \{([0-9, ]+)\}\}, // (\w+); (.*)$)re");
    std::vector<NotedRow> rows;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.rfind("//", 0) == 0)
            continue;
        EXPECT_TRUE(std::regex_match(line, m, row)) << "a row with a kind and a source: " << line;
        if (m.empty())
            continue;
        NotedRow r{m[1], {}, m[3]};
        std::stringstream digits(m[2]);
        // After the last digit the comma read fails, which does no harm because the loop is over.
        // A row with too few digits leaves the stream failed, so the remaining digits become 0.
        for (auto &d : r.number) {
            int value = 0;
            char comma;
            digits >> value;
            digits >> comma;
            d = uint8_t(value);
        }
        rows.push_back(r);
    }
    return rows;
}

TEST(MissingFonts, EveryRowHasTheDigitsOfItsKind) {
    const auto rows = noted_rows();
    ASSERT_GE(rows.size(), 400u) << "at least 100 families in four styles";
    std::set<std::string> kinds;
    for (const auto &r : rows) {
        EXPECT_TRUE(panose_test::fits_kind(r.kind, r.number)) << r.name << " is noted " << r.kind;
        kinds.insert(r.kind);
    }
    // Comparing the whole set catches a misspelt kind as well as a kind that has lost its last
    // row.
    EXPECT_EQ(kinds, (std::set<std::string>{"monospace", "sans", "script", "serif", "symbol"}));
}

TEST(MissingFonts, EveryFamilyHasItsFourStylesInTheDefaultFile) {
    const auto rows = noted_rows();
    std::set<std::string> names;
    for (const auto &r : rows)
        names.insert(r.name);
    auto builtin = PanoseBuiltinDatabase::open(PanoseBuiltinDatabaseBytes());
    ASSERT_TRUE(builtin);
    for (const auto &r : rows) {
        // A hyphen marks a row that is itself a style, so only plain family names are expanded
        // into the three others.
        if (r.name.find('-') != std::string::npos)
            continue;
        for (const char *suffix : {"-Bold", "-Italic", "-BoldItalic"})
            EXPECT_TRUE(names.count(r.name + suffix) || builtin->find(r.name + suffix))
                << r.name << suffix << " is filed here or by the built-in database";
    }
    const auto defaults = PanoseDefaultDatabaseRows();
    for (const auto &r : rows) {
        bool filed = false;
        // Name and digits must match exactly and in the same row, with no normalising of the name.
        for (const auto &d : defaults)
            filed = filed || (d.name == r.name && d.number == r.number);
        EXPECT_TRUE(filed) << r.name << " is compiled into the default file as noted";
    }
}

TEST(MissingFonts, NoRowShadowsANameTheBuiltInDatabaseFiles) {
    auto builtin = PanoseBuiltinDatabase::open(PanoseBuiltinDatabaseBytes());
    ASSERT_TRUE(builtin);
    for (const auto &r : noted_rows())
        EXPECT_EQ(builtin->find(r.name), std::nullopt) << r.name;
}

} // namespace
