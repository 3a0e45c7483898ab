// The editor's state that its objects share.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ovxcrv/ovxcrv.h"

#include "host_objects.h"
#include "hosts/bitmap_editor.h"

namespace tvx::hosts {

struct BitmapEditor::Private {
    HostTrace trace;
    HostScript script;
    SettingsState settings;
    HostSettings settingsObject{settings};
    std::unique_ptr<HostDocument> document;
    std::unique_ptr<HostView> view;
    ITool *tool = nullptr;
    int statusHint = 0;
    DWORD pathColour[3] = {0, 0, 0};
    std::optional<CLR_COLORSPEC> paintColour, paperColour, fillColour;
    POINT centreMark = {0, 0};
    int gridSpacing = 0;                          // image pixels; 0 is no grid
    std::map<HCURSOR, int> cursorNumbers;         // host cursors handed out, by handle
    std::unique_ptr<CRV_DRAWINGINFO> drawingInfo; // the current tool's
    std::optional<PathState> undoPath;            // the last edit applied
    std::vector<BzlFeedback> feedback;            // what ShowFeedback was given, in order
    int liveBlocks = 0;                           // AllocBlock's blocks not yet freed
    HWND mainWindow = nullptr;                    // made on first use
    std::vector<HMODULE> toolModules;             // listed modules that only make tools
};

// Host cursor n is the cursor resource kHostCursorBase + n of no module.
inline constexpr int kHostCursorBase = 0x6000;

// The current editor's state, or null without an editor.
inline BitmapEditor::Private *current_editor() {
    BitmapEditor *editor = BitmapEditor::current();
    return editor ? &editor->internals() : nullptr;
}

} // namespace tvx::hosts

class CTool;

namespace tvx::hosts {

// The tool class behind a tool's interface (every tool derives from CTool), or null.
CTool *tool_object(ITool *tool);
// Ends and deletes the current tool.
void end_current_tool(BitmapEditor::Private &editor);
// Makes a tool current for a command, starting it on the settings and the view.
void start_tool(BitmapEditor::Private &editor, int command, ITool *tool);

} // namespace tvx::hosts
