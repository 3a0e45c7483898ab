// The glyph cache under a fetch-then-store-on-miss mix over 20 slots x 600 codes with about 70 %
// hits, against a std::unordered_map with a std::list as its usage order, same capacity, same
// sequence, in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <list>
#include <random>
#include <unordered_map>
#include <vector>

#include "fontbay/glyph_cache.h"

namespace {

constexpr int kCodes = 600;
constexpr size_t kSteps = 1 << 16;

struct Key {
    int slot;
    uint16_t code;
};

// Keys drawn by a Zipf law over all slot-code pairs (ranked in a shuffled order), tuned so that
// a cache of 400 glyphs hits about 70 % of the fetches, as text work on a few fonts does.
std::vector<Key> workload() {
    std::mt19937 rng(42);
    std::vector<Key> ranked;
    for (int s = 0; s < kFMGlyphSlots; ++s)
        for (int c = 0; c < kCodes; ++c)
            ranked.push_back({s, uint16_t(c)});
    std::shuffle(ranked.begin(), ranked.end(), rng);
    std::vector<double> weights(ranked.size());
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1.0 / std::pow(double(i + 1), 1.12);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    std::vector<Key> keys(kSteps);
    for (auto &k : keys)
        k = ranked[pick(rng)];
    return keys;
}

const std::vector<Key> &keys() {
    static const std::vector<Key> k = workload();
    return k;
}

void BM_GlyphPool(benchmark::State &state) {
    FMGlyphPool pool;
    const FMGlyphPayload empty{};
    size_t hits = 0, fetches = 0;
    for (auto _ : state) {
        for (const Key &k : keys()) {
            FMGlyphPayload p;
            ++fetches;
            if (pool.fetch(k.slot, k.code, kGlyphOutline, &p)) {
                ++hits;
                benchmark::DoNotOptimize(p);
            } else {
                pool.store(k.slot, k.code, empty, kGlyphOutline);
            }
        }
    }
    state.counters["hit_rate"] = double(hits) / double(fetches);
    state.SetItemsProcessed(int64_t(fetches));
}
BENCHMARK(BM_GlyphPool);

// The baseline: a hash map from the key to a node of a usage list of the same capacity.
class MapCache {
public:
    bool fetch(const Key &k, FMGlyphPayload *p) {
        auto it = map_.find(id(k));
        if (it == map_.end())
            return false;
        usage_.splice(usage_.end(), usage_, it->second);
        *p = it->second->payload;
        return true;
    }
    void store(const Key &k, const FMGlyphPayload &p) {
        if (usage_.size() == size_t(kFMGlyphEntries)) {
            map_.erase(usage_.front().id);
            usage_.pop_front();
        }
        usage_.push_back({id(k), p});
        map_[id(k)] = std::prev(usage_.end());
    }

private:
    struct Node {
        uint32_t id;
        FMGlyphPayload payload;
    };
    static uint32_t id(const Key &k) { return uint32_t(k.slot) << 16 | k.code; }
    std::list<Node> usage_;
    std::unordered_map<uint32_t, std::list<Node>::iterator> map_;
};

void BM_UnorderedMapWithList(benchmark::State &state) {
    MapCache cache;
    const FMGlyphPayload empty{};
    size_t hits = 0, fetches = 0;
    for (auto _ : state) {
        for (const Key &k : keys()) {
            FMGlyphPayload p;
            ++fetches;
            if (cache.fetch(k, &p)) {
                ++hits;
                benchmark::DoNotOptimize(p);
            } else {
                cache.store(k, empty);
            }
        }
    }
    state.counters["hit_rate"] = double(hits) / double(fetches);
    state.SetItemsProcessed(int64_t(fetches));
}
BENCHMARK(BM_UnorderedMapWithList);

} // namespace
