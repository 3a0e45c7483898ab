// Builds GDI's catalogue of faces and families from the font store, the type manager's faces and
// the virtual fonts, and keeps the virtual fonts of tests.
#include "font_catalog.h"

#include <algorithm>
#include <cstring>

#include "charsets.h"
#include "gdi_objects.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/root.h"

namespace tvx::gdi {
namespace {

// Both limits leave room for the terminating zero in the LOGFONT arrays. Names are cut here
// already, so the catalogue is searched by the same shortened name that enumeration reports.
constexpr size_t kFaceNameLimit = LF_FACESIZE - 1;
constexpr size_t kFullNameLimit = LF_FULLFACESIZE - 1;

// The fonts belong to one root. The generation tells the catalogue cache that the list has
// changed. Everything here is used under gdi_lock().
struct VirtualFonts {
    std::vector<TvxVirtualFont> fonts;
    uint32_t root_generation = 0;
    uint64_t generation = 1;

    void sync() {
        if (root_generation == TvxRootGeneration())
            return;
        root_generation = TvxRootGeneration();
        // A new root with no virtual fonts to drop leaves the generation alone, so this list gives
        // no reason to rebuild the catalogue.
        if (!fonts.empty())
            ++generation;
        fonts.clear();
    }
};

VirtualFonts &virtual_fonts() {
    static VirtualFonts v;
    return v;
}

// The family bits GDI gives a TrueType face: PANOSE first, then the IBM family class.
BYTE family_of(const fonts::FaceInfo &f) {
    if (f.fixed_pitch)
        return FF_MODERN;
    const uint8_t *p = f.panose;
    switch (p[0]) {
    // For Latin text faces, proportion 9 means monospaced, serif styles 11 to 15 are sans serif
    // and 2 to 10 have serifs. Styles 0 and 1 say nothing, so they go on to the family class
    // below.
    case 2:
        if (p[3] == 9)
            return FF_MODERN;
        if (p[1] >= 11 && p[1] <= 15)
            return FF_SWISS;
        if (p[1] >= 2 && p[1] <= 10)
            return FF_ROMAN;
        break;
    case 3:
        return FF_SCRIPT;
    case 4:
    case 5:
        return FF_DECORATIVE;
    default:
        break;
    }
    // The class is in the high byte and the subclass in the low one: 0x0805 is class 8 and gives
    // FF_SWISS.
    switch (f.family_class >> 8) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return FF_ROMAN;
    case 8:
        return FF_SWISS;
    case 10:
        return FF_SCRIPT;
    case 9:
    case 12:
        return FF_DECORATIVE;
    default:
        return f.symbol ? FF_DECORATIVE : FF_DONTCARE;
    }
}

std::unique_ptr<GdiFace> face_of(std::shared_ptr<const fonts::FaceInfo> info) {
    auto face = std::make_unique<GdiFace>();
    bool type1 = info->format == fonts::OutlineFormat::Type1;
    face->source = type1 ? FaceSource::Type1 : FaceSource::TrueType;
    face->face_name = info->family.substr(0, kFaceNameLimit);
    face->full_name = info->full_name.substr(0, kFullNameLimit);
    face->style = info->subfamily.substr(0, kFaceNameLimit);
    face->weight = info->weight;
    face->italic = info->italic;
    face->fixed_pitch = info->fixed_pitch;
    face->symbol = info->symbol;
    face->family = type1 ? (info->fixed_pitch ? FF_MODERN
                            : info->symbol    ? FF_DECORATIVE
                                              : FF_DONTCARE)
                         : family_of(*info);
    face->charsets = info->symbol ? std::vector<BYTE>{SYMBOL_CHARSET}
                                  : charsets_of_code_pages(info->code_page_range[0]);
    // Enumeration makes one record per charset, so a face without any would never be listed.
    if (face->charsets.empty())
        face->charsets.push_back(ANSI_CHARSET);
    face->font_type = type1 ? 0 : TRUETYPE_FONTTYPE;
    std::copy(std::begin(info->unicode_range), std::end(info->unicode_range),
              face->signature.fsUsb);
    face->signature.fsCsb[0] = info->code_page_range[0];
    face->signature.fsCsb[1] = info->code_page_range[1];
    // The pointer is moved last because every line above still reads through it.
    face->info = std::move(info);
    return face;
}

std::unique_ptr<GdiFace> face_of(const TvxVirtualFont &v) {
    auto face = std::make_unique<GdiFace>();
    face->source = FaceSource::Virtual;
    face->virtual_font = v;
    face->face_name = std::u16string(v.faceName).substr(0, kFaceNameLimit);
    face->full_name = face->face_name;
    face->style = v.weight >= FW_BOLD ? (v.italic ? u"Bold Italic" : u"Bold")
                                      : (v.italic ? u"Italic" : u"Regular");
    // A weight of 0 means unspecified and becomes FW_NORMAL, so sorting and the choice of a
    // representative have a real weight to work with.
    face->weight = v.weight ? v.weight : FW_NORMAL;
    face->italic = v.italic != 0;
    face->fixed_pitch = (v.pitchAndFamily & 3) == FIXED_PITCH;
    face->symbol = v.charSet == SYMBOL_CHARSET;
    face->family = BYTE(v.pitchAndFamily & 0xF0);
    face->charsets = {v.charSet};
    face->font_type = v.fontType;
    // The signature gets the one bit of the font's charset: a code page bit of 2 gives 0x4. A
    // charset without an entry leaves it at zero.
    if (const CharsetEntry *e = charset_entry(v.charSet))
        face->signature.fsCsb[0] = 1u << e->code_page_bit;
    return face;
}

std::shared_ptr<const Catalog> build(const fonts::FontSet &set, bool withType1,
                                     const std::vector<TvxVirtualFont> &virtuals,
                                     uint64_t generation) {
    auto catalog = std::make_shared<Catalog>();
    catalog->generation = generation;
    for (const auto &info : set.faces) {
        if (info->format == fonts::OutlineFormat::Type1 && !withType1)
            continue;
        catalog->faces.push_back(face_of(info));
    }
    for (const auto &v : virtuals)
        catalog->faces.push_back(face_of(v));
    // This starts only after all faces are added. Families point to the face objects, which are
    // held by pointer and so stay in place when the vector grows.
    for (const auto &face : catalog->faces) {
        // A face joins the family of its name and source, found through the name index.
        std::vector<size_t> &named = catalog->by_name[ascii::folded(face->face_name)];
        auto same_source = [&](size_t i) {
            return catalog->families[i].faces.front()->source == face->source;
        };
        auto found = std::find_if(named.begin(), named.end(), same_source);
        if (found == named.end()) {
            named.push_back(catalog->families.size());
            // The index is stored before the family is added, so it is the new family's position.
            // Indexes stay right when the vector grows, where pointers to families would not. The
            // family takes the spelling of its first face's name.
            catalog->families.push_back(GdiFamily{face->face_name, {}, {}});
            found = std::prev(named.end());
        }
        GdiFamily &family = catalog->families[*found];
        // Each family gets a face in the same pass that creates it, so faces.front() is valid here
        // and in representative().
        family.faces.push_back(face.get());
        for (BYTE cs : face->charsets)
            if (!family.has_charset(cs))
                family.charsets.push_back(cs);
    }
    // Lighter faces come first, and upright before italic at the same weight. Faces equal in both
    // keep the order in which they were added.
    for (auto &family : catalog->families)
        std::stable_sort(family.faces.begin(), family.faces.end(),
                         [](const GdiFace *a, const GdiFace *b) {
                             if (a->weight != b->weight)
                                 return a->weight < b->weight;
                             return !a->italic && b->italic;
                         });
    return catalog;
}

} // namespace

