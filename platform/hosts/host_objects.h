// The host's objects that the tools call: services, settings, the document with its canvas,
// path and view. Each records every call made into it and answers from the editor's state.
#pragma once

#include <memory>
#include <vector>

#include "hosts/app_services.h"
#include "hosts/bitmap_editor.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"

namespace tvx::hosts {

// The application and nudge services: one object for the process, serving the current editor.
class HostServices final : public IBzlAppServices, public INudgeServices, public IDataServices {
public:
    // HostServices has no data members of its own: what it answers from lies in the current
    // editor's state, which current_editor() gives as null when there is no editor. The
    // constructor and destructor are private, so callers cannot make or delete an instance and
    // share the one returned here.
    static HostServices &the();

    CBzlEditObject *NewEditObject() override;
    void FreeEditObject(CBzlEditObject *object) override;
    void UpdateTools() override;
    HCURSOR LoadToolCursor(int cursor) override;
    double ComputeRotateAngle(POINT centre, POINT reference, POINT pointer) override;
    void SetCentreMark(POINT centre) override;
    const HCURSOR *GetRotateCursors() override;
    void MapHandlePoint(POINT &point, const CRasterizerContext *context, int index) override;
    void DeviceToDocPoint(const CRasterizerContext *context, POINT &point, int precise) override;
    void DrawCentreMark(HWND window) override;
    void DrawHandles(int mode, const POINT *points, HWND window, HDC dc, int xorDraw) override;
    int HitTestHandles(const CRasterizerContext *context, int mode, const POINT *points,
                       POINT point, int *index) override;
    void GetHandlePoints(const RECT &bounds, POINT *points) override;
    void ComputeStretch(IBzlView *view, RECT &bounds, int handleIndex, POINT current, POINT anchor,
                        POINT centre, LONG width, LONG height, double *scaleX,
                        double *scaleY) override;
    void GetRotateReference(const RECT &bounds, int handleIndex, POINT *point) override;
    HCURSOR GetStretchCursor(int handleIndex) override;
    HCURSOR GetSkewCursor(int handleIndex) override;
    int SnapPointInDirection(IBzlView *view, POINT &point, int direction, int flag) override;
    void WidenRect(IBzlView *view, RECT &rect, int dx, int dy) override;
    IBzlPath *CreatePath(IBzlDocument *document, int flag) override;
    int AddNode(IBzlDocument *document, LONG x, LONG y, int startsSubPath, int after, int onNode,
                int flag) override;
    void NodeDoubleClickCommand(IBzlDocument *document, int flag) override;
    void MoveNodes(IBzlDocument *document, LONG dx, LONG dy, int elastic, CRV_DRAWINGINFO *info,
                   int closingNode, int flag) override;
    void MaskToPath(IBzlDocument *document, int flag) override;
    void PathToMask(IBzlDocument *document, int flag) override;
    int ClearPathCommand(IBzlDocument *document, int flag) override;
    void AddNodesCommand(IBzlDocument *document, int flag) override;
    void DeleteNodesCommand(IBzlDocument *document, int flag) override;
    void ApplySmoothingCommand(IBzlDocument *document, int value, int flag) override;
    void JoinNodesCommand(IBzlDocument *document, int flag) override;
    void BreakNodesCommand(IBzlDocument *document, int flag) override;
    void SmoothPath(IBzlDocument *document, CRV_DRAWINGINFO *info, double amount,
                    int flag) override;
    void ToLineCommand(IBzlDocument *document, int flag) override;
    void ToCurveCommand(IBzlDocument *document, int flag) override;
    void CuspCommand(IBzlDocument *document, int flag) override;
    void SmoothCommand(IBzlDocument *document, int flag) override;
    void SymmetricalCommand(IBzlDocument *document, int flag) override;
    void ReversePathCommand(IBzlDocument *document, int flag) override;
    void StrokePathCommand(IBzlDocument *document, int flag) override;
    void ServicePathCommand(IBzlDocument *document, int value, int flag) override;
    void FitPathCommand(IBzlDocument *document, int flag) override;
    void ApplyEditObject(IBzlDocument *document, int value, CBzlEditObject *object,
                         int flag) override;
    void OpenPathDocker(IBzlDocument *document, int flag) override;
    int CreateFreehandPath(IBzlDocument *document, CRV_DRAWINGINFO *info,
                           CRV_FREEHANDINFO *freehand, double smoothness, int tolerance,
                           int closing, int flag) override;
    void PreviewSmoothing(IBzlView *view, double amount, int stage) override;
    void SetStatusHint(int stringId) override;
    void MakeHitRect(LONG x, LONG y, RECT &rect, int halfSize) override;
    void SetDrawingDC(CRV_DRAWINGINFO *info, HDC dc) override;
    int GetPaletteFlags() override;
    LONG_PTR GetPaletteHandle() override;
    void SelectTool(int command, ITool *tool) override;
    ITool *GetToolState() override;
    int IsToolSwitchLocked() override;

