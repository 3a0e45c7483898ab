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

constexpr size_t kMaxComparedDigits = 16;

// One compared digit of a pair, read from its descriptor.
struct DigitRule {
    uint8_t digitA = 0, digitB = 0; // positions in the two numbers
    uint8_t highest = 0;
    uint8_t type = 0;
    std::span<const uint8_t> table; // empty: offset or size 0, or outside the block
};

// A family-pair entry with everything the distance reads from the block resolved once.
struct PairRule {
    uint8_t familyA = 0, familyB = 0;
    uint8_t anyPenalty = 0, noFitPenalty = 0, equalPenalty = 0;
    bool usable = false;                     // its map and descriptors lie in the block
    std::span<const uint8_t> defaultWeights; // empty: the pair has none
    size_t count = 0;
    DigitRule digits[kMaxComparedDigits];
};

struct PenaltyRules {
    size_t count = 0;
    PairRule pairs[32];
};

PairRule read_pair(std::span<const uint8_t> db, std::span<const uint8_t> entry) {
    PairRule rule;
    rule.familyA = entry[0];
    rule.familyB = entry[1];
    rule.anyPenalty = entry[2];
    rule.noFitPenalty = entry[3];
    rule.equalPenalty = entry[4];
    size_t mapOffset = get_u16(&entry[8]);
    std::span<const uint8_t> map;
    rule.count = kComparedDigits;
    if (mapOffset) {
        auto countBytes = slice(db, mapOffset, 2);
        if (countBytes.empty())
            return rule;
        rule.count = get_u16(countBytes.data());
        map = slice(db, mapOffset + 2, 2 * rule.count);
        if (map.size() != 2 * rule.count)
            return rule;
    }
    auto descriptors = slice(db, get_u16(&entry[10]), kDescriptorSize * rule.count);
    if (rule.count > kMaxComparedDigits || descriptors.size() != kDescriptorSize * rule.count)
        return rule;
    if (size_t weights = get_u16(&entry[6]))
        rule.defaultWeights = slice(db, weights + 1, rule.count);
    for (size_t k = 0; k < rule.count; ++k) {
        auto d = descriptors.subspan(k * kDescriptorSize, kDescriptorSize);
        DigitRule &digit = rule.digits[k];
        digit.digitA = map.empty() ? uint8_t(k + 1) : map[2 * k];
        digit.digitB = map.empty() ? uint8_t(k + 1) : map[2 * k + 1];
        if (digit.digitA >= kPanoseDigits || digit.digitB >= kPanoseDigits)
            return rule;
        digit.highest = d[0];
        digit.type = d[1];
        size_t offset = get_u16(&d[2]);
        int size = get_i16(&d[4]);
        if (offset && size > 0)
            digit.table = slice(db, offset, size_t(size));
    }
    rule.usable = true;
    return rule;
}

// The pair rules of the built-in penalty database, read once.
const PenaltyRules &penalty_rules() {
    static const PenaltyRules rules = [] {
        PenaltyRules r;
        auto db = PanosePenaltyDatabase();
        size_t count = get_u16(&db[4]);
        for (size_t i = 0; i < count && r.count < std::size(r.pairs); ++i) {
            auto entry = slice(db, kHeaderSize + i * kPairEntrySize, kPairEntrySize);
            if (entry.empty())
                break;
            r.pairs[r.count++] = read_pair(db, entry);
        }
        return r;
    }();
    return rules;
}

// The first pair entry for the two families, direct order before reversed within each entry;
// `swapped` tells that number B plays the entry's family A.
const PairRule *find_pair(uint8_t familyA, uint8_t familyB, bool &swapped) {
    const auto &rules = penalty_rules();
    for (size_t i = 0; i < rules.count; ++i) {
        const PairRule &p = rules.pairs[i];
        if (p.familyA == familyA && p.familyB == familyB) {
            swapped = false;
            return &p;
        }
        if (p.familyA == familyB && p.familyB == familyA) {
            swapped = true;
            return &p;
        }
    }
    return nullptr;
}

// The weights of the pair's digits: a custom set for the pair, else the entry's defaults.
std::span<const uint8_t> find_weights(const PanoseMatchContext &context, const PairRule &pair) {
    for (size_t s = 0; s < kPanoseCustomWeightSets && context.customFamilyA[s] != 0; ++s) {
        uint8_t a = context.customFamilyA[s], b = context.customFamilyB[s];
        if ((a == pair.familyA && b == pair.familyB) || (a == pair.familyB && b == pair.familyA))
            return pair.count < kPanoseDigits ? std::span(context.customWeights[s] + 1, pair.count)
                                              : std::span<const uint8_t>();
    }
    return pair.defaultWeights;
}

