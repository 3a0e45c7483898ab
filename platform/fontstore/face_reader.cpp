// Reads each face of a font file into a FaceInfo: the sfnt tables for TrueType outlines, the
// PostScript dictionary and the .afm for Type 1 fonts.
#include "face_reader.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H
#include FT_FONT_FORMATS_H
#include FT_ADVANCES_H

#include "afm.h"
#include "face_source.h"
#include "regular_file.h"
#include "sfnt_tables.h"

namespace tvx::fonts {
namespace {

// Opens a font file, walks its faces and fills one FaceInfo for each that can be used; a face that
// is not scalable or ends up without a family name is left out. read_font_file picks the reader by
// FreeType's format name: TrueType faces come from the sfnt tables, Type 1 faces from the
// PostScript dictionary, overruled by the metrics file that find_metrics_file finds beside the
// font. The face's active charmap is shared state: a charmap must be selected before characters
// are looked up, and a new selection changes what later lookups see.
constexpr size_t kMetricsFileLimit = 16u << 20;

std::u16string widen_ascii(const std::string &s) {
    std::u16string out;
    // One ? stands for each byte from 0x80 up, so a two-byte UTF-8 letter becomes two of them. The
    // loop variable is unsigned because a signed char would make such bytes negative and let them
    // pass the test.
    for (unsigned char c : s)
        out += c < 0x80 ? char16_t(c) : u'?';
    return out;
}

// The first call, without a buffer, only asks for the length; the second fills the bytes. A
// missing, empty or unreadable table gives an empty vector.
std::vector<uint8_t> load_table(FT_Face face, uint32_t tableTag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tableTag, 0, nullptr, &length) != 0 || length == 0)
        return {};
    std::vector<uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tableTag, 0, bytes.data(), &length) != 0)
        return {};
    return bytes;
}

bool has_table(FT_Face face, uint32_t tableTag) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tableTag, 0, nullptr, &length) == 0 && length > 0;
}

bool has_charmap(FT_Face face, FT_Encoding encoding) {
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == encoding)
            return true;
    return false;
}

// Code-page bits (ulCodePageRange1) from the characters a Unicode charmap covers, for fonts
// that do not state them.
uint32_t code_pages_from_coverage(FT_Face face) {
    // This selection stays in force after the return, so read_truetype_face selects again before
    // it walks the characters.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return 1u; // Latin 1, so that the face can be enumerated at all
    auto has = [face](FT_ULong c) { return FT_Get_Char_Index(face, c) != 0; };
    uint32_t bits = 0;
    if (has('A') || has('a'))
        bits |= 1u << 0;
    if (has(0x0141) && has(0x010C))
        bits |= 1u << 1;
    if (has(0x0410) && has(0x044F))
        bits |= 1u << 2;
    if (has(0x0391) && has(0x03C9))
        bits |= 1u << 3;
    if (has(0x011E) && has(0x0130))
        bits |= 1u << 4;
    if (has(0x05D0))
        bits |= 1u << 5;
    if (has(0x0627))
        bits |= 1u << 6;
    if (has(0x0116) && has(0x0172))
        bits |= 1u << 7;
    if (has(0x01A0) && has(0x1EA0))
        bits |= 1u << 8;
    if (has(0x0E01))
        bits |= 1u << 16;
    bool kana = has(0x3042);
    if (kana)
        bits |= 1u << 17;
    // Kana decides between the two: a font with both U+3042 and U+4E00 sets only bit 17, one with
    // U+4E00 alone sets bit 18.
    if (has(0x4E00) && !kana)
        bits |= 1u << 18;
    if (has(0xAC00))
        bits |= 1u << 19;
    return bits ? bits : 1u;
}

