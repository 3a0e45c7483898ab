// A component for the drawing host's tests: it answers the component and menu slots, and on its
// command reads the host's active document and mode property, so that a test sees what the host
// gave it. What it saw is read back through DrawingTestComponentLog.
#include <cstring>
#include <string>

#include "com/oleauto.h"
#include "hosts/component.h"
#include "hosts/drawing_host.h"

namespace {

constexpr int kCommand = 55360;
constexpr char kName[] = "DrawTest";

// The log lives outside the component object, so its lines outlast DestroyTavixComponent, and only
// DrawingTestComponentClearLog empties it.
std::string g_log;

void log(const std::string &line) {
    g_log += line + "\n";
}

// Reads an application property the two-call way; "fail <result>" or "<vt>:<value>".
std::string read_mode(IDrawingHostObject *host) {
    GUID id = DrawingPropertyId(0x21);
    LONG_PTR handle = 0;
    HRESULT result = host->GetPropertyID(&id, &handle);
    if (FAILED(result))
        return "fail " + std::to_string(result);
    // The variant is initialised before the call because VariantClear later acts on whatever type
    // it holds.
    VARIANT value;
    VariantInit(&value);
    result = host->GetPropertyValue(handle, &value);
    if (FAILED(result))
        return "fail " + std::to_string(result);
    // lVal has a meaning only under VT_I4, so another type shows its number and "?"; a VT_I4 (3)
    // holding 2 reads "3:2".
    std::string text = std::to_string(value.vt) + ":" +
                       (value.vt == VT_I4 ? std::to_string(value.lVal) : std::string("?"));
    VariantClear(&value);
    return text;
}

// The host passes itself in through Initialize, and the component keeps that bare pointer until a
// Terminate with the right name. The menu slots offer one command, kCommand, and ExecuteCommand
// and UpdateCommand answer it by asking the host again on each call.
class TestComponent final : public ITavixCmn_Component, public IComponentMenu {
public:
    int QueryInterface(IID id, void **out) override {
        log("QueryInterface");
        if (TavixSameId(id, IID_IComponentMenu)) {
            // With two interface bases, the IComponentMenu part lies at another address than the
            // object's start, so the cast must come before the pointer turns into void *.
            if (out)
                *out = static_cast<IComponentMenu *>(this);
            return 1;
        }
        return 0;
    }
    int Initialize(void *host) override {
        // The cast from void * checks nothing: the host must pass exactly an IDrawingHostObject
        // pointer.
        host_ = static_cast<IDrawingHostObject *>(host);
        log(std::string("Initialize ") + (host ? "host" : "null"));
        return 0;
    }
    int GetName(char *buffer, int *size) override {
        log("GetName " + std::to_string(*size));
        // strncpy fills the whole count with zeros after the name, so *size must be the buffer's
        // real capacity.
        std::strncpy(buffer, kName, size_t(*size));
        return 0;
    }
    int GetInfo(char *buffer, int *size, HINSTANCE *module, int *bitmap1, int *bitmap2,
                int *bitmap3) override {
        log("GetInfo");
        std::strncpy(buffer, kName, size_t(*size));
        *module = nullptr;
        *bitmap1 = 22276;
        *bitmap2 = 22275;
        *bitmap3 = 0;
        return 0;
    }
    int Terminate(const char *name) override {
        log(std::string("Terminate ") + name);
        // A wrong name is refused with 1 and leaves host_ set, so commands keep working after it.
        if (std::strcmp(name, kName) != 0)
            return 1;
        host_ = nullptr;
        return 0;
    }
    int ExecuteCommand(int command, LONG_PTR parameter) override {
        log("ExecuteCommand " + std::to_string(command));
        // After Terminate host_ is null, and the command ends here without touching the host.
        if (command != kCommand || !host_)
            return 1;
        void *document = nullptr;
        HRESULT result = host_->GetActiveDocument(&document);
        log("document " + std::to_string(result) + " " + (document ? "ptr" : "null"));
        log("mode " + read_mode(host_));
        return 0;
    }
    int UpdateCommand(int command, CommandUpdateItem *item) override {
        log("UpdateCommand " + std::to_string(command));
        if (command != kCommand)
            return 1;
        // A failed read yields "fail ..." and so gives 0, just like any mode other than "3:2".
        return read_mode(host_) == "3:2" ? 1 : 0;
    }
    int Reserved1(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) override { return 0; }
    int Reserved2(LONG_PTR, LONG_PTR) override { return 0; }
    int GetHostID(int *out) override {
        log("GetHostID");
        *out = TAVIX_HOST_DRAWING;
        return 0;
    }
    int CreateAutomationObject(void *reserved, void *document, void **out) override {
        log(std::string("CreateAutomationObject ") + (document ? "ptr" : "null"));
        *out = nullptr;
        return 0;
    }
    int AddMenuItems(ITavixItemList *list, LONG_PTR reserved) override {
        log("AddMenuItems");
        // The record starts zeroed, so fields not set here reach the host as zero; owner points at
        // the static kName, which outlives this call.
        ToolBarItemRecord record = {};
        record.command = kCommand;
        record.owner = kName;
        list->AddTail(record);
        return 0;
    }
    int GetMenuItemInfo(MenuItemInfo *info) override {
        log("GetMenuItemInfo " + std::to_string(info->command));
        if (info->command != kCommand)
            return 1;
        info->style = 384;
        info->owner = kName;
        info->kind = 2;
        return 0;
    }
    int AddMenuCommands(int kind, ITavixValueList *list) override {
        log("AddMenuCommands " + std::to_string(kind));
        // The kind is logged before the check, so refused kinds show up in the log too.
        if (kind != 5)
            return 1;
        list->AddTail(kCommand);
        return 0;
    }

private:
    IDrawingHostObject *host_ = nullptr;
};

TestComponent *g_component = nullptr;

} // namespace

extern "C" {

TVX_EXPORT ITavixCmn_Component *CreateTavixComponent() {
    log("CreateTavixComponent");
    // Repeated calls return the same object until DestroyTavixComponent resets the pointer.
    if (!g_component)
        g_component = new TestComponent;
    return g_component;
}

TVX_EXPORT void DestroyTavixComponent() {
    log("DestroyTavixComponent");
    // Deleting null does nothing, so destroying twice or without a component is harmless.
    delete g_component;
    g_component = nullptr;
}

TVX_EXPORT const char *DrawingTestComponentLog() {
    // The pointer belongs to g_log: a later logged line or a clear can invalidate it, so copy the
    // text before the next call.
    return g_log.c_str();
}

TVX_EXPORT void DrawingTestComponentClearLog() {
    g_log.clear();
}

} // extern "C"