    void SetToolInteraction(IBzlView *view, int done) override;
    void ConstrainPoint(POINT &point, POINT start) override;
    int DetectMousePos(POINT point) override;
    void MakeRubberRect(POINT a, POINT b, RECT &rect) override;
    void ShowFeedback(const BzlFeedback *feedback) override;
    void GetHandleRect(POINT handle, RECT &rect) override;
    void ResetToolState() override;
    void ClearStatusHint() override;
    HCURSOR GetRotateCursor() override;
    void OffsetPoints(POINT *points, int count, LONG dx, LONG dy) override;
    void AdjustViewPoint(IBzlView *view, POINT &point) override;
    void NudgeWithSnap(IBzlDocument *document, IBzlView *view, int vertical, LONG dx, LONG dy,
                       int flag) override;
    void SelectObject(IBzlDocument *document, void *object, int a, int b, int c, int selectOption,
                      int d, int flag) override;
    void PickRectangle(IBzlDocument *document, const RECT &rect, int a, int b, int scrolled,
                       int flag) override;
    int GuidelineEnterCommand(IBzlDocument *document, IBzlView *view, int flag) override;
    void GuidelineCommand(IBzlDocument *document, IBzlView *view, int flag) override;
    int IsActualSize(const CRasterizerContext *context) override;
    RIMAGE *CreateImageLike(const RIMAGE *like, LONG width, LONG height) override;
    // The editor's liveBlocks counts blocks from here that FreeBlock has not yet taken back. A
    // block released by another route would stay in that count, so the two calls belong in pairs.
    void *AllocBlock(DWORD size) override;
    void FreeBlock(void *block) override;
    double ComputeSkewAngle(const POINT *handles, int handleIndex, POINT current) override;
    void MoveFloatingObject(IBzlCanvas *canvas, LONG dx, LONG dy) override;
    void EndFloatingEdit(void *handle, void *again) override;
    HWND GetMainWindow() override;
    void RecordFloatMove(int moved) override;
    void ObjectCommand(IBzlDocument *document, int flag) override;
    void DocumentCommand(IBzlDocument *document, int flag) override;
    COleDropSource *CreateDropSource(IBzlView *view) override;
    void ReleaseDropSource(COleDropSource *source) override;
    COleDataSource *CreateDataSource(IBzlDocument *document, RIMAGE *image, POINT offset, SIZE size,
                                     int a, int b, int c) override;
    void ReleaseDataSource(COleDataSource *source) override;
    void FinishFloatingDrop(IBzlDocument *document, int flag) override;
    void FinishMaskDrop(IBzlDocument *document, IBzlView *view, int flag) override;
    void SetColor(int which, const CLR_COLORSPEC &colour) override;
    void SetFillColor(const CLR_COLORSPEC &colour) override;
    int AverageImageColor(const RIMAGE *image, const RECT &rect, _tag_RS *rs, CLR_COLORSPEC *colour,
                          int a, int b) override;

    int GetNudgeStep() override;
    int GetSuperNudgeFactor() override;
    int GetMaskThreshold() override;
    void SetPathColor(const DWORD *colour) override;
    void GetPathColor(DWORD *colour) override;

    void Refresh(int what) override;
    void RefreshSelection() override;

private:
    HostServices() = default;
    ~HostServices() = default;
};

// Answers the tools' questions about their options from a SettingsState that it does not own. The
// state must outlive this object; BitmapEditor::Private ensures it by declaring settings before
// settingsObject, so the state is built first and destroyed last.
class HostSettings final : public IToolSettings {
public:
    explicit HostSettings(SettingsState &state) : state_(state) {}

