// The stand-in bitmap editor: a small working host for the tool plug-ins. It registers plug-ins
// and loads the components that the registry lists for it, builds its tool box and property bar
// from what they report, routes commands to them, and holds a document (a raster image with a
// canvas, a path and a view with zoom and scroll) and the tool settings that the tools work on.
//
// Every call a plug-in makes into the host's objects is recorded (trace()), any of them can be
// given a scripted result (script()), and the host's allocations of tools and service objects
// fail under TVX_FAULT_HEAP_ALLOC. Internal to the platform layer, its tests and the demo.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/app_services.h"
#include "hosts/colour.h"
#include "hosts/component.h"
#include "win32/types.h"

class ITool;
class IBzlView;
class IBzlDocument;
class IBzlCanvas;
class IBzlPath;
class IToolSettings;
class IBzlAppServices;
class WCmnUI_UIItem;
class CRasterizerContext;
typedef struct _rimage RIMAGE;

namespace tvx::hosts {

// The calls plug-ins made into the host, each as "Object.Method(arguments)".
class TVX_EXPORT_CLASS HostTrace {
public:
    void record(std::string entry);
    void clear();
    const std::vector<std::string> &entries() const { return entries_; }
    // The entries of one method ("SelectTool"), in order.
    std::vector<std::string> calls(const std::string &method) const;
    size_t count(const std::string &method) const { return calls(method).size(); }

private:
    std::vector<std::string> entries_;
};

// Scripted results: the next `times` calls of a method (-1: every call) return `value` instead
// of what the host would answer; for a method that returns an object, 0 makes it return null.
// A method that answers a real number takes a real one (setReal; 52.9 stays 52.9).
// The service lookup is scripted by "QueryInterface:<number>".
class TVX_EXPORT_CLASS HostScript {
public:
    struct Result {
        LONG_PTR value;
        double real;
    };
    void set(const std::string &method, LONG_PTR value, int times = -1);
    void setReal(const std::string &method, double value, int times = -1);
    void clear();
    // The scripted result of one call, used up by the call.
    std::optional<Result> take(const std::string &method);

private:
    struct Entry {
        std::string method;
        Result result;
        int times;
    };
    void add(const std::string &method, Result result, int times);
    std::vector<Entry> entries_;
};

// The host's path, in millionths of an inch: one flat array of nodes, each with its point,
// its node-type byte (ovxrip/rcontext.h: a sub-path starts with a move, a cubic segment is two
// control points and its curve end, the closing flag ends a closed sub-path) and its selection.
// Tests read and set it directly (that is not traced); the path's calls keep it consistent.
struct TVX_EXPORT_CLASS PathState {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    std::vector<BYTE> selected;
    int currentNode = -1;    // the node being edited (path slots 13, 14)
    int currentSubPath = -1; // what the tool keeps as the current sub-path (slots 15, 16)
    int hitNode = -1;        // the node the last press hit (slots 10, 11)
    int continueMark = -1;   // 0: the next node continues the last open sub-path (slot 12)
    int dragPending = 0;     // slots 19, 20
    int endPending = 0;      // slots 17, 18
    int editable = 1;
    int elastic = 0;
    int updating = 0; // open update brackets (path slots 31 and 32)
    // What a press took hold of: a node (moves the selection) or a control point (moves that
    // point alone); -1 for nothing. The points as they were when the move began.
    int grabbed = -1;
    int grabbedControl = 0;
    int recordActive = 0; // the drag record shows what the press took (its slot 9)
    std::vector<POINT> moveBase;
    // The sub-path that nodes added without a place go to, -1 for the last one.
    int building = -1;

