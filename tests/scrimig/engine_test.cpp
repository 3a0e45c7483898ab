// The per-line engine over whole scripts: the release-10 marker, ProgID replacement, the
// held fountain fill, the gradient capture, lines a rule cannot convert, the bound on what
// one text line may write and the line numbers of the reports.
#include <gtest/gtest.h>

#include <ostream>

#include "rule_cases.h"
#include "scrimig/memory_converter.h"

namespace scrimig::testing {
namespace {

using Lines = std::vector<std::string>;

// A report as the log shows it: its kind, its message and the line number it carries.
struct Entry {
    ReportKind kind;
    int messageId;
    int lineNumber;

    bool operator==(const Entry &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Entry;
// without it a failing comparison would print the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Entry &entry) {
    return out << "{kind " << static_cast<int>(entry.kind) << ", id " << entry.messageId
               << ", line " << entry.lineNumber << "}";
}

constexpr ReportKind Info = ReportKind::Info;
constexpr ReportKind Error = ReportKind::Error;

const std::string kFill = ".ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8";

// The leading :: is needed because this code sits in scrimig::testing, where a bare testing::Test
// would be looked up in the enclosing namespace and not in GoogleTest.
class Engine : public ::testing::Test {
protected:
    // Reports() afterwards holds the reports of this call alone, so a test that converts several
    // scripts has to check them between the calls.
    Lines Convert(const Lines &lines) { return converter.ConvertLines(lines); }
    std::vector<int> ReportIds() const {
        std::vector<int> ids;
        for (const ReportRecord &r : converter.Reports())
            ids.push_back(r.messageId);
        return ids;
    }
    std::vector<Entry> ReportEntries() const {
        std::vector<Entry> entries;
        for (const ReportRecord &r : converter.Reports())
            entries.push_back({r.kind, r.messageId, r.lineNumber});
        return entries;
    }

