// The bitmap editor's tools: the interface ITool (in slot order; slots that no plug-in calls
// are left out), the tool base class CTool and the anti-aliasing tool base CToolAA.
//
// CTool's larger members are the host's. Its small members are written inline: their bodies are
// in hosts/tool_members.inl, which every module that carries them (the host and each tool
// plug-in) compiles once and exports under their names, so that the host and other plug-ins can
// bind to them.
#pragma once

#include <cstddef>
#include <new>

#include "win32/types.h"

class CPoint; // the framework's point and rectangle
class CRect;
class IBzlView;
class IToolSettings;
class IBzlTextObject;
class IBzlTargetDoc;
class CToolStrokeCmd;
class CUndo;
struct _tag_RS;         // the host's rendering settings of a tool
struct CRV_DRAWINGINFO; // ovxcrv
struct CLR_COLORSPEC;   // the suite's colour record
struct FITTEXTDATA;
struct TXT_Attributes;
struct TEXT;
struct _rimage;   // ovxrip's raster image
struct tagMATRIX; // tvxutl's MATRIX
typedef tagMATRIX MATRIX;
// The pick tools' actions: what a press took hold of, and what the transform roll-up asks for.
enum tagE_PCKACTION : int {
    PCK_MOVE = 1,
    PCK_STRETCH = 2,
    PCK_ROTATE = 3,
    PCK_CENTRE = 4,
    PCK_SKEW = 5,
    PCK_DISTORT = 6,
    PCK_PERSPECTIVE = 7,
    PCK_INSIDE = 8,
    PCK_SELECT = 9,
    PCK_SELECT_SHIFT = 10,
    PCK_SELECT_CTRL = 11,
    PCK_DESELECT = 12,
    PCK_MARQUEE = 13,
    PCK_PRESS = 14,
    PCK_GUIDELINE = 15,
    PCK_FLOATER = 16,
    PCK_NONE = 18, // 17 is not used
};

// What the host calls on the current tool.
class TVX_EXPORT_CLASS ITool {
public:
    virtual int GetToolID() = 0;                                 // 0
    virtual int DrawToolUI(int code) = 0;                        // 1: 1 when the event was taken
    virtual int IsUpdateStatusBar() = 0;                         // 2
    virtual void StartDrawTool(POINT &point) = 0;                // 3
    virtual void ContinueDrawTool(POINT &point) = 0;             // 4
    virtual void EndDrawTool() = 0;                              // 5
    virtual int IsApplyTool(int &apply) = 0;                     // 6
    virtual _tag_RS *GetToolRS() = 0;                            // 7
    virtual int ShouldUseBlockUndo() = 0;                        // 8
    virtual IBzlView *GetViewInterface() = 0;                    // 9
    virtual int GetUndoStringID() = 0;                           // 10
    virtual int ShouldUseXORCursor() = 0;                        // 11
    virtual int IsSymmetryXORCursor() = 0;                       // 12
    virtual IToolSettings *GetToolSettingsInterface() = 0;       // 13
    virtual int TransformCoupDeGrace() = 0;                      // 14
    virtual int OnInputLangChange(UINT wParam, LONG lParam) = 0; // 18
    virtual CRV_DRAWINGINFO *GetDrawingInfo() = 0;               // 28
    // The host deletes a tool it no longer needs through its interface.
    virtual ~ITool();
};

class TVX_EXPORT_CLASS CTool : public virtual ITool {
public:
    CTool();
    virtual ~CTool();

    // ---- the host's members
    virtual int OnContextMenu(UINT flags, LONG position);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnResetTool(IToolSettings *settings);
    virtual void OnEndTool();
    virtual void OnNewTool(IToolSettings *settings);
    virtual void OnNewView(IBzlView *view);
    virtual void OnEndView();
    virtual void UpdateInfoLineTool(int code);
    // 1 captures the mouse for the view's window, 2 releases the capture; the host's press and
    // release go through it.
    virtual void ToolMouseCapture(int how);
    virtual void ConstrainTool(POINT &start, POINT &previous, POINT &current);
    // The selection commands of the host's menus, handed to the current tool.
    virtual void OnSelectionApply();
    virtual void OnSelectionReset();
    virtual void OnSelectionCopy();
    virtual void OnSelectionMove();
    virtual void OnSelectionCancel();
    // The view scrolled by (dx, dy) view points while the tool works.
    virtual void ScrollTool(int dx, int dy);
    virtual int MouseMoveOnIdle(POINT point);
    virtual int OnPreExecute(int a, int b);
    // After a command of the host ran on the document.
    virtual void OnPostExecute();
    virtual void HideToolUI();
    virtual void ShowToolUI();
    virtual void OnDraw(HDC dc);

    int GetToolID() override;
    int DrawToolUI(int code) override;
    int IsUpdateStatusBar() override;
    void StartDrawTool(POINT &point) override;
    void ContinueDrawTool(POINT &point) override;
    void EndDrawTool() override;
    IBzlView *GetViewInterface() override;
    IToolSettings *GetToolSettingsInterface() override;

