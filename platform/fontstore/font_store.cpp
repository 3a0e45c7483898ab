// The process-wide font store: the set of faces for the current root, the parse cache of font
// files, the FreeType handles and the table and kerning caches.
#include "tvxplat/fontstore.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <map>
#include <unordered_map>

#include "face_cache.h"
#include "face_reader.h"

#include FT_TRUETYPE_TABLES_H
#include "face_source.h"
#include "font_sources.h"
#include "regular_file.h"
#include "sfnt_tables.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/root.h"

namespace tvx::fonts {
namespace {

// FreeType handles kept open at once; the least recently used unlocked one is closed first.
constexpr size_t kOpenFaceLimit = 48;
// The face cache's file in the platform root.
constexpr const char *kFaceCacheName = "fontstore.cache";

// Last parse of a path. It is good while the file's stamp is unchanged; a missing file is kept
// too, with a negative size and no faces, so its later appearance shows as a changed stamp.
struct ParsedFile {
    FileStamp stamp;
    std::vector<std::shared_ptr<const FaceInfo>> faces;
};

// One face of a kind, family and style is kept once.
std::u16string identity_of(const FaceInfo &f) {
    // The kind prefix lets a TrueType and a Type 1 face of the same name both stay. The weight
    // goes in as one UTF-16 unit: the key of an italic face of weight 700 ends in U+02BC and 'i'.
    std::u16string key = f.format == OutlineFormat::TrueType ? u"T|" : u"1|";
    key += ascii::folded(f.family) + u"|" + ascii::folded(f.subfamily) + u"|";
    key += char16_t(f.weight);
    key += f.italic ? u'i' : u'r';
    return key;
}

// Names a face by file and index rather than by record address, e.g. "/f/a.ttc#2", so two FaceInfo
// records of the same face share table, kerning and handle entries.
std::string key_of(const FaceInfo &f) {
    return f.path + "#" + std::to_string(f.index);
}

} // namespace

// One open FreeType handle. `users` counts the LockedFace holders pointing at it, and a slot with
// users must not be erased. Width and height are the size last set, in 26.6 units; -1 means
// unknown, so the next set_size goes to FreeType.
struct LockedFace::Slot {
    std::shared_ptr<const FaceInfo> info;
    OpenFace face;
    long width = -1;
    long height = -1;
    int users = 0;
};

// State behind the store; its methods expect the caller to hold `lock`. The mutex is recursive
// because kerning() calls table(), which calls lock_face(), each locking again on the same thread.
// `changes` is atomic since it is read without the lock.
struct FontStore::Private {
    std::recursive_mutex lock;
    std::atomic<uint64_t> changes{0};
    FT_Library library = nullptr;

    std::unordered_map<std::string, ParsedFile> parsed;

    // The face cache of the current root: read at the first parse under a root, and written
    // again after a rebuild that read a font file the cache did not have or lost one it had.
    FaceCache disk;
    uint32_t disk_root_generation = 0;
    bool disk_read = false;
    bool disk_changed = false;

    std::shared_ptr<const FontSet> set;
    uint32_t set_root_generation = 0;
    bool dirty = true;
    uint64_t next_generation = 1;

    // Files added at run time for the current root: path and addition count, in order.
    std::vector<std::pair<std::string, int>> resources;
    uint32_t resources_root_generation = 0;

    bool type1_for_gdi = false;

    // A list, so that slots keep their address when reordered or when others are erased;
    // LockedFace holds raw pointers to them.
    std::list<LockedFace::Slot> open_faces; // most recently used first

    std::map<std::pair<std::string, uint32_t>, std::shared_ptr<const std::vector<uint8_t>>> tables;
    std::unordered_map<std::string, std::shared_ptr<const std::vector<GlyphKern>>> kerning;

    // Answers from memory when the stamp matches, then from the disk cache, then by reading the
    // file through FreeType. The returned reference points into `parsed`; inserting other paths
    // does not move it, but parsing the same path again after a change replaces its contents.
    const std::vector<std::shared_ptr<const FaceInfo>> &parse(const std::string &path) {
        FileStamp stamp = stamp_of(path);
        auto it = parsed.find(path);
        if (it != parsed.end() && it->second.stamp == stamp)
            return it->second.faces;
        // Must run before the entry is overwritten: the old face records are what finds the
        // dependent caches.
        if (it != parsed.end())
            forget(it->second);
        ParsedFile &entry = parsed[path];
        entry.stamp = stamp;
        entry.faces = {};
        if (stamp.size < 0)
            return entry.faces;
        sync_disk_with_root();
        if (auto cached = disk.faces_of(path)) {
            entry.faces = std::move(*cached);
            return entry.faces;
        }
        entry.faces = read_font_file(library, path);
        disk.put(path, FaceCache::entry_for(path, stamp, entry.faces));
        disk_changed = true;
        return entry.faces;
    }

