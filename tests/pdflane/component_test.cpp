// pdflane's component as the drawing host loads it: its model slots, its menu item, the enable
// rule of Publish To PDF, its place in the resource chain, and its factory.
#include "atl/atlbase.h"
#include "mfc/afx.h"
#include "mfc/afxwin.h"
#include "publish_fixture.h"
#include "tvxfrmwk/uiitem.h"

namespace pdflane_test {
namespace {

// A page-list entry [number, 0, object count].
VARIANT entry(LONG count) {
    // Element 2 is the one the enable rule reads. Every entry carries number 1, so a list of
    // several entries differs only in its counts.
    return variants({i4(1), i4(0), i4(count)});
}

// Adds shorthand to the publish fixture: the first loaded component, and setters for document and
// application properties. The setters consume the VARIANT they are given, so pass a freshly built
// one and don't use it again.
class ComponentTest : public PublishTest {
protected:
    ITavixCmn_Component *component() { return host->components().front().component; }
    // The parameter copies the VARIANT struct but not an array it points to. The VariantClear
    // below therefore frees the caller's array, and a second clear by the caller would free it
    // twice.
    void set_document(uint32_t low, VARIANT value) {
        document->setProperty(DrawingPropertyId(low), value);
        VariantClear(&value);
    }
    void set_application(uint32_t low, VARIANT value) {
        host->setProperty(DrawingPropertyId(low), value);
        VariantClear(&value);
    }
};

// The enable rule: each case arranges the host and reads the command's state (0 enabled,
// 1 disabled, or the host's failure).
struct EnableCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table can't capture anything. All they need
    // must come through the fixture reference.
    void (*arrange)(ComponentTest &test);
    // Compared with the raw return of UpdateCommand, so it can also hold a failure code such as
    // E_FAIL.
    int state;
};

// The table's lambdas are not members and can't reach the protected helpers of ComponentTest, so
// this class forwards them publicly.
class EnableRuleTest : public ComponentTest, public ::testing::WithParamInterface<EnableCase> {
public:
    tvx::hosts::DrawingHost &drawing() { return *host; }
    ITavixCmn_Component *loaded() { return component(); }
    void document_value(uint32_t low, VARIANT value) { set_document(low, value); }
    void application_value(uint32_t low, VARIANT value) { set_application(low, value); }
    // Mode 2 over empty pages, which disables the command while host and document are there.
    void disable_by_empty_pages() {
        application_value(0x21, i4(2));
        document_value(0x71, variants({entry(0), entry(0), entry(0)}));
    }
};

// An unchecked downcast. It holds because arrange is called only from GivesTheCommandState, whose
// object derives from EnableRuleTest.
EnableRuleTest &as(ComponentTest &t) {
    return static_cast<EnableRuleTest &>(t);
}

// State 0 is also what an early exit gives, so several cases first arrange something that would
// give 1. The 0 then has to come from the condition in the case's name.
const EnableCase kEnableCases[] = {
    {"no host",
     [](ComponentTest &t) {
         as(t).disable_by_empty_pages();
         // Terminate with the component's own name makes it drop its host. Without this line the
         // empty pages above would give 1.
         as(t).loaded()->Terminate("PDFEngine");
     },
     0},
    {"active document fails",
     [](ComponentTest &t) { as(t).drawing().script().set("GetActiveDocument", E_FAIL); }, E_FAIL},
    {"no document",
     [](ComponentTest &t) {
         as(t).disable_by_empty_pages();
         as(t).drawing().setActiveDocument(-1);
     },
     0},
    {"mode not VT_I4", [](ComponentTest &t) { as(t).application_value(0x21, real(2)); }, 1},
    {"mode 1", [](ComponentTest &t) { as(t).application_value(0x21, i4(1)); }, 0},
    {"mode 3", [](ComponentTest &t) { as(t).application_value(0x21, i4(3)); }, 0},
    {"mode 2, page value not VT_I4",
     [](ComponentTest &t) {
         // An empty page in mode 2 would count towards disabling, so the 0 comes from property
         // 0x63 holding a real instead of a VT_I4.
         as(t).application_value(0x21, i4(2));
         as(t).document_value(0x71, variants({entry(0)}));
         as(t).document_value(0x63, real(1));
     },
     0},
    {"mode 2, page list not an array of VARIANTs",
     [](ComponentTest &t) {
         as(t).application_value(0x21, i4(2));
         as(t).document_value(0x71, i4(0));
     },
     0},
    {"mode 2, an entry that is not an array",
     [](ComponentTest &t) {
         as(t).application_value(0x21, i4(2));
         // The good entry is empty too. If the bad one were skipped or taken as empty, the result
         // would be 1, so one malformed entry is enough to leave the command enabled.
         as(t).document_value(0x71, variants({entry(0), i4(0)}));
     },
     0},
    {"mode 2, element 2 not VT_I4",
     [](ComponentTest &t) {
         as(t).application_value(0x21, i4(2));
         // The count is zero but stored as a real. Converting it would make the page empty and
         // give 1; the type mismatch gives 0 instead.
         as(t).document_value(0x71, variants({variants({i4(1), i4(0), real(0)})}));
     },
     0},
    {"mode 2, an entry too short",
     [](ComponentTest &t) {
         as(t).application_value(0x21, i4(2));
         // Two elements have indexes 0 and 1, so there is no element 2 to read.
         as(t).document_value(0x71, variants({variants({i4(1), i4(0)})}));
     },
     0},
    {"mode 2, a page with objects", [](ComponentTest &t) { as(t).application_value(0x21, i4(2)); },
     0},
    {"mode 2, every page empty",
     [](ComponentTest &t) {
         as(t).application_value(0x21, i4(2));
         as(t).document_value(0x71, variants({entry(0), entry(0), entry(0)}));
     },
     1},
    {"mode 2, no pages",
     [](ComponentTest &t) {
         as(t).application_value(0x21, i4(2));
         // With no entries, no page has objects, so the command is disabled just as for a list of
         // empty pages.
         as(t).document_value(0x71, variants({}));
     },
     1},
};

TEST_P(EnableRuleTest, GivesTheCommandState) {
    const EnableCase &c = GetParam();
    c.arrange(*this);

    EXPECT_EQ(component()->UpdateCommand(55360, nullptr), c.state) << c.name;
    // Holds in every case, even with no host or a failing GetActiveDocument, so the command id is
    // decided before the host matters.
    EXPECT_EQ(component()->UpdateCommand(55361, nullptr), 1) << "not this component's";
}

INSTANTIATE_TEST_SUITE_P(Cases, EnableRuleTest, ::testing::ValuesIn(kEnableCases),
                         PDFLANE_CASE_NAME);

TEST_F(ComponentTest, HostSeesTheNameInfoAndMenuItem) {
    const tvx::hosts::DrawingComponent &c = host->components().front();
    EXPECT_EQ(c.name, "PDFEngine");
    EXPECT_EQ(c.infoName, "PDFEngine");
    EXPECT_EQ(c.resourceModule, c.module);
    // The 24-pixel bitmap comes first and the 16-pixel one second;
    // JoinsTheResourceChainWhileLoaded checks their sizes.
    EXPECT_EQ(c.bitmaps[0], 22276);
    EXPECT_EQ(c.bitmaps[1], 22275);
    EXPECT_EQ(c.bitmaps[2], 0);
    EXPECT_EQ(c.hostId, 3);

    ASSERT_EQ(c.menuItems.size(), 1u);
    const ToolBarItemRecord &item = c.menuItems[0];
    EXPECT_EQ(item.command, 55360);
    EXPECT_EQ(item.reserved1, 0);
    EXPECT_EQ(item.factory, &WCmnUI_UIItem_Button::__ConstructItem);
    EXPECT_EQ(item.iconRow, 0);
    EXPECT_EQ(item.iconColumn, 0);
    // The third word repeats the command id, and the fourth is the string id whose text is the
    // menu caption.
    EXPECT_EQ(std::vector<int>(item.words, item.words + 5),
              (std::vector<int>{0, 0, 55360, 22344, 0}));
    EXPECT_STREQ(item.owner, "PDFEngine");
    ASSERT_NE(item.resourceModule, nullptr);
    // The field is read here as a pointer to at least eight bytes, the first two 32-bit values
    // being zero. The assertion above must come first because this is dereferenced.
    const auto *block = reinterpret_cast<const uint32_t *>(item.resourceModule);
    EXPECT_EQ(block[0], 0u);
    EXPECT_EQ(block[1], 0u);

    ASSERT_EQ(c.menuInfo.size(), 1u);
    EXPECT_EQ(c.menuInfo[0].style, 384);
    EXPECT_STREQ(c.menuInfo[0].owner, "PDFEngine");
    EXPECT_EQ(c.menuInfo[0].reserved8, 0);
    EXPECT_EQ(c.menuInfo[0].kind, 2);
    EXPECT_EQ(c.menuCommands, std::vector<int>{55360});
}

// These slots return 0 when they answer and 1 when they decline, and a declined call leaves the
// caller's data alone.
TEST_F(ComponentTest, MenuSlotsAnswerOnlyTheirCommandAndKind) {
    IComponentMenu *menu = host->components().front().menu;
    ASSERT_NE(menu, nullptr);
    MenuItemInfo info = {};
    info.command = 55361;
    info.style = 7;
    EXPECT_EQ(menu->GetMenuItemInfo(&info), 1);
    EXPECT_EQ(info.style, 7) << "untouched";

    struct Values final : ITavixValueList {
        void AddTail(int value) override { values.push_back(value); }
        std::vector<int> values;
    } values;
    EXPECT_EQ(menu->AddMenuCommands(4, &values), 1);
    EXPECT_TRUE(values.values.empty());
    EXPECT_EQ(menu->AddMenuCommands(5, &values), 0);
    EXPECT_EQ(values.values, std::vector<int>{55360});
}

// The copy is the smaller of the given size and 10, the nine letters plus the terminator. Size 4
// gives "PDFE" and size 9 the whole name, both without a terminator; zero and negative sizes copy
// nothing. The return is 0 throughout, so a caller can't detect truncation from it.
TEST_F(ComponentTest, GetNameCopiesTheTerminatorOnlyWhenThereIsRoom) {
    struct Case {
        int size;
        std::string copied; // the buffer's first 12 bytes afterwards
    } cases[] = {
        {9, std::string("PDFEngine") + "xxx"},
        {10, std::string("PDFEngine\0xx", 12)},
        {4, "PDFExxxxxxxx"},
        {0, "xxxxxxxxxxxx"},
        {-1, "xxxxxxxxxxxx"},
    };
    for (const Case &c : cases) {
        char buffer[12];
        // The fill shows exactly which bytes were written, including a missing terminator.
        std::memset(buffer, 'x', sizeof buffer);
        int size = c.size;
        EXPECT_EQ(component()->GetName(buffer, &size), 0);
        EXPECT_EQ(std::string(buffer, sizeof buffer), c.copied) << "size " << c.size;
        EXPECT_EQ(size, c.size) << "the size is read, not written";

        std::memset(buffer, 'x', sizeof buffer);
        HINSTANCE module = nullptr;
        int b1 = 0, b2 = 0, b3 = 1;
        EXPECT_EQ(component()->GetInfo(buffer, &size, &module, &b1, &b2, &b3), 0);
        EXPECT_EQ(std::string(buffer, sizeof buffer), c.copied) << "GetInfo, size " << c.size;
    }
    // A null buffer or null size is accepted, returns 0 and writes nothing.
    int size = 10;
    EXPECT_EQ(component()->GetName(nullptr, &size), 0);
    char buffer[4] = "ab";
    EXPECT_EQ(component()->GetName(buffer, nullptr), 0);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(ComponentTest, TerminateComparesTheNameExactly) {
    EXPECT_EQ(component()->Terminate("pdfengine"), 1);
    // Clearing the trace first makes the count cover only the next call.
    host->trace().clear();
    component()->UpdateCommand(55360, nullptr);
    EXPECT_EQ(host->trace().count("GetActiveDocument"), 1u) << "the host is kept";

    EXPECT_EQ(component()->Terminate("PDFEngine"), 0);
    host->trace().clear();
    EXPECT_EQ(component()->UpdateCommand(55360, nullptr), 0);
    // Without a host the component's own command still returns 0 but does nothing, while a foreign
    // command returns 1 as before.
    EXPECT_EQ(component()->ExecuteCommand(55360, 0), 0);
    EXPECT_TRUE(host->trace().entries().empty()) << "no host is asked";
    EXPECT_EQ(component()->ExecuteCommand(55361, 0), 1);
    // Undoes the Terminate above, so the component has its host again before the fixture is torn
    // down.
    component()->Initialize(host->object());
}

// The return is 1 for a supported interface and 0 otherwise, the reverse of the COM habit where
// S_OK is 0. Testing it with SUCCEEDED would accept both.
TEST_F(ComponentTest, QueryInterfaceAnswersTheComponentAndItsMenu) {
    void *out = reinterpret_cast<void *>(0x1234);
    EXPECT_EQ(component()->QueryInterface(IID_IToolComponent, &out), 0);
    EXPECT_EQ(out, reinterpret_cast<void *>(0x1234)) << "untouched";
    EXPECT_EQ(component()->QueryInterface(IID_IComponentToolBar, &out), 0);

    EXPECT_EQ(component()->QueryInterface(IID_ITavixCmn_Component, &out), 1);
    EXPECT_EQ(out, component());
    EXPECT_EQ(component()->QueryInterface(IID_IComponentMenu, &out), 1);
    EXPECT_EQ(out, host->components().front().menu);
    EXPECT_EQ(component()->QueryInterface(IID_IComponentMenu, nullptr), 1);

    // The cast is valid because the last query that wrote to out was the one for IComponentMenu.
    auto *menu = static_cast<IComponentMenu *>(out);
    void *back = nullptr;
    EXPECT_EQ(menu->QueryInterface(IID_ITavixCmn_Component, &back), 1);
    EXPECT_EQ(back, component()) << "the menu side forwards to the component";
}

TEST_F(ComponentTest, JoinsTheResourceChainWhileLoaded) {
    HMODULE module = host->components().front().module;
    EXPECT_EQ(AfxFindStringResourceHandle(22344), module);
    CString caption;
    ASSERT_TRUE(caption.LoadString(22344));
    EXPECT_STREQ(LPCSTR(caption), "Publis&h To PDF...\nPublishes to PDF");
    for (int id : {22276, 22275}) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
        ASSERT_NE(found, nullptr) << id;
        // A bitmap resource starts with its BITMAPINFOHEADER, with no file header. Width is at
        // offset 4 and height at offset 8, little-endian, so the low byte is enough for 24 and 16.
        const auto *dib = static_cast<const uint8_t *>(LockResource(LoadResource(module, found)));
        int expected = id == 22276 ? 24 : 16;
        EXPECT_EQ(dib[4], expected) << "width of " << id;
        EXPECT_EQ(dib[8], expected) << "height of " << id;
    }

    host->unloadComponents();
    EXPECT_EQ(AfxFindStringResourceHandle(22344), nullptr) << "it leaves the chain when unloaded";
}

TEST_F(ComponentTest, FactoryKeepsOneComponentUntilDestroyed) {
    // Unloads the fixture's component first, so that the factory calls below work on one this test
    // creates itself.
    host->unloadComponents();
    HMODULE module = LoadLibraryA(PDFLANE_MODULE);
    ASSERT_NE(module, nullptr);
    auto create = reinterpret_cast<PFN_CREATE_TAVIX_COMPONENT>(
        reinterpret_cast<void *>(GetProcAddress(module, "CreateTavixComponent")));
    auto destroy = reinterpret_cast<PFN_DESTROY_TAVIX_COMPONENT>(
        reinterpret_cast<void *>(GetProcAddress(module, "DestroyTavixComponent")));
    ASSERT_TRUE(create && destroy);

    ITavixCmn_Component *first = create();
    ASSERT_NE(first, nullptr);
    // Repeated calls add no count that must be balanced: the single destroy below ends the
    // component for both.
    EXPECT_EQ(create(), first) << "every call gives the kept component";
    first->Initialize(host->object());
    destroy();
    // The new object may land at the old address, so the test checks that it has no host instead
    // of comparing pointers.
    ITavixCmn_Component *fresh = create();
    ASSERT_NE(fresh, nullptr);
    host->trace().clear();
    EXPECT_EQ(fresh->UpdateCommand(55360, nullptr), 0);
    EXPECT_TRUE(host->trace().entries().empty()) << "a new component has no host";
    int hostId = 0;
    // The host id needs no Initialize.
    EXPECT_EQ(fresh->GetHostID(&hostId), 0);
    EXPECT_EQ(hostId, 3);
    destroy();
    destroy(); // nothing kept: nothing to delete
    // Must follow destroy, since the component's code lives in this module.
    FreeLibrary(module);
}

} // namespace
} // namespace pdflane_test
