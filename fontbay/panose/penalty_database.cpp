// The penalty database block, laid out at compile time from the tables of data/penalties.inc:
// header, pair entries, then per pair its weights, digit map, descriptors and tables, then the
// full matrices (one copy of each, shared where digits use the same one), zero-padded.
#include "fontbay/panose/penalty_database.h"

#include <algorithm>
#include <array>

#include "win32/bytes.h"

namespace {

using namespace panose_penalty;

// Builds the whole penalty block in constant evaluation, so the program only reads a finished byte
// array. PairSpec and DigitSpec rows from the data file point at arrays made by the table
// builders, and build() turns those pointers into 16-bit offsets from the start of the block. It
// places everything except full matrices pair by pair, then appends the matrices in a second pass
// so that several digits can refer to one copy. The static assertions check table sizes and the
// layout, so a change to the data has to keep both consistent.
struct DigitSpec {
    uint8_t highest;
    uint8_t type;
    std::span<const uint8_t> table;
};

// digits, weights and, when present, map run in parallel: entry k of each describes the same
// comparison. A map therefore holds two bytes per digit.
struct PairSpec {
    uint8_t familyA;
    uint8_t familyB;
    std::span<const uint8_t> weights; // one per compared digit
    std::span<const uint8_t> map;     // (digit of A, digit of B) pairs; empty: digits 1 to 9
    std::span<const DigitSpec> digits;
};

// ---- table builders used by the data file

// A triangle whose penalty is the difference of the two values, capped.
template <unsigned Highest> constexpr auto difference_triangle(uint8_t cap) {
    std::array<uint8_t, triangle_size(Highest)> t{};
    // Starts at 3 against 2 because the values 0 and 1 have no slot in a triangle; their penalties
    // stand in the pair entry. With Highest 5 and cap 2 the bytes are 1, 2, 1, 2, 2, 1: the pair
    // (5, 2) differs by 3 and is capped.
    for (unsigned hi = 3; hi <= Highest; ++hi)
        for (unsigned lo = 2; lo < hi; ++lo)
            t[triangle_index(hi, lo)] = uint8_t(std::min<unsigned>(hi - lo, cap));
    return t;
}

// A triangle that gives every pair of different values the same penalty.
template <unsigned Highest> constexpr auto uniform_triangle(uint8_t penalty) {
    std::array<uint8_t, triangle_size(Highest)> t{};
    t.fill(penalty);
    return t;
}

// Produces the kTriangleNoFit form: the penalty byte comes first and shifts each triangle index up
// by one.
template <size_t N> constexpr auto with_no_fit_row(uint8_t noFit, const std::array<uint8_t, N> &t) {
    std::array<uint8_t, N + 1> out{};
    out[0] = noFit;
    std::copy(t.begin(), t.end(), out.begin() + 1);
    return out;
}

// Joins two raw arrays in order, so the indices of the first stay valid and those of the second
// move up by N.
template <size_t N, size_t M> constexpr auto concat(const uint8_t (&a)[N], const uint8_t (&b)[M]) {
    std::array<uint8_t, N + M> out{};
    std::copy(a, a + N, out.begin());
    std::copy(b, b + M, out.begin() + N);
    return out;
}

// A full matrix whose off-diagonal values are those of a triangle; pairs the triangle does not
// reach get `filler`.
template <unsigned HighestA, unsigned HighestB, size_t N>
constexpr auto matrix_from_triangle(const uint8_t (&triangle)[N], uint8_t filler) {
    // Recovers the triangle's highest value from its length alone. For N = 6 the sizes 1, 3 and 6
    // fit but 10 does not, so reach ends at 5.
    unsigned reach = 2;
    while (triangle_size(reach + 1) <= N)
        ++reach;
    // Three leading bytes, then one row per value of A from 2 up. The first two hold the highest
    // values and the third stays zero; matrix_index counts from the same offset of 3.
    std::array<uint8_t, 3 + (HighestA - 1) * (HighestB - 1)> m{};
    m[0] = HighestA;
    m[1] = HighestB;
    for (unsigned a = 2; a <= HighestA; ++a)
        for (unsigned b = 2; b <= HighestB; ++b) {
            // The triangle stores each pair once, larger value first, so both orders read the same
            // byte and the matrix is symmetric wherever both orders exist.
            unsigned hi = std::max(a, b), lo = std::min(a, b);
            uint8_t p = a == b ? 0 : hi <= reach ? triangle[triangle_index(hi, lo)] : filler;
            m[matrix_index(HighestB, a, b)] = p;
        }
    return m;
}

#include "fontbay/panose/data/penalties.inc"

// ---- layout

constexpr size_t digit_count(const PairSpec &p) {
    return p.digits.size();
}

// Bytes of everything but the full matrices.
constexpr size_t fixed_size() {
    // Must add up the same parts as build(). A pair with nine digits and no map takes 1 + 9 bytes
    // of weights and 54 of descriptors, plus its non-matrix tables.
    size_t n = kHeaderSize + std::size(kPairs) * kPairEntrySize;
    for (const auto &p : kPairs) {
        n += 1 + digit_count(p);
        n += p.map.empty() ? 0 : 2 + p.map.size();
        n += kDescriptorSize * digit_count(p);
        for (const auto &d : p.digits)
            n += d.type == kMatrix ? 0 : d.table.size();
    }
    return n;
}

// Compares address and length, not contents: two separate arrays with equal bytes are stored
// twice. Digits share a matrix only when their specs refer to the same array.
constexpr bool same_table(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.data() == b.data() && a.size() == b.size();
}

// Writes six bytes: highest value, type, table offset and table length. A digit without a table
// gets offset 0.
constexpr void put_descriptor(uint8_t *at, const DigitSpec &d, size_t tableOffset) {
    at[0] = d.highest;
    at[1] = d.type;
    tvx::bytes::put_u16(at + 2, d.table.empty() ? 0 : uint16_t(tableOffset));
    tvx::bytes::put_u16(at + 4, uint16_t(d.table.size()));
}

struct Layout {
    std::array<uint8_t, kBlockSize> block{};
    size_t used = 0;
};

constexpr Layout build() {
    Layout out;
    auto &b = out.block;
    size_t at = kHeaderSize + std::size(kPairs) * kPairEntrySize;
    // Appends bytes at the running position and returns where they start, which is the offset that
    // entries and descriptors record.
    auto place = [&](std::span<const uint8_t> bytes) {
        size_t start = at;
        for (uint8_t v : bytes)
            b[at++] = v;
        return start;
    };
    struct Pending {
        size_t descriptor;
        const DigitSpec *digit;
    };
    // Matrices wait here until every pair is laid out. The capacity is fixed at 64; one more would
    // index past the array and stop the compilation.
    std::array<Pending, 64> matrices{};
    size_t matrixCount = 0;

    for (size_t i = 0; i < std::size(kPairs); ++i) {
        const auto &p = kPairs[i];
        uint8_t *entry = &b[kHeaderSize + i * kPairEntrySize];
        entry[0] = p.familyA;
        entry[1] = p.familyB;
        entry[2] = kAnyPenalty;
        entry[3] = kNoFitPenalty;
        entry[4] = kEqualPenalty;
        tvx::bytes::put_u16(entry + 6, uint16_t(at));
        // The weights offset points at this zero, so the weight of the k-th compared digit,
        // counted from 1, is at index k.
        b[at++] = 0;
        place(p.weights);
        // Without a map the entry's offset at byte 8 stays 0 from the zeroed block.
        if (!p.map.empty()) {
            tvx::bytes::put_u16(entry + 8, uint16_t(at));
            tvx::bytes::put_u16(&b[at], uint16_t(p.map.size() / 2));
            at += 2;
            place(p.map);
        }
        // The descriptors are reserved as one run before any table is placed, so that descriptor k
        // stays at a fixed stride and the tables follow the run.
        size_t descriptors = at;
        tvx::bytes::put_u16(entry + 10, uint16_t(descriptors));
        at += kDescriptorSize * digit_count(p);
        for (size_t k = 0; k < digit_count(p); ++k) {
            const auto &d = p.digits[k];
            size_t descriptor = descriptors + k * kDescriptorSize;
            if (d.type == kMatrix)
                matrices[matrixCount++] = {descriptor, &d};
            else
                put_descriptor(&b[descriptor], d, d.table.empty() ? 0 : place(d.table));
        }
    }
    for (size_t m = 0; m < matrixCount; ++m) {
        const DigitSpec &d = *matrices[m].digit;
        // Offset 0 can mean "not found yet" because the header occupies it and no table starts
        // there. Earlier matrices already have their descriptors written, so their offset can be
        // read back.
        size_t offset = 0;
        for (size_t earlier = 0; earlier < m && offset == 0; ++earlier)
            if (same_table(matrices[earlier].digit->table, d.table))
                offset = tvx::bytes::get_u16(&b[matrices[earlier].descriptor + 2]);
        put_descriptor(&b[matrices[m].descriptor], d, offset ? offset : place(d.table));
    }
    tvx::bytes::put_u16(&b[0], kVersion);
    tvx::bytes::put_u16(&b[2], kByteOrderMark);
    tvx::bytes::put_u16(&b[4], uint16_t(std::size(kPairs)));
    tvx::bytes::put_u16(&b[6], uint16_t(kBlockSize));
    out.used = at;
    return out;
}

// Checks lengths only, not penalty values. For example, a triangle with highest value 9 needs 7 *
// 8 / 2 = 28 bytes, and 29 with a no-fit byte.
constexpr bool tables_match_descriptors() {
    for (const auto &p : kPairs) {
        if (p.weights.size() != digit_count(p) ||
            (!p.map.empty() && p.map.size() != 2 * digit_count(p)))
            return false;
        for (const auto &d : p.digits) {
            size_t expected = 0;
            switch (d.type) {
            case kMatrix:
                expected = d.table.size() >= 3 ? 3 + (d.table[0] - 1) * (d.table[1] - 1) : 1;
                break;
            case kTriangle:
                expected = triangle_size(d.highest);
                break;
            case kTriangleNoFit:
                expected = 1 + triangle_size(d.highest);
                break;
            case kLinear:
                expected = 2;
                break;
            default:
                expected = 0;
                break;
            }
            if (d.table.size() != expected)
                return false;
        }
    }
    return true;
}

constexpr Layout kLayout = build();

static_assert(tables_match_descriptors(), "a penalty table does not fit its descriptor");
// Leaves 2374 - 1738 = 636 bytes for the distinct matrices and the zero padding.
static_assert(fixed_size() == 1738, "the fixed parts of the penalty database take 1738 bytes");
static_assert(kLayout.used <= kBlockSize, "the penalty tables overflow the 2374-byte block");

} // namespace

// The span views constant static storage, so it stays valid for the whole run and needs no
// release.
std::span<const uint8_t> PanosePenaltyDatabase() {
    return kLayout.block;
}