    std::string disk_file() const { return std::string(TvxGetRoot()) + "/" + kFaceCacheName; }

    void sync_disk_with_root() {
        uint32_t generation = TvxRootGeneration();
        if (disk_read && disk_root_generation == generation)
            return;
        disk = FaceCache::read(disk_file(), engine_version(library));
        disk_root_generation = generation;
        disk_read = true;
        disk_changed = false;
    }

    // After a rebuild: the cache holds the files the set was made of, as they were parsed, and
    // is written when that changed it. A cache that cannot be written stays in memory.
    void keep_disk(const std::vector<std::string> &taken) {
        // Needed even after parse(): if each path was answered from memory, the cache of a new
        // root has not been read yet.
        sync_disk_with_root();
        for (const auto &path : taken) {
            const ParsedFile &file = parsed[path];
            // Files parsed under an earlier root are still in `parsed` but may be absent from this
            // root's cache, so they are added here without reading them again.
            if (file.stamp.size >= 0 && !disk.has(path, file.stamp)) {
                disk.put(path, FaceCache::entry_for(path, file.stamp, file.faces));
                disk_changed = true;
            }
        }
        // keep_only() stands first so that || cannot skip it when the cache has already changed.
        disk_changed = disk.keep_only(taken) || disk_changed;
        if (disk_changed && disk.write(disk_file(), engine_version(library)))
            disk_changed = false;
    }

    // Drops what was kept for the faces of a file that changed on disk.
    void forget(const ParsedFile &file) {
        for (const auto &face : file.faces) {
            std::string key = key_of(*face);
            kerning.erase(key);
            for (auto t = tables.begin(); t != tables.end();)
                t = t->first.first == key ? tables.erase(t) : std::next(t);
            // A slot in use is left open because a LockedFace still points at it.
            open_faces.remove_if(
                [&](const LockedFace::Slot &s) { return s.info == face && s.users == 0; });
        }
    }

    void sync_resources_with_root() {
        uint32_t generation = TvxRootGeneration();
        if (resources_root_generation == generation)
            return;
        resources.clear();
        resources_root_generation = generation;
    }

    // Builds a new set rather than editing the old one, so callers holding an earlier FontSet keep
    // a consistent view. On duplicates the first source wins, in the order fonts folder,
    // fontconfig, run-time additions, except for the metrics case below.
    std::shared_ptr<const FontSet> rebuild() {
        auto next = std::make_shared<FontSet>();
        std::unordered_map<std::u16string, size_t> seen;
        std::vector<std::string> taken;
        auto take = [&](const std::string &path) {
            // Recorded even when the file yields no face, so keep_disk also stores that empty
            // result.
            taken.push_back(path);
            for (const auto &face : parse(path)) {
                // The value offered is the index the face would get. For a repeat, emplace changes
                // nothing and `it` gives the index of the face kept earlier.
                auto [it, fresh] = seen.emplace(identity_of(*face), next->faces.size());
                if (fresh) {
                    next->faces.push_back(face);
                    continue;
                }
                // A Type 1 face with its metrics file is worth more than the same face without.
                auto &kept = next->faces[it->second];
                if (kept->metrics_path.empty() && !face->metrics_path.empty())
                    kept = face;
            }
        };
        for (const auto &path : fonts_folder_files())
            take(path);
        if (fontconfig_enabled())
            for (const auto &path : fontconfig_files())
                take(path);
        for (const auto &[path, count] : resources)
            take(path);
        keep_disk(taken);
        next->generation = next_generation++;
        return next;
    }

