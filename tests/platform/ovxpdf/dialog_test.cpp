// The settings dialog and the engine under a drawing host: the dialog's scripted answers (its
// two cancels apart, values it sets while up, the selected pages), the record of every call into
// the dialog, the engine and its pages, scripted call results, the copy between the two settings
// objects, and a withdrawn registration.
#include <gtest/gtest.h>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"
#include "ovxpdf/pdfengine.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/registry_key.h"
#include "tvxplat/testing.h"

namespace tvx::testing {
namespace {

using tvx::hosts::DrawingHost;

// The tests create the settings dialog and the engine through COM and steer them from the drawing
// host: dialogScript() sets what the dialog will answer, script() replaces the result of a named
// call, and trace() tells afterwards which calls arrived. The fixture makes the host and the
// dialog before each test and checks at the end that no COM object is left, so a test must release
// the settings, engines and pages it obtains. Returned strings are compared through text_of, which
// reads a null BSTR as empty, and are then freed by the test.
std::u16string text_of(BSTR text) {
    return text ? std::u16string(reinterpret_cast<const char16_t *>(text), SysStringLen(text))
                : std::u16string();
}

class PdfDialogTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        // Registration has to precede CoCreateInstance, which finds the class through the
        // registry.
        ASSERT_TRUE(tvx::hosts::RegisterPdfServers(OVXPDF_MODULE, OVXPDFUI_MODULE));
        host.emplace();
        host->addDocument(
            {tvx::hosts::DrawingPage{}, tvx::hosts::DrawingPage{}, tvx::hosts::DrawingPage{}},
            "Leaflet");
        ASSERT_EQ(CoCreateInstance(CLSID_PDFSettingsDialog, nullptr, 7, IID_IPDFSettingsDialog,
                                   reinterpret_cast<void **>(&dialog)),
                  S_OK);
    }
    // The order matters: the dialog and the host give up their COM objects while COM is still
    // initialised, and the live-object count is taken after both are gone.
    void TearDown() override {
        // Still null if an assertion stopped SetUp early, since TearDown runs even then.
        if (dialog)
            dialog->Release();
        host.reset();
        CoFreeUnusedLibraries();
        CoUninitialize();
        EXPECT_EQ(TvxComLiveObjects(), 0u) << "COM objects outlived the test";
        PlatformTest::TearDown();
    }
    // The caller owns the returned reference and must release it, or the count in TearDown is not
    // zero.
    IPDFSettings *dialog_settings() {
        IPDFSettings *settings = nullptr;
        EXPECT_EQ(dialog->GetSettings(&settings), S_OK);
        return settings;
    }

    // Optional so that SetUp can create the host after COM is initialised and TearDown can destroy
    // it before the live-object check, instead of at the end of the fixture's own life.
    std::optional<DrawingHost> host;
    IPDFSettingsDialog *dialog = nullptr;
};

struct CancelCase {
    int publish, settings;
};
class PdfDialogCancelTest : public PdfDialogTest,
                            public ::testing::WithParamInterface<CancelCase> {};

