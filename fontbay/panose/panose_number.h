// PANOSE numbers, the engine's font names with their style suffixes, the weight code, and the
// name normalisation and hash that both PANOSE databases key their entries by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fontbay/panose/catalogue_types.h"

// The ten PANOSE 1.0 digits, family kind first. Digit 0 means any, 1 means no fit.
inline constexpr size_t kPanoseDigits = 10;
using PanoseNumber = std::array<uint8_t, kPanoseDigits>;

inline constexpr uint8_t kPanoseAny = 0;
inline constexpr uint8_t kPanoseNoFit = 1;
// The number of a font nothing knows: it matches nothing.
inline constexpr PanoseNumber kPanoseUnknown = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// First byte of a font record's number that is not known yet.
inline constexpr uint8_t kPanoseNotLookedUp = 255;

// Engine font names: family followed by a style suffix.
inline constexpr size_t kPanoseFontNameMax = 63;
// Face names handed to font creation.
inline constexpr size_t kPanoseFaceNameMax = 31;

// The engine's weight code: bits 0-4 weight class 2-10 (5 = regular), bit 5 italic, bits 6-7
// the low two bits of the face's source kind (kept, not interpreted here).
using PanoseWeight = uint16_t;
inline constexpr int kPanoseRegularClass = 5;

constexpr int PanoseWeightClass(PanoseWeight weight) {
    return weight & 0x1F;
}
constexpr bool PanoseWeightIsItalic(PanoseWeight weight) {
    return (weight & 0x20) != 0;
}
constexpr PanoseWeight PanoseMakeWeight(int weightClass, bool italic, int sourceKind = 0) {
    return PanoseWeight((weightClass & 0x1F) | (italic ? 0x20 : 0) | ((sourceKind & 3) << 6));
}

// The weight code of a style word: class from its one-hot pair, italic from any bit of 0x2AAAA.
PanoseWeight PanoseWeightFromStyle(FMStyleWord style);
// The style word with its low 18 bits replaced by the one-hot style of a weight code.
FMStyleWord StyleFromPanoseWeight(PanoseWeight weight, FMStyleWord style);

// Copies the suffix of a weight class ("-Bold", "-LightItalic", ...) into buffer, at most
// size - 1 characters, and terminates it.
void PanoseStyleSuffix(int weightClass, bool italic, char *buffer, size_t size);
// Family followed by the suffix of the style's weight code, truncated to size - 1 characters.
void PanoseBuildFontName(const char *family, FMStyleWord style, char *buffer, size_t size);
// Recognises a style suffix at the very end of name. Reports the weight class (2-10), the weight
// (100-900), italic and the family without the suffix; without a suffix class 5, weight 400,
// upright and the whole name. Every output may be null. Returns whether a suffix was found.
bool PanoseParseStyleSuffix(const char *name, int *weightClass, bool *italic, char *family,
                            size_t familySize, int *weight);

// ---- name normalisation: spaces and hyphens skipped, a trailing "-Normal" dropped, ASCII upper
// case. "Arial Bold" becomes ARIALBOLD and "Foo Bar-Normal" becomes FOOBAR.

// Walks the normalised form of a name without building it.
class PanoseNormalisedCursor {
public:
    constexpr explicit PanoseNormalisedCursor(std::string_view name) : name_(name) {
        size_t copied = 0;
        for (char c : name)
            copied += is_copied(c) ? 1 : 0;
        constexpr std::string_view kNormal = "-Normal";
        bool dropNormal = copied >= 7 && name.size() >= kNormal.size() &&
                          name.substr(name.size() - kNormal.size()) == kNormal;
        left_ = dropNormal ? copied - 6 : copied;
    }

    constexpr bool done() const { return left_ == 0; }
    constexpr size_t remaining() const { return left_; }
    // The next character; only while !done().
    constexpr char next() {
        while (!is_copied(name_[pos_]))
            ++pos_;
        --left_;
        char c = name_[pos_++];
        return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }

private:
    static constexpr bool is_copied(char c) { return c != ' ' && c != '-'; }

    std::string_view name_;
    size_t pos_ = 0;
    size_t left_ = 0;
};

// Compares the normalised forms of two names in unsigned byte order: <0, 0 or >0.
constexpr int PanoseCompareNormalised(std::string_view a, std::string_view b) {
    PanoseNormalisedCursor ca(a), cb(b);
    while (!ca.done() && !cb.done()) {
        auto x = uint8_t(ca.next()), y = uint8_t(cb.next());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return ca.done() ? (cb.done() ? 0 : -1) : 1;
}

std::string PanoseNormaliseName(std::string_view name);

// The bucket hash of "panose.dat" over the normalised name: h = h * 32 + h / 8 + c in unsigned
// 16-bit arithmetic, each character taken as a signed byte.
constexpr uint16_t PanoseNameHash(std::string_view name) {
    uint16_t h = 0;
    for (PanoseNormalisedCursor c(name); !c.done();)
        h = uint16_t(h * 32u + h / 8u + uint16_t(int16_t(static_cast<signed char>(c.next()))));
    return h;
}
