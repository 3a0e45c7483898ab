// Demo step: the stand-in bitmap editor registers nodix, loads it from the registry's component
// list, shows the tools, bars, items and shortcut table it reports, routes commands to it, and
// writes the plug-in's icon strips as bitmap files; then it scripts a few path-tool gestures on a
// small path and draws the path before and after them. Then it lists pickwell, makes its mask
// tool and turns a mask with it, drawing the mask before and after. Last it registers tintpick,
// samples a point and a rectangle of a four-colour document with the eyedropper and draws the
// document with swatches of the colours it set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "demo_step.h"
#include "hosts/bitmap_editor.h"
#include "hosts/colour.h"
#include "hosts/tool.h"
#include "ovxrip/ovxrip.h"
#include "png_file.h"
#include "registration.h"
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

// The host's path drawn as the editor would show it: its segments as straight lines (a cubic's
// control points as corners of the line) in blue, its nodes as squares, selected ones filled.
bool draw_path(const tvx::hosts::PathState &path, double dpi, int size, const std::string &file) {
    std::vector<uint8_t> rgb(size_t(size) * size * 3, 0xFF);
    auto plot = [&](long x, long y, uint8_t r, uint8_t g, uint8_t b) {
        long row = size - 1 - y; // image rows grow upward, the picture's downward
        if (x < 0 || x >= size || row < 0 || row >= size)
            return;
        uint8_t *p = &rgb[(size_t(row) * size + size_t(x)) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    auto pixel = [&](int i) {
        const POINT &q = path.points[size_t(i)];
        return std::pair<double, double>{q.x * 1e-6 * dpi, q.y * 1e-6 * dpi};
    };
    auto line = [&](int from, int to) {
        auto [x0, y0] = pixel(from);
        auto [x1, y1] = pixel(to);
        int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int k = 0; k <= steps; ++k)
            plot(std::lround(x0 + (x1 - x0) * k / steps), std::lround(y0 + (y1 - y0) * k / steps),
                 0x20, 0x40, 0xC0);
    };
    for (auto [first, last] : path.subPaths()) {
        for (int i = first + 1; i <= last; ++i)
            line(i - 1, i);
        if (path.closed(path.subPathOf(first)))
            line(last, first);
    }
    for (int i = 0; i < path.count(); ++i) {
        auto [x, y] = pixel(i);
        bool filled = path.selected[size_t(i)] != 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (filled || std::abs(dx) == 2 || std::abs(dy) == 2)
                    plot(std::lround(x) + dx, std::lround(y) + dy, 0, 0, 0);
    }
    return demo::write_rgb_png(file, size, size, rgb.data());
}

// Stretch, rotation and nudges on a triangle, through the tool's events and commands.
bool run_path_gestures(tvx::hosts::BitmapEditor &editor, const std::string &folder) {
    constexpr int kSize = 200;
    constexpr double kDpi = 100.0;
    if (!editor.newDocument(kSize, kSize, kDpi) || editor.executeCommand(34508) != 0)
        return false;
    tvx::hosts::PathState &path = editor.canvasState()->path.emplace();
    path.append(POINT{400000, 400000}, RIP_NODE_MOVE);
    path.append(POINT{1000000, 400000}, RIP_NODE_LINE);
    path.append(POINT{700000, 900000}, RIP_NODE_LINE | RIP_NODE_CLOSED);
    path.selected.assign(3, 1);
    editor.canvasState()->editState = 350;
    bool drawn = draw_path(path, kDpi, kSize, folder + "/nodix_before.png");
    auto at = [](LONG x, LONG y) { return POINT{x, kSize - 1 - y}; };
    auto drag = [&](POINT from, POINT to) {
        editor.sendToolEvent(1, from);
        editor.sendToolEvent(3, to);
        editor.sendToolEvent(2, to);
    };
    // The handles stand 5 pixels off the nodes: (35, 35) to (105, 95), centre (70, 65).
    editor.executeCommand(36253);
    drag(at(105, 65), at(140, 65)); // the right edge out by half the width
    editor.executeCommand(36254);
    drag(at(140, 35), at(150, 90)); // a corner handle turns the nodes
    for (int key : {7, 7, 10})      // right, right, up
        editor.sendToolEvent(key, at(0, 0));
    std::printf("   path gestures: stretch, rotation, three nudges; nodes now");
    for (const POINT &p : path.points)
        std::printf(" (%.1f, %.1f)", p.x * 1e-6 * kDpi, p.y * 1e-6 * kDpi);
    std::printf(" pixels\n");
    drawn = draw_path(path, kDpi, kSize, folder + "/nodix_after.png") && drawn;
    std::printf("   wrote %s/nodix_before.png and nodix_after.png\n", folder.c_str());
    return drawn && path.count() == 3;
}

// The canvas's mask as a picture of the image: mask pixels black on white.
bool draw_mask(const tvx::hosts::CanvasState &canvas, int size, const std::string &file) {
    std::vector<uint8_t> rgb(size_t(size) * size * 3, 0xFF);
    RIMAGE *mask = canvas.mask;
    for (int y = 0; mask && y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (RIPIsSoftMaskPixelON(mask, x - canvas.maskOrigin.x, y - canvas.maskOrigin.y)) {
                uint8_t *p = &rgb[(size_t(size - 1 - y) * size + size_t(x)) * 3];
                p[0] = p[1] = p[2] = 0;
            }
    return demo::write_rgb_png(file, size, size, rgb.data());
}

// pickwell listed as an installer would list it (it registers nothing itself), the mask tool
// made from it, and a corner of a mask with a hole turned by a scripted gesture.
bool run_pickwell(tvx::hosts::BitmapEditor &editor, const std::string &folder) {
    constexpr int kSize = 200;
    HMODULE module = LoadLibraryA("pickwell");
    toolframe::Registration entry = {"Tavix.Brisel.Pickwell.1",
                                     "{5F1C0A52-6B1E-4C7A-9D3E-2A8F4B6C7D10}", "Pickwell", "1",
                                     false};
    bool listed = module && toolframe::RegisterComponent(module, entry) == 1;
    if (module)
        FreeLibrary(module);
    editor.unloadComponents();
    editor.loadComponents();
    std::printf("   pickwell listed: %s; tool modules kept: %d\n", listed ? "yes" : "no",
                editor.toolModuleCount());
    if (!listed || !editor.newDocument(kSize, kSize, 100.0))
        return false;
    RIMAGE *mask = RIPCreateImageEx(RIP_IMAGE_GRAY8, 80, 50, nullptr);
    if (!mask)
        return false;
    RIPMemsetData(mask, 0xFF);
    std::vector<BYTE> hole(20, 0);
    for (LONG y = 10; y < 25; ++y)
        RIPSetImageData(mask, 10, y, 20, 1, 20, hole.data(), 0);
    editor.setMask(mask, POINT{60, 75});
    bool drawn = draw_mask(*editor.canvasState(), kSize, folder + "/pickwell_before.png");
    if (editor.executeCommand(34509) != 0)
        return false;
    editor.settingsState().transformKind = 3; // rotate and skew handles
    editor.services()->UpdateTools();
    auto at = [](LONG x, LONG y) { return POINT{x, kSize - 1 - y}; };
    // The top-left corner handle (60, 124) pulled down about the centre (99, 99).
    editor.sendToolEvent(1, at(60, 124));
    editor.sendToolEvent(3, at(70, 60));
    editor.sendToolEvent(2, at(70, 60));
    editor.sendToolEvent(16, at(0, 0)); // apply
    const tvx::hosts::CanvasState &canvas = *editor.canvasState();
    std::printf("   mask turned: now %d x %d pixels at (%d, %d)\n",
                int(RIPGetImageWidth(canvas.mask)), int(RIPGetImageHeight(canvas.mask)),
                int(canvas.maskOrigin.x), int(canvas.maskOrigin.y));
    drawn = draw_mask(canvas, kSize, folder + "/pickwell_after.png") && drawn;
    std::printf("   wrote %s/pickwell_before.png and pickwell_after.png\n", folder.c_str());
    return drawn && RIPGetImageWidth(canvas.mask) != 80;
}

// The document's image as top-first RGB rows, with a square swatch of each colour given (null:
// none) along its bottom edge.
bool draw_document(const RIMAGE *image, const std::vector<const CLR_COLORSPEC *> &swatches,
                   const std::string &file) {
    const LONG width = RIPGetImageWidth(image), height = RIPGetImageHeight(image);
    std::vector<uint8_t> rgb(size_t(width * height * 3));
    std::vector<BYTE> row(size_t((width * 3 + 3) / 4 * 4));
    for (LONG y = 0; y < height; ++y) {
        if (!RIPGetImageData(image, 0, y, width, 1, row.data()))
            return false;
        for (LONG x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) // stored blue, green, red
                rgb[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
                    row[size_t(x * 3 + 2 - c)];
    }
    constexpr LONG kSwatch = 16, kGap = 4;
    for (size_t i = 0; i < swatches.size(); ++i) {
        if (!swatches[i])
            continue;
        const LONG left = kGap + LONG(i) * (kSwatch + kGap);
        for (LONG y = height - kGap - kSwatch; y < height - kGap; ++y)
            for (LONG x = left; x < left + kSwatch && x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
                        x == left || y == height - kGap - kSwatch || x == left + kSwatch - 1 ||
                                y == height - kGap - 1
                            ? 0
                            : uint8_t(swatches[i]->values[c]);
    }
    return demo::write_rgb_png(file, int(width), int(height), rgb.data());
}

std::string colour_name(const std::optional<CLR_COLORSPEC> &colour) {
    if (!colour)
        return "(not set)";
    char text[48];
    std::snprintf(text, sizeof text, "RGB(%u, %u, %u)", unsigned(colour->values[0]),
                  unsigned(colour->values[1]), unsigned(colour->values[2]));
    return text;
}

// tintpick registered and loaded next to nodix, the eyedropper made from its tool command, and
// a document of four coloured quarters sampled at a point (into the paint colour) and over a
// rectangle across the middle (into the paper colour, Ctrl's mode flag 8).
bool run_tintpick(tvx::hosts::BitmapEditor &editor, const std::string &folder) {
    constexpr LONG kWidth = 120, kHeight = 80;
    HRESULT registered = editor.registerPlugin("tintpick");
    editor.unloadComponents();
    int loaded = editor.loadComponents();
    const tvx::hosts::LoadedComponent *tintpick = editor.findComponent("Tintpick");
    std::printf("   DllRegisterServer of tintpick: 0x%08X; components loaded: %d\n",
                unsigned(registered), loaded);
    if (FAILED(registered) || !tintpick || !editor.newDocument(kWidth, kHeight, 96.0))
        return false;
    std::printf(
        "   tool %d: \"%s\"; property bar: %s\n", tintpick->toolIds[0],
        editor.toolName(*tintpick, tintpick->toolIds[0]).value_or("?").c_str(),
        join(editor.toolBarInfo(*tintpick, TAVIX_TOOLBAR_PROPERTYBAR, 50005).commands).c_str());
    // Quarters, image rows counted from the bottom: red and green below, blue and yellow above.
    const BYTE quarters[4][3] = {{0, 0, 220}, {0, 180, 0}, {200, 40, 0}, {0, 210, 240}};
    std::vector<BYTE> row(size_t((kWidth * 3 + 3) / 4 * 4));
    for (LONG y = 0; y < kHeight; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
            const BYTE *q = quarters[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
            std::copy(q, q + 3, &row[size_t(x * 3)]);
        }
        RIPSetImageData(editor.image(), 0, y, kWidth, 1, LONG(row.size()), row.data(), 0);
    }
    editor.canvasState()->objects.emplace_back(); // the background the averages are made like
    editor.canvasState()->activeIndex = 0;
    bool drawn = draw_document(editor.image(), {}, folder + "/tintpick_before.png");
    if (editor.executeCommand(34514) != 0)
        return false;
    auto at = [](LONG x, LONG y) { return POINT{x, kHeight - 1 - y}; };
    editor.sendToolEvent(1, at(20, 15)); // one pixel of the red quarter
    editor.sendToolEvent(2, at(20, 15));
    editor.executeCommand(50003); // rectangle mode
    editor.sendToolEvent(1, at(50, 30), 8);
    editor.sendToolEvent(3, at(60, 40), 8);
    editor.sendToolEvent(2, at(69, 49), 8); // 20 x 20 pixels across the middle
    std::printf("   eyedropper: paint %s from a point, paper %s from a 20 x 20 rectangle\n",
                colour_name(editor.paintColour()).c_str(),
                colour_name(editor.paperColour()).c_str());
    const CLR_COLORSPEC *paint = editor.paintColour() ? &*editor.paintColour() : nullptr;
    const CLR_COLORSPEC *paper = editor.paperColour() ? &*editor.paperColour() : nullptr;
    drawn = draw_document(editor.image(), {paint, paper}, folder + "/tintpick_after.png") && drawn;
    std::printf("   wrote %s/tintpick_before.png and tintpick_after.png\n", folder.c_str());
    return drawn && paint && paper && paint->values[0] == 220 && paper->values[0] != 220;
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
    std::printf("   ExecuteCommand(36257) = %d (Join Selected Nodes), ExecuteCommand(40000) = %d\n",
                editor.executeCommand(36257), editor.executeCommand(40000));

    bool wrote = true;
    for (int id : {2000, 2001, 2002})
        wrote = write_bitmap(nodix->module, id, folder + "/nodix_" + std::to_string(id) + ".bmp") &&
                wrote;
    std::printf("   wrote %s/nodix_items.txt and the icon bitmaps nodix_2000.bmp, "
                "nodix_2001.bmp, nodix_2002.bmp\n",
                folder.c_str());
    bool made = executed == 0 && tool && tool->GetToolID() == 34508;
    bool gestures = run_path_gestures(editor, folder); // makes a tool of its own
    bool picked = run_pickwell(editor, folder);
    bool sampled = run_tintpick(editor, folder);
    return made && lockDisables && wrote && gestures && picked && sampled;
}

} // namespace

TVX_DEMO_STEP("toolplugins: the bitmap editor loads nodix, pickwell and tintpick", show_toolplugins)
