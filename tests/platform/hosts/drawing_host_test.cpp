// The drawing host: it loads the components listed for it (HostID 3) and no other, drives their
// life cycle and menu slots in order, answers their calls as a test scripted them, and puts its
// style names into the resource chain.
#include <gtest/gtest.h>

#include <sstream>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"
#include "mfc/afx.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/registry_key.h"
#include "tvxplat/testing.h"
#include "win32/kernel32.h"

namespace tvx::testing {
namespace {

using tvx::hosts::DrawingHost;

// The two ids differ only in their last digit and both lead to the same module, so only the HostID
// value tells the two list entries apart.
constexpr char kDrawingClass[] = "{4C1D0E2A-7B3F-4E51-9A6D-2F8B0C3E5A71}";
constexpr char kBitmapClass[] = "{4C1D0E2A-7B3F-4E51-9A6D-2F8B0C3E5A72}";

// A failed ASSERT leaves only this helper: the failure is recorded, but list_components and SetUp
// carry on with the remaining keys.
void set_key(HKEY root, const std::string &path, const char *name, const std::string &value) {
    RegistryKey key;
    ASSERT_EQ(key.create(root, path), ERROR_SUCCESS) << path;
    ASSERT_EQ(key.set_string(name, value), ERROR_SUCCESS) << path;
}

// Lists the test component twice: for the drawing host and, under another class id, for the
// bitmap editor.
void list_components() {
    const std::string list = TAVIX_COMPONENT_LIST_KEY;
    set_key(HKEY_LOCAL_MACHINE, list + "\\Test.Drawing.1", "CLSID", kDrawingClass);
    set_key(HKEY_LOCAL_MACHINE, list + "\\Test.Drawing.1", "HostID", "3");
    set_key(HKEY_LOCAL_MACHINE, list + "\\Test.Bitmap.1", "CLSID", kBitmapClass);
    set_key(HKEY_LOCAL_MACHINE, list + "\\Test.Bitmap.1", "HostID", "1");
    // Both classes get a loadable module. A host that ignored HostID would therefore load two
    // components and fail the count of 1, instead of passing because the second one could not be
    // found.
    for (const char *id : {kDrawingClass, kBitmapClass})
        set_key(HKEY_CLASSES_ROOT, std::string("CLSID\\") + id + "\\InprocServer32", nullptr,
                DRAW_TEST_COMPONENT);
}

// A trailing newline adds no empty entry, a blank line in the middle is kept as an empty string,
// and empty text gives an empty vector.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Each test starts with a registered but not yet loaded component and one document of two pages.
// Tests that need the component call loadComponents themselves, so the others run without any
// component calls in the trace.
class DrawingHostTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The registry entries go in before the host is built, so that they are there whenever it
        // reads them.
        list_components();
        host.emplace();
        host->addDocument({tvx::hosts::DrawingPage{}, tvx::hosts::DrawingPage{}}, "Poster");
    }
    void TearDown() override {
        // The host has to go before the count, or the objects it still holds would be reported as
        // leaks. Resetting an already empty optional does nothing, so a test may destroy the host
        // itself. The check is an EXPECT so that the base class still cleans up when it fails.
        host.reset();
        EXPECT_EQ(TvxComLiveObjects(), 0u) << "the host's values outlived it";
        PlatformTest::TearDown();
    }
    // What the loaded component logged since the last clear.
    std::vector<std::string> component_log() {
        // GetModuleHandleA takes no reference on the module, so reading the log cannot keep the
        // component loaded past unloadComponents.
        HMODULE module = GetModuleHandleA(DRAW_TEST_COMPONENT);
        auto read = reinterpret_cast<const char *(*)()>(
            reinterpret_cast<void *>(GetProcAddress(module, "DrawingTestComponentLog")));
        // The marker entry makes a missing log function show up in a failed comparison, where an
        // empty vector would look like a component that was never called.
        return read ? lines(read()) : std::vector<std::string>{"(not loaded)"};
    }
    void clear_component_log() {
        HMODULE module = GetModuleHandleA(DRAW_TEST_COMPONENT);
        auto clear = reinterpret_cast<void (*)()>(
            reinterpret_cast<void *>(GetProcAddress(module, "DrawingTestComponentClearLog")));
        if (clear)
            clear();
    }