    LockedFace::Slot *open(const FaceInfo &info) {
        auto found = std::find_if(open_faces.begin(), open_faces.end(),
                                  [&](const LockedFace::Slot &s) { return s.info.get() == &info; });
        if (found == open_faces.end()) {
            std::string key = key_of(info);
            found = std::find_if(open_faces.begin(), open_faces.end(),
                                 [&](const LockedFace::Slot &s) { return key_of(*s.info) == key; });
        }
        if (found != open_faces.end()) {
            open_faces.splice(open_faces.begin(), open_faces, found);
            return &open_faces.front();
        }
        auto source = FontFileSource::open(info.path);
        OpenFace face = source ? source->open_face(library, info.index) : OpenFace();
        if (!face)
            return nullptr;
        if (info.format == OutlineFormat::Type1 && !info.metrics_path.empty())
            attach_metrics(face.get(), info.metrics_path);
        select_charmap(face.get(), info);
        auto owner = find_owner(info);
        open_faces.push_front(LockedFace::Slot{owner, std::move(face)});
        evict_over_limit();
        return &open_faces.front();
    }

    // The shared record of a face for a slot to keep alive (a copy when the caller's record is
    // not one of ours).
    std::shared_ptr<const FaceInfo> find_owner(const FaceInfo &info) {
        auto it = parsed.find(info.path);
        if (it != parsed.end())
            for (const auto &face : it->second.faces)
                if (face.get() == &info)
                    return face;
        return std::make_shared<FaceInfo>(info);
    }

