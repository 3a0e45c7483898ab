// The bitmap editor's tool-box button, radio text button and colour combo box.
#include <initializer_list>

#include "hosts/radio_text_button.inl"
#include "hosts/ui_items.h"

const char *WOrvaneToolBoxButton::GetKindName() const {
    return "tool-box button";
}

WCmnUI_UIItem *WOrvaneToolBoxButton::__ConstructItem() {
    // The nothrow form yields null when memory runs out, so the result needs a check before use.
    return new (std::nothrow) WOrvaneToolBoxButton;
}

const char *CBriselTBRadioTextButton::GetKindName() const {
    return "radio text button";
}

int CBriselTBRadioTextButton::InitItem(const ToolBarItemRecord *info) {
    // The base runs first, and if it refuses the record, value_ keeps its former content.
    if (!WCmnUI_UIItem_Radio::InitItem(info))
        return 0;
    value_ = info ? info->words[0] : 0;
    return 1;
}

const char *CBriselColorSelectionCombo::GetKindName() const {
    return "colour combo";
}

void CBriselColorSelectionCombo::OnFrameworkHook(WCmnUI_HookObject *) {}

void CBriselColorSelectionCombo::GetPaletteInfo(LONG_PTR *palette, int *flags, int *reserved1,
                                                int *reserved2) {
    // Each output is optional: null pointers are skipped and the others are set to zero.
    for (int *out : {flags, reserved1, reserved2})
        if (out)
            *out = 0;
    if (palette)
        *palette = 0;
}

void CBriselColorSelectionCombo::GetCurrentColor(DWORD *colour) {
    // The caller's array needs room for three DWORDs; with a null pointer nothing is written.
    if (colour)
        for (int i = 0; i < 3; ++i)
            colour[i] = colour_[i];
}

void CBriselColorSelectionCombo::SetCurrentColor(const DWORD *colour) {
    // Reads exactly three DWORDs into the combo's own copy, so the caller's array may go away
    // afterwards. Null keeps the current colour.
    if (colour)
        for (int i = 0; i < 3; ++i)
            colour_[i] = colour[i];
}
