// The PANOSE distance over the penalty database, the match context's calls, and the search for
// the nearest candidates, which lowers its limit to the worst kept result as it goes.
#include "fontbay/panose/panose_match.h"

#include <cstring>
#include <optional>
#include <span>

#include "fontbay/panose/penalty_database.h"
#include "win32/bytes.h"

namespace {

using namespace panose_penalty;
using tvx::bytes::get_i16;
using tvx::bytes::get_u16;

constexpr PanoseNumber kFallbackNumber = {2, 7, 4, 9, 2, 5, 5, 2, 4, 4};
constexpr size_t kComparedDigits = 9; // digits 1 to 9 when a pair has no digit map

bool is_valid(const PanoseMatchContext *context) {
    return context && context->magic == kPanoseMatchMagic;
}

bool is_family(uint8_t digit) {
    return digit >= 2 && digit <= 127;
}

// The bytes [offset, offset + size) of the database, or an empty span when they are not in it.
std::span<const uint8_t> slice(std::span<const uint8_t> db, size_t offset, size_t size) {
    if (offset > db.size() || size > db.size() - offset)
        return {};
    return db.subspan(offset, size);
}

struct PairEntry {
    std::span<const uint8_t> bytes; // the 12-byte entry
    bool swapped;                   // the entry's family A is number B's family
};

std::optional<PairEntry> find_pair(std::span<const uint8_t> db, uint8_t familyA, uint8_t familyB) {
    size_t count = get_u16(&db[4]);
    for (size_t i = 0; i < count; ++i) {
        auto entry = slice(db, kHeaderSize + i * kPairEntrySize, kPairEntrySize);
        if (entry.empty())
            return std::nullopt;
        if (entry[0] == familyA && entry[1] == familyB)
            return PairEntry{entry, false};
        if (entry[0] == familyB && entry[1] == familyA)
            return PairEntry{entry, true};
    }
    return std::nullopt;
}

// The weights of the pair's digits: a custom set for the pair, else the entry's defaults.
std::span<const uint8_t> find_weights(const PanoseMatchContext &context,
                                      std::span<const uint8_t> db, std::span<const uint8_t> entry,
                                      size_t digits) {
    for (size_t s = 0; s < kPanoseCustomWeightSets && context.customFamilyA[s] != 0; ++s) {
        uint8_t a = context.customFamilyA[s], b = context.customFamilyB[s];
        if ((a == entry[0] && b == entry[1]) || (a == entry[1] && b == entry[0]))
            return digits < kPanoseDigits ? std::span(context.customWeights[s] + 1, digits)
                                          : std::span<const uint8_t>();
    }
    size_t offset = get_u16(&entry[6]);
    return offset ? slice(db, offset + 1, digits) : std::span<const uint8_t>();
}

// The penalty of digit values a and b under one descriptor, or nullopt for no match.
std::optional<unsigned> digit_penalty(std::span<const uint8_t> db, std::span<const uint8_t> entry,
                                      std::span<const uint8_t> descriptor, unsigned a, unsigned b) {
    const unsigned highest = descriptor[0];
    const uint8_t type = descriptor[1];
    if (a > highest || b > highest)
        return std::nullopt;
    if ((a == kPanoseNoFit || b == kPanoseNoFit) && type != kTriangleNoFit)
        return entry[3];
    if (a == kPanoseAny || b == kPanoseAny)
        return entry[2];
    if (a == b && type != kMatrix)
        return entry[4];
    if (type == kDifference)
        return a > b ? a - b : b - a;
    if (type > kLinear)
        return 0u; // an unknown table type adds nothing

    size_t offset = get_u16(&descriptor[2]);
    int size = get_i16(&descriptor[4]);
    auto table = offset && size > 0 ? slice(db, offset, size_t(size)) : std::span<const uint8_t>();
    if (table.empty())
        return std::nullopt;
    const unsigned hi = a > b ? a : b, lo = a > b ? b : a;
    size_t index = 0;
    switch (type) {
    case kMatrix:
        if (table.size() < 3 || a > table[0] || b > table[1])
            return std::nullopt;
        index = matrix_index(table[1], a, b);
        break;
    case kTriangle:
        index = triangle_index(hi, lo);
        break;
    case kTriangleNoFit:
        if (lo == kPanoseNoFit)
            return table[0];
        table = table.subspan(1);
        index = triangle_index(hi, lo);
        break;
    case kLinear:
        if (table.size() < 2)
            return std::nullopt;
        return table[0] + table[1] * (hi - lo - 1);
    }
    if (index >= table.size())
        return std::nullopt;
    return table[index];
}

} // namespace

int16_t PanoseMatchInit(PanoseMatchContext *context, size_t size) {
    if (!context)
        return 0;
    if (size < sizeof(PanoseMatchContext)) {
        if (size > 3)
            context->magic = 0;
        return int16_t(-int(sizeof(PanoseMatchContext)));
    }
    auto db = PanosePenaltyDatabase();
    if (db.size() < kHeaderSize || get_u16(&db[0]) != kVersion || get_u16(&db[2]) != kByteOrderMark)
        return 0;
    std::memset(context, 0, sizeof *context);
    context->threshold = kPanoseDefaultThreshold;
    context->noThreshold = 0;
    context->reserved = 1;
    context->fallback = 1;
    std::memcpy(context->defaultNumber, kFallbackNumber.data(), kPanoseDigits);
    context->magic = kPanoseMatchMagic;
    return int16_t(sizeof(PanoseMatchContext));
}

