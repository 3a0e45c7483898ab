// tintpick's component as the host sees it next to nodix: its constants, bars, shortcut table,
// command texts, registry keys, and the tool command that makes the eyedropper.
#include <cstring>
#include <string>
#include <vector>

#include "hosts/tool.h"
#include "hosts/ui_items.h"
#include "mfc/afx.h"
#include "plugin_fixture.h"
#include "win32/windows.h"

namespace toolplugins_test {
namespace {

using TintpickComponent = TintpickTest;

// Both plug-ins are loaded in the same host, and each must keep its own module, ids and resources.
TEST_F(TintpickComponent, LoadsNextToNodixWithItsOwnConstants) {
    ASSERT_NE(editor->findComponent("Nodix"), nullptr);
    EXPECT_NE(editor->findComponent("Nodix")->module, tintpick->module);
    EXPECT_EQ(tintpick->progId, "Tavix.Brisel.Tintpick.1");
    EXPECT_EQ(tintpick->name, "Tintpick");
    EXPECT_EQ(tintpick->infoSize, 80);
    EXPECT_EQ(tintpick->resourceModule, tintpick->module);
    // These are the ids of the two bitmap resources checked further down; the third slot stays 0
    // because there is no bitmap 2002.
    EXPECT_EQ(tintpick->bitmaps[0], 2000);
    EXPECT_EQ(tintpick->bitmaps[1], 2001);
    EXPECT_EQ(tintpick->bitmaps[2], 0);
    EXPECT_EQ(tintpick->hostId, 1);
    // The tool id and the tool box command are different numbers for the same tool: GetToolID maps
    // command 34514 to tool 50005.
    EXPECT_EQ(tintpick->toolIds, std::vector<int>{50005});
    EXPECT_EQ(tintpick->toolBoxCommands, std::vector<int>{34514});
    // Starts as a non-null dummy, so the null found afterwards must have been written by the call,
    // which returns 0 although it hands out no menu.
    void *menu = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(component()->QueryInterface(IID_IComponentMenu, &menu), 0);
    EXPECT_EQ(menu, nullptr);
}

TEST_F(TintpickComponent, ToolObjectAnswersForTheEyedropperOnly) {
    // -1 is no tool's id: it shows that the first call fills id in and, once set again, that the
    // refused call leaves it alone.
    int id = -1;
    EXPECT_EQ(tintpick->tools->GetToolID(34514, &id), 0);
    EXPECT_EQ(id, 50005);
    id = -1;
    EXPECT_EQ(tintpick->tools->GetToolID(34508, &id), 1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(editor->toolName(*tintpick, 50005), "Eyedropper Tool");
    CString name("untouched");
    // 50350 is the path tool's id, which belongs to nodix. The component answers 1 and must not
    // touch the caller's string.
    EXPECT_EQ(tintpick->tools->GetToolName(nullptr, 50350, name), 1);
    EXPECT_STREQ(static_cast<LPCSTR>(name), "untouched");
}

TEST_F(TintpickComponent, PropertyBarListsTheFourSampleModesForTheEyedropperOnly) {
    struct BarCase {
        const char *what;
        int toolBar, toolId, result;
        std::vector<int> commands;
    };
    // Bar 1002 is asked for without a tool (0), while bar 1015 depends on the tool id: the same
    // bar is answered for 50005 and refused for 50350.
    const BarCase cases[] = {
        {"tool box", 1002, 0, 0, {34514}},
        {"eyedropper's property bar", 1015, 50005, 0, {50000, 50001, 50002, 50003}},
        {"path tool's property bar", 1015, 50350, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tvx::hosts::BarDescription bar = editor->toolBarInfo(*tintpick, c.toolBar, c.toolId);
        EXPECT_EQ(bar.result, c.result);
        EXPECT_EQ(bar.commands, c.commands);
        // Kind and owners are expected in the refused case too, where the result is 1 and the
        // command list stays empty.
        EXPECT_EQ(bar.kind, c.toolBar == 1002 ? 37 : 137);
        EXPECT_EQ(bar.owner, "Tintpick");
        EXPECT_EQ(bar.owner2, "Tintpick");
    }
}

TEST_F(TintpickComponent, ShortcutTableIsResource666HoldingTheToolCommand) {
    EXPECT_EQ(tintpick->shortcutTableId, 666);
    const std::vector<BYTE> expected = {0xFF, 0x10, 0xD2, 0x86, 0x45, 0x00};
    EXPECT_EQ(tintpick->shortcutTable, expected);
    // The command is stored low byte first: 0xD2 is 210 and 0x86 times 256 is 34304, together
    // 34514.
    EXPECT_EQ(tintpick->shortcutTable[2] | tintpick->shortcutTable[3] << 8, 34514);
}

// Every command text byte for byte: each field starts with the mark 0x01, trailing blanks kept.
TEST_F(TintpickComponent, CommandTextsAreTheirFieldsByteForByte) {
    struct TextCase {
        UINT id;
        std::string bytes;
    };
    // The mark is a string of its own because a hex escape takes in every hex digit that follows:
    // written as one literal, the C of "CT" would become part of the number.
    const std::string m(1, '\x01');
    const TextCase cases[] = {
        {2002, "Eyedropper Tool"},
        {34514, m + "CT=Eyedropper Tool " + m + "TT=Eyedropper Tool" + m +
                    "LP=Selects a color from the image"},
        {50000, m + "CT=Eyedropper 1X1 " + m + "TT Eyedropper 1X1"},
        {50001, m + "CT=Eyedropper 3X3 " + m + "TT Eyedropper 3X3"},
        {50002, m + "CT=Eyedropper 5X5 " + m + "TT Eyedropper 5X5"},
        {50003, m + "CT=Eyedropper Selection " + m + "TT Eyedropper Selection"},
        {50004, m + "CT=Co&lor" + m + "TT=Opens the Color Docker window"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        char buffer[256];
        int length = LoadStringA(tintpick->module, c.id, buffer, sizeof buffer);
        // LoadStringA returns the length without the terminator, so building the string from that
        // length compares every byte, including the marks and trailing blanks.
        EXPECT_EQ(std::string(buffer, size_t(length)), c.bytes);
    }
    char none[8];
    // 50005 is the tool's id and has no text; the texts end at 50004, and a length of 0 means that
    // no string was found.
    EXPECT_EQ(LoadStringA(tintpick->module, 50005, none, sizeof none), 0);
}

TEST_F(TintpickComponent, BitmapsAreTheTwoIconStripsOnly) {
    struct BitmapCase {
        int id;
        bool present;
        LONG width, height;
    };
    const BitmapCase cases[] = {{2000, true, 240, 48}, {2001, true, 160, 32}, {2002, false, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        HRSRC found = FindResourceA(tintpick->module, MAKEINTRESOURCEA(c.id), RT_BITMAP);
        ASSERT_EQ(found != nullptr, c.present);
        // For an id that must be absent, the failed lookup is the whole check, and there is no
        // data to read.
        if (!found)
            continue;
        // A bitmap resource has no file header, so the data begins directly with the
        // BITMAPINFOHEADER.
        const BYTE *dib =
            static_cast<const BYTE *>(LockResource(LoadResource(tintpick->module, found)));
        // Puts a 32-bit field together from four bytes, lowest first, so the resource data needs
        // no particular alignment.
        auto field32 = [&](int at) {
            return LONG(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24);
        };
        // In the header the width is at offset 4, the height at 8 and the bits per pixel at 14. A
        // depth of 4 means at most 16 colours.
        EXPECT_EQ(field32(4), c.width);
        EXPECT_EQ(field32(8), c.height);
        EXPECT_EQ(dib[14], 4);
    }
}

// ---- registration

std::string stored_text(HKEY root, const std::string &path, const char *name) {
    // Failures come back as readable marker texts, so a failed comparison shows whether the key or
    // the value was missing. A value of a type other than REG_SZ counts as missing.
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    char data[1024];
    DWORD type = 0, size = sizeof data;
    LONG err = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(key);
    if (err != ERROR_SUCCESS || type != REG_SZ)
        return "<no value>";
    // The counted copy keeps the stored terminator, which is why every expected text in the test
    // below ends in nul.
    return std::string(data, size);
}

TEST_F(EditorTest, TintpickRegistersItsComponentAndClassKeysByteForByte) {
    ASSERT_EQ(editor->registerPlugin(tintpick_module()), S_OK);
    const std::string component = "Software\\TAVIX\\MasterComponentList\\Tavix.Brisel.Tintpick.1";
    const std::string classKey = "CLSID\\{C29E1FB1-252F-11d4-B6BB-00D0B72C7B7E}";
    const std::string nul(1, '\0');
    EXPECT_EQ(stored_text(HKEY_LOCAL_MACHINE, component, "CLSID"),
              "{C29E1FB1-252F-11d4-B6BB-00D0B72C7B7E}" + nul);
    EXPECT_EQ(stored_text(HKEY_LOCAL_MACHINE, component, "HostID"), "1" + nul);
    EXPECT_EQ(stored_text(HKEY_LOCAL_MACHINE, component, nullptr), "Tavix Brisel Tintpick" + nul);
    EXPECT_EQ(stored_text(HKEY_CLASSES_ROOT, classKey, nullptr), "Tavix Brisel Tintpick" + nul);

    // The server path is expected exactly as the loader reports it for this module, so it is asked
    // for here and not taken from tintpick_module().
    HMODULE module = LoadLibraryA(tintpick_module());
    char path[1024] = {};
    GetModuleFileNameA(module, path, sizeof path);
    FreeLibrary(module);
    EXPECT_EQ(stored_text(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", nullptr),
              std::string(path) + nul);
}

TEST_F(EditorTest, TintpickReportsAFailedRegistration) {
    TvxRegistryDenyAccess("HKLM\\Software\\TAVIX", FALSE);
    EXPECT_EQ(editor->registerPlugin(tintpick_module()), E_FAIL);
    HKEY key;
    // The open has to fail: with the component key refused, registration must not go on to the
    // class key. No key is opened, so none is closed.
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{C29E1FB1-252F-11d4-B6BB-00D0B72C7B7E}", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
}

// ---- the tool command and the commands left to the host

TEST_F(TintpickComponent, ToolCommandSelectsANewEyedropperAndUpdatesTheTools) {
    EXPECT_EQ(editor->executeCommand(34514), 0);
    EXPECT_EQ(editor->currentToolCommand(), 34514);
    // The host hands out an ITool, while the fields checked below are members of CTool.
    auto *tool = dynamic_cast<CTool *>(editor->currentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->contextMenuID, 11);
    EXPECT_EQ(tool->useXORCursor, 0);
    EXPECT_EQ(tool->buttonDown, 0);
    std::vector<std::string> calls = editor->trace().entries();
    auto select = std::find_if(calls.begin(), calls.end(), [](const std::string &e) {
        return e.find("SelectTool(34514") != std::string::npos;
    });
    ASSERT_NE(select, calls.end());
    // The search starts at the SelectTool entry and not at the beginning, so an UpdateTools call
    // made before the selection does not count.
    EXPECT_NE(std::find_if(
                  select, calls.end(),
                  [](const std::string &e) { return e.find("UpdateTools") != std::string::npos; }),
              calls.end());
}

// The numbers include both neighbours of the block 50000 to 50005. A result of 1 leaves the
// command to others, and the trace must show that no host service was asked for on the way.
TEST_F(TintpickComponent, CommandsOutsideItsRangesAreLeftAtOnce) {
    for (int command : {34500, 34538, 49999, 50006, 36250, 30117}) {
        SCOPED_TRACE(command);
        editor->trace().clear();
        EXPECT_EQ(component()->ExecuteCommand(command, 0), 1);
        EXPECT_EQ(editor->trace().count("QueryInterface"), 0u);
    }
}

// The export makes a tool without going through the component or the host's SelectTool.
TEST_F(TintpickComponent, CreateToolExportMakesAnEyedropper) {
    using CreateTool = CTool *(*)();
    auto create = reinterpret_cast<CreateTool>(
        reinterpret_cast<void *>(GetProcAddress(tintpick->module, "CreateTool")));
    ASSERT_NE(create, nullptr);
    CTool *tool = create();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->contextMenuID, 11);
    // No host has taken over this tool, so the caller of the export deletes it.
    delete tool;
}

} // namespace
} // namespace toolplugins_test