    // An optional lets SetUp build the host after the registry is filled, and lets a test or
    // TearDown destroy it at a chosen moment.
    std::optional<DrawingHost> host;
};

TEST_F(DrawingHostTest, LoadsOnlyItsOwnComponentsAndAsksThemInOrder) {
    // This is an ASSERT because front() below is undefined on an empty list.
    ASSERT_EQ(host->loadComponents(), 1) << "the HostID 1 entry is not loaded";

    const auto &c = host->components().front();
    EXPECT_EQ(c.progId, "Test.Drawing.1");
    EXPECT_EQ(c.name, "DrawTest");
    EXPECT_EQ(c.hostId, 3);
    EXPECT_EQ(c.bitmaps[0], 22276);
    ASSERT_EQ(c.menuItems.size(), 1u);
    EXPECT_EQ(c.menuItems[0].command, 55360);
    EXPECT_EQ(c.menuInfo[0].style, 384);
    EXPECT_EQ(c.menuCommands, std::vector<int>{55360});
    // The whole log is compared, so an extra call, a missing one or a changed order during loading
    // fails here. The command id the component handed over in AddMenuItems comes back to it in
    // GetMenuItemInfo.
    EXPECT_EQ(component_log(),
              (std::vector<std::string>{"CreateTavixComponent", "Initialize host", "GetName 255",
                                        "GetInfo", "GetHostID", "QueryInterface", "AddMenuItems",
                                        "GetMenuItemInfo 55360", "AddMenuCommands 5"}));
    EXPECT_EQ(host->trace().entries().front(), "Component.CreateTavixComponent()");
}

TEST_F(DrawingHostTest, EndsAComponentWithTheNameItGave) {
    ASSERT_EQ(host->loadComponents(), 1);
    clear_component_log();
    host->trace().clear();

    host->unloadComponents();

    // The host's trace is checked here, not the component's log, because that log lives in the
    // module and goes away with it. Terminate has to come before DestroyTavixComponent and carries
    // the name that GetName returned at load.
    EXPECT_EQ(host->trace().entries(),
              (std::vector<std::string>{"Component.Terminate(\"DrawTest\")",
                                        "Component.DestroyTavixComponent()"}));
    EXPECT_EQ(GetModuleHandleA(DRAW_TEST_COMPONENT), nullptr) << "the module is unloaded";
}

// Each script reaches the component as set: the host's calls and what the component saw.
struct ScriptCase {
    const char *name;
    const char *method;
    // The result the scripted method is to give. Scripting 0 is not the same as leaving the method
    // alone: GetActiveDocument then reports success but hands out a null document, as the second
    // row expects.
    LONG_PTR value;
    const char *sawDocument;
    const char *sawMode;
};
// The component logs results as signed decimals: E_FAIL, 0x80004005, appears as -2147467259 and
// E_INVALIDARG, 0x80070057, as -2147024809. The rows with a missing or failing document still
// expect a normal mode line, so the component must go on to read the property after that failure.
const ScriptCase kScripts[] = {
    {"unscripted", "", 0, "document 0 ptr", "mode 3:1"},
    {"no active document", "GetActiveDocument", 0, "document 0 null", "mode 3:1"},
    {"failing document", "GetActiveDocument", E_FAIL, "document -2147467259 null", "mode 3:1"},
    {"failing property id", "GetPropertyID", E_INVALIDARG, "document 0 ptr",
     "mode fail -2147024809"},
    {"failing property read", "GetPropertyValue", E_FAIL, "document 0 ptr",
     "mode fail -2147467259"},
};

