// The face cache file: a header naming the format and the FreeType version, one record per font
// file with its stamps and faces, field by field in little-endian, and a checksum of all of it.
#include "face_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>

#include "face_reader.h"
#include "win32/bytes.h"

namespace tvx::fonts {
namespace {

// Turns a map from font path to the faces read from it into one run of bytes and back. Writing
// lays down the header, a file count, the records and last a checksum over all before it; parse
// checks the sum first and then reads the same fields in the same order through FieldReader, whose
// single flag remembers the first failure. put_face and read_face are two halves of one layout, so
// a field added to one goes at the same place in the other. faces_of compares stored stamps with
// the disk, and a stale entry counts as absent.
constexpr char kMagic[8] = {'T', 'V', 'X', 'F', 'A', 'C', 'E', 'S'};
// Raised whenever a FaceInfo field or what the face reader puts in one changes.
constexpr uint32_t kFormat = 1;
// A cache larger than this is not read: the machine's fonts give a few hundred kilobytes.
constexpr size_t kCacheFileLimit = 64u << 20;

// The product wraps at 32 bits, which the hash relies on. No bytes give the start value; the
// single byte 0x61 gives 0xE40C292C.
uint32_t checksum(const uint8_t *data, size_t size) {
    uint32_t hash = 0x811C9DC5u; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x01000193u;
    return hash;
}

// ---- writing

void put_i64(bytes::Writer &w, int64_t v) {
    // The low half goes first. Going through uint64_t makes the shift fill with zeros: -1 is
    // written as 0xFFFFFFFF twice, 0x100000002 as 2 and then 1.
    w.u32(uint32_t(uint64_t(v)));
    w.u32(uint32_t(uint64_t(v) >> 32));
}

void put_string(bytes::Writer &w, const std::string &s) {
    w.u32(uint32_t(s.size()));
    w.bytes(s.data(), s.size());
}

void put_string(bytes::Writer &w, const std::u16string &s) {
    w.u32(uint32_t(s.size()));
    for (char16_t c : s)
        w.u16(uint16_t(c));
}

void put_stamp(bytes::Writer &w, const FileStamp &s) {
    put_i64(w, s.size);
    put_i64(w, s.mtime_ns);
}

void put_face(bytes::Writer &w, const FaceInfo &f) {
    w.i32(f.index);
    put_string(w, f.metrics_path);
    w.u8(f.format == OutlineFormat::Type1 ? 1 : 0);
    put_string(w, f.family);
    put_string(w, f.subfamily);
    put_string(w, f.full_name);
    put_string(w, f.postscript_name);
    w.u16(f.weight);
    w.u16(f.width_class);
    w.u8(f.italic);
    w.u8(f.fixed_pitch);
    w.u8(f.symbol);
    w.u16(f.fs_selection);
    w.i16(f.family_class);
    w.bytes(f.panose, sizeof f.panose);
    for (uint32_t bits : f.unicode_range)
        w.u32(bits);
    for (uint32_t bits : f.code_page_range)
        w.u32(bits);
    w.u16(f.first_char);
    w.u16(f.last_char);
    w.u16(f.units_per_em);
    // These seven have no tags in the file, so their order must match the pointer list at the end
    // of read_face.
    for (int v : {f.win_ascent, f.win_descent, f.hhea_ascender, f.hhea_descender, f.hhea_line_gap,
                  f.avg_char_width, f.max_advance})
        w.i32(v);
}

void put_header(bytes::Writer &w, uint32_t engine) {
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kFormat);
    w.u32(engine);
}

// ---- reading: every field through a check, the first failure ends the whole read

class FieldReader {
public:
    explicit FieldReader(bytes::Reader &r) : r_(r) {}
    bool ok() const { return ok_; }

