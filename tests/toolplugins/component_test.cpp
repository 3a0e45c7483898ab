// nodix's component as the host sees it: the interfaces it answers, its name and information,
// its tool, its item table, its bars and its shortcut table.
#include <cstring>
#include <string>
#include <vector>

#include "hosts/ui_items.h"
#include "mfc/afx.h"
#include "plugin_fixture.h"
#include "tvxfrmwk/uiitem.h"
#include "tvxplat/resources.h"
#include "win32/windows.h"

namespace toolplugins_test {
namespace {

using Component = NodixTest;

// ---- QueryInterface over every id of the table

enum class Answer { Component, Tools, ToolBar, ShortCuts, None };

// One row per interface id. The label in what goes to SCOPED_TRACE, so a failing row names itself.
// Several rows can share Answer::None, since a miss is checked the same way whichever id caused
// it.
struct QueryCase {
    const char *what;
    IID id;
    Answer answer;
};

const QueryCase kQueries[] = {
    {"component", IID_ITavixCmn_Component, Answer::Component},
    {"tools", IID_IToolComponent, Answer::Tools},
    {"toolbar", IID_IComponentToolBar, Answer::ToolBar},
    {"menu", IID_IComponentMenu, Answer::None},
    {"status bar", IID_IComponentStatusBar, Answer::None},
    {"shortcuts", IID_IComponentShortCutKey, Answer::ShortCuts},
    {"reserved 1", IID_TavixReserved[0], Answer::None},
    {"reserved 2", IID_TavixReserved[1], Answer::None},
    {"reserved 3", IID_TavixReserved[2], Answer::None},
    {"reserved 4", IID_TavixReserved[3], Answer::None},
    {"reserved 5", IID_TavixReserved[4], Answer::None},
    // Differs from the component's id in the last word only.
    {"near miss",
     {0x7DCDF4A4, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x67}},
     Answer::None},
};

TEST_F(Component, QueryInterfaceAnswersTheComponentItsToolsBarsAndShortcutsOnly) {
    for (const auto &c : kQueries) {
        SCOPED_TRACE(c.what);
        void *out = reinterpret_cast<void *>(0x1); // must be overwritten with null on a miss
        // QueryInterface reports a hit as 1 and a miss as 0, not as an HRESULT where 0 would mean
        // success.
        int found = component()->QueryInterface(c.id, &out);
        EXPECT_EQ(found, c.answer == Answer::None ? 0 : 1);
        switch (c.answer) {
        case Answer::Component:
            // Comparing as void pointers checks the exact address handed out. The caller will use
            // that address as the interface it asked for, so a pointer to another base of the same
            // object would be wrong even though the object is right.
            EXPECT_EQ(out, static_cast<void *>(component()));
            break;
        case Answer::Tools:
            EXPECT_EQ(out, static_cast<void *>(nodix->tools));
            break;
        case Answer::ToolBar:
            EXPECT_EQ(out, static_cast<void *>(nodix->toolBar));
            break;
        case Answer::ShortCuts:
            EXPECT_EQ(out, static_cast<void *>(nodix->shortcuts));
            break;
        case Answer::None:
            EXPECT_EQ(out, nullptr);
            break;
        }
    }
}

// The nested objects treat a miss differently from the component: the result is 0 in both cases,
// but here the out pointer keeps its old value instead of becoming null. A caller has to go by the
// result and not by the pointer.
TEST_F(Component, NestedObjectsKeepTheRootQueryThatAnswersNothing) {
    ITavixGeneric *nested[] = {nodix->tools, nodix->toolBar, nodix->shortcuts};
    for (ITavixGeneric *object : nested) {
        ASSERT_NE(object, nullptr);
        void *out = reinterpret_cast<void *>(0x1);
        // Even the component's own id is refused, so there is no way back from a nested object to
        // its component through this call.
        EXPECT_EQ(object->QueryInterface(IID_ITavixCmn_Component, &out), 0);
        EXPECT_EQ(out, reinterpret_cast<void *>(0x1)); // the root writes nothing
    }
}

TEST_F(Component, TheFactoryReturnsOneComponentEveryTime) {
    // The factory is looked up by its export name, so renaming the export breaks this test even if
    // the code behind it is unchanged.
    auto create = reinterpret_cast<PFN_CREATE_TAVIX_COMPONENT>(
        reinterpret_cast<void *>(GetProcAddress(nodix->module, "CreateTavixComponent")));
    ASSERT_NE(create, nullptr);
    // The factory hands out the component that is already in use, not a fresh one. State kept in
    // it is therefore shared by everybody who calls the factory.
    EXPECT_EQ(create(), component());
    EXPECT_EQ(create(), create());
}

// Loaded, the plug-in joins the program's resource chain, so that the host finds its strings;
// unloaded, it leaves the chain again.
TEST_F(Component, ThePluginIsInTheProgramsResourceChainWhileLoaded) {
    CString name;
    // LoadString is given no module, so the plug-in's string can be found only by way of the
    // chain. The same lookup failing after the unload shows that the test program has no string
    // 2003 of its own.
    EXPECT_TRUE(name.LoadString(2003));
    EXPECT_STREQ(static_cast<LPCSTR>(name), "Path Tool");
    editor->unloadComponents();
    CString gone;
    EXPECT_FALSE(gone.LoadString(2003));
}

// Out of memory at load, the plug-in still loads; it only stays out of the resource chain.
TEST_F(EditorTest, APluginLoadedWithoutMemoryForItsChainEntryStillLoads) {
    // The failure must be armed before LoadLibraryA, because the chain entry is allocated during
    // the load. This is also why the test uses EditorTest: in Component nodix is already loaded,
    // and a second load would merely raise its reference count.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    HMODULE module = LoadLibraryA(nodix_module());
    ASSERT_NE(module, nullptr);
    // Proves that the load reached the armed allocation. Without this check the test could pass
    // although nothing had failed.
    EXPECT_EQ(TvxFaultCount(TVX_FAULT_HEAP_ALLOC), 1);
    CString name;
    EXPECT_FALSE(name.LoadString(2003));
    EXPECT_NE(GetProcAddress(module, "CreateTavixComponent"), nullptr);
    // The unload runs here with no chain entry to take out, which the plug-in has to cope with as
    // well.
    FreeLibrary(module);
}

// ---- name, information, host id and the slots that do nothing

struct NameCase {
    // Buffer size in bytes as passed to GetName, with the terminator counted in.
    int size;
    const char *expected; // what the buffer holds afterwards
};

TEST_F(Component, GetNameCopiesAtMostSizeBytesWithATerminator) {
    // "Nodix" needs six bytes. Size 6 holds it exactly, size 5 leaves room for four characters and
    // the terminator, giving "Nodi", and size 1 holds the terminator alone.
    const NameCase cases[] = {{64, "Nodix"}, {6, "Nodix"}, {5, "Nodi"}, {2, "N"}, {1, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[64];
        // The filler makes every byte that GetName writes visible. With size 64 the byte after the
        // terminator must still be '#', so padding the rest of the buffer with zeros would fail
        // too.
        std::memset(buffer, '#', sizeof buffer);
        int size = c.size;
        EXPECT_EQ(component()->GetName(buffer, &size), 0);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#'); // nothing beyond the terminator
        // The size is input only: it does not come back as the length copied or the length needed.
        EXPECT_EQ(size, c.size);
    }
    // With size 0 there is no room even for a terminator, so the buffer must stay as it was and
    // the call still returns 0.
    char untouched[4] = {'#', '#', '#', '#'};
    int zero = 0;
    EXPECT_EQ(component()->GetName(untouched, &zero), 0);
    EXPECT_EQ(untouched[0], '#');
}

TEST_F(Component, GetInfoGivesNameSizeResourceModuleAndBitmaps) {
    EXPECT_EQ(nodix->name, "Nodix");
    EXPECT_EQ(nodix->infoSize, 80);
    // The bitmap ids below are looked up in this module, so the two belong together.
    EXPECT_EQ(nodix->resourceModule, nodix->module);
    EXPECT_EQ(nodix->bitmaps[0], 2000);
    EXPECT_EQ(nodix->bitmaps[1], 2001);
    EXPECT_EQ(nodix->bitmaps[2], 2002);
    EXPECT_EQ(nodix->hostId, 1);
}

// The bitmaps are 4-bit device-independent bitmaps of the documented sizes.
TEST_F(Component, BitmapsAreFourBitStripsOfTheirSizes) {
    struct BitmapCase {
        int id;
        LONG width, height;
    };
    const BitmapCase cases[] = {{2000, 240, 48}, {2001, 160, 32}, {2002, 13, 13}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        HRSRC found = FindResourceA(nodix->module, MAKEINTRESOURCEA(c.id), RT_BITMAP);
        ASSERT_NE(found, nullptr);
        const BYTE *dib =
            static_cast<const BYTE *>(LockResource(LoadResource(nodix->module, found)));
        DWORD size = SizeofResource(nodix->module, found);
        // Stops the test before the header fields are read from a resource too short to hold them.
        ASSERT_GE(size, 40u);
        // Puts a 32-bit value together from four bytes, lowest first, as the header stores it.
        // Width 240 is stored as F0 00 00 00.
        auto field32 = [&](int at) {
            return LONG(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24);
        };
        // Width and height sit at offsets 4 and 8 of the header. The height must be positive,
        // which in this format means that the rows are stored bottom up.
        EXPECT_EQ(field32(4), c.width);
        EXPECT_EQ(field32(8), c.height);
        EXPECT_EQ(dib[14], 4); // bits per pixel
        // Rows are padded to a multiple of four bytes. For width 13 that is 52 bits, (52 + 31) /
        // 32 = 2 words, so 8 bytes; for width 240 it is 960 bits and 120 bytes.
        LONG rowBytes = (c.width * 4 + 31) / 32 * 4;
        // 40 bytes of header, 16 palette entries of 4 bytes, then the rows. A bitmap resource has
        // no file header in front. The 13 x 13 bitmap comes to 40 + 64 + 8 * 13 = 208 bytes.
        EXPECT_EQ(size, DWORD(40 + 64 + rowBytes * c.height));
    }
}

TEST_F(Component, LifeCycleAndReservedSlotsReturnZero) {
    EXPECT_EQ(component()->Initialize(nullptr), 0);
    EXPECT_EQ(component()->Terminate("anything"), 0);
    EXPECT_EQ(component()->Reserved1(1, 2, 3, 4), 0);
    EXPECT_EQ(component()->Reserved2(1, 2), 0);
    // Starts as a non-null value so that the null below must have been written by the call. The
    // result is 0 although no object is made, so a caller has to test the pointer.
    void *object = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(component()->CreateAutomationObject(reinterpret_cast<void *>(0x2), nullptr, &object),
              0);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(editor->trace().entries().empty()); // none of them asks the host anything
}

// ---- the tool

TEST_F(Component, ToolObjectAnswersForThePathToolOnly) {
    IToolComponent *tools = nodix->tools;
    int id = -1;
    // GetToolID turns a menu command into a tool id. Here 0 means success and 1 a refusal, the
    // reverse of QueryInterface.
    EXPECT_EQ(tools->GetToolID(34508, &id), 0);
    EXPECT_EQ(id, 50350);
    id = -1;
    // A command of another plug-in's tool is refused, and the id passed in stays at -1.
    EXPECT_EQ(tools->GetToolID(34514, &id), 1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(nodix->toolIds, std::vector<int>{50350});
    // The tool object's reserved slots answer 1, whereas those of the component answer 0.
    EXPECT_EQ(tools->Reserved1(0), 1);
    EXPECT_EQ(tools->Reserved2(0, 0, 0), 1);
    EXPECT_EQ(tools->Reserved3(0), 1);
    EXPECT_EQ(tools->Reserved4(0, 0), 1);
}

TEST_F(Component, ToolNameComesFromThePluginsStringTable) {
    EXPECT_EQ(editor->toolName(*nodix, 50350), "Path Tool");
    CString name("untouched");
    // A tool id that is not nodix's own is refused and the caller's string is left alone.
    EXPECT_EQ(nodix->tools->GetToolName(nullptr, 50005, name), 1);
    EXPECT_STREQ(static_cast<LPCSTR>(name), "untouched");
}

// ---- the shortcut table

TEST_F(Component, ShortcutTableIsResource999OfTheComponentsType) {
    EXPECT_EQ(nodix->shortcutTableId, 999);
    const std::vector<BYTE> expected = {0xFF, 0x10, 0xCC, 0x86, 0xBE, 0x00};
    EXPECT_EQ(nodix->shortcutTable, expected);
    // The third and fourth bytes hold the command, low byte first: 0xCC + 0x86 * 256 = 204 + 34304
    // = 34508, the command that GetToolID maps to the path tool.
    EXPECT_EQ(nodix->shortcutTable[2] | nodix->shortcutTable[3] << 8, 34508);
}

// ---- the item table

enum class Factory { ToolBoxButton, ShapeRadio, Radio, Button, Spin, AutoCheck, ColourChooser };

// Expected values of one item record, used twice: against the raw record and against the item
// object the host made from it.
struct ItemCase {
    int command;
    Factory factory;
    int row, column;
    const char *kind; // of the object the factory makes
};

// Rows are matched by index, so their order is part of what is checked. It is not sorted by
// command: 36263 follows 36265. Icon positions may repeat, as 36251 and 36269 both use row 1,
// column 7.
const ItemCase kItems[20] = {
    {34508, Factory::ToolBoxButton, 1, 0, "tool-box button"},
    {36250, Factory::ShapeRadio, 1, 6, "radio"},
    {36251, Factory::Radio, 1, 7, "radio"},
    {36252, Factory::Radio, 1, 8, "radio"},
    {36255, Factory::Button, 0, 0, "button"},
    {36256, Factory::Button, 0, 1, "button"},
    {36257, Factory::Button, 0, 2, "button"},
    {36258, Factory::Button, 0, 3, "button"},
    {36261, Factory::Button, 0, 5, "button"},
    {36262, Factory::Button, 0, 6, "button"},
    {36264, Factory::Button, 0, 7, "button"},
    {36265, Factory::Button, 0, 8, "button"},
    {36263, Factory::Button, 0, 9, "button"},
    {36253, Factory::Button, 1, 2, "button"},
    {36254, Factory::Button, 1, 1, "button"},
    {36260, Factory::Spin, 1, 9, "slider spin"},
    {36266, Factory::AutoCheck, 1, 3, "auto-check"},
    {36267, Factory::Button, 1, 4, "button"},
    {36268, Factory::Button, 1, 5, "button"},
    {36269, Factory::ColourChooser, 1, 7, "colour combo"},
};

TEST_F(Component, ItemTableHoldsTheTwentyRecordsInOrder) {
    // Must stop the test on a mismatch, since the loop indexes both tables up to 19.
    ASSERT_EQ(nodix->items.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        const ItemCase &c = kItems[i];
        const ToolBarItemRecord &r = nodix->items[i];
        SCOPED_TRACE(c.command);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.reserved1, 0);
        EXPECT_EQ(r.iconRow, c.row);
        EXPECT_EQ(r.iconColumn, c.column);
        for (int word : r.words)
            EXPECT_EQ(word, 0);
        EXPECT_STREQ(r.owner, "Nodix");
        // The records leave the module null; the plug-in's resource module is given by GetInfo
        // instead.
        EXPECT_EQ(r.resourceModule, nullptr);
        switch (c.factory) {
        case Factory::ToolBoxButton:
            // Factories are compared by address, so this holds as long as the plug-in and the test
            // bind to the same function. A private copy of the class in the plug-in would fail
            // here.
            EXPECT_EQ(r.factory, &WOrvaneToolBoxButton::__ConstructItem);
            break;
        case Factory::Radio:
            EXPECT_EQ(r.factory, &WCmnUI_UIItem_Radio::__ConstructItem);
            break;
        case Factory::Button:
            EXPECT_EQ(r.factory, &WCmnUI_UIItem_Button::__ConstructItem);
            break;
        case Factory::AutoCheck:
            EXPECT_EQ(r.factory, &WCmnUI_UIItem_AutoCheck::__ConstructItem);
            break;
        // For these three only the module that holds the factory is checked, so swapping two of
        // them would pass here. The kind names compared in EveryFactoryMakesItsItemForTheHost
        // would show such a swap.
        case Factory::ShapeRadio:
        case Factory::Spin:
        case Factory::ColourChooser:
            // nodix's own item classes: factories of the plug-in itself.
            EXPECT_EQ(TvxModuleFromAddress(reinterpret_cast<const void *>(r.factory)),
                      nodix->module);
            break;
        }
    }
}

TEST_F(Component, EveryFactoryMakesItsItemForTheHost) {
    ASSERT_EQ(editor->items().size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(kItems[i].command);
        WCmnUI_UIItem *item = editor->items()[i];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetCommand(), kItems[i].command);
        // ShapeRadio and Radio items both report "radio", so the kind does not tell them apart;
        // the factory check on the records does.
        EXPECT_STREQ(item->GetKindName(), kItems[i].kind);
        EXPECT_STREQ(item->GetOwner(), "Nodix");
    }
}

TEST_F(Component, AddItemsAppendsCopiesAfterWhatTheListHolds) {
    // A minimal list that keeps just the commands. It starts with one entry so that an AddItems
    // that cleared the list or put its records in front would be noticed.
    struct Items final : ITavixItemList {
        void AddTail(const ToolBarItemRecord &r) override { commands.push_back(r.command); }
        std::vector<int> commands{1};
    } list;
    EXPECT_EQ(nodix->toolBar->AddItems(&list, 0), 0);
    // One entry from before plus the twenty records.
    ASSERT_EQ(list.commands.size(), 21u);
    EXPECT_EQ(list.commands[0], 1);
    EXPECT_EQ(list.commands[1], 34508);
    EXPECT_EQ(list.commands[20], 36269);
}

// ---- the bars

const std::vector<int> kPropertyBar = {36250, 36251, 36252, 0,     36255, 36256, 0, 36257, 36258, 0,
                                       36261, 36262, 0,     36263, 36264, 36265, 0, 36253, 36254, 0,
                                       36266, 0,     36267, 36268, 0,     36260, 0, 36269};

struct BarCase {
    const char *what;
    int toolBar;
    int toolId;
    int result;
    // When null, the kind and commands columns are placeholders for a bar the plug-in does not
    // describe; the kind is not compared then.
    const char *caption; // null: nothing written
    int kind;
    std::vector<int> commands;
};

TEST_F(Component, ToolBarInfoDescribesTheToolBoxAndThePathToolsPropertyBar) {
    // The tool box ignores the tool id, while the property bar depends on it. A result of 1 does
    // not mean an untouched description, so callers must go by the result and not by a filled
    // caption.
    const BarCase cases[] = {
        {"tool box", 1002, 0, 0, "Toolbox", 37, {34508}},
        {"tool box, any tool", 1002, 50005, 0, "Toolbox", 37, {34508}},
        {"property bar of the path tool", 1015, 50350, 0, "Property Bar", 137, kPropertyBar},
        // Another tool's property bar: the caption, kind, owners and trailing words are written
        // all the same.
        {"property bar of another tool", 1015, 50005, 1, "Property Bar", 137, {}},
        {"another bar", 1003, 50350, 1, nullptr, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tvx::hosts::BarDescription bar = editor->toolBarInfo(*nodix, c.toolBar, c.toolId);
        EXPECT_EQ(bar.result, c.result);
        // Compared before the caption is considered, so refused bars must have no commands either.
        // The zeros in kPropertyBar count as entries, and moving one fails the test.
        EXPECT_EQ(bar.commands, c.commands);
        if (!c.caption) {
            EXPECT_EQ(bar.caption, "");
            // A value of -1 here means that the plug-in did not write the word.
            EXPECT_EQ(bar.reservedZero, -1);
            EXPECT_EQ(bar.reservedOne, -1);
            continue;
        }
        EXPECT_EQ(bar.caption, c.caption);
        EXPECT_EQ(bar.kind, c.kind);
        EXPECT_EQ(bar.owner, "Nodix");
        EXPECT_EQ(bar.owner2, "Nodix");
        EXPECT_EQ(bar.reservedZero, 0);
        EXPECT_EQ(bar.reservedOne, 1);
    }
}

TEST_F(Component, ToolBoxInfoAppendsTheToolCommandForTheToolBoxOnly) {
    std::vector<int> commands;
    // The tool box has two routes: toolBarInfo returns the command within the description, whereas
    // this one appends it to a list passed separately.
    tvx::hosts::BarDescription box = editor->toolBoxInfo(*nodix, 1002, &commands);
    EXPECT_EQ(box.result, 0);
    EXPECT_EQ(commands, std::vector<int>{34508});
    EXPECT_EQ(box.caption, "Toolbox");
    EXPECT_EQ(box.kind, 37);
    EXPECT_TRUE(box.commands.empty()); // the list, not the description, carries the command
    EXPECT_EQ(box.owner, "Nodix");

    // Emptied first, so that the list staying empty shows that the refused bar appended nothing.
    commands.clear();
    // The property bar is refused on this route, although toolBarInfo describes it for the path
    // tool.
    EXPECT_EQ(editor->toolBoxInfo(*nodix, 1015, &commands).result, 1);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(nodix->toolBoxCommands, std::vector<int>{34508});
    EXPECT_EQ(nodix->toolBar->Reserved1(0), 1);
}

} // namespace
} // namespace toolplugins_test
