// nodix's own property-bar items: the Shape sub-tool's radio button, the curve-smoothness spin and
// the path-colour chooser. The framework makes them through their factories.
#pragma once

#include "hosts/ui_items.h"
#include "tvxfrmwk/uiitem.h"

class CNodeEditToolBarRadio final : public WCmnUI_UIItem_Radio {
public:
    static WCmnUI_UIItem *__ConstructItem();
};

class CTBSpinSmoothness final : public WCmnUI_UIItem_PopupSliderSpinCtrl {
public:
    static WCmnUI_UIItem *__ConstructItem();
};

class CPathColorChooser final : public CBriselColorSelectionCombo {
public:
    static WCmnUI_UIItem *__ConstructItem();
};