    uint8_t u8() { return take(r_.u8()); }
    uint16_t u16() { return take(r_.u16()); }
    uint32_t u32() { return take(r_.u32()); }
    int16_t i16() { return take(r_.i16()); }
    int32_t i32() { return take(r_.i32()); }
    int64_t i64() {
        // The initialisers run left to right, so the low half is read first, as put_i64 wrote it.
        uint64_t lo = u32(), hi = u32();
        return int64_t(lo | hi << 32);
    }
    bool flag() {
        uint8_t v = u8();
        ok_ = ok_ && v <= 1;
        return v == 1;
    }
    std::string string() {
        uint32_t n = u32();
        // The length is held against the bytes left before anything is allocated, so a damaged
        // length of 0xFFFFFFFF fails here instead of asking for 4 GB.
        if (!ok_ || n > r_.remaining())
            return fail<std::string>();
        std::string s(n, '\0');
        r_.read(s.data(), n);
        return s;
    }
    std::u16string string16() {
        uint32_t n = u32();
        // Halving the bytes left avoids doubling n, which would wrap in 32 bits: 0x80000001 units
        // would look like 2 bytes.
        if (!ok_ || n > r_.remaining() / 2)
            return fail<std::u16string>();
        std::u16string s(n, u'\0');
        for (auto &c : s)
            c = char16_t(u16());
        return s;
    }
    FileStamp stamp() {
        FileStamp s;
        s.size = i64();
        s.mtime_ns = i64();
        return s;
    }
    void bytes(void *out, size_t n) { ok_ = ok_ && r_.read(out, n); }

private:
    // A missing value clears ok_ for good and yields zero, so callers can read a whole run of
    // fields and ask ok() once at the end.
    template <class T> T take(std::optional<T> v) {
        ok_ = ok_ && v.has_value();
        return v.value_or(T{});
    }
    template <class T> T fail() {
        ok_ = false;
        return T{};
    }
    bytes::Reader &r_;
    bool ok_ = true;
};

std::shared_ptr<FaceInfo> read_face(FieldReader &in, const std::string &path) {
    auto f = std::make_shared<FaceInfo>();
    f->path = path;
    f->index = in.i32();
    f->metrics_path = in.string();
    uint8_t format = in.u8();
    // Any byte but 1 becomes TrueType here; the test of format below turns away values above 1.
    f->format = format == 1 ? OutlineFormat::Type1 : OutlineFormat::TrueType;
    f->family = in.string16();
    f->subfamily = in.string16();
    f->full_name = in.string16();
    f->postscript_name = in.string();
    f->weight = in.u16();
    f->width_class = in.u16();
    f->italic = in.flag();
    f->fixed_pitch = in.flag();
    f->symbol = in.flag();
    f->fs_selection = in.u16();
    f->family_class = in.i16();
    in.bytes(f->panose, sizeof f->panose);
    for (uint32_t &bits : f->unicode_range)
        bits = in.u32();
    for (uint32_t &bits : f->code_page_range)
        bits = in.u32();
    f->first_char = in.u16();
    f->last_char = in.u16();
    f->units_per_em = in.u16();
    for (int *v : {&f->win_ascent, &f->win_descent, &f->hhea_ascender, &f->hhea_descender,
                   &f->hhea_line_gap, &f->avg_char_width, &f->max_advance})
        *v = in.i32();
    // What the reader never gives: such a face is damage.
    bool sane = format <= 1 && f->index >= 0 && !f->family.empty() && f->units_per_em > 0;
    return in.ok() && sane ? f : nullptr;
}

std::optional<std::map<std::string, CachedFile>> parse(const std::string &bytes, uint32_t engine) {
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    // The size test comes first: it keeps memcmp inside the buffer and the subtraction below from
    // wrapping.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    // The last 4 bytes are the checksum. A cache of no files is 8 + 4 + 4 + 4 + 4 = 24 bytes,
    // which leaves a body of 20.
    size_t body = bytes.size() - 4;
    if (checksum(data, body) != bytes::get_u32(data + body))
        return std::nullopt;
    bytes::Reader r(data, body);
    r.skip(sizeof kMagic);
    FieldReader in(r);
    if (in.u32() != kFormat || in.u32() != engine || !in.ok())
        return std::nullopt;
    std::map<std::string, CachedFile> files;
    uint32_t count = in.u32();
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        std::string path = in.string();
        CachedFile file;
        file.stamp = in.stamp();
        file.uses_metrics = in.flag();
        file.metrics = in.string();
        file.metrics_stamp = in.stamp();
        uint32_t faces = in.u32();
        for (uint32_t k = 0; k < faces && in.ok(); ++k) {
            auto face = read_face(in, path);
            if (!face)
                return std::nullopt;
            file.faces.push_back(std::move(face));
        }
        // emplace refuses a path already present, so a file naming one font twice is rejected
        // whole.
        if (!in.ok() || path.empty() || !files.emplace(std::move(path), std::move(file)).second)
            return std::nullopt;
    }
    if (!in.ok() || r.remaining() != 0)
        return std::nullopt;
    return files;
}

// A file that gave no face counts too: read_type1_face drops a face without a family name, and a
// metrics file added later could supply one.
bool uses_metrics(const FaceList &faces) {
    return faces.empty() || std::any_of(faces.begin(), faces.end(), [](const auto &f) {
               return f->format == OutlineFormat::Type1;
           });
}

} // namespace

