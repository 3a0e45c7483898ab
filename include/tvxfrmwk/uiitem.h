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

class TVX_EXPORT_CLASS WCmnUI_UIItem_Radio : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    static WCmnUI_UIItem *__ConstructItem();
};

class TVX_EXPORT_CLASS WCmnUI_UIItem_AutoCheck : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    // An auto-check item turns its check over when clicked.
    void Toggle() { SetChecked(GetChecked() ? 0 : 1); }
    static WCmnUI_UIItem *__ConstructItem();
};

// A spin box with a pop-up slider, holding a value within a range.
class TVX_EXPORT_CLASS WCmnUI_UIItem_PopupSliderSpinCtrl : public WCmnUI_UIItem {
public:
    const char *GetKindName() const override;
    double GetValue() const { return value_; }
    // Stores the value, held within the range.
    void SetValue(double value);
    void SetRange(double minimum, double maximum);
    static WCmnUI_UIItem *__ConstructItem();

private:
    double minimum_ = 0.0;
    double maximum_ = 100.0;
    double value_ = 0.0;
};
