// The suite's component model: the interfaces through which a plug-in tells its host what it adds
// (tools, tool-box buttons, property-bar items, menu commands, a shortcut table), the 16-byte
// ids that select them, the records they fill, and the host objects they fill them into.
//
// Every operation returns a 32-bit integer: 0 means done (the request is this component's), 1
// means not this component's and the host tries elsewhere. QueryInterface alone returns 1 for
// found and 0 for not found. Strings are 8-bit and NUL-terminated.
#pragma once

#include <cstdint>
#include <cstring>

#include "win32/types.h"

class CString;
class WCmnUI_UIItem;

// ---- interface ids, compared as four 32-bit words
inline constexpr IID IID_ITavixCmn_Component = {
    0x7DCDF4A4, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x66}};
inline constexpr IID IID_IToolComponent = {
    0x7DCDF4A5, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x66}};
inline constexpr IID IID_IComponentToolBar = {
    0x7DCDF4A6, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x66}};
inline constexpr IID IID_IComponentMenu = {
    0x7DCDF4A7, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x66}};
inline constexpr IID IID_IComponentStatusBar = {
    0x7DCDF4A8, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x66}};
inline constexpr IID IID_IComponentShortCutKey = {
    0x7DCDF4A9, 0x267A, 0x11D4, {0xB6, 0xB9, 0x00, 0x90, 0x27, 0x58, 0x6C, 0x66}};
// The same table holds five more ids, {A2525074-...} to {A2525078-...}; no component of the
// suite answers them.
inline constexpr IID IID_TavixReserved[5] = {
    {0xA2525074, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}},
    {0xA2525075, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}},
    {0xA2525076, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}},
    {0xA2525077, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}},
    {0xA2525078, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}},
};

// True when two ids are equal, compared word by word as the hosts do.
inline bool TavixSameId(const IID &a, const IID &b) {
    uint32_t wa[4], wb[4];
    static_assert(sizeof(IID) == sizeof wa);
    std::memcpy(wa, &a, sizeof wa);
    std::memcpy(wb, &b, sizeof wb);
    return wa[0] == wb[0] && wa[1] == wb[1] && wa[2] == wb[2] && wa[3] == wb[3];
}

// ---- host numbers (GetHostID, the registry's "HostID")
#define TAVIX_HOST_BITMAP_EDITOR 1
#define TAVIX_HOST_DRAWING 3

// ---- the host's bars
#define TAVIX_TOOLBAR_TOOLBOX 1002
#define TAVIX_TOOLBAR_PROPERTYBAR 1015

// Resource type of a component's shortcut table, which the host reads.
#define RT_TAVIX_SHORTCUTS 23041

// The registry key under HKEY_LOCAL_MACHINE that lists the components, one subkey per ProgID.
#define TAVIX_COMPONENT_LIST_KEY "Software\\TAVIX\\MasterComponentList"

// ---- records

// Makes the item object of a property-bar, tool-box or menu item (null when out of memory).
typedef WCmnUI_UIItem *(*PFN_CONSTRUCT_ITEM)();

// One property-bar, tool-box or menu item. The pointer words of the record are pointer-sized;
// every other word is 32-bit, in the documented order.
struct ToolBarItemRecord {
    int command;
    int reserved1;              // 0
    PFN_CONSTRUCT_ITEM factory; // constructs the item object
    int iconRow;                // in the icon strips of the component's bitmaps
    int iconColumn;
    int words[5];             // words 5-9: 0 for tool items; menu items carry command and caption
    const char *owner;        // the component name
    HINSTANCE resourceModule; // 0: the component's own module
};

// What a component tells the host about one of its bars.
struct ToolBarInfo {
    int toolBar;         // in: the bar number
    const char *caption; // a string of the utility library
    int kind;            // the host's bar kind
    int toolId;          // in: the tool the property bar is asked for
    const int *commands; // the bar's commands, 0 marking a separator
    int count;
    const char *owner;
    const char *owner2;
    int reservedZero; // set to 0
    int reservedOne;  // set to 1
};

// What a component tells the host about one of its menu items (the words the host reads).
struct MenuItemInfo {
    int command; // word 0, in
    int reserved1;
    int style; // word 2
    int reserved3;
    int reserved4;
    int reserved5;
    const char *owner; // word 6
    int reserved7;
    int reserved8; // word 8
    int kind;      // word 9
};

// ---- host objects that components fill

// A list of the host's 32-bit values (tool ids, commands); the component appends to its tail.
class ITavixValueList {
public:
    virtual void AddTail(int value) = 0;

protected:
    ~ITavixValueList() = default;
};

