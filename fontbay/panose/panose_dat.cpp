// Reading "panose.dat" with every offset checked against the file, and building one from rows.
#include "fontbay/panose/panose_dat.h"

#include <algorithm>
#include <cstring>

#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

constexpr size_t kHeaderSize = 20;
constexpr size_t kBlockCountSize = 2;

// The size in bytes of the block that files these rows.
size_t block_bytes(std::span<const panose_db::Row> rows, const std::vector<size_t> &members) {
    // Counts exactly what the writer emits before padding: the entry count, one fixed-size entry
    // per row, then each name with its terminating zero.
    size_t n = kBlockCountSize + members.size() * panose_db::kEntrySize;
    for (size_t i : members)
        n += rows[i].name.size() + 1;
    return n;
}

} // namespace

std::string PanoseDatabasePath(const std::string &dataFolder) {
    std::string path = dataFolder;
    // The separator follows the style of the path: "/data" gives "/data/panose.dat" and "C:\data"
    // gives "C:\data\panose.dat". An empty folder gives the bare file name, and an existing
    // trailing separator is not doubled.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += path.front() == '/' ? '/' : '\\';
    return path + "panose.dat";
}

std::unique_ptr<PanoseDatFile> PanoseDatFile::open(std::unique_ptr<PanoseByteSource> source) {
    if (!source)
        return nullptr;
    uint8_t header[kHeaderSize];
    if (!source->read(0, header, sizeof header))
        return nullptr;
    using tvx::bytes::get_u16;
    using tvx::bytes::get_u32;
    uint16_t blockSize = uint16_t(get_u32(header + 8)); // only the low 16 bits count
    uint32_t indexOffset = get_u32(header + 12);
    uint16_t indexSize = get_u16(header + 16);
    uint16_t buckets = get_u16(header + 18);
    // A zero bucket count must be refused because find() divides by it. The size comparison is
    // done in 32 bits, so a bucket count above 16383 can never agree with the 16-bit index size.
    if (get_u16(header) != panose_db::kMagic || get_u16(header + 2) != panose_db::kVersion ||
        get_u16(header + 6) == 0 || blockSize == 0 || indexOffset == 0 || buckets == 0 ||
        uint32_t(indexSize) != 4u * buckets)
        return nullptr;
    const uint64_t fileSize = source->size();
    // Added in 64 bits, as an offset near the 32-bit limit would otherwise wrap round and pass the
    // test.
    if (uint64_t(indexOffset) + indexSize > fileSize)
        return nullptr;

    std::vector<uint8_t> raw(indexSize);
    if (!source->read(indexOffset, raw.data(), raw.size()))
        return nullptr;
    std::unique_ptr<PanoseDatFile> file(new PanoseDatFile);
    file->index_.resize(buckets);
    for (size_t b = 0; b < buckets; ++b) {
        uint32_t quarter = get_u32(&raw[4 * b]);
        // The index holds offsets divided by 4, so 30 means byte 120. Each block must lie wholly
        // inside the file; zero marks an empty bucket and is let through.
        if (quarter != 0 && uint64_t(quarter) * 4 + blockSize > fileSize)
            return nullptr;
        file->index_[b] = quarter;
    }
    file->blockSize_ = blockSize;
    // The buffer is sized once, and every find() reads its block into it, replacing the one
    // before.
    file->block_.resize(blockSize);
    file->source_ = std::move(source);
    return file;
}

