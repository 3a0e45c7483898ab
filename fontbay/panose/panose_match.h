// The PANOSE distance (a weighted sum of per-digit penalties from the penalty database, cut
// off at a threshold) and the search for the nearest fonts of a candidate list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fontbay/panose/panose_number.h"

inline constexpr uint32_t kPanoseMatchMagic = 0xD0CACA12;
inline constexpr uint16_t kPanoseNoMatch = 0xFFFF;
inline constexpr uint16_t kPanoseDefaultThreshold = 30;
inline constexpr uint16_t kPanoseUnlimited = 0x7FFF;
inline constexpr size_t kPanoseCustomWeightSets = 8;

// The match context the engine holds; fields in this order.
struct PanoseMatchContext {
    uint32_t magic;       // kPanoseMatchMagic while valid
    uint16_t threshold;   // largest distance still accepted
    uint16_t noThreshold; // nonzero: the limit is kPanoseUnlimited
    uint32_t reserved;    // 1
    uint16_t fallback;    // nonzero: an empty search falls back to the nearest font of all
    uint8_t defaultNumber[kPanoseDigits];           // the number the fallback measures from
    uint8_t customFamilyA[kPanoseCustomWeightSets]; // 0 ends the list
    uint8_t customFamilyB[kPanoseCustomWeightSets];
    uint8_t customWeights[kPanoseCustomWeightSets][kPanoseDigits]; // a 0, then nine weights
};

// Fills the context: threshold 30, fallback on, default number 2 7 4 9 2 5 5 2 4 4, no custom
// weights. Returns the context's size; minus that size when `size` is smaller (the magic is
// cleared first when size > 3); 0 when the penalty database has a wrong version or byte order.
int16_t PanoseMatchInit(PanoseMatchContext *context, size_t size);
// 1 and the context invalid, or 0 for a context that was not valid.
int PanoseMatchEnd(PanoseMatchContext *context);
// Sets the fallback flag; returns the previous one (0 for an invalid context).
uint16_t PanoseSetFallback(PanoseMatchContext *context, uint16_t flag);
// 1; 0 for an invalid context or a value of 0xFFFF.
int PanoseSetThreshold(PanoseMatchContext *context, uint16_t value);

// The distance of number B from number A, or kPanoseNoMatch: no pair entry or weights, a digit
// out of range, B's family not `familyOfB`, or a sum above the limit.
uint16_t PanoseDistance(const PanoseMatchContext *context, const uint8_t *numberA, size_t lengthA,
                        const uint8_t *numberB, size_t lengthB, uint8_t familyOfB);

// Returns the PANOSE number of candidate i (null to skip it) and, when asked, its charset.
using PanoseCandidateGetter = const uint8_t *(*)(const void *list, uint16_t i, uint8_t *charset);

// The nearest `wanted` candidates of charset `charset` and family `family` to `target`, nearest
// first (of equal distances the later candidate first), in indices[] and distances[]. Returns
// their number; 0 for an invalid context, wanted 0 or count 0. With nothing in range and the
// fallback on, slot 0 gets the candidate nearest to the default number, with distance 0xFFFF;
// with nothing at all, index 0 with distance 0xFFFF.
uint16_t PanoseBestMatches(PanoseMatchContext *context, uint16_t *indices, uint16_t *distances,
                           const uint8_t *target, uint16_t wanted, const void *list, uint16_t count,
                           PanoseCandidateGetter getter, uint8_t family, uint8_t charset);
