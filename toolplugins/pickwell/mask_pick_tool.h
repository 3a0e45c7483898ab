// CMaskPickwell: the pick tool of the document's selection mask (the host's command 34509). It
// moves the mask with a ghost of its shape and transforms it through the base's gestures.
#pragma once

#include "pick_tool.h"

class CMaskPickwell final : public CPickwell {
public:
    CMaskPickwell();

    // ---- CTool
    int OnContextMenu(UINT flags, LONG position) override;
    void OnEndView() override;
    void UpdateInfoLineTool(int code) override;
    int MouseMoveOnIdle(POINT point) override;
    int OnPreExecute(int a, int b) override;
    void EndDrawTool() override;
    int IsOLEDraggable() override;
    int DoOLEDragDrop() override;

    // ---- the base's operations on the mask
    int GetPickBounds(RECT *out) override;
    int HitTestPicked(LONG x, LONG y) override;
    int CanTransform() override;
    int BeginTransform() override;
    void EndTransform() override;
    void CancelPending() override;
    int CanApply() override;
    void ApplyBegin() override;
    void CommitMoveTo(bool copy) override;
    int ApplyTransform() override;
    int ApplyMatrix() override;
    RIMAGE *GetGhostImage() override;
    void EnterAction() override;
    void MoveDragStep() override;
    tagE_PCKACTION HitTest(void **object) override;
    void DrawMoveFeedback(const RECT &rect) override;

private:
    // The canvas when the view has a document with a canvas holding a mask, else null.
    IBzlCanvas *maskCanvas();
    // A fresh ghost of the mask XOR-drawn with its left-bottom at a view rectangle's.
    void xorGhostAt(const RECT &viewRect);
};
