// Publish To PDF through the drawing host: the calls into the engine, its pages and the dialog
// in order for the whole document, for two selected pages and for a cancelled dialog; the PDF
// that poppler reads back; and the failures, each with its result, its message and no file.
#include <regex>
#include <sstream>

#include "atl/atlbase.h"
#include "ovxpdf/pdfsettings.h"
#include "publish_fixture.h"
#include "tests/platform/ovxpdf/poppler_output.h"
#include "win32/user32.h"

namespace pdflane_test {
namespace {

using tvx::hosts::kSamplePages;

// The tests arrange the drawing host's script or its document's properties, run the command
// through publish() and check the host's trace, the first three against whole call lists put
// together from setup_calls(), page_calls() and run_calls(). SetUp clears the trace as its last
// step, so loading the component leaves nothing in those lists. Where live COM objects are counted
// before and after, equality shows that the command released what it made. The failures are rows
// of a table, run one by one by a parameterized test whose class opens the fixture's protected
// members to the rows' functions.
std::string size_of(int page) {
    std::ostringstream text;
    text << kSamplePages[page].width << " x " << kSamplePages[page].height;
    return text.str();
}

class PublishCommandTest : public PublishTest {
protected:
    std::string window() {
        return std::to_string(reinterpret_cast<LONG_PTR>(host->windowSource()));
    }
    // The calls of CreateEngine and CreateSettingsUI with the host's default values, then the
    // settings loaded and the publish dialog.
    std::vector<std::string> setup_calls() {
        // The list ends with the dialog being shown, which makes it the complete log of a
        // cancelled run. Pointers are traced as ptr, so the window is the one value that has to be
        // taken from the host.
        return {
            "Engine.InitializeEngine()",
            "Engine.SetCallbackContext(ptr)",
            "Engine.SetEventCallback(ptr)",
            "Engine.SetEvent2Callback(ptr)",
            "Engine.SetPageObjectCountCallback(ptr)",
            "Engine.SetProgressCallback(ptr)",
            "Engine.SetApplicationValue(0)",
            "Engine.SetWindowObject(" + window() + ")",
            "Engine.GetSettings(ptr)",
            "Engine.SetHostBlock(ptr)",
            "Engine.SetDocumentName(ptr)",
            "Engine.SetText(ptr)",
            "Engine.GetSettings(ptr)",
            "Dialog.SetDocument(ptr)",
            "Dialog.SetApplicationValue(0)",
            "Dialog.SetDocumentName(ptr)",
            "Dialog.SetMode(2)",
            "Dialog.SetWindowObject(" + window() + ")",
            "Dialog.SetDocumentValue(0)",
            "Dialog.SetPageList(3)",
            "Dialog.SetBase(0)",
            "Dialog.SetRangeFlag(0)",
            "Dialog.SetElementCount(0)",
            "Dialog.SetPageValue(0)",
            "Dialog.GetSettings(ptr)",
            "Settings.LoadConfig(ptr)",
            "Dialog.ShowPublishDialog(ptr)",
        };
    }
    // The zeros and nulls are those of the sample document as it stands; once a range is set on
    // it, a SetRangeCount call is traced as well.
    static std::vector<std::string> page_calls() {
        return {
            "Engine.CreatePage(ptr)", "Page.SetSource(ptr)",    "Page.SetElementCount(0)",
            "Page.SetBase(0)",        "Page.SetPageValue(0)",   "Page.SetRangeFlag(0)",
            "Page.SetReals(0, null)", "Page.SetPairs(0, null)",
        };
    }
    // The run: busy and state set, Publish with its callbacks (one OnEngineEvent2 and one
    // progress report per page), the closing progress report, busy and state cleared.
    static std::vector<std::string> run_calls(int pages) {
        std::vector<std::string> calls = {"Document.Notify(5, 11)", "Document.Notify(3, 3)",
                                          "Engine.Publish()", "Document.Notify(0, 8204)"};
        for (int i = 0; i < pages; ++i) {
            calls.push_back("Document.Notify(4, 8204)");
            calls.push_back("Document.Notify(2, 8204)");
        }
        // The closing Notify(5, 11) and Notify(3, 3) carry the same arguments as the opening pair,
        // so only their position tells clearing from setting.
        calls.insert(calls.end(), {"Document.Notify(0, 8204)", "Document.Notify(2, 8204)",
                                   "Document.Notify(5, 11)", "Document.Notify(3, 3)"});
        return calls;
    }
    void choose_export_range(int range) {
        // The range is captured by value because the callback runs while the dialog is up, after
        // this function has returned.
        host->dialogScript().whileUp = [range](IPDFSettings *settings) {
            settings->SetExportRange(range);
        };
    }
};

// The whole document goes over as a single engine page object: page_calls() is expected once,
// while run_calls(3) still reports three pages.
TEST_F(PublishCommandTest, PublishesTheWholeDocumentInTheCallOrder) {
    // Taken after SetUp, so the host and its loaded component are already part of the count.
    size_t liveBefore = TvxComLiveObjects();

    EXPECT_EQ(publish(), 0);

    std::vector<std::string> expected = setup_calls();
    for (const std::string &call : page_calls())
        expected.push_back(call);
    for (const std::string &call : run_calls(3))
        expected.push_back(call);
    EXPECT_EQ(publish_log(), expected);
    EXPECT_EQ(TvxComLiveObjects(), liveBefore) << "engine, dialog, settings and page released";
    EXPECT_TRUE(tvx::message_boxes().empty());

    std::string file = native(kOutput);
    // pdfinfo lists a size for each page only when given a page range; without -f and -l it
    // reports the first page's alone.
    std::string info = tvx::testing::poppler_output("pdfinfo -f 1 -l 3", file);
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +3\n)"))) << info;
    EXPECT_EQ(tvx::testing::page_sizes(info),
              (std::vector<std::string>{size_of(0), size_of(1), size_of(2)}));
    std::string fonts = tvx::testing::poppler_output("pdffonts", file);
    std::istringstream lines(fonts);
    int embedded = 0;
    // An embedded subset has a name such as ABCDEF+Name, so the plus sign picks out font rows and
    // passes over the heading of pdffonts.
    for (std::string line; std::getline(lines, line);)
        if (line.find('+') != std::string::npos && line.find(" yes ") != std::string::npos)
            ++embedded;
    EXPECT_EQ(embedded, 2) << "DejaVu Sans and Nimbus Roman embedded:\n" << fonts;
}

TEST_F(PublishCommandTest, PublishesEachSelectedPageAsAnEnginePage) {
    // Range 1 is the selection, for which the command asks the dialog for its selected pages.
    // These are zero-based, so {0, 2} stands for the first and third page.
    choose_export_range(1);
    host->dialogScript().selected = {0, 2};
    size_t liveBefore = TvxComLiveObjects();

    EXPECT_EQ(publish(), 0);

    std::vector<std::string> expected = setup_calls();
    expected.push_back("Dialog.GetSelectedPages(ptr, ptr)");
    // Both pages are created and filled before the engine runs, so the order is page, page, run.
    for (int page = 0; page < 2; ++page)
        for (const std::string &call : page_calls())
            expected.push_back(call);
    for (const std::string &call : run_calls(2))
        expected.push_back(call);
    EXPECT_EQ(publish_log(), expected);
    EXPECT_EQ(TvxComLiveObjects(), liveBefore);

    std::string info = tvx::testing::poppler_output("pdfinfo -f 1 -l 2", native(kOutput));
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +2\n)"))) << info;
    EXPECT_EQ(tvx::testing::page_sizes(info), (std::vector<std::string>{size_of(0), size_of(2)}));
}

