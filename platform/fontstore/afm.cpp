// Reads the parts of an Adobe font metrics file that the font store keeps.
#include "afm.h"

#include "tvxplat/ascii_case.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tvx::fonts::afm {
namespace {

// Metrics and kerning values are font units of a 1000-unit em; anything beyond this is damage.
constexpr double kMetricLimit = 1e6;
// An italic angle is a slant from the vertical, at most a right angle either way.
constexpr double kItalicAngleLimit = 90;

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view next_word(std::string_view &s) {
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])))
        ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// A number within [-limit, limit]; a value that is not finite or out of range counts as missing.
std::optional<double> to_double(std::string_view s, double limit) {
    s = trim(s);
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr == s.data() || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

std::optional<int> to_int(std::string_view s) {
    // Some files write metrics with a fraction; the integer part is kept.
    auto value = to_double(s, kMetricLimit);
    if (!value)
        return std::nullopt;
    return int(*value);
}

void read_kern_line(std::string_view key, std::string_view rest, Metrics &m) {
    std::string_view left = next_word(rest), right = next_word(rest);
    auto value = to_int(next_word(rest));
    if (left.empty() || right.empty() || !value)
        return;
    if (key == "KPX" || key == "KP")
        m.kern_pairs.push_back(KernPair{std::string(left), std::string(right), *value});
}

} // namespace

std::optional<Metrics> read(std::string_view text) {
    Metrics m;
    bool started = false;
    while (!text.empty()) {
        size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view rest = line;
        std::string_view key = next_word(rest);
        if (!started) {
            if (key.empty())
                continue;
            if (key != "StartFontMetrics")
                return std::nullopt;
            started = true;
            continue;
        }
        std::string value(trim(rest));
        if (key == "FontName")
            m.font_name = value;
        else if (key == "FullName")
            m.full_name = value;
        else if (key == "FamilyName")
            m.family_name = value;
        else if (key == "Weight")
            m.weight = value;
        else if (key == "EncodingScheme")
            m.encoding_scheme = value;
        else if (key == "ItalicAngle")
            m.italic_angle = to_double(value, kItalicAngleLimit).value_or(0);
        else if (key == "IsFixedPitch")
            m.fixed_pitch = ascii::iequals(trim(value), "true");
        else if (key == "Ascender")
            m.ascender = to_int(value);
        else if (key == "Descender")
            m.descender = to_int(value);
        else if (key == "KPX" || key == "KP")
            read_kern_line(key, rest, m);
        else if (key == "EndFontMetrics")
            break;
    }
    if (!started)
        return std::nullopt;
    return m;
}

int weight_class(std::string_view weight) {
    struct Entry {
        std::string_view name;
        int weight;
    };
    static constexpr Entry kWeights[] = {
        {"Thin", 100},   {"ExtraLight", 200}, {"UltraLight", 200}, {"Light", 300},
        {"Book", 400},   {"Regular", 400},    {"Roman", 400},      {"Normal", 400},
        {"Medium", 500}, {"Demi", 600},       {"DemiBold", 600},   {"SemiBold", 600},
        {"Bold", 700},   {"ExtraBold", 800},  {"UltraBold", 800},  {"Heavy", 900},
        {"Black", 900},  {"Ultra", 900},
    };
    std::string compact;
    for (char c : weight)
        if (c != ' ' && c != '-')
            compact += c;
    for (const auto &e : kWeights)
        if (ascii::iequals(compact, e.name))
            return e.weight;
    return 400;
}

} // namespace tvx::fonts::afm
