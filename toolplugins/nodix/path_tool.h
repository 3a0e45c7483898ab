// CNodix, nodix's path tool: it turns the host's events into calls on the host's path, in three
// sub-tools that the canvas's edit state chooses: Shape (select and drag nodes), Bezier (add
// nodes press by press) and Freehand (draw by dragging).
#pragma once

#include "hosts/tool.h"
#include "tvxutl/matrix.h"

class CBzlCom;
class CBzlEditObject;
class IBzlAppServices;
class IBzlCanvas;
class IBzlDocument;
class IBzlPath;
class IBzlSubPath;
class CRasterizerContext;
class INudgeServices;
struct CRV_FREEHANDINFO;

class CNodix final : public CTool {
public:
    CNodix();
    ~CNodix() override;

    // The tool's id, which the host and the component's items ask for: the tool command.
    int GetToolID() override;
    // The host's event entry; 1 when the event was taken.
    int DrawToolUI(int code) override;

    void OnNewView(IBzlView *newView) override;
    void OnEndView() override;
    void UpdateInfoLineTool(int code) override;
    void ConstrainTool(POINT &start, POINT &previous, POINT &current) override;
    int MouseMoveOnIdle(POINT point) override;
    int OnPreExecute(int a, int b) override;
    void HideToolUI() override;
    void ShowToolUI() override;
    void OnDraw(HDC dc) override;
    // Runs the canvas's edit state: a sub-tool's set-up or a one-shot path command.
    void OnResetTool(IToolSettings *settings) override;

private:
    // ---- the host
    IBzlAppServices *services();
    IBzlView *activeView();
    IBzlDocument *document();
    IBzlCanvas *canvas();
    INudgeServices *nudgeServices();
    // The current path; the services make one when the canvas has none (null when they cannot).
    IBzlPath *GetEditPath();
    void setHostCursor(int number);
    void reportFatal(int line);
    void freeEditCopy();
    void freeTransformCopy();
    void destroyRecorder();

    // ---- units: path units are millionths of an inch, pixels the image's
    LONG toPathX(LONG pixels);
    LONG toPathY(LONG pixels);
    POINT toPath(POINT pixels);
    POINT toPixels(POINT units);
    // A path point as the view's logical point.
    POINT toLogical(POINT units);
    // MakeHitRect around a logical point, in path units.
    RECT hitRectInPath(POINT logical, int halfSize);
    RECT logicalRectToPath(RECT rect);
    bool withinTolerance(POINT a, POINT b, int tolerance); // Euclidean, inclusive

    // ---- dispatch
    void dispatchShape(int code, HDC dc, IBzlPath *path);
    void dispatchBezier(int code, HDC dc, IBzlPath *path);
    void dispatchFreehand(int code, HDC dc, IBzlPath *path);

    // ---- Shape
    int ShapeStartDrag(HDC dc, IBzlPath *path);
    void ShapeContinueDrag(HDC dc, IBzlPath *path);
    void ShapeEndDrag(HDC dc, IBzlPath *path);
    void ShapeDoubleClick(IBzlPath *path);
    int HitTestNodes(POINT logical); // host cursor 49 (node), 84 (segment) or -1
    void ApplyNodeEdit();
    void FinishLasso(IBzlPath *path);

    // ---- transforms and nudging
    RECT GetNodeSelectionBounds(IBzlPath *path);
    // Path-unit bounds widened by the services' margin in pixels.
    RECT widenedBounds(RECT bounds);
    // The nine handles of the bounds with the centre, as mapped logical points.
    void mappedHandlePoints(const RECT &bounds, POINT centre, POINT *points);
    void DrawTransformHandles(HDC dc);
    int HitTestTransformHandles();
    int TransformStart(IBzlPath *path);
    void TransformStep(HDC dc, IBzlPath *path);
    void TransformEnd(IBzlPath *path);
    HCURSOR stretchStep(IBzlPath *path);
    HCURSOR rotateStep(IBzlPath *path);
    HCURSOR centreStep();
    HCURSOR skewStep(IBzlPath *path);
    // Every sub-path through the matrix, in path units or (a rotation) in image pixels.
    void transformSubPaths(IBzlPath *path, const MATRIX &matrix, bool inPixels);
    int NudgeNodes(int down, int repeat, int code);