// Reads the active charmap, so the caller selects one first. An empty charmap leaves first_char
// and last_char as they were.
void char_range_from_charmap(FT_Face face, FaceInfo &info) {
    FT_UInt glyph = 0;
    FT_ULong first = FT_Get_First_Char(face, &glyph), last = first;
    if (glyph == 0)
        return;
    for (FT_ULong c = first; glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
        last = c;
    // The fields hold 16 bits: a last character of U+1F600 is stored as 0xFFFF, where a plain cast
    // would give 0xF600.
    info.first_char = uint16_t(std::min<FT_ULong>(first, 0xFFFF));
    info.last_char = uint16_t(std::min<FT_ULong>(last, 0xFFFF));
}

std::shared_ptr<FaceInfo> read_truetype_face(FT_Face face, const std::string &path, int index) {
    if (!has_table(face, TTAG_glyf))
        return nullptr;
    auto head = sfnt::read_head(load_table(face, TTAG_head));
    // The cache's read_face treats units_per_em 0 as damage, so such a face must not get out of
    // here.
    if (!head || head->units_per_em == 0)
        return nullptr;
    auto info = std::make_shared<FaceInfo>();
    info->path = path;
    info->index = index;
    info->format = OutlineFormat::TrueType;
    info->units_per_em = head->units_per_em;

    if (auto names = sfnt::read_names(load_table(face, TTAG_name))) {
        info->family = names->family;
        info->subfamily = names->subfamily;
        info->full_name = names->full_name;
        for (char16_t c : names->postscript)
            info->postscript_name += c < 0x80 ? char(c) : '?';
    }
    if (info->family.empty() && face->family_name)
        info->family = widen_ascii(face->family_name);
    if (info->subfamily.empty() && face->style_name)
        info->subfamily = widen_ascii(face->style_name);
    if (info->full_name.empty())
        info->full_name = info->family + u" " + info->subfamily;
    if (info->family.empty())
        return nullptr;

    if (auto hhea = sfnt::read_hhea(load_table(face, TTAG_hhea))) {
        info->hhea_ascender = hhea->ascender;
        info->hhea_descender = hhea->descender;
        info->hhea_line_gap = hhea->line_gap;
        info->max_advance = hhea->advance_max;
    }
    info->italic = (head->mac_style & 0x0002) != 0;
    // Bit 0 of mac_style is bold and bit 1 italic. Both values are provisional: an OS/2 table
    // replaces them below, except that a weight of 0 there keeps this one.
    info->weight = (head->mac_style & 0x0001) ? 700 : 400;
    auto os2 = sfnt::read_os2(load_table(face, TTAG_OS2));
    if (os2) {
        info->avg_char_width = os2->avg_char_width;
        info->weight = os2->weight ? os2->weight : info->weight;
        info->width_class = os2->width_class;
        info->family_class = os2->family_class;
        std::memcpy(info->panose, os2->panose, sizeof info->panose);
        std::copy(std::begin(os2->unicode_range), std::end(os2->unicode_range),
                  info->unicode_range);
        info->fs_selection = os2->fs_selection;
        info->italic = (os2->fs_selection & 0x0001) != 0;
        info->first_char = os2->first_char;
        info->last_char = os2->last_char;
        info->win_ascent = os2->win_ascent;
        info->win_descent = os2->win_descent;
        if (os2->has_code_pages && (os2->code_page_range[0] | os2->code_page_range[1])) {
            info->code_page_range[0] = os2->code_page_range[0];
            info->code_page_range[1] = os2->code_page_range[1];
        }
    }
    auto post = sfnt::read_post_fixed_pitch(load_table(face, TTAG_post));
    // Either source is enough. A 9 in the fourth PANOSE digit means monospaced for Latin text
    // faces.
    info->fixed_pitch = post.value_or(false) || info->panose[3] == 9;
    // A face with a Unicode charmap is never a symbol face here, even if it has a symbol one too.
    info->symbol =
        !has_charmap(face, FT_ENCODING_UNICODE) && has_charmap(face, FT_ENCODING_MS_SYMBOL);
    if (info->symbol) {
        info->code_page_range[0] = 1u << 31;
        info->code_page_range[1] = 0;
    } else if ((info->code_page_range[0] | info->code_page_range[1]) == 0) {
        info->code_page_range[0] = code_pages_from_coverage(face);
    }
    // The table that states the character range is missing, so it is taken from the charmap. The
    // selection comes first because info->symbol decides which charmap is walked.
    if (!os2) {
        select_charmap(face, *info);
        char_range_from_charmap(face, *info);
    }
    return info;
}

// The average advance of the lower-case letters (all glyphs when there are none), font units.
int average_width(FT_Face face) {
    long total = 0;
    int count = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE gives the advance in font units without a size being set. Glyph 0 means
        // the letter is missing; letters without a width are left out so they do not pull the
        // average down.
        if (glyph && FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0 && advance) {
            total += advance;
            ++count;
        }
    }
    for (FT_Long g = 0; count == 0 && g < face->num_glyphs; ++g) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, FT_UInt(g), FT_LOAD_NO_SCALE, &advance) == 0 && advance)
            total += advance, ++count;
    }
    return count ? int(total / count) : 0;
}

