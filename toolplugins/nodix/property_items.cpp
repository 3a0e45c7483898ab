// nodix's own property-bar items and their factories: each factory makes its object, or null
// when out of memory.
#include "property_items.h"

#include "drawing_bracket.h"
#include "hosts/app_services.h"
#include "nodix_component.h"
#include "path_context.h"

namespace {

// Links property-bar controls to the current path tool and the host's services. Items that need
// the tool look it up afresh on each event, so no tool, view or settings pointer is kept between
// calls. The smoothness spin either stores its value as a Freehand setting or previews it and then
// has the host smooth the path, depending on the canvas's edit state. The colour chooser reads and
// writes through the nudge services and repaints the view after a change.
constexpr int kHostCommandFlag = 7;
// Turns the spin's percentage into the fraction the services take: 40 becomes 0.4.
constexpr double kPercent = 0.01;
constexpr int kPreviewStage = 8, kFinishedStage = 10;

// The path tool's context when it is the current tool and has a view with a document.
struct PathItemContext {
    IBzlAppServices *services = nullptr;
    nodix::PathContext path;
    // Leaves out settings and canvas, so callers that need the settings test them separately;
    // freehand() checks the canvas itself.
    bool usable() const { return services && path.view && path.document; }
    bool freehand() const {
        return path.canvas && path.canvas->GetEditState() == nodix::kFreehandState;
    }
};

PathItemContext current_path_context() {
    PathItemContext context;
    context.services = nodix::GetAppServicesAccessor().services();
    context.path = nodix::path_context(nodix::GetCurrentPathTool());
    return context;
}

} // namespace

// ---- the Shape sub-tool's radio
void CNodeEditToolBarRadio::OnItemLButtonDblClk() {
    PathItemContext context = current_path_context();
    if (context.usable())
        context.services->OpenPathDocker(context.path.document, kHostCommandFlag);
    // Runs whether or not the docker could be opened.
    WCmnUI_UIItem_Radio::OnItemLButtonDblClk();
}

void CNodeEditToolBarRadio::OnFrameworkHook(WCmnUI_HookObject *object) {
    if (object)
        object->Activate(1);
}

WCmnUI_UIItem *CNodeEditToolBarRadio::__ConstructItem() {
    return new (std::nothrow) CNodeEditToolBarRadio;
}

// ---- the smoothness spin
int CTBSpinSmoothness::CreateItem(HWND parent) {
    if (!WCmnUI_UIItem_PopupSliderSpinCtrl::CreateItem(parent))
        return 0;
    Initialize(0.0, 100.0, 0.0, nullptr, 17, 1.0, -1, 0.0, 1.0, nullptr);
    return 1;
}

int CTBSpinSmoothness::InitItem(const ToolBarItemRecord *info) {
    int result = WCmnUI_UIItem_PopupSliderSpinCtrl::InitItem(info);
    SetDefaultDimensions(30, 13, -1, -1);
    return result;
}

void CTBSpinSmoothness::smoothPath() {
    PathItemContext context = current_path_context();
    if (!context.usable())
        return;
    CRV_DRAWINGINFO *info = context.path.tool->GetDrawingInfo();
    {
        // The inner scope closes the bracket before the spin and the settings are updated.
        nodix::DrawingBracket bracket(context.services, info, context.path.view->GetViewWindow());
        context.services->SmoothPath(context.path.document, info, GetValue() * kPercent,
                                     kHostCommandFlag);
    }
    // The path now carries the smoothing, so a value left in place would be applied again by the
    // next Ok. The preview setting is cleared to match.
    SetValue(0.0);
    if (context.path.settings)
        context.path.settings->SetCurveSmoothnessPreview(0);
}

