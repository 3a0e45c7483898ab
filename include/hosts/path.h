// The bitmap editor's path objects as the tools see them, in slot order (slots that no plug-in
// calls are left out): the path, its sub-paths, its node data, its drag record and the edit
// objects that keep a path's state before a change. Coordinates are millionths of an inch;
// node-type bytes are ovxrip's (ovxrip/rcontext.h).
#pragma once

#include "ovxrip/rcontext.h"
#include "tvxutl/matrix.h"
#include "win32/types.h"

struct CRV_DRAWINGINFO;  // ovxcrv
struct CRV_FREEHANDINFO; // ovxcrv
class IBzlPath;

// One sub-path: a run of the path's nodes from a move to the next move.
class IBzlSubPath {
public:
    virtual POINT *GetPoints() = 0;                   // 0: its first node's point; the rest follow
    virtual NODETYPE *GetTypes() = 0;                 // 2
    virtual int GetCount() = 0;                       // 4
    virtual int GetFirstIndex() = 0;                  // 6: its first node's index in the path
    virtual int IsClosed() = 0;                       // 8
    virtual void Transform(const MATRIX *matrix) = 0; // 20: every node's point
    virtual void SetClosed(int closed) = 0;           // 54: the closing flag of its last node
    // 58: closes it (nonzero) onto its first node: a last node that lies on the first is dropped.
    virtual void CloseOnFirstNode(int close) = 0;
    virtual IBzlSubPath *GetNext() = 0; // 60: null after the last

protected:
    ~IBzlSubPath() = default;
};

// The path's nodes as arrays, and the editing of the node being built.
class IBzlNodeData {
public:
    virtual POINT *GetPoints() = 0;              // 0
    virtual NODETYPE *GetTypes() = 0;            // 2
    virtual int GetCount() = 0;                  // 4
    virtual void SetControlIndex(int index) = 0; // 7
    // 8: turns node `index` (not a move) into the end of a cubic segment whose two control points
    // start on the segment's ends; the node's new index.
    virtual int MakeCurve(int index) = 0;
    virtual void SetSegmentIndex(int index) = 0;    // 11
    virtual void SetSegmentValue(double value) = 0; // 13
    virtual void DeselectNode(int index) = 0;       // 14
    virtual void SetElastic(int elastic) = 0;       // 18
    virtual void EndDrag() = 0;                     // 19
    virtual int AcceptNode() = 0;                   // 24: 0 when the new node is refused
    virtual void ShowClosed(CRV_DRAWINGINFO *info, IBzlSubPath *subPath, int closed) = 0;  // 25
    virtual void ShowNode(CRV_DRAWINGINFO *info) = 0;                                      // 27
    virtual void RedrawSubPath(CRV_DRAWINGINFO *info) = 0;                                 // 28
    virtual void Initialise(CRV_DRAWINGINFO *info) = 0;                                    // 30
    virtual void DrawControls(CRV_DRAWINGINFO *info, int kind, int subPath, int node) = 0; // 36
    virtual void UpdateNode(CRV_DRAWINGINFO *info) = 0;                                    // 37
    virtual int DropCurrentNode() = 0;       // 45: the path's new current node
    virtual void EndSubPath(int closed) = 0; // 54

protected:
    ~IBzlNodeData() = default;
};

// What the last press took hold of.
class IBzlDragRecord {
public:
    virtual int IsActive() = 0;             // 8
    virtual void SetActive(int active) = 0; // 9
    virtual int GetIndex() = 0;             // 10: the node or control point, -1 for none
    virtual int GetNodeIndex() = 0;         // 11: the node, -1 when a control point is held
    virtual double GetValue() = 0;          // 12: -1.0 unless a segment is held
    // 14: when the held node ends an open sub-path of more than one node, its index and the other
    // end's; 0 otherwise.
    virtual int GetOpenEnds(int *node, int *otherEnd) = 0;
    virtual void Draw(CRV_DRAWINGINFO *info, int index, double value) = 0; // 35
    virtual void SetDrawingInfo(CRV_DRAWINGINFO *info) = 0;                // 43

protected:
    ~IBzlDragRecord() = default;
};