// The penalty of digit values a and b under one digit rule, or -1 for no match.
int digit_penalty(const PairRule &pair, const DigitRule &digit, unsigned a, unsigned b) {
    if (a > digit.highest || b > digit.highest)
        return -1;
    if ((a == kPanoseNoFit || b == kPanoseNoFit) && digit.type != kTriangleNoFit)
        return pair.noFitPenalty;
    if (a == kPanoseAny || b == kPanoseAny)
        return pair.anyPenalty;
    if (a == b && digit.type != kMatrix)
        return pair.equalPenalty;
    if (digit.type == kDifference)
        return a > b ? int(a - b) : int(b - a);
    if (digit.type > kLinear)
        return 0; // an unknown table type adds nothing

    auto table = digit.table;
    if (table.empty())
        return -1;
    const unsigned hi = a > b ? a : b, lo = a > b ? b : a;
    size_t index = 0;
    switch (digit.type) {
    case kMatrix:
        if (table.size() < 3 || a > table[0] || b > table[1])
            return -1;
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
            return -1;
        return int(table[0] + table[1] * (hi - lo - 1));
    }
    return index < table.size() ? table[index] : -1;
}

// A target measured against many candidates of one family, as PanoseDistance(context, target,
// 10, candidate, 10, family) does: the pair entry, its weights and the weighted penalty of every
// value a candidate digit can take are worked out once per search, so that each candidate costs
// one table read per digit.
class TargetCosts {
public:
    TargetCosts(const PanoseMatchContext &context, const uint8_t *target, uint8_t family)
        : target_(target), family_(family) {
        if (!is_family(target[0]) || !is_family(family))
            return;
        bool swapped = false;
        const PairRule *pair = find_pair(target[0], family, swapped);
        if (!pair) {
            mode_ = Mode::Identical;
            return;
        }
        auto weights = find_weights(context, *pair);
        if (!pair->usable || weights.size() != pair->count)
            return;
        count_ = pair->count;
        for (size_t k = 0; k < count_; ++k) {
            const DigitRule &digit = pair->digits[k];
            const uint8_t fixed = swapped ? target[digit.digitB] : target[digit.digitA];
            position_[k] = swapped ? digit.digitA : digit.digitB;
            highest_[k] = digit.highest;
            for (unsigned v = 0; v <= digit.highest; ++v) {
                int p = swapped ? digit_penalty(*pair, digit, v, fixed)
                                : digit_penalty(*pair, digit, fixed, v);
                cost_[k][v] = p < 0 ? -1 : p * int32_t(weights[k]);
            }
        }
        mode_ = Mode::Costs;
    }

    uint16_t distance(const PanoseMatchContext &context, const uint8_t *candidate) const {
        if (mode_ == Mode::Never || candidate[0] != family_)
            return kPanoseNoMatch;
        if (mode_ == Mode::Identical) {
            for (size_t i = 0; i < kPanoseDigits; ++i)
                if (target_[i] != candidate[i] || target_[i] == kPanoseNoFit)
                    return kPanoseNoMatch;
            return 0;
        }
        const uint32_t limit = context.noThreshold ? kPanoseUnlimited : context.threshold;
        uint32_t sum = 0;
        for (size_t k = 0; k < count_; ++k) {
            const uint8_t v = candidate[position_[k]];
            if (v > highest_[k] || cost_[k][v] < 0)
                return kPanoseNoMatch;
            sum += uint32_t(cost_[k][v]);
            if (sum > limit)
                return kPanoseNoMatch;
        }
        return uint16_t(sum);
    }

private:
    enum class Mode { Never, Identical, Costs };
    Mode mode_ = Mode::Never;
    const uint8_t *target_;
    uint8_t family_;
    size_t count_ = 0;
    uint8_t position_[kMaxComparedDigits] = {};
    uint8_t highest_[kMaxComparedDigits] = {};
    int32_t cost_[kMaxComparedDigits][256]; // filled up to each digit's highest value
};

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

    bool swapped = false;
    const PairRule *pair = find_pair(numberA[0], numberB[0], swapped);
    if (!pair) {
        // Families without penalties match only themselves, digit for digit.
        for (size_t i = 0; i < kPanoseDigits; ++i)
            if (numberA[i] != numberB[i] || numberA[i] == kPanoseNoFit)
                return kPanoseNoMatch;
        return 0;
    }
    if (!pair->usable)
        return kPanoseNoMatch;
    auto weights = find_weights(*context, *pair);
    if (weights.size() != pair->count)
        return kPanoseNoMatch;
    const uint8_t *a = swapped ? numberB : numberA;
    const uint8_t *b = swapped ? numberA : numberB;

    const uint32_t limit = context->noThreshold ? kPanoseUnlimited : context->threshold;
    // Summed in 32 bits: a sum at or below the limit plus one weighted penalty cannot wrap, so
    // a far font can never come out near.
    uint32_t sum = 0;
    for (size_t k = 0; k < pair->count; ++k) {
        const DigitRule &digit = pair->digits[k];
        int penalty = digit_penalty(*pair, digit, a[digit.digitA], b[digit.digitB]);
        if (penalty < 0)
            return kPanoseNoMatch;
        sum += uint32_t(penalty) * weights[k];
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
    const TargetCosts costs(*context, target, family);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t candidateCharset = 0;
        const uint8_t *candidate = getter(list, i, &candidateCharset);
        if (!candidate || candidateCharset != charset)
            continue;
        uint16_t d = costs.distance(*context, candidate);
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
        const TargetCosts fallbackCosts(*context, context->defaultNumber,
                                        context->defaultNumber[0]);
        bool found = false;
        uint16_t best = 0;
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t *candidate = getter(list, i, nullptr);
            if (!candidate)
                continue;
            uint16_t d = fallbackCosts.distance(*context, candidate);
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
