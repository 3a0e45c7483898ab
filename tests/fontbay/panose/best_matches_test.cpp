// The nearest-match search: against a plain sort of all distances, its ties, its fallback and
// what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fontbay/panose/panose_match.h"

namespace {

// The defaults let a test write {arial} for a present candidate of charset 0 and spell out only
// what differs.
struct Candidate {
    PanoseNumber number;
    uint8_t charset = 0;
    bool present = true;
};

using Candidates = std::vector<Candidate>;

// The charset is written before presence is looked at, so an absent candidate still reports one
// along with its null number. The returned pointer leads into the vector's own storage and holds
// only until the list is resized or destroyed.
const uint8_t *get_candidate(const void *list, uint16_t i, uint8_t *charset) {
    const auto &c = (*static_cast<const Candidates *>(list))[i];
    if (charset)
        *charset = c.charset;
    return c.present ? c.number.data() : nullptr;
}

constexpr PanoseNumber kBases[] = {
    {2, 11, 6, 4, 2, 2, 2, 2, 2, 4}, {2, 11, 7, 4, 2, 2, 2, 9, 2, 4},
    {2, 2, 6, 3, 5, 4, 5, 2, 3, 4},  {2, 7, 4, 9, 2, 2, 5, 2, 4, 4},
    {2, 11, 6, 3, 3, 8, 4, 2, 2, 4}, {2, 6, 6, 3, 5, 6, 5, 2, 2, 4},
    {2, 4, 6, 2, 5, 3, 5, 3, 3, 4},  {3, 2, 7, 2, 4, 4, 5, 8, 5, 4},
};
// Slot 0 is never read, because the digits to change are drawn from 1 to 9.
constexpr uint8_t kLatinHighest[10] = {0, 15, 11, 9, 9, 9, 11, 15, 13, 7};

// Realistic numbers: an installed design with a few digits moved, now and then to any or no fit.
PanoseNumber random_number(std::mt19937 &rng) {
    // The last base starts with 3 and is returned unchanged, which puts numbers of another family
    // among the Latin ones.
    PanoseNumber n = kBases[rng() % std::size(kBases)];
    if (n[0] != 2)
        return n;
    // Zero to three changes are made, and the same digit may be drawn twice.
    for (int changes = int(rng() % 4); changes > 0; --changes) {
        size_t digit = 1 + rng() % 9;
        // One draw in eight gives 0 or 1. The rest run from 2 to the highest value inclusive: for
        // digit 9, whose highest is 7, 2 + rng() % 6 gives 2 to 7.
        n[digit] = uint8_t(rng() % 8 == 0 ? rng() % 2 : 2 + rng() % (kLatinHighest[digit] - 1));
    }
    return n;
}

struct Result {
    uint16_t index, distance;
    bool operator==(const Result &) const = default;
};

std::vector<Result> search(PanoseMatchContext &context, const PanoseNumber &target,
                           const Candidates &list, uint16_t wanted, uint8_t charset,
                           uint8_t family = 0) {
    // Family 0 stands for the target's own first digit, here and in brute_force, so both must be
    // given the same argument to be comparable.
    family = family ? family : target[0];
    // The arrays hold exactly `wanted` slots. The filler makes a slot that was counted but never
    // written show up as 0xBEEF in the result.
    std::vector<uint16_t> indices(wanted, 0xBEEF), distances(wanted, 0xBEEF);
    uint16_t n =
        PanoseBestMatches(&context, indices.data(), distances.data(), target.data(), wanted, &list,
                          uint16_t(list.size()), get_candidate, family, charset);
    std::vector<Result> out;
    for (uint16_t i = 0; i < n; ++i)
        out.push_back({indices[i], distances[i]});
    return out;
}

// Every distance at the fixed threshold, sorted nearest first and later first among equals; the
// scan ends once `wanted` exact matches are held.
std::vector<Result> brute_force(const PanoseMatchContext &context, const PanoseNumber &target,
                                const Candidates &list, uint16_t wanted, uint8_t charset,
                                uint8_t family = 0) {
    family = family ? family : target[0];
    std::vector<Result> hits;
    uint16_t exact = 0;
    // The exact matches are counted in list order, before any sorting. With one wanted and exact
    // matches at 2 and 3, the loop ends after 2, so 3 can't win the tie by being later.
    for (uint16_t i = 0; i < list.size() && exact < wanted; ++i) {
        if (!list[i].present || list[i].charset != charset)
            continue;
        uint16_t d = PanoseDistance(&context, target.data(), 10, list[i].number.data(), 10, family);
        // Candidates out of range are dropped, so an empty result means that the search would have
        // to use its fallback, which this function does not model.
        if (d == kPanoseNoMatch)
            continue;
        hits.push_back({i, d});
        exact += d == 0;
    }
    std::sort(hits.begin(), hits.end(), [](const Result &a, const Result &b) {
        return a.distance != b.distance ? a.distance < b.distance : a.index > b.index;
    });
    // Taking the smaller size means the list is only ever cut, never padded with zeroed results.
    hits.resize(std::min<size_t>(hits.size(), wanted));
    return hits;
}

class PanoseBestMatchesTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so thresholds and fallbacks changed in one don't reach the
    // next.
    void SetUp() override { ASSERT_GT(PanoseMatchInit(&context_, sizeof context_), 0); }
    PanoseMatchContext context_;
};

