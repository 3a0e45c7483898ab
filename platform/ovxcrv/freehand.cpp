// The freehand recorder: the pointer positions of a stroke, each new one refused when it repeats
// the last one accepted or the recorder is full.
#include <new>
#include <vector>

#include "ovxcrv/ovxcrv.h"

// Keeps a stroke as an ordered list of points behind a handle that the caller constructs and must
// destruct. Both append calls go through append(), which decides whether a point is taken and
// marks which call brought it. Calls that return a status give 1 when done and 0 when refused, a
// null handle included. Nothing is locked, so calls on one handle must not overlap.
struct CRV_FREEHANDINFO {
    struct Entry {
        POINT point;
        // 1 when the point came through CRV_FreehandInfoAppendPointForLine, otherwise 0.
        int forLine;
    };
    // A limit that append() checks, not memory reserved in advance.
    size_t capacity = 0;
    int flags = 0;
    std::vector<Entry> entries;
};

namespace {

int append(CRV_FREEHANDINFO *info, LONG x, LONG y, int forLine) {
    if (!info || info->entries.size() >= info->capacity)
        return 0;
    if (!info->entries.empty()) {
        // Only the newest entry counts and forLine is ignored: (1,1), (2,2), (1,1) keeps all three
        // points.
        const POINT &last = info->entries.back().point;
        if (last.x == x && last.y == y)
            return 0;
    }
    // No exception may cross the C interface, so exhausted memory becomes an ordinary refusal.
    try {
        info->entries.push_back({POINT{x, y}, forLine});
    } catch (const std::bad_alloc &) {
        return 0;
    }
    return 1;
}

} // namespace

extern "C" {

TVX_EXPORT CRV_FREEHANDINFO *CRV_FreehandInfoConstruct(int capacity, int flags) {
    if (capacity < 1)
        return nullptr;
    auto *info = new (std::nothrow) CRV_FREEHANDINFO;
    if (!info)
        return nullptr;
    info->capacity = size_t(capacity);
    info->flags = flags;
    return info;
}

TVX_EXPORT void CRV_FreehandInfoDestruct(CRV_FREEHANDINFO *info) {
    delete info;
}

TVX_EXPORT int CRV_FreehandInfoAppendPoint(CRV_FREEHANDINFO *info, LONG x, LONG y) {
    return append(info, x, y, 0);
}

TVX_EXPORT int CRV_FreehandInfoAppendPointForLine(CRV_FREEHANDINFO *info, LONG x, LONG y) {
    return append(info, x, y, 1);
}

TVX_EXPORT int CRV_FreehandInfoGetLastPoint(const CRV_FREEHANDINFO *info, POINT *point) {
    if (!info || !point || info->entries.empty())
        return 0;
    *point = info->entries.back().point;
    return 1;
}

TVX_EXPORT int CRV_FreehandInfoSetLastPoint(CRV_FREEHANDINFO *info, LONG x, LONG y) {
    if (!info || info->entries.empty())
        return 0;
    // The entry keeps its forLine, and the new position is not compared with the entry before it.
    info->entries.back().point = POINT{x, y};
    return 1;
}

TVX_EXPORT int CRV_FreehandInfoGetCount(const CRV_FREEHANDINFO *info) {
    return info ? int(info->entries.size()) : 0;
}

TVX_EXPORT int CRV_FreehandInfoGetPoint(const CRV_FREEHANDINFO *info, int index, POINT *point,
                                        int *forLine) {
    if (!info || index < 0 || size_t(index) >= info->entries.size())
        return 0;
    // Either output may be null when the caller wants just the other.
    if (point)
        *point = info->entries[size_t(index)].point;
    if (forLine)
        *forLine = info->entries[size_t(index)].forLine;
    return 1;
}

} // extern "C"
