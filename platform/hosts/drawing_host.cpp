// The stand-in drawing host: the application object and its window source, the documents, the
// components listed for HostID 3 and their life cycle, each call recorded with its arguments.
#include <cstring>

#include "call_record.h"
#include "component_list.h"
#include "drawing_properties.h"
#include "hosts/drawing_host.h"
#include "mfc/afxwin.h"
#include "tvxplat/resources.h"
#include "win32/kernel32.h"

namespace tvx::hosts {
namespace {

DrawingHost *g_current = nullptr;
AFX_EXTENSION_MODULE g_extension = {FALSE, NULL, NULL};

std::optional<HostScript::Result> host_call(DrawingHost &host, const std::string &entry,
                                            const char *method) {
    host.trace().record(entry);
    return host.script().take(method);
}

class WindowSource final : public IDrawingWindowSource {
public:
    explicit WindowSource(DrawingHost &host) : host_(host) {}
    HWND GetParentWindow() override {
        auto scripted = host_call(host_, "Window.GetParentWindow()", "GetParentWindow");
        return scripted ? reinterpret_cast<HWND>(scripted->value) : host_.parentWindow;
    }

private:
    DrawingHost &host_;
};

class ApplicationObject final : public IDrawingHostObject {
public:
    explicit ApplicationObject(DrawingHost &host) : host_(host) {}

    HRESULT Reserved0() override { return E_NOTIMPL; }
    HRESULT GetActiveDocument(void **out) override {
        auto scripted =
            host_call(host_, call_text("Host", "GetActiveDocument", out), "GetActiveDocument");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (scripted && scripted->value <= 0)
            return HRESULT(scripted->value); // 0: no document; negative: the failure
        DrawingDocument *document = host_.activeDocument();
        *out = document ? document->object() : nullptr;
        return S_OK;
    }
    HRESULT GetObjectList(VARIANT *out) override {
        auto scripted = host_call(host_, call_text("Host", "GetObjectList", out), "GetObjectList");
        if (!out)
            return E_POINTER;
        if (scripted)
            return HRESULT(scripted->value);
        DrawingDocument *document = host_.activeDocument();
        int count = document ? document->pageCount() : 0;
        *out = array_value(VT_I8, ULONG(count));
        for (LONG i = 0; i < count; ++i) {
            LONGLONG pointer = LONGLONG(reinterpret_cast<LONG_PTR>(document->pageObject(i)));
            SafeArrayPutElement(out->parray, &i, &pointer);
        }
        return S_OK;
    }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT GetPropertyID(GUID *property, LONG_PTR *out) override {
        char low[16];
        std::snprintf(low, sizeof low, "%08X", property ? unsigned(property->Data1) : 0u);
        auto scripted = host_call(host_, call_text("Host", "GetPropertyID", low), "GetPropertyID");
        if (scripted)
            return HRESULT(scripted->value);
        return properties.id(property, out);
    }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT GetPropertyValue(LONG_PTR handle, VARIANT *out) override {
        auto scripted =
            host_call(host_, call_text("Host", "GetPropertyValue", handle), "GetPropertyValue");
        if (scripted)
            return HRESULT(scripted->value);
        return properties.value(handle, out);
    }

