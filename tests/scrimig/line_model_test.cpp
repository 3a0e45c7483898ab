// Taking a script line apart and finding its command-table row.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "scrimig/memory_converter.h"

namespace scrimig {
namespace {

class LineModel : public ::testing::Test {
protected:
    // Used here without ConvertLines: SplitLine and LookupCommand leave the split line in the
    // converter, and GetPrefix, GetCommand, Arg and GetArgRange read from that last split.
    MemoryConverter changes;
};

TEST_F(LineModel, SplitsPrefixCommandAndArguments) {
    changes.SplitLine("\t  .FileNew 1,2 ,  3 ", ".FileNew");
    EXPECT_EQ(changes.GetPrefix(), "\t  ");
    EXPECT_EQ(changes.GetCommand(), ".FileNew");
    EXPECT_EQ(changes.GetLine(), "\t  .FileNew 1,2 ,  3 ");
    ASSERT_EQ(changes.ArgumentCount(), 3);
    EXPECT_EQ(changes.Arg(1), "1");
    EXPECT_EQ(changes.Arg(2), "2");
    EXPECT_EQ(changes.Arg(3), "3 "); // the last argument keeps the trailing text
    // Index 0 stands for the text from the end of the command to the first argument, so a range
    // from 0 keeps the leading blank. Ranges give the text as written, blanks and commas included,
    // while Arg(2) drops the blank before the comma.
    EXPECT_EQ(changes.GetArgRange(0, 0), " ");
    EXPECT_EQ(changes.GetArgRange(0, 2), " 1,2");
    EXPECT_EQ(changes.GetArgRange(2, 3), "2 ,  3 ");
}

TEST_F(LineModel, EmptyArgumentIsNotCounted) {
    changes.SplitLine(".X a, , b", ".X");
    // The count decides which table row fits, so a line with an empty argument is looked up as one
    // with fewer arguments.
    ASSERT_EQ(changes.ArgumentCount(), 2);
    EXPECT_EQ(changes.Arg(1), "a,"); // the backward scan stops at the first comma
    EXPECT_EQ(changes.Arg(2), "b");
}

TEST_F(LineModel, HighBytesAndControlCharactersAreBlanks) {
    // The blank behind \xFF also ends the hex escape; without it the compiler would read \xFF6.
    changes.SplitLine(".X\xA0\x01 5,\xFF 6", ".X");
    ASSERT_EQ(changes.ArgumentCount(), 2);
    EXPECT_EQ(changes.Arg(1), "5");
    EXPECT_EQ(changes.Arg(2), "6");
}

TEST_F(LineModel, ContinuationsFoldIntoOneSpace) {
    // In the first case the pair of backslashes, the newline and the indent behind it become one
    // blank, which follows the one after the comma: 1, then two blanks, then 2. A single backslash
    // is ordinary text.
    struct Case {
        const char *line;
        const char *arguments;
        int count;
    } cases[] = {
        {".X 1, \\\\\n   2", " 1,  2", 2},
        {".X 1, 2 \\\\   ", " 1, 2 ", 2},
        {".X 1,\\\\\n\\\\\n 2", " 1,  2", 2}, // each pair of a run gives its space
        {".X a\\b", " a\\b", 1},
    };
    for (const Case &c : cases) {
        changes.SplitLine(c.line, ".X");
        EXPECT_EQ(changes.GetArgRange(0, changes.ArgumentCount()), c.arguments) << c.line;
        EXPECT_EQ(changes.ArgumentCount(), c.count) << c.line;
    }
}

TEST_F(LineModel, ManyArgumentsAreAllKept) {
    std::string line = ".ObjectFeather 1";
    for (int k = 2; k <= 40; ++k)
        line += ", " + std::to_string(k);
    // No table row asks for more than 30 arguments, so 40 can only fit a row with count -1, which
    // takes any number.
    const CommandRule *rule = changes.LookupCommand(line);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(changes.ArgumentCount(), 40);
    EXPECT_EQ(changes.Arg(33), "33");
    EXPECT_EQ(changes.Arg(40), "40");
}

TEST_F(LineModel, RangesOutsideTheArgumentsAreReportedAndSkipTheLine) {
    changes.SplitLine(".X 1, 2", ".X");
    // In turn: the end past the last argument, both ends past it, the end before the start, and a
    // negative number on either side.
    const std::pair<int, int> ranges[] = {{0, 3}, {3, 3}, {2, 1}, {-1, 1}, {1, -1}};
    for (auto [first, last] : ranges) {
        // No conversion runs here to clear the list, so reports add up and each range is checked
        // for exactly one more.
        size_t before = changes.Reports().size();
        try {
            changes.GetArgRange(first, last);
            ADD_FAILURE() << first << ".." << last << " did not throw";
        } catch (Exp level) {
            EXPECT_EQ(level, SkipLine);
        }
        ASSERT_EQ(changes.Reports().size(), before + 1);
        EXPECT_EQ(changes.Reports().back().kind, ReportKind::Error);
        EXPECT_EQ(changes.Reports().back().messageId, msg::ArgumentOutOfBounds);
    }
}

TEST_F(LineModel, NoArgumentsGiveTheWholeArgumentText) {
    changes.SplitLine(".ObjectNew   ", ".ObjectNew");
    EXPECT_EQ(changes.ArgumentCount(), 0);
    EXPECT_EQ(changes.GetArgRange(0, 0), "   ");
}

// The count is the expected number of arguments and is compared when a row is named; for a null
// row it is not looked at.
struct LookupCase {
    const char *line;
    const char *row; // null: no rule
    int count;
};

TEST_F(LineModel, LookupTakesFirstRowFittingNameAndCount) {
    const LookupCase cases[] = {
        {"  .FileNew 1, 2", nullptr, 2}, // row needs 16 arguments
        {".FileNex 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16", nullptr, 0},
        {".GradientTool 1, 2, 3, 4, 5, 6, 7, 8", ".Gradient", 8}, // split after ".Gradient"
        {".GradientTool 1, 2, 3", ".GradientTool", 3},
        {".ImageConvertPaletted 1, 2", ".ImageConvertPaletted", 2},
        {".ImageConvertDuotone 1, 2, 3, 4, 5, 6, 7, 8", ".ImageConvert", 8},
        {".objectdelete", nullptr, 0},     // names are case-sensitive
        {"x = .ObjectDelete", nullptr, 0}, // the name must start the line
        {"\t.ObjectDelete", ".ObjectDelete", 0},
        {"REM Updated to Orvane 10 format by CScrimig 9.0", kMarkerName.data(), 1},
        {"REM Updated to Orvane 10 format by CScrimig", nullptr, 0},
    };
    for (const LookupCase &c : cases) {
        const CommandRule *rule = changes.LookupCommand(c.line);
        if (!c.row) {
            EXPECT_EQ(rule, nullptr) << c.line;
            continue;
        }
        ASSERT_NE(rule, nullptr) << c.line;
        EXPECT_STREQ(rule->name, c.row) << c.line;
        EXPECT_EQ(changes.ArgumentCount(), c.count) << c.line;
        EXPECT_EQ(changes.GetCommand(), c.row);
    }
}

TEST_F(LineModel, LongerNameSplitsAfterTheRowName) {
    // The split is made after .Gradient, so the rest of the longer name ends up in the first
    // argument.
    const CommandRule *rule = changes.LookupCommand(".GradientTool 1, 2, 3, 4, 5, 6, 7, 8");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(changes.Arg(1), "Tool 1");
}

TEST_F(LineModel, ALineNoRowFitsByNameKeepsTheLastSplit) {
    // A null result does not leave the converter empty: the first line matched a name and was
    // split before its count failed, and the three after it were not split at all. The parts of a
    // line may be read only after a row was found.
    EXPECT_EQ(changes.LookupCommand("\t.FileNew 1, 2"), nullptr); // fits by name, not by count
    EXPECT_EQ(changes.LookupCommand("x = .FileNew 1"), nullptr);
    EXPECT_EQ(changes.LookupCommand(".F"), nullptr);
    EXPECT_EQ(changes.LookupCommand(""), nullptr);
    EXPECT_EQ(changes.GetLine(), "\t.FileNew 1, 2");
    EXPECT_EQ(changes.GetPrefix(), "\t");
    EXPECT_EQ(changes.ArgumentCount(), 2);
}

// The first row in table order whose name starts the statement and whose count fits once the
// line is split after that name: the rule of the table, walked row by row.
const CommandRule *RowByWalkingTheTable(std::string_view line) {
    // A splitter of its own keeps the walk from overwriting the split that the test reads from its
    // fixture afterwards.
    MemoryConverter splitter;
    std::string_view statement = line.substr(FirstNonBlank(line));
    for (const CommandRule *row = Orvane89Changes::CommandTable; row->name; ++row) {
        if (!statement.starts_with(row->name))
            continue;
        splitter.SplitLine(line, row->name);
        if (row->count == -1 || row->count == splitter.ArgumentCount())
            return row;
    }
    return nullptr;
}

TEST_F(LineModel, LookupFindsTheRowTheTableWalkFinds) {
    // Each name with every count up to 30, as it stands, longer, cut short and in lower case.
    std::vector<std::string> lines;
    for (const CommandRule *row = Orvane89Changes::CommandTable; row->name; ++row) {
        const std::string name = row->name;
        std::string lower = name;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string &variant :
             {name, name + "Tool", name + "s", name.substr(0, name.size() - 1), lower}) {
            std::string arguments;
            for (int count = 0; count <= 30; ++count) {
                // The line is stored before the next argument is added, so count is the number of
                // arguments written: 0 gives the bare name, 2 gives the name with 1, 2.
                lines.push_back("\t" + variant + arguments);
                arguments += (count == 0 ? " " : ", ") + std::to_string(count + 1);
            }
        }
    }
    for (const std::string &line : lines) {
        const CommandRule *expected = RowByWalkingTheTable(line);
        const CommandRule *found = changes.LookupCommand(line);
        EXPECT_EQ(found, expected) << line << " found " << (found ? found->name : "none")
                                   << ", the table walk " << (expected ? expected->name : "none");
        if (expected) {
            EXPECT_EQ(changes.GetCommand(), expected->name) << line;
        }
    }
}

TEST(CommandTable, HasNinetyOneRowsAndEndRow) {
    int rows = 0;
    for (const CommandRule *row = Orvane89Changes::CommandTable; row->name; ++row, ++rows) {
        // The lookup test above tries counts up to 30, so a row above that would escape it.
        EXPECT_TRUE(row->count >= -1 && row->count <= 30) << row->name;
        EXPECT_EQ(row->reserved[0], 0);
        EXPECT_NE(row->rule, nullptr) << row->name;
    }
    EXPECT_EQ(rows, 91);
}

// A longer name must stand before a row whose name is its prefix with the same count, or that
// row would take its lines.
TEST(CommandTable, NoRowIsHiddenByAnEarlierPrefix) {
    const CommandRule *table = Orvane89Changes::CommandTable;
    for (int i = 0; table[i].name; ++i)
        for (int j = 0; j < i; ++j) {
            std::string_view later = table[i].name;
            // An earlier .X with count 2 hides a later .XY with count 2 but not one with 3, as the
            // lookup goes on when the count differs; with count -1 it would hide both. The size
            // check lets rows with the same name through.
            bool hidden = later.starts_with(table[j].name) &&
                          (table[j].count == -1 || table[j].count == table[i].count) &&
                          std::string_view(table[j].name).size() < later.size();
            EXPECT_FALSE(hidden) << table[i].name << " hidden by " << table[j].name;
        }
}

} // namespace
} // namespace scrimig
