// A reader of Adobe font metrics (.afm) files: the global names, the style fields and the kerning
// pairs that the font store keeps for a Type 1 face. Unknown keys are skipped; a number that does
// not parse, is not finite or is out of its field's range leaves its field unset.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx::fonts::afm {

struct KernPair {
    std::string left;
    std::string right;
    int value = 0;
};

struct Metrics {
    std::string font_name;
    std::string full_name;
    std::string family_name;
    std::string weight;
    std::string encoding_scheme;
    double italic_angle = 0;
    bool fixed_pitch = false;
    std::optional<int> ascender;
    std::optional<int> descender;
    std::vector<KernPair> kern_pairs; // KPX (and the x of KP) in file order
};

// Nothing when the text does not begin with StartFontMetrics.
std::optional<Metrics> read(std::string_view text);

// The weight class of a Weight name (Thin 100 ... Black 900; Book, Regular, Roman, Medium-less
// names 400).
int weight_class(std::string_view weight);

} // namespace tvx::fonts::afm
