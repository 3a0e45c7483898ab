// The automation object PDFVBASettings driven by name as a script drives it: made by its ProgID
// (settings only) and by the component for the host's document (with engine and dialog), its
// styles, its dialog and publishing with their results, name lookup, and the module's lock
// count.
#include <regex>

#include "dispatch_script.h"
#include "ovxpdf/pdfsettings.h"
#include "pdflane/vba_settings.h"
#include "publish_fixture.h"
#include "tests/platform/ovxpdf/poppler_output.h"

namespace pdflane_test {
namespace {

// Gives the tests two ways to an automation object and keeps a reference to each in `objects`, so
// the objects live until the list is cleared and not just as long as the DispatchScript.
class AutomationTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        // by_prog_id() finds the class through its registration, so the server has to be
        // registered before any test body runs.
        ASSERT_EQ(call_export("DllRegisterServer"), S_OK);
    }
    void TearDown() override {
        // The automation objects are let go before the base fixture takes down what they were made
        // with.
        objects.clear();
        PublishTest::TearDown();
    }

    // A new object by ProgID, as a script's CreateObject makes it.
    DispatchScript by_prog_id() {
        CLSID clsid = {};
        // The checks in this helper are EXPECT because an ASSERT can stand only in a function that
        // returns void.
        EXPECT_EQ(CLSIDFromProgID(u"OvxPDFVBA.PDFVBASettings", &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_PDFVBASettings);
        CComPtr<IDispatch> object;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void **>(&object)),
                  S_OK);
        return keep(object);
    }
    // The component's object for the host's active document.
    DispatchScript from_component() {
        CComPtr<IDispatch> object;
        EXPECT_EQ(host->createAutomationObject(reinterpret_cast<void **>(&object)), S_OK);
        return keep(object);
    }
    // The stored reference lets a caller throw the returned script away and still have a living
    // object, which the module lock test relies on.
    DispatchScript keep(CComPtr<IDispatch> object) {
        objects.push_back(object);
        return DispatchScript(object);
    }
    // Strict on purpose for callers: a VT_BOOL that holds 1 instead of VARIANT_TRUE (-1) counts as
    // false, and so does any other type.
    static bool truth(const CComVariant &value) {
        return value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
    }

    std::vector<CComPtr<IDispatch>> objects;
};

TEST_F(AutomationTest, ProgIdObjectSavesAndLoadsStylesButHasNoEngineOrDialog) {
    DispatchScript script = by_prog_id();
    ASSERT_EQ(script.put(u"Linearize", CComVariant(true)), S_OK);
    ASSERT_EQ(script.put(u"JPEGQualityFactor", CComVariant(LONG(8))), S_OK);
    CComVariant saved;
    // One Save writes two styles: the one named and the current settings, both looked for in the
    // ini text below.
    ASSERT_EQ(script.call(u"Save", {text(u"Mine")}, &saved), S_OK);
    EXPECT_TRUE(truth(saved));
    std::string ini = read_file(config_ini());
    EXPECT_NE(ini.find("[Config]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[StyleMine]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[StyleCurrent Settings]"), std::string::npos) << ini;

    // A second object shares nothing with the first but the ini file, so what it loads must have
    // gone through the file.
    DispatchScript fresh = by_prog_id();
    CComVariant loaded, linearize, quality;
    ASSERT_EQ(fresh.get(u"Linearize", linearize), S_OK);
    EXPECT_FALSE(truth(linearize)) << "a new object has the defaults";
    ASSERT_EQ(fresh.call(u"Load", {text(u"Mine")}, &loaded), S_OK);
    EXPECT_TRUE(truth(loaded));
    ASSERT_EQ(fresh.get(u"Linearize", linearize), S_OK);
    EXPECT_TRUE(truth(linearize));
    ASSERT_EQ(fresh.get(u"JPEGQualityFactor", quality), S_OK);
    EXPECT_EQ(quality.vt, VT_INT);
    EXPECT_EQ(quality.intVal, 8);

    CComVariant missing;
    // A missing style is an ordinary answer: the call succeeds and its result is false. The type
    // is checked separately because an empty result would not be true either.
    ASSERT_EQ(fresh.call(u"Load", {text(u"Nowhere")}, &missing), S_OK);
    EXPECT_EQ(missing.vt, VT_BOOL);
    EXPECT_EQ(missing.boolVal, VARIANT_FALSE) << "a style that is not saved";

    // Emptied so that the sections of the first Save cannot satisfy the checks on the second.
    write_file(config_ini(), "");
    CComVariant unnamed;
    ASSERT_EQ(fresh.call(u"Save", {text(u"")}, &unnamed), S_OK);
    EXPECT_TRUE(truth(unnamed));
    ini = read_file(config_ini());
    EXPECT_NE(ini.find("[StyleCurrent Settings]"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("[Style]"), std::string::npos) << "an empty name saves no style of its own";

    CComVariant shown;
    EXPECT_EQ(fresh.call(u"ShowDialog", {}, &shown), E_FAIL) << "no dialog";
    EXPECT_EQ(fresh.call(u"PublishToPDF", {text(u"C:\\Out\\x.pdf")}), E_FAIL) << "no engine";
    EXPECT_EQ(output_files(), std::vector<std::string>{});
}

TEST_F(AutomationTest, ComponentObjectShowsTheDialogAndPublishes) {
    host->dialogScript().outputFile.reset();
    // Set before the object is made, so that the first read of Bleed already shows the document's
    // 4000.
    CComVariant base(LONG(4000));
    document->setProperty(DrawingPropertyId(0x70), base);
    DispatchScript script = from_component();
    CComVariant bleed;
    ASSERT_EQ(script.get(u"Bleed", bleed), S_OK);
    EXPECT_EQ(bleed.intVal, 4000) << "the document's bleed";

    // Cancelled: nothing comes back from the dialog.
    host->dialogScript().cancelSettings = 1;
    // The hook stands in for a user who changes the quality to 2 while the dialog is up. It stays
    // installed for both runs, so the cancel flag alone decides whether the 2 reaches the object.
    host->dialogScript().whileUp = [](IPDFSettings *settings) { settings->SetQuality(2); };
    CComVariant answer, quality;
    EXPECT_EQ(script.call(u"ShowDialog", {}, &answer), S_OK);
    EXPECT_EQ(answer.boolVal, VARIANT_FALSE);
    ASSERT_EQ(script.get(u"JPEGQualityFactor", quality), S_OK);
    EXPECT_NE(quality.intVal, 2);
    // Confirmed: the dialog's settings are the object's.
    host->dialogScript().cancelSettings = 0;
    EXPECT_EQ(script.call(u"ShowDialog", {}, &answer), S_OK);
    EXPECT_EQ(answer.boolVal, VARIANT_TRUE);
    ASSERT_EQ(script.get(u"JPEGQualityFactor", quality), S_OK);
    EXPECT_EQ(quality.intVal, 2);

    ASSERT_EQ(script.call(u"PublishToPDF", {CComVariant(wide(kOutput).c_str())}), S_OK);
    // pdfinfo reads the file independently of the code that wrote it; its padded column is why the
    // pattern allows several spaces before the 3.
    std::string info = tvx::testing::poppler_output("pdfinfo", native(kOutput));
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages: +3\n)"))) << info;
}

