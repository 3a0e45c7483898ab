// The host's path: its nodes, sub-paths, selection and the node being built, as the path, its
// sub-paths, its node data and its drag record answer the tools. Hit tests go through ovxcrv.
#include <algorithm>
#include <cmath>

#include "call_record.h"
#include "host_objects.h"
#include "ovxcrv/ovxcrv.h"
#include "tvxplat/rounding.h"

namespace tvx::hosts {

namespace {

// Compares only the kind bits of the type, so other bits such as RIP_NODE_CLOSED do not affect the
// answer.
bool is_control(BYTE type) {
    return RIP_NODE_KIND(type) == RIP_NODE_CONTROL;
}

// The on-curve node before `node` in its sub-path, -1 at its start.
int previous_node(const PathState &path, int node) {
    for (int i = node - 1; i >= 0; --i) {
        // Control points are skipped, and the first other element found ends the search. If `node`
        // itself starts a sub-path, the element found belongs to the sub-path before it, so the
        // answer is -1. For move, control, control, curve, the node before index 3 is 0.
        if (!is_control(path.types[size_t(i)]))
            return RIP_NODE_KIND(path.types[size_t(node)]) == RIP_NODE_MOVE ? -1 : i;
    }
    return -1;
}

// Any index outside the path, such as the -1 passed by DropSelection, just clears the selection.
void select_only(PathState &path, int node) {
    std::fill(path.selected.begin(), path.selected.end(), BYTE(0));
    if (node >= 0 && node < path.count())
        path.selected[size_t(node)] = 1;
}

// Even-odd test of a point against a polygon.
bool inside_polygon(const std::vector<POINT> &polygon, double x, double y) {
    bool inside = false;
    // `j` trails `i` by one and starts at the last corner, so the closing edge is tested too. For
    // an empty polygon `j` wraps round, but the loop body never runs.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        // The first comparison holds only when the edge has one end above `y` and the other not,
        // which skips horizontal edges and keeps the divisor from being zero. It also counts a
        // corner lying exactly at `y` consistently for its two edges. For the square (0,0) to
        // (10,10) and the point (5,5), only the edge at x = 10 lies to the right, so `inside`
        // flips once and ends true.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Control points are left out even if their selection byte is set, so this can be 0 while
// HasSelection answers 1.
int selected_node_count(const PathState &path) {
    int count = 0;
    for (int i = 0; i < path.count(); ++i)
        count += path.selected[size_t(i)] && !is_control(path.types[size_t(i)]) ? 1 : 0;
    return count;
}

// Selected nodes that end an open sub-path of more than one node.
int selected_open_ends(const PathState &path) {
    int ends = 0;
    auto runs = path.subPaths();
    for (size_t k = 0; k < runs.size(); ++k) {
        auto [first, last] = runs[k];
        if (first == last || path.closed(int(k)))
            continue;
        // Adds the selection bytes themselves, which relies on `selected` holding only 0 or 1. A
        // sub-path of one node is skipped above because its single byte would be added twice.
        ends += path.selected[size_t(first)] + path.selected[size_t(last)];
    }
    return ends;
}

} // namespace

// ---- the node arrays
void PathState::append(POINT p, BYTE type) {
    insert(count(), p, type);
}

// The three arrays run in parallel, one entry per node or control point, so each change of length
// must go through here or through erase. A new entry starts unselected.
void PathState::insert(int at, POINT p, BYTE type) {
    at = std::clamp(at, 0, count());
    points.insert(points.begin() + at, p);
    types.insert(types.begin() + at, type);
    selected.insert(selected.begin() + at, BYTE(0));
    // The stored node indexes keep naming the same element after the shift. The value -1 is never
    // touched, since `at` is at least 0. With `grabbed` at 4, an insert at 2 makes it 5, while an
    // insert at 5 leaves it alone.
    for (int *index : {&currentNode, &hitNode, &grabbed})
        if (*index >= at)
            ++*index;
}

// An index outside the path is ignored.
void PathState::erase(int at) {
    if (at < 0 || at >= count())
        return;
    points.erase(points.begin() + at);
    types.erase(types.begin() + at);
    selected.erase(selected.begin() + at);
    // An index that named the erased element becomes -1, and a later one moves down by one to
    // follow its element.
    for (int *index : {&currentNode, &hitNode, &grabbed})
        if (*index == at)
            *index = -1;
        else if (*index > at)
            --*index;
}

// Works out the sub-paths afresh from the types as inclusive first and last indexes, with control
// points counted in. For move, line, move, line, line it gives {0,1} and {2,4}. Nothing is cached,
// so the result is out of date after any insert or erase.
std::vector<std::pair<int, int>> PathState::subPaths() const {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < count(); ++i) {
        // The very first element opens a run whatever its kind, so `runs.back()` below is never
        // called on an empty list.
        if (runs.empty() || RIP_NODE_KIND(types[size_t(i)]) == RIP_NODE_MOVE)
            runs.push_back({i, i});
        else
            runs.back().second = i;
    }
    return runs;
}

// Returns -1 for an index outside the path, including the -1 that stands for no node held.
int PathState::subPathOf(int node) const {
    auto runs = subPaths();
    for (size_t k = 0; k < runs.size(); ++k)
        if (node >= runs[k].first && node <= runs[k].second)
            return int(k);
    return -1;
}

// The closed flag is kept on the last element of a sub-path. A sub-path index out of range counts
// as not closed.
bool PathState::closed(int subPath) const {
    auto runs = subPaths();
    return subPath >= 0 && size_t(subPath) < runs.size() &&
           (types[size_t(runs[size_t(subPath)].second)] & RIP_NODE_CLOSED) != 0;
}

// One unit is a millionth of an inch: at 96 dpi, 1,000,000 units are 96 pixels. A resolution of
// zero or less gives 0.
double pixels_of(LONG units, double dpi) {
    return dpi > 0 ? double(units) * 1e-6 * dpi : 0.0;
}

// The inverse of pixels_of, where the resolution check also prevents a division by zero. At 96
// dpi, 48 pixels are 500,000 units.
LONG units_of(double pixels, double dpi) {
    return dpi > 0 ? tvx::round_to_long(pixels / dpi * 1e6) : 0;
}

// Prefers the index stored in `building` while it still names a sub-path, and otherwise searches
// backwards for the last open one. With sub-paths closed, open, closed and `building` at -1, the
// answer is 1; if all are closed or the path is empty, it is -1.
int building_sub_path(const PathState &path) {
    auto runs = path.subPaths();
    if (path.building >= 0 && size_t(path.building) < runs.size())
        return path.building;
    for (int k = int(runs.size()) - 1; k >= 0; --k)
        if (!path.closed(k))
            return k;
    return -1;
}

// Here `dx` and `dy` are the total offset since the move began, not a step since the last call.
// Calls with 5 and then 8 leave a point 8 units from its start, not 13.
void move_grabbed(PathState &path, LONG dx, LONG dy) {
    // The base is taken on the first call after `moveBase` was cleared, or when the number of
    // points has changed. A base of equal size is kept even if points were edited in between, so
    // each new move must start with `moveBase` cleared, as BeginMove and HitTest do.
    if (path.moveBase.size() != path.points.size())
        path.moveBase = path.points;
    // Starting again from the base puts back anything moved by an earlier call that is no longer
    // selected.
    path.points = path.moveBase;
    // Writes base plus offset rather than adding to the current position, so shifting the same
    // point twice in one call does no harm.
    auto shift = [&](int i, LONG sx, LONG sy) {
        path.points[size_t(i)].x = path.moveBase[size_t(i)].x + sx;
        path.points[size_t(i)].y = path.moveBase[size_t(i)].y + sy;
    };
    int held = path.grabbed;
    if (held >= 0 && held < path.count() && is_control(path.types[size_t(held)])) {
        // A control point pulled out of a new curve node mirrors the pointer about that node.
        if (path.grabbedControl && held + 1 < path.count()) {
            // The curve node directly follows its second control point, hence `held + 1`. With the
            // node at (100,50) and an offset of (10,5), the control goes to (90,45). The node
            // itself stays where it is.
            const POINT &node = path.moveBase[size_t(held + 1)];
            path.points[size_t(held)] = POINT{node.x - dx, node.y - dy};
        } else {
            shift(held, dx, dy);
        }
        // A held control point moves alone; the selected nodes stay at their base positions.
        return;
    }
    for (int i = 0; i < path.count(); ++i) {
        if (!path.selected[size_t(i)])
            continue;
        shift(i, dx, dy);
        for (int c : {i - 1, i + 1}) // a node's own control points go with it
            if (c >= 0 && c < path.count() && is_control(path.types[size_t(c)]) &&
                !path.selected[size_t(c)])
                shift(c, dx, dy);
    }
}

// Sets the closed flag on the last element. With `dropLast`, the last node is first removed, for
// an end that lies on top of the first node. A sub-path index out of range does nothing.
void close_sub_path(PathState &path, int subPath, bool dropLast) {
    auto runs = path.subPaths();
    if (subPath < 0 || size_t(subPath) >= runs.size())
        return;
    auto [first, last] = runs[size_t(subPath)];
    if (dropLast && last > first) {
        path.erase(last);
        // The control points that led to the dropped node go too, since they no longer have a node
        // to end at. For move, line, control, control, curve at 0 to 4, node 4 is erased, then 3
        // and 2, and `last` ends as 1, which takes the closed flag.
        while (last - 1 > first && is_control(path.types[size_t(last - 1)]))
            path.erase(--last);
        last = std::max(first, last - 1);
    }
    path.types[size_t(last)] |= RIP_NODE_CLOSED;
}

// ---- sub-paths
POINT *HostSubPath::GetPoints() {
    on_call("SubPath", "GetPoints", index_);
    // Points into the live array, so the caller can change points in place, but an insert or erase
    // may leave the pointer dangling.
    return path_.path().points.data() + GetFirstIndex();
}
NODETYPE *HostSubPath::GetTypes() {
    on_call("SubPath", "GetTypes", index_);
    return path_.path().types.data() + GetFirstIndex();
}
// The sub-path object holds only its index, so each call looks up the current run. If the path has
// since lost that run, the count is 0.
int HostSubPath::GetCount() {
    auto runs = path_.path().subPaths();
    if (size_t(index_) >= runs.size())
        return 0;
    return runs[size_t(index_)].second - runs[size_t(index_)].first + 1;
}
int HostSubPath::GetFirstIndex() {
    auto runs = path_.path().subPaths();
    return size_t(index_) < runs.size() ? runs[size_t(index_)].first : 0;
}
int HostSubPath::IsClosed() {
    return scripted_or(on_call("SubPath", "IsClosed", index_), path_.path().closed(index_) ? 1 : 0);
}
void HostSubPath::Transform(const MATRIX *matrix) {
    on_call("SubPath", "Transform", index_);
    int count = GetCount();
    if (count > 0)
        UTLTransformPoint(matrix, path_.path().points.data() + GetFirstIndex(), count);
}
void HostSubPath::SetClosed(int closed) {
    on_call("SubPath", "SetClosed", index_, closed);
    auto runs = path_.path().subPaths();
    if (size_t(index_) >= runs.size())
        return;
    // Closing adds no node and keeps the last one even where it meets the first. Opening just
    // clears the flag on the last element.
    if (closed)
        close_sub_path(path_.path(), index_, false);
    else
        path_.path().types[size_t(runs[size_t(index_)].second)] &= BYTE(~RIP_NODE_CLOSED);
}
void HostSubPath::CloseOnFirstNode(int close) {
    on_call("SubPath", "CloseOnFirstNode", index_, close);
    PathState &path = path_.path();
    auto runs = path.subPaths();
    if (!close || size_t(index_) >= runs.size())
        return;
    auto [first, last] = runs[size_t(index_)];
    const POINT &a = path.points[size_t(first)], &b = path.points[size_t(last)];
    // The last node is dropped only if it coincides exactly with the first. Both points are
    // compared before the call, because the erase inside it would make the references `a` and `b`
    // unreliable.
    close_sub_path(path, index_, a.x == b.x && a.y == b.y);
}
IBzlSubPath *HostSubPath::GetNext() {
    on_call("SubPath", "GetNext", index_);
    return path_.subPath(index_ + 1);
}

// ---- node data
POINT *HostNodeData::GetPoints() {
    on_call("NodeData", "GetPoints");
    return path_.path().points.data();
}
NODETYPE *HostNodeData::GetTypes() {
    on_call("NodeData", "GetTypes");
    return path_.path().types.data();
}
int HostNodeData::GetCount() {
    return scripted_or(on_call("NodeData", "GetCount"), path_.path().count());
}
void HostNodeData::SetControlIndex(int index) {
    on_call("NodeData", "SetControlIndex", index);
}
int HostNodeData::MakeCurve(int index) {
    auto scripted = on_call("NodeData", "MakeCurve", index);
    PathState &path = path_.path();
    // A move node or an index outside the path has no segment leading to it, so nothing is
    // converted and the index comes back unchanged, as it does for a node that is already a curve.
    int from = index >= 0 && index < path.count() ? previous_node(path, index) : -1;
    if (from < 0 || RIP_NODE_KIND(path.types[size_t(index)]) == RIP_NODE_CURVE)
        return scripted_or(scripted, index);
    // Both points are copied first because the inserts below may reallocate the array.
    POINT start = path.points[size_t(from)], end = path.points[size_t(index)];
    path.types[size_t(index)] = BYTE((path.types[size_t(index)] & ~0xC0) | RIP_NODE_CURVE);
    // Both inserts use the same index, so the one made last ends up first: start, end, node. With
    // (0,0) and (10,0) and index 1, the path becomes (0,0), (0,0), (10,0), (10,0), which still
    // draws as a straight line; control 2 is grabbed and the node is now at 3.
    path.insert(index, end, RIP_NODE_CONTROL);
    path.insert(index, start, RIP_NODE_CONTROL);
    // Must come after the inserts, which would otherwise shift `grabbed` along with the elements.
    path.grabbed = index + 1; // the control that ends at the node follows the pointer
    path.grabbedControl = 1;
    path.moveBase.clear();
    return scripted_or(scripted, index + 2);
}
void HostNodeData::SetSegmentIndex(int index) {
    on_call("NodeData", "SetSegmentIndex", index);
}
void HostNodeData::SetSegmentValue(double value) {
    on_call("NodeData", "SetSegmentValue", value);
}
void HostNodeData::DeselectNode(int index) {
    on_call("NodeData", "DeselectNode", index);
    PathState &path = path_.path();
    if (index >= 0 && index < path.count())
        path.selected[size_t(index)] = 0;
}
void HostNodeData::SetElastic(int elastic) {
    on_call("NodeData", "SetElastic", elastic);
    path_.path().elastic = elastic;
}
void HostNodeData::EndDrag() {
    on_call("NodeData", "EndDrag");
    PathState &path = path_.path();
    // The points stay where the drag left them; only the base and the hold are dropped, so the
    // next drag starts from the current positions.
    path.moveBase.clear();
    path.grabbed = -1;
    path.grabbedControl = 0;
}
int HostNodeData::AcceptNode() {
    return scripted_or(on_call("NodeData", "AcceptNode"), 1);
}
void HostNodeData::ShowClosed(CRV_DRAWINGINFO *info, IBzlSubPath *subPath, int closed) {
    on_call("NodeData", "ShowClosed", info, subPath, closed);
}
void HostNodeData::ShowNode(CRV_DRAWINGINFO *info) {
    on_call("NodeData", "ShowNode", info);
}
void HostNodeData::RedrawSubPath(CRV_DRAWINGINFO *info) {
    on_call("NodeData", "RedrawSubPath", info);
}
void HostNodeData::Initialise(CRV_DRAWINGINFO *info) {
    on_call("NodeData", "Initialise", info);
}
void HostNodeData::DrawControls(CRV_DRAWINGINFO *info, int kind, int subPath, int node) {
    on_call("NodeData", "DrawControls", info, kind, subPath, node);
}
void HostNodeData::UpdateNode(CRV_DRAWINGINFO *info) {
    on_call("NodeData", "UpdateNode", info);
}
// Only deselects the current node: nothing is erased and `currentNode` keeps its value. The answer
// is -1 in every case.
int HostNodeData::DropCurrentNode() {
    on_call("NodeData", "DropCurrentNode");
    PathState &path = path_.path();
    if (path.currentNode >= 0 && path.currentNode < path.count())
        path.selected[size_t(path.currentNode)] = 0;
    return -1;
}
void HostNodeData::EndSubPath(int closed) {
    on_call("NodeData", "EndSubPath", closed);
    PathState &path = path_.path();
    // Looked up before `building` is reset, since that index decides which sub-path gets closed.
    // `building` is reset whether or not the sub-path is closed.
    int subPath = building_sub_path(path);
    if (closed && subPath >= 0)
        close_sub_path(path, subPath, false);
    path.building = -1;
}

// ---- drag record
int HostDragRecord::IsActive() {
    return scripted_or(on_call("DragRecord", "IsActive"), path_.path().recordActive);
}
void HostDragRecord::SetActive(int active) {
    on_call("DragRecord", "SetActive", active);
    path_.path().recordActive = active;
}
int HostDragRecord::GetIndex() {
    return scripted_or(on_call("DragRecord", "GetIndex"), path_.path().grabbed);
}
int HostDragRecord::GetNodeIndex() {
    const PathState &path = path_.path();
    // Unlike GetIndex, which also reports a held control point, this gives -1 unless an on-curve
    // node is held.
    int held = path.grabbed >= 0 && path.grabbed < path.count() &&
                       !is_control(path.types[size_t(path.grabbed)])
                   ? path.grabbed
                   : -1;
    return scripted_or(on_call("DragRecord", "GetNodeIndex"), held);
}
double HostDragRecord::GetValue() {
    return scripted_or(on_call("DragRecord", "GetValue"), -1.0);
}
int HostDragRecord::GetOpenEnds(int *node, int *otherEnd) {
    auto scripted = on_call("DragRecord", "GetOpenEnds");
    const PathState &path = path_.path();
    int held = path.grabbed, subPath = path.subPathOf(held);
    int found = 0, other = -1;
    // The sub-path check comes first because it also proves that `held` is a valid index into the
    // types.
    if (subPath >= 0 && !path.closed(subPath) && !is_control(path.types[size_t(held)])) {
        auto [first, last] = path.subPaths()[size_t(subPath)];
        // For an open sub-path from 2 to 5, holding 5 gives 2 as the other end, and holding 3
        // gives -1. A lone node would be its own other end, which the next line rules out. The
        // output arguments are written only when a pair is found.
        other = held == first ? last : held == last ? first : -1;
        found = other >= 0 && other != held;
    }
    if (found && node)
        *node = held;
    if (found && otherEnd)
        *otherEnd = other;
    return scripted_or(scripted, found);
}
void HostDragRecord::Draw(CRV_DRAWINGINFO *info, int index, double value) {
    on_call("DragRecord", "Draw", info, index, value);
}
void HostDragRecord::SetDrawingInfo(CRV_DRAWINGINFO *info) {
    on_call("DragRecord", "SetDrawingInfo", info);
}

// ---- the path (only handed out while the canvas has one)
IBzlSubPath *HostPath::subPath(int index) {
    if (index < 0 || size_t(index) >= path().subPaths().size())
        return nullptr;
    // Objects are made on first request and kept. Because they are held by unique_ptr, pointers
    // already handed out stay valid when the vector grows.
    while (subPaths_.size() <= size_t(index))
        subPaths_.push_back(std::make_unique<HostSubPath>(*this, int(subPaths_.size())));
    return subPaths_[size_t(index)].get();
}

IBzlSubPath *HostPath::GetFirstSubPath() {
    return scripted_or(on_call("Path", "GetFirstSubPath"), subPath(0));
}
int HostPath::GetNodeCount() {
    return scripted_or(on_call("Path", "GetNodeCount"), path().count());
}
int HostPath::HasSelection() {
    const auto &selected = path().selected;
    int any = std::find(selected.begin(), selected.end(), 1) != selected.end() ? 1 : 0;
    return scripted_or(on_call("Path", "HasSelection"), any);
}
void HostPath::ClearHitNode(int flag) {
    on_call("Path", "ClearHitNode", flag);
    path().hitNode = -1;
}
int HostPath::GetHitNode() {
    return scripted_or(on_call("Path", "GetHitNode"), path().hitNode);
}
void HostPath::SetContinueMark(int mark) {
    on_call("Path", "SetContinueMark", mark);
    path().continueMark = mark;
}
int HostPath::GetCurrentNode() {
    return scripted_or(on_call("Path", "GetCurrentNode"), path().currentNode);
}
void HostPath::SetCurrentNode(int index) {
    on_call("Path", "SetCurrentNode", index);
    path().currentNode = index;
}
int HostPath::GetCurrentSubPath() {
    return scripted_or(on_call("Path", "GetCurrentSubPath"), path().currentSubPath);
}
void HostPath::SetCurrentSubPath(int index) {
    on_call("Path", "SetCurrentSubPath", index);
    path().currentSubPath = index;
}
int HostPath::GetEndPending() {
    return scripted_or(on_call("Path", "GetEndPending"), path().endPending);
}
void HostPath::SetEndPending(int pending) {
    on_call("Path", "SetEndPending", pending);
    path().endPending = pending;
}
int HostPath::GetDragPending() {
    return scripted_or(on_call("Path", "GetDragPending"), path().dragPending);
}
void HostPath::SetDragPending(int pending) {
    on_call("Path", "SetDragPending", pending);
    path().dragPending = pending;
}

void HostPath::SelectNodesInRect(const RECT &rect) {
    on_call("Path", "SelectNodesInRect", rect);
    PathState &p = path();
    // The corners may come in any order, as when a marquee is dragged up or to the left. Nodes
    // exactly on the border count as inside, and the result replaces the former selection.
    LONG left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    LONG low = std::min(rect.top, rect.bottom), high = std::max(rect.top, rect.bottom);
    for (int i = 0; i < p.count(); ++i) {
        const POINT &q = p.points[size_t(i)];
        p.selected[size_t(i)] = !is_control(p.types[size_t(i)]) && q.x >= left && q.x <= right &&
                                q.y >= low && q.y <= high;
    }
}

void HostPath::DropSelection(CRV_DRAWINGINFO *info, int flag) {
    on_call("Path", "DropSelection", info, flag);
    select_only(path(), -1);
}

void HostPath::SelectNodesInLasso(CRV_FREEHANDINFO *lasso, CRV_DRAWINGINFO *info) {
    on_call("Path", "SelectNodesInLasso", lasso, info);
    // A negative count is raised to 0 first, since converting it to size_t would ask for a huge
    // vector.
    std::vector<POINT> polygon(size_t(std::max(0, CRV_FreehandInfoGetCount(lasso))));
    for (size_t k = 0; k < polygon.size(); ++k)
        CRV_FreehandInfoGetPoint(lasso, int(k), &polygon[k], nullptr);
    PathState &p = path();
    for (int i = 0; i < p.count(); ++i) {
        const POINT &q = p.points[size_t(i)];
        // The polygon is compared in pixels, so each node is converted with the resolution first.
        // Fewer than three lasso points enclose nothing, and the whole selection is then cleared.
        p.selected[size_t(i)] = polygon.size() >= 3 && !is_control(p.types[size_t(i)]) &&
                                inside_polygon(polygon, pixels_of(q.x, dpi_), pixels_of(q.y, dpi_));
    }
}

IBzlNodeData *HostPath::GetNodeData() {
    // A path without nodes has no node data, so callers can get null here.
    return scripted_or(on_call("Path", "GetNodeData"),
                       path().count() ? static_cast<IBzlNodeData *>(&nodeData_) : nullptr);
}

IBzlDragRecord *HostPath::GetDragRecord() {
    return scripted_or(on_call("Path", "GetDragRecord"),
                       static_cast<IBzlDragRecord *>(&dragRecord_));
}

void HostPath::StartSubPath() {
    on_call("Path", "StartSubPath");
    PathState &p = path();
    // A `continueMark` of 0 carries on with an open sub-path if one is found. In all other cases
    // `building` becomes -1 and the mark is reset to -1.
    p.building = p.continueMark == 0 ? building_sub_path(p) : -1;
    if (p.building < 0)
        p.continueMark = -1;
}

void HostPath::BeginMove(int elastic) {
    on_call("Path", "BeginMove", elastic);
    // Clearing the base makes the next MoveSelection measure its offsets from the positions of
    // that moment.
    path().elastic = elastic;
    path().moveBase.clear();
}

void HostPath::EndMove() {
    on_call("Path", "EndMove");
    // Keeps the moved points and, unlike EndDrag, leaves `grabbed` as it is.
    path().moveBase.clear();
}

void HostPath::MoveSelection(CRV_DRAWINGINFO *info, LONG dx, LONG dy) {
    on_call("Path", "MoveSelection", info, dx, dy);
    move_grabbed(path(), dx, dy);
}

void HostPath::BeginUpdate() {
    on_call("Path", "BeginUpdate");
    ++path().updating;
}

void HostPath::EndUpdate() {
    on_call("Path", "EndUpdate");
    // Begin and end calls nest by counting; a surplus end call is ignored so that the count never
    // goes below zero.
    if (path().updating > 0)
        --path().updating;
}

int HostPath::HasSelectedNodes() {
    return scripted_or(on_call("Path", "HasSelectedNodes"), selected_node_count(path()) ? 1 : 0);
}

int HostPath::HitTest(CRV_DRAWINGINFO *info, int addToSelection, int controlsOnly,
                      int *selectionChanged, POINT press, POINT device, const RECT &nodeRect,
                      const RECT &segmentRect) {
    auto scripted = on_call("Path", "HitTest", info, addToSelection, controlsOnly, press, device,
                            nodeRect, segmentRect);
    PathState &p = path();
    // Kept so that the final comparison reports a real change: pressing a node that is already the
    // only one selected gives 0.
    std::vector<BYTE> before = p.selected;
    // Whatever an earlier press held is released first, so a press that hits nothing leaves no
    // node grabbed. `hitNode` is not reset and changes only on a node hit.
    p.grabbed = -1;
    p.grabbedControl = 0;
    p.recordActive = 0;
    p.moveBase.clear();
    int result = 0;
    // Targets are tried in a fixed order: nodes, then control points, then segments. The result is
    // 1 for a node, 3 for a control point, 2 for a segment and 0 for nothing.
    int node = CRV_NodeHit(&nodeRect, p.points.data(), p.types.data(), p.count());
    if (node >= 0) {
        if (addToSelection)
            p.selected[size_t(node)] = 1;
        else if (!p.selected[size_t(node)])
            select_only(p, node);
        p.grabbed = p.hitNode = node;
        result = 1;
    } else {
        // A control point of a selected node is held alone.
        RECT r = nodeRect;
        LONG left = std::min(r.left, r.right), right = std::max(r.left, r.right);
        LONG low = std::min(r.top, r.bottom), high = std::max(r.top, r.bottom);
        for (int i = 0; i < p.count() && result == 0; ++i) {
            const POINT &q = p.points[size_t(i)];
            // Looks at the entries on either side, since a control point sits next to the node it
            // belongs to.
            bool ownerSelected = (i > 0 && p.selected[size_t(i - 1)]) ||
                                 (i + 1 < p.count() && p.selected[size_t(i + 1)]);
            if (is_control(p.types[size_t(i)]) && ownerSelected && q.x >= left && q.x <= right &&
                q.y >= low && q.y <= high) {
                // `grabbedControl` stays 0 here, so move_grabbed moves the point with the pointer
                // instead of mirroring it. The selection is unchanged.
                p.grabbed = i;
                result = 3;
            }
        }
        int segment = result ? -1
                             : CRV_PathHit(&segmentRect, press, nullptr, p.points.data(),
                                           p.types.data(), p.count());
        // `controlsOnly` suppresses only segment hits; nodes and control points have been tried by
        // now in either case.
        if (segment >= 0 && !controlsOnly) {
            int from = previous_node(p, segment);
            if (from < 0) { // the closing segment runs to the sub-path's first node
                auto runs = p.subPaths();
                from = runs[size_t(p.subPathOf(segment))].first;
            }
            select_only(p, segment);
            p.selected[size_t(from)] = 1;
            p.grabbed = segment;
            result = 2;
        }
    }
    if (selectionChanged)
        *selectionChanged = p.selected != before ? 1 : 0;
    return scripted_or(scripted, result);
}

void HostPath::Redraw() {
    on_call("Path", "Redraw");
}

int HostPath::GetBounds(RECT &bounds, int selectedOnly) {
    auto scripted = on_call("Path", "GetBounds", selectedOnly);
    const PathState &p = path();
    bool any = false;
    // With no matching node, the caller gets an empty rectangle at the origin and the answer 0.
    bounds = RECT{0, 0, 0, 0};
    for (int i = 0; i < p.count(); ++i) {
        // Control points do not count, so these are the bounds of the nodes and a curve may bulge
        // beyond them.
        if (is_control(p.types[size_t(i)]) || (selectedOnly && !p.selected[size_t(i)]))
            continue;
        const POINT &q = p.points[size_t(i)];
        // The first node sets the rectangle. Growing it from the zero rectangle would wrongly take
        // in the origin: nodes from (100,100) to (200,200) would get a left edge of 0.
        if (!any)
            bounds = RECT{q.x, q.y, q.x, q.y};
        bounds.left = std::min(bounds.left, q.x);
        bounds.right = std::max(bounds.right, q.x);
        bounds.top = std::min(bounds.top, q.y);
        bounds.bottom = std::max(bounds.bottom, q.y);
        any = true;
    }
    return scripted_or(scripted, any ? 1 : 0);
}

int HostPath::IsEditable() {
    return scripted_or(on_call("Path", "IsEditable"), path().editable);
}

// A single node does not turn about the selection's centre.
int HostPath::CountRotatableNodes() {
    int selected = selected_node_count(path());
    return scripted_or(on_call("Path", "CountRotatableNodes"), selected >= 2 ? selected : 0);
}

// The node commands apply to any selection; joining takes two open ends, smoothing a path of
// more than one node and an elastic move more than one selected node.
int HostPath::CanAddNodes() {
    return scripted_or(on_call("Path", "CanAddNodes"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanDeleteNodes() {
    return scripted_or(on_call("Path", "CanDeleteNodes"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanJoinNodes() {
    // Both ends may belong to the same sub-path, so one open line with its first and last nodes
    // selected is enough.
    return scripted_or(on_call("Path", "CanJoinNodes"), selected_open_ends(path()) >= 2 ? 1 : 0);
}
int HostPath::CanBreakNodes() {
    return scripted_or(on_call("Path", "CanBreakNodes"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanMakeLines() {
    return scripted_or(on_call("Path", "CanMakeLines"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanMakeCurves() {
    return scripted_or(on_call("Path", "CanMakeCurves"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanMakeCusps() {
    return scripted_or(on_call("Path", "CanMakeCusps"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanMakeSmooth() {
    return scripted_or(on_call("Path", "CanMakeSmooth"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanMakeSymmetrical() {
    return scripted_or(on_call("Path", "CanMakeSymmetrical"), selected_node_count(path()) ? 1 : 0);
}
int HostPath::CanSmoothPath() {
    return scripted_or(on_call("Path", "CanSmoothPath"), path().count() > 1 ? 1 : 0);
}
int HostPath::CanMoveElastically() {
    return scripted_or(on_call("Path", "CanMoveElastically"),
                       selected_node_count(path()) >= 2 ? 1 : 0);
}

} // namespace tvx::hosts
