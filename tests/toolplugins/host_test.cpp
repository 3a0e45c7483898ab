// The stand-in bitmap editor: which registry entries it loads, its document and view, the
// service lookup, and its record of the calls a tool makes.
#include <cstring>
#include <string>
#include <vector>

#include "hosts/app_services.h"
#include "hosts/bzlcom.h"
#include "hosts/tool.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "plugin_fixture.h"
#include "win32/windows.h"

namespace toolplugins_test {
namespace {

// A null name writes the key's default value, which is where InprocServer32 keeps its module path.
// The stored size counts the terminating zero. A failed ASSERT leaves only this helper, and the
// calling test goes on.
void set_sz(HKEY root, const std::string &path, const char *name, const std::string &value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(root, path.c_str(), &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                             DWORD(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

const char kList[] = "Software\\TAVIX\\MasterComponentList\\";

// An entry of the component list that must not lead to a loaded component.
struct BadEntry {
    // The fields describe the registry values to write, and a null field means that the value or
    // key is left out altogether, not written empty.
    const char *what;
    const char *classId; // null: no CLSID value
    const char *hostId;
    const char *serverPath; // null: no InprocServer32 key
};

using Host = EditorTest;

TEST_F(Host, SkipsListEntriesThatDoNotLeadToAComponentOfThisHost) {
    std::string missing = root() + "/missing.so";
    std::string notAPlugin = root() + "/not-a-plugin.so";
    write_file(notAPlugin, "not a shared library");
    // Each row is wrong in one respect only, so a check dropped from the loader shows up as a
    // loaded component. The last row has no server path here because its module, kernel32, is
    // located at run time and registered after the loop.
    const BadEntry cases[] = {
        {"another host's component", "{00000000-0000-0000-0000-000000000001}", "3", NODIX_MODULE},
        {"no class id", nullptr, "1", NODIX_MODULE},
        {"no server key", "{00000000-0000-0000-0000-000000000002}", "1", nullptr},
        {"a module that is not there", "{00000000-0000-0000-0000-000000000003}", "1",
         missing.c_str()},
        {"a file that is no module", "{00000000-0000-0000-0000-000000000004}", "1",
         notAPlugin.c_str()},
        {"a module without the factory", "{00000000-0000-0000-0000-000000000005}", "1", nullptr},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The counter goes up before the class id is looked at, so every entry has its own key,
        // Test.Entry.1 to Test.Entry.6, including the one that stops at its HostID.
        std::string key = kList + std::string("Test.Entry.") + std::to_string(++n);
        set_sz(HKEY_LOCAL_MACHINE, key, "HostID", c.hostId);
        if (!c.classId)
            continue;
        set_sz(HKEY_LOCAL_MACHINE, key, "CLSID", c.classId);
        if (c.serverPath)
            set_sz(HKEY_CLASSES_ROOT, std::string("CLSID\\") + c.classId + "\\InprocServer32",
                   nullptr, c.serverPath);
    }
    // A real module that has no CreateTavixComponent: the platform's own kernel32.
    char kernel[1024] = {};
    // The platform is asked for the module's path, so that the entry names a library that really
    // loads and fails only at the lookup of its factory.
    GetModuleFileNameA(GetModuleHandleA("kernel32"), kernel, sizeof kernel);
    set_sz(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000005}\\InprocServer32",
           nullptr, kernel);

    EXPECT_EQ(editor->loadComponents(), 0);
    EXPECT_TRUE(editor->components().empty());

    // The six bad entries stay in the registry while the real plugin is added. A count of 1 thus
    // shows both that they are still skipped and that they do not keep a good entry from loading.
    ASSERT_EQ(editor->registerPlugin(NODIX_MODULE), S_OK);
    EXPECT_EQ(editor->loadComponents(), 1);
    EXPECT_EQ(editor->components()[0].progId, "Tavix.Brisel.Nodix.1");
}

// Two different failures: a path with no file behind it, and a library that loads but has no entry
// to register through.
TEST_F(Host, RegisteringAModuleWithoutTheEntryFails) {
    EXPECT_TRUE(FAILED(editor->registerPlugin(root() + "/nothing.so")));
    char kernel[1024] = {};
    GetModuleFileNameA(GetModuleHandleA("kernel32"), kernel, sizeof kernel);
    EXPECT_TRUE(FAILED(editor->registerPlugin(kernel)));
}

TEST_F(Host, ANewDocumentIsAWhiteImageOfItsSizeAndResolution) {
    ASSERT_TRUE(editor->newDocument(33, 17, 150.0));
    RIMAGE *image = editor->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(RIPGetImageType(image), RIP_IMAGE_RGB24);
    EXPECT_EQ(RIPGetImageWidth(image), 33);
    EXPECT_EQ(RIPGetImageHeight(image), 17);
    // 150 / 0.0254 is 5905.51 pixels per metre; times 1000 and rounded to the nearest whole number
    // this gives 5905512, not the truncated 5905511.
    EXPECT_EQ(RIPGetHRes(image), 5905512); // 150 dots per inch in pixels per 1000 m
    // 33 pixels of 3 bytes make 99, and a row padded to 4 bytes takes 100, so the 3 spare bytes
    // cover the padding. The loop below looks at the 99 pixel bytes only, as the padding has no
    // defined colour.
    BYTE row[33 * 3 + 3];
    // Row 16 is the last of the 17, so reading it also shows that the fill reached the end of the
    // image.
    ASSERT_TRUE(RIPGetImageData(image, 0, 16, 33, 1, row));
    for (int i = 0; i < 33 * 3; ++i)
        ASSERT_EQ(row[i], 0xFF);
    EXPECT_EQ(editor->document()->GetXResolution(), 150.0);
    EXPECT_EQ(editor->canvas()->GetYPixelsPerInch(), 150.0);
    EXPECT_NE(editor->viewWindow(), nullptr);
    EXPECT_TRUE(IsWindow(editor->viewWindow()));

    // A zero width and a zero resolution are both refused.
    EXPECT_FALSE(editor->newDocument(0, 10, 96.0));
    EXPECT_FALSE(editor->newDocument(10, 10, 0.0));
}

struct ViewCase {
    const char *what;
    double zoom;
    POINT scroll;
    POINT viewPoint;
    POINT imagePixel; // x from the left, y from the bottom row
};

// The scroll counts image pixels, not view points: x is scroll + view / zoom, and y is the same
// sum taken from the bottom row, 99. In the last row x is 50 + 8 / 4 = 52 and y is 99 - (10 + 8 /
// 4) = 87.
TEST_F(Host, TheViewMapsItsPointsToImagePixelsByZoomAndScroll) {
    ASSERT_TRUE(editor->newDocument(200, 100, 96.0));
    const ViewCase cases[] = {
        {"top-left corner", 1.0, {0, 0}, {0, 0}, {0, 99}},
        {"one to one", 1.0, {0, 0}, {10, 20}, {10, 79}},
        {"zoomed in twice", 2.0, {0, 0}, {10, 20}, {5, 89}},
        {"zoomed out", 0.5, {0, 0}, {10, 20}, {20, 59}},
        {"scrolled", 1.0, {30, 40}, {10, 20}, {40, 39}},
        {"zoomed and scrolled", 4.0, {50, 10}, {8, 8}, {52, 87}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Zoom and scroll stay in the editor from one row to the next, so both are set every time,
        // even to 1 and (0, 0).
        editor->setZoom(c.zoom);
        editor->scrollTo(c.scroll);
        // The conversion overwrites the point it is given, so it works on a copy of the constant
        // row.
        POINT p = c.viewPoint;
        RIPLogPtToDevPt(editor->view()->GetConversionContext(), &p, 1);
        EXPECT_EQ(p.x, c.imagePixel.x);
        EXPECT_EQ(p.y, c.imagePixel.y);
        EXPECT_EQ(editor->viewState().zoom, c.zoom);
    }
}

TEST_F(Host, ServiceLookupGivesTheServicesTheActiveViewAndTheNudgeServices) {
    CBzlCom com;
    // A non-null start value makes the checks for null meaningful: a failed lookup has to clear
    // the pointer, not just leave it alone.
    void *out = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(com.QueryInterface(BZL_ACTIVE_VIEW, &out), 0); // no document yet
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(editor->newDocument(8, 8, 96.0));

    struct LookupCase {
        int number;
        void *expected;
    };
    const LookupCase cases[] = {
        {BZL_APP_SERVICES, editor->services()}, {BZL_ACTIVE_VIEW, editor->view()},
        {BZL_NUDGE_SERVICES, nullptr}, // checked below: other interfaces of the services
        {BZL_DATA_SERVICES, nullptr},           {0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        out = reinterpret_cast<void *>(0x1);
        int found = com.QueryInterface(c.number, &out);
        // For these two numbers the table's null is not the expectation. They must be found, but
        // only a non-null result is asked for, since it need not be the same pointer as
        // services().
        if (c.number == BZL_NUDGE_SERVICES || c.number == BZL_DATA_SERVICES) {
            EXPECT_EQ(found, 1);
            EXPECT_NE(out, nullptr);
            continue;
        }
        EXPECT_EQ(found, c.expected ? 1 : 0);
        EXPECT_EQ(out, c.expected);
    }
    // One scripted refusal overrides a service that is present; the next lookup of the same number
    // is answered normally again.
    editor->script().set("QueryInterface:100", 0, 1);
    EXPECT_EQ(com.QueryInterface(BZL_APP_SERVICES, &out), 0);
    EXPECT_EQ(com.QueryInterface(BZL_APP_SERVICES, &out), 1); // the script was used up
}

TEST_F(Host, WithoutAnEditorTheLookupFindsNothing) {
    // The lookup object is made after the editor is gone, so it has to reach the editor at call
    // time and cope with finding none.
    editor.reset();
    CBzlCom com;
    void *out = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(com.QueryInterface(BZL_APP_SERVICES, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(Host, ObjectsRecordTheirCallsAndAnswerScriptsBeforeTheirState) {
    ASSERT_TRUE(editor->newDocument(8, 8, 96.0));
    IBzlCanvas *canvas = editor->canvas();
    // Cleared only after the document and canvas exist, because the whole trace is compared below
    // and calls made during setup would come first in it.
    editor->trace().clear();
    canvas->SetEditState(351);
    EXPECT_EQ(canvas->GetEditState(), 351);
    EXPECT_EQ(editor->canvasState()->editState, 351);
    // The answer 398 serves two calls and leaves the stored state alone, so the third call gives
    // 351 again. Scripted calls are recorded like the others, which makes four GetEditState
    // entries in all.
    editor->script().set("GetEditState", 398, 2);
    EXPECT_EQ(canvas->GetEditState(), 398);
    EXPECT_EQ(canvas->GetEditState(), 398);
    EXPECT_EQ(canvas->GetEditState(), 351);
    EXPECT_EQ(canvas->GetPath(), nullptr);
    IBzlPath *made = editor->services()->CreatePath(editor->document(), 7);
    EXPECT_EQ(made, canvas->GetPath());
    EXPECT_EQ(editor->services()->AddNode(editor->document(), 100, 200, 1, -1, 0, 7), 0);
    EXPECT_EQ(canvas->GetPath()->GetNodeCount(), 1);

    // The order is part of the check. Pointers are written as "ptr", so the text does not change
    // with addresses, and reads through canvasState() leave no entry.
    const std::vector<std::string> expected = {
        "Canvas.SetEditState(351)",
        "Canvas.GetEditState()",
        "Canvas.GetEditState()",
        "Canvas.GetEditState()",
        "Canvas.GetEditState()",
        "Canvas.GetPath()",
        "Services.CreatePath(ptr, 7)",
        "Canvas.GetPath()",
        "Services.AddNode(ptr, 100, 200, 1, -1, 0, 7)",
        "Canvas.GetPath()",
        "Path.GetNodeCount()",
    };
    EXPECT_EQ(editor->trace().entries(), expected);

    // A scripted failure makes no path.
    editor->canvasState()->path.reset();
    // The earlier path was removed first; otherwise the final check would find the old path and
    // could not tell whether the failed call had made one.
    editor->script().set("CreatePath", 0);
    EXPECT_EQ(editor->services()->CreatePath(editor->document(), 7), nullptr);
    EXPECT_FALSE(editor->canvasState()->path.has_value());
}

TEST_F(Host, ToolEventsCarryTheirPointsAndModeToTheTool) {
    ASSERT_EQ(editor->registerPlugin(NODIX_MODULE), S_OK);
    // The order matters: the module is registered, then loaded, and a document is opened before
    // the command makes its tool current.
    ASSERT_EQ(editor->loadComponents(), 1);
    ASSERT_TRUE(editor->newDocument(100, 100, 96.0));
    ASSERT_EQ(editor->executeCommand(34508), 0);
    auto *tool = dynamic_cast<CTool *>(editor->currentTool());
    ASSERT_NE(tool, nullptr);
    editor->setZoom(2.0);

    // Points are given in view coordinates with the top at zero. At zoom 2 the press at x 10 is
    // image x 5, and the move to y 40 is image row 99 - 40 / 2 = 79. After the move, the press has
    // become the previous point.
    EXPECT_EQ(editor->sendToolEvent(1, POINT{10, 20}, 0x20), 1); // the path tool takes a press
    editor->sendToolEvent(3, POINT{30, 40}, 0x20);
    EXPECT_EQ(tool->GetCurrentMode(), 0x20u);
    EXPECT_EQ(tool->GetStartLogicalPoint().x, 10);
    EXPECT_EQ(tool->GetPreviousLogicalPoint().y, 20);
    EXPECT_EQ(tool->GetCurrentLogicalPoint().x, 30);
    EXPECT_EQ(tool->GetStartDevicePoint().x, 5);
    EXPECT_EQ(tool->GetCurrentDevicePoint().y, 79);
}

TEST_F(Host, UpdateToolsResetsTheCurrentToolOnTheSettings) {
    ASSERT_EQ(editor->registerPlugin(NODIX_MODULE), S_OK);
    ASSERT_EQ(editor->loadComponents(), 1);
    ASSERT_TRUE(editor->newDocument(10, 10, 96.0));
    ASSERT_EQ(editor->executeCommand(34508), 0);
    // Making the tool current leaves entries of its own, so they are dropped to let UpdateTools
    // come first.
    editor->trace().clear();
    editor->services()->UpdateTools();
    const auto &entries = editor->trace().entries();
    // Guards the access to entries[0] below, since an empty trace has no first element.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Services.UpdateTools()");
    // The path tool's own reset runs the base's on the way.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "CTool.OnResetTool(ptr)"), entries.end());
    // Then the items are brought up to date: nodix's commands ask for the current tool.
    EXPECT_GE(editor->trace().count("GetToolCommand"), 1u);
    EXPECT_EQ(editor->currentTool()->GetToolSettingsInterface(), editor->settings());
}

TEST_F(Host, HandlePointsAndHitTestsFollowTheBounds) {
    IBzlAppServices *services = editor->services();
    POINT points[9];
    services->GetHandlePoints(RECT{0, 0, 100, 50}, points);
    // The handles run clockwise from the top left, with corners at even and edge middles at odd
    // indexes, and the centre comes last at 8.
    const POINT expected[9] = {{0, 0},   {50, 0}, {100, 0}, {100, 25}, {100, 50},
                               {50, 50}, {0, 50}, {0, 25},  {50, 25}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }
    int index = -1;
    // (98, 27) is 2 away from handle 3 at (100, 25) in both directions and hits it. (75, 12) is at
    // least 12 away from every handle; the miss has to write -1, because index still holds 3 from
    // the first call.
    EXPECT_EQ(services->HitTestHandles(nullptr, 0, points, POINT{98, 27}, &index), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(services->HitTestHandles(nullptr, 0, points, POINT{75, 12}, &index), 0);
    EXPECT_EQ(index, -1);
    RECT hit;
    // The last argument is the distance to each side of the point: 10 - 3 = 7 on the left and 20 +
    // 3 = 23 at the bottom.
    services->MakeHitRect(10, 20, hit, 3);
    EXPECT_EQ(hit.left, 7);
    EXPECT_EQ(hit.bottom, 23);
}

} // namespace
} // namespace toolplugins_test
