// CObjectPickwell: the pick tool of the document's objects and floating selection (the host's
// command 34501). A press selects (plain, Shift, Ctrl, Alt for the object below), a drag moves
// the selection (live when it starts quickly), and the handles transform it.
#pragma once

#include "pick_tool.h"

class IBzlObject;

class CObjectPickwell final : public CPickwell {
public:
    CObjectPickwell() = default;

    // ---- CTool
    int OnContextMenu(UINT flags, LONG position) override;
    int MouseMoveOnIdle(POINT point) override;
    void UpdateInfoLineTool(int code) override;
    void OnSelectionCopy() override;
    void OnSelectionMove() override;
    void OnSelectionCancel() override;
    void OnEndView() override;
    int OnPreExecute(int a, int b) override;
    void EndDrawTool() override;
    int IsOLEDraggable() override;
    int DoOLEDragDrop() override;

    // ---- the base's operations on the objects
    void OnStepSelection() override;
    int GetPickBounds(RECT *out) override;
    int HitTestPicked(LONG x, LONG y) override;
    int CanTransform() override;
    int BeginTransform() override;
    void EndTransform() override;
    void CancelPending() override;
    int CanApply() override;
    void ApplyBegin() override;
    void CommitMoveTo(bool copy) override;
    void MoveFloatingHook() override;
    int ApplyTransform() override;
    int ApplyMatrix() override;
    RIMAGE *GetGhostImage() override;
    void EnterAction() override;
    void MoveDragStep() override;
    tagE_PCKACTION HitTest(void **object) override;
    void SelectAction(tagE_PCKACTION pressAction, void *object) override;

    int quickDrag = 0;        // the first drag step came within 500 ms of the press
    int quickDragDecided = 0; // quickDrag is known for this gesture

private:
    // The mask that tells whether an object covers a pixel: its object mask for kinds 2, 4, 8
    // and 16, its content mask otherwise.
    static RIMAGE *coverMask(IBzlObject *object);
    static bool covers(IBzlObject *object, POINT image);
    // Kind 2 or 16, or a kind 4 whose sub-object is free: such an active object takes the press
    // on its own pixels.
    static bool takesPress(IBzlObject *object);
    // Takes back a live move: the floater or the objects by -liveOffset.
    void undoLiveMove(IBzlCanvas &c);
};