std::shared_ptr<FaceInfo> read_type1_face(FT_Face face, const std::string &path, int index) {
    auto info = std::make_shared<FaceInfo>();
    info->path = path;
    info->index = index;
    info->format = OutlineFormat::Type1;
    info->metrics_path = find_metrics_file(path);
    info->units_per_em = face->units_per_EM ? face->units_per_EM : 1000;

    PS_FontInfoRec ps{};
    bool has_ps = FT_Get_PS_Font_Info(face, &ps) == 0;
    std::string family = has_ps && ps.family_name ? ps.family_name : "";
    std::string full = has_ps && ps.full_name ? ps.full_name : "";
    std::string weight = has_ps && ps.weight ? ps.weight : "";
    double italic_angle = has_ps ? double(ps.italic_angle) : 0;
    bool fixed = has_ps && ps.is_fixed_pitch;
    if (const char *ps_name = FT_Get_Postscript_Name(face))
        info->postscript_name = ps_name;
    info->symbol = !has_charmap(face, FT_ENCODING_ADOBE_STANDARD);
    info->hhea_ascender = face->ascender;
    info->hhea_descender = face->descender;

    std::optional<afm::Metrics> metrics;
    if (!info->metrics_path.empty())
        metrics = afm::read(read_small_file(info->metrics_path, kMetricsFileLimit));
    if (metrics) {
        if (!metrics->family_name.empty())
            family = metrics->family_name;
        if (!metrics->full_name.empty())
            full = metrics->full_name;
        if (!metrics->weight.empty())
            weight = metrics->weight;
        if (!metrics->font_name.empty())
            info->postscript_name = metrics->font_name;
        italic_angle = metrics->italic_angle;
        fixed = metrics->fixed_pitch;
        if (!metrics->encoding_scheme.empty())
            info->symbol = metrics->encoding_scheme != "AdobeStandardEncoding";
        if (metrics->ascender)
            info->hhea_ascender = *metrics->ascender;
        if (metrics->descender)
            info->hhea_descender = *metrics->descender;
    } else {
        // The file beside the font did not read as metrics, or there was none: metrics_path stays
        // set only for a file whose values were used.
        info->metrics_path.clear();
    }
    if (family.empty() && face->family_name)
        family = face->family_name;
    if (family.empty())
        return nullptr;
    info->family = widen_ascii(family);
    info->full_name = widen_ascii(full.empty() ? family : full);
    info->weight = uint16_t(afm::weight_class(weight));
    info->italic = italic_angle != 0;
    info->fixed_pitch = fixed;
    // A weight of Bold with an angle of -12 gives weight 700, italic and the style Bold Italic. A
    // font that names no weight gets 400 and Regular.
    std::string style = weight.empty() ? "Regular" : weight;
    if (info->italic)
        style += " Italic";
    info->subfamily = widen_ascii(style);
    info->max_advance = face->max_advance_width;
    // A Type 1 font is one encoding: the standard one is the Western set, any other a symbol set.
    info->code_page_range[0] = info->symbol ? 1u << 31 : 1u << 0;
    // The width and the range are both read through the active charmap, so the selection must come
    // before them; it depends in turn on info->symbol being settled.
    select_charmap(face, *info);
    info->avg_char_width = average_width(face);
    char_range_from_charmap(face, *info);
    // Control codes are cut off: a symbol font starting at 0x01 reports 0x20, one starting at 0x21
    // is unchanged.
    if (info->symbol)
        info->first_char = std::max<uint16_t>(info->first_char, 0x20);
    return info;
}

bool ends_with_icase(const std::string &s, const char *suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && ::strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

} // namespace