    PropertyTable properties;

private:
    DrawingHost &host_;
};

} // namespace

struct DrawingHost::Private {
    explicit Private(DrawingHost &host) : application(host), window(host) {}
    ApplicationObject application;
    WindowSource window;
    std::vector<std::unique_ptr<DrawingDocument>> documents;
    int active = -1;
    std::vector<DrawingComponent> components;
    HostTrace trace;
    HostScript script;
    PdfDialogScript dialog;
    bool joinedChain = false;
};

DrawingHost::DrawingHost() : d_(std::make_unique<Private>(*this)) {
    g_current = this;
    auto &properties = d_->application.properties;
    properties.adopt(DrawingPropertyId(0x21), i4_value(1));
    properties.adopt(DrawingPropertyId(0x24), i8_value(reinterpret_cast<LONG_PTR>(&d_->window)));
    properties.adopt(DrawingPropertyId(0x26), i8_value(reinterpret_cast<LONG_PTR>(hostBlock)));
    properties.adopt(DrawingPropertyId(0x28), text_value("Drawing"));
    properties.adopt(DrawingPropertyId(0x2E), text_value("Host"));
    properties.adopt(DrawingPropertyId(0x2A), i4_value(0));
    // The host's strings join the resource chain for as long as the host exists.
    HMODULE self = TvxModuleFromAddress(reinterpret_cast<const void *>(&g_current));
    if (AfxInitExtensionModule(g_extension, self)) {
        new CDynLinkLibrary(g_extension);
        d_->joinedChain = true;
    }
}

DrawingHost::~DrawingHost() {
    unloadComponents();
    if (d_->joinedChain)
        AfxTermExtensionModule(g_extension, TRUE);
    if (g_current == this)
        g_current = nullptr;
}

DrawingHost *DrawingHost::current() {
    return g_current;
}

DrawingDocument &DrawingHost::addDocument(std::vector<DrawingPage> pages, const std::string &name) {
    d_->documents.push_back(std::make_unique<DrawingDocument>(std::move(pages), name));
    d_->active = int(d_->documents.size()) - 1;
    return *d_->documents.back();
}

void DrawingHost::setActiveDocument(int index) {
    d_->active = index >= 0 && index < int(d_->documents.size()) ? index : -1;
}

DrawingDocument *DrawingHost::activeDocument() const {
    return d_->active < 0 ? nullptr : d_->documents[size_t(d_->active)].get();
}

IDrawingHostObject *DrawingHost::object() {
    return &d_->application;
}

IDrawingWindowSource *DrawingHost::windowSource() {
    return &d_->window;
}

void DrawingHost::setProperty(const GUID &property, const VARIANT &value) {
    d_->application.properties.set(property, value);
}

HostTrace &DrawingHost::trace() {
    return d_->trace;
}

HostScript &DrawingHost::script() {
    return d_->script;
}

PdfDialogScript &DrawingHost::dialogScript() {
    return d_->dialog;
}

std::optional<HostScript::Result> DrawingHostCall(const std::string &entry, const char *method) {
    DrawingHost *host = DrawingHost::current();
    if (!host)
        return std::nullopt;
    return host_call(*host, entry, method);
}

const std::vector<DrawingComponent> &DrawingHost::components() const {
    return d_->components;
}

int DrawingHost::loadComponents() {
    for (const ListedComponent &listed : listed_components(TAVIX_HOST_DRAWING)) {
        DrawingComponent c;
        if (!load_listed(listed, c))
            continue;
        trace().record("Component.CreateTavixComponent()");
        ITavixCmn_Component *component = c.component;
        trace().record("Component.Initialize(ptr)");
        component->Initialize(object());

        char name[256] = {};
        int size = sizeof name - 1;
        trace().record(call_text("Component", "GetName", size));
        component->GetName(name, &size);
        c.name.assign(name, strnlen(name, sizeof name));
        char infoName[256] = {};
        int infoSize = sizeof infoName - 1;
        trace().record(call_text("Component", "GetInfo", infoSize));
        component->GetInfo(infoName, &infoSize, &c.resourceModule, &c.bitmaps[0], &c.bitmaps[1],
                           &c.bitmaps[2]);
        c.infoName.assign(infoName, strnlen(infoName, sizeof infoName));
        trace().record("Component.GetHostID()");
        component->GetHostID(&c.hostId);

        trace().record("Component.QueryInterface(IComponentMenu)");
        c.menu = query<IComponentMenu>(component, IID_IComponentMenu);
        if (c.menu) {
            ItemList items;
            trace().record("Component.AddMenuItems(ptr, 0)");
            c.menu->AddMenuItems(&items, 0);
            c.menuItems = items.records;
            for (const auto &record : c.menuItems) {
                MenuItemInfo info = {};
                info.command = record.command;
                trace().record(call_text("Component", "GetMenuItemInfo", record.command));
                c.menu->GetMenuItemInfo(&info);
                c.menuInfo.push_back(info);
            }
            ValueList commands;
            trace().record("Component.AddMenuCommands(5, ptr)");
            c.menu->AddMenuCommands(5, &commands);
            c.menuCommands = commands.values;
        }
        d_->components.push_back(std::move(c));
    }
    return int(d_->components.size());
}

void DrawingHost::unloadComponents() {
    for (auto it = d_->components.rbegin(); it != d_->components.rend(); ++it) {
        trace().record(call_text("Component", "Terminate", it->name.c_str()));
        it->component->Terminate(it->name.c_str());
        auto destroy = reinterpret_cast<PFN_DESTROY_TAVIX_COMPONENT>(
            reinterpret_cast<void *>(GetProcAddress(it->module, "DestroyTavixComponent")));
        trace().record("Component.DestroyTavixComponent()");
        if (destroy)
            destroy();
        FreeLibrary(it->module);
    }
    d_->components.clear();
}

int DrawingHost::executeCommand(int command, LONG_PTR parameter) {
    for (const auto &c : d_->components) {
        trace().record(call_text("Component", "ExecuteCommand", command, parameter));
        if (c.component->ExecuteCommand(command, parameter) == 0)
            return 0;
    }
    return 1;
}

CommandState DrawingHost::updateCommand(int command) {
    UpdateItem item(command);
    for (const auto &c : d_->components) {
        trace().record(call_text("Component", "UpdateCommand", command));
        int result = c.component->UpdateCommand(command, &item);
        item.state.result = result;
        if (result == 0)
            break;
    }
    return item.state;
}

int DrawingHost::createAutomationObject(void **out) {
    if (d_->components.empty() || !out)
        return 1;
    DrawingDocument *document = activeDocument();
    trace().record("Component.CreateAutomationObject(null, ptr)");
    return d_->components.front().component->CreateAutomationObject(
        nullptr, document ? document->object() : nullptr, out);
}

} // namespace tvx::hosts
