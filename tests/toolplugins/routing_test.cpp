// Command routing between the host and nodix's component: which commands the component takes,
// how the tool command makes the path tool, and how its item is enabled and checked.
#include <string>
#include <vector>

#include "hosts/tool.h"
#include "plugin_fixture.h"
#include "tvxfrmwk/uiitem.h"
#include "win32/windows.h"

namespace toolplugins_test {
namespace {

using Routing = NodixTest;

// The host's item of a command, recording what the component does to it.
struct RecordingItem final : CommandUpdateItem {
    explicit RecordingItem(int number) { command = number; }
    void Enable(BOOL enable) override { calls.push_back(enable ? "Enable(1)" : "Enable(0)"); }
    void SetCheck(int check) override {
        calls.push_back("SetCheck(" + std::to_string(check) + ")");
    }
    std::vector<std::string> calls;
};

// Commands the component leaves to others: outside its ranges (at once, without asking the host
// for anything), or inside them but not its own yet.
struct UnansweredCase {
    int command;
    bool asksHost;
};

TEST_F(Routing, ExecuteCommandLeavesEveryCommandButTheToolCommandToOthers) {
    const UnansweredCase cases[] = {
        {34500, false}, {34538, false}, {36249, false}, {36270, false}, {55360, false},
        {30117, false}, // an update-only range
        {34501, false}, {34537, false}, {36259, false}, {36260, false}, {36269, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        editor->trace().clear();
        EXPECT_EQ(component()->ExecuteCommand(c.command, 0), 1);
        EXPECT_EQ(editor->trace().count("QueryInterface") > 0, c.asksHost);
        EXPECT_EQ(editor->currentTool(), nullptr);
    }
}

// Outside the ranges at once; inside them, a command without a rule of its own after the
// services are looked up.
TEST_F(Routing, UpdateCommandLeavesOtherCommandsAndTheirItemsAlone) {
    const UnansweredCase cases[] = {{30116, false}, {30126, false}, {40000, false}, {30117, true},
                                    {30125, true},  {34501, true},  {34537, true},  {36259, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        editor->trace().clear();
        RecordingItem item(c.command);
        EXPECT_EQ(component()->UpdateCommand(c.command, &item), 1);
        EXPECT_TRUE(item.calls.empty());
        EXPECT_EQ(editor->trace().count("QueryInterface") > 0, c.asksHost);
        EXPECT_EQ(editor->trace().count("GetToolState"), 0u);
    }
}

TEST_F(Routing, TheToolCommandSelectsANewPathTool) {
    EXPECT_EQ(editor->executeCommand(34508), 0);

    ASSERT_EQ(editor->trace().count("SelectTool"), 1u);
    EXPECT_EQ(editor->trace().calls("SelectTool")[0], "Services.SelectTool(34508, ptr)");
    ITool *tool = editor->currentTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetToolID(), 34508);
    EXPECT_EQ(editor->currentToolCommand(), 34508);
    // The host started it on its settings and the document's view.
    EXPECT_EQ(tool->GetToolSettingsInterface(), editor->settings());
    EXPECT_EQ(tool->GetViewInterface(), editor->view());

    // Every invocation makes a new tool; the host ends the one it replaces.
    EXPECT_EQ(editor->executeCommand(34508), 0);
    EXPECT_NE(editor->currentTool(), nullptr);
    EXPECT_EQ(editor->trace().count("SelectTool"), 2u);
    EXPECT_EQ(editor->trace().count("OnEndTool"), 1u);
}

TEST_F(Routing, AToolThatCannotBeMadeIsNotHandedToTheHost) {
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(component()->ExecuteCommand(34508, 0), 0);
    EXPECT_EQ(editor->trace().count("SelectTool"), 0u);
    EXPECT_EQ(editor->currentTool(), nullptr);
}

TEST_F(Routing, WithoutHostServicesTheToolCommandMakesNoTool) {
    editor->script().set("QueryInterface:100", 0);
    EXPECT_EQ(component()->ExecuteCommand(34508, 0), 0);
    EXPECT_EQ(editor->currentTool(), nullptr);
    RecordingItem item(34508);
    EXPECT_EQ(component()->UpdateCommand(34508, &item), 1);
    EXPECT_TRUE(item.calls.empty());
}

// A component whose service lookup could not be made reaches no host service.
TEST_F(EditorTest, AComponentWithoutItsServiceLookupTakesNoToolCommand) {
    ASSERT_TRUE(editor->newDocument(8, 8, 96.0));
    HMODULE module = LoadLibraryA(nodix_module());
    ASSERT_NE(module, nullptr);
    auto create = reinterpret_cast<PFN_CREATE_TAVIX_COMPONENT>(
        reinterpret_cast<void *>(GetProcAddress(module, "CreateTavixComponent")));
    ASSERT_NE(create, nullptr);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE); // the component's CBzlCom
    ITavixCmn_Component *component = create();
    ASSERT_NE(component, nullptr);

    EXPECT_EQ(component->ExecuteCommand(34508, 0), 0);
    EXPECT_EQ(editor->currentTool(), nullptr);
    RecordingItem item(34508);
    EXPECT_EQ(component->UpdateCommand(34508, &item), 1);
    EXPECT_TRUE(item.calls.empty());
    EXPECT_EQ(editor->trace().count("QueryInterface"), 0u);
    FreeLibrary(module);
}

// The tool command's item: disabled while the tool switch is locked, else enabled and checked
// exactly while the path tool is the current tool.
struct ToolItemCase {
    const char *what;
    bool locked;
    int currentCommand; // 0: no current tool; 34508: the path tool; else another tool's
    std::vector<std::string> calls;
};

TEST_F(Routing, TheToolCommandsItemFollowsTheLockAndTheCurrentTool) {
    const ToolItemCase cases[] = {
        {"locked, no tool", true, 0, {"Enable(0)"}},
        {"locked, path tool current", true, 34508, {"Enable(0)"}},
        {"no tool", false, 0, {"Enable(1)", "SetCheck(0)"}},
        {"path tool current", false, 34508, {"Enable(1)", "SetCheck(1)"}},
        {"another tool current", false, 34514, {"Enable(1)", "SetCheck(0)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        editor->toolSwitchLocked = c.locked;
        editor->script().clear();
        if (c.currentCommand) {
            ASSERT_EQ(editor->executeCommand(34508), 0);
            editor->script().set("GetToolCommand", c.currentCommand);
        } else {
            editor->script().set("GetToolState", 0);
        }
        RecordingItem item(34508);
        EXPECT_EQ(component()->UpdateCommand(34508, &item), 0);
        EXPECT_EQ(item.calls, c.calls);
    }
}

TEST_F(Routing, AnItemDisabledByTheLockIsEnabledAgainOnceTheLockGoes) {
    ASSERT_EQ(editor->executeCommand(34508), 0);
    editor->toolSwitchLocked = true;
    editor->updateCommand(34508);
    WCmnUI_UIItem *item = editor->itemFor(34508);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled());

    editor->toolSwitchLocked = false;
    tvx::hosts::CommandState state = editor->updateCommand(34508);
    EXPECT_EQ(state.result, 0);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ(item->GetChecked(), 1);
}

TEST_F(Routing, UpdateLooksUpTheHostServicesAfreshEveryTime) {
    RecordingItem item(34508);
    component()->UpdateCommand(34508, &item);
    component()->UpdateCommand(34508, &item);
    EXPECT_EQ(editor->trace().count("QueryInterface"), 2u);
    EXPECT_EQ(editor->trace().count("IsToolSwitchLocked"), 2u);
}

} // namespace
} // namespace toolplugins_test