// Picks the bucket with the same hash and modulus as the writer, reads that one block and compares
// names in normalised form. If several entries match, the first in the block is returned.
std::optional<PanoseNumber> PanoseDatFile::find(std::string_view name) {
    uint32_t quarter = index_[PanoseNameHash(name) % index_.size()];
    if (quarter == 0)
        return std::nullopt;
    if (!source_->read(uint64_t(quarter) * 4, block_.data(), block_.size()))
        return std::nullopt;
    std::span<const uint8_t> block(block_);
    if (block.size() < kBlockCountSize)
        return std::nullopt;
    size_t count = tvx::bytes::get_u16(block.data());
    // The entry table must fit in the block before any entry is read, since the count comes from
    // the file.
    if (kBlockCountSize + count * panose_db::kEntrySize > block.size())
        return std::nullopt;
    // A block with one name outside it is damaged as a whole: none of its entries is trusted.
    for (size_t k = 0; k < count; ++k) {
        auto e = panose_db::read_entry(&block[kBlockCountSize + k * panose_db::kEntrySize]);
        if (!panose_db::name_at(block, e.nameOffset))
            return std::nullopt;
    }
    for (size_t k = 0; k < count; ++k) {
        auto e = panose_db::read_entry(&block[kBlockCountSize + k * panose_db::kEntrySize]);
        // The name can be dereferenced unchecked, because the loop above has already resolved
        // every offset in this block.
        if (PanoseCompareNormalised(*panose_db::name_at(block, e.nameOffset), name) == 0)
            return e.number;
    }
    return std::nullopt;
}

std::vector<uint8_t> PanoseBuildDatabaseFile(std::span<const panose_db::Row> rows,
                                             uint16_t bucketCount) {
    // With at most 0x3FFF buckets the index size, 4 * 16383 = 65532, still fits its 16-bit field;
    // one more bucket would wrap it to 0. The row count has a 16-bit field too, and open() refuses
    // a count of zero.
    if (bucketCount == 0 || rows.empty() || rows.size() > 0xFFFF || bucketCount > 0x3FFF)
        return {};
    std::vector<std::vector<size_t>> buckets(bucketCount);
    for (size_t i = 0; i < rows.size(); ++i)
        buckets[PanoseNameHash(rows[i].name) % bucketCount].push_back(i);
    // All blocks share one size, that of the fullest bucket, so a single crowded bucket enlarges
    // every block in the file.
    size_t blockSize = 4;
    for (const auto &members : buckets)
        blockSize = std::max(blockSize, block_bytes(rows, members));
    blockSize = (blockSize + 3) & ~size_t(3); // blocks stay on the index's 4-byte grid
    // 0xFFFC is the largest multiple of 4 that fits in 16 bits. It also keeps every name offset
    // within its 16-bit field.
    if (blockSize > 0xFFFC)
        return {};

    tvx::bytes::Writer out;
    out.u16(panose_db::kMagic);
    out.u16(panose_db::kVersion);
    out.u16(0);
    out.u16(uint16_t(rows.size()));
    out.u32(uint32_t(blockSize));
    out.u32(uint32_t(kHeaderSize));
    out.u16(uint16_t(4 * bucketCount));
    out.u16(bucketCount);
    // The first block follows the index directly. With 3 buckets that is byte 20 + 12 = 32, stored
    // as 8. Empty buckets store 0 and take no space, so this loop and the one that writes the
    // blocks must skip the same ones.
    size_t next = kHeaderSize + 4 * size_t(bucketCount);
    for (const auto &members : buckets) {
        out.u32(members.empty() ? 0 : uint32_t(next / 4));
        next += members.empty() ? 0 : blockSize;
    }
    for (const auto &members : buckets) {
        if (members.empty())
            continue;
        size_t start = out.size();
        out.u16(uint16_t(members.size()));
        // Name offsets count from the start of the block, and the first name follows the entry
        // table. A five-letter name moves the next offset on by 6, so names must be written in the
        // same order as the entries.
        size_t nameOffset = kBlockCountSize + members.size() * panose_db::kEntrySize;
        for (size_t i : members) {
            uint8_t entry[panose_db::kEntrySize] = {};
            panose_db::write_entry(entry, {uint16_t(nameOffset), {0, 0}, rows[i].number});
            out.bytes(entry, sizeof entry);
            nameOffset += rows[i].name.size() + 1;
        }
        for (size_t i : members) {
            out.bytes(rows[i].name.data(), rows[i].name.size());
            out.u8(0);
        }
        // Pads the block to the common size; without this the next block would not start at the
        // offset recorded in the index.
        while (out.size() < start + blockSize)
            out.u8(0);
    }
    return std::move(out.data());
}