TEST_F(PublishCommandTest, CancelledDialogPublishesNothingAndReleasesEverything) {
    host->dialogScript().cancelPublish = 1;
    size_t liveBefore = TvxComLiveObjects();

    EXPECT_EQ(publish(), 0);

    EXPECT_EQ(publish_log(), setup_calls());
    EXPECT_EQ(host->trace().count("Notify"), 0u);
    EXPECT_EQ(TvxComLiveObjects(), liveBefore) << "all four objects released";
    EXPECT_EQ(output_files(), std::vector<std::string>{});
}

TEST_F(PublishCommandTest, NullWindowPropertyGivesWindowZero) {
    CComVariant null;
    null.vt = VT_I8;
    null.llVal = 0;
    host->setProperty(DrawingPropertyId(0x24), null);

    EXPECT_EQ(publish(), 0);

    EXPECT_EQ(host->trace().calls("SetWindowObject"),
              (std::vector<std::string>{"Engine.SetWindowObject(0)", "Dialog.SetWindowObject(0)"}));
    EXPECT_EQ(host->trace().count("GetParentWindow"), 0u) << "no window object is asked";
    EXPECT_EQ(host->trace().count("Publish"), 1u);
    EXPECT_EQ(output_files(), std::vector<std::string>{"Brochure.pdf"});
}

