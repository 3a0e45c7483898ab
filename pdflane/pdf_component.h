// WPDFComponent: pdflane's component in the drawing host. It adds the menu command Publish To
// PDF, decides when the command is enabled, runs it through the PDF engine and the settings
// dialog, and forwards the engine's reports to the host document.
#pragma once

#include "atl/atlbase.h"
#include "hosts/component.h"
#include "hosts/drawing_host.h"
#include "ovxpdf/pdfengine.h"

namespace pdflane {

inline constexpr int kPublishCommand = 55360;
inline constexpr char kComponentName[] = "PDFEngine";
inline constexpr int kMenuItemStyle = 384; // GetMenuItemInfo word 2
inline constexpr int kMenuItemKind = 2;    // GetMenuItemInfo word 9
inline constexpr int kMenuCommandsKind = 5;

// Strings and bitmaps of the module.
#define IDS_PDF_PUBLISH_COMMAND 22344 // caption and tooltip of the menu command
#define IDS_PDF_ENGINE_MISSING 22345
#define IDS_PDF_DLL_NOT_FOUND 22346 // caption of both missing-library boxes
#define IDS_PDF_ENGINE_INIT_FAILED 22347
#define IDS_PDF_INIT_FAILED_CAPTION 22348
#define IDS_PDF_DIALOG_MISSING 22349
#define IDB_PDF_ICONS_LARGE 22276
#define IDB_PDF_ICONS_SMALL 22275

class WPDFComponent final : public ITavixCmn_Component, public IComponentMenu {
public:
    explicit WPDFComponent(HINSTANCE module) : module_(module) {}
    virtual ~WPDFComponent() = default;
    WPDFComponent(const WPDFComponent &) = delete;
    WPDFComponent &operator=(const WPDFComponent &) = delete;

    // ---- ITavixCmn_Component (slot 0 also answers for the menu side)
    int QueryInterface(IID id, void **out) override;
    int Initialize(void *host) override;
    int GetName(char *buffer, int *size) override;
    int GetInfo(char *buffer, int *size, HINSTANCE *module, int *bitmap1, int *bitmap2,
                int *bitmap3) override;
    int Terminate(const char *name) override;
    int ExecuteCommand(int command, LONG_PTR parameter) override;
    int UpdateCommand(int command, CommandUpdateItem *item) override;
    int Reserved1(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR) override { return 0; }
    int Reserved2(LONG_PTR, LONG_PTR) override { return 0; }
    int GetHostID(int *out) override;
    int CreateAutomationObject(void *reserved, void *document, void **out) override;

    // ---- IComponentMenu
    int AddMenuItems(ITavixItemList *list, LONG_PTR reserved) override;
    int GetMenuItemInfo(MenuItemInfo *info) override;
    int AddMenuCommands(int kind, ITavixValueList *list) override;

    // ---- the publish command's steps, which the automation object reuses
    // Makes and primes the engine; `out` holds it as soon as it exists. 0 or E_FAIL.
    HRESULT CreateEngine(CComPtr<IPDFEngine> &out);
    // Makes and primes the settings dialog; 0, E_FAIL or the host's failure.
    HRESULT CreateSettingsUI(CComPtr<IPDFSettingsDialog> &out);
    // Describes one host object (the document or a listed page) to an engine page: 0, or 1
    // when a read, a type or a count does not fit or a call fails.
    int TransferPageInfo(IDrawingObject *source, IPDFEnginePage *page);

    IDrawingHostObject *host() const { return host_; }
    HINSTANCE module() const { return module_; }

private:
    int PublishToPdf();
    int EnableState();
    // The window that the object held in the application's {A2524F24} property gives; 0 when
    // the value is 0. Nothing when the property cannot be read.
    std::optional<HWND> ParentWindow();
    void ShowError(UINT text, UINT caption) const;

    IDrawingHostObject *host_ = nullptr;
    HINSTANCE module_;
};

} // namespace pdflane