TEST_F(PanoseBestMatchesTest, AgreesWithAPlainSortOfAllDistances) {
    // A fixed seed gives the same lists on every run, so a failing round number can be reproduced.
    std::mt19937 rng(20240611);
    struct Limit {
        uint16_t threshold, noThreshold;
    };
    const Limit limits[] = {{30, 0}, {60, 0}, {0, 0}, {30, 1}};
    int compared = 0, nonEmpty = 0;
    for (int round = 0; round < 300; ++round) {
        Candidates list(1 + rng() % 300);
        for (auto &c : list) {
            c.number = random_number(rng);
            c.charset = uint8_t(rng() % 5 == 0 ? 1 : 0);
            c.present = rng() % 10 != 0;
        }
        PanoseNumber target = random_number(rng);
        // random_number may return the base that starts with 3. Forcing the first digit keeps
        // every target in family 2, which is also the family both searches then use.
        target[0] = 2;
        const Limit &limit = limits[round % std::size(limits)];
        const uint16_t wanted = uint16_t(1 + rng() % 12);
        // The limits must be in place before brute_force runs, because it measures with the same
        // context.
        context_.threshold = limit.threshold;
        context_.noThreshold = limit.noThreshold;
        auto expected = brute_force(context_, target, list, wanted, 0);
        // With nothing in range the search returns a fallback entry instead of an empty list, so
        // such rounds can't be compared.
        if (expected.empty())
            continue;
        auto found = search(context_, target, list, wanted, 0);
        EXPECT_EQ(found, expected) << "round " << round;
        EXPECT_EQ(context_.threshold, limit.threshold) << "the threshold is restored";
        ++compared;
        // This counts the rounds with at least two hits, the ones where the order of the results
        // is tested as well.
        nonEmpty += expected.size() > 1;
    }
    // Skipped rounds would otherwise let the test pass without having compared much.
    EXPECT_GT(compared, 150);
    EXPECT_GT(nonEmpty, 50);
}

// Family 6 numbers measured against Latin text ones, with either as the target.
TEST_F(PanoseBestMatchesTest, AgreesWithAPlainSortAcrossTheFamilyPair) {
    std::mt19937 rng(77);
    // These are inclusive maxima for digits 1 to 9. Digit 4, with 3, comes out as 2 or 3.
    constexpr uint8_t kFamily6Highest[10] = {0, 12, 11, 11, 3, 9, 12, 9, 6, 5};
    auto family6 = [&] {
        PanoseNumber n;
        n[0] = 6;
        for (size_t d = 1; d < 10; ++d)
            n[d] = uint8_t(2 + rng() % (kFamily6Highest[d] - 1));
        return n;
    };
    context_.noThreshold = 1;
    int compared = 0;
    for (int round = 0; round < 100; ++round) {
        const bool latinTarget = round % 2 == 0;
        Candidates list(1 + rng() % 100);
        for (auto &c : list)
            c.number = latinTarget ? family6() : random_number(rng);
        PanoseNumber target = latinTarget ? random_number(rng) : family6();
        target[0] = latinTarget ? 2 : 6;
        // The family passed is that of the candidates, not of the target. It has to be explicit,
        // since the default would take the target's first digit and no pair would be crossed.
        const uint8_t family = latinTarget ? 6 : 2;
        const uint16_t wanted = uint16_t(1 + rng() % 6);
        auto expected = brute_force(context_, target, list, wanted, 0, family);
        if (expected.empty())
            continue;
        EXPECT_EQ(search(context_, target, list, wanted, 0, family), expected) << round;
        ++compared;
    }
    EXPECT_GT(compared, 80);
}

