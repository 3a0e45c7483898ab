// CPickwell, the base of pickwell's pick tools: it turns the host's events into one pick gesture
// at a time (press, drags, release), hit-tests the picked thing's nine handles and the
// document's guidelines, nudges with the arrow keys, and keeps a transform pending until it is
// applied. What is picked (the mask or objects) is behind its own virtual operations.
#pragma once

#include <functional>
#include <optional>

#include "hosts/app_services.h"
#include "hosts/tool.h"
#include "tvxutl/matrix.h"

class CBzlCom;
class COleDataSource;
class COleDropSource;
class CRasterizerContext;
class IBzlCanvas;
class IBzlDocument;
class IBzlGuidelineList;
class IDataServices;
class INudgeServices;

class CPickwell : public CTool {
public:
    CPickwell();
    ~CPickwell() override;

    // ---- ITool
    // The host's event entry; see the codes in pick_tool.cpp.
    int DrawToolUI(int code) override;
    // Sets `apply` to 1 while a transform is pending, else 0; returns 0.
    int IsApplyTool(int &apply) override;
    int TransformCoupDeGrace() override; // transformPending

    // ---- CTool, in the host's order
    int OnContextMenu(UINT flags, LONG position) override;
    void OnResetTool(IToolSettings *settings) override;
    void OnNewView(IBzlView *newView) override;
    void OnEndView() override;
    void UpdateInfoLineTool(int code) override;
    void ToolMouseCapture(int how) override;
    void ConstrainTool(POINT &start, POINT &a, POINT &b) override;
    void OnSelectionApply() override;
    void OnSelectionReset() override;
    void ScrollTool(int dx, int dy) override;
    int MouseMoveOnIdle(POINT point) override;
    int OnPreExecute(int a, int b) override;
    void OnPostExecute() override;
    void HideToolUI() override;
    void ShowToolUI() override;
    void OnDraw(HDC dc) override;
    // The roll-up's numeric change; see ApplyRollup.
    void ApplyRollupChanges(tagE_PCKACTION rollupAction, MATRIX m) override;
    int ApplyAndLeave() override;

    // ---- own operations, in order
    virtual int KeepsTool(int a, int b, int c, int d); // 1; the tools never call it
    virtual void OnStepSelection();                    // host code 12
    virtual int CancelGesture();                       // host code 15
    virtual int OnKeyNudge(bool down, int repeat, int code);
    virtual int GetPickBounds(RECT *bounds) = 0;   // image bounds; 0 when nothing is picked
    virtual int HitTestPicked(LONG x, LONG y) = 0; // an image point on the picked thing
    virtual int CanTransform() = 0;
    virtual int BeginTransform() = 0; // makes the picked thing ready (floating)
    virtual void EndTransform() = 0;  // ends the floating state
    virtual void CancelPending() = 0; // drops the pending transform
    virtual int CanApply() = 0;
    virtual void ApplyBegin() = 0;
    virtual void CommitMoveTo(bool copy) = 0; // commits a plain move by moveOffset
    virtual void MoveFloatingHook();
    virtual int ApplyTransform() = 0;    // applies the pending transform; nonzero on success
    virtual int ApplyMatrix() = 0;       // applies transformMatrix or the outline
    virtual RIMAGE *GetGhostImage() = 0; // a new image of the picked thing; the caller owns it
    virtual void EnterAction() = 0;      // host code 5 off the guidelines
    virtual void MoveDragStep() = 0;     // move feedback of one drag step
    virtual void Refresh();
    // The action of a press: here only the guidelines (PCK_GUIDELINE or PCK_NONE).
    virtual tagE_PCKACTION HitTest(void **object);
    // The move and rubber-band feedback at a rectangle that hiding and showing redraw: the XOR
    // rectangle here; the mask tool draws a ghost of the mask there.
    virtual void DrawMoveFeedback(const RECT &rect);
    // The selection a press makes at once, without a pending transform (the object tool's
    // select, add, toggle and deselect); nothing here.
    virtual void SelectAction(tagE_PCKACTION action, void *object);

