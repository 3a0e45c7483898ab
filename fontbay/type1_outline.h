// The receiving end of the type manager's outline call: its move-to, line-to, curve-to and
// close-path reports become the suite's curve nodes.
#pragma once

#include <optional>

#include "fontbay/outline_nodes.h"

namespace fontbay {

// Collects one Type 1 outline. The type manager reports 16.16 values; each is turned into whole
// units (rounded half away from zero) or sixteenths with fine precision as it arrives. A report
// that cannot be stored (want of memory, more nodes than a list may hold) makes every later one
// fail too.
class FMType1OutlineCollector {
public:
    explicit FMType1OutlineCollector(bool finePrecision) : fine_(finePrecision) {}

    bool move_to(LONG x, LONG y);
    bool line_to(LONG x, LONG y);
    bool curve_to(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3);
    bool close_path();

    // The marked node list after the final flush; empty when a report failed.
    std::optional<FMCurveNodes> finish();

private:
    FMNodePoint units(LONG x, LONG y) const;
    // Whether a report was stored within the limit; a failure sticks.
    bool added(bool appended);

    bool fine_;
    bool failed_ = false;
    FMOutlineBuffer buffer_;
};

} // namespace fontbay
