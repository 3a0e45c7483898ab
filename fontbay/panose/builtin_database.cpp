// The built-in PANOSE database: the resource bytes, laid out at compile time from the rows of
// data/builtin_fonts.inc, and the binary search over them.
#include "fontbay/panose/builtin_database.h"

#include <algorithm>
#include <array>

#include "fontbay/panose/database_format.h"

namespace {

using panose_db::Row;

constexpr Row kRows[] = {
#include "fontbay/panose/data/builtin_fonts.inc"
};

constexpr size_t kCount = std::size(kRows);
constexpr size_t kHeaderSize = 24;
constexpr size_t kNameArea = kHeaderSize + kCount * panose_db::kEntrySize;

constexpr size_t names_size() {
    size_t n = 0;
    for (const auto &row : kRows)
        n += row.name.size() + 1;
    return n;
}

constexpr size_t kBlobSize = kNameArea + names_size();

// Rows in ascending byte order of their normalised names.
constexpr std::array<size_t, kCount> sorted_rows() {
    std::array<size_t, kCount> order{};
    for (size_t i = 0; i < kCount; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [](size_t a, size_t b) {
        return PanoseCompareNormalised(kRows[a].name, kRows[b].name) < 0;
    });
    return order;
}

constexpr std::array<uint8_t, kBlobSize> build_blob() {
    std::array<uint8_t, kBlobSize> blob{};
    // The name area keeps the rows' order; the entries point into it.
    std::array<uint16_t, kCount> nameOffset{};
    size_t at = 0;
    for (size_t i = 0; i < kCount; ++i) {
        nameOffset[i] = uint16_t(at);
        for (char c : kRows[i].name)
            blob[kNameArea + at++] = uint8_t(c);
        blob[kNameArea + at++] = 0;
    }
    tvx::bytes::put_u16(&blob[0], panose_db::kMagic);
    tvx::bytes::put_u16(&blob[2], panose_db::kVersion);
    tvx::bytes::put_u16(&blob[6], uint16_t(kCount));
    tvx::bytes::put_u16(&blob[20], nameOffset[kCount - 1]);
    tvx::bytes::put_u16(&blob[22], uint16_t(kNameArea));
    auto order = sorted_rows();
    for (size_t k = 0; k < kCount; ++k) {
        panose_db::Entry e;
        e.nameOffset = nameOffset[order[k]];
        e.number = kRows[order[k]].number;
        panose_db::write_entry(&blob[kHeaderSize + k * panose_db::kEntrySize], e);
    }
    return blob;
}

constexpr bool names_are_distinct() {
    auto order = sorted_rows();
    for (size_t k = 1; k < kCount; ++k)
        if (PanoseCompareNormalised(kRows[order[k - 1]].name, kRows[order[k]].name) == 0)
            return false;
    return true;
}

constexpr auto kBlob = build_blob();

static_assert(kCount == 137 && kNameArea == 2216 && kBlob.size() == 4663,
              "the built-in database has 137 entries in 4663 bytes");
static_assert(kNameArea + tvx::bytes::get_u16(&kBlob[20]) == kBlob.size() - 14,
              "the last name (Zapf Chancery) sits at the highest valid offset");
static_assert(names_are_distinct(), "two rows share a normalised name");

const TvxBlobResource kResource = {{kPanoseDatabaseResourceType, nullptr},
                                   {kPanoseDatabaseResourceName, nullptr},
                                   kBlob.data(),
                                   kBlob.size()};

} // namespace

std::span<const uint8_t> PanoseBuiltinDatabaseBytes() {
    return kBlob;
}

const TvxBlobResource &PanoseBuiltinDatabaseResource() {
    return kResource;
}

std::optional<PanoseBuiltinDatabase> PanoseBuiltinDatabase::open(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    if (tvx::bytes::get_u16(&bytes[0]) != panose_db::kMagic ||
        tvx::bytes::get_u16(&bytes[2]) != panose_db::kVersion)
        return std::nullopt;
    PanoseBuiltinDatabase db;
    db.bytes_ = bytes;
    db.count_ = tvx::bytes::get_u16(&bytes[6]);
    db.highestNameOffset_ = tvx::bytes::get_u16(&bytes[20]);
    db.nameArea_ = tvx::bytes::get_u16(&bytes[22]);
    if (kHeaderSize + size_t(db.count_) * panose_db::kEntrySize > bytes.size() ||
        db.nameArea_ > bytes.size())
        return std::nullopt;
    return db;
}

std::string_view PanoseBuiltinDatabase::name(uint16_t i) const {
    uint16_t offset = tvx::bytes::get_u16(&bytes_[kHeaderSize + size_t(i) * panose_db::kEntrySize]);
    if (offset > highestNameOffset_)
        return {};
    return panose_db::name_at(bytes_.subspan(nameArea_), offset).value_or(std::string_view());
}

PanoseNumber PanoseBuiltinDatabase::number(uint16_t i) const {
    return panose_db::read_entry(&bytes_[kHeaderSize + size_t(i) * panose_db::kEntrySize]).number;
}

std::optional<PanoseNumber> PanoseBuiltinDatabase::find(std::string_view name) const {
    int low = 0;
    int high = int(count_) - 1;
    while (low <= high) {
        int probe = (low + high) / 2;
        int order = PanoseCompareNormalised(name, this->name(uint16_t(probe)));
        if (order == 0)
            return number(uint16_t(probe));
        if (order < 0)
            high = probe - 1;
        else
            low = probe + 1;
    }
    return std::nullopt;
}
