// The platform's native glyph outline (TTPOLYGONHEADER and TTPOLYCURVE records with lines and
// quadratic splines, 16.16 values) turned into the suite's curve nodes with cubic segments.
#pragma once

#include <cstddef>
#include <optional>

#include "fontbay/outline_nodes.h"

namespace fontbay {

// Parses one native outline buffer of `size` bytes: each polygon gives a move, its lines and
// its splines as cubic segments, and a closing line when its last point is not its start; the
// coordinates become whole units (sixteenths with fine precision) and the nodes are marked.
// Empty for a record that does not fit the buffer or its polygon, a spline of fewer than two
// points, bytes left over that hold no record, more nodes than a list may hold, or want of
// memory.
std::optional<FMCurveNodes> ParseTTPolygons(const void *buffer, size_t size, bool finePrecision);

} // namespace fontbay