// A cancel is reported through the out parameter, while the call itself still returns S_OK. The
// cases {1, 0} and {0, 1} would expose a dialog that reads the other one's setting, and the
// initial -1 exposes an answer that was not written.
TEST_P(PdfDialogCancelTest, EachDialogAnswersItsOwnCancel) {
    host->dialogScript().cancelPublish = GetParam().publish;
    host->dialogScript().cancelSettings = GetParam().settings;
    int publish = -1, settings = -1;

    EXPECT_EQ(dialog->ShowPublishDialog(&publish), S_OK);
    EXPECT_EQ(dialog->ShowSettingsDialog(&settings), S_OK);

    EXPECT_EQ(publish, GetParam().publish);
    EXPECT_EQ(settings, GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(Cancels, PdfDialogCancelTest,
                         ::testing::Values(CancelCase{1, 0}, CancelCase{0, 1}, CancelCase{0, 0}));

TEST_F(PdfDialogTest, SetsItsOwnSettingsWhileUp) {
    host->dialogScript().outputFile = u"C:\\Out\\Leaflet.pdf";
    // Runs during ShowPublishDialog and gets the dialog's settings object, standing in for a user
    // who changes a value while the dialog is up.
    host->dialogScript().whileUp = [](IPDFSettings *settings) { settings->SetQuality(9); };
    // Fetched before the dialog is shown and read again afterwards through the same pointer, so
    // the test also shows that the dialog changes this very object and not a copy handed out
    // later.
    IPDFSettings *settings = dialog_settings();
    BSTR before = nullptr;
    settings->GetOutputFile(&before);
    EXPECT_EQ(text_of(before), u"") << "nothing is set before the dialog is up";
    SysFreeString(before);

    int cancelled = -1;
    ASSERT_EQ(dialog->ShowPublishDialog(&cancelled), S_OK);

    BSTR output = nullptr;
    int quality = 0;
    settings->GetOutputFile(&output);
    settings->GetQuality(&quality);
    EXPECT_EQ(text_of(output), u"C:\\Out\\Leaflet.pdf");
    EXPECT_EQ(quality, 9);
    SysFreeString(output);
    settings->Release();
}

TEST_F(PdfDialogTest, GivesTheScriptedPagesOfItsListInABlock) {
    auto *document = host->activeDocument();
    BSTR names[3] = {SysAllocString(reinterpret_cast<const OLECHAR *>(u"One")),
                     SysAllocString(reinterpret_cast<const OLECHAR *>(u"Two")),
                     SysAllocString(reinterpret_cast<const OLECHAR *>(u"Three"))};
    // Parallel to names: entry i of both arrays describes page i of the list.
    void *objects[3] = {document->pageObject(0), document->pageObject(1), document->pageObject(2)};
    ASSERT_EQ(dialog->SetPageList(3, names, objects), S_OK);
    for (BSTR name : names)
        SysFreeString(name);
    // The indices refer to the list given above and their order is kept: 2 and 0 give the third
    // page and then the first, while 7 is dropped because the list ends at 2.
    host->dialogScript().selected = {2, 0, 7};

    LONG count = 0;
    void **pages = nullptr;
    ASSERT_EQ(dialog->GetSelectedPages(&count, &pages), S_OK);

    // An assertion that stops the test, since the next lines index the block by this count.
    ASSERT_EQ(count, 2) << "an index past the list is not a page";
    EXPECT_EQ(pages[0], objects[2]);
    EXPECT_EQ(pages[1], objects[0]);
    // The block comes from the dialog but belongs to the caller. The page pointers in it are not
    // released here.
    CoTaskMemFree(pages);
}

// Arguments are recorded as decimal numbers, so 0x1234 appears as 4660, and an out parameter as
// "ptr", which keeps the expected text free of addresses. The trace is not cleared first: the
// exact comparison relies on SetUp leaving no entries of its own.
TEST_F(PdfDialogTest, RecordsEveryCallWithItsArguments) {
    LONG pair[2] = {5, 0};
    dialog->SetMode(2);
    dialog->SetRange(pair);
    dialog->SetWindowObject(LONG_PTR(0x1234));
    int cancelled = 0;
    dialog->ShowPublishDialog(&cancelled);

    EXPECT_EQ(host->trace().entries(),
              (std::vector<std::string>{"Dialog.SetMode(2)", "Dialog.SetRange(5, 0)",
                                        "Dialog.SetWindowObject(4660)",
                                        "Dialog.ShowPublishDialog(ptr)"}));
}

TEST_F(PdfDialogTest, ScriptedResultsReplaceTheAnswers) {
    // The last argument is how many calls the scripted result covers. With 1, the first
    // ShowPublishDialog fails and the second is answered normally again.
    host->script().set("ShowPublishDialog", E_FAIL, 1);
    host->script().set("GetSettings", 0, 1);
    int cancelled = -1;
    // Starts as a non-null dummy, so the null found later must have been written by the call. It
    // is not a real object and must not be used or released.
    IPDFSettings *settings = reinterpret_cast<IPDFSettings *>(1);

    EXPECT_EQ(dialog->ShowPublishDialog(&cancelled), E_FAIL);
    EXPECT_EQ(dialog->GetSettings(&settings), S_OK);

    EXPECT_EQ(settings, nullptr) << "a scripted object call gives null";
    EXPECT_EQ(dialog->ShowPublishDialog(&cancelled), S_OK) << "the script was used up";
}

// Two separate settings objects take part: the dialog's, filled while it is up, and the engine's,
// which receives the values. The dialog must be shown before the copy, because the scripted values
// are applied only then.
TEST_F(PdfDialogTest, EngineSettingsCopyTheDialogsValues) {
    IPDFEngine *engine = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_PDFEngine, nullptr, 7, IID_IPDFEngine,
                               reinterpret_cast<void **>(&engine)),
              S_OK);
    host->dialogScript().outputFile = u"C:\\Out\\Copy.pdf";
    host->dialogScript().whileUp = [](IPDFSettings *s) {
        s->SetBleed(1234);
        s->SetColorResolution(300);
        // An invented handle that is merely stored and compared; no window stands behind it.
        s->SetParentWindow(reinterpret_cast<HWND>(LONG_PTR(0x77)));
    };
    int cancelled = 0;
    dialog->ShowPublishDialog(&cancelled);
    IPDFSettings *from = dialog_settings();
    IPDFSettings *to = nullptr;
    engine->GetSettings(&to);

    ASSERT_EQ(to->CopyFrom(from), S_OK);

    BSTR output = nullptr;
    int bleed = 0;
    uint32_t resolution = 0;
    HWND window = nullptr;
    to->GetOutputFile(&output);
    to->GetBleed(&bleed);
    to->GetColorResolution(&resolution);
    to->GetParentWindow(&window);
    EXPECT_EQ(text_of(output), u"C:\\Out\\Copy.pdf");
    EXPECT_EQ(bleed, 1234);
    EXPECT_EQ(resolution, 300u);
    EXPECT_EQ(window, reinterpret_cast<HWND>(LONG_PTR(0x77)));
    SysFreeString(output);
    int loaded = 0;
    EXPECT_EQ(to->LoadConfig(&loaded), S_OK);
    EXPECT_EQ(loaded, 1);
    from->Release();
    to->Release();
    engine->Release();
}