    void evict_over_limit() {
        while (open_faces.size() > kOpenFaceLimit) {
            auto victim = std::find_if(open_faces.rbegin(), open_faces.rend(),
                                       [](const LockedFace::Slot &s) { return s.users == 0; });
            if (victim == open_faces.rend())
                return;
            // A reverse iterator's base() is one element further on, so it is advanced first to
            // erase the victim itself.
            open_faces.erase(std::next(victim).base());
        }
    }
};

// Pins the slot against eviction. The lock passed in is held for the object's lifetime, so other
// threads wait at the store until the holder is gone.
LockedFace::LockedFace(std::unique_lock<std::recursive_mutex> lock, Slot *slot)
    : lock_(std::move(lock)), face_(slot->face.get()), slot_(slot) {
    ++slot_->users;
}

// The pin moves along with the pointer, so `users` is unchanged, and the emptied source will not
// decrement it.
LockedFace::LockedFace(LockedFace &&other) noexcept
    : lock_(std::move(other.lock_)), face_(other.face_), slot_(other.slot_) {
    other.face_ = nullptr;
    other.slot_ = nullptr;
}

LockedFace &LockedFace::operator=(LockedFace &&other) noexcept {
    if (this != &other) {
        // The old slot is released while the old lock is still held; assigning lock_ below gives
        // that lock up.
        if (slot_)
            --slot_->users;
        lock_ = std::move(other.lock_);
        face_ = other.face_;
        slot_ = other.slot_;
        other.face_ = nullptr;
        other.slot_ = nullptr;
    }
    return *this;
}

LockedFace::~LockedFace() {
    // Runs before the members are destroyed, so the count changes under the lock.
    if (slot_)
        --slot_->users;
}

bool LockedFace::set_size(long width26_6, long height26_6) {
    if (!slot_)
        return false;
    if (slot_->width == width26_6 && slot_->height == height26_6)
        return true;
    // At 72 dpi a point is a pixel, so the arguments act as pixels in 26.6: 12 pixels is 12 * 64 =
    // 768.
    if (FT_Set_Char_Size(face_, width26_6, height26_6, 72, 72) != 0) {
        slot_->width = slot_->height = -1;
        return false;
    }
    slot_->width = width26_6;
    slot_->height = height26_6;
    return true;
}

FontStore &FontStore::the() {
    static FontStore store;
    return store;
}

FontStore::FontStore() : p_(std::make_unique<Private>()) {
    FT_Init_FreeType(&p_->library);
}

FontStore::~FontStore() {
    // Faces must be closed before the library, since FT_Done_FreeType destroys the faces still
    // open and a later FT_Done_Face would act on freed memory.
    p_->open_faces.clear();
    if (p_->library)
        FT_Done_FreeType(p_->library);
}

std::shared_ptr<const FontSet> FontStore::current() {
    std::lock_guard guard(p_->lock);
    p_->sync_resources_with_root();
    // Read before the rebuild, so a root switched meanwhile shows as a different generation on the
    // next call.
    uint32_t generation = TvxRootGeneration();
    if (!p_->set || p_->dirty || p_->set_root_generation != generation) {
        p_->set = p_->rebuild();
        p_->set_root_generation = generation;
        p_->dirty = false;
    }
    return p_->set;
}

void FontStore::reload() {
    std::lock_guard guard(p_->lock);
    p_->dirty = true;
    ++p_->changes;
}

int FontStore::add_resource(const std::string &nativePath) {
    std::lock_guard guard(p_->lock);
    p_->sync_resources_with_root();
    int faces = int(p_->parse(nativePath).size());
    if (faces == 0)
        return 0;
    auto it = std::find_if(p_->resources.begin(), p_->resources.end(),
                           [&](const auto &r) { return r.first == nativePath; });
    if (it == p_->resources.end())
        p_->resources.emplace_back(nativePath, 1);
    else
        ++it->second;
    p_->dirty = true;
    ++p_->changes;
    return faces;
}

bool FontStore::remove_resource(const std::string &nativePath) {
    std::lock_guard guard(p_->lock);
    p_->sync_resources_with_root();
    auto it = std::find_if(p_->resources.begin(), p_->resources.end(),
                           [&](const auto &r) { return r.first == nativePath; });
    if (it == p_->resources.end())
        return false;
    // Additions are counted: a file added twice stays until it is removed twice.
    if (--it->second == 0)
        p_->resources.erase(it);
    p_->dirty = true;
    ++p_->changes;
    return true;
}

void FontStore::set_type1_for_gdi(bool on) {
    std::lock_guard guard(p_->lock);
    p_->type1_for_gdi = on;
    ++p_->changes;
}

bool FontStore::type1_for_gdi() const {
    std::lock_guard guard(p_->lock);
    return p_->type1_for_gdi;
}

uint64_t FontStore::changes() const {
    return p_->changes.load();
}

// On success the lock moves into the result and stays held; on failure it is released here and the
// result is empty.
LockedFace FontStore::lock_face(const FaceInfo &face) {
    std::unique_lock lock(p_->lock);
    LockedFace::Slot *slot = p_->open(face);
    if (!slot)
        return {};
    return LockedFace(std::move(lock), slot);
}

std::shared_ptr<const std::vector<uint8_t>> FontStore::table(const FaceInfo &face,
                                                             uint32_t tableTag) {
    std::lock_guard guard(p_->lock);
    auto key = std::make_pair(key_of(face), tableTag);
    // A stored null is a hit too: a table found absent is not asked for again. Entries go when
    // parse() sees the file changed.
    if (auto it = p_->tables.find(key); it != p_->tables.end())
        return it->second;
    std::shared_ptr<const std::vector<uint8_t>> result;
    if (face.format == OutlineFormat::TrueType) {
        LockedFace locked = lock_face(face);
        FT_ULong length = 0;
        if (locked && FT_Load_Sfnt_Table(locked.get(), tableTag, 0, nullptr, &length) == 0) {
            auto bytes = std::make_shared<std::vector<uint8_t>>(length);
            if (FT_Load_Sfnt_Table(locked.get(), tableTag, 0, bytes->data(), &length) == 0)
                result = std::move(bytes);
        }
    }
    // Whole files are not kept: they are asked for rarely and can be large.
    if (tableTag != 0)
        p_->tables[key] = result;
    return result;
}

std::shared_ptr<const std::vector<GlyphKern>> FontStore::kerning(const FaceInfo &face) {
    std::lock_guard guard(p_->lock);
    std::string key = key_of(face);
    if (auto it = p_->kerning.find(key); it != p_->kerning.end())
        return it->second;
    // Starts as an empty list, so a face without kerning gives an empty vector rather than null,
    // and that is cached as well.
    auto pairs = std::make_shared<std::vector<GlyphKern>>();
    if (face.format == OutlineFormat::TrueType) {
        if (auto kern = table(face, tag("kern")))
            *pairs = sfnt::read_kern_pairs(*kern);
    } else if (!face.metrics_path.empty()) {
        if (LockedFace locked = lock_face(face))
            *pairs = read_metrics_kerning(locked.get(), face.metrics_path);
    }
    p_->kerning[key] = pairs;
    return pairs;
}

std::vector<std::shared_ptr<const FaceInfo>> FontStore::parse_file(const std::string &nativePath) {
    std::lock_guard guard(p_->lock);
    return p_->parse(nativePath);
}

} // namespace tvx::fonts