FaceCache FaceCache::read(const std::string &file, uint32_t engine) {
    try {
        std::string bytes = read_contents(open_regular_file(file), kCacheFileLimit + 1);
        return bytes.size() > kCacheFileLimit ? FaceCache() : from_bytes(bytes, engine);
    } catch (const std::bad_alloc &) {
        return FaceCache(); // the font files are read instead
    }
}

FaceCache FaceCache::from_bytes(const std::string &bytes, uint32_t engine) {
    FaceCache cache;
    try {
        if (auto files = parse(bytes, engine))
            cache.files_ = std::move(*files);
    } catch (const std::bad_alloc &) {
        cache.files_.clear();
    }
    return cache;
}

std::optional<FaceList> FaceCache::faces_of(const std::string &path) const {
    auto found = files_.find(path);
    if (found == files_.end() || found->second.stamp != stamp_of(path))
        return std::nullopt;
    const CachedFile &file = found->second;
    if (file.uses_metrics) {
        // The search is made again, so a metrics file that appeared, went away or changed name
        // since also voids the entry. A font read without one has metrics empty; once a.afm lies
        // beside a.pfb the names differ and nothing is returned.
        std::string metrics = find_metrics_file(path);
        if (metrics != file.metrics ||
            (!metrics.empty() && stamp_of(metrics) != file.metrics_stamp))
            return std::nullopt;
    }
    return file.faces;
}

bool FaceCache::has(const std::string &path, const FileStamp &stamp) const {
    auto found = files_.find(path);
    return found != files_.end() && found->second.stamp == stamp;
}

// The caller passes the stamp, so it can be one taken before the font was read; a change made
// during the read then shows as a mismatch later.
CachedFile FaceCache::entry_for(const std::string &path, FileStamp stamp, FaceList faces) {
    CachedFile file;
    file.stamp = stamp;
    file.uses_metrics = uses_metrics(faces);
    if (file.uses_metrics) {
        file.metrics = find_metrics_file(path);
        if (!file.metrics.empty())
            file.metrics_stamp = stamp_of(file.metrics);
    }
    file.faces = std::move(faces);
    return file;
}

void FaceCache::put(const std::string &path, CachedFile entry) {
    files_[path] = std::move(entry);
}

bool FaceCache::keep_only(const std::vector<std::string> &paths) {
    std::set<std::string> wanted(paths.begin(), paths.end());
    return std::erase_if(files_, [&](const auto &f) { return !wanted.count(f.first); }) > 0;
}

bool FaceCache::write(const std::string &file, uint32_t engine) const {
    bytes::Writer w;
    try {
        put_header(w, engine);
        w.u32(uint32_t(files_.size()));
        for (const auto &[path, entry] : files_) {
            put_string(w, path);
            put_stamp(w, entry.stamp);
            w.u8(entry.uses_metrics);
            put_string(w, entry.metrics);
            put_stamp(w, entry.metrics_stamp);
            w.u32(uint32_t(entry.faces.size()));
            for (const auto &face : entry.faces)
                put_face(w, *face);
        }
        // The sum is computed before its own 4 bytes are appended, so it covers exactly what parse
        // takes as the body.
        w.u32(checksum(w.data().data(), w.size()));
    } catch (const std::bad_alloc &) {
        return false;
    }
    // A temporary file of its own beside the cache, renamed over it once whole. No sync: a file
    // torn by a crash reads as damaged and is made again.
    std::string temp = file + ".XXXXXX";
    // mkstemp fills in the X's of temp in place. The name shares the cache's folder because rename
    // works only within one file system.
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    const auto &out = w.data();
    bool ok = true;
    for (size_t done = 0; ok && done < out.size();) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        // A short write goes on from done and an interrupted one is tried again; a return of 0
        // counts as failure so that the loop cannot spin.
        ok = n > 0 || (n < 0 && errno == EINTR);
        done += n > 0 ? size_t(n) : 0;
    }
    // close stands first so that the descriptor is released even when a write failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string sealed_cache_bytes(const std::string &records, uint32_t engine) {
    bytes::Writer w;
    put_header(w, engine);
    w.bytes(records.data(), records.size());
    w.u32(checksum(w.data().data(), w.size()));
    return std::string(w.data().begin(), w.data().end());
}

uint32_t engine_version(FT_Library library) {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    // One byte each: version 1.2.3 gives 0x010203.
    return uint32_t(major & 0xFF) << 16 | uint32_t(minor & 0xFF) << 8 | uint32_t(patch & 0xFF);
}

} // namespace tvx::fonts
