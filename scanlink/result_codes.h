// The internal result codes that every TWAIN operation of scanlink returns (0 = success).
#pragma once

#include <cstddef>

namespace twn {

enum Result : int {
    kSuccess = 0,
    kOutOfMemory = 1,
    // Only the capability wrapper's container operations return these two.
    kNoContainer = 2,
    kWrongContainer = 3,
    kSupportFilesMissing = 4,
    kManagerNotLoaded = 5,
    kWrongState = 6,
    kBadDestination = 7,
    kManagerLowMemory = 8,
    kUnexpected = 9,
    kStatusFailed = 10,
    kNoDataSource = 11,
    kCancelled = 12,
    kSourceLowMemory = 13,
    kTooManyConnections = 14,
    kSourceOperationError = 15,
    kNegotiationFailed = 16,
    kReadBackFailed = 17,
    kTransferReady = 20,
    kImageTooLarge = 22,
    kStripBadValue = 23,
    kTransferDone = 24,
    kUnsupportedImage = 25,
    kPaletteProtocol = 26,
    kRowsRefused = 27,
    kOperationError = 29,
};

} // namespace twn

namespace twn {

// One row of an operation's failure table: the condition code of a TWRC_FAILURE and the result
// it gives.
struct ConditionResult {
    unsigned short condition;
    int result;
};

// The result of a condition code by an operation's table; kUnexpected for codes not listed.
template <size_t N>
int ResultOfCondition(unsigned short condition, const ConditionResult (&table)[N]) {
    for (const ConditionResult &row : table)
        if (row.condition == condition)
            return row.result;
    return kUnexpected;
}

} // namespace twn
