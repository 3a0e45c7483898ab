// tvxfrmwk's bar items: the base item's state and the factories of the standard kinds.
#include <algorithm>

#include "mfc/afx.h"
#include "tvxfrmwk/uiitem.h"

WCmnUI_UIItem::WCmnUI_UIItem() = default;
WCmnUI_UIItem::~WCmnUI_UIItem() = default;

int WCmnUI_UIItem::InitItem(const ToolBarItemRecord *info) {
    if (!info)
        return 0;
    command_ = info->command;
    iconRow_ = info->iconRow;
    iconColumn_ = info->iconColumn;
    owner_ = info->owner;
    return 1;
}

int WCmnUI_UIItem::CreateItem(HWND parent) {
    parent_ = parent;
    return 1;
}

void WCmnUI_UIItem::UpdateItem() {}

const char *WCmnUI_UIItem::GetKindName() const {
    return "item";
}

void *WCmnUI_UIItem::operator new(size_t size) {
    if (void *block = operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}

// Items live in the framework's memory, so they count for heap fault injection.
void *WCmnUI_UIItem::operator new(size_t size, const std::nothrow_t &) noexcept {
    return tvx::mfc::try_allocate(size);
}

void WCmnUI_UIItem::operator delete(void *block) noexcept {
    tvx::mfc::release(block);
}

namespace {

template <class Item> WCmnUI_UIItem *construct() {
    return new (std::nothrow) Item;
}

} // namespace

const char *WCmnUI_UIItem_Button::GetKindName() const {
    return "button";
}
WCmnUI_UIItem *WCmnUI_UIItem_Button::__ConstructItem() {
    return construct<WCmnUI_UIItem_Button>();
}

const char *WCmnUI_UIItem_Radio::GetKindName() const {
    return "radio";
}
void WCmnUI_UIItem_Radio::OnItemLButtonDblClk() {
    SetChecked(1);
}
void WCmnUI_UIItem_Radio::OnFrameworkHook(WCmnUI_HookObject *) {}
WCmnUI_UIItem *WCmnUI_UIItem_Radio::__ConstructItem() {
    return construct<WCmnUI_UIItem_Radio>();
}

const char *WCmnUI_UIItem_AutoCheck::GetKindName() const {
    return "auto-check";
}
WCmnUI_UIItem *WCmnUI_UIItem_AutoCheck::__ConstructItem() {
    return construct<WCmnUI_UIItem_AutoCheck>();
}

const char *WCmnUI_UIItem_PopupSliderSpinCtrl::GetKindName() const {
    return "slider spin";
}

void WCmnUI_UIItem_PopupSliderSpinCtrl::SetValue(double value) {
    value_ = std::clamp(value, minimum_, maximum_);
}

void WCmnUI_UIItem_PopupSliderSpinCtrl::SetRange(double minimum, double maximum) {
    if (minimum > maximum)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, maximum_);
}

void WCmnUI_UIItem_PopupSliderSpinCtrl::Initialize(double minimum, double maximum, double value,
                                                   const char *const *, int style, double increment,
                                                   int, double, double, void *) {
    SetRange(minimum, maximum);
    SetValue(value);
    style_ = style;
    increment_ = increment;
}

void WCmnUI_UIItem_PopupSliderSpinCtrl::SetDefaultDimensions(int width, int height, int, int) {
    width_ = width;
    height_ = height;
}

int WCmnUI_UIItem_PopupSliderSpinCtrl::OnSpinNotify(UINT) {
    return 0;
}

void WCmnUI_UIItem_PopupSliderSpinCtrl::Ok() {}

void WCmnUI_UIItem_PopupSliderSpinCtrl::SetNoValue(int noValue) {
    noValue_ = noValue ? 1 : 0;
}

WCmnUI_UIItem *WCmnUI_UIItem_PopupSliderSpinCtrl::__ConstructItem() {
    return construct<WCmnUI_UIItem_PopupSliderSpinCtrl>();
}