// A failed publish must reach the script as the engine's own code, so that a script can tell a
// cancelled run (E_ABORT) from a failed one (E_FAIL).
TEST_F(AutomationTest, PublishToPdfPassesOnTheEnginesFailure) {
    struct Case {
        const char *name;
        HRESULT result;
    } cases[] = {{"cancelled", E_ABORT}, {"failed", E_FAIL}};
    DispatchScript script = from_component();
    for (const Case &c : cases) {
        host->script().set("Publish", c.result, 1);
        EXPECT_EQ(script.call(u"PublishToPDF", {CComVariant(wide(kOutput).c_str())}), c.result)
            << c.name;
    }
    EXPECT_EQ(output_files(), std::vector<std::string>{});
}

TEST_F(AutomationTest, ComponentGivesNoObjectWhenItsPartsCannotBeMade) {
    // The fixture already holds live objects, so the check is a return to this number and not to
    // zero.
    size_t liveBefore = TvxComLiveObjects();
    struct Case {
        const char *name;
        const char *method;
    } cases[] = {{"engine start", "InitializeEngine"}, {"settings objects", "GetSettings"}};
    for (const Case &c : cases) {
        host->script().set(c.method, E_FAIL, 2);
        // A non-null start value shows that the failing call itself sets the pointer to null.
        void *object = reinterpret_cast<void *>(1);
        EXPECT_EQ(host->createAutomationObject(&object), E_FAIL) << c.name;
        EXPECT_EQ(object, nullptr) << c.name;
        // Clears the scripted failure so that it cannot also cause the next case's result.
        host->script().clear();
        EXPECT_EQ(TvxComLiveObjects(), liveBefore) << c.name << ": the half-made object released";
    }
    void *object = reinterpret_cast<void *>(1);
    // Calls the component directly, because here the document is null.
    EXPECT_EQ(
        host->components().front().component->CreateAutomationObject(nullptr, nullptr, &object),
        E_FAIL);
    EXPECT_EQ(object, nullptr) << "no document";
}

TEST_F(AutomationTest, NamesAreFoundExactlyInTheCacheAndOtherwiseByTheTypeInformation) {
    DispatchScript script = by_prog_id();
    HRESULT result = S_OK;
    EXPECT_EQ(script.id(u"Author", &result), PdfVbaDispId(9));
    // IDispatch names do not depend on case, so another spelling must lead to the same id as the
    // exact one.
    EXPECT_EQ(script.id(u"author", &result), PdfVbaDispId(9));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(script.id(u"NoSuchMember", &result), DISPID_UNKNOWN);
    EXPECT_EQ(result, DISP_E_UNKNOWNNAME);

    IDispatch *object = objects.back();
    // The first name is the member and those after it are its parameters, so the second id is a
    // position counted from 0 and not a member id.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Load"), const_cast<LPOLESTR>(u"SettingName")};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
    EXPECT_EQ(ids[0], PdfVbaDispId(1));
    EXPECT_EQ(ids[1], 0) << "the parameter's position";

    UINT count = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    CComPtr<ITypeInfo> info;
    EXPECT_EQ(object->GetTypeInfo(0, 0, &info), S_OK);
    EXPECT_NE(info.p, nullptr);
}

TEST_F(AutomationTest, ModuleStaysWhileAnObjectLives) {
    // The test's own hold on the module keeps `canUnload` valid even at the moments when the
    // module reports that it can go.
    HMODULE module = LoadLibraryA(PDFLANE_MODULE);
    auto canUnload = reinterpret_cast<HRESULT(WINAPI *)()>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_OK);
    // The returned script is dropped at once; the reference in `objects` is what keeps the module
    // in use until clear().
    by_prog_id();
    EXPECT_EQ(canUnload(), S_FALSE) << "an automation object and its settings live";
    objects.clear();
    EXPECT_EQ(canUnload(), S_OK);
    from_component();
    EXPECT_EQ(canUnload(), S_FALSE);
    objects.clear();
    EXPECT_EQ(canUnload(), S_OK);
    FreeLibrary(module);
}

} // namespace
} // namespace pdflane_test
