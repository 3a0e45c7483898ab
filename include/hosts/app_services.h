// The bitmap editor's application services (service number 100) and nudge services (104), in
// slot order. Slots that no plug-in calls are left out. Document commands take the document
// first and the host's command flag (7) last.
#pragma once

#include "win32/types.h"

class CRasterizerContext; // ovxrip
class ITool;
class IBzlView;
class IBzlDocument;
class IBzlPath;
class IBzlCanvas;
class COleDropSource;
class COleDataSource;
class CBzlEditObject;          // the host's record of a path's state before a change
struct CRV_DRAWINGINFO;        // ovxcrv
struct CLR_COLORSPEC;          // hosts/colour.h
struct _tag_RS;                // the host's rendering settings of a tool
struct CRV_FREEHANDINFO;       // ovxcrv
typedef struct _rimage RIMAGE; // ovxrip

// What a tool shows of its gesture on the host's status line (ShowFeedback). The tools fill the
// fields named here and leave the others 0.
struct BzlFeedback {
    int kind = 0; // 1 pointer moved, 2 angle, 3 shape, 6 end of a gesture, 7 move
    int reserved0 = 0;
    double value = 0;           // kind 2: the angle in degrees; kind 6 at a release: 1.0
    RECT first = {0, 0, 0, 0};  // kind 3: the bounds at the start, or empty
    BYTE reserved1[24] = {};    //
    LONG box[4] = {0, 0, 0, 0}; // kind 3: a box or two points; kind 7: start and current
    int flag = 0;               // 1 for kind 1, for kind 6 at a release and on a guideline
    int reserved2 = 0;
};

class TVX_EXPORT_CLASS IBzlAppServices {
public:
    // The interface has no data; its inline constructors only install it.
    IBzlAppServices();
    IBzlAppServices(const IBzlAppServices &other);
    IBzlAppServices &operator=(const IBzlAppServices &other);

