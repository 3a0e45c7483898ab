// The PDF engine: the PDF it writes for a three-page document (page sizes, embedded fonts, the
// text of each page), the callbacks of a run, page sources, repeated runs, and the failures and
// cancels that must leave the output file as it was.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine_fixture.h"

namespace tvx::testing {
namespace {

// The tests describe host pages to the engine, name an output file, call Publish and then judge
// the run from outside: by what the poppler tools read from the PDF, by the contents of the output
// folder, and by the callbacks the fixture recorded. Description and output path must be in place
// before Publish, and the callback record keeps growing until a test clears it. The later,
// parameterised tests repeat a run under injected faults, with and without an earlier output file.
TEST_F(PdfEngineTest, PublishesEachPageWithItsSizeFontsAndText) {
    describe(document.object());
    set_output(kOutput);

    ASSERT_EQ(engine->Publish(), S_OK);

    std::string info = run("pdfinfo -f 1 -l 3");
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +3\n)"))) << info;
    EXPECT_EQ(page_sizes(info),
              (std::vector<std::string>{"595.276 x 841.89", "792 x 612", "400 x 300"}))
        << info;
    std::string fonts = run("pdffonts");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("NimbusRoman-Regular"), std::string::npos) << fonts;
    std::istringstream lines(fonts);
    std::string line;
    int fontLines = 0;
    while (std::getline(lines, line)) {
        // The header lines of the pdffonts table have no plus sign and are skipped.
        if (line.find('+') == std::string::npos)
            continue;
        ++fontLines;
        // name type encoding emb sub uni object: the subset prefix marks a font line.
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << "embedded subset: " << line;
    }
    // Without this count the loop would also pass when no line matched at all.
    EXPECT_EQ(fontLines, 2) << fonts;
    for (int page = 1; page <= 3; ++page) {
        std::string printed =
            run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page), " -");
        // Pages are numbered from 1 for the tools and from 0 in the table.
        EXPECT_NE(printed.find(kPageSizes[page - 1].text), std::string::npos)
            << "page " << page << ": " << printed;
    }
}

// The start and end events differ in their last argument, 1 and then 0. Between them each page
// brings the same three calls, and progress is the finished share rounded down: 1 of 3 gives 33, 2
// of 3 gives 66, 3 of 3 gives 100.
TEST_F(PdfEngineTest, CallsBackWithCountsPagesAndProgress) {
    describe(document.object());
    set_output(kOutput);

    ASSERT_EQ(engine->Publish(), S_OK);

    EXPECT_EQ(record.calls, (std::vector<std::string>{
                                "OnEngineEvent(ctx, doc, 3, 0, 1)",
                                "GetPageObjectCount(ctx, doc, 1, 0)",
                                "OnEngineEvent2(ctx, doc, 1, 3, 0, 0, 0)",
                                "ReportProgress(ctx, 33)",
                                "GetPageObjectCount(ctx, doc, 2, 0)",
                                "OnEngineEvent2(ctx, doc, 2, 3, 0, 0, 0)",
                                "ReportProgress(ctx, 66)",
                                "GetPageObjectCount(ctx, doc, 3, 0)",
                                "OnEngineEvent2(ctx, doc, 3, 3, 0, 0, 0)",
                                "ReportProgress(ctx, 100)",
                                "OnEngineEvent(ctx, doc, 3, 0, 0)",
                            }));
}

TEST_F(PdfEngineTest, PageSourceGivesThatPageWithItsNumber) {
    // Index 1 is the document's second page, 792 x 612.
    describe(document.pageObject(1));
    set_output(kOutput);

    ASSERT_EQ(engine->Publish(), S_OK);

    EXPECT_EQ(page_sizes(run("pdfinfo -f 1 -l 1")), std::vector<std::string>{"792 x 612"});
    // Entry 2 follows the start event and the object count. The page keeps its number in the
    // document, 2, while the total is 1 because a single page is published. The callbacks still
    // name the document, not the page that was the source.
    EXPECT_EQ(record.calls[2], "OnEngineEvent2(ctx, doc, 2, 1, 0, 0, 0)");
}

TEST_F(PdfEngineTest, DescribedPagesStayForASecondPublish) {
    describe(document.object());
    set_output(kOutput);
    ASSERT_EQ(engine->Publish(), S_OK);
    // The first run's file and callbacks are removed, so whatever is found below comes from the
    // second run.
    std::remove(native(kOutput).c_str());
    record.calls.clear();

    ASSERT_EQ(engine->Publish(), S_OK);

    EXPECT_EQ(page_sizes(run("pdfinfo -f 1 -l 3")).size(), 3u);
    EXPECT_EQ(record.calls.front(), "OnEngineEvent(ctx, doc, 3, 0, 1)");
}