    // Draws (or erases: XOR) a rectangle on the view's window; a null dc takes the window's.
    void DrawXORRoundRect(HDC dc, const RECT &rect, int roundToPixels);
    void DrawXORLine(HDC dc, POINT from, POINT to);
    // Draws (or erases) the closed polygon through view points; a null dc takes the window's.
    void DrawXORPolygon(HDC dc, const POINT *points, int count);
    // The mode flags of the current mouse event.
    UINT GetCurrentMode();
    // The points of the current drag: in image (device) pixels and in view (logical) points.
    POINT GetStartDevicePoint();
    POINT GetCurrentDevicePoint();
    POINT GetStartLogicalPoint();
    POINT GetCurrentLogicalPoint();
    POINT GetPreviousLogicalPoint();

    // ---- ITool slots with inline bodies
    int IsApplyTool(int &apply) override;
    _tag_RS *GetToolRS() override;
    int ShouldUseBlockUndo() override;
    int GetUndoStringID() override;
    int ShouldUseXORCursor() override;
    int IsSymmetryXORCursor() override;
    int TransformCoupDeGrace() override;
    int OnInputLangChange(UINT wParam, LONG lParam) override;
    CRV_DRAWINGINFO *GetDrawingInfo() override;

    // ---- inline members: state
    UINT GetToolMode();
    void SetToolMode(UINT mode);
    CToolStrokeCmd *GetCmdStroke();
    void SetCmdStroke(CToolStrokeCmd *command);
    int GetRandomSeed();
    void SetRandomSeed(int seed);
    void EnableUndo(int enable);
    int GetTimerScroll();
    void SetView(IBzlView *newView);
    IToolSettings *GetToolSettings();
    void SetToolSettings(IToolSettings *settings);
    void SetUndoStringID(int id);
    void SetToolRS(_tag_RS *rs);
    void SetUseXORCursor(int use);
    void SetSymmetryXORCursor(int symmetry);
    void SetUseBlockUndo(int use);
    int GetFrequentUpdate();
    void SetFrequentUpdate(int frequent);
    CUndo *GetUndo();
    void SetUndo(CUndo *newUndo);

    // |calendar seconds x the run-time library's next random number| as a 32-bit product; the
    // most negative product has no absolute value and stays as it is.
    int GenerateRandomSeed();
    // Seeds the run-time library's generator with randomSeed.
    void ActivateRandomSeed();
    // Reseeds it with a value made as GenerateRandomSeed makes one; randomSeed is kept.
    void DeactivateRandomSeed();

    // ---- inline members: defaults with a fixed result
    virtual int DoOLEDragDrop();
    virtual int WorksOnLenses();
    virtual int GetNumStrokes();
    virtual UINT GetLanguagesCursorId(UINT id);
    virtual POINT GetOrigin();
    virtual POINT GetSrcPoint();
    virtual POINT GetStartDrawStrokeSrcPoint();
    virtual double GetStretchValue();
    virtual CRect GetTextBBox();
    virtual int OnDragColourOver(CPoint point, DWORD keys);
    virtual int OnDropColour(CPoint point, DWORD keys);
    virtual int GetHandleData(int index, POINT &point, CLR_COLORSPEC &colour, int &transparency);
    virtual int SetHandles(int count, POINT *points, CLR_COLORSPEC *colours, int *transparencies);
    virtual int OnDragColourEnter(CLR_COLORSPEC *colour, CPoint point, DWORD keys);
    virtual int RenderMask(RECT &rect);
    virtual int ApplyChanges(int a, int b);
    virtual int BeginObjectReedit(IBzlTextObject *object, int flag);
    virtual int OnIMEComposition(UINT wParam, LONG lParam);
    virtual int OnIMEEndComposition(UINT wParam, LONG lParam);
    virtual int OnIMENotify(UINT wParam, LONG lParam);
    virtual int OnIMERequest(UINT wParam, LONG lParam);
    virtual int OnIMEStartComposition(UINT wParam, LONG lParam);
    virtual void OnChar(UINT character, UINT repeat, UINT flags);
    virtual void On_IME_Char(UINT character, UINT repeat, UINT flags);
    virtual void SetOrigin(POINT point);
    virtual void SetSrcPoint(POINT point);
    virtual void SetStartDrawPoint(int x, int y);
    virtual void SetStartDrawSrcPoint(POINT point);
    virtual void SetStretchValue(double value);
    virtual void SetTextOrigin(POINT point);
    virtual void SetTextBBox(CRect rect);
    virtual void StartDrawTool(POINT &point, LONG time, int a, int b, int c);
    virtual void ContinueDrawTool(POINT &point, LONG time, int a, int b, int c);
    virtual void ApplyRollupChanges(tagE_PCKACTION action, MATRIX matrix);
    // Applies what the tool holds pending and leaves it; the host's own does nothing (0).
    virtual int ApplyAndLeave();

