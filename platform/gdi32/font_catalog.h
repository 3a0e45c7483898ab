// GDI's view of the font set: faces with the names, charsets, pitch and family GDI gives them,
// grouped into families by face name. Built from the font store's set, the type manager's Type 1
// faces while it is loaded, and the virtual fonts of tests; rebuilt when any of them changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tvxplat/fontstore.h"
#include "tvxplat/gdi_testing.h"
#include "win32/gdi32.h"

namespace tvx::gdi {

enum class FaceSource { TrueType, Type1, Virtual };

struct GdiFace {
    FaceSource source = FaceSource::TrueType;
    std::shared_ptr<const fonts::FaceInfo> info; // TrueType and Type 1 faces
    TvxVirtualFont virtual_font{};               // virtual faces

    std::u16string face_name; // lfFaceName: at most 31 characters, the font's own case
    std::u16string full_name; // elfFullName (63)
    std::u16string style;     // elfStyle (31)
    LONG weight = FW_NORMAL;
    bool italic = false;
    bool fixed_pitch = false;
    bool symbol = false;
    BYTE family = FF_DONTCARE; // FF_ bits
    std::vector<BYTE> charsets;
    DWORD font_type = TRUETYPE_FONTTYPE;
    FONTSIGNATURE signature{};

    bool outline() const { return source != FaceSource::Virtual; }
    bool has_charset(BYTE charset) const;
    // tmPitchAndFamily: the family and the TMPF bits.
    BYTE tm_pitch_and_family() const;
};

struct GdiFamily {
    std::u16string name;
    std::vector<const GdiFace *> faces; // by weight, upright before italic
    std::vector<BYTE> charsets;         // of all its faces, first appearance first
    bool has_charset(BYTE charset) const;
    bool truetype() const { return faces.front()->source == FaceSource::TrueType; }
    // The face enumeration shows for the family: the regular one, else the nearest to it.
    const GdiFace *representative() const;
};

struct Catalog {
    std::vector<std::unique_ptr<GdiFace>> faces;
    std::vector<GdiFamily> families; // in order of their first face
    uint64_t generation = 0;
    // The positions in `families` of each face name folded to lower case, in order.
    std::unordered_map<std::u16string, std::vector<size_t>> by_name;

    // The families of a face name, ignoring case (a TrueType and a Type 1 family may share one).
    std::vector<const GdiFamily *> find(std::u16string_view name) const;
};

// The current catalogue (rebuilt on demand).
std::shared_ptr<const Catalog> current_catalog();
// The generation of the current catalogue, without a share of it when it needs no rebuilding.
uint64_t current_catalog_generation();

} // namespace tvx::gdi
