// The faces read from each font file, kept in a file of the platform root between processes, so
// that a start finds the font set without opening every font again (as fontconfig keeps its own
// cache). The cache file is outside input: it is read record by record against its length, and
// one that does not read whole, or was written by another format or FreeType, is ignored. An
// entry counts only while its font file, and the metrics file a Type 1 font had beside it, are
// as they were when it was read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "regular_file.h"
#include "tvxplat/fontstore.h"

namespace tvx::fonts {

using FaceList = std::vector<std::shared_ptr<const FaceInfo>>;

// One font file as it was read.
struct CachedFile {
    FileStamp stamp;
    // Whether the faces depend on a metrics file beside the font (Type 1 fonts, and files that
    // gave no face), and the one find_metrics_file found then (empty for none) with its stamp.
    bool uses_metrics = false;
    std::string metrics;
    FileStamp metrics_stamp;
    FaceList faces;
};

class FaceCache {
public:
    // The cache in `file`, written for the FreeType version `engine`; empty when the file is
    // missing, not a regular file, damaged, truncated or from another format or version.
    static FaceCache read(const std::string &file, uint32_t engine);
    // The same from the bytes of such a file.
    static FaceCache from_bytes(const std::string &bytes, uint32_t engine);

    // The faces of a font file when the cache has them and the file (and its metrics file) still
    // has the stamp it had.
    std::optional<FaceList> faces_of(const std::string &path) const;
    // Whether the cache has the file with this stamp (its metrics file is not asked again).
    bool has(const std::string &path, const FileStamp &stamp) const;
    // The entry of a file just read: its stamp, metrics file and faces.
    static CachedFile entry_for(const std::string &path, FileStamp stamp, FaceList faces);
    void put(const std::string &path, CachedFile entry);
    // Keeps only the files of `paths`; true when that dropped any.
    bool keep_only(const std::vector<std::string> &paths);

    // Replaces `file` at once (a temporary file renamed over it); false when it cannot be
    // written, and then `file` is as it was.
    bool write(const std::string &file, uint32_t engine) const;

    size_t size() const { return files_.size(); }

private:
    std::map<std::string, CachedFile> files_;
};

// A cache file's bytes around `records` (a file count and the records as the writer lays them
// out): the header and the checksum added, so that a test or a fuzzer reaches the record reader.
std::string sealed_cache_bytes(const std::string &records, uint32_t engine);

// The FreeType version of the library, as the cache records it.
uint32_t engine_version(FT_Library library);

} // namespace tvx::fonts
