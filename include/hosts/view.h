// The bitmap editor's view, document, canvas and path objects as the tools see them, in slot
// order. Slots that no plug-in calls are left out. The path is hosts/path.h.
#pragma once

#include "hosts/path.h"
#include "win32/types.h"

class CRasterizerContext; // ovxrip
class IBzlDocument;
class IBzlCanvas;

// A view of a document (service number 101 gives the active one); it is also a window.
class IBzlView {
public:
    virtual int GetDocumentUnits() = 0;                            // 11
    virtual CRasterizerContext *GetConversionContext() = 0;        // 12: view <-> image points
    virtual IBzlDocument *GetDocument() = 0;                       // 22
    virtual void InvalidateArea(const RECT *rect, BOOL erase) = 0; // 25: null is the whole view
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
    virtual void SetTransformCentre(POINT centre) = 0; // 46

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

protected:
    ~IBzlCanvas() = default;
};
