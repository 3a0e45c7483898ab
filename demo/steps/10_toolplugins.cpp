// Demo step: the stand-in bitmap editor registers nodix, loads it from the registry's component
// list, shows the tools, bars, items and shortcut table it reports, routes commands to it, and
// writes the plug-in's icon strips as bitmap files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_step.h"
#include "hosts/bitmap_editor.h"
#include "hosts/tool.h"
#include "tvxfrmwk/uiitem.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

std::string join(const std::vector<int> &values) {
    std::string text;
    for (int v : values)
        text += (text.empty() ? "" : " ") + (v ? std::to_string(v) : std::string("|"));
    return text;
}

std::string registry_string(HKEY root, const std::string &path, const char *name) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    char data[1024] = {};
    DWORD size = sizeof data - 1, type = 0;
    LONG err = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(key);
    return err == ERROR_SUCCESS ? std::string(data) : "<missing>";
}

// A bitmap resource of the module as a .bmp file: the file header, then the resource's bytes.
bool write_bitmap(HMODULE module, int id, const std::string &file) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (!found)
        return false;
    const auto *dib = static_cast<const uint8_t *>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    if (!dib || size < 40)
        return false;
    uint32_t paletteBytes = tvx::bytes::get_u32(dib + 32) * 4;
    uint8_t header[14] = {'B', 'M'};
    tvx::bytes::put_u32(header + 2, 14 + size);
    tvx::bytes::put_u32(header + 10, 14 + tvx::bytes::get_u32(dib) + paletteBytes);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(header), sizeof header);
    out.write(reinterpret_cast<const char *>(dib), std::streamsize(size));
    return bool(out);
}

bool show_toolplugins(const demo::Context &context) {
    std::string folder = context.out + "/toolplugins";
    std::filesystem::create_directories(folder);
    tvx::hosts::BitmapEditor editor;
    if (!editor.newDocument(640, 480, 96.0)) {
        std::printf("   could not make the document\n");
        return false;
    }

    HRESULT registered = editor.registerPlugin("nodix");
    std::printf("   DllRegisterServer of nodix: 0x%08X\n", unsigned(registered));
    const std::string component = "Software\\TAVIX\\MasterComponentList\\Tavix.Brisel.Nodix.1";
    std::string clsid = registry_string(HKEY_LOCAL_MACHINE, component, "CLSID");
    std::printf("   HKLM\\%s\n     CLSID = %s, HostID = %s, (default) = %s\n", component.c_str(),
                clsid.c_str(), registry_string(HKEY_LOCAL_MACHINE, component, "HostID").c_str(),
                registry_string(HKEY_LOCAL_MACHINE, component, nullptr).c_str());
    std::printf("   HKCR\\CLSID\\%s = %s\n     InprocServer32 = %s\n", clsid.c_str(),
                registry_string(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, nullptr).c_str(),
                registry_string(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", nullptr)
                    .c_str());

    int loaded = editor.loadComponents();
    const tvx::hosts::LoadedComponent *nodix = editor.findComponent("Nodix");
    std::printf("   components loaded from the list: %d\n", loaded);
    if (FAILED(registered) || !nodix)
        return false;

    std::printf("   component \"%s\": host %d, info size %d, bitmaps %d %d %d\n",
                nodix->name.c_str(), nodix->hostId, nodix->infoSize, nodix->bitmaps[0],
                nodix->bitmaps[1], nodix->bitmaps[2]);
    for (int id : nodix->toolIds)
        std::printf("   tool %d: \"%s\"\n", id, editor.toolName(*nodix, id).value_or("?").c_str());
    std::printf("   tool-box commands: %s\n", join(nodix->toolBoxCommands).c_str());
    for (int bar : {TAVIX_TOOLBAR_TOOLBOX, TAVIX_TOOLBAR_PROPERTYBAR}) {
        auto info = editor.toolBarInfo(*nodix, bar, nodix->toolIds.empty() ? 0 : nodix->toolIds[0]);
        std::printf("   bar %d \"%s\" (kind %d, owner %s): %s\n", bar, info.caption.c_str(),
                    info.kind, info.owner.c_str(), join(info.commands).c_str());
    }
    std::printf("   shortcut table %d:", nodix->shortcutTableId);
    for (BYTE b : nodix->shortcutTable)
        std::printf(" %02X", b);
    std::printf("\n   %zu items:\n", editor.items().size());
    std::ofstream items(folder + "/nodix_items.txt");
    for (size_t i = 0; i < nodix->items.size(); ++i) {
        const ToolBarItemRecord &r = nodix->items[i];
        WCmnUI_UIItem *item = editor.items()[i];
        char line[160];
        std::snprintf(line, sizeof line, "     %2zu  %d  %-16s icon row %d column %d  owner %s",
                      i + 1, r.command, item ? item->GetKindName() : "(none)", r.iconRow,
                      r.iconColumn, r.owner);
        std::printf("%s\n", line);
        items << line + 5 << "\n";
    }

    int executed = editor.executeCommand(34508);
    ITool *tool = editor.currentTool();
    std::printf("   ExecuteCommand(34508) = %d: current tool id %d\n", executed,
                tool ? tool->GetToolID() : 0);
    auto state = editor.updateCommand(34508);
    std::printf("   UpdateCommand(34508) = %d: enabled %d, checked %d\n", state.result,
                state.enabled, state.checked);
    editor.toolSwitchLocked = true;
    state = editor.updateCommand(34508);
    bool lockDisables = state.enableCalled && !state.enabled;
    std::printf("   with the tool switch locked: enabled %d\n", state.enabled);
    editor.toolSwitchLocked = false;
    std::printf("   ExecuteCommand(36257) = %d (node commands are not built yet), "
                "ExecuteCommand(40000) = %d\n",
                editor.executeCommand(36257), editor.executeCommand(40000));

    bool wrote = true;
    for (int id : {2000, 2001, 2002})
        wrote = write_bitmap(nodix->module, id, folder + "/nodix_" + std::to_string(id) + ".bmp") &&
                wrote;
    std::printf("   wrote %s/nodix_items.txt and the icon bitmaps nodix_2000.bmp, "
                "nodix_2001.bmp, nodix_2002.bmp\n",
                folder.c_str());
    return executed == 0 && tool && tool->GetToolID() == 34508 && lockDisables && wrote;
}

} // namespace

TVX_DEMO_STEP("toolplugins: the bitmap editor registers and loads nodix", show_toolplugins)