class DrawingHostScriptTest : public DrawingHostTest,
                              public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(DrawingHostScriptTest, ComponentSeesTheScriptedAnswer) {
    const ScriptCase &c = GetParam();
    ASSERT_EQ(host->loadComponents(), 1);
    clear_component_log();
    // The script is set only after loading, so the calls made while loading run unscripted.
    if (*c.method)
        host->script().set(c.method, c.value, 1);

    // The command returns 0 in every row: a failed call back into the host is logged by the
    // component but does not become the command's result.
    EXPECT_EQ(host->executeCommand(55360), 0);

    EXPECT_EQ(component_log(),
              (std::vector<std::string>{"ExecuteCommand 55360", c.sawDocument, c.sawMode}))
        << c.name;
    // The trace is not cleared after loading, so this also shows that loading does not ask for the
    // document, and that a failed request is not repeated.
    EXPECT_EQ(host->trace().count("GetActiveDocument"), 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, DrawingHostScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "no active document" becomes "no_active_document". Names must stay
                             // distinct after the replacement. The cast is needed because isalnum
                             // is undefined for negative char values.
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(DrawingHostTest, ScriptedPropertyValueAndTypeReachTheComponent) {
    ASSERT_EQ(host->loadComponents(), 1);
    VARIANT mode;
    VariantInit(&mode);
    mode.vt = VT_I4;
    mode.lVal = 2;
    host->setProperty(DrawingPropertyId(0x21), mode);
    EXPECT_EQ(host->updateCommand(55360).result, 1) << "mode 2 disables";

    // The same number under another type replaces the stored property, and the update result drops
    // from 1 back to 0.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_R8;
    text.dblVal = 2;
    host->setProperty(DrawingPropertyId(0x21), text);
    EXPECT_EQ(host->updateCommand(55360).result, 0) << "a real is not the mode";
    EXPECT_EQ(host->trace().calls("UpdateCommand"),
              (std::vector<std::string>{"Component.UpdateCommand(55360)",
                                        "Component.UpdateCommand(55360)"}));
}

TEST_F(DrawingHostTest, AutomationObjectIsAskedForTheActiveDocument) {
    ASSERT_EQ(host->loadComponents(), 1);
    clear_component_log();
    // A non-null start value, so that the null check below proves the call wrote to the pointer.
    void *object = reinterpret_cast<void *>(1);

    EXPECT_EQ(host->createAutomationObject(&object), 0);

    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(component_log(), std::vector<std::string>{"CreateAutomationObject ptr"});
}

TEST_F(DrawingHostTest, ApplicationPropertiesHaveTheirTypes) {
    struct Row {
        uint32_t low;
        VARTYPE type;
    } rows[] = {{0x21, VT_I4},   {0x24, VT_I8},   {0x26, VT_I8},
                {0x28, VT_BSTR}, {0x2E, VT_BSTR}, {0x2A, VT_I4}};
    for (const Row &row : rows) {
        GUID id = DrawingPropertyId(row.low);
        LONG_PTR handle = 0;
        ASSERT_EQ(host->object()->GetPropertyID(&id, &handle), S_OK) << std::hex << row.low;
        // Nothing initialises this variant before the call. If the read fails, the ASSERT leaves
        // the test before the value is looked at or cleared.
        VARIANT value;
        ASSERT_EQ(host->object()->GetPropertyValue(handle, &value), S_OK);
        EXPECT_EQ(value.vt, row.type) << std::hex << row.low;
        if (row.low == 0x24) {
            // The pointer travels as a plain 64-bit integer. VariantClear below frees the strings
            // of the VT_BSTR rows but does not touch an object behind a VT_I8.
            auto *source = reinterpret_cast<IDrawingWindowSource *>(value.llVal);
            EXPECT_EQ(source->GetParentWindow(), host->parentWindow);
        }
        if (row.low == 0x26) {
            EXPECT_EQ(reinterpret_cast<uint32_t *>(value.llVal)[4], 5u);
        }
        VariantClear(&value);
    }
}

TEST_F(DrawingHostTest, ObjectListGivesThePagesAsPointers) {
    VARIANT list;
    ASSERT_EQ(host->object()->GetObjectList(&list), S_OK);
    ASSERT_EQ(list.vt, VT_ARRAY | VT_I8);
    // Starting at -1 makes a failed bounds call fail the next check. The expected upper bound of 1
    // matches the two pages added in SetUp.
    LONG last = -1;
    SafeArrayGetUBound(list.parray, 1, &last);
    ASSERT_EQ(last, 1);
    LONGLONG second = 0;
    LONG at = 1;
    SafeArrayGetElement(list.parray, &at, &second);
    EXPECT_EQ(reinterpret_cast<IDrawingObject *>(second), host->activeDocument()->pageObject(1));
    VariantClear(&list);
}

TEST_F(DrawingHostTest, StyleNamesComeThroughTheResourceChain) {
    CString current, standard;
    EXPECT_TRUE(standard.LoadString(22287));
    EXPECT_TRUE(current.LoadString(22288));
    EXPECT_STREQ(static_cast<LPCSTR>(standard), "Default");
    EXPECT_STREQ(static_cast<LPCSTR>(current), "Current Settings");
    // Both strings were found without loading a component, so they come from the host itself, and
    // destroying it must take them out of the chain again.
    host.reset();
    CString gone;
    EXPECT_FALSE(gone.LoadString(22288)) << "the strings leave with the host";
}

} // namespace
} // namespace tvx::testing