TEST_F(PublishCommandTest, RangeOfTheDocumentReachesTheDialogRelativeToItsBase) {
    struct Case {
        const char *name;
        std::initializer_list<LONG> values;
        const char *range;
    } cases[] = {
        {"one value", {5}, "Dialog.SetRange(105, 0)"},
        {"two values", {5, 7}, "Dialog.SetRange(105, 107)"},
    };
    for (const Case &c : cases) {
        // Both cases share one host, so without this front() would read the first case's calls
        // again in the second round.
        host->trace().clear();
        VARIANT range = longs(c.values);
        document->setProperty(DrawingPropertyId(0x6B), range);
        VariantClear(&range);
        // The base is added to each given value: 5 becomes 105 and 7 becomes 107. With one value
        // the second argument is a plain 0, without the base.
        CComVariant base(LONG(100));
        document->setProperty(DrawingPropertyId(0x72), base);

        EXPECT_EQ(publish(), 0) << c.name;

        EXPECT_EQ(host->trace().calls("SetRangeFlag").front(), "Dialog.SetRangeFlag(1)") << c.name;
        EXPECT_EQ(host->trace().calls("SetRange").front(), c.range) << c.name;
        EXPECT_EQ(
            host->trace().calls("SetRangeCount"),
            std::vector<std::string>{"Page.SetRangeCount(" + std::to_string(c.values.size()) + ")"})
            << c.name << ": the engine page gets the values with the base added";
    }
}

// 1 + 2147483647 passes the top of a signed 32-bit value and becomes -2147483648, while -2 +
// 2147483647 = 2147483645 still fits.
TEST_F(PublishCommandTest, ARangeBeyondTheLimitsOfItsBaseWrapsAt32Bits) {
    VARIANT range = longs({1, -2});
    document->setProperty(DrawingPropertyId(0x6B), range);
    VariantClear(&range);
    CComVariant base(LONG(INT32_MAX));
    document->setProperty(DrawingPropertyId(0x72), base);

    EXPECT_EQ(publish(), 0);

    EXPECT_EQ(host->trace().calls("SetRange").front(), "Dialog.SetRange(-2147483648, 2147483645)");
    EXPECT_EQ(host->trace().calls("SetRangeCount"),
              std::vector<std::string>{"Page.SetRangeCount(2)"});
}

// Each failure, scripted through the drawing host: the command's result, the message box it
// shows, whether the engine ran, and that no file is left and no object stays alive.
struct FailureCase {
    const char *name;
    // A plain function pointer, so a row's lambda can capture nothing and gets the test as an
    // argument. The parameter is the base class because PublishFailureTest, which takes
    // FailureCase as its parameter type, is declared only afterwards.
    void (*arrange)(PublishCommandTest &test);
    // Can be 0 for a failure too: the first six rows end that way, while the last four return the
    // HRESULT as an int.
    int result;
    const char *text;    // the message box, or null for none
    const char *caption; //
    bool published;      // Engine.Publish() was called
};

// The rows' lambdas are not members and can't reach the protected host and document, so these
// public functions hand them out. Their static_cast to this class is valid because arrange is
// called with a PublishFailureTest.
class PublishFailureTest : public PublishCommandTest,
                           public ::testing::WithParamInterface<FailureCase> {
public:
    tvx::hosts::DrawingHost &drawing() { return *host; }
    tvx::hosts::DrawingDocument &doc() { return *document; }
    void choose(int range) { choose_export_range(range); }
    static void full_disk() { set_free_space('C', 2000); }
};