// A list of the host's item records; the component appends copies to its tail.
class ITavixItemList {
public:
    virtual void AddTail(const ToolBarItemRecord &record) = 0;

protected:
    ~ITavixItemList() = default;
};

// The host's handle on the item that shows a command, passed to UpdateCommand.
class CommandUpdateItem {
public:
    virtual void Enable(BOOL enable) = 0; // slot 0
    virtual void SetCheck(int check) = 0; // slot 1
    int command = 0;                      // the item's command number

protected:
    ~CommandUpdateItem() = default;
};

// ---- the interfaces, in slot order

// The root of every component interface. Its own QueryInterface (which the nested objects
// keep) answers nothing: it returns 0 and writes nothing.
class ITavixGeneric {
public:
    virtual int QueryInterface(IID id, void **out) { return 0; } // slot 0

protected:
    ~ITavixGeneric() = default;
};

// The component: what a plug-in's factory returns.
class ITavixCmn_Component : public ITavixGeneric {
public:
    virtual int Initialize(void *host) = 0;                                       // 1
    virtual int GetName(char *buffer, int *size) = 0;                             // 2
    virtual int GetInfo(char *buffer, int *size, HINSTANCE *module, int *bitmap1, // 3
                        int *bitmap2, int *bitmap3) = 0;
    virtual int Terminate(const char *name) = 0;                                        // 4
    virtual int ExecuteCommand(int command, LONG_PTR parameter) = 0;                    // 5
    virtual int UpdateCommand(int command, CommandUpdateItem *item) = 0;                // 6
    virtual int Reserved1(LONG_PTR a, LONG_PTR b, LONG_PTR c, LONG_PTR d) = 0;          // 7
    virtual int Reserved2(LONG_PTR a, LONG_PTR b) = 0;                                  // 8
    virtual int GetHostID(int *out) = 0;                                                // 9
    virtual int CreateAutomationObject(void *reserved, void *document, void **out) = 0; // 10

protected:
    ~ITavixCmn_Component() = default;
};

// The tools a component adds.
class IToolComponent : public ITavixGeneric {
public:
    virtual int GetToolID(int command, int *out) = 0;                       // 1
    virtual int AddToolIDs(ITavixValueList *list) = 0;                      // 2
    virtual int GetToolName(void *reserved, int toolId, CString &name) = 0; // 3
    virtual int Reserved1(LONG_PTR a) = 0;                                  // 4
    virtual int Reserved2(LONG_PTR a, LONG_PTR b, LONG_PTR c) = 0;          // 5
    virtual int Reserved3(LONG_PTR a) = 0;                                  // 6
    virtual int Reserved4(LONG_PTR a, LONG_PTR b) = 0;                      // 7

protected:
    ~IToolComponent() = default;
};

// The tool-box buttons and property-bar items a component adds.
class IComponentToolBar : public ITavixGeneric {
public:
    virtual int AddToolBoxCommands(ITavixValueList *list) = 0;         // 1
    virtual int AddItems(ITavixItemList *list, LONG_PTR reserved) = 0; // 2
    virtual int GetToolBarInfo(ToolBarInfo *info) = 0;                 // 3
    virtual int GetToolBoxInfo(LONG_PTR reserved, ITavixValueList *list,
                               ToolBarInfo *info) = 0; // 4
    virtual int Reserved1(LONG_PTR a) = 0;             // 5

protected:
    ~IComponentToolBar() = default;
};

// The menu commands a component adds.
class IComponentMenu : public ITavixGeneric {
public:
    virtual int AddMenuItems(ITavixItemList *list, LONG_PTR reserved) = 0; // 1
    virtual int GetMenuItemInfo(MenuItemInfo *info) = 0;                   // 2
    virtual int AddMenuCommands(int kind, ITavixValueList *list) = 0;      // 3

protected:
    ~IComponentMenu() = default;
};

// The status-bar panes a component adds.
class IComponentStatusBar : public ITavixGeneric {
public:
    virtual int Reserved1(LONG_PTR a, LONG_PTR b) = 0; // 1
    virtual int Reserved2(LONG_PTR a, LONG_PTR b) = 0; // 2

protected:
    ~IComponentStatusBar() = default;
};

// The shortcut table a component adds (a resource of type RT_TAVIX_SHORTCUTS).
class IComponentShortCutKey : public ITavixGeneric {
public:
    virtual int GetShortCutTableID(int *out) = 0; // 1

protected:
    ~IComponentShortCutKey() = default;
};

// ---- the exported entries of a plug-in library
typedef ITavixCmn_Component *(*PFN_CREATE_TAVIX_COMPONENT)();
typedef void (*PFN_DESTROY_TAVIX_COMPONENT)();
typedef HRESULT (*PFN_DLL_REGISTER_SERVER)();