    // ---- the ghost image
    // XOR-draws the image's outline on the view with its left and bottom edges at the image
    // point (x, y); returns `image`.
    RIMAGE *XorGhost(RIMAGE *image, LONG x, LONG y);

protected:
    // ---- the host
    IBzlAppServices *services();
    IDataServices *dataServices();
    INudgeServices *nudgeServices();
    IBzlDocument *document();
    IBzlCanvas *canvas();
    IBzlGuidelineList *guidelineList(); // null without a document
    void refreshData();                 // IDataServices refresh (1)
    HCURSOR hostCursor(int number);

    // ---- points
    POINT toImage(POINT viewPoint);
    POINT toView(POINT imagePoint);
    bool viewHoldsCapture();
    static bool keyDown(int vk);

    // ---- gestures
    // The end of the host's interaction (EndDrawTool): clears buttonDown, or runs a pending
    // ApplyAndLeave.
    void EndGesture();
    void PickButtonDown();
    int PickButtonUp();
    void PickDrag();
    void BeginMoveFeedback();
    void FinishMarquee(IBzlDocument *doc);
    bool SnapMove(POINT &viewPoint);
    void setGestureCursor(HCURSOR cursor);

    // ---- transforms
    // The roll-up's change folded into the pending transform: 1 when the transform applied, 0
    // when nothing is picked or the transform failed (the float then ends).
    int ApplyRollup(tagE_PCKACTION rollupAction, const MATRIX &m);
    void DragStretch();
    void DragRotate();
    void DragCentre();
    void DragSkew();
    void DragDistort();
    void DragPerspective();
    int CommitMove();
    int CommitStretch();
    int CommitRotate();
    int CommitCentre();
    int CommitSkew();
    int CommitCorners();
    void ComputeStretchFactors();
    void IsMirrored(bool &mirrorX, bool &mirrorY);
    int ApplyPending();
    // Erases the ghost of the last step (only a drawn one exists) and destroys it, or takes the
    // ghost source at the first step; false without a source.
    bool GhostStep();
    // Erases the ghost and destroys both ghost images.
    void DropGhost();
    // The outline through a step's matrix without its translation, its bounding box's
    // left-bottom corner at ghostPos; boundsMatrix follows it.
    void ReplaceOutline(const MATRIX &step);
    int NearestCorner(POINT imagePoint);
    void DrawOutlinePolygon();
    void DragCorners(bool perspective);
    // ---- drag and drop
    // What differs between the tools' drags.
    struct DragRoad {
        const char *unit;   // the fatal-error report's source unit
        int dropSourceLine; // its line when the drop source cannot be made
        int imageLine;      // and when there is no image
        int command;        // the tool's command, which must still be current for a move-drop
        std::function<RIMAGE *(IBzlCanvas &, RECT &)> takeImage;
        std::function<void(IBzlDocument &)> finishMove;
        std::function<void()> afterCopy; // may be empty
    };
    // Drags the picked thing out through the host's OLE objects; 1 when the drop did something
    // (or a pending transform stays), else 0.
    int RunDrag(const DragRoad &road);
    // Releases the data source and the drop source through the host, each once.
    void ReleaseDragObjects();
    // The host's end of the floating edit of floatHandle, which is then cleared.
    void EndFloatingEdit();
    // The handle rectangles at the four corners of outlineStart and of outline.
    void InvalidateCornerHandles();
    // The shared road of the tools' CancelPending: the float applied back and ended, the
    // matrices reset; `redraw` gets the image area the transform covered and the bounds now,
    // both inflated by 1, before the view is invalidated.
    void CancelPendingSteps(const std::function<void(const RECT &, const RECT &)> &redraw);
    void ShowAngle(double degrees);