const FailureCase kFailures[] = {
    {"engine not registered",
     [](PublishCommandTest &) {
         // Replaces the registration made by SetUp but keeps the dialog's module valid, so the
         // message has to name the engine.
         tvx::hosts::RegisterPdfServers("/nowhere/libovxpdf.so", OVXPDFUI_MODULE);
     },
     0, "ovxpdf.dll not registered or not found.", "DLL Not Found", false},
    {"dialog not registered",
     [](PublishCommandTest &) {
         tvx::hosts::RegisterPdfServers(OVXPDF_MODULE, "/nowhere/libovxpdfui.so");
     },
     0, "ovxpdfui.dll not registered or not found.", "DLL Not Found", false},
    {"engine start fails",
     [](PublishCommandTest &t) {
         static_cast<PublishFailureTest &>(t).drawing().script().set("InitializeEngine", E_FAIL);
     },
     0, "Initialization of PDF engine failed.", "Initialization failed", false},
    {"three range values",
     [](PublishCommandTest &t) {
         VARIANT range = longs({1, 2, 3});
         static_cast<PublishFailureTest &>(t).doc().setProperty(DrawingPropertyId(0x6B), range);
         VariantClear(&range);
     },
     0, nullptr, nullptr, false},
    {"host block property null",
     [](PublishCommandTest &t) {
         // A VT_I8 zero is accepted for the window (0x24), as NullWindowPropertyGivesWindowZero
         // shows, but as the host block (0x26) it ends the command.
         CComVariant null;
         null.vt = VT_I8;
         null.llVal = 0;
         static_cast<PublishFailureTest &>(t).drawing().setProperty(DrawingPropertyId(0x26), null);
     },
     0, nullptr, nullptr, false},
    {"window property not VT_I8",
     [](PublishCommandTest &t) {
         static_cast<PublishFailureTest &>(t).drawing().setProperty(DrawingPropertyId(0x24),
                                                                    CComVariant(LONG(1)));
     },
     0, nullptr, nullptr, false},
    {"selected pages fail",
     [](PublishCommandTest &t) {
         auto &test = static_cast<PublishFailureTest &>(t);
         // With the whole document chosen GetSelectedPages is not called, and the scripted error
         // would have no effect.
         test.choose(1);
         test.drawing().script().set("GetSelectedPages", E_OUTOFMEMORY);
     },
     E_OUTOFMEMORY, nullptr, nullptr, false},
    {"page transfer fails",
     [](PublishCommandTest &t) {
         // A scalar VT_I4 in the place of the reals makes the page transfer fail, after the dialog
         // but before Publish.
         CComVariant notReals(LONG(3));
         static_cast<PublishFailureTest &>(t).doc().setProperty(DrawingPropertyId(0x65), notReals);
     },
     E_FAIL, nullptr, nullptr, false},
    {"full disk", [](PublishCommandTest &) { PublishFailureTest::full_disk(); }, E_FAIL, nullptr,
     nullptr, true},
    {"cancelled while publishing",
     [](PublishCommandTest &t) {
         static_cast<PublishFailureTest &>(t).drawing().script().set("Publish", E_ABORT);
     },
     E_ABORT, nullptr, nullptr, true},
};

TEST_P(PublishFailureTest, EndsWithItsResultAndMessageAndNoFile) {
    const FailureCase &c = GetParam();
    c.arrange(*this);
    // Counted after arrange, so that objects made by a row's own set-up are not taken for leaks.
    size_t liveBefore = TvxComLiveObjects();

    EXPECT_EQ(publish(), c.result);

    auto boxes = tvx::message_boxes();
    if (c.text) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].style, UINT(MB_OK | MB_ICONERROR));
    } else {
        // GoogleTest evaluates the streamed text only when the check fails, so front() is not
        // called on an empty vector.
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    }
    // The name is matched whole: ShowPublishDialog is in the trace of "selected pages fail", yet
    // the count expected there is 0.
    EXPECT_EQ(host->trace().count("Publish"), c.published ? 1u : 0u);
    // The run's notifications come in pairs around Publish, never without it.
    EXPECT_EQ(host->trace().count("Notify") > 0, c.published);
    if (c.published) {
        auto notifications = host->trace().calls("Notify");
        EXPECT_EQ(notifications.back(), "Document.Notify(3, 3)") << "state cleared after the run";
        EXPECT_EQ(notifications[notifications.size() - 3], "Document.Notify(2, 8204)")
            << "the closing progress report";
    }
    TvxFaultReset();
    EXPECT_EQ(output_files(), std::vector<std::string>{});
    EXPECT_EQ(TvxComLiveObjects(), liveBefore);
}

// GoogleTest allows only letters, digits and underscores in these names, so "full disk" becomes
// full_disk; the rows' names must stay distinct after that replacement.
INSTANTIATE_TEST_SUITE_P(Failures, PublishFailureTest, ::testing::ValuesIn(kFailures),
                         PDFLANE_CASE_NAME);

} // namespace
} // namespace pdflane_test
