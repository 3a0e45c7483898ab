// Where FreeType reads a face's font file from: a copy of the file read into memory at open, or,
// for a file above the copy limit, a stream of 64 KB blocks read into a cache of the source's own.
// FreeType never maps the file, so a file cut or rewritten while its faces are open only makes
// FreeType calls fail: glyphs come from the bytes read at open, or from the file as it was then.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tvx::fonts {

// Files up to this size are copied whole at open; larger ones are read block by block.
constexpr size_t kFaceCopyLimit = 32u << 20;

class FontFileSource;

// One FreeType face and the source it reads from; the face is closed with the holder.
class OpenFace {
public:
    OpenFace() = default;
    OpenFace(OpenFace &&other) noexcept;
    OpenFace &operator=(OpenFace &&other) noexcept;
    OpenFace(const OpenFace &) = delete;
    OpenFace &operator=(const OpenFace &) = delete;
    ~OpenFace();

    FT_Face get() const { return face_; }
    explicit operator bool() const { return face_ != nullptr; }

private:
    friend class FontFileSource;
    void reset();

    std::shared_ptr<FontFileSource> source_;
    std::unique_ptr<FT_StreamRec> stream_; // the face's stream when its source reads by blocks
    FT_Face face_ = nullptr;
};

// The bytes of one font file as it was opened, shared by the faces opened from it. Not for use
// from two threads at once (the font store uses it under its lock).
class FontFileSource : public std::enable_shared_from_this<FontFileSource> {
public:
    // Null when the path is not a regular file or cannot be read whole (a file that changes
    // while it is copied is not taken).
    static std::shared_ptr<FontFileSource> open(const std::string &path,
                                                size_t copyLimit = kFaceCopyLimit);
    ~FontFileSource();

    // Face `index` of the file; empty when FreeType refuses it.
    OpenFace open_face(FT_Library library, FT_Long index);

    FontFileSource(const FontFileSource &) = delete;
    FontFileSource &operator=(const FontFileSource &) = delete;

private:
    struct BlockReader;
    FontFileSource() = default;

    std::string bytes_;                   // the whole file, when it was copied
    std::unique_ptr<BlockReader> blocks_; // else the open file and its block cache
};

} // namespace tvx::fonts