int CTBSpinSmoothness::OnSpinNotify(UINT code) {
    PathItemContext context = current_path_context();
    if (!context.usable() || !context.path.settings)
        return 0;
    // Drops any fraction, so 37.9 is previewed as 37, while smoothPath reads the spin's full
    // value.
    int value = int(GetValue());
    // In Freehand each notification just stores the value, whatever its code, and the existing
    // path is left alone.
    if (context.freehand()) {
        context.path.settings->SetFreehandSmoothness(value);
        return 1;
    }
    // The kind of notification is in the bits above the low 16, which are ignored.
    switch (code >> 16) {
    case kValueChanging:
        context.path.settings->SetCurveSmoothnessPreview(value);
        context.services->PreviewSmoothing(context.path.view, value * kPercent, kPreviewStage);
        break;
    case kValueChanged:
        // The preview gets its finishing stage before smoothPath changes the path and sets the
        // spin back to 0.
        context.services->PreviewSmoothing(context.path.view, value * kPercent, kFinishedStage);
        smoothPath();
        break;
    default:
        break;
    }
    return 1;
}

void CTBSpinSmoothness::Ok() {
    WCmnUI_UIItem_PopupSliderSpinCtrl::Ok();
    PathItemContext context = current_path_context();
    if (!context.usable() || !context.path.settings)
        return;
    // The same split as in OnSpinNotify, but without a preview stage.
    if (context.freehand()) {
        context.path.settings->SetFreehandSmoothness(int(GetValue()));
        return;
    }
    smoothPath();
}

void CTBSpinSmoothness::UpdateItem() {
    WCmnUI_UIItem_PopupSliderSpinCtrl::UpdateItem();
    if (!nodix::GetCurrentPathTool()) {
        // With no path tool current the spin shows no value, and its stored number is not touched.
        SetNoValue(1);
        return;
    }
    SetNoValue(0);
    PathItemContext context = current_path_context();
    IToolSettings *settings = context.path.settings;
    if (!settings)
        return;
    double shown =
        context.freehand() ? settings->GetFreehandSmoothness() : settings->GetCurveSmoothness();
    // Written only when it differs, so a routine update does not set the same value again.
    if (shown != GetValue())
        SetValue(shown);
}

WCmnUI_UIItem *CTBSpinSmoothness::__ConstructItem() {
    return new (std::nothrow) CTBSpinSmoothness;
}

// ---- the path colour
void CPathColorChooser::OnFrameworkHook(WCmnUI_HookObject *object) {
    if (object)
        object->Invalidate(1);
}

void CPathColorChooser::GetPaletteInfo(LONG_PTR *palette, int *flags, int *reserved1,
                                       int *reserved2) {
    IBzlAppServices *services = nodix::GetAppServicesAccessor().services();
    // Each output pointer is optional, and without services the palette and flags are reported as
    // 0.
    if (palette)
        *palette = services ? services->GetPaletteHandle() : 0;
    if (flags)
        *flags = services ? services->GetPaletteFlags() : 0;
    for (int *out : {reserved1, reserved2})
        if (out)
            *out = 0;
}

void CPathColorChooser::GetCurrentColor(DWORD *colour) {
    INudgeServices *nudge = nodix::GetAppServicesAccessor().nudgeServices();
    // Without nudge services the caller's colour keeps its old value.
    if (nudge && colour)
        nudge->GetPathColor(colour);
}

void CPathColorChooser::SetCurrentColor(const DWORD *colour) {
    INudgeServices *nudge = nodix::GetAppServicesAccessor().nudgeServices();
    if (!nudge || !colour)
        return;
    nudge->SetPathColor(colour);
    nodix::PathContext context = nodix::path_context(nodix::GetCurrentPathTool());
    // The colour is stored even when no view is open; only the repaint is skipped. The null
    // rectangle covers the whole client area.
    if (context.view)
        InvalidateRect(context.view->GetViewWindow(), nullptr, TRUE);
}

void CPathColorChooser::UpdateItem() {
    SetAvailable(1);
    CBriselColorSelectionCombo::UpdateItem();
}

WCmnUI_UIItem *CPathColorChooser::__ConstructItem() {
    return new (std::nothrow) CPathColorChooser;
}