std::string read_small_file(const std::string &path, size_t limit) {
    return read_contents(open_regular_file(path), limit);
}

std::string find_metrics_file(const std::string &fontPath) {
    auto slash = fontPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : fontPath.substr(0, slash);
    std::string name = slash == std::string::npos ? fontPath : fontPath.substr(slash + 1);
    auto dot = name.find_last_of('.');
    // For fonts/cour.pfb the wanted name is cour.afm. Without a dot the suffix is just appended.
    std::string wanted = (dot == std::string::npos ? name : name.substr(0, dot)) + ".afm";
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent *entry = ::readdir(dir)) {
        // The comparison ignores case, so cour.AFM is found as well and is returned in the
        // directory's own spelling. With several matches the first regular file that readdir gives
        // wins.
        if (::strcasecmp(entry->d_name, wanted.c_str()) != 0)
            continue;
        // Only a regular file is taken: a pipe of that name would block every reader.
        std::string candidate = folder + "/" + entry->d_name;
        if (is_regular_file(candidate)) {
            found = std::move(candidate);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

void select_charmap(FT_Face face, const FaceInfo &info) {
    // A symbol face tries the symbol and Adobe charmaps in this order and, when it has none of
    // them, goes on to the general case.
    if (info.symbol) {
        for (FT_Encoding e :
             {FT_ENCODING_MS_SYMBOL, FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD})
            if (FT_Select_Charmap(face, e) == 0)
                return;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        return;
    // Last resort: the first charmap, whatever its encoding. A face without charmaps is left as it
    // is.
    if (face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
}

std::vector<std::shared_ptr<const FaceInfo>> read_font_file(FT_Library library,
                                                            const std::string &path) {
    std::vector<std::shared_ptr<const FaceInfo>> faces;
    if (ends_with_icase(path, ".afm") || ends_with_icase(path, ".pfm"))
        return faces;
    auto source = FontFileSource::open(path);
    if (!source)
        return faces;
    // One face is assumed until the first is open and num_faces gives the real count; a collection
    // of three then runs for index 0 to 2.
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        OpenFace opened = source->open_face(library, index);
        if (!opened)
            break;
        FT_Face face = opened.get();
        count = face->num_faces;
        std::shared_ptr<FaceInfo> info;
        const char *format = FT_Get_Font_Format(face);
        if (FT_IS_SCALABLE(face) && format) {
            if (std::strcmp(format, "TrueType") == 0)
                info = read_truetype_face(face, path, int(index));
            else if (std::strcmp(format, "Type 1") == 0)
                info = read_type1_face(face, path, int(index));
        }
        if (info)
            faces.push_back(std::move(info));
    }
    return faces;
}

void attach_metrics(FT_Face face, const std::string &metricsPath) {
    std::string bytes = read_small_file(metricsPath, kMetricsFileLimit);
    if (bytes.empty())
        return;
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = reinterpret_cast<const FT_Byte *>(bytes.data());
    args.memory_size = FT_Long(bytes.size());
    // FreeType reads the stream within this call, so bytes need not outlive it. The result is
    // dropped: a face whose metrics do not attach simply goes on without them.
    FT_Attach_Stream(face, &args);
}

std::vector<GlyphKern> read_metrics_kerning(FT_Face face, const std::string &metricsPath) {
    std::vector<GlyphKern> pairs;
    auto metrics = afm::read(read_small_file(metricsPath, kMetricsFileLimit));
    if (!metrics || !FT_HAS_GLYPH_NAMES(face))
        return pairs;
    for (const auto &kp : metrics->kern_pairs) {
        FT_UInt left = FT_Get_Name_Index(face, kp.left.c_str());
        FT_UInt right = FT_Get_Name_Index(face, kp.right.c_str());
        // Index 0 is what FreeType gives for an unknown name. Such pairs, and values that do not
        // fit 16 bits, are skipped and the rest kept.
        if (left == 0 || right == 0 || kp.value < INT16_MIN || kp.value > INT16_MAX)
            continue;
        pairs.push_back(GlyphKern{uint16_t(left), uint16_t(right), int16_t(kp.value)});
    }
    return pairs;
}

} // namespace tvx::fonts