TEST_F(PanoseBestMatchesTest, OfEqualDistancesTheLaterCandidateWins) {
    const PanoseNumber arial = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
    const PanoseNumber bold = {2, 11, 7, 4, 2, 2, 2, 2, 2, 4};
    Candidates list = {{bold}, {bold}, {arial}, {arial}, {bold}};
    // The exact matches 2 and 3 come first, the later one leading. Of the bold candidates 0, 1 and
    // 4, all at distance 16, the two remaining slots go to 4 and 1.
    EXPECT_EQ(search(context_, arial, list, 4, 0),
              (std::vector<Result>{{3, 0}, {2, 0}, {4, 16}, {1, 16}}));
    EXPECT_EQ(search(context_, arial, list, 3, 0), (std::vector<Result>{{3, 0}, {2, 0}, {4, 16}}));
    // As many exact matches as wanted end the scan: the later ones are never looked at.
    EXPECT_EQ(search(context_, arial, list, 1, 0), (std::vector<Result>{{2, 0}}));
    list.push_back({arial});
    // The new exact match at index 5 is missing because the scan already held two at index 3.
    EXPECT_EQ(search(context_, arial, list, 2, 0), (std::vector<Result>{{3, 0}, {2, 0}}));
}

TEST_F(PanoseBestMatchesTest, OnlyCandidatesOfTheCharsetAndFamilyCount) {
    const PanoseNumber arial = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
    const PanoseNumber family6 = {6, 11, 6, 4, 2, 2, 2, 2, 2, 2};
    Candidates list = {{arial, 204}, {family6, 0}, {arial, 0, false}, {arial, 0}};
    // Index 0 fails on its charset, 1 on its family and 2 on its null number, which leaves 3.
    EXPECT_EQ(search(context_, arial, list, 3, 0), (std::vector<Result>{{3, 0}}));
    EXPECT_EQ(search(context_, arial, list, 3, 204), (std::vector<Result>{{0, 0}}));
}

TEST_F(PanoseBestMatchesTest, FallsBackToTheNearestFontOfAllWhenNothingIsInRange) {
    const PanoseNumber script = {3, 2, 7, 2, 4, 4, 5, 8, 5, 4};
    const PanoseNumber times = {2, 2, 6, 3, 5, 4, 5, 2, 3, 4};
    const PanoseNumber courier = {2, 7, 4, 9, 2, 2, 5, 2, 4, 4}; // near the default number
    // No candidate shares the target's family, so nothing is in range. Both courier entries carry
    // the same number, which makes index 1 against 3 a pure tie.
    Candidates list = {{times, 0}, {courier, 161}, {times, 0}, {courier, 0}};
    // Any charset counts; of two equally near candidates the earlier one is kept.
    EXPECT_EQ(search(context_, script, list, 3, 0), (std::vector<Result>{{1, kPanoseNoMatch}}));
    EXPECT_EQ(context_.threshold, 30);

    ASSERT_EQ(PanoseSetFallback(&context_, 0), 1);
    // With the fallback set to 0, the same call still returns one entry marked kPanoseNoMatch, but
    // its index is now 0 instead of 1.
    EXPECT_EQ(search(context_, script, list, 3, 0), (std::vector<Result>{{0, kPanoseNoMatch}}));
}

TEST_F(PanoseBestMatchesTest, WithNothingAtAllSlotZeroHoldsIndexZero) {
    const PanoseNumber script = {3, 2, 7, 2, 4, 4, 5, 8, 5, 4};
    Candidates list = {{script, 0, false}, {kPanoseUnknown, 0}};
    // The count is 1 even though neither candidate is usable, so a caller has to look at the
    // distance, not the count, to know whether index 0 is a real match.
    EXPECT_EQ(search(context_, script, list, 2, 0), (std::vector<Result>{{0, kPanoseNoMatch}}));
}

TEST_F(PanoseBestMatchesTest, RefusesAnInvalidCall) {
    const PanoseNumber arial = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
    Candidates list = {{arial}};
    // The 7s are checked once, after all three calls, so a refusal that wrote to either output
    // would be noticed.
    uint16_t index = 7, distance = 7;
    EXPECT_EQ(PanoseBestMatches(&context_, &index, &distance, arial.data(), 0, &list, 1,
                                get_candidate, 2, 0),
              0);
    EXPECT_EQ(PanoseBestMatches(&context_, &index, &distance, arial.data(), 1, &list, 0,
                                get_candidate, 2, 0),
              0);
    // The next call has valid counts, so only the ended context can make it return 0.
    PanoseMatchEnd(&context_);
    EXPECT_EQ(PanoseBestMatches(&context_, &index, &distance, arial.data(), 1, &list, 1,
                                get_candidate, 2, 0),
              0);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(distance, 7);
}

} // namespace
