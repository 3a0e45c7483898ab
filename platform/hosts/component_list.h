// What both stand-in hosts share for their components: the entries that the registry's component
// list names for a host (HostID and a class id leading to a module path), the lists and the
// update item that components fill, and the component-interface query.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/bitmap_editor.h"
#include "hosts/component.h"
#include "tvxplat/registry_key.h"
#include "win32/advapi32.h"
#include "win32/kernel32.h"

namespace tvx::hosts {

struct ListedComponent {
    std::string progId;
    std::string classId;
    std::string modulePath;
};

// The host reads a string value with its terminator into a buffer of 1024 bytes: a longer one
// is missing to it, as is one that is not a string.
inline constexpr size_t kHostValueBuffer = 1024;

inline std::optional<std::string> host_string(const RegistryKey &key, const char *name) {
    auto text = key ? key.string(name) : std::nullopt;
    if (text && text->size() + 1 >= kHostValueBuffer)
        return std::nullopt;
    return text;
}

// The entries for `hostId`, in the list's order.
inline std::vector<ListedComponent> listed_components(int hostId) {
    std::vector<ListedComponent> found;
    RegistryKey list;
    if (list.open(HKEY_LOCAL_MACHINE, TAVIX_COMPONENT_LIST_KEY))
        return found;
    for (DWORD index = 0;; ++index) {
        auto progId = list.subkey(index);
        if (!progId)
            break;
        RegistryKey entry;
        entry.open(list.get(), *progId);
        auto classId = host_string(entry, "CLSID");
        auto listedHost = host_string(entry, "HostID");
        if (!classId || listedHost != std::to_string(hostId))
            continue;
        RegistryKey server;
        server.open(HKEY_CLASSES_ROOT, "CLSID\\" + *classId + "\\InprocServer32");
        auto path = host_string(server, nullptr);
        if (!path || path->empty())
            continue;
        found.push_back({*progId, *classId, *path});
    }
    return found;
}

class ValueList final : public ITavixValueList {
public:
    void AddTail(int value) override { values.push_back(value); }
    std::vector<int> values;
};

class ItemList final : public ITavixItemList {
public:
    void AddTail(const ToolBarItemRecord &record) override { records.push_back(record); }
    std::vector<ToolBarItemRecord> records;
};

// The host's side of an item being refreshed: what the component asked for.
class UpdateItem final : public CommandUpdateItem {
public:
    explicit UpdateItem(int commandNumber) { command = commandNumber; }
    void Enable(BOOL enable) override {
        state.enableCalled = true;
        state.enabled = enable;
    }
    void SetCheck(int check) override {
        state.checkCalled = true;
        state.checked = check;
    }
    CommandState state;
};

// Loads a listed component's module and creates its component (the module's factory); false,
// with the module unloaded again, when either fails.
template <class Loaded> bool load_listed(const ListedComponent &listed, Loaded &c) {
    c.progId = listed.progId;
    c.classId = listed.classId;
    c.modulePath = listed.modulePath;
    c.module = LoadLibraryA(listed.modulePath.c_str());
    if (!c.module)
        return false;
    auto create = reinterpret_cast<PFN_CREATE_TAVIX_COMPONENT>(
        reinterpret_cast<void *>(GetProcAddress(c.module, "CreateTavixComponent")));
    c.component = create ? create() : nullptr;
    if (!c.component) {
        FreeLibrary(c.module);
        c.module = nullptr;
        return false;
    }
    return true;
}

template <class Interface> Interface *query(ITavixCmn_Component *component, const IID &id) {
    void *out = nullptr;
    return component->QueryInterface(id, &out) == 1 ? static_cast<Interface *>(out) : nullptr;
}

} // namespace tvx::hosts
