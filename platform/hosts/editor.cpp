// The editor itself: registration and loading of plug-ins from the registry's component list,
// the bars it builds from what they report, command routing, and the current tool.
#include <cstring>
#include <vector>

#include "component_list.h"
#include "editor_private.h"
#include "hosts/tool.h"
#include "mfc/afx.h"
#include "tvxfrmwk/uiitem.h"
#include "tvxplat/registry_key.h"
#include "win32/advapi32.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace tvx::hosts {

namespace {

BitmapEditor *g_current = nullptr;

const char kMainClass[] = "BriselMain";

// The main window records the commands it is sent.
LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && g_current)
        g_current->trace().record("Host.WM_COMMAND(" + std::to_string(LOWORD(wParam)) + ")");
    return DefWindowProcA(window, message, wParam, lParam);
}

// The factories of the tools a listed module makes itself, by the command each tool is.
struct ToolFactory {
    int command;
    const char *name;
};
constexpr ToolFactory kToolFactories[] = {{34509, "CreateMaskPickwell"},
                                          {34501, "CreateObjectPickwell"}};
using PFN_CREATE_PICK_TOOL = CTool *(*)();

bool is_own_tool_command(int command) {
    for (const ToolFactory &f : kToolFactories)
        if (f.command == command)
            return true;
    return false;
}

// A module without a component that exports a tool factory is kept for its tools.
void keep_tool_module(BitmapEditor::Private &editor, const std::string &modulePath) {
    HMODULE module = LoadLibraryA(modulePath.c_str());
    if (!module)
        return;
    for (const ToolFactory &f : kToolFactories) {
        if (GetProcAddress(module, f.name)) {
            editor.toolModules.push_back(module);
            return;
        }
    }
    FreeLibrary(module);
}

std::vector<BYTE> resource_bytes(HMODULE module, int id, int type) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    if (!found)
        return {};
    const BYTE *data = static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
    return data ? std::vector<BYTE>(data, data + SizeofResource(module, found))
                : std::vector<BYTE>();
}

// Asks a new component what it adds.
void describe(LoadedComponent &c) {
    ITavixCmn_Component *component = c.component;
    char name[256] = {};
    int size = sizeof name;
    component->GetName(name, &size);
    c.name.assign(name, strnlen(name, sizeof name));

    char infoName[256] = {};
    int infoSize = 0;
    component->GetInfo(infoName, &infoSize, &c.resourceModule, &c.bitmaps[0], &c.bitmaps[1],
                       &c.bitmaps[2]);
    c.infoSize = infoSize;
    component->GetHostID(&c.hostId);

    c.tools = query<IToolComponent>(component, IID_IToolComponent);
    c.toolBar = query<IComponentToolBar>(component, IID_IComponentToolBar);
    c.shortcuts = query<IComponentShortCutKey>(component, IID_IComponentShortCutKey);
    c.menu = query<IComponentMenu>(component, IID_IComponentMenu);

    if (c.tools) {
        ValueList ids;
        c.tools->AddToolIDs(&ids);
        c.toolIds = ids.values;
    }
    if (c.toolBar) {
        ValueList commands;
        c.toolBar->AddToolBoxCommands(&commands);
        c.toolBoxCommands = commands.values;
        ItemList items;
        c.toolBar->AddItems(&items, 0);
        c.items = items.records;
    }
    if (c.shortcuts && c.shortcuts->GetShortCutTableID(&c.shortcutTableId) == 0) {
        HMODULE from = c.resourceModule ? c.resourceModule : c.module;
        c.shortcutTable = resource_bytes(from, c.shortcutTableId, RT_TAVIX_SHORTCUTS);
    }
}

BarDescription read_bar(const ToolBarInfo &info, int result) {
    BarDescription bar;
    bar.result = result;
    bar.caption = info.caption ? info.caption : "";
    bar.kind = info.kind;
    if (info.commands && info.count > 0)
        bar.commands.assign(info.commands, info.commands + info.count);
    bar.owner = info.owner ? info.owner : "";
    bar.owner2 = info.owner2 ? info.owner2 : "";
    bar.reservedZero = info.reservedZero;
    bar.reservedOne = info.reservedOne;
    return bar;
}

} // namespace

BitmapEditor::BitmapEditor() : d_(std::make_unique<Private>()) {
    g_current = this;
}