bool GdiFace::has_charset(BYTE charset) const {
    return std::find(charsets.begin(), charsets.end(), charset) != charsets.end();
}

// A proportional TrueType face of family FF_SWISS gives 0x20 + 1 + 2 + 4 = 0x27. Virtual fonts
// have no outline source to go by, so their font type decides instead.
BYTE GdiFace::tm_pitch_and_family() const {
    BYTE bits = family;
    if (!fixed_pitch)
        bits |= TMPF_FIXED_PITCH; // the bit's name says the opposite of its meaning
    if (source == FaceSource::TrueType)
        bits |= TMPF_VECTOR | TMPF_TRUETYPE;
    else if (source == FaceSource::Type1)
        bits |= TMPF_VECTOR;
    else if (font_type & DEVICE_FONTTYPE)
        bits |= TMPF_DEVICE;
    else if (!(font_type & RASTER_FONTTYPE))
        bits |= TMPF_VECTOR;
    return bits;
}

bool GdiFamily::has_charset(BYTE charset) const {
    return std::find(charsets.begin(), charsets.end(), charset) != charsets.end();
}

// The upright face nearest to weight 400 wins. The 1000 added for italics outweighs any distance
// of weights up to 1000, so an upright bold (300) beats a regular italic (1000). On a tie the
// earlier face stays, which is the lighter one after sorting.
const GdiFace *GdiFamily::representative() const {
    const GdiFace *best = faces.front();
    auto distance = [](const GdiFace *f) {
        return std::abs(f->weight - 400) + (f->italic ? 1000 : 0);
    };
    for (const GdiFace *f : faces)
        if (distance(f) < distance(best))
            best = f;
    return best;
}

