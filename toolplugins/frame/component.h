// The component object that every tool plug-in of the bitmap editor hands its host: the
// component interface with its five nested interface objects, answering from the plug-in's
// constants and item table. A plug-in derives its component from ToolComponent, names its
// constants and its tool, and handles its own commands in RunCommand and RefreshCommand.
#pragma once

#include <span>

#include "hosts/component.h"

class CBzlCom;
class IBzlAppServices;
class ITool;

namespace toolframe {

// An inclusive range of command numbers.
struct CommandRange {
    int first;
    int last;
    bool contains(int command) const { return command >= first && command <= last; }
};

// What tells one plug-in's component from another's.
struct ComponentConstants {
    const char *name;   // the component name: GetName, toolbar owners, item owners
    int hostId;         // GetHostID
    int toolCommand;    // the command that makes the tool
    int toolId;         // the tool's id
    int toolNameString; // the tool's name in the module's string table
    int bitmaps[3];     // GetInfo: the icon strips (24 and 16 pixels) and a small image
    int shortcutTable;  // the shortcut table's resource number
    std::span<const int> propertyBar;            // toolbar 1015's commands, 0 separating groups
    std::span<const CommandRange> executeRanges; // commands ExecuteCommand looks at
    std::span<const CommandRange> updateRanges;  // commands UpdateCommand looks at
};

// Bar kinds and captions (strings of the utility library) of the host's two bars.
inline constexpr int kToolBoxKind = 37;
inline constexpr int kPropertyBarKind = 137;
inline constexpr int kToolBoxCaption = 29663;
inline constexpr int kPropertyBarCaption = 29674;
// GetInfo's buffer size, reported to the host.
inline constexpr int kInfoNameSize = 80;

// Copies `name` into a buffer of `capacity` bytes: at most capacity - 1 characters and always a
// terminator; nothing when the capacity is 0 or less.
void CopyName(char *buffer, int capacity, const char *name);

class ToolComponent;

// The nested objects: each an interface followed by a pointer back to the component.
class CToolObject final : public IToolComponent {
public:
    explicit CToolObject(ToolComponent *owner) : component(owner) {}
    int GetToolID(int command, int *out) override;
    int AddToolIDs(ITavixValueList *list) override;
    int GetToolName(void *reserved, int toolId, CString &name) override;
    int Reserved1(LONG_PTR) override { return 1; }
    int Reserved2(LONG_PTR, LONG_PTR, LONG_PTR) override { return 1; }
    int Reserved3(LONG_PTR) override { return 1; }
    int Reserved4(LONG_PTR, LONG_PTR) override { return 1; }
    ToolComponent *component;
};

class CTBObject final : public IComponentToolBar {
public:
    explicit CTBObject(ToolComponent *owner) : component(owner) {}
    int AddToolBoxCommands(ITavixValueList *list) override;
    int AddItems(ITavixItemList *list, LONG_PTR reserved) override;
    int GetToolBarInfo(ToolBarInfo *info) override;
    int GetToolBoxInfo(LONG_PTR reserved, ITavixValueList *list, ToolBarInfo *info) override;
    int Reserved1(LONG_PTR) override { return 1; }
    ToolComponent *component;
};

class CMenuObject final : public IComponentMenu {
public:
    explicit CMenuObject(ToolComponent *owner) : component(owner) {}
    int AddMenuItems(ITavixItemList *, LONG_PTR) override { return 0; }
    int GetMenuItemInfo(MenuItemInfo *) override { return 0; }
    int AddMenuCommands(int, ITavixValueList *) override { return 0; }
    ToolComponent *component;
};

class CStatusBarObj final : public IComponentStatusBar {
public:
    explicit CStatusBarObj(ToolComponent *owner) : component(owner) {}
    int Reserved1(LONG_PTR, LONG_PTR) override { return 0; }
    int Reserved2(LONG_PTR, LONG_PTR) override { return 0; }
    ToolComponent *component;
};

class CShortCutKeyObj final : public IComponentShortCutKey {
public:
    explicit CShortCutKeyObj(ToolComponent *owner) : component(owner) {}
    int GetShortCutTableID(int *out) override;
    ToolComponent *component;
};

class ToolComponent : public ITavixCmn_Component {
public:
    // `items` is the plug-in's item table; it must be complete before the host asks for it.
    ToolComponent(const ComponentConstants &constants, std::span<const ToolBarItemRecord> items);
    virtual ~ToolComponent();
    ToolComponent(const ToolComponent &) = delete;
    ToolComponent &operator=(const ToolComponent &) = delete;

    // The component itself, its tools, its bars and its shortcut table; 1 when found. The menu
    // and status-bar objects are not handed out.
    int QueryInterface(IID id, void **out) override;
    int Initialize(void *host) override { return 0; }
    int GetName(char *buffer, int *size) override;
    int GetInfo(char *buffer, int *size, HINSTANCE *module, int *bitmap1, int *bitmap2,
                int *bitmap3) override;
    int Terminate(const char *) override { return 0; }
    // Commands outside the execute ranges return 1 before any host service is looked up; the
    // tool command makes the tool, the others go to RunCommand.
    int ExecuteCommand(int command, LONG_PTR parameter) override;
    // Commands outside the update ranges return 1 at once; the tool command's item is set up
    // here, the others go to RefreshCommand.
    int UpdateCommand(int command, CommandUpdateItem *item) override;
    int Reserved1(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) override { return 0; }
    int Reserved2(LONG_PTR, LONG_PTR) override { return 0; }
    int GetHostID(int *out) override;
    int CreateAutomationObject(void *reserved, void *document, void **out) override;

    const ComponentConstants &constants() const { return constants_; }
    std::span<const ToolBarItemRecord> items() const { return items_; }
    CBzlCom *serviceLookup() const { return com; }

protected:
    // A new tool object for the tool command; null when it cannot be made.
    virtual ITool *NewTool() = 0;
    // The plug-in's other commands in its ranges: 0 when handled, 1 when not.
    virtual int RunCommand(int command, LONG_PTR parameter) { return 1; }
    virtual int RefreshCommand(int command, CommandUpdateItem *item) { return 1; }

    // Called after the host took a new tool from the tool command.
    virtual void OnToolSelected(IBzlAppServices *services) {}

    // The tool command's own handling, for components that wrap it.
    int ExecuteToolCommand();
    int UpdateToolCommand(CommandUpdateItem *item);
    bool InExecuteRanges(int command) const;
    bool InUpdateRanges(int command) const;

    // The host's application services, looked up afresh; null when the host has none.
    IBzlAppServices *LookUpServices() const;
    // The current tool's command as its settings report it; 0 without a tool or settings.
    static int CurrentToolCommand(IBzlAppServices *services);

    CBzlCom *com = nullptr; // null when it could not be made

private:
    const ComponentConstants &constants_;
    std::span<const ToolBarItemRecord> items_;
    CToolObject toolObject_;
    CTBObject toolBarObject_;
    CMenuObject menuObject_;
    CStatusBarObj statusBarObject_;
    CShortCutKeyObj shortCutKeyObject_;
};

} // namespace toolframe
