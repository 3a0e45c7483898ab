// "panose.dat", the optional PANOSE database file: a 20-byte header, a bucket index and bucket
// blocks of entries in the built-in format, hashed by normalised name. It is outside input: the
// reader checks every offset against the file before it trusts it. The writer builds the file
// from rows of names and numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fontbay/panose/byte_source.h"
#include "fontbay/panose/database_format.h"
#include "fontbay/panose/panose_number.h"

class PanoseDatFile {
public:
    // Reads and checks the header and the bucket index; null for a bad or unreadable file.
    static std::unique_ptr<PanoseDatFile> open(std::unique_ptr<PanoseByteSource> source);

    // The number filed under the name's normalised form; nullopt when the name is not there or
    // its bucket block cannot be read or is damaged.
    std::optional<PanoseNumber> find(std::string_view name);

    uint16_t bucket_count() const { return uint16_t(index_.size()); }
    uint16_t block_size() const { return blockSize_; }

private:
    PanoseDatFile() = default;

    std::unique_ptr<PanoseByteSource> source_;
    std::vector<uint32_t> index_; // block offset / 4 per bucket, 0 for an empty bucket
    std::vector<uint8_t> block_;  // one bucket block
    uint16_t blockSize_ = 0;
};

// The path of "panose.dat" in a data folder (a Windows or native path).
std::string PanoseDatabasePath(const std::string &dataFolder);

// Builds the bytes of a "panose.dat" that files every row in a bucket of its name's hash.
// Empty when a bucket would outgrow the 16-bit block size or bucketCount is 0.
std::vector<uint8_t> PanoseBuildDatabaseFile(std::span<const panose_db::Row> rows,
                                             uint16_t bucketCount);