    // ---- handles
    // The nine handles of the bounds as view points (handle 8 the rotation centre), in the
    // current handle set.
    void MakeHandleSet(const RECT &bounds, POINT *handles);
    // The action of the handle under a view point (PCK_NONE for none); the handle's number goes
    // to `index`.
    tagE_PCKACTION HitTestHandleSet(POINT viewPoint, int *index);
    bool IsInsideTransform(POINT viewPoint);
    HCURSOR IdleCursor(POINT viewPoint);
    // The hint with the button up and no capture: over a pending transform, nothing picked, or
    // the settings' pick kind 0 to 6 from the tool's own table.
    void ShowIdleHint(const int (&pickKindHints)[7]);
    // The hint of the mask and object tools, with their table of pick-kind hints.
    void UpdateToolHint(const int (&pickKindHints)[7]);
    void DrawHandles(HDC dc = nullptr);
    void RefreshHandles();
    void CentreRotation();
    void ResetHandleMode(IToolSettings *settings);
    void SetHandleMode(int mode);
    void SyncSettingsMode();
    void StoreCorners();
    void ClearSkew();
    void MarkChanged();
    void readSelectOptions();
    void writeSelectOptions();

    // ---- guidelines
    int FindGuideline(POINT viewPoint); // the list position hit, or -1
    tagE_PCKACTION GuidelineHit();
    void GuidelineDrag();
    void GuidelineRelease();
    void GuidelineDialog();
    int GuidelineEnter(); // nonzero when the host took code 5
    void GuidelineKey();
    std::optional<HCURSOR> GuidelineCursor(POINT viewPoint);

    // ---- members, in order
    CBzlCom *com = nullptr;
    void *floatHandle = nullptr;
    HWND viewWindow = nullptr;
    CRasterizerContext *context = nullptr;
    int handleMode = 0;
    int handleIndex = -1;
    int ghostShown = 0;
    POINT outline[4] = {};
    POINT outlineStart[4] = {};
    int transformPending = 0;
    int leavePending = 0;
    int selectOption = 0;
    int selectOption2 = 1;
    int changeBits = 0;
    DWORD pressTime = 0;
    tagE_PCKACTION action = PCK_NONE;
    tagE_PCKACTION previousAction = PCK_NONE;
    int scrolled = 0;
    int nudging = 0;
    int guidelineDragging = 0;
    int guidelineHorizontal = 0;
    int handlesHidden = 0;
    int dragStarted = 0;
    RECT oldRect = {0, 0, -1, 0};
    RECT rubberRect = {0, 0, -1, 0};
    RECT bounds = {0, 0, 0, 0};
    RECT boundsAtStart = {0, 0, 0, 0};
    RECT pressBounds = {0, 0, 0, 0};
    POINT startView = {0, 0}, startImage = {0, 0};
    POINT currentView = {0, 0}, currentImage = {0, 0};
    POINT previousImage = {0, 0};
    POINT endView = {0, 0}, endImage = {0, 0};
    POINT liveOffset = {0, 0};
    MATRIX transformMatrix = {};
    MATRIX boundsMatrix = {};
    POINT moveOffset = {0, 0};
    double scaleX = 1.0, scaleY = 1.0;
    double rotation = 0;
    POINT cornersAtPress[4] = {};
    int cornerIndex = -1;
    double skewX = 0, skewY = 0;
    MATRIX stretchStep = {}, rotateStep = {}, skewStep = {}, skewStep2 = {};
    RIMAGE *ghostSource = nullptr;
    RIMAGE *ghostImage = nullptr;
    POINT ghostPos = {0, 0};
    int guidelineIndex = 0;
    int guidelineTolerance = 2;
    COleDropSource *dropSource = nullptr;
    COleDataSource *dataSource = nullptr;
    int dragCopyPending = 0;
    RECT refreshBounds = {0, 0, 0, 0};
    // The canvas a drag took its image from, until a move-drop was finished or the drag ends.
    IBzlCanvas *dragCanvas = nullptr;
};
