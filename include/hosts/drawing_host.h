// The stand-in drawing host's documents: each holds pages (size, text, shapes, an image) and
// hands out host objects for itself and for each page. Those objects answer the document slots
// the components call (Notify, GetPropertyID, GetPropertyValue) and give their content to the
// PDF engine through IID_IDrawingContent. Host objects are not counted: they live as long as
// their document. Internal to the platform layer, its tests, the benchmarks and the demo.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/oaidl.h"
#include "hosts/bitmap_editor.h"
#include "hosts/call_text.h"
#include "hosts/component.h"
#include "hosts/drawing_content.h"
#include "win32/types.h"

// The property ids: {A2524Fxx-50C1-11D3-8EA3-0090271BECDD} with xx the low byte given.
inline constexpr GUID DrawingPropertyId(uint32_t low) {
    return {0xA2524F00u | low, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
}

// The host object whose pointer the application's window property holds: slot 157 gives the
// window that dialogs are owned by.
class IDrawingWindowSource {
public:
    // Slots 0 to 156 are not called; the formatter does not settle on these macro lines.
    // clang-format off
#define TVX_DRAWING_SLOT(n) virtual HRESULT ReservedSlot##n() { return E_NOTIMPL; }
#define TVX_DRAWING_TEN_SLOTS(t)                                                                   \
    TVX_DRAWING_SLOT(t##0) TVX_DRAWING_SLOT(t##1) TVX_DRAWING_SLOT(t##2) TVX_DRAWING_SLOT(t##3)    \
    TVX_DRAWING_SLOT(t##4) TVX_DRAWING_SLOT(t##5) TVX_DRAWING_SLOT(t##6) TVX_DRAWING_SLOT(t##7)    \
    TVX_DRAWING_SLOT(t##8) TVX_DRAWING_SLOT(t##9)
    TVX_DRAWING_TEN_SLOTS(0) TVX_DRAWING_TEN_SLOTS(1) TVX_DRAWING_TEN_SLOTS(2)
    TVX_DRAWING_TEN_SLOTS(3) TVX_DRAWING_TEN_SLOTS(4) TVX_DRAWING_TEN_SLOTS(5)
    TVX_DRAWING_TEN_SLOTS(6) TVX_DRAWING_TEN_SLOTS(7) TVX_DRAWING_TEN_SLOTS(8)
    TVX_DRAWING_TEN_SLOTS(9) TVX_DRAWING_TEN_SLOTS(10) TVX_DRAWING_TEN_SLOTS(11)
    TVX_DRAWING_TEN_SLOTS(12) TVX_DRAWING_TEN_SLOTS(13) TVX_DRAWING_TEN_SLOTS(14)
    TVX_DRAWING_SLOT(150) TVX_DRAWING_SLOT(151) TVX_DRAWING_SLOT(152) TVX_DRAWING_SLOT(153)
    TVX_DRAWING_SLOT(154) TVX_DRAWING_SLOT(155) TVX_DRAWING_SLOT(156)
#undef TVX_DRAWING_TEN_SLOTS
#undef TVX_DRAWING_SLOT
    virtual HWND GetParentWindow() = 0; // 157
    // clang-format on

protected:
    ~IDrawingWindowSource() = default;
};

// The host object handed to Initialize, in slot order.
class IDrawingHostObject {
public:
    virtual HRESULT Reserved0() = 0;                                     // 0
    virtual HRESULT GetActiveDocument(void **out) = 0;                   // 1
    virtual HRESULT GetObjectList(VARIANT *out) = 0;                     // 2: VT_ARRAY+VT_I8
    virtual HRESULT Reserved3() = 0;                                     // 3
    virtual HRESULT Reserved4() = 0;                                     // 4
    virtual HRESULT Reserved5() = 0;                                     // 5
    virtual HRESULT Reserved6() = 0;                                     // 6
    virtual HRESULT Reserved7() = 0;                                     // 7
    virtual HRESULT Reserved8() = 0;                                     // 8
    virtual HRESULT GetPropertyID(GUID *property, LONG_PTR *out) = 0;    // 9
    virtual HRESULT Reserved10() = 0;                                    // 10
    virtual HRESULT GetPropertyValue(LONG_PTR handle, VARIANT *out) = 0; // 11

protected:
    ~IDrawingHostObject() = default;
};

struct IPDFSettings;

// A document or a page, as components see it, in slot order.
class IDrawingObject {
public:
    virtual HRESULT QueryInterface(REFIID id, void **out) = 0;           // 0
    virtual HRESULT Notify(int code, VARIANT *argument) = 0;             // 1
    virtual HRESULT Reserved2() = 0;                                     // 2
    virtual HRESULT Reserved3() = 0;                                     // 3
    virtual HRESULT Reserved4() = 0;                                     // 4
    virtual HRESULT Reserved5() = 0;                                     // 5
    virtual HRESULT Reserved6() = 0;                                     // 6
    virtual HRESULT GetPropertyID(GUID *property, LONG_PTR *out) = 0;    // 7
    virtual HRESULT Reserved8() = 0;                                     // 8
    virtual HRESULT GetPropertyValue(LONG_PTR handle, VARIANT *out) = 0; // 9

protected:
    ~IDrawingObject() = default;
};

namespace tvx::hosts {

class TVX_EXPORT_CLASS DrawingDocument {
public:
    explicit DrawingDocument(std::vector<DrawingPage> pages = {}, const std::string &name = "");
    ~DrawingDocument();
    DrawingDocument(const DrawingDocument &) = delete;
    DrawingDocument &operator=(const DrawingDocument &) = delete;

    int pageCount() const;
    const DrawingPage &page(int index) const;
    // The host objects of the document and of page `index` (0-based).
    IDrawingObject *object();
    IDrawingObject *pageObject(int index);
    // The value a property reads as on the document (page -1) or one page; a copy is kept.
    void setProperty(const GUID &property, const VARIANT &value, int page = -1);

    // The document's own state, for its host objects.
    struct Private;
    Private &internals() const { return *d_; }

private:
    std::unique_ptr<Private> d_;
};

// How the PDF settings dialog answers while a drawing host exists: whether each dialog is
// cancelled, what it puts into its own settings while up, and which entries of its page list
// (by index) it gives back as selected.
struct PdfDialogScript {
    int cancelPublish = 0;  // ShowPublishDialog
    int cancelSettings = 0; // ShowSettingsDialog
    std::optional<std::u16string> outputFile;
    std::function<void(IPDFSettings *)> whileUp;
    std::vector<int> selected;
};

// A component the drawing host loaded, with what it reported.
struct DrawingComponent {
    std::string progId, classId, modulePath;
    HMODULE module = nullptr;
    ITavixCmn_Component *component = nullptr;
    IComponentMenu *menu = nullptr;
    std::string name; // GetName, used again for Terminate
    std::string infoName;
    HINSTANCE resourceModule = nullptr;
    int bitmaps[3] = {0, 0, 0};
    int hostId = 0;
    std::vector<ToolBarItemRecord> menuItems; // AddMenuItems
    std::vector<MenuItemInfo> menuInfo;       // GetMenuItemInfo, one per item
    std::vector<int> menuCommands;            // AddMenuCommands(5)
};

// The stand-in drawing host: the application's properties, its documents (one active), the
// components that the registry lists for it, and the record and script of every call into its
// objects. The host and the components it loads call "Component.<slot>(...)"; the host's objects
// record as "Host.", "Document." and "Page.". At most one exists at a time.
class TVX_EXPORT_CLASS DrawingHost {
public:
    DrawingHost();
    ~DrawingHost(); // unloads the components first
    DrawingHost(const DrawingHost &) = delete;
    DrawingHost &operator=(const DrawingHost &) = delete;
    static DrawingHost *current();

    // A new document, which becomes the active one.
    DrawingDocument &addDocument(std::vector<DrawingPage> pages, const std::string &name);
    // The active document: index into the documents, -1 for none.
    void setActiveDocument(int index);
    DrawingDocument *activeDocument() const;
    IDrawingHostObject *object();
    IDrawingWindowSource *windowSource();
    // The window slot 157 gives; the block the {A2524F26} property points to.
    HWND parentWindow = reinterpret_cast<HWND>(LONG_PTR(0x1A2B));
    uint32_t hostBlock[5] = {1, 2, 3, 4, 5};
    // The value an application property reads as (a copy is kept).
    void setProperty(const GUID &property, const VARIANT &value);

    // Loads the components listed with HostID 3: creates, initializes and asks each for its
    // name, information, host id and menu. Returns how many are loaded.
    int loadComponents();
    // Terminates each with the name it gave, destroys it and unloads its module.
    void unloadComponents();
    const std::vector<DrawingComponent> &components() const;
    // Each component in turn until one answers 0; its result, else 1.
    int executeCommand(int command, LONG_PTR parameter = 0);
    CommandState updateCommand(int command);
    // The first component's automation object for the active document, with its result.
    int createAutomationObject(void **out);

    HostTrace &trace();
    HostScript &script();
    PdfDialogScript &dialogScript();

    struct Private;
    Private &internals() const { return *d_; }

private:
    std::unique_ptr<Private> d_;
};

// Records a call (its text as call_text makes it) with the current drawing host, if any, and
// gives its scripted result: the PDF engine, its pages and the dialog record through this.
TVX_EXPORT_CLASS std::optional<HostScript::Result> DrawingHostCall(const std::string &entry,
                                                                   const char *method);
template <class... Args>
std::optional<HostScript::Result> drawing_call(const char *object, const char *method,
                                               const Args &...args) {
    if (!DrawingHost::current())
        return std::nullopt;
    return DrawingHostCall(call_text(object, method, args...), method);
}

// The host's set-up of the PDF servers: each class id's HKCR\CLSID key names its module
// (an empty path registers nothing). False when a key cannot be written.
TVX_EXPORT_CLASS bool RegisterPdfServers(const std::string &engineModule,
                                         const std::string &dialogModule);

} // namespace tvx::hosts