namespace tvx::testing {
namespace {

// Reads a property of a document or page object the two-call way.
VARIANT read_property(IDrawingObject *object, uint32_t low) {
    GUID id = DrawingPropertyId(low);
    LONG_PTR handle = 0;
    VARIANT value;
    // If either call fails, the caller gets VT_EMPTY and no error code, which the scripted failure
    // test below relies on. On success the caller owns the value and must clear it.
    VariantInit(&value);
    if (object->GetPropertyID(&id, &handle) == S_OK)
        object->GetPropertyValue(handle, &value);
    return value;
}

TEST_F(DrawingHostTest, DocumentAndPagesAnswerTheirPropertiesWithTheirTypes) {
    // One text and two shapes make the 3 objects expected below. The page goes in at index 1,
    // after an empty one, so reading the wrong page's entry would not give 3.
    tvx::hosts::DrawingPage busy;
    busy.texts.push_back({});
    busy.shapes.push_back({});
    busy.shapes.push_back({});
    auto &document = host->addDocument({tvx::hosts::DrawingPage{}, busy}, "Flyer");
    struct Row {
        uint32_t low;
        VARTYPE type;
    } rows[] = {{0x60, VT_BSTR},
                {0x62, VT_I4},
                {0x63, VT_I4},
                {0x65, VT_ARRAY | VT_R8},
                {0x66, VT_ARRAY | VT_VARIANT},
                {0x68, VT_BSTR},
                {0x69, VT_BSTR},
                {0x6A, VT_BSTR},
                {0x6B, VT_ARRAY | VT_I4},
                {0x6C, VT_I4},
                {0x70, VT_I4},
                {0x71, VT_ARRAY | VT_VARIANT},
                {0x72, VT_I4}};
    for (const Row &row : rows) {
        VARIANT value = read_property(document.object(), row.low);
        EXPECT_EQ(value.vt, row.type) << std::hex << row.low;
        VariantClear(&value);
    }

    VARIANT name = read_property(document.pageObject(1), 0x60);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(name.bstrVal)), u"Page 2");
    VariantClear(&name);

    // The property is nested: an outer array with one entry per page, each entry itself an array
    // of variants. Index 1 picks the busy page, then index 2 its object count.
    VARIANT list = read_property(document.object(), 0x71);
    ASSERT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
    VARIANT entry;
    VariantInit(&entry);
    LONG at = 1;
    ASSERT_EQ(SafeArrayGetElement(list.parray, &at, &entry), S_OK);
    ASSERT_EQ(entry.vt, VT_ARRAY | VT_VARIANT);
    VARIANT count;
    VariantInit(&count);
    at = 2;
    ASSERT_EQ(SafeArrayGetElement(entry.parray, &at, &count), S_OK);
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 3) << "element 2 of a page's entry is its object count";
    // SafeArrayGetElement copies a variant element, nested array included, so the count, the entry
    // and the list are each cleared on their own.
    VariantClear(&count);
    VariantClear(&entry);
    VariantClear(&list);
}

TEST_F(DrawingHostTest, DocumentCallsAreRecordedAndScripted) {
    auto *document = host->activeDocument()->object();
    host->script().set("GetPropertyValue", E_FAIL, 1);
    VARIANT argument;
    VariantInit(&argument);
    // VT_BOOL is 11, the second number in the expected Notify line: the trace records the
    // argument's type, not its value.
    argument.vt = VT_BOOL;

    EXPECT_EQ(document->Notify(5, &argument), S_OK);
    // The id lookup is not scripted and succeeds, so both calls are traced and only the read
    // fails. The low part 0x60 shows up as the last two digits of A2524F60.
    VARIANT failed = read_property(document, 0x60);

    EXPECT_EQ(failed.vt, VT_EMPTY) << "the scripted read fails";
    EXPECT_EQ(
        host->trace().entries(),
        (std::vector<std::string>{"Document.Notify(5, 11)", "Document.GetPropertyID(\"A2524F60\")",
                                  "Document.GetPropertyValue(1)"}));
}

} // namespace
} // namespace tvx::testing
