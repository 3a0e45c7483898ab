// The font store: the font files of the platform root's fonts folder, those fontconfig lists and
// those added at run time, each face parsed once, with its FreeType handle, raw tables and kerning
// pairs. One store serves gdi32 and the type-manager stand-in. Internal to the platform layer.
// What it reads of each file is also kept in "<root>/fontstore.cache", so that a later process
// finds the set without reading every font again while the files keep their size and time.
//
// The root setting `fontconfig` in section [fonts] of "<root>/platform.ini" (default 1) takes
// the fontconfig list out when 0, so that a test can pin its font set to the fonts folder.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/types.h"

typedef struct FT_FaceRec_ *FT_Face;

namespace tvx::fonts {

enum class OutlineFormat : uint8_t { TrueType, Type1 };

// A sfnt table tag as it stands in the file ('cmap' = 0x636D6170).
constexpr uint32_t tag(const char (&name)[5]) {
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
           (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
}

// What one face of a font file says about itself, read once from the file. Metrics are in font
// units; fields a format lacks keep their defaults.
struct FaceInfo {
    std::string path;         // native path of the font file
    int index = 0;            // face index inside a collection
    std::string metrics_path; // the .afm file of a Type 1 face, empty when there is none
    OutlineFormat format = OutlineFormat::TrueType;

    std::u16string family;       // name 1 of the Windows platform; a Type 1 face's FamilyName
    std::u16string subfamily;    // name 2; a Type 1 face's Weight (plus "Italic")
    std::u16string full_name;    // name 4; a Type 1 face's FullName
    std::string postscript_name; // name 6; a Type 1 face's FontName

    uint16_t weight = 400; // usWeightClass; from the Type 1 Weight name
    uint16_t width_class = 5;
    bool italic = false;      // fsSelection bit 0 (head macStyle without OS/2); ItalicAngle != 0
    bool fixed_pitch = false; // post isFixedPitch or PANOSE proportion 9
    bool symbol = false;      // only a (3,0) cmap, or a Type 1 font with its own encoding
    uint16_t fs_selection = 0;
    int16_t family_class = 0;
    uint8_t panose[10] = {};

    uint32_t unicode_range[4] = {};
    // ulCodePageRange1/2; when a TrueType font has none (OS/2 version 0 or no OS/2) the bits are
    // derived from the characters its cmap covers. A Type 1 face has Latin 1 (standard
    // encoding) or the symbol bit (its own encoding).
    uint32_t code_page_range[2] = {};
    uint16_t first_char = 0x20; // usFirstCharIndex / usLastCharIndex (else the cmap's range)
    uint16_t last_char = 0xFF;

    uint16_t units_per_em = 1000;
    int win_ascent = 0; // OS/2 usWinAscent / usWinDescent; 0 when absent
    int win_descent = 0;
    int hhea_ascender = 0; // hhea (a Type 1 face: its ascender and descender)
    int hhea_descender = 0;
    int hhea_line_gap = 0;
    int avg_char_width = 0; // OS/2 xAvgCharWidth; 0 when absent
    int max_advance = 0;    // hhea advanceWidthMax
};

// One kerning pair by glyph index, in the order the font lists it.
struct GlyphKern {
    uint16_t left;
    uint16_t right;
    int16_t value; // font units
};

// The faces of one state of the font set, in a stable order: the fonts folder (by file name),
// the fontconfig list (by path), then the files added at run time. One face of a kind, family
// and style appears once, whichever file it came from first.
struct FontSet {
    std::vector<std::shared_ptr<const FaceInfo>> faces;
    uint64_t generation = 0; // changes whenever the set does
};

// A face's FreeType handle, held under the store's lock for the life of this object. The handle
// is unhinted-ready: its charmap is Unicode where the font has one, else its symbol or own
// encoding, and no transform is set.
class TVX_EXPORT_CLASS LockedFace {
public:
    LockedFace() = default;
    LockedFace(LockedFace &&other) noexcept;
    LockedFace &operator=(LockedFace &&other) noexcept;
    ~LockedFace();

    explicit operator bool() const { return face_ != nullptr; }
    FT_Face get() const { return face_; }
    // Sets the character size in 26.6 pixels, skipping the call when the face already has it.
    // False when FreeType refuses the size.
    bool set_size(long width26_6, long height26_6);

private:
    friend class FontStore;
    struct Slot;
    LockedFace(std::unique_lock<std::recursive_mutex> lock, Slot *slot);

    std::unique_lock<std::recursive_mutex> lock_;
    FT_Face face_ = nullptr;
    Slot *slot_ = nullptr;
};

class TVX_EXPORT_CLASS FontStore {
public:
    static FontStore &the();

    // The current set; it is rebuilt after the root changed, after reload() and after the run-
    // time resources changed.
    std::shared_ptr<const FontSet> current();
    // Forgets the scanned set (not the parsed files), so that the next current() scans the fonts
    // folder and the root setting again.
    void reload();

    // Adds the faces of a font file for this root (a file may be added several times). The
    // number of usable faces it holds, 0 when none.
    int add_resource(const std::string &nativePath);
    // Takes one addition back; false when the file was not added.
    bool remove_resource(const std::string &nativePath);

    // Type 1 faces are in GDI's set only while the type manager is loaded; it says so here.
    void set_type1_for_gdi(bool on);
    bool type1_for_gdi() const;

    // A count that moves on with every call that may change what current() or type1_for_gdi()
    // give under the same root (reload, resources, the Type 1 switch), read without the lock;
    // with the root's generation it tells a caller that its copy of the set still holds.
    uint64_t changes() const;

    // The face's FreeType handle under the lock; empty when the file cannot be opened.
    LockedFace lock_face(const FaceInfo &face);
    // A raw sfnt table (tag as in the file; 0 = the whole file), or null when the face has none.
    std::shared_ptr<const std::vector<uint8_t>> table(const FaceInfo &face, uint32_t tableTag);
    // Kerning pairs by glyph index: the 'kern' table's horizontal format-0 subtables in table
    // order, or a Type 1 face's KPX pairs from its .afm in file order.
    std::shared_ptr<const std::vector<GlyphKern>> kerning(const FaceInfo &face);

    // Reads one font file's usable faces without adding them anywhere (cached by path, size
    // and time). Empty for CFF-flavoured and bitmap-only files and for files FreeType refuses.
    std::vector<std::shared_ptr<const FaceInfo>> parse_file(const std::string &nativePath);

    FontStore(const FontStore &) = delete;
    FontStore &operator=(const FontStore &) = delete;

private:
    FontStore();
    ~FontStore();
    struct Private;
    std::unique_ptr<Private> p_;
};

} // namespace tvx::fonts