// No output path is set. The run still reports its start and its end, so a host that reacts to the
// first event also gets the second, but no page is begun.
TEST_F(PdfEngineTest, EmptyOutputFileFailsBetweenStartAndEnd) {
    describe(document.object());

    EXPECT_EQ(engine->Publish(), E_FAIL);

    EXPECT_EQ(record.calls, (std::vector<std::string>{"OnEngineEvent(ctx, doc, 3, 0, 1)",
                                                      "OnEngineEvent(ctx, doc, 3, 0, 0)"}));
    EXPECT_EQ(list_folder(output_folder()), std::vector<std::string>{});
}

TEST_F(PdfEngineTest, AMissingFontFileFailsAndLeavesNoFile) {
    std::vector<tvx::hosts::DrawingPage> pages = three_pages();
    // Only the second page is broken, yet no partial PDF with the good pages may remain.
    pages[1].texts[0].fontFile = "/nonexistent/fonts/Gone.ttf";
    tvx::hosts::DrawingDocument broken(pages, "Broken");
    describe(broken.object());
    set_output(kOutput);
    // The recorder compares against this pointer; left at the fixture's own document, the
    // callbacks would be noted as "other" instead of "doc".
    record.document = broken.object();

    EXPECT_EQ(engine->Publish(), E_FAIL);

    EXPECT_EQ(list_folder(output_folder()), std::vector<std::string>{});
    EXPECT_EQ(record.calls.back(), "OnEngineEvent(ctx, doc, 3, 0, 0)");
}

TEST_F(PdfEngineTest, KeepsAndFreesTheHostBlock) {
    auto *block = static_cast<uint32_t *>(CoTaskMemAlloc(5 * sizeof(uint32_t)));
    ASSERT_NE(block, nullptr);
    // The engine owns the block from here; the leak checker sees it if it is not freed.
    EXPECT_EQ(engine->SetHostBlock(block), S_OK);
    // A second block takes the place of the first, so the engine has two to free: one on
    // replacement and one that it still holds when the test ends. The test itself frees neither.
    auto *second = CoTaskMemAlloc(5 * sizeof(uint32_t));
    EXPECT_EQ(engine->SetHostBlock(second), S_OK);
}

// Each fault over an existing output file: the result, and the folder exactly as it was.
struct FaultCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get what
    // they need as arguments.
    void (*arrange)(PdfEngineTest *test, CallbackRecord &record);
    HRESULT expected;
};

class PdfEngineFaultTest : public PdfEngineTest, public ::testing::WithParamInterface<FaultCase> {
public:
    // Public so that the lambdas of kFaults, which stand outside the class, can call it.
    static void set_disk(char drive, uint64_t bytes) { set_free_space(drive, bytes); }
};

// Failures of the disk give E_FAIL, while a cancel by the host gives E_ABORT. The cancel answers
// the second progress call, the one that reports 66, when two of the three pages are done.
const FaultCase kFaults[] = {
    {"write failure",
     [](PdfEngineTest *, CallbackRecord &) { TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 1, TRUE); },
     E_FAIL},
    {"full disk",
     [](PdfEngineTest *, CallbackRecord &) { PdfEngineFaultTest::set_disk('C', 2000); }, E_FAIL},
    {"move failure",
     [](PdfEngineTest *, CallbackRecord &) { TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, TRUE); },
     E_FAIL},
    {"cancel at page 2",
     [](PdfEngineTest *, CallbackRecord &record) { record.cancelAtProgressCall = 2; }, E_ABORT},
};

TEST_P(PdfEngineFaultTest, LeavesTheOutputFileAsItWas) {
    const FaultCase &fault = GetParam();
    const std::string old = "%PDF-1.4 the user's earlier file\n";
    write_file(kOutput, old);
    describe(document.object());
    set_output(kOutput);
    // Armed after the earlier file is written and directly before Publish, so the preparation
    // stays clear of the fault.
    fault.arrange(this, record);

    EXPECT_EQ(engine->Publish(), fault.expected) << fault.name;

    // Faults are switched off before the files are examined, so that the checks themselves do not
    // run into them.
    TvxFaultReset();
    EXPECT_EQ(read_file(kOutput), old) << fault.name;
    EXPECT_EQ(list_folder(output_folder()), std::vector<std::string>{"Brochure.pdf"})
        << fault.name << ": no temporary stays";
    EXPECT_EQ(record.calls.back(), "OnEngineEvent(ctx, doc, 3, 0, 0)") << fault.name;
}

// The same faults without an earlier file: the folder has to stay empty, with neither a partial
// PDF nor a temporary in it.
TEST_P(PdfEngineFaultTest, MakesNoFileWhereNoneWas) {
    const FaultCase &fault = GetParam();
    describe(document.object());
    set_output(kOutput);
    fault.arrange(this, record);

    EXPECT_EQ(engine->Publish(), fault.expected) << fault.name;

    TvxFaultReset();
    EXPECT_EQ(list_folder(output_folder()), std::vector<std::string>{}) << fault.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, PdfEngineFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "cancel at page 2" becomes "cancel_at_page_2". Names in
                             // the table must remain distinct after this replacement.
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace tvx::testing
