// Whole script files through the conversion driver: the converted text and its backup, the
// report lines, what passes through unchanged, and that any failing write or move leaves the
// script as it was with nothing beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrimig/converter.h"
#include "tvxplat/testing.h"

namespace scrimig {
namespace {

// Belongs after any leading REM lines and before the first other line, so a script starting with
// "x = 1" gets it as its first line. It ends in CR LF like the other converted lines, whatever
// line ends the input had.
constexpr char kMarkerLine[] = "REM Updated to Orvane 10 format by CScrimig 10.0\r\n";

class LoggingConverter : public Converter {
public:
    // Keeps the reports in the order they are made, so tests can compare the whole log or look at
    // its last entry.
    void Log(const std::string &text) override { log.push_back(text); }
    std::vector<std::string> log;
};

class ScriptFiles : public tvx::testing::PlatformTest {
protected:
    const std::string script = "C:\\scripts\\a.csc";
    const std::string backup = "C:\\scripts\\a.csc.bak";

    std::vector<std::string> Folder() { return list_folder(native("C:\\scripts")); }
    // The report lines of the last file: the log after its heading.
    std::vector<std::string> ReportLines() {
        // Skips the blank line and the file heading that open a file's reports. The log must hold
        // at least those two entries and no earlier file's, which is why loops over several files
        // clear it before each conversion.
        return {converter.log.begin() + 2, converter.log.end()};
    }

    LoggingConverter converter;
};

TEST_F(ScriptFiles, ConvertsAScriptKeepingABackupAndReportsEachKindOfLine) {
    const std::string original = "REM test\n"
                                 "Set x = CreateObject(\"Orvane.Automation.9\")\n"
                                 ".GetOutlineColor m, a, b, c, d\n"
                                 ".ObjectDropShadow 1, 3\n";
    // Line feeds alone go in, so the checks can tell the converted script, with CR LF, from the
    // backup, which must keep the original bytes.
    write_file(script, original);
    EXPECT_EQ(converter.ConvertFile(script), FileOutcome::Converted);
    EXPECT_EQ(read_file(script), "REM test\r\n" + std::string(kMarkerLine) +
                                     "Set x = CreateObject(\"Orvane.Automation.10\")\r\n"
                                     ".GetOutlineColor m, a, b, c, d\r\n"
                                     ".ObjectDropShadow 1, 3\r\n");
    EXPECT_EQ(read_file(backup), original);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"a.csc", "a.csc.bak"}));
    converter.ShowSummary();
    EXPECT_EQ(converter.log,
              (std::vector<std::string>{
                  "",
                  " - File: C:\\scripts\\a.csc",
                  " 2 : Replaced \"Orvane.Automation.9\" with \"Orvane.Automation.10\".",
                  "[4] Warning: .GetOutlineColor command must be updated to support seven color "
                  "values!",
                  "[5] ERROR: Internal parameter specified is out of bounds!",
                  "",
                  "1 Error(s), 1 Warning(s).  Finished Converting.",
              }));
    EXPECT_EQ(converter.ErrorCount(), 0) << "the summary zeroes the counters";
}

struct PassThroughCase {
    const char *name;
    std::string input;
    std::string output;
    std::vector<std::string> reports;
};

TEST_F(ScriptFiles, TextWithNothingToConvertPassesThroughApartFromMarkerAndLineEnds) {
    // The two lengths lie on either side of the limit for an input line: 1023 characters pass
    // without a report, 1500 bring an error but are still written whole.
    const std::string line1023(1023, 'a');
    // Two backslashes at the end normally continue a line, as in "a \\" followed by "b". Here they
    // end a line that is too long, 1498 + 2 characters, and the next line must still come out as
    // its own.
    const std::string line1500 = std::string(1498, 'b') + "\\\\";
    const PassThroughCase cases[] = {
        {"LineFeeds", "REM a\nx = 1\n", "REM a\r\n" + std::string(kMarkerLine) + "x = 1\r\n", {}},
        {"CarriageReturnLineFeeds",
         "REM a\r\nx = 1\r\n",
         "REM a\r\n" + std::string(kMarkerLine) + "x = 1\r\n",
         {}},
        {"NoFinalNewline", "x = 1", std::string(kMarkerLine) + "x = 1\r\n", {}},
        {"EmptyLinesStay", "x\n\n\ny\n\n", std::string(kMarkerLine) + "x\r\n\r\n\r\ny\r\n\r\n", {}},
        {"LoneCarriageReturnStays", "x\ry\n", std::string(kMarkerLine) + "x\ry\r\n", {}},
        {"ControlZDoesNotEndTheFile",
         "x\x1a\ny\n",
         std::string(kMarkerLine) + "x\x1a\r\ny\r\n",
         {}},
        {"ContinuedLineKeepsItsLines",
         "a \\\\\nb \\\\\nc\n",
         std::string(kMarkerLine) + "a \\\\\r\nb \\\\\r\nc\r\n",
         {}},
        {"LineOf1023Characters", line1023 + "\n", kMarkerLine + line1023 + "\r\n", {}},
        {"LineOf1500CharactersIsWrittenWholeAndDoesNotContinue",
         "x\n" + line1500 + "\ny\n",
         std::string(kMarkerLine) + "x\r\n" + line1500 + "\r\ny\r\n",
         {"[3] ERROR: Input line too long!"}},
        {"LongLineFirstGoesAfterTheMarker",
         line1500 + "\n",
         kMarkerLine + line1500 + "\r\n",
         {"[1] ERROR: Input line too long!"}},
    };
    for (const PassThroughCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round left a backup, and an existing backup makes ConvertFile throw, so it
        // has to go before the next conversion.
        write_file(script, c.input);
        ::DeleteFileA(backup.c_str());
        converter.log.clear();
        EXPECT_EQ(converter.ConvertFile(script), FileOutcome::Converted);
        EXPECT_EQ(read_file(script), c.output);
        EXPECT_EQ(read_file(backup), c.input);
        EXPECT_EQ(ReportLines(), c.reports);
    }
}

