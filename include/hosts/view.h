// The bitmap editor's view, document, canvas and path objects as the tools see them, in slot
// order. Slots that no plug-in calls are left out. The path is hosts/path.h.
#pragma once

#include "hosts/path.h"
#include "win32/types.h"

class CRasterizerContext; // ovxrip
class IBzlDocument;
class IBzlCanvas;
class COleDataSource;
struct CLR_COLORSPEC;
typedef struct _rimage RIMAGE;
struct tagMATRIX;
typedef tagMATRIX MATRIX;

// One of the document's guidelines: a position in millionths of an inch, an orientation and a
// selection state.
class IBzlGuideline {
public:
    virtual POINT GetPosition() = 0;
    virtual int IsHorizontal() = 0; // nonzero for a horizontal guideline
    virtual int IsSelected() = 0;
    virtual void SetSelected(int selected) = 0;

protected:
    ~IBzlGuideline() = default;
};

// The document's guidelines in order, walked by position 0 to GetCount() - 1.
class IBzlGuidelineList {
public:
    virtual int GuidelinesActive() = 0; // the list's own switch: snapping and the keys
    virtual int GetCount() = 0;
    virtual IBzlGuideline *GetAt(int position) = 0; // null outside the list

protected:
    ~IBzlGuidelineList() = default;
};

// The canvas's mask object: where its mask image lies in the image, and its kind.
class IBzlMaskObject {
public:
    virtual POINT GetOrigin() = 0; // image pixel of the mask image's bottom-left pixel
    virtual int GetKind() = 0;

protected:
    ~IBzlMaskObject() = default;
};

// An object of the canvas (or the floating selection, or a group's sub-object).
class IBzlObject {
public:
    virtual int GetState() = 0; // 0 for an object that a click may select
    virtual int IsSelected() = 0;
    virtual int GetKind() = 0; // 1, 2, 4, 8, 16 or 64
    virtual int IsVisible() = 0;
    virtual POINT GetOrigin() = 0;        // image pixel of its mask's bottom-left pixel
    virtual void GetRect(RECT &rect) = 0; // its mask's extent in image pixels
    virtual RIMAGE *GetObjectMask(int flag) = 0;
    virtual RIMAGE *GetContentMask(int flag) = 0;
    virtual IBzlObject *GetSubObject() = 0; // kind 4: null without one
    // An image of the object's kind that describes a new image of width by height pixels (the
    // object keeps it); null when there is none.
    virtual const RIMAGE *GetImageDescription(int kind, LONG width, LONG height) = 0;

protected:
    ~IBzlObject() = default;
};

// A view of a document (service number 101 gives the active one); it is also a window.
class IBzlView {
public:
    virtual int GetDocumentUnits() = 0;                             // 11
    virtual CRasterizerContext *GetConversionContext() = 0;         // 12: view <-> image points
    virtual IBzlDocument *GetDocument() = 0;                        // 22
    virtual void InvalidateArea(const RECT *rect, BOOL erase) = 0;  // 25: null is the whole view
    virtual int ShowsGuidelines() = 0;                              // 40
    virtual void GuidelineSelected(IBzlGuideline *guideline) = 0;   // 41: its selection changed
    virtual void GuidelinesChanged() = 0;                           // 42: the list's selection
    virtual void BeginGuidelineDrag(int position, POINT image) = 0; // 43
    // 44, 45: the guideline being dragged moves from one image point to another.
    virtual void MoveGuideline(int horizontal, POINT from, POINT to) = 0;
    virtual void EndGuidelineDrag(int horizontal, POINT from, POINT to) = 0;
    // The view's window.
    virtual HWND GetViewWindow() = 0;

protected:
    ~IBzlView() = default;
};

class IBzlDocument {
public:
    virtual int IsBusy() = 0;                          // 9
    virtual double GetXResolution() = 0;               // 14: pixels per inch
    virtual double GetYResolution() = 0;               // 15
    virtual IBzlCanvas *GetCanvas() = 0;               // 34
    virtual void Refresh(int redraw) = 0;              // 39
    virtual void SetTransformCentre(POINT centre) = 0; // 46: the rotation centre, image pixels
    virtual POINT GetTransformCentre() = 0;            // 47
    virtual void GetDocRect(RECT &rect) = 0;           // 48: the image in view points
    virtual IBzlGuidelineList *GetGuidelines() = 0;    // 50
    virtual void OpenHorizontalGuidelineDialog(int position) = 0; // 51
    virtual void OpenVerticalGuidelineDialog(int position) = 0;   // 52
    virtual void SetDragMode(int dragging) = 0;                   // 53
    virtual void AttachDataSource(COleDataSource *source) = 0;    // 54: null detaches
    virtual void DragBegins() = 0;                                // 55
    virtual void DragEnded() = 0;                                 // 56

protected:
    ~IBzlDocument() = default;
};

