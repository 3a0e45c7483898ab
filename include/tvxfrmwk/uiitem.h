// tvxfrmwk's bar items: the objects a host's tool box, property bar and menus are made of. A
// host makes each item through the factory of its record (__ConstructItem), initialises it from
// the record and keeps its state up to date through the component that owns its command.
#pragma once

#include <cstddef>
#include <new>

#include "hosts/component.h"
#include "win32/types.h"

class TVX_EXPORT_CLASS WCmnUI_UIItem {
public:
    WCmnUI_UIItem();
    virtual ~WCmnUI_UIItem();

    // Takes the item's command, icon and owner from its record; nonzero when done.
    virtual int InitItem(const ToolBarItemRecord *info);
    // Makes the item's control on a bar window; nonzero when done.
    virtual int CreateItem(HWND parent);
    // Called when the host refreshes its bars.
    virtual void UpdateItem();
    // The kind of control the item is ("button", "radio", ...).
    virtual const char *GetKindName() const;

    int GetCommand() const { return command_; }
    int GetIconRow() const { return iconRow_; }
    int GetIconColumn() const { return iconColumn_; }
    const char *GetOwner() const { return owner_; }
    HWND GetParentWindow() const { return parent_; }
    void SetEnabled(BOOL enabled) { enabled_ = enabled != 0; }
    void SetChecked(int checked) { checked_ = checked; }
    BOOL IsEnabled() const { return enabled_; }
    int GetChecked() const { return checked_; }

    static void *operator new(size_t size);
    static void *operator new(size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *block) noexcept;

private:
    int command_ = 0;
    int iconRow_ = 0;
    int iconColumn_ = 0;
    const char *owner_ = nullptr;
    HWND parent_ = nullptr;
    BOOL enabled_ = TRUE;
    int checked_ = 0;
};

class TVX_EXPORT_CLASS WCmnUI_UIItem_Button : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    static WCmnUI_UIItem *__ConstructItem();
};

// An object the framework hands to an item's hook: a bar control the item may act on.
class WCmnUI_HookObject {
public:
    virtual void Activate(int active) = 0;  // first operation
    virtual void Invalidate(int erase) = 0; // second operation

protected:
    ~WCmnUI_HookObject() = default;
};

class TVX_EXPORT_CLASS WCmnUI_UIItem_Radio : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    // A double click on the button selects it.
    virtual void OnItemLButtonDblClk();
    // The framework's hook with its object; the radio itself does nothing with it.
    virtual void OnFrameworkHook(WCmnUI_HookObject *object);
    static WCmnUI_UIItem *__ConstructItem();
};

class TVX_EXPORT_CLASS WCmnUI_UIItem_AutoCheck : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    // An auto-check item turns its check over when clicked.
    void Toggle() { SetChecked(GetChecked() ? 0 : 1); }
    static WCmnUI_UIItem *__ConstructItem();
};

// A spin box with a pop-up slider, holding a value within a range. Its notifications carry
// their kind in the upper 16 bits of the code: 1 while the value changes, 10 when the change is
// finished.
class TVX_EXPORT_CLASS WCmnUI_UIItem_PopupSliderSpinCtrl : public WCmnUI_UIItem {
public:
    static constexpr int kValueChanging = 1;
    static constexpr int kValueChanged = 10;

    const char *GetKindName() const override;
    double GetValue() const { return value_; }
    // Stores the value, held within the range.
    void SetValue(double value);
    void SetRange(double minimum, double maximum);
    // The range, the value, the units offered (null: none), the control's style, the step of one
    // click, the decimals shown (-1: as the unit says), the shown value's offset and scale, and
    // the unit object (null: none). The value is held within the range.
    void Initialize(double minimum, double maximum, double value, const char *const *units,
                    int style, double increment, int decimals, double offset, double scale,
                    void *unitObject);
    // The control's size in dialog units and its minimum size (-1: as the size).
    void SetDefaultDimensions(int width, int height, int minimumWidth, int minimumHeight);
    // A slider or spin notification; nonzero when the item handled it.
    virtual int OnSpinNotify(UINT code);
    // The user confirmed the value (Enter in the spin box).
    virtual void Ok();
    // Marks the spin as showing no value (nonzero) or its value (0).
    virtual void SetNoValue(int noValue);
    int ShowsNoValue() const { return noValue_; }
    int GetStyle() const { return style_; }
    double GetIncrement() const { return increment_; }
    SIZE GetDefaultDimensions() const { return SIZE{width_, height_}; }
    static WCmnUI_UIItem *__ConstructItem();

private:
    double minimum_ = 0.0;
    double maximum_ = 100.0;
    double value_ = 0.0;
    int style_ = 0;
    double increment_ = 1.0;
    int noValue_ = 0;
    LONG width_ = 0;
    LONG height_ = 0;
};
