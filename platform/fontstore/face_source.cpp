// FreeType faces over a copy of their file in memory, or over a cached block stream of the open
// file for files too large to copy.
#include "face_source.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <utility>
#include <vector>

#include "regular_file.h"

namespace tvx::fonts {
namespace {

// A block is read with one pread; 64 KB keeps a glyph's reads in one or two of them.
constexpr uint64_t kBlockSize = 64u << 10;
// Blocks kept per source (4 MB): a large face's tables and its recently used glyphs.
constexpr size_t kCachedBlocks = 64;

} // namespace

// The open file, its stamp at open and the blocks read from it, most recently used first. A
// block is only taken while the file still has the stamp it had at open.
struct FontFileSource::BlockReader {
    struct Block {
        uint64_t index = 0;
        std::vector<FT_Byte> bytes;
    };

    FileDescriptor file;
    FileStamp stamp;
    std::list<Block> blocks;

    uint64_t size() const { return uint64_t(stamp.size); }

    const std::vector<FT_Byte> *block(uint64_t index) {
        auto found = std::find_if(blocks.begin(), blocks.end(),
                                  [index](const Block &b) { return b.index == index; });
        if (found != blocks.end()) {
            blocks.splice(blocks.begin(), blocks, found);
            return &blocks.front().bytes;
        }
        uint64_t at = index * kBlockSize;
        std::vector<FT_Byte> bytes(size_t(std::min(kBlockSize, size() - at)));
        // Checked after the read: a change before or during it shows in the stamp.
        if (read_at(file, at, bytes.data(), bytes.size()) != bytes.size() || file.stamp() != stamp)
            return nullptr;
        if (blocks.size() >= kCachedBlocks)
            blocks.pop_back();
        blocks.push_front(Block{index, std::move(bytes)});
        return &blocks.front().bytes;
    }

    // FreeType's read: `count` bytes at `offset` (a seek when count is 0, which answers 0 when
    // the position is valid); fewer bytes than asked fail FreeType's call.
    unsigned long read(unsigned long offset, unsigned char *buffer, unsigned long count) {
        if (count == 0)
            return offset <= size() ? 0 : 1;
        if (offset >= size())
            return 0;
        count = std::min<unsigned long>(count, size() - offset);
        unsigned long done = 0;
        while (done < count) {
            uint64_t at = offset + done;
            const std::vector<FT_Byte> *bytes = block(at / kBlockSize);
            if (!bytes)
                break;
            size_t within = size_t(at % kBlockSize);
            size_t n = std::min<size_t>(count - done, bytes->size() - within);
            std::memcpy(buffer + done, bytes->data() + within, n);
            done += n;
        }
        return done;
    }

    static unsigned long read_stream(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                                     unsigned long count) {
        return static_cast<BlockReader *>(stream->descriptor.pointer)->read(offset, buffer, count);
    }
};

OpenFace::OpenFace(OpenFace &&other) noexcept
    : source_(std::move(other.source_)), stream_(std::move(other.stream_)),
      face_(std::exchange(other.face_, nullptr)) {}

OpenFace &OpenFace::operator=(OpenFace &&other) noexcept {
    if (this != &other) {
        reset();
        source_ = std::move(other.source_);
        stream_ = std::move(other.stream_);
        face_ = std::exchange(other.face_, nullptr);
    }
    return *this;
}

OpenFace::~OpenFace() {
    reset();
}

// The face goes first: FreeType may read its stream until it is done.
void OpenFace::reset() {
    if (face_)
        FT_Done_Face(std::exchange(face_, nullptr));
    stream_.reset();
    source_.reset();
}

std::shared_ptr<FontFileSource> FontFileSource::open(const std::string &path, size_t copyLimit) {
    FileDescriptor file = open_regular_file(path);
    FileStamp stamp = file.stamp();
    if (stamp.size < 0)
        return nullptr;
    std::shared_ptr<FontFileSource> source(new FontFileSource);
    if (uint64_t(stamp.size) > copyLimit) {
        source->blocks_ = std::make_unique<BlockReader>(BlockReader{std::move(file), stamp, {}});
        return source;
    }
    source->bytes_ = read_contents(file, size_t(stamp.size));
    if (source->bytes_.size() != size_t(stamp.size) || file.stamp() != stamp)
        return nullptr;
    return source;
}

FontFileSource::~FontFileSource() = default;

OpenFace FontFileSource::open_face(FT_Library library, FT_Long index) {
    OpenFace face;
    FT_Open_Args args{};
    if (blocks_) {
        face.stream_ = std::make_unique<FT_StreamRec>();
        face.stream_->size = static_cast<unsigned long>(blocks_->size());
        face.stream_->descriptor.pointer = blocks_.get();
        face.stream_->read = &BlockReader::read_stream;
        args.flags = FT_OPEN_STREAM;
        args.stream = face.stream_.get();
    } else {
        args.flags = FT_OPEN_MEMORY;
        args.memory_base = reinterpret_cast<const FT_Byte *>(bytes_.data());
        args.memory_size = FT_Long(bytes_.size());
    }
    if (FT_Open_Face(library, &args, index, &face.face_) != 0) {
        face.face_ = nullptr;
        return {};
    }
    face.source_ = shared_from_this();
    return face;
}

} // namespace tvx::fonts