    int GetToolCommand() override;
    int GetCurveSmoothness() override;
    // The preview goes into a field of its own, so GetCurveSmoothness keeps answering the
    // unchanged setting while a preview is running.
    void SetCurveSmoothnessPreview(int value) override;
    int GetFreehandSmoothness() override;
    void SetFreehandSmoothness(int value) override;
    int GetElasticMode() override;
    void SetElasticMode(int elastic) override;
    int GetSmoothingValue() override;
    void SetPathEditable(int editable) override;
    int GetTransformKind() override;
    void SetTransformKind(int kind) override;
    int GetSelectOption() override;
    void SetSelectOption(int option) override;
    int GetSelectOption2() override;
    void SetSelectOption2(int option) override;
    int GetPickKind() override;
    void SetPickKind(int kind) override;
    void SetRollupPosition(int x, int y) override;
    void SetRollupScale(int percentX, int percentY) override;
    // The one setter here with a result: it answers 1 unless a script gives another value, and it
    // stores the numbers in both cases.
    int SetRollupAngles(int rotation, int skewX, int skewY, int flags) override;
    int GetSampleMode() override;
    void SetSampleMode(int mode) override;
    void SetCursorShape(int shape) override;
    void SetCursorSize(int size) override;
    void SetCursorSize2(int size) override;
    void SetCursorPercent(int percent) override;
    int IsContextMenuEnabled() override;

private:
    // A reference, not a copy: a change made directly in the editor's SettingsState shows in the
    // next getter call.
    SettingsState &state_;
};

class HostPath;

// A handle to one sub-path, made of the path object and an index. It owns no nodes. HostPath keeps
// these handles in subPaths_, so a pointer to one must not be used after its HostPath is gone.
class HostSubPath final : public IBzlSubPath {
public:
    HostSubPath(HostPath &path, int index) : path_(path), index_(index) {}

    POINT *GetPoints() override;
    NODETYPE *GetTypes() override;
    int GetCount() override;
    int GetFirstIndex() override;
    int IsClosed() override;
    void Transform(const MATRIX *matrix) override;
    void SetClosed(int closed) override;
    void CloseOnFirstNode(int close) override;
    IBzlSubPath *GetNext() override;

private:
    HostPath &path_;
    // Position of the sub-path within its path. It is fixed at construction, so a handle stands
    // for a place in the order and does not follow a sub-path that moves to another place.
    int index_;
};

// The node-editing side of a HostPath. It is a member of the path it refers to, so it lives
// exactly as long as that path and there is one for each HostPath.
class HostNodeData final : public IBzlNodeData {
public:
    explicit HostNodeData(HostPath &path) : path_(path) {}

    POINT *GetPoints() override;
    NODETYPE *GetTypes() override;
    int GetCount() override;
    void SetControlIndex(int index) override;
    int MakeCurve(int index) override;
    void SetSegmentIndex(int index) override;
    void SetSegmentValue(double value) override;
    void DeselectNode(int index) override;
    void SetElastic(int elastic) override;
    void EndDrag() override;
    int AcceptNode() override;
    void ShowClosed(CRV_DRAWINGINFO *info, IBzlSubPath *subPath, int closed) override;
    void ShowNode(CRV_DRAWINGINFO *info) override;
    void RedrawSubPath(CRV_DRAWINGINFO *info) override;
    void Initialise(CRV_DRAWINGINFO *info) override;
    void DrawControls(CRV_DRAWINGINFO *info, int kind, int subPath, int node) override;
    void UpdateNode(CRV_DRAWINGINFO *info) override;
    int DropCurrentNode() override;
    void EndSubPath(int closed) override;

private:
    HostPath &path_;
};

// The segment-dragging side of a HostPath, held by value in the path like HostNodeData. Both refer
// back to the same path object and so work on the same PathState.
class HostDragRecord final : public IBzlDragRecord {
public:
    explicit HostDragRecord(HostPath &path) : path_(path) {}