TEST_F(ScriptFiles, PreviouslyConvertedScriptIsLeftAsItWas) {
    // The commands below the marker must come back untouched, so a second run cannot convert their
    // arguments twice.
    const std::string original = "REM Updated to Orvane 10 format by CScrimig 10.0\r\n"
                                 ".StoreColor 5, 1, 2, 3, 4, 5, 6, 7, 8\r\n"
                                 ".ObjectRotate 1, 2\r\n";
    write_file(script, original);
    EXPECT_EQ(converter.ConvertFile(script), FileOutcome::AlreadyConverted);
    EXPECT_EQ(read_file(script), original);
    // No backup appears either: a script that is already converted is not rewritten.
    EXPECT_EQ(Folder(), std::vector<std::string>{"a.csc"});
    EXPECT_EQ(ReportLines(),
              std::vector<std::string>{" 1 : Script previously converted by CScrimig 10.0."});
    EXPECT_EQ(converter.ErrorCount(), 0);
}

TEST_F(ScriptFiles, FilesThatCannotBeOpenedAreSkippedWithLineZero) {
    write_file("C:\\scripts\\notes.txt", "x\n");
    // A folder named like a script passes the extension check and fails at opening, so it gets the
    // same report as a missing file rather than the extension error.
    CreateDirectoryA("C:\\scripts\\folder.csc", nullptr);
    const struct {
        const char *path;
        const char *report;
    } cases[] = {
        {"C:\\scripts\\notes.txt", "[0] ERROR: Invalid file extension!"},
        {"C:\\scripts\\missing.csc", "[0] ERROR: Error opening input file!"},
        {"C:\\scripts\\folder.csc", "[0] ERROR: Error opening input file!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        converter.log.clear();
        EXPECT_EQ(converter.ConvertFile(c.path), FileOutcome::Abandoned);
        EXPECT_EQ(ReportLines(), std::vector<std::string>{c.report});
    }
    EXPECT_EQ(Folder(), (std::vector<std::string>{"folder.csc", "notes.txt"}));
}

TEST_F(ScriptFiles, ExistingBackupStopsTheBatchAndStays) {
    write_file(script, "x = 1\n");
    write_file(backup, "older backup");
    // An exception, unlike the Abandoned outcome, does not return to a caller's loop over further
    // files. The checks after it show that neither the script nor the older backup was touched and
    // that no temporary file remained.
    EXPECT_THROW(converter.ConvertFile(script), Exp);
    EXPECT_EQ(read_file(script), "x = 1\n");
    EXPECT_EQ(read_file(backup), "older backup");
    EXPECT_EQ(Folder(), (std::vector<std::string>{"a.csc", "a.csc.bak"}));
    EXPECT_EQ(converter.log.back(), "[0] ERROR: Unable to rename original file! (A backup might "
                                    "already exist).  Converted script was not saved.");
}

TEST_F(ScriptFiles, UsersConvTmpFileStaysAndAScriptOfThatNameConverts) {
    // The name belongs to the user here. Converting a.csc must not overwrite or remove this file,
    // and converting the file itself must work like any other script.
    write_file("C:\\scripts\\ConvTmp.csc", "mine\n");
    write_file(script, "x = 1\n");
    EXPECT_EQ(converter.ConvertFile(script), FileOutcome::Converted);
    EXPECT_EQ(read_file("C:\\scripts\\ConvTmp.csc"), "mine\n");
    EXPECT_EQ(converter.ConvertFile("C:\\scripts\\ConvTmp.csc"), FileOutcome::Converted);
    EXPECT_EQ(read_file("C:\\scripts\\ConvTmp.csc"), std::string(kMarkerLine) + "mine\r\n");
    EXPECT_EQ(read_file("C:\\scripts\\ConvTmp.csc.bak"), "mine\n");
    // Capitals sort before small letters in this listing, so ConvTmp.csc comes ahead of a.csc.
    EXPECT_EQ(Folder(),
              (std::vector<std::string>{"ConvTmp.csc", "ConvTmp.csc.bak", "a.csc", "a.csc.bak"}));
}

// A script whose converted text takes several writes.
std::string LargeScript() {
    std::string text;
    // The lines add up to 288,890 bytes. Conversion adds a carriage return to each of the 30,000
    // lines and the 50-byte marker, giving 318,940 bytes of output.
    for (int i = 0; i < 30000; ++i)
        text += "x = " + std::to_string(i) + "\n";
    return text;
}

TEST_F(ScriptFiles, EveryFailingWriteOrMoveLeavesTheScriptIntactAndNothingBesideIt) {
    const std::string original = LargeScript();
    write_file(script, original);
    // A run without faults comes first, to count the writes and moves that a successful conversion
    // makes. The sweeps below then fail them one at a time, so their range follows the converter
    // if its buffering changes.
    TvxFaultReset();
    ASSERT_EQ(converter.ConvertFile(script), FileOutcome::Converted);
    const int writes = TvxFaultCount(TVX_FAULT_FILE_WRITE);
    const int moves = TvxFaultCount(TVX_FAULT_FILE_MOVE);
    ASSERT_GE(writes, 3) << "the sweep must cover more than one write";
    // Two moves are expected: the original goes to the backup name and the converted text takes
    // the script's name. If the second fails, the original has to be back under its own name for
    // the checks below to hold.
    ASSERT_EQ(moves, 2);
    const struct {
        int kind;
        int count;
        const char *last;
    } sweeps[] = {
        {TVX_FAULT_FILE_WRITE, writes, "] ERROR: Error while writing to output file!"},
        {TVX_FAULT_FILE_MOVE, moves, "[0] ERROR: Unable to rename"},
    };
    for (const auto &sweep : sweeps)
        for (int nth = 1; nth <= sweep.count; ++nth) {
            SCOPED_TRACE("kind " + std::to_string(sweep.kind) + " call " + std::to_string(nth));
            ::DeleteFileA(backup.c_str());
            // Restores the starting state, so a round does not depend on what the one before left
            // behind.
            write_file(script, original);
            // The count restarts before the fault is armed; otherwise calls made by the previous
            // round or by the setup would shift which call is the nth.
            TvxFaultReset();
            TvxFaultFailNth(sweep.kind, nth, FALSE);
            EXPECT_THROW(converter.ConvertFile(script), Exp);
            // Disarms the fault before the test's own file access, which must not run into it.
            TvxFaultReset();
            EXPECT_EQ(read_file(script), original);
            EXPECT_EQ(Folder(), std::vector<std::string>{"a.csc"});
            EXPECT_NE(converter.log.back().find(sweep.last), std::string::npos)
                << converter.log.back();
        }
}

TEST_F(ScriptFiles, FailingReadSkipsTheFileAndLeavesItIntact) {
    write_file(script, LargeScript());
    TvxFaultReset();
    // The second read fails, so part of the script has already been taken in when the error
    // arrives. The file is given up with an outcome, not an exception, and no output may be left
    // in the folder.
    TvxFaultFailNth(TVX_FAULT_FILE_READ, 2, FALSE);
    EXPECT_EQ(converter.ConvertFile(script), FileOutcome::Abandoned);
    TvxFaultReset();
    EXPECT_EQ(read_file(script), LargeScript());
    EXPECT_EQ(Folder(), std::vector<std::string>{"a.csc"});
    EXPECT_TRUE(converter.log.back().ends_with("ERROR: Error while reading from input file!"));
}

TEST(FolderOfPath, TakesTheTextBeforeTheLastSeparator) {
    // The separator itself is dropped, and a colon counts as one: "C:b.csc" gives "C". A path
    // without a separator and one whose separator comes first both give an empty folder. Slashes
    // and backslashes may be mixed; the last one decides.
    const struct {
        const char *path;
        const char *folder;
    } cases[] = {
        {"C:\\a\\b.csc", "C:\\a"}, {"/tmp/x/b.csc", "/tmp/x"},    {"C:b.csc", "C"}, {"b.csc", ""},
        {"\\b.csc", ""},           {"C:\\a/b\\c.csc", "C:\\a/b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScriptFile::FolderOfPath(c.path), c.folder) << c.path;
}

} // namespace
} // namespace scrimig