    // ---- edit states
    void deselectCurrentNode(IBzlPath *path);
    void resetEditMarks(IBzlPath *path);
    void takeSelectionCentre(IBzlPath *path);
    void showTransformHandles(IToolSettings *settings, int mode);
    void resetCursor(int hostCursor);

    // ---- Bezier and Freehand
    int AppendLassoPoint(HDC dc, LONG x, LONG y, int drawLine, int forLine);
    void BezierStart(HDC dc, IBzlPath *path);
    void BezierContinue(HDC dc, IBzlPath *path);
    void BezierEnd(HDC dc, IBzlPath *path);
    void FreehandStart(HDC dc, IBzlPath *path);
    void FreehandContinue(HDC dc, IBzlPath *path);
    void FreehandEnd(HDC dc, IBzlPath *path);
    int BezierHoverCursor(POINT logical); // 81, 82 or -1
    // The last sub-path that is not closed, or null.
    IBzlSubPath *currentOpenSubPath(IBzlPath *path);

    CBzlCom *com_ = nullptr; // the tool's own service lookup; null when it could not be made

    HWND viewWindow = nullptr;
    CRasterizerContext *viewContext = nullptr;
    CBzlEditObject *editCopy = nullptr;
    CBzlEditObject *transformCopy = nullptr;
    int nodeTolerance = 3;
    int segmentTolerance = 3;

    // Shape drag state
    int dragMode = 10; // 11: rubber-band selection
    POINT pressPoint = {0, 0};
    POINT pressLogical = {0, 0};
    int dragHit = 0;
    int dragStarted = 0;
    int closingNode = 0;
    int doubleClicked = 0;
    int modifierBit = 0;
    RECT rubber = {0, 0, 0, 0};
    RECT rubberDrawn = {0, 0, 0, 0};
    RECT redrawArea = {0, 0, 0, 0};

    // nudging
    int nudgeActive = 0;
    LONG nudgeDX = 0, nudgeDY = 0;

    // transforms
    int transformAction = 18;
    int rotateMode = 0;
    int handleIndex = 0;
    int centreMoved = 0;
    int transformActive = 0;
    POINT rotationCentre = {0, 0};
    RECT selectionBounds = {0, 0, 0, 0};
    POINT outline[4] = {};      // the path's bounds through the current step
    POINT pressOutline[4] = {}; // the path's bounds at the press
    POINT transformPress = {0, 0}, transformPressUnits = {0, 0};
    POINT transformCurrent = {0, 0}, transformCurrentUnits = {0, 0};
    POINT transformPrevious = {0, 0};
    MATRIX stepMatrix = {};
    MATRIX totalMatrix = {};
    double angle = 0, previousAngle = 0, stretchX = 1, stretchY = 1;

    // Bezier
    int bezierNodeKind = -1;
    int closingPath = 0;
    int endingPath = 0;
    int bezierSubPathOpen = 1;
    int addedNode = -1;     // the node the press added
    int pullingControl = 0; // the drag pulls the added node's control point
    POINT bezierPress = {0, 0};

    // Freehand
    CRV_FREEHANDINFO *freehandInfo = nullptr;
    POINT freehandStart = {-1, -1};
    POINT freehandStartLogical = {-1, -1};
    int freehandTolerance = 3;
    int freehandMoved = 0;
    int freehandRecording = 0;

    int elasticMode = 0;
    int subToolKind = 0;
    int resumeState = 0; // the state a delete leaves for a path that still has nodes
};