    int IsActive() override;
    void SetActive(int active) override;
    int GetIndex() override;
    int GetNodeIndex() override;
    double GetValue() override;
    int GetOpenEnds(int *node, int *otherEnd) override;
    void Draw(CRV_DRAWINGINFO *info, int index, double value) override;
    void SetDrawingInfo(CRV_DRAWINGINFO *info) override;

private:
    HostPath &path_;
};

// The path interface that the tools see. The nodes lie in the canvas state's path, which may be
// missing, while this object exists as long as its HostCanvas. HostCanvas::GetPath therefore hands
// it out only while a path is there, and the node data, drag record and sub-path objects all come
// from here.
class HostPath final : public IBzlPath {
public:
    // The two helpers receive *this before the path object is fully built. That works because
    // their constructors only bind a reference; they must not call into the path there.
    HostPath(CanvasState &canvas, double dpi)
        : canvas_(canvas), dpi_(dpi), nodeData_(*this), dragRecord_(*this) {}

    IBzlSubPath *GetFirstSubPath() override;
    int GetNodeCount() override;
    int HasSelection() override;
    void ClearHitNode(int flag) override;
    int GetHitNode() override;
    void SetContinueMark(int mark) override;
    int GetCurrentNode() override;
    void SetCurrentNode(int index) override;
    int GetCurrentSubPath() override;
    void SetCurrentSubPath(int index) override;
    int GetEndPending() override;
    void SetEndPending(int pending) override;
    int GetDragPending() override;
    void SetDragPending(int pending) override;
    void SelectNodesInRect(const RECT &rect) override;
    void DropSelection(CRV_DRAWINGINFO *info, int flag) override;
    void SelectNodesInLasso(CRV_FREEHANDINFO *lasso, CRV_DRAWINGINFO *info) override;
    IBzlNodeData *GetNodeData() override;
    IBzlDragRecord *GetDragRecord() override;
    void StartSubPath() override;
    void BeginMove(int elastic) override;
    void EndMove() override;
    void MoveSelection(CRV_DRAWINGINFO *info, LONG dx, LONG dy) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    int HasSelectedNodes() override;
    int HitTest(CRV_DRAWINGINFO *info, int addToSelection, int controlsOnly, int *selectionChanged,
                POINT press, POINT device, const RECT &nodeRect, const RECT &segmentRect) override;
    void Redraw() override;
    int GetBounds(RECT &bounds, int selectedOnly) override;
    int IsEditable() override;
    int CountRotatableNodes() override;
    int CanAddNodes() override;
    int CanDeleteNodes() override;
    int CanJoinNodes() override;
    int CanBreakNodes() override;
    int CanMakeLines() override;
    int CanMakeCurves() override;
    int CanMakeCusps() override;
    int CanMakeSmooth() override;
    int CanMakeSymmetrical() override;
    int CanSmoothPath() override;
    int CanMoveElastically() override;

    // Dereferences the canvas's path without a test, so the canvas must have a path when this is
    // called. Code that comes through HostCanvas::pathObject(), which ignores whether there is a
    // path, has to check the state first.
    PathState &path() { return *canvas_.path; }
    // The resolution was copied when the canvas was built, so a later change elsewhere would not
    // reach the conversions between path units and pixels.
    double dpi() const { return dpi_; }
    // The object of sub-path `index` (made on first use), or null past the last.
    IBzlSubPath *subPath(int index);

private:
    // Shared with the HostCanvas that holds this path. Replacing or clearing the path in that
    // state takes effect here at once, as nothing of it is cached in this member.
    CanvasState &canvas_;
    double dpi_;
    HostNodeData nodeData_;
    HostDragRecord dragRecord_;
    // Sub-path objects by index. They are held by pointer so that growing the vector does not move
    // objects whose addresses were already given out.
    std::vector<std::unique_ptr<HostSubPath>> subPaths_;
};

// What the services do to a path's nodes, shared by the path's own calls.
// Moves what the press took hold of by (dx, dy) from the move's base (taken now when missing).
void move_grabbed(PathState &path, LONG dx, LONG dy);
// Sets the closing flag of a sub-path's last node; with dropLast the last node (and the control
// points before it) goes first, as the closing segment takes its place.
void close_sub_path(PathState &path, int subPath, bool dropLast);
// The sub-path nodes without a place go to: the one being built, else the last open one; -1.
int building_sub_path(const PathState &path);
// Path units (millionths of an inch) of image pixels at a resolution, and back; a resolution
// of 0 or less gives 0.
double pixels_of(LONG units, double dpi);
// At 96 pixels per inch, 48 pixels are half an inch and give 500000 units, and 500000 units give
// 48 pixels again. A 32-bit LONG of these units reaches about 2147 inches, which bounds the
// distances that can be expressed.
LONG units_of(double pixels, double dpi);

// Declared ahead because the classes refer to each other: HostCanvas keeps a reference to its
// document, while HostDocument holds a HostCanvas by value and so needs the full canvas class
// first.
class HostDocument;

// The canvas's mask object, from the canvas's state.
class HostMaskObject final : public IBzlMaskObject {
public:
    // Keeps no copy of the mask or its origin. The same object therefore stays right when a
    // transform replaces the mask image.
    explicit HostMaskObject(CanvasState &state) : state_(state) {}
    POINT GetOrigin() override;
    int GetKind() override;

private:
    CanvasState &state_;
};

// An object of the canvas's list by its index, its sub-object (sub), or for index -1 the
// stand-in current object that only has a state.
class HostObject final : public IBzlObject {
public:
    explicit HostObject(CanvasState &state, int index = -1, bool sub = false)
        : state_(state), index_(index), sub_(sub) {}
    int GetState() override;
    int IsSelected() override;
    int GetKind() override;
    int IsVisible() override;
    POINT GetOrigin() override;
    void GetRect(RECT &rect) override;
    // The image stays the property of the canvas state, so the caller must not destroy it.
    // GetContentMask returns the same image under the same rule.
    RIMAGE *GetObjectMask(int flag) override;
    RIMAGE *GetContentMask(int flag) override;
    IBzlObject *GetSubObject() override;
    const RIMAGE *GetImageDescription(int kind, LONG width, LONG height) override;