BitmapEditor::~BitmapEditor() {
    unloadComponents();
    if (d_->mainWindow)
        DestroyWindow(d_->mainWindow);
    d_->view.reset();
    d_->document.reset();
    if (g_current == this)
        g_current = nullptr;
}

BitmapEditor *BitmapEditor::current() {
    return g_current;
}

HostTrace &BitmapEditor::trace() {
    return d_->trace;
}
HostScript &BitmapEditor::script() {
    return d_->script;
}
int BitmapEditor::statusHint() const {
    return d_->statusHint;
}

HRESULT BitmapEditor::registerPlugin(const std::string &modulePath) {
    HMODULE module = LoadLibraryA(modulePath.c_str());
    if (!module)
        return HRESULT_FROM_WIN32(GetLastError());
    auto entry = reinterpret_cast<PFN_DLL_REGISTER_SERVER>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllRegisterServer")));
    HRESULT result = entry ? entry() : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    FreeLibrary(module);
    return result;
}

int BitmapEditor::loadComponents() {
    for (const ListedComponent &listed : listed_components(TAVIX_HOST_BITMAP_EDITOR)) {
        LoadedComponent c;
        if (!load_listed(listed, c)) {
            keep_tool_module(*d_, listed.modulePath);
            continue;
        }
        c.component->Initialize(this);
        describe(c);
        for (const auto &record : c.items) {
            WCmnUI_UIItem *item = record.factory ? record.factory() : nullptr;
            if (item)
                item->InitItem(&record);
            itemObjects_.push_back(item);
        }
        components_.push_back(std::move(c));
    }
    return int(components_.size());
}

void BitmapEditor::unloadComponents() {
    // The tool and the items run code of the modules: they go first.
    end_current_tool(*d_);
    for (HMODULE module : d_->toolModules)
        FreeLibrary(module);
    d_->toolModules.clear();
    for (WCmnUI_UIItem *item : itemObjects_)
        delete item;
    itemObjects_.clear();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        it->component->Terminate(it->name.c_str());
        FreeLibrary(it->module);
    }
    components_.clear();
}

const LoadedComponent *BitmapEditor::findComponent(const std::string &name) const {
    for (const auto &c : components_)
        if (c.name == name)
            return &c;
    return nullptr;
}

BarDescription BitmapEditor::toolBarInfo(const LoadedComponent &component, int toolBar,
                                         int toolId) {
    if (!component.toolBar)
        return {};
    ToolBarInfo info = {};
    info.toolBar = toolBar;
    info.toolId = toolId;
    info.reservedZero = info.reservedOne = -1;
    int result = component.toolBar->GetToolBarInfo(&info);
    return read_bar(info, result);
}

BarDescription BitmapEditor::toolBoxInfo(const LoadedComponent &component, int toolBar,
                                         std::vector<int> *commands) {
    if (!component.toolBar)
        return {};
    ToolBarInfo info = {};
    info.toolBar = toolBar;
    info.reservedZero = info.reservedOne = -1;
    ValueList list;
    int result = component.toolBar->GetToolBoxInfo(0, &list, &info);
    if (commands)
        *commands = list.values;
    return read_bar(info, result);
}

std::optional<std::string> BitmapEditor::toolName(const LoadedComponent &component, int toolId) {
    if (!component.tools)
        return std::nullopt;
    CString name;
    if (component.tools->GetToolName(nullptr, toolId, name) != 0)
        return std::nullopt;
    return std::string(static_cast<LPCSTR>(name));
}

WCmnUI_UIItem *BitmapEditor::itemFor(int command) const {
    for (WCmnUI_UIItem *item : itemObjects_)
        if (item && item->GetCommand() == command)
            return item;
    return nullptr;
}

int BitmapEditor::toolModuleCount() const {
    return int(d_->toolModules.size());
}

HWND BitmapEditor::mainWindow() const {
    if (d_->mainWindow)
        return d_->mainWindow;
    static bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = main_window_proc;
        wc.lpszClassName = kMainClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    d_->mainWindow = CreateWindowExA(0, kMainClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                     nullptr, nullptr, nullptr, nullptr);
    return d_->mainWindow;
}