    // GoogleTest builds a new fixture for each TEST_F, so tests do not see each other's state;
    // several Convert calls within one test do share this converter.
    MemoryConverter converter;
};

// The marker waits for the first line that is no REM line, whatever the case of REM. The cases run
// through one converter, so each also starts on what the case before it left behind.
TEST_F(Engine, MarkerGoesBeforeTheFirstStatement) {
    struct Case {
        Lines input;
        Lines expected;
    } cases[] = {
        {{"REM a", "rem b", ".Foo"}, {"REM a", "rem b", kMarker, ".Foo"}},
        {{"REM a", "Remark"}, {"REM a", "Remark"}},            // REM lines only: no marker
        {{"  REM a", "", "x"}, {"  REM a", kMarker, "", "x"}}, // an empty line is a statement
        {{"\t "}, {kMarker, "\t "}},
        {{"Remove x", "y"}, {"Remove x", kMarker, "y"}}, // a word starting with REM waits
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Convert(c.input), c.expected);
}

TEST_F(Engine, PreviousMarkerIsReplacedAndReported) {
    Lines output = Convert({"REM Updated to Orvane 10 format by CScrimig 9.5", "REM note", "x"});
    EXPECT_EQ(output, (Lines{"REM note", kMarker, "x"}));
    ASSERT_EQ(converter.Reports().size(), 1u);
    EXPECT_EQ(converter.Reports()[0],
              (ReportRecord{ReportKind::Info, msg::PreviouslyConverted, 1, "9.5", "", ""}));
}

TEST_F(Engine, EachConversionReportsOnlyItsOwnLines) {
    // One converter, scripts with fewer reports each time: nothing of an earlier script's
    // reports may remain, in number or in text.
    Convert({"Set o = CreateObject(\"Orvane.Automation.9\")", ".ObjectFeather 2",
             ".ConvertColor 5, 255, 0, 0, 0, 7, m, a, b, c"});
    // One for the ProgId, one for .ObjectFeather and two for .ConvertColor.
    ASSERT_EQ(converter.Reports().size(), 4u);
    Convert({"REM Updated to Orvane 10 format by CScrimig 9.5", "x"});
    ASSERT_EQ(converter.Reports().size(), 1u);
    EXPECT_EQ(converter.Reports()[0],
              (ReportRecord{ReportKind::Info, msg::PreviouslyConverted, 1, "9.5", "", ""}));
    Convert({"x"});
    EXPECT_TRUE(converter.Reports().empty());
    Convert({".ObjectFeather 2"});
    ASSERT_EQ(converter.Reports().size(), 1u);
    EXPECT_EQ(converter.Reports()[0],
              (ReportRecord{ReportKind::Info, msg::FixedDefault, 2, ".ObjectFeather", "", ""}));
}

TEST_F(Engine, LowerCaseProgIdIsReplacedAndQuotedAsWritten) {
    Lines output = Convert({"Set o = CreateObject(\"orvane.automation.9\")"});
    EXPECT_EQ(output, (Lines{kMarker, "Set o = CreateObject(\"Orvane.Automation.10\")"}));
    ASSERT_EQ(converter.Reports().size(), 1u);
    EXPECT_EQ(converter.Reports()[0],
              (ReportRecord{ReportKind::Info, msg::Replaced, 1, "orvane.automation.9",
                            "Orvane.Automation.10", ""})); // reported before the marker
}

TEST_F(Engine, ProgIdAndRegistryPathOnOneLineAreBothReplaced) {
    Lines output = Convert({"REM x = \"Orvane.Automation.8\" & \"Software\\Tavix\\ORVANE\\8.0\""});
    EXPECT_EQ(output,
              (Lines{"REM x = \"Orvane.Automation.10\" & \"Software\\Tavix\\Orvane\\10.0\""}));
    ASSERT_EQ(converter.Reports().size(), 2u);
    EXPECT_EQ(converter.Reports()[0].first, "Orvane.Automation.8");
    EXPECT_EQ(converter.Reports()[1].first, "ORVANE\\8.0");
    EXPECT_EQ(converter.Reports()[1].second, "Orvane\\10.0");
}

TEST_F(Engine, ProgIdIsFoundAtAnyPlaceBehindLookalikes) {
    // Text that starts like a ProgId without being one, cut at every length so that the
    // ProgId falls at every place of the line.
    const std::string lookalikes = "or bR ORVAN brise OrvanE_ BRISEl";
    for (size_t cut = 0; cut <= lookalikes.size(); ++cut) {
        // With cut 8 the line is REM or bR ORoRvAnE.aUtOmAtIoN.9 end: when the match begun at OR
        // fails on the next letter, the search has to start anew at that letter, or the ProgId
        // would be missed. REM keeps the marker out of the output.
        const std::string before = "REM " + lookalikes.substr(0, cut);
        Lines output = Convert({before + "oRvAnE.aUtOmAtIoN.9 end"});
        EXPECT_EQ(output, (Lines{before + "Orvane.Automation.10 end"})) << cut;
        ASSERT_EQ(converter.Reports().size(), 1u) << cut;
        EXPECT_EQ(converter.Reports()[0].first, "oRvAnE.aUtOmAtIoN.9") << cut;
    }
}

TEST_F(Engine, OldTextIsReplacedAtEitherEndOfTheLine) {
    // Each old text starts the line or ends it, behind or before up to nine characters, so
    // that the dot or backslash after its host name falls at every place of an eight-byte
    // stretch and in the last few bytes of the line.
    const struct {
        const char *old;
        const char *replacement;
    } texts[] = {
        {"Orvane.Automation.7", "Orvane.Automation.10"},
        {"BRISEL.AUTOMATION.9", "Brisel.Automation.10"},
        {"orvane\\9.0", "Orvane\\10.0"},
    };
    for (const auto &t : texts)
        for (size_t pad = 0; pad <= 9; ++pad)
            for (bool atStart : {true, false}) {
                // The padding touches the old text with no blank between, as in
                // Orvane.Automation.7xx, which becomes Orvane.Automation.10xx; a match needs no
                // word boundary on either side. With pad 0 both values of atStart give the same
                // line.
                const std::string padding(pad, 'x');
                auto line = [&](const std::string &text) {
                    return atStart ? text + padding : padding + text;
                };
                SCOPED_TRACE(line(t.old));
                EXPECT_EQ(Convert({line(t.old)}), (Lines{kMarker, line(t.replacement)}));
                ASSERT_EQ(converter.Reports().size(), 1u);
                EXPECT_EQ(converter.Reports()[0].first, t.old);
            }
}

TEST_F(Engine, ProgIdBehindManyHostNamesIsReplaced) {
    std::string hosts;
    for (int i = 0; i < 12; ++i)
        hosts += i % 2 ? "Brisel " : "orvane ";
    Lines output = Convert({"REM " + hosts + "\"Brisel.Automation.8\" \"ORVANE\\7.0\""});
    EXPECT_EQ(output, (Lines{"REM " + hosts + "\"Brisel.Automation.10\" \"Orvane\\10.0\""}));
    ASSERT_EQ(converter.Reports().size(), 2u);
    EXPECT_EQ(converter.Reports()[0].first, "ORVANE\\7.0"); // the table's order
    EXPECT_EQ(converter.Reports()[1].first, "Brisel.Automation.8");
}

TEST_F(Engine, ReleaseFlagsFollowTheReplacedProgIds) {
    // The Bitmap7 line makes .ObjectNew gain its arguments, and the Drawing9 line makes
    // .SetPaperColor split into .StoreColor and a bare call. The two hold together: the Drawing9
    // line does not end the release-7 handling, while the Bitmap8 line does, so the last
    // .ObjectNew stays bare.
    Lines output = Convert({CreateObjectLine(Script::Bitmap7), CreateObjectLine(Script::Drawing9),
                            ".SetPaperColor 5, 0, 0, 255, 0", ".ObjectNew",
                            CreateObjectLine(Script::Bitmap8), ".ObjectNew"});
    EXPECT_EQ(output, (Lines{kMarker, "Set App = CreateObject(\"Brisel.Automation.10\")",
                             "Set App = CreateObject(\"Orvane.Automation.10\")",
                             ".StoreColor 5, 0, 0, 255, 0", ".SetPaperColor", // drawing program
                             ".ObjectNew \"Object\", 100, 0", ".EndObject",   // still release 7
                             "Set App = CreateObject(\"Brisel.Automation.10\")", ".ObjectNew",
                             ".EndObject"}));
}

// A replacement is reported as the line is read, before the marker or a released fill is
// written for it, so it carries the number of the first output line made for that input.
TEST_F(Engine, ReplacementsAreReportedBeforeTheMarkerAndAReleasedFill) {
    Lines output = Convert({"REM uses \"Orvane.Automation.7\"",
                            "Set App = CreateObject(\"Brisel.Automation.8\")", kFill,
                            ".SetFountainFillColor 0, 5, 255, 0, 0, 0", "k = \"ORVANE\\8.0\""});
    EXPECT_EQ(output,
              (Lines{"REM uses \"Orvane.Automation.10\"", kMarker,
                     "Set App = CreateObject(\"Brisel.Automation.10\")",
                     ".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0", kFill, "k = \"Orvane\\10.0\""}));
    EXPECT_EQ(ReportEntries(), (std::vector<Entry>{{Info, msg::Replaced, 1},
                                                   {Info, msg::Replaced, 2},
                                                   {Info, msg::Replaced, 5},
                                                   {Info, msg::CreatedCalls, 5}}));
}

TEST_F(Engine, HeldFillFollowsItsColourLines) {
    // The fill is held back so that the .StoreColor lines come out before it. Each colour line is
    // written at once with its first argument moved to the end: 100, 5, 0, 0, 255, 0 gives
    // .StoreColor 5, 0, 0, 255, 0, 0, 0, 0, 100. The next other line releases the fill with its
    // own indent.
    Lines output = Convert({"  " + kFill, ".SetFountainFillColor 0, 5, 255, 0, 0, 0",
                            ".SetFountainFillColor 100, 5, 0, 0, 255, 0",
                            "Set o = CreateObject(\"ORVANE.AUTOMATION.9\")"});
    EXPECT_EQ(output, (Lines{kMarker, ".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0",
                             ".StoreColor 5, 0, 0, 255, 0, 0, 0, 0, 100", "  " + kFill,
                             "Set o = CreateObject(\"Orvane.Automation.10\")"}));
    ASSERT_EQ(converter.Reports().size(), 2u);
    EXPECT_EQ(converter.Reports()[0].messageId, msg::Replaced); // reported before the fill
    EXPECT_EQ(converter.Reports()[0].lineNumber, 4);
    EXPECT_EQ(converter.Reports()[1], (ReportRecord{ReportKind::Info, msg::CreatedCalls, 4,
                                                    ".StoreColor", ".ApplyFountainFill", ""}));
}

TEST_F(Engine, HeldFillIsWrittenAtTheEndOfTheFile) {
    // No later line is there to release the fill, so the end of the file has to do it; otherwise
    // the fill would be lost.
    Lines output = Convert({kFill, ".SetFountainFillColor 0, 5, 255, 0, 0, 0"});
    EXPECT_EQ(output, (Lines{kMarker, ".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0", kFill}));
    EXPECT_EQ(ReportIds(), (std::vector<int>{msg::CreatedCalls}));
}

TEST_F(Engine, FillWithoutColourLinesStaysInPlace) {
    EXPECT_EQ(Convert({kFill, "x"}), (Lines{kMarker, kFill, "x"}));
    EXPECT_EQ(Convert({"x", kFill}), (Lines{kMarker, "x", kFill}));
    EXPECT_EQ(Convert({kFill, kFill + ", 9"}), (Lines{kMarker, kFill, kFill + ", 9"}));
    EXPECT_TRUE(converter.Reports().empty());
}

TEST_F(Engine, StoredFillColourDropsTheNextFill) {
    const std::string stored = ".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0";
    // The nine-argument .StoreColor line is itself taken out, and if a fill comes directly behind
    // it the fill goes too. In the second script y stands between them, so the .StoreColor line is
    // gone but the fill stays.
    EXPECT_EQ(Convert({stored, kFill, "x"}), (Lines{kMarker, "x"}));
    EXPECT_EQ(Convert({stored, "y", kFill, "z"}), (Lines{kMarker, "y", kFill, "z"}));
}

TEST_F(Engine, HeldStateDoesNotCarryIntoTheNextFile) {
    Convert({"  " + kFill, ".TextTool 1, 2, \"abc\"", ".GradientTool 1, 2, 3", "c1"});
    Lines output = Convert({".SetFountainFillColor 0, 5, 255, 0, 0, 0", "x",
                            ".TextSettings 400, FALSE, FALSE, 0, F, 12, x, 0, 1, y, z",
                            ".Gradient 1, 2, 3, 4, 5, 6, 7, 8"});
    // Anything carried over from the first script would show here: the indent or arguments of its
    // fill, .TextAppend lines for a, b and c, or c1 as a colour in the points, whose colour fields
    // are empty.
    Lines expected{kMarker,
                   ".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0",
                   ".ApplyFountainFill", // no fill was held in this file
                   "x",
                   ".TextSetting \"TSWeight\", \"0\"",
                   ".TextSetting \"TSUnderline\", \"0\"",
                   ".TextSetting \"Justify\", \"1\"",
                   ".TextSetting \"Font\", F",
                   ".TextSetting \"TypeSize\", \"12\"",
                   ".TextSetting \"InterCharSpacing\", \"0\"",
                   ".TextSetting \"InterLineSpacing\", \"10000\"",
                   ".TextRender",
                   ".GradientPoint 0, 3, 4, , 255",
                   ".GradientPoint 1, 5, 6, , 255",
                   ".Gradient 1, 50"};
    EXPECT_EQ(output, expected);
}

TEST_F(Engine, LinesAfterGradientToolAreCapturedAndConverted) {
    // The lines behind .GradientTool go two ways: they are converted into the output as usual, and
    // their text is kept as the colours of the later .Gradient. Its arguments 3 to 8 make three
    // pairs, so the points take the first three lines and c4 gives no point.
    Lines output = Convert({".GradientTool 1, 2, 3", ".SetOutlineColor 5, 255, 0, 0, 0", "c2",
                            "  .SetPaintColor", "c4", ".Gradient 1, 2, 3, 4, 5, 6, 7, 8"});
    Lines expected{kMarker,
                   ".GradientTool 1, 2, 3, 2",
                   ".StoreColor 5, 255, 0, 0, 0",
                   ".SetOutlineColor",
                   "c2",
                   "  .SetPaintColor",
                   "c4",
                   ".GradientPoint 0, 3, 4,  5, 255, 0, 0, 0, 255", // arguments, not the command
                   ".GradientPoint 1, 5, 6, c2, 255",
                   ".GradientPoint 2, 7, 8, , 255", // a colour line without arguments
                   ".Gradient 1, 50"};
    EXPECT_EQ(output, expected);
}

TEST_F(Engine, LineARuleCannotConvertKeepsItsText) {
    // Failing is per line: the first line is written back as it was read, with an Error report,
    // and the converter goes on, so .ObjectSkew still gets its .EndObject and its own report.
    Lines output = Convert({".ObjectDropShadow 1, 3", ".ObjectSkew 1, 2", "x"});
    EXPECT_EQ(output,
              (Lines{kMarker, ".ObjectDropShadow 1, 3", ".ObjectSkew 1, 2", ".EndObject", "x"}));
    ASSERT_EQ(converter.Reports().size(), 2u);
    EXPECT_EQ(converter.Reports()[0],
              (ReportRecord{ReportKind::Error, msg::ArgumentOutOfBounds, 2, "", "", ""}));
    EXPECT_EQ(converter.Reports()[1].messageId, msg::FixedDefault);
}

// A ".TextTool" line holding `letters` characters and a ".TextSettings" line behind `indent`
// blanks, with what each converts to.
struct HeldTextCase {
    std::string tool;
    std::string settings;
    Lines settingsOutput;
};

// Each letter adds one .TextAppend line of indent + 16 bytes, newline included, to the output,
// while it lengthens the .TextTool line by one byte.
HeldTextCase HeldText(size_t letters, size_t indent) {
    HeldTextCase c;
    std::string text;
    for (size_t i = 0; i < letters; ++i)
        text += static_cast<char>('a' + i % 26);
    c.tool = ".TextTool 1, 2, \"" + text + "\"";
    const std::string prefix(indent, ' ');
    c.settings = prefix + ".TextSettings 400, FALSE, FALSE, 0, F, 12, x, 0, 1, y, z";
    for (const char *setting :
         {"\"TSWeight\", \"0\"", "\"TSUnderline\", \"0\"", "\"Justify\", \"1\"", "\"Font\", F",
          "\"TypeSize\", \"12\"", "\"InterCharSpacing\", \"0\"", "\"InterLineSpacing\", \"10000\""})
        c.settingsOutput.push_back(prefix + ".TextSetting " + setting);
    for (char letter : text)
        c.settingsOutput.push_back(prefix + ".TextAppend \"" + letter + "\"");
    c.settingsOutput.push_back(prefix + ".TextRender");
    return c;
}

size_t TextSize(const Lines &lines) {
    size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 1;
    return size;
}

// What a ".TextSettings" line may write: 64 bytes for each byte of it and of the held
// ".TextTool" line, and 64 KiB.
size_t TextOutputBound(const HeldTextCase &c) {
    return 64 * (c.settings.size() + c.tool.size()) + 64 * 1024;
}

TEST_F(Engine, TextSettingsUpToTheBoundConvertsAndBeyondItKeepsItsText) {
    // Behind a deep indent every held letter writes more than the bound grows by, so there
    // is a largest number of letters that still fits.
    constexpr size_t kIndent = 1000;
    size_t letters = 1;
    // Each letter adds 1016 bytes of output but 64 bytes of bound, so the loop must end. With 132
    // letters the output is 142344 bytes against a bound of 142720, with 133 it is 143360 against
    // 142784. An indent of 48 or less would leave the loop without an end, as a letter would then
    // write no more than 64 bytes.
    while (TextSize(HeldText(letters + 1, kIndent).settingsOutput) <=
           TextOutputBound(HeldText(letters + 1, kIndent)))
        ++letters;
    const HeldTextCase under = HeldText(letters, kIndent);
    const HeldTextCase over = HeldText(letters + 1, kIndent);
    ASSERT_GT(TextSize(over.settingsOutput), TextOutputBound(over));

    Lines expected{kMarker, ".TextTool 1, 2, FALSE, TRUE, 0"};
    expected.insert(expected.end(), under.settingsOutput.begin(), under.settingsOutput.end());
    EXPECT_EQ(Convert({under.tool, under.settings}), expected);
    EXPECT_EQ(ReportEntries(),
              (std::vector<Entry>{{Info, msg::FixedDefault, 2}, {Info, msg::FixedDefault, 3}}));

    // The settings line is converted as a whole or not at all: none of its .TextSetting lines is
    // left in the output when the bound is passed, and the .TextTool line, converted before it,
    // stays as it was written.
    EXPECT_EQ(Convert({over.tool, over.settings}),
              (Lines{kMarker, ".TextTool 1, 2, FALSE, TRUE, 0", over.settings}));
    EXPECT_EQ(ReportEntries(),
              (std::vector<Entry>{{Info, msg::FixedDefault, 2}, {Error, msg::LineTooLong, 3}}));
}

TEST_F(Engine, LongHeldTextBehindALongIndentGivesBoundedOutput) {
    // 40 KB of script that would otherwise write one 20 KB line per held letter.
    const HeldTextCase c = HeldText(20000, 20000);
    Lines output = Convert({c.tool, c.settings});
    // Has to come before the comparison of lines and be an ASSERT: a failing EXPECT_EQ on an
    // output of that size would try to print it.
    ASSERT_LE(converter.OutputText().size(), TextOutputBound(c));
    EXPECT_EQ(output, (Lines{kMarker, ".TextTool 1, 2, FALSE, TRUE, 0", c.settings}));
    EXPECT_EQ(ReportEntries(),
              (std::vector<Entry>{{Info, msg::FixedDefault, 2}, {Error, msg::LineTooLong, 3}}));
}

TEST_F(Engine, FillReleasedBeforeAFailingLineStays) {
    // The fill is released before the rule for .ObjectRotate runs, so an error in that rule does
    // not take it back; the order of the two ids below shows it.
    Lines output = Convert({kFill, ".SetFountainFillColor 0, 5, 255, 0, 0, 0", ".ObjectRotate 1"});
    EXPECT_EQ(output, (Lines{kMarker, ".StoreColor 5, 255, 0, 0, 0, 0, 0, 0, 0", kFill,
                             ".ObjectRotate 1"}));
    EXPECT_EQ(ReportIds(), (std::vector<int>{msg::CreatedCalls, msg::ArgumentOutOfBounds}));
}

TEST_F(Engine, ConvertColorReportsCarryConsecutiveLines) {
    Convert({".ConvertColor 5, 255, 0, 0, 0, 7, m, a, b, c"});
    ASSERT_EQ(converter.Reports().size(), 2u);
    EXPECT_EQ(converter.Reports()[0].lineNumber, 2);
    EXPECT_EQ(converter.Reports()[1].lineNumber, 3);
}

TEST_F(Engine, ContinuedLinesKeepOrLoseTheirBreaks) {
    // The script text here holds two backslashes and a newline. The plain assignment is not
    // rewritten, so its break is kept and the output has two lines; .EffectEdgeDetect is written
    // anew from its arguments and ends up on one.
    EXPECT_EQ(Convert({"x = 1 + \\\\\n  2"}), (Lines{kMarker, "x = 1 + \\\\", "  2"}));
    EXPECT_EQ(Convert({".EffectEdgeDetect 1, \\\\\n  2"}),
              (Lines{kMarker, ".EffectEdgeDetect 2, 5, 255, 255, 255, 0"}));
    EXPECT_EQ(converter.Reports().back().lineNumber, 2);
}

TEST_F(Engine, ConvertLineReturnsTheLinesOfOneInput) {
    converter.ResetFileState();
    EXPECT_EQ(converter.ConvertLine("REM a"), "REM a\n");
    // Taken before the first statement, so that the later comparison shows the marker as the one
    // addition: the converted lines come back as the return value and are not in this text.
    std::string written_before = converter.OutputText();
    EXPECT_EQ(converter.ConvertLine(".ObjectFeather 2"), ".ObjectFeather 2\n.EndObject\n");
    // the marker went to the output at once
    EXPECT_EQ(converter.OutputText(), written_before + kMarker + "\n");
    EXPECT_EQ(converter.ConvertLine(".StoreColor 1, 2, 3, 4, 5, 6, 7, 8, 9"), "");
    EXPECT_EQ(converter.ConvertEndOfFile(), "");
}

} // namespace
} // namespace scrimig::testing