    int index() const { return index_; }

private:
    // Looks the entry up again for each call instead of keeping a pointer, since the list of
    // objects is a container whose entries may move or go. Callers must handle null.
    ObjectState *object();
    CanvasState &state_;
    int index_;
    bool sub_;
    // Made when first asked for and then kept, so repeated calls to GetSubObject give the same
    // address.
    std::unique_ptr<HostObject> subObject_;
};

// The tools' way to the image, the path, the mask and the objects of one document. It keeps little
// itself: CanvasState holds the data, HostDocument the image, and the members here are the
// interface objects handed out over them. Scripts can replace many of the answers, and in several
// calls a scripted zero stands for a refusal.
class HostCanvas final : public IBzlCanvas {
public:
    // Reads document.dpi() at once to build the path object, so the document's resolution must be
    // set before its canvas is constructed.
    HostCanvas(HostDocument &document, CanvasState &state);

    double GetXPixelsPerInch() override;
    double GetYPixelsPerInch() override;
    int GetNudgeX() override;
    int GetNudgeY() override;
    void Refresh() override;
    IBzlPath *GetPath() override;
    int GetServiceValue() override;
    int GetEditState() override;
    void SetEditState(int state) override;
    int HasMask() override;
    void RedrawPath(IBzlPath *path, HDC dc, const CRasterizerContext *context,
                    const RECT *area) override;
    void SetEditing(int editing) override;
    int IsLocked() override;
    IBzlObject *CurrentObject() override;
    IBzlObject *GetFloater() override;
    void MoveObjects(LONG dx, LONG dy, int a, int flags, int b) override;
    // Returns 1 when a selected object with a mask was found, else 0 with an empty rectangle. Like
    // other rectangles here it includes its edge pixels, and top is the larger y.
    int GetSelectionBounds(RECT &rect, int flag) override;
    IBzlObject *ObjectAt(int index) override;
    IBzlObject *ObjectUnder(POINT image, int a, int b) override;
    // depth is read and written. The caller keeps it between clicks at one point to walk down
    // through overlapping objects, and starts with 0 to get the topmost.
    IBzlObject *ObjectBelow(POINT image, int a, int b, int *depth) override;
    IBzlObject *ActiveObject() override;
    int IsSelectionFloating() override;
    void *BeginObjectFloat() override;
    int PrepareObjectFloat() override;
    void EndObjectFloat() override;
    int CanApplyObjects() override;
    // Returns a new image that the canvas does not keep, so the caller has to destroy it. The same
    // goes for CopyMaskedPixels, GetFloatingImage and CopySelectionImage.
    RIMAGE *GetSelectionImage(int a, int b, const RECT &rect) override;
    int TransformObjects(const MATRIX *matrix, int flags, void *undo) override;
    int MapObjectCorners(const RECT &start, const POINT *corners, int a, int b,
                         void *undo) override;
    void CommitObjectMove(LONG dx, LONG dy, int a, int copy, const RECT &bounds,
                          int scrolled) override;
    int ApplyObjectMatrix(int a, int b, const MATRIX *matrix, int c) override;
    int ApplyObjectCorners(const POINT *corners, int a, int b, const RECT &bounds) override;
    int MoveFloater(int a, LONG dx, LONG dy, int b, int flags) override;
    void StepSelectionForward() override;
    void StepSelectionBack() override;
    void ResetFeedback(int flags) override;
    void DeselectAll() override;
    RIMAGE *CopyMaskedPixels(RECT &rect) override;
    RIMAGE *GetFloatingImage(RECT &rect) override;
    RIMAGE *CopySelectionImage(int a, RECT &rect) override;
    int GetCanvasMode() override;
    int GetImageType() override;
    int GetImageKind(int which) override;
    LONG GetExtentX() override;
    LONG GetExtentY() override;
    int SampleColor(CLR_COLORSPEC &colour, int *index, LONG x, LONG y, int mode, int a,
                    int b) override;
    // Copies whole rectangles only: it refuses one that leaves the document's image instead of
    // clipping it. A result of 0 can still leave some rows written in the target.
    int CopyPixels(RIMAGE *target, LONG x, LONG y, const RECT &rect, int a, int flags) override;