int PanoseMatchEnd(PanoseMatchContext *context) {
    if (!is_valid(context))
        return 0;
    context->magic = 0;
    return 1;
}

uint16_t PanoseSetFallback(PanoseMatchContext *context, uint16_t flag) {
    if (!is_valid(context))
        return 0;
    uint16_t previous = context->fallback;
    context->fallback = flag;
    return previous;
}

int PanoseSetThreshold(PanoseMatchContext *context, uint16_t value) {
    if (!is_valid(context) || value == kPanoseNoMatch)
        return 0;
    context->threshold = value;
    return 1;
}

uint16_t PanoseDistance(const PanoseMatchContext *context, const uint8_t *numberA, size_t lengthA,
                        const uint8_t *numberB, size_t lengthB, uint8_t familyOfB) {
    if (!is_valid(context) || !numberA || !numberB || lengthA != kPanoseDigits ||
        lengthB != kPanoseDigits)
        return kPanoseNoMatch;
    if (!is_family(numberA[0]) || !is_family(numberB[0]) || numberB[0] != familyOfB)
        return kPanoseNoMatch;

    auto db = PanosePenaltyDatabase();
    auto pair = find_pair(db, numberA[0], numberB[0]);
    if (!pair) {
        // Families without penalties match only themselves, digit for digit.
        for (size_t i = 0; i < kPanoseDigits; ++i)
            if (numberA[i] != numberB[i] || numberA[i] == kPanoseNoFit)
                return kPanoseNoMatch;
        return 0;
    }
    const uint8_t *a = pair->swapped ? numberB : numberA;
    const uint8_t *b = pair->swapped ? numberA : numberB;
    auto entry = pair->bytes;

    size_t mapOffset = get_u16(&entry[8]);
    size_t digits = kComparedDigits;
    std::span<const uint8_t> map;
    if (mapOffset) {
        auto countBytes = slice(db, mapOffset, 2);
        if (countBytes.empty())
            return kPanoseNoMatch;
        digits = get_u16(countBytes.data());
        map = slice(db, mapOffset + 2, 2 * digits);
        if (map.empty() && digits)
            return kPanoseNoMatch;
    }
    auto weights = find_weights(*context, db, entry, digits);
    auto descriptors = slice(db, get_u16(&entry[10]), kDescriptorSize * digits);
    if ((weights.empty() || descriptors.empty()) && digits)
        return kPanoseNoMatch;

    const uint32_t limit = context->noThreshold ? kPanoseUnlimited : context->threshold;
    // Summed in 32 bits: a sum at or below the limit plus one weighted penalty cannot wrap, so
    // a far font can never come out near.
    uint32_t sum = 0;
    for (size_t k = 0; k < digits; ++k) {
        size_t digitA = map.empty() ? k + 1 : map[2 * k];
        size_t digitB = map.empty() ? k + 1 : map[2 * k + 1];
        if (digitA >= kPanoseDigits || digitB >= kPanoseDigits)
            return kPanoseNoMatch;
        auto penalty = digit_penalty(db, entry, descriptors.subspan(k * kDescriptorSize), a[digitA],
                                     b[digitB]);
        if (!penalty)
            return kPanoseNoMatch;
        sum += *penalty * weights[k];
        if (sum > limit)
            return kPanoseNoMatch;
    }
    return uint16_t(sum);
}

uint16_t PanoseBestMatches(PanoseMatchContext *context, uint16_t *indices, uint16_t *distances,
                           const uint8_t *target, uint16_t wanted, const void *list, uint16_t count,
                           PanoseCandidateGetter getter, uint8_t family, uint8_t charset) {
    if (!is_valid(context) || wanted == 0 || count == 0 || !indices || !distances || !target ||
        !getter)
        return 0;
    const uint16_t savedThreshold = context->threshold;
    uint16_t held = 0;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t candidateCharset = 0;
        const uint8_t *candidate = getter(list, i, &candidateCharset);
        if (!candidate || candidateCharset != charset)
            continue;
        uint16_t d =
            PanoseDistance(context, target, kPanoseDigits, candidate, kPanoseDigits, family);
        if (d == kPanoseNoMatch)
            continue;
        uint16_t at = 0;
        while (at < held && distances[at] < d)
            ++at;
        if (at >= wanted)
            continue;
        if (held < wanted)
            ++held;
        for (uint16_t j = held - 1; j > at; --j) {
            indices[j] = indices[j - 1];
            distances[j] = distances[j - 1];
        }
        indices[at] = i;
        distances[at] = d;
        if (held == wanted) {
            if (distances[held - 1] == 0)
                break;
            context->threshold = distances[held - 1];
        }
    }

    if (held == 0 && context->fallback) {
        context->threshold = kPanoseUnlimited;
        bool found = false;
        uint16_t best = 0;
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t *candidate = getter(list, i, nullptr);
            if (!candidate)
                continue;
            uint16_t d = PanoseDistance(context, context->defaultNumber, kPanoseDigits, candidate,
                                        kPanoseDigits, context->defaultNumber[0]);
            if (d == kPanoseNoMatch || (found && d >= best))
                continue;
            found = true;
            best = d;
            indices[0] = i;
            context->threshold = d;
        }
        if (found) {
            distances[0] = kPanoseNoMatch;
            held = 1;
        }
    }
    context->threshold = savedThreshold;

    if (held == 0) {
        indices[0] = 0;
        distances[0] = kPanoseNoMatch;
        held = 1;
    }
    return held;
}