    int count() const { return int(points.size()); }
    void append(POINT p, BYTE type);
    void insert(int at, POINT p, BYTE type);
    void erase(int at);
    // First and last node of each sub-path, in order.
    std::vector<std::pair<int, int>> subPaths() const;
    // The sub-path holding a node, -1 for none.
    int subPathOf(int node) const;
    bool closed(int subPath) const;
};

// An object of the canvas: its mask (a grey or one-bit image the canvas owns) lies with its
// bottom-left pixel at `origin`.
struct ObjectState {
    int kind = 1;
    int selected = 0;
    int visible = 1;
    int state = 0;
    POINT origin = {0, 0};
    RIMAGE *mask = nullptr;
    int hasSubObject = 0; // kind 4
    int subObjectState = 0;
};

// The canvas's state; its nudge distances are millionths of an inch.
struct CanvasState {
    int editState = 350; // the path tool's sub-tool state (Shape)
    int hasMask = 0;
    int editing = 0;
    int serviceValue = 0;
    int nudgeX = 10417; // one pixel at 96 dpi
    int nudgeY = 10417;
    std::optional<PathState> path;
    int locked = 0;             // IsLocked
    int hasCurrentObject = 0;   // CurrentObject gives an object
    int currentObjectState = 0; // its GetState
    int hasFloater = 0;         // GetFloater gives an object
    // The selection mask: a grey image the canvas owns (setMask), whose bottom-left pixel lies at
    // maskOrigin; the mask as it was when it began to float.
    RIMAGE *mask = nullptr;
    POINT maskOrigin = {0, 0};
    int maskKind = 16;
    int maskFloating = 0;
    RIMAGE *floatMask = nullptr;
    POINT floatOrigin = {0, 0};
    // The objects, bottom first; which is current, active and the floating selection (-1: none;
    // without objects the current object is the stand-in above).
    std::vector<ObjectState> objects;
    int currentIndex = -1;
    int activeIndex = -1;
    int floaterIndex = -1;
    int selectionFloating = 0;
    // The canvas's mode, and its image type and kind (-1: the image's ovxrip type).
    int canvasMode = 0;
    int imageType = -1;
    int imageKind = -1;
};

// One of the document's guidelines; its position is in millionths of an inch.
struct GuidelineState {
    POINT position = {0, 0};
    int horizontal = 0;
    int selected = 0;
};

// The document's guidelines and the list's switch (GuidelinesActive).
struct GuidelineListState {
    int active = 0;
    std::vector<GuidelineState> lines;
};

struct SettingsState {
    int toolCommand = 0; // the current tool's command
    int curveSmoothness = 0;
    int curveSmoothnessPreview = 0;
    int freehandSmoothness = 50;
    int elasticMode = 0;
    int smoothingValue = 0;
    int pathEditable = 1;
    int transformKind = 0;
    int selectOption = 0; // the pick tools' two selection options
    int selectOption2 = 1;
    int pickKind = 0;
    POINT rollupPosition = {-1, -1}; // what the roll-up was last given
    POINT rollupScale = {-1, -1};
    int rollupAngles[4] = {-1, -1, -1, -1};
    // The eyedropper's sample mode and the square cursor it asks for (-1: not asked).
    int sampleMode = 0;
    int cursorShape = -1;
    int cursorSize = -1;
    int cursorSize2 = -1;
    int cursorPercent = -1;
    int contextMenuEnabled = 1;
};

struct ViewState {
    double zoom = 1.0;     // view points per image pixel
    POINT scroll = {0, 0}; // the image pixel at the view's top-left corner
    int documentUnits = 0;
    int showsGuidelines = 1;
};

// A component the host loaded, with what it reported when it was loaded.
struct LoadedComponent {
    std::string progId;
    std::string classId;
    std::string modulePath;
    HMODULE module = nullptr;
    ITavixCmn_Component *component = nullptr;
    IToolComponent *tools = nullptr;
    IComponentToolBar *toolBar = nullptr;
    IComponentShortCutKey *shortcuts = nullptr;
    IComponentMenu *menu = nullptr;

    std::string name; // GetName
    int infoSize = 0; // GetInfo
    HINSTANCE resourceModule = nullptr;
    int bitmaps[3] = {0, 0, 0};
    int hostId = 0;                       // GetHostID
    std::vector<int> toolIds;             // AddToolIDs
    std::vector<int> toolBoxCommands;     // AddToolBoxCommands
    std::vector<ToolBarItemRecord> items; // AddItems
    int shortcutTableId = 0;              // GetShortCutTableID
    std::vector<BYTE> shortcutTable;      // the table's resource bytes
};

// A bar as a component described it (GetToolBarInfo or GetToolBoxInfo).
struct BarDescription {
    int result = 1;
    std::string caption;
    int kind = 0;
    std::vector<int> commands;
    std::string owner;
    std::string owner2;
    int reservedZero = -1;
    int reservedOne = -1;
};

// What UpdateCommand did to the item of a command.
struct CommandState {
    int result = 1; // 0: a component took the command
    bool enableCalled = false;
    BOOL enabled = TRUE;
    bool checkCalled = false;
    int checked = 0;
};

class TVX_EXPORT_CLASS BitmapEditor {
public:
    // The new editor becomes the host that the services and the service lookup serve; at most
    // one exists at a time.
    BitmapEditor();
    ~BitmapEditor();
    BitmapEditor(const BitmapEditor &) = delete;
    BitmapEditor &operator=(const BitmapEditor &) = delete;

    static BitmapEditor *current();

