// The plug-in component: interface lookup, name and information, the tool and bar objects, and
// the routing of the tool command.
#include "component.h"

#include <cstring>

#include "hosts/app_services.h"
#include "hosts/bzlcom.h"
#include "hosts/tool.h"
#include "hosts/tool_settings.h"
#include "mfc/afxwin.h"
#include "tvxutl/utlstr.h"

namespace toolframe {

namespace {

// Answers the host's questions about one tool plug-in and carries out its tool command. The host
// gets the nested tool, bar and shortcut objects through QueryInterface, and each of them reads
// the constants and items through its pointer back to the component. Commands are first checked
// against the plug-in's ranges, then the tool command is handled here and the rest go to the
// virtual hooks. Apart from QueryInterface, which returns 1 when it finds something, the integer
// methods use 0 for success and 1 for refusal.
bool in_ranges(std::span<const CommandRange> ranges, int command) {
    for (const auto &range : ranges)
        if (range.contains(command))
            return true;
    return false;
}

// The caption, kind, owners and trailing words that every bar description carries.
void fill_bar(ToolBarInfo &info, const ComponentConstants &constants, int caption, int kind) {
    info.caption = UTLLoadString(UINT(caption));
    info.kind = kind;
    info.owner = constants.name;
    info.owner2 = constants.name;
    info.reservedZero = 0;
    info.reservedOne = 1;
}

} // namespace

// A capacity of 4 turns "Brush" into "Bru", and a capacity of 1 leaves just the terminator. The
// name itself must not be null.
void CopyName(char *buffer, int capacity, const char *name) {
    if (!buffer || capacity <= 0)
        return;
    size_t length = std::min(std::strlen(name), size_t(capacity - 1));
    std::memcpy(buffer, name, length);
    buffer[length] = 0;
}

// ---- the tool object
int CToolObject::GetToolID(int command, int *out) {
    // A refusal leaves the output untouched, so the host must check the result before using it.
    if (!out || command != component->constants().toolCommand)
        return 1;
    *out = component->constants().toolId;
    return 0;
}

int CToolObject::AddToolIDs(ITavixValueList *list) {
    if (!list)
        return 1;
    list->AddTail(component->constants().toolId);
    return 0;
}

int CToolObject::GetToolName(void *, int toolId, CString &name) {
    if (toolId != component->constants().toolId)
        return 1;
    // Switches MFC to this module's state, so the string is loaded from the plug-in's resources
    // and not from the host's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    name.LoadString(UINT(component->constants().toolNameString));
    return 0;
}

// ---- the bar object
int CTBObject::AddToolBoxCommands(ITavixValueList *list) {
    if (!list)
        return 1;
    list->AddTail(component->constants().toolCommand);
    return 0;
}

int CTBObject::AddItems(ITavixItemList *list, LONG_PTR) {
    if (!list)
        return 1;
    // Hands over the whole table in its own order, without filtering.
    for (const auto &record : component->items())
        list->AddTail(record);
    return 0;
}

int CTBObject::GetToolBarInfo(ToolBarInfo *info) {
    if (!info)
        return 1;
    const ComponentConstants &constants = component->constants();
    switch (info->toolBar) {
    case TAVIX_TOOLBAR_TOOLBOX:
        fill_bar(*info, constants, kToolBoxCaption, kToolBoxKind);
        // Points straight at the field in the constants as a list of one; nothing is copied, so
        // the constants must stay alive while the host uses the description.
        info->commands = &constants.toolCommand;
        info->count = 1;
        return 0;
    case TAVIX_TOOLBAR_PROPERTYBAR:
        // The bar's caption, kind and owners are written for every tool; its items only for
        // this component's tool.
        fill_bar(*info, constants, kPropertyBarCaption, kPropertyBarKind);
        // The host puts the tool it asks about in toolId. A return of 1 here still leaves the
        // common fields filled in, but not the command list.
        if (info->toolId != constants.toolId)
            return 1;
        info->commands = constants.propertyBar.data();
        info->count = int(constants.propertyBar.size());
        return 0;
    default:
        return 1;
    }
}

// Unlike GetToolBarInfo, this delivers the command through the list and does not set the commands
// or count fields.
int CTBObject::GetToolBoxInfo(LONG_PTR, ITavixValueList *list, ToolBarInfo *info) {
    if (!info || !list || info->toolBar != TAVIX_TOOLBAR_TOOLBOX)
        return 1;
    fill_bar(*info, component->constants(), kToolBoxCaption, kToolBoxKind);
    list->AddTail(component->constants().toolCommand);
    return 0;
}

// ---- the shortcut object
int CShortCutKeyObj::GetShortCutTableID(int *out) {
    if (!out)
        return 1;
    *out = component->constants().shortcutTable;
    return 0;
}

// ---- the component
ToolComponent::ToolComponent(const ComponentConstants &constants,
                             std::span<const ToolBarItemRecord> items)
    : com(new (std::nothrow) CBzlCom), constants_(constants), items_(items), toolObject_(this),
      toolBarObject_(this), menuObject_(this), statusBarObject_(this), shortCutKeyObject_(this) {}

// The nested objects are members of the component, so interface pointers given to the host must
// not be used after this point.
ToolComponent::~ToolComponent() {
    delete com;
    com = nullptr;
    toolObject_.component = nullptr;
    toolBarObject_.component = nullptr;
    menuObject_.component = nullptr;
    statusBarObject_.component = nullptr;
    shortCutKeyObject_.component = nullptr;
}

// The output is cleared first, so an unknown id gives null and 0. No reference is counted: the
// pointers last as long as the component does. Each cast selects the interface before the type is
// lost in the void pointer, and the caller must use it as exactly that interface.
int ToolComponent::QueryInterface(IID id, void **out) {
    if (!out)
        return 0;
    *out = nullptr;
    if (TavixSameId(id, IID_ITavixCmn_Component))
        *out = static_cast<ITavixCmn_Component *>(this);
    else if (TavixSameId(id, IID_IToolComponent))
        *out = static_cast<IToolComponent *>(&toolObject_);
    else if (TavixSameId(id, IID_IComponentToolBar))
        *out = static_cast<IComponentToolBar *>(&toolBarObject_);
    else if (TavixSameId(id, IID_IComponentShortCutKey))
        *out = static_cast<IComponentShortCutKey *>(&shortCutKeyObject_);
    return *out ? 1 : 0;
}

int ToolComponent::GetName(char *buffer, int *size) {
    if (!buffer || !size)
        return 1;
    // The size is read as the buffer's capacity and is not written back. A size of 0 or less
    // copies nothing but still returns 0.
    CopyName(buffer, *size, constants_.name);
    return 0;
}

int ToolComponent::GetInfo(char *buffer, int *size, HINSTANCE *module, int *bitmap1, int *bitmap2,
                           int *bitmap3) {
    // The incoming size is not consulted: the buffer must have room for kInfoNameSize bytes, that
    // is 79 characters and the terminator. A null buffer is skipped and the other outputs are
    // still filled.
    CopyName(buffer, kInfoNameSize, constants_.name);
    if (size)
        *size = kInfoNameSize;
    if (module) {
        // The module state is switched only within this block and makes the handle below the
        // plug-in's own.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        *module = AfxGetResourceHandle();
    }
    int *bitmaps[3] = {bitmap1, bitmap2, bitmap3};
    // Each output is optional, and null ones are passed over.
    for (int i = 0; i < 3; ++i)
        if (bitmaps[i])
            *bitmaps[i] = constants_.bitmaps[i];
    return 0;
}

bool ToolComponent::InExecuteRanges(int command) const {
    return in_ranges(constants_.executeRanges, command);
}

bool ToolComponent::InUpdateRanges(int command) const {
    return in_ranges(constants_.updateRanges, command);
}

int ToolComponent::ExecuteCommand(int command, LONG_PTR parameter) {
    // The range check comes before the comparison, so the tool command itself must also lie in the
    // execute ranges to make the tool.
    if (!InExecuteRanges(command))
        return 1;
    if (command == constants_.toolCommand)
        return ExecuteToolCommand();
    return RunCommand(command, parameter);
}

int ToolComponent::UpdateCommand(int command, CommandUpdateItem *item) {
    // The update ranges are a separate list: a command can be executable without being updated
    // here, or the other way round.
    if (!InUpdateRanges(command))
        return 1;
    if (command == constants_.toolCommand)
        return UpdateToolCommand(item);
    return RefreshCommand(command, item);
}

int ToolComponent::GetHostID(int *out) {
    if (!out)
        return 1;
    *out = constants_.hostId;
    return 0;
}

int ToolComponent::CreateAutomationObject(void *, void *, void **out) {
    // Reports success with a null object, so the caller has to test the pointer and not just the
    // result.
    if (out)
        *out = nullptr;
    return 0;
}

IBzlAppServices *ToolComponent::LookUpServices() const {
    void *services = nullptr;
    // Covers both a lookup object that could not be allocated and a lookup that reports failure
    // with 0.
    if (!com || !com->QueryInterface(BZL_APP_SERVICES, &services))
        return nullptr;
    return static_cast<IBzlAppServices *>(services);
}

// Any missing link in the chain from services to tool to settings ends in 0, so callers need no
// null checks of their own.
int ToolComponent::CurrentToolCommand(IBzlAppServices *services) {
    ITool *tool = services ? services->GetToolState() : nullptr;
    IToolSettings *settings = tool ? tool->GetToolSettingsInterface() : nullptr;
    return settings ? settings->GetToolCommand() : 0;
}

// A tool that cannot be made is not handed to the host: the command ends quietly.
int ToolComponent::ExecuteToolCommand() {
    // The services are looked up before the tool is made, so no tool is created when there is no
    // host to take it. All paths return 0, even when nothing was selected.
    IBzlAppServices *services = LookUpServices();
    if (!services)
        return 0;
    ITool *tool = NewTool();
    if (!tool)
        return 0;
    services->SelectTool(constants_.toolCommand, tool);
    // Runs after SelectTool, so an override finds the new tool already handed over.
    OnToolSelected(services);
    return 0;
}

// Disabled while the host locks the tool switch; otherwise enabled, and checked while the tool
// is the current one.
int ToolComponent::UpdateToolCommand(CommandUpdateItem *item) {
    IBzlAppServices *services = LookUpServices();
    // Here missing services count as a refusal and return 1, while ExecuteToolCommand returns 0 in
    // the same case.
    if (!item || !services)
        return 1;
    if (services->IsToolSwitchLocked()) {
        // Returns without calling SetCheck, so this path does not set the check mark.
        item->Enable(FALSE);
        return 0;
    }
    item->Enable(TRUE);
    item->SetCheck(CurrentToolCommand(services) == constants_.toolCommand ? 1 : 0);
    return 0;
}

} // namespace toolframe
