// The exports that let tests read the record of answered triplets.
#include "manager.h"
#include "tvxplat/twain_record.h"

using tvx::twain::SourceManager;

extern "C" TVX_EXPORT void TvxTwainRecordTriplets(BOOL on) {
    SourceManager::the().record_triplets(on != FALSE);
}

extern "C" TVX_EXPORT size_t TvxTwainRecordedTriplets(TvxTwainTriplet *out, size_t capacity) {
    return SourceManager::the().recorded_triplets(out, capacity);
}