    // ---- plug-ins
    // Loads a plug-in's module, runs its DllRegisterServer and unloads it; the entry's result,
    // or a failure when the module or the entry is missing.
    HRESULT registerPlugin(const std::string &modulePath);
    // Loads every component that the registry lists for this host (HostID "1") and asks each what
    // it adds. Entries that do not lead to a loadable component are skipped. Returns how many
    // components are loaded.
    int loadComponents();
    // Listed modules without a component that export tool factories (CreateMaskPickwell for
    // command 34509, CreateObjectPickwell for 34501) are kept too; how many were.
    int toolModuleCount() const;
    // Ends the current tool, drops the bar items and unloads every component.
    void unloadComponents();
    const std::vector<LoadedComponent> &components() const { return components_; }
    const LoadedComponent *findComponent(const std::string &name) const;

    // ---- bars
    BarDescription toolBarInfo(const LoadedComponent &component, int toolBar, int toolId = 0);
    BarDescription toolBoxInfo(const LoadedComponent &component, int toolBar,
                               std::vector<int> *commands);
    // The component's name for a tool (GetToolName), or nothing when it answered 1.
    std::optional<std::string> toolName(const LoadedComponent &component, int toolId);
    // The items made from the components' records, in order (null where a factory failed).
    const std::vector<WCmnUI_UIItem *> &items() const { return itemObjects_; }
    WCmnUI_UIItem *itemFor(int command) const;

    // ---- commands: each loaded component in turn until one takes the command
    int executeCommand(int command, LONG_PTR parameter = 0);
    CommandState updateCommand(int command);

    // ---- the document
    // A new document of an RGB image; false when the image cannot be made.
    bool newDocument(LONG width, LONG height, double dpi);
    bool hasDocument() const;
    RIMAGE *image() const;
    IBzlView *view() const;
    IBzlDocument *document() const;
    IBzlCanvas *canvas() const;
    IToolSettings *settings() const;
    IBzlAppServices *services() const;
    HWND viewWindow() const;
    CanvasState *canvasState();       // null without a document
    GuidelineListState *guidelines(); // null without a document
    // The document's rotation centre (image pixels); (0, 0) without a document.
    POINT transformCentre() const;
    void setShowsGuidelines(int shows);
    // The status feedback the tools sent, in order.
    const std::vector<BzlFeedback> &feedback() const;
    SettingsState &settingsState();
    ViewState viewState() const;
    // The view's zoom and scroll position; the conversion context follows.
    void setZoom(double zoom);
    void scrollTo(POINT topLeft);
    const CRasterizerContext *conversionContext() const;
    int busy = 0;
    // The canvas's selection mask (the canvas owns it; null removes it), at an image pixel.
    void setMask(RIMAGE *mask, POINT origin);
    int maskThreshold = 128;
    HWND mainWindow() const;
    // The nudge services' arrow-key step in image pixels, and how many steps Shift makes of it.
    int nudgeStep = 1;
    int superNudgeFactor = 10;
    // The path colour the nudge services keep.
    const DWORD *pathColour() const;
    // The paint, paper and fill colours the services were given (SetColor, SetFillColor); each
    // is empty until it is set.
    const std::optional<CLR_COLORSPEC> &paintColour() const;
    const std::optional<CLR_COLORSPEC> &paperColour() const;
    const std::optional<CLR_COLORSPEC> &fillColour() const;

    // ---- tools
    ITool *currentTool() const;
    int currentToolCommand() const;
    bool toolSwitchLocked = false;
    // Sends an event to the current tool: the pointer (view point) and the mode flags become
    // the event's, then ITool::DrawToolUI(code), with the host's own road around it: a press
    // (1) captures the mouse for the view's window and then calls StartDrawTool, a drag step (3)
    // ContinueDrawTool, a release (2) EndDrawTool and frees a capture still held; a drag step
    // outside the view's client area while the tool IsOLEDraggable runs its DoOLEDragDrop.
    // Capture and release go through the tool's ToolMouseCapture. DrawToolUI's result, or 0
    // without a tool.
    int sendToolEvent(int code, POINT viewPoint, UINT mode = 0, int keyRepeat = 1);
    // The grid that SnapPointInDirection snaps to, in image pixels from the image's origin; 0
    // (the default) is no grid.
    void setGrid(int spacing);
    // The host cursor number a handle of LoadToolCursor stands for, or nothing.
    std::optional<int> hostCursorNumber(HCURSOR cursor) const;

    // ---- what the host was asked
    HostTrace &trace();
    HostScript &script();
    // The status hint last shown (SetStatusHint), 0 before any and after ClearStatusHint.
    int statusHint() const;
    // Ghost helpers: whether the view shows the image at its own size (IsActualSize answers
    // it at zoom 1 unless this is set), and the blocks AllocBlock gave that are not freed.
    std::optional<int> actualSize;
    int liveBlocks() const;

    // The host's own view of itself, for its objects.
    struct Private;
    Private &internals() const { return *d_; }

private:
    std::unique_ptr<Private> d_;
    std::vector<LoadedComponent> components_;
    std::vector<WCmnUI_UIItem *> itemObjects_;
};

} // namespace tvx::hosts