TEST_F(PdfDialogTest, EngineAndPageCallsAreRecorded) {
    IPDFEngine *engine = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_PDFEngine, nullptr, 7, IID_IPDFEngine,
                               reinterpret_cast<void **>(&engine)),
              S_OK);
    // Drops what was recorded while setting up, so the comparison below covers just the calls that
    // follow. Release is not among the recorded calls.
    host->trace().clear();
    IPDFEnginePage *page = nullptr;
    engine->SetApplicationValue(7);
    engine->CreatePage(&page);
    page->SetSource(host->activeDocument()->object());
    page->SetElementCount(3);
    page->Release();
    engine->Release();

    EXPECT_EQ(host->trace().entries(),
              (std::vector<std::string>{"Engine.SetApplicationValue(7)", "Engine.CreatePage(ptr)",
                                        "Page.SetSource(ptr)", "Page.SetElementCount(3)"}));
}

TEST_F(PdfDialogTest, IniOperationsAreOnlyRecorded) {
    // Obtained before the trace is cleared, so that GetSettings does not show up in the expected
    // entries.
    IPDFSettings *settings = dialog_settings();
    host->trace().clear();
    // A scripted failure replaces the result but not the record: SaveConfig still appears in the
    // trace.
    host->script().set("SaveConfig", E_ACCESSDENIED, 1);
    int loaded = 0, saved = 0;

    EXPECT_EQ(settings->LoadConfig(&loaded), S_OK);
    EXPECT_EQ(settings->SaveConfig(&saved), E_ACCESSDENIED);

    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(host->trace().entries(),
              (std::vector<std::string>{"Settings.LoadConfig(ptr)", "Settings.SaveConfig(ptr)"}));
    settings->Release();
}

TEST_F(PdfDialogTest, AWithdrawnRegistrationCreatesNothing) {
    OLECHAR text[40];
    // The braced text form of a GUID takes 38 characters and a terminating null, so 40 is enough.
    // It is plain ASCII, which is why the loop below can narrow it character by character.
    StringFromGUID2(CLSID_PDFSettingsDialog, text, 40);
    std::string id;
    for (const OLECHAR *c = text; *c; ++c)
        id += char(*c);
    // The subkey goes first because RegDeleteKey refuses a key that still has subkeys.
    ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ("CLSID\\" + id + "\\InprocServer32").c_str()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ("CLSID\\" + id).c_str()), ERROR_SUCCESS);
    // A non-null start value shows that the failed creation itself sets the pointer to null. The
    // dialog made in SetUp exists already and is not affected.
    IPDFSettingsDialog *other = reinterpret_cast<IPDFSettingsDialog *>(1);

    EXPECT_TRUE(FAILED(CoCreateInstance(CLSID_PDFSettingsDialog, nullptr, 7, IID_IPDFSettingsDialog,
                                        reinterpret_cast<void **>(&other))));
    EXPECT_EQ(other, nullptr);
}

} // namespace
} // namespace tvx::testing