    // ---- inline members: defaults without state
    virtual void AddPreset();
    virtual void CancelChanges();
    virtual void CreateFillDoc();
    virtual void DeletePreset();
    virtual void ForceUseCopyOfGhost();
    virtual void InvalidateText();
    virtual void OnDragColourLeave();
    virtual void OnHandleDelete();
    virtual void OnHandleDeleteAll();
    virtual void OnRelative();
    virtual void OnSelectAllText();
    virtual void ResetOrigin();
    virtual void SetPaintColor();
    virtual void SetPaperColor();
    virtual void StoreCustomHandles();
    virtual void ToggleCropOverlayFlag();
    virtual void TogglePortraitMode();
    virtual void UpdateDevHandles();

    virtual void ApplyPresetToTool(void *preset);
    virtual void ImageSprayerChanging(_rimage *image);
    virtual void OnEditCAP(UINT flags);
    virtual void PresetChanged(int preset);
    virtual void SetApplyShadow(int apply);
    virtual void SetCallMouseMoveAlways(int always);
    virtual void SetChangeMode(int mode);
    virtual void SetCloneVirtualDoc(IBzlTargetDoc *document);
    virtual void SetDirection(int direction);
    virtual void SetDistance(int distance);
    virtual void SetDrawing(int drawing);
    virtual void SetFeather(int feather);
    virtual void SetFeatherEdge(int edge);
    virtual void SetFeatherType(int type);
    virtual void SetFlat(int flat);
    virtual void SetGradTrans(int gradient);
    virtual void SetMarkerPos(int position);
    virtual void SetMaskToolExecuting(int executing);
    virtual void SetNumHandles(int count);
    virtual void SetNumStrokes(int count);
    virtual void SetOpacity(int opacity);
    virtual void SetRemoteTrackMouseMove(int track);
    virtual void SetSelectedHandleTransparency(int transparency);
    virtual void SetSettingOrigin(int setting);
    virtual void SetTextAttributes(FITTEXTDATA &data);
    virtual void SetTextAttributes(TXT_Attributes &attributes);
    virtual void SetTextObject(TEXT *text);
    virtual void SetViewSrc(IBzlView *source);
    virtual void SetViewStartDraw(IBzlView *startView);
    virtual void SettingSymmetryCenter(int setting);
    virtual void SetunErrorMessage(UINT message);

    virtual int AreChangesApplied();
    virtual int CropToCurrentSelection();
    virtual int DoesSelectionExist();
    virtual int GetActualSize();
    virtual int GetDistance();
    virtual const char *GetDocFileName();
    virtual int GetFeather();
    virtual int GetGradTrans();
    virtual int GetOpacity();
    virtual void *GetPresetCombo();
    virtual int GetSelectedHandleTransparency();
    virtual void *GetShadowToolParams();
    virtual void *GetShape();
    virtual TEXT *GetTextObject();
    virtual void *GetVector();
    virtual IBzlView *GetViewSrc();
    virtual UINT GetunErrorMessage();
    virtual int HasFarEastCharacter();
    virtual int HasPaintMode();
    virtual int HasRendered();
    virtual int HasShapeJoint();
    virtual int HasTrans();
    virtual int HasWidth();
    virtual int HasWidthTrans();
    virtual int IsANibTool();
    virtual int IsApplyShadow();
    virtual int IsCloneSameView();
    virtual int IsEditing();
    virtual int IsMaskTool();
    virtual int IsNibSizing();
    virtual int IsOLEDraggable();
    virtual int IsSettingSymmetryCenter();
    virtual int IsShapeTool();
    virtual int IsTransformed();
    virtual int IsTransparencyEditable();
    virtual int NeedsActiveImage();
    virtual int NeedsSelectedImage();
    virtual int OnUpdateHandleDelete();
    virtual int SettingOrigin();

    // Tools live in the host's memory: the host deletes them through the virtual destructor.
    static void *operator new(size_t size);
    static void *operator new(size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *block) noexcept;

    // ---- state that the inline members and the tools read or write, in declaration order
    UINT toolMode = 0;
    CToolStrokeCmd *cmdStroke = nullptr;
    int randomSeed = 0;
    int undoEnabled = 0;
    int timerScroll = 0;
    IBzlView *view = nullptr;
    IToolSettings *toolSettings = nullptr;
    int undoStringID = 0;
    _tag_RS *toolRS = nullptr;
    int useXORCursor = 0;
    int symmetryXORCursor = 0;
    int buttonDown = 0; // a mouse button is down (tools set it on event code 1)
    int keyRepeat = 0;  // repeat count of the current key event
    int useBlockUndo = 0;
    int contextMenuID = 0; // the tool's context menu, read by OnContextMenu
    UINT currentMode = 0;  // the host's mode flags of the current mouse event
    int frequentUpdate = 0;
    CRV_DRAWINGINFO *drawingInfo = nullptr;
    CUndo *undo = nullptr;

    // ---- the host's own state of the current event
    POINT startDevicePoint = {0, 0};
    POINT currentDevicePoint = {0, 0};
    POINT startLogicalPoint = {0, 0};
    POINT currentLogicalPoint = {0, 0};
    POINT previousLogicalPoint = {0, 0};
};

class TVX_EXPORT_CLASS CToolAA : public CTool {
public:
    ~CToolAA() override;

    int IsGetPrecisePoints();
    void SetGetPrecisePoints(int precise);

    int precisePoints = 0;
};