class IBzlPath {
public:
    virtual IBzlSubPath *GetFirstSubPath() = 0;                      // 5: null without nodes
    virtual int GetNodeCount() = 0;                                  // 7
    virtual int HasSelection() = 0;                                  // 9
    virtual void ClearHitNode(int flag) = 0;                         // 10
    virtual int GetHitNode() = 0;                                    // 11: -1 for none
    virtual void SetContinueMark(int mark) = 0;                      // 12
    virtual int GetCurrentNode() = 0;                                // 13
    virtual void SetCurrentNode(int index) = 0;                      // 14
    virtual int GetCurrentSubPath() = 0;                             // 15: -1 without one
    virtual void SetCurrentSubPath(int index) = 0;                   // 16
    virtual int GetEndPending() = 0;                                 // 17
    virtual void SetEndPending(int pending) = 0;                     // 18
    virtual int GetDragPending() = 0;                                // 19
    virtual void SetDragPending(int pending) = 0;                    // 20
    virtual void SelectNodesInRect(const RECT &rect) = 0;            // 21
    virtual void DropSelection(CRV_DRAWINGINFO *info, int flag) = 0; // 22
    // 23: selects the nodes inside the recorder's polygon (image pixels), dropping the others.
    virtual void SelectNodesInLasso(CRV_FREEHANDINFO *lasso, CRV_DRAWINGINFO *info) = 0;
    virtual IBzlNodeData *GetNodeData() = 0;     // 25: null without nodes
    virtual IBzlDragRecord *GetDragRecord() = 0; // 26
    // 27: the next node starts a new sub-path, unless the continue mark says it goes on.
    virtual void StartSubPath() = 0;
    virtual void BeginMove(int elastic) = 0; // 28
    virtual void EndMove() = 0;              // 29
    // 30: moves what the press took hold of by (dx, dy) from where the move began.
    virtual void MoveSelection(CRV_DRAWINGINFO *info, LONG dx, LONG dy) = 0;
    virtual void BeginUpdate() = 0;     // 31: a change of the nodes follows
    virtual void EndUpdate() = 0;       // 32: the change is done
    virtual int HasSelectedNodes() = 0; // 33
    // 35: a press at `press`: a node in the node rectangle (selected alone, or added with
    // addToSelection) gives 1, a segment in the segment rectangle (its end nodes selected) 2,
    // nothing 0; *selectionChanged tells whether the selection changed.
    virtual int HitTest(CRV_DRAWINGINFO *info, int addToSelection, int controlsOnly,
                        int *selectionChanged, POINT press, POINT device, const RECT &nodeRect,
                        const RECT &segmentRect) = 0;
    virtual void Redraw() = 0;                                 // 39
    virtual int GetBounds(RECT &bounds, int selectedOnly) = 0; // 41: 0 for no nodes
    virtual int IsEditable() = 0;                              // 42
    virtual int CountRotatableNodes() = 0;                     // 44: selected nodes that turn
    // 46 to 56: whether a node command applies to the selection.
    virtual int CanAddNodes() = 0;        // 46
    virtual int CanDeleteNodes() = 0;     // 47
    virtual int CanJoinNodes() = 0;       // 48
    virtual int CanBreakNodes() = 0;      // 49
    virtual int CanMakeLines() = 0;       // 50
    virtual int CanMakeCurves() = 0;      // 51
    virtual int CanMakeCusps() = 0;       // 52
    virtual int CanMakeSmooth() = 0;      // 53
    virtual int CanMakeSymmetrical() = 0; // 54
    virtual int CanSmoothPath() = 0;      // 55
    virtual int CanMoveElastically() = 0; // 56

protected:
    ~IBzlPath() = default;
};

// A path's state before a change, made and freed by the services.
class CBzlEditObject {
public:
    virtual void TakeCopy(IBzlPath *path) = 0;  // 0
    virtual void RestoreTo(IBzlPath *path) = 0; // 1: puts the kept nodes back

protected:
    ~CBzlEditObject() = default;
};