// The tools of kept modules are made by their factories; other commands go to the components.
int BitmapEditor::executeCommand(int command, LONG_PTR parameter) {
    for (const ToolFactory &f : kToolFactories) {
        if (f.command != command)
            continue;
        for (HMODULE module : d_->toolModules) {
            auto create = reinterpret_cast<PFN_CREATE_PICK_TOOL>(
                reinterpret_cast<void *>(GetProcAddress(module, f.name)));
            if (!create)
                continue;
            CTool *tool = create();
            if (!tool)
                return 1;
            start_tool(*d_, command, static_cast<ITool *>(tool));
            return 0;
        }
    }
    for (const auto &c : components_)
        if (c.component->ExecuteCommand(command, parameter) == 0)
            return 0;
    return 1;
}

CommandState BitmapEditor::updateCommand(int command) {
    UpdateItem item(command);
    for (const auto &c : components_) {
        if (c.component->UpdateCommand(command, &item) == 0) {
            item.state.result = 0;
            break;
        }
    }
    // The host's own tool commands, which no component answers: checked while that tool is
    // the current one.
    if (item.state.result != 0 && is_own_tool_command(command))
        item.SetCheck(d_->tool && d_->settings.toolCommand == command ? 1 : 0);
    if (WCmnUI_UIItem *shown = itemFor(command)) {
        if (item.state.enableCalled)
            shown->SetEnabled(item.state.enabled);
        if (item.state.checkCalled)
            shown->SetChecked(item.state.checked);
    }
    return item.state;
}

const DWORD *BitmapEditor::pathColour() const {
    return d_->pathColour;
}
const std::optional<CLR_COLORSPEC> &BitmapEditor::paintColour() const {
    return d_->paintColour;
}
const std::optional<CLR_COLORSPEC> &BitmapEditor::paperColour() const {
    return d_->paperColour;
}
const std::optional<CLR_COLORSPEC> &BitmapEditor::fillColour() const {
    return d_->fillColour;
}

ITool *BitmapEditor::currentTool() const {
    return d_->tool;
}
int BitmapEditor::currentToolCommand() const {
    return d_->settings.toolCommand;
}

int BitmapEditor::sendToolEvent(int code, POINT viewPoint, UINT mode, int keyRepeat) {
    CTool *tool = tool_object(d_->tool);
    if (!tool)
        return 0;
    tool->currentMode = mode;
    tool->keyRepeat = keyRepeat;
    tool->previousLogicalPoint = tool->currentLogicalPoint;
    tool->currentLogicalPoint = viewPoint;
    tool->currentDevicePoint = viewPoint;
    if (d_->view)
        tool->currentDevicePoint = d_->view->toImage(viewPoint);
    if (code == 1) {
        tool->startLogicalPoint = tool->currentLogicalPoint;
        tool->startDevicePoint = tool->currentDevicePoint;
    }
    HWND window = viewWindow();
    if (code == 1 && window) {
        d_->trace.record("Host.SetCapture()");
        tool->ToolMouseCapture(1);
    }
    ITool *target = d_->tool;
    int result = target->DrawToolUI(code);
    // The tool may have gone while it handled the event (a reset can replace it).
    if (d_->tool != target)
        return result;
    POINT point = viewPoint;
    if (code == 1)
        target->StartDrawTool(point);
    else if (code == 3)
        target->ContinueDrawTool(point);
    // A drag that leaves the view while the tool can drag by OLE becomes that drag.
    CTool *dragging = code == 3 ? tool_object(d_->tool) : nullptr;
    RECT client = {0, 0, 0, 0};
    if (dragging && window && GetClientRect(window, &client) && !PtInRect(&client, viewPoint) &&
        dragging->IsOLEDraggable()) {
        d_->trace.record("Host.DoOLEDragDrop()");
        dragging->DoOLEDragDrop();
    } else if (code == 2)
        target->EndDrawTool();
    if (code == 2 && window && GetCapture() == window) {
        d_->trace.record("Host.ReleaseCapture()");
        tool->ToolMouseCapture(2);
    }
    return result;
}

void BitmapEditor::setGrid(int spacing) {
    d_->gridSpacing = std::max(0, spacing);
}

std::optional<int> BitmapEditor::hostCursorNumber(HCURSOR cursor) const {
    auto it = d_->cursorNumbers.find(cursor);
    if (it == d_->cursorNumbers.end())
        return std::nullopt;
    return it->second;
}

} // namespace tvx::hosts
