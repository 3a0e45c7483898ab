// The bitmap editor's own bar items: the tool-box button that selects a tool and the colour
// combo box. Plug-ins put the button's factory into their item records and derive from the combo.
#pragma once

#include "tvxfrmwk/uiitem.h"

class TVX_EXPORT_CLASS WOrvaneToolBoxButton : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    static WCmnUI_UIItem *__ConstructItem();
};

// A radio item of the property bar that shows its command's text and stands for one value of a
// setting: the record's first free word. Its constructor and factory are written inline
// (hosts/radio_text_button.inl): the plug-ins that put the factory into their records carry
// them and export them under their names.
class TVX_EXPORT_CLASS CBriselTBRadioTextButton : public WCmnUI_UIItem_Radio {
public:
    CBriselTBRadioTextButton();
    const char *GetKindName() const override;
    // The radio's command, icon and owner, and its value.
    int InitItem(const ToolBarItemRecord *info) override;
    int GetValue() const { return value_; }
    static WCmnUI_UIItem *__ConstructItem();

private:
    int value_ = 0;
};

// A combo box of colours; a colour is three 32-bit words, passed through unchanged.
class TVX_EXPORT_CLASS CBriselColorSelectionCombo : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    // The framework's hook with its object; the combo itself does nothing with it.
    virtual void OnFrameworkHook(WCmnUI_HookObject *object);
    // The palette the combo offers: two values of the host's and two reserved ones.
    virtual void GetPaletteInfo(LONG_PTR *palette, int *flags, int *reserved1, int *reserved2);
    virtual void GetCurrentColor(DWORD *colour);
    virtual void SetCurrentColor(const DWORD *colour);
    // Whether the user can open the combo.
    virtual void SetAvailable(int available) { available_ = available ? 1 : 0; }
    int IsAvailable() const { return available_; }

private:
    DWORD colour_[3] = {0, 0, 0};
    int available_ = 0;
};
