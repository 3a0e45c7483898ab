// The record of the triplets the source manager answered, for tests: each call's triplet, its
// answer and the application's TWAIN state after it. Exported by the manager's own library.
#pragma once

#include <cstddef>

#include "twain/twain.h"

struct TvxTwainTriplet {
    TW_UINT32 group;
    TW_UINT16 data;
    TW_UINT16 message;
    TW_UINT16 capability; // the capability of a DAT_CAPABILITY call, else 0
    TW_UINT16 rc;
    TW_UINT16 condition; // of a TWRC_FAILURE, else TWCC_SUCCESS
    int state;           // of the calling application after the call (2 once it closed)
};

extern "C" {
// Starts a new, empty record (TRUE) or stops recording (FALSE). Recording is off at start and
// stops by itself with a new platform root; at most 100000 calls are kept.
TVX_EXPORT void TvxTwainRecordTriplets(BOOL on);
// Copies up to `capacity` recorded calls, oldest first, and returns how many there are.
TVX_EXPORT size_t TvxTwainRecordedTriplets(TvxTwainTriplet *out, size_t capacity);
}
