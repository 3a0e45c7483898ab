// The nearest-match search over 2,048 candidates, against a plain loop that reads every
// candidate the same way, measures it at the fixed threshold and sorts the distances with
// std::partial_sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fontbay/panose/panose_match.h"

namespace {

// Candidate indices are passed as uint16_t, both to the callback and in the result arrays, so this
// count must fit in 16 bits.
constexpr uint16_t kCandidates = 2048;
// A design the list holds exactly, and one it holds only approximately (no early stop).
constexpr PanoseNumber kTargets[] = {{2, 11, 6, 4, 2, 2, 2, 2, 2, 4},
                                     {2, 11, 6, 4, 3, 2, 2, 2, 2, 5}};
constexpr PanoseNumber kDesigns[] = {
    {2, 11, 6, 4, 2, 2, 2, 2, 2, 4}, {2, 2, 6, 3, 5, 4, 5, 2, 3, 4},
    {2, 7, 4, 9, 2, 2, 5, 2, 4, 4},  {2, 11, 6, 3, 3, 8, 4, 2, 2, 4},
    {2, 6, 6, 3, 5, 6, 5, 2, 2, 4},  {2, 4, 6, 2, 5, 3, 5, 3, 3, 4},
    {2, 5, 6, 4, 5, 5, 5, 2, 2, 4},  {2, 11, 5, 2, 2, 2, 2, 2, 2, 4},
};
// Upper bound for each digit when one is redrawn. Entry 0 is a placeholder, since the redraw picks
// digits 1 to 9 only.
constexpr uint8_t kHighest[10] = {0, 15, 11, 9, 9, 9, 11, 15, 13, 7};

// Installed designs with their weights and slants, a digit or two moved here and there.
std::vector<PanoseNumber> candidates() {
    // The fixed seed gives both benchmarks the same list, so their timings compare the same work.
    std::mt19937 rng(7);
    std::vector<PanoseNumber> list(kCandidates);
    for (auto &n : list) {
        n = kDesigns[rng() % std::size(kDesigns)];
        n[2] = uint8_t(2 + rng() % 10);
        // The designs hold 2 or 3 in this digit, so the shifted value is 9 or 10, still within its
        // bound of 15.
        n[7] = rng() % 3 == 0 ? uint8_t(n[7] + 7) : n[7];
        if (rng() % 2) {
            size_t digit = 1 + rng() % 9;
            // Gives 2 up to the digit's bound: for digit 9, bound 7, the remainder is 0 to 5 and
            // the result 2 to 7.
            n[digit] = uint8_t(2 + rng() % (kHighest[digit] - 1));
        }
    }
    return list;
}

// Returns a pointer into the caller's vector, so the list must outlive the search and not be
// resized during it. A null charset pointer is accepted.
const uint8_t *get_candidate(const void *list, uint16_t i, uint8_t *charset) {
    if (charset)
        *charset = 0;
    return (*static_cast<const std::vector<PanoseNumber> *>(list))[i].data();
}

PanoseMatchContext context() {
    PanoseMatchContext c;
    PanoseMatchInit(&c, sizeof c);
    return c;
}

void BM_PanoseBestMatches(benchmark::State &state) {
    auto list = candidates();
    auto c = context();
    const auto wanted = uint16_t(state.range(0));
    const PanoseNumber &target = kTargets[state.range(1)];
    std::vector<uint16_t> indices(wanted), distances(wanted);
    for (auto _ : state) {
        uint16_t n = PanoseBestMatches(&c, indices.data(), distances.data(), target.data(), wanted,
                                       &list, kCandidates, get_candidate, 2, 0);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * kCandidates);
}

void BM_DistanceLoopAndPartialSort(benchmark::State &state) {
    auto list = candidates();
    auto c = context();
    const auto wanted = size_t(state.range(0));
    const PanoseNumber &target = kTargets[state.range(1)];
    struct Hit {
        uint16_t distance, index;
    };
    std::vector<Hit> hits;
    // Reserved for the worst case, and clear() keeps the capacity, so the timed loop never
    // reallocates.
    hits.reserve(kCandidates);
    for (auto _ : state) {
        hits.clear();
        for (uint16_t i = 0; i < kCandidates; ++i) {
            uint8_t charset = 0;
            const uint8_t *candidate = get_candidate(&list, i, &charset);
            if (!candidate || charset != 0)
                continue;
            uint16_t d = PanoseDistance(&c, target.data(), 10, candidate, 10, 2);
            if (d != kPanoseNoMatch)
                hits.push_back({d, i});
        }
        // Candidates without a match were left out, so there may be fewer hits than wanted; the
        // clamp keeps the iterator in range.
        auto keep = hits.begin() + std::min(wanted, hits.size());
        // Equal distances put the higher index first: with distance 5 at indices 3 and 9, 9 leads.
        // This also makes the order fully determined.
        std::partial_sort(hits.begin(), keep, hits.end(), [](const Hit &a, const Hit &b) {
            return a.distance != b.distance ? a.distance < b.distance : a.index > b.index;
        });
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kCandidates);
}

} // namespace

// Arguments: results wanted, target (0 held exactly, 1 held approximately).
BENCHMARK(BM_PanoseBestMatches)->ArgsProduct({{1, 8}, {0, 1}});
BENCHMARK(BM_DistanceLoopAndPartialSort)->ArgsProduct({{1, 8}, {0, 1}});