    // The object of an index of the list (made on first use), or null.
    HostObject *objectAt(int index);
    // Lends the canvas's own image. The pointer goes stale when TransformMask succeeds, because
    // that call destroys the old mask and puts a new one in its place.
    RIMAGE *GetMask() override;
    IBzlMaskObject *GetMaskObject() override;
    void GetMaskRect(RECT &rect) override;
    int IsMaskFloating() override;
    // Starts a float, which TransformMask then uses as its source until EndMaskFloat drops it. The
    // result is null when there is no mask, when a script refuses or when the copy cannot be made.
    void *BeginMaskFloat(const CRasterizerContext *context) override;
    int PrepareMaskFloat(const CRasterizerContext *context) override;
    void EndMaskFloat() override;
    int CanApplyMask(const CRasterizerContext *context) override;
    void StartMaskApply(const CRasterizerContext *context, void *handle) override;
    int MoveMask(LONG dx, LONG dy) override;
    // Replaces the mask image and its origin. During a float the matrix is applied to the saved
    // mask, so each call passes the whole transform so far and not a further step.
    int TransformMask(const MATRIX *matrix, int flags, void *undo) override;
    int MapMaskCorners(const RECT &start, const POINT *corners, int a, int b, void *undo) override;
    void CommitMaskMove(LONG dx, LONG dy, int a, int copy, const RECT &bounds,
                        int scrolled) override;
    int ApplyMaskMatrix(LONG dx, LONG dy, const MATRIX *matrix, int a) override;
    int ApplyMaskCorners(const POINT *corners, int a, int b, const RECT &bounds) override;
    void InvalidateImageArea(const RECT &rect) override;
    void UpdateNow(int flags) override;
    void Redraw(const RECT *rect, int flags, int c) override;
    void *GetUndoContext(int id) override;
    int RefreshAfterTransform() override;

    // The path object, whether or not the canvas has a path now.
    HostPath &pathObject() { return path_; }

private:
    // The canvas is a member of this document, so the reference holds for the canvas's whole life.
    // It is used for the image and the resolution.
    HostDocument &document_;
    CanvasState &state_;
    HostPath path_;
    HostObject object_{state_};
    HostMaskObject maskObject_{state_};
    // Wrappers parallel to the state's object list: the one at position i has index i. It is
    // filled on demand and may be shorter than the list.
    std::vector<std::unique_ptr<HostObject>> objects_;
};

// A guideline of the document's list, by its position in the list.
class HostGuideline final : public IBzlGuideline {
public:
    // position must not be negative: line() tests only the upper end. HostGuidelineList::GetAt
    // rejects negative positions before it makes one of these.
    HostGuideline(GuidelineListState &list, int position) : list_(list), position_(position) {}
    POINT GetPosition() override;
    int IsHorizontal() override;
    int IsSelected() override;
    void SetSelected(int selected) override;

private:
    // The entry at this position now, or null when the list has become shorter since the guideline
    // was handed out.
    GuidelineState *line();
    GuidelineListState &list_;
    int position_;
};

// Gives access to the document's guidelines by position. The wrappers in lines_ are owned here and
// stay valid as long as the document, even when the lines they stand for are gone.
class HostGuidelineList final : public IBzlGuidelineList {
public:
    explicit HostGuidelineList(GuidelineListState &state) : state_(state) {}
    int GuidelinesActive() override;
    int GetCount() override;
    IBzlGuideline *GetAt(int position) override;

private:
    GuidelineListState &state_;
    std::vector<std::unique_ptr<HostGuideline>> lines_; // made on first use, by position
};

// A document: one raster image (owned) with its canvas.
class HostDocument final : public IBzlDocument {
public:
    // Takes over the image, and keeps a reference to busy instead of its value, so the caller's
    // variable must live as long as the document.
    HostDocument(RIMAGE *image, double dpi, int &busy);
    ~HostDocument();

