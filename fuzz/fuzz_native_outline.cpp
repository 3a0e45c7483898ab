// Parses arbitrary bytes as the platform's native glyph outline, in both precisions: a list it
// accepts starts with a move, holds no more nodes than its count field can, and every curve end
// follows two control points.
#include <cstdint>
#include <cstdlib>

#include "fontbay/tt_polygons.h"

namespace {

void check(const fontbay::FMCurveNodes &nodes) {
    using namespace fontbay;
    if (nodes.points.size() != nodes.types.size() || nodes.size() > kMaxOutlineNodes)
        std::abort();
    if (!nodes.empty() && node_kind(nodes.types[0]) != kNodeKindMove)
        std::abort();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (node_kind(nodes.types[i]) == kNodeKindCurveEnd &&
            (i < 2 || node_kind(nodes.types[i - 1]) != kNodeKindControl ||
             node_kind(nodes.types[i - 2]) != kNodeKindControl))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (bool fine : {false, true})
        if (auto nodes = fontbay::ParseTTPolygons(data, size, fine))
            check(*nodes);
    return 0;
}
