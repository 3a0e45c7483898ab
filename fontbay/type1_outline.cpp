// Type 1 outlines as the type manager reports them, collected into curve nodes.
#include "fontbay/type1_outline.h"

namespace fontbay {

FMNodePoint FMType1OutlineCollector::units(LONG x, LONG y) const {
    return {FMFixedToUnitsRoundingAway(x, fine_), FMFixedToUnitsRoundingAway(y, fine_)};
}

// The result overwrites failed_ instead of being combined with it, so a failure sticks only
// because callers test failed_ before they append. The size is checked after the append, so the
// report that passes kMaxOutlineNodes is already in the buffer when it fails.
bool FMType1OutlineCollector::added(bool appended) {
    failed_ = !appended || buffer_.size() > kMaxOutlineNodes;
    return !failed_;
}

bool FMType1OutlineCollector::move_to(LONG x, LONG y) {
    if (!failed_)
        failed_ = !buffer_.FMBeginContour(units(x, y), kAtmMoveCode);
    return !failed_;
}

bool FMType1OutlineCollector::line_to(LONG x, LONG y) {
    return !failed_ && added(buffer_.FMAppendLine(units(x, y)));
}

bool FMType1OutlineCollector::curve_to(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3) {
    return !failed_ && added(buffer_.FMAppendCurve(units(x1, y1), units(x2, y2), units(x3, y3)));
}

bool FMType1OutlineCollector::close_path() {
    // Closing can add a line back to the contour's start, so the node limit is tested again here.
    if (!failed_)
        failed_ = !buffer_.FMCloseContour() || buffer_.size() > kMaxOutlineNodes;
    return !failed_;
}

std::optional<FMCurveNodes> FMType1OutlineCollector::finish() {
    if (failed_)
        return std::nullopt;
    auto nodes = buffer_.take();
    // take() can itself come back empty, so the nodes are tested before marking, which runs once
    // over the whole list.
    if (nodes)
        FMMarkNodes(nodes->points.data(), nodes->types.data(), nodes->size());
    return nodes;
}

} // namespace fontbay
