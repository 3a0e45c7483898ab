// CTintpick, the eyedropper: pressed or dragged on the image it samples the colour under the
// pointer (one pixel, or the host's 3 x 3 or 5 x 5 average, by the sample mode) and makes it the
// paint, paper or fill colour by the modifier keys; in rectangle mode it averages the dragged
// rectangle. It shows the colour under the resting pointer and sets it on request as paint or
// paper colour. Every member is exported under its name.
#pragma once

#include "hosts/colour.h"
#include "hosts/tool.h"

class CBzlCom;
class IBzlCanvas;
class IBzlView;

class TVX_EXPORT_CLASS CTintpick : public CTool {
public:
    CTintpick();
    ~CTintpick() override;

    // ---- ITool
    // The rectangle's XOR feedback in rectangle mode: 1 press, 2 release, 3 drag step, 15
    // cancel; 1 when the code was taken.
    int DrawToolUI(int code) override;
    // The colour under the pointer; in modes other than the rectangle it goes where the mode
    // flags send it at once, so it follows the pointer while the button is down.
    void StartDrawTool(POINT &point) override;
    void ContinueDrawTool(POINT &point) override;
    // The rectangle average at the release (rectangle mode and special canvases), else the
    // last colour sampled.
    void EndDrawTool() override;

    // ---- CTool, in the host's order
    // 0 while the context menu is switched off, else the base's answer.
    int OnContextMenu(UINT flags, LONG position) override;
    // Shows the pointer's feedback (kind 1) before the base's handling.
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnResetTool(IToolSettings *settings) override;
    void OnNewTool(IToolSettings *settings) override;
    void OnNewView(IBzlView *newView) override;
    // Erases a rectangle still being dragged and releases the capture.
    void OnEndView() override;
    // The colour under the resting pointer, and the eyedropper's hint.
    void UpdateInfoLineTool(int code) override;
    // Does nothing: the eyedropper takes the points as they come.
    void ConstrainTool(POINT &start, POINT &previous, POINT &current) override;
    // Erase and restore the rectangle being dragged.
    void HideToolUI() override;
    void ShowToolUI() override;
    // Make the colour under the resting pointer the paint or the paper colour.
    void SetPaintColor() override;
    void SetPaperColor() override;

    // ---- own operations
    // Sends sampleColor where the mode flags say: paper (8), fill (4 or 2), else paint.
    virtual void UpdateColor();
    // The colour at the current image point by the sample mode; nonzero when one was read.
    virtual int GetCurrentColor(CLR_COLORSPEC &colour);
    // Has the host average the image's pixels in `rect` into sampleColor.
    virtual void GetAverageColor(_rimage *image, RECT &rect);

    CLR_COLORSPEC sampleColor; // what a press, drag or rectangle sampled
    CLR_COLORSPEC hoverColor;  // what lies under the resting pointer
    int sampleIndex = -1;      // the colour query's palette index
    int rectCancelled = 0;     // the current drag's rectangle was cancelled (code 15)
    int colorValid = 0;        // the last colour query succeeded (the sampled colour)
    int hoverValid = 0;        // the last hover query succeeded (the hover colour)
    CBzlCom *com = nullptr;    // made by the constructor (null when that failed)
    int contextMenuOff = 0;    // the settings switched the tool's context menu off
};

// The canvas of the view's document; null without a view, document or canvas.
IBzlCanvas *TintpickCanvasOf(IBzlView *view);
