// The font id and the style word: how every part of the font manager names a font of the
// catalogue and the style it is wanted in, and the conversions between styles, LOGFONT weights
// and the older four-flag form.
#pragma once

#include <cstdint>

#include "fontbay/fontbay.h"

namespace fontbay {

inline constexpr FMFontId kNoFont = -1;

inline constexpr FMStyleWord kStyleBits = 0x3FFFF;
inline constexpr FMStyleWord kItalicStyleBits = 0x2AAAA;
inline constexpr FMStyleWord kRegular = 0x40;
inline constexpr FMStyleWord kItalic = 0x80;
inline constexpr FMStyleWord kBold = 0x1000;
inline constexpr FMStyleWord kBoldItalic = 0x2000;
inline constexpr FMStyleWord kHeaviestStyle = 0x20000;

inline constexpr int kUnderlineShift = 18;
inline constexpr int kStrikeOutShift = 24;
inline constexpr int kSuperSubShift = 27;
inline constexpr FMStyleWord kKindMask = 7;     // underline and strike-out kinds
inline constexpr FMStyleWord kSuperSubMask = 3; // bits 27-28

inline constexpr FMFontId make_font_id(int index, BYTE charset) {
    return FMFontId(uint32_t(charset) << 16 | uint32_t(index & 0xFFFF));
}
inline constexpr int font_id_index(FMFontId id) {
    return int(uint32_t(id) & 0xFFFF);
}
inline constexpr BYTE font_id_charset(FMFontId id) {
    return BYTE((uint32_t(id) >> 16) & 0xFF);
}

inline constexpr bool is_italic_style(FMStyleWord style) {
    return (style & kItalicStyleBits) != 0;
}
// The lowest set bit, or 0.
inline constexpr FMStyleWord lowest_bit(FMStyleWord value) {
    return value & (~value + 1);
}
// Same slant: both upright (even bit positions) or both italic (odd ones).
inline constexpr bool same_slant(FMStyleWord a, FMStyleWord b) {
    return is_italic_style(a) == is_italic_style(b);
}

// Bits 18-20 = 1 for an underlined LOGFONT and bits 24-26 = 1 for a struck-out one.
FMStyleWord logfont_decorations(const LOGFONTA &logfont);
// The style suffix of the style's class ("-Bold", "-LightItalic"); "-Normal" for no or several
// style bits.
const char *style_suffix(FMStyleWord style);

} // namespace fontbay

// True when exactly one of bits 0-17 is set.
bool FMIsSingleStyle(FMStyleWord style);
// The style bit of a LOGFONT's weight class and italic flag.
FMStyleWord FMStyleFromWeight(const LOGFONTA *logfont);
// Writes lfWeight and lfItalic for the style (weight 400 for no or several bits).
void FMWeightFromStyle(const FMStyleWord *style, LOGFONTA *logfont);
// The available style bit nearest to the requested one, the same slant first; 0 when the mask
// offers none.
FMStyleWord FMNearestStyleBit(FMStyleWord requested, FMStyleWord available);
// The style bit of a family's mask for a LOGFONT weight and italic flag, walking down from the
// weight's class; 0x40 or 0x80 when it offers none.
FMStyleWord FMStyleForWeight(FMStyleWord mask, LONG weight, BOOL italic);