// The document's canvas: its image, its path and the tools' edit state.
class IBzlCanvas {
public:
    virtual double GetXPixelsPerInch() = 0;   // 5
    virtual double GetYPixelsPerInch() = 0;   // 6
    virtual int GetNudgeX() = 0;              // 7: nudge distance, millionths of an inch
    virtual int GetNudgeY() = 0;              // 8
    virtual void Refresh() = 0;               // 26
    virtual IBzlPath *GetPath() = 0;          // 28: null without a path
    virtual int GetServiceValue() = 0;        // 30: value handed to services slot 106
    virtual int GetEditState() = 0;           // 32
    virtual void SetEditState(int state) = 0; // 33
    virtual int HasMask() = 0;                // 61
    // 72: draws the path over the area (null: all of it) with the view's context.
    virtual void RedrawPath(IBzlPath *path, HDC dc, const CRasterizerContext *context,
                            const RECT *area) = 0;
    virtual void SetEditing(int editing) = 0; // 133
    virtual int IsLocked() = 0;               // 140: nonzero when nothing may move
    virtual IBzlObject *CurrentObject() = 0;  // 141: null without one
    virtual IBzlObject *GetFloater() = 0;     // 142: the floating selection, null without one
    // 143: moves the selected objects by image pixels.
    virtual void MoveObjects(LONG dx, LONG dy, int a, int flags, int b) = 0;
    // ---- the selection mask (150-169); image pixels, rectangles with top the larger y
    virtual RIMAGE *GetMask() = 0; // the soft (grey) mask image, null without a mask
    virtual IBzlMaskObject *GetMaskObject() = 0;
    virtual void GetMaskRect(RECT &rect) = 0; // the mask's on pixels; empty without any
    virtual int IsMaskFloating() = 0;
    virtual void *BeginMaskFloat(const CRasterizerContext *context) = 0; // the float's handle
    virtual int PrepareMaskFloat(const CRasterizerContext *context) = 0;
    virtual void EndMaskFloat() = 0;
    virtual int CanApplyMask(const CRasterizerContext *context) = 0;
    virtual void StartMaskApply(const CRasterizerContext *context, void *handle) = 0;
    virtual int MoveMask(LONG dx, LONG dy) = 0;
    // The floating mask as the float began, through the matrix.
    virtual int TransformMask(const MATRIX *matrix, int flags, void *undo) = 0;
    virtual int MapMaskCorners(const RECT &start, const POINT *corners, int a, int b,
                               void *undo) = 0;
    virtual void CommitMaskMove(LONG dx, LONG dy, int a, int copy, const RECT &bounds,
                                int scrolled) = 0;
    virtual int ApplyMaskMatrix(LONG dx, LONG dy, const MATRIX *matrix, int a) = 0;
    virtual int ApplyMaskCorners(const POINT *corners, int a, int b, const RECT &bounds) = 0;
    virtual void InvalidateImageArea(const RECT &rect) = 0; // image pixels
    virtual void UpdateNow(int flags) = 0;
    virtual void Redraw(const RECT *rect, int flags, int c) = 0;
    virtual void *GetUndoContext(int id) = 0;
    virtual int RefreshAfterTransform() = 0; // nonzero when the canvas took the change
    // ---- objects (170-192)
    virtual int GetSelectionBounds(RECT &rect, int flag) = 0; // 0 without a selection
    virtual IBzlObject *ObjectAt(int index) = 0;              // null past the last
    virtual IBzlObject *ObjectUnder(POINT image, int a, int b) = 0;
    // The object `*depth` places below the top one under the point; *depth moves on.
    virtual IBzlObject *ObjectBelow(POINT image, int a, int b, int *depth) = 0;
    virtual IBzlObject *ActiveObject() = 0;
    virtual int IsSelectionFloating() = 0;
    virtual void *BeginObjectFloat() = 0;
    virtual int PrepareObjectFloat() = 0;
    virtual void EndObjectFloat() = 0;
    virtual int CanApplyObjects() = 0;
    // A new grey image of the selected objects' masks inside an image rectangle.
    virtual RIMAGE *GetSelectionImage(int a, int b, const RECT &rect) = 0;
    virtual int TransformObjects(const MATRIX *matrix, int flags, void *undo) = 0;
    virtual int MapObjectCorners(const RECT &start, const POINT *corners, int a, int b,
                                 void *undo) = 0;
    virtual void CommitObjectMove(LONG dx, LONG dy, int a, int copy, const RECT &bounds,
                                  int scrolled) = 0;
    virtual int ApplyObjectMatrix(int a, int b, const MATRIX *matrix, int c) = 0;
    virtual int ApplyObjectCorners(const POINT *corners, int a, int b, const RECT &bounds) = 0;
    virtual int MoveFloater(int a, LONG dx, LONG dy, int b, int flags) = 0;
    virtual void StepSelectionForward() = 0;
    virtual void StepSelectionBack() = 0;
    virtual void ResetFeedback(int flags) = 0;
    virtual void DeselectAll() = 0;
    // ---- copies for a drag: new images (the caller owns them) and their image rectangles
    virtual RIMAGE *CopyMaskedPixels(RECT &rect) = 0; // 193: the pixels the mask selects
    virtual RIMAGE *GetFloatingImage(RECT &rect) = 0; // 194: null without a floating selection
    virtual RIMAGE *CopySelectionImage(int a, RECT &rect) = 0; // 195: the selected objects
    // ---- the eyedropper's calls (200-207)
    virtual int GetCanvasMode() = 0;
    virtual int GetImageType() = 0;
    virtual int GetImageKind(int which) = 0;
    virtual LONG GetExtentX() = 0; // the image's width in pixels
    virtual LONG GetExtentY() = 0; // its height
    // The colour at image pixel (x, y): one pixel (mode 0 and 3) or the average of the 3 x 3
    // (1) or 5 x 5 (2) pixels around it that lie in the image, each channel rounded half up.
    // `index` receives the pixel's palette index (-1 without a palette). 0 (nothing written)
    // for a point outside the image or an image whose pixels the canvas cannot read.
    virtual int SampleColor(CLR_COLORSPEC &colour, int *index, LONG x, LONG y, int mode, int a,
                            int b) = 0;
    // Copies the image pixels of `rect` (a good ovxrip rectangle inside the image) into `target`
    // with the rectangle's bottom-left pixel at (x, y); nonzero when done.
    virtual int CopyPixels(RIMAGE *target, LONG x, LONG y, const RECT &rect, int a, int flags) = 0;

protected:
    ~IBzlCanvas() = default;
};
