// nodix's own property-bar items: the Shape sub-tool's radio button, the curve-smoothness spin and
// the path-colour chooser. The framework makes them through their factories; each reaches the
// current path tool through the module's services accessor.
#pragma once

#include "hosts/ui_items.h"
#include "tvxfrmwk/uiitem.h"

// Double-clicking the Shape sub-tool's button opens the path docker.
class CNodeEditToolBarRadio final : public WCmnUI_UIItem_Radio {
public:
    void OnItemLButtonDblClk() override;
    void OnFrameworkHook(WCmnUI_HookObject *object) override;
    static WCmnUI_UIItem *__ConstructItem();
};

// The curve smoothness in percent: in Freehand it is the stroke's smoothness, in Shape it
// previews while it changes and smooths the path when the change is finished.
class CTBSpinSmoothness final : public WCmnUI_UIItem_PopupSliderSpinCtrl {
public:
    int CreateItem(HWND parent) override;
    int InitItem(const ToolBarItemRecord *info) override;
    int OnSpinNotify(UINT code) override;
    void Ok() override;
    void UpdateItem() override;
    static WCmnUI_UIItem *__ConstructItem();

private:
    // Smooths the current path by the spin's value and sets the spin back to 0.
    void smoothPath();
};

// The path colour, which the nudge services keep.
class CPathColorChooser final : public CBriselColorSelectionCombo {
public:
    void OnFrameworkHook(WCmnUI_HookObject *object) override;
    void GetPaletteInfo(LONG_PTR *palette, int *flags, int *reserved1, int *reserved2) override;
    void GetCurrentColor(DWORD *colour) override;
    void SetCurrentColor(const DWORD *colour) override;
    void UpdateItem() override;
    static WCmnUI_UIItem *__ConstructItem();
};