    int IsBusy() override;
    double GetXResolution() override;
    double GetYResolution() override;
    IBzlCanvas *GetCanvas() override;
    void Refresh(int redraw) override;
    void SetTransformCentre(POINT centre) override;
    POINT GetTransformCentre() override;
    void GetDocRect(RECT &rect) override;
    IBzlGuidelineList *GetGuidelines() override;
    void OpenHorizontalGuidelineDialog(int position) override;
    void OpenVerticalGuidelineDialog(int position) override;
    void SetDragMode(int dragging) override;
    void AttachDataSource(COleDataSource *source) override;
    void DragBegins() override;
    void DragEnded() override;

    // Lends the image; the document remains its owner and the caller must not destroy it.
    RIMAGE *image() const { return image_; }
    GuidelineListState &guidelines() { return guidelines_; }
    POINT transformCentre() const { return transformCentre_; }
    // The view is made from an existing document, so the document can learn of it only afterwards.
    // The pointer is not owned.
    void setView(IBzlView *view) { view_ = view; }
    double dpi() const { return dpi_; }
    CanvasState &state() { return state_; }
    HostCanvas &canvasObject() { return canvas_; }

private:
    RIMAGE *image_;
    double dpi_;
    int &busy_;
    // Must stay declared before canvas_, and dpi_ before both. Members are built in this order,
    // and the canvas's constructor reads the resolution and binds references to this state.
    CanvasState state_;
    HostCanvas canvas_;
    // Declared before guidelineList_, which is bound to it in the next initializer.
    GuidelineListState guidelines_;
    HostGuidelineList guidelineList_{guidelines_};
    POINT transformCentre_ = {0, 0};
    IBzlView *view_ = nullptr; // the view that shows the document
};

// The view of the document: a window, and the mapping between view points and image pixels.
class HostView final : public IBzlView {
public:
    // Keeps a reference to the document, which must outlive the view. In BitmapEditor::Private the
    // document is declared first, so the view is destroyed before it.
    explicit HostView(HostDocument &document);
    ~HostView();

    int GetDocumentUnits() override;
    CRasterizerContext *GetConversionContext() override;
    IBzlDocument *GetDocument() override;
    void InvalidateArea(const RECT *rect, BOOL erase) override;
    int ShowsGuidelines() override;
    void GuidelineSelected(IBzlGuideline *guideline) override;
    void GuidelinesChanged() override;
    void BeginGuidelineDrag(int position, POINT image) override;
    void MoveGuideline(int horizontal, POINT from, POINT to) override;
    void EndGuidelineDrag(int horizontal, POINT from, POINT to) override;
    HWND GetViewWindow() override;

    // A constructor cannot return a failure, so the maker of a view has to ask here whether there
    // is a window before using it.
    bool ok() const { return window_ != nullptr; }
    // Gives write access to the zoom and scroll position. The conversion context is worked out
    // from them separately, so call updateContext() after changing either, or points are still
    // converted with the old values.
    ViewState &state() { return state_; }
    // Recomputes the conversion context from the zoom and scroll position.
    void updateContext();
    // Dereferences context_ without a test, so it may be called only once the context has been
    // made.
    CRasterizerContext &context() { return *context_; }
    // The image pixel under a view point.
    POINT toImage(POINT viewPoint) const;

private:
    HostDocument &document_;
    ViewState state_;
    HWND window_ = nullptr;
    std::unique_ptr<CRasterizerContext> context_;
};

} // namespace tvx::hosts