    virtual CBzlEditObject *NewEditObject() = 0;             // 1
    virtual void FreeEditObject(CBzlEditObject *object) = 0; // 2
    virtual void UpdateTools() = 0;                          // 9: resets the current tool
    virtual HCURSOR LoadToolCursor(int cursor) = 0;          // 20
    virtual double ComputeRotateAngle(POINT centre, POINT reference, POINT pointer) = 0; // 30
    virtual void SetCentreMark(POINT centre) = 0;                                        // 37
    virtual void MapHandlePoint(POINT &point, const CRasterizerContext *context,
                                int index) = 0; // 38
    virtual void DeviceToDocPoint(const CRasterizerContext *context, POINT &point,
                                  int precise) = 0; // 39
    // 63: the rotate-and-skew cursors; the second word is the cursor of a rotation.
    virtual const HCURSOR *GetRotateCursors() = 0;
    virtual void DrawCentreMark(HWND window) = 0; // 64
    virtual void DrawHandles(int mode, const POINT *points, HWND window, HDC dc,
                             int xorDraw) = 0; // 65
    virtual int HitTestHandles(const CRasterizerContext *context, int mode, const POINT *points,
                               POINT point, int *index) = 0;             // 66
    virtual void GetHandlePoints(const RECT &bounds, POINT *points) = 0; // 67: nine points
    // 69: the factors of a stretch of `bounds` by the grabbed handle to `current`, and
    // `bounds` becomes the stretched box.
    virtual void ComputeStretch(IBzlView *view, RECT &bounds, int handleIndex, POINT current,
                                POINT anchor, POINT centre, LONG width, LONG height, double *scaleX,
                                double *scaleY) = 0;
    virtual void GetRotateReference(const RECT &bounds, int handleIndex, POINT *point) = 0; // 70
    virtual HCURSOR GetStretchCursor(int handleIndex) = 0;                                  // 72
    virtual HCURSOR GetSkewCursor(int handleIndex) = 0;                                     // 73
    virtual int SnapPointInDirection(IBzlView *view, POINT &point, int direction,
                                     int flag) = 0; // 78: nonzero when snapped
    virtual void WidenRect(IBzlView *view, RECT &rect, int dx, int dy) = 0; // 79
    virtual IBzlPath *CreatePath(IBzlDocument *document, int flag) = 0;     // 85
    virtual int AddNode(IBzlDocument *document, LONG x, LONG y, int startsSubPath, int after,
                        int onNode, int flag) = 0; // 86: the node's index
    virtual void NodeDoubleClickCommand(IBzlDocument *document, int flag) = 0; // 87
    virtual void MoveNodes(IBzlDocument *document, LONG dx, LONG dy, int elastic,
                           CRV_DRAWINGINFO *info, int closingNode, int flag) = 0; // 88
    virtual void MaskToPath(IBzlDocument *document, int flag) = 0;                // 89
    virtual void PathToMask(IBzlDocument *document, int flag) = 0;                // 90
    virtual int ClearPathCommand(IBzlDocument *document, int flag) = 0; // 91: nonzero when cleared
    virtual void AddNodesCommand(IBzlDocument *document, int flag) = 0; // 92
    virtual void DeleteNodesCommand(IBzlDocument *document, int flag) = 0;               // 93
    virtual void ApplySmoothingCommand(IBzlDocument *document, int value, int flag) = 0; // 94
    virtual void JoinNodesCommand(IBzlDocument *document, int flag) = 0;                 // 95
    virtual void BreakNodesCommand(IBzlDocument *document, int flag) = 0;                // 96
    virtual void SmoothPath(IBzlDocument *document, CRV_DRAWINGINFO *info, double amount,
                            int flag) = 0;                                            // 97
    virtual void ToLineCommand(IBzlDocument *document, int flag) = 0;                 // 98
    virtual void ToCurveCommand(IBzlDocument *document, int flag) = 0;                // 99
    virtual void CuspCommand(IBzlDocument *document, int flag) = 0;                   // 100
    virtual void SmoothCommand(IBzlDocument *document, int flag) = 0;                 // 101
    virtual void SymmetricalCommand(IBzlDocument *document, int flag) = 0;            // 102
    virtual void ReversePathCommand(IBzlDocument *document, int flag) = 0;            // 103
    virtual void StrokePathCommand(IBzlDocument *document, int flag) = 0;             // 104
    virtual void ServicePathCommand(IBzlDocument *document, int value, int flag) = 0; // 106
    virtual void FitPathCommand(IBzlDocument *document, int flag) = 0;                // 107
    virtual void ApplyEditObject(IBzlDocument *document, int value, CBzlEditObject *object,
                                 int flag) = 0;                        // 110
    virtual void OpenPathDocker(IBzlDocument *document, int flag) = 0; // 111
    virtual int CreateFreehandPath(IBzlDocument *document, CRV_DRAWINGINFO *info,
                                   CRV_FREEHANDINFO *freehand, double smoothness, int tolerance,
                                   int closing, int flag) = 0;                   // 112
    virtual void PreviewSmoothing(IBzlView *view, double amount, int stage) = 0; // 145
    virtual void SetStatusHint(int stringId) = 0;                                // 150
    virtual void MakeHitRect(LONG x, LONG y, RECT &rect, int halfSize) = 0;      // 163
    virtual void SetDrawingDC(CRV_DRAWINGINFO *info, HDC dc) = 0;                // 164
    virtual int GetPaletteFlags() = 0;                                           // 170
    virtual LONG_PTR GetPaletteHandle() = 0;                                     // 180
    // ---- the pick tools
    virtual void SetToolInteraction(IBzlView *view, int done) = 0; // 190: 0 at a press, 1 after
    virtual void ConstrainPoint(POINT &point, POINT start) = 0;    // 191: to the axes or diagonal
    virtual int DetectMousePos(POINT point) = 0; // 192: 2 inside the view, 0 outside
    virtual void MakeRubberRect(POINT a, POINT b, RECT &rect) = 0;             // 193
    virtual void ShowFeedback(const BzlFeedback *feedback) = 0;                // 194
    virtual void GetHandleRect(POINT handle, RECT &rect) = 0;                  // 195: view points
    virtual void ResetToolState() = 0;                                         // 196
    virtual void ClearStatusHint() = 0;                                        // 197
    virtual HCURSOR GetRotateCursor() = 0;                                     // 198
    virtual void OffsetPoints(POINT *points, int count, LONG dx, LONG dy) = 0; // 199
    virtual void AdjustViewPoint(IBzlView *view, POINT &point) = 0;            // 200
    // 201: moves the picked thing by (dx, dy) image pixels along the snap positions.
    virtual void NudgeWithSnap(IBzlDocument *document, IBzlView *view, int vertical, LONG dx,
                               LONG dy, int flag) = 0;
    virtual void SelectObject(IBzlDocument *document, void *object, int a, int b, int c,
                              int selectOption, int d, int flag) = 0; // 202
    // 203: picks what lies in the image rectangle.
    virtual void PickRectangle(IBzlDocument *document, const RECT &rect, int a, int b, int scrolled,
                               int flag) = 0;
    virtual int GuidelineEnterCommand(IBzlDocument *document, IBzlView *view,
                                      int flag) = 0; // 204: nonzero when it acted
    virtual void GuidelineCommand(IBzlDocument *document, IBzlView *view, int flag) = 0; // 205
    // 206: nonzero when the context shows the image at its own size.
    virtual int IsActualSize(const CRasterizerContext *context) = 0;
    // 207: a new image of the kind of `like`, width by height pixels, or null.
    virtual RIMAGE *CreateImageLike(const RIMAGE *like, LONG width, LONG height) = 0;
    virtual void *AllocBlock(DWORD size) = 0; // 208: null when there is no memory
    virtual void FreeBlock(void *block) = 0;  // 209
    // 210: the skew angle in degrees of a mid-edge handle dragged to an image point.
    virtual double ComputeSkewAngle(const POINT *handles, int handleIndex, POINT current) = 0;
    // 211: moves the canvas's floating object by image pixels.
    virtual void MoveFloatingObject(IBzlCanvas *canvas, LONG dx, LONG dy) = 0;
    virtual void EndFloatingEdit(void *handle, void *again) = 0;        // 212
    virtual HWND GetMainWindow() = 0;                                   // 213
    virtual void RecordFloatMove(int moved) = 0;                        // 214
    virtual void ObjectCommand(IBzlDocument *document, int flag) = 0;   // 215
    virtual void DocumentCommand(IBzlDocument *document, int flag) = 0; // 216
    // ---- drag and drop (217-222)
    virtual COleDropSource *CreateDropSource(IBzlView *view) = 0; // null on failure
    virtual void ReleaseDropSource(COleDropSource *source) = 0;
    // A data source that offers the image (it takes the image, also when it fails: null).
    virtual COleDataSource *CreateDataSource(IBzlDocument *document, RIMAGE *image, POINT offset,
                                             SIZE size, int a, int b, int c) = 0;
    virtual void ReleaseDataSource(COleDataSource *source) = 0;
    virtual void FinishFloatingDrop(IBzlDocument *document, int flag) = 0;
    virtual void FinishMaskDrop(IBzlDocument *document, IBzlView *view, int flag) = 0;
    // ---- colours (223-225)
    // Makes the colour the paint (which 1) or paper (0) colour.
    virtual void SetColor(int which, const CLR_COLORSPEC &colour) = 0;
    virtual void SetFillColor(const CLR_COLORSPEC &colour) = 0;
    // The average colour of the image's pixels in `rect` (a good ovxrip rectangle, cut to the
    // image), each channel rounded half up; nonzero when a colour was made.
    virtual int AverageImageColor(const RIMAGE *image, const RECT &rect, _tag_RS *rs,
                                  CLR_COLORSPEC *colour, int a, int b) = 0;
    virtual void SelectTool(int command, ITool *tool) = 0; // 237: the host owns the tool
    virtual ITool *GetToolState() = 0;                     // 238: the current tool
    virtual int IsToolSwitchLocked() = 0;                  // 239

protected:
    ~IBzlAppServices() = default;
};

// The data services (service number 103): the host's panels that show the document's data.
class IDataServices {
public:
    virtual void Refresh(int what) = 0;  // 1
    virtual void RefreshSelection() = 0; // 2

protected:
    ~IDataServices() = default;
};

// The nudge services; they also keep the path colour, three 32-bit words passed unchanged.
class INudgeServices {
public:
    virtual int GetNudgeStep() = 0;                     // 1: image pixels per arrow key
    virtual int GetSuperNudgeFactor() = 0;              // 3: steps per arrow key with Shift
    virtual int GetMaskThreshold() = 0;                 // 4: the grey level a mask pixel is on at
    virtual void SetPathColor(const DWORD *colour) = 0; // 26
    virtual void GetPathColor(DWORD *colour) = 0;       // 27

protected:
    ~INudgeServices() = default;
};