// The case-folded name may lead to one family per source. The pointers reach into this catalogue,
// so the caller must hold it while using them.
std::vector<const GdiFamily *> Catalog::find(std::u16string_view name) const {
    std::vector<const GdiFamily *> found;
    if (name.empty())
        return found;
    auto named = by_name.find(ascii::folded(std::u16string(name)));
    if (named == by_name.end())
        return found;
    for (size_t i : named->second)
        found.push_back(&families[i]);
    return found;
}

namespace {

// The catalogue last built, what it was built from, and what it was checked against last: while
// neither the root nor the store moved on, nor the virtual fonts, it still holds without asking
// the store.
struct CatalogCache {
    std::shared_ptr<const Catalog> catalog;
    // These are the inputs the catalogue was built from. The checked values further down may move
    // on without a rebuild, when the store has changed but its set is still the same.
    uint64_t set = 0, virtual_generation = 0;
    bool type1 = false;
    uint64_t next_generation = 1;
    uint32_t checked_root = 0;
    uint64_t checked_changes = 0;
};

CatalogCache &catalog_cache() {
    static CatalogCache cache;
    return cache;
}

// Under gdi_lock(): the cached catalogue when nothing it depends on moved on since it was
// checked against `root` and `changes`; null otherwise.
const Catalog *unchanged_catalog(uint32_t root, uint64_t changes) {
    const CatalogCache &c = catalog_cache();
    auto &virtuals = virtual_fonts();
    // The virtual fonts are synced first, so fonts dropped with an old root change the generation
    // before it is compared.
    virtuals.sync();
    if (c.catalog && c.checked_root == root && c.checked_changes == changes &&
        c.virtual_generation == virtuals.generation)
        return c.catalog.get();
    return nullptr;
}

} // namespace

std::shared_ptr<const Catalog> current_catalog() {
    auto &store = fonts::FontStore::the();
    uint32_t root = TvxRootGeneration();
    // The change count is read before the set. If the store changes in between, the older count is
    // recorded and the next call checks again, instead of taking an old set for current.
    uint64_t changes = store.changes();
    CatalogCache &c = catalog_cache();
    {
        std::lock_guard guard(gdi_lock());
        if (unchanged_catalog(root, changes))
            return c.catalog;
    }
    // The store is asked without holding gdi_lock(), so another thread may update the cache
    // meanwhile. That is why everything is compared again under the lock.
    auto set = store.current();
    bool type1 = store.type1_for_gdi();
    std::lock_guard guard(gdi_lock());
    auto &virtuals = virtual_fonts();
    virtuals.sync();
    c.checked_root = root;
    c.checked_changes = changes;
    // If the same inputs still apply, the old catalogue stays with its generation, and whatever is
    // keyed on that number remains valid.
    if (c.catalog && c.set == set->generation && c.type1 == type1 &&
        c.virtual_generation == virtuals.generation)
        return c.catalog;
    // Each build takes a new number, so two catalogues from this cache never share a generation.
    c.catalog = build(*set, type1, virtuals.fonts, c.next_generation++);
    c.set = set->generation;
    c.type1 = type1;
    c.virtual_generation = virtuals.generation;
    return c.catalog;
}

uint64_t current_catalog_generation() {
    uint32_t root = TvxRootGeneration();
    uint64_t changes = fonts::FontStore::the().changes();
    {
        std::lock_guard guard(gdi_lock());
        // The plain pointer is used only while the lock is held. If the cache does not hold, the
        // full path below checks or rebuilds the catalogue.
        if (const Catalog *unchanged = unchanged_catalog(root, changes))
            return unchanged->generation;
    }
    return current_catalog()->generation;
}

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT BOOL TvxGdiAddVirtualFont(const TvxVirtualFont *font) {
    if (!font || !font->faceName[0] || font->height <= 0)
        return FALSE;
    std::lock_guard guard(gdi_lock());
    auto &v = virtual_fonts();
    // The sync has to come before the font is added. Otherwise the first sync after a change of
    // root would clear the new font along with the old ones.
    v.sync();
    v.fonts.push_back(*font);
    ++v.generation;
    return TRUE;
}

TVX_EXPORT void TvxGdiClearVirtualFonts(void) {
    std::lock_guard guard(gdi_lock());
    auto &v = virtual_fonts();
    v.fonts.clear();
    // The new generation makes the next current_catalog() call build again without these fonts.
    ++v.generation;
}

} // extern "C"
