// Chooses a face for a LOGFONT as GDI's mapper does: by name, by substitute, else by penalties.
#include "font_mapper.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "charsets.h"
#include "win32/kernel32.h"

namespace tvx::gdi {
namespace {

// Penalties, largest first: a missing charset outweighs everything else, as in GDI.
constexpr int kCharsetMissing = 65000;
// Used just for DEFAULT_CHARSET requests, where ANSI_CHARSET plays the part of the system charset.
constexpr int kNotSystemCharset = 20000;
constexpr int kNotTrueType = 19000;
constexpr int kNotFixedPitch = 15000;
constexpr int kFamilyDiffers = 9000;
constexpr int kFamilyUnknown = 8000;
constexpr int kNotVariablePitch = 350;
constexpr int kNotOutline = 100;
constexpr int kWidthClassStep = 100;
constexpr int kNotSans = 1;

// A name may fill all LF_FACESIZE characters without a terminator, so the length is bounded before
// the string is built.
std::u16string requested_name(const LOGFONTW &lf) {
    size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n])
        ++n;
    return std::u16string(lf.lfFaceName, n);
}

bool wants_truetype(const LOGFONTW &lf) {
    return lf.lfOutPrecision == OUT_TT_PRECIS || lf.lfOutPrecision == OUT_TT_ONLY_PRECIS;
}

bool symbol_only(const GdiFamily &f) {
    return f.charsets.size() == 1 && f.charsets.front() == SYMBOL_CHARSET;
}

// The substitute family of [FontSubstitutes] ("Name,charset" first, then "Name").
std::u16string substitute_of(const std::u16string &name, BYTE charset) {
    if (name.empty())
        return {};
    std::string key = narrow(name);
    char value[LF_FACESIZE * 2] = {};
    std::string with_charset = key + "," + std::to_string(charset);
    // The empty default makes a missing key return 0, which moves on to the next lookup: "Helv"
    // with charset 0 asks for "Helv,0", then "Helv".
    if (!GetProfileStringA("FontSubstitutes", with_charset.c_str(), "", value, sizeof value) &&
        !GetProfileStringA("FontSubstitutes", key.c_str(), "", value, sizeof value))
        return {};
    std::string sub = value;
    // The entry may carry a charset of its own, as in "Arial,204"; just the name is kept, and
    // charset_for settles the charset later.
    if (auto comma = sub.find(','); comma != std::string::npos)
        sub.erase(comma);
    while (!sub.empty() && sub.back() == ' ')
        sub.pop_back();
    return widen(sub.c_str(), LF_FACESIZE - 1);
}

// 5 is the normal width class, so a face without font info takes no width penalty.
int width_class_of(const GdiFace &f) {
    return f.info ? f.info->width_class : 5;
}

// Sums the mismatches; the lowest total wins. Charsets are tested over the whole family, but
// pitch, family bits and width on its representative alone. For ANSI_CHARSET with FIXED_PITCH and
// FF_MODERN, a proportional FF_SWISS TrueType family of normal width costs 15000 + 9000 = 24000, a
// fixed FF_MODERN bitmap one just 100.
int family_penalty(const GdiFamily &family, const LOGFONTW &lf) {
    const GdiFace &rep = *family.representative();
    int p = 0;
    BYTE cs = lf.lfCharSet;
    if (cs == DEFAULT_CHARSET) {
        if (symbol_only(family))
            p += kCharsetMissing;
        else if (!family.has_charset(ANSI_CHARSET))
            p += kNotSystemCharset;
    } else if (!family.has_charset(cs)) {
        // The output, pitch, family and outline penalties together reach 19000 + 15000 + 9000 +
        // 100 = 43100, still below this one.
        p += kCharsetMissing;
    }
    if (wants_truetype(lf) && !family.truetype())
        p += kNotTrueType;
    // The low two bits hold the pitch; DEFAULT_PITCH matches neither test below and costs nothing.
    int pitch = lf.lfPitchAndFamily & 3;
    if (pitch == FIXED_PITCH && !rep.fixed_pitch)
        p += kNotFixedPitch;
    if (pitch == VARIABLE_PITCH && rep.fixed_pitch)
        p += kNotVariablePitch;
    BYTE wanted = BYTE(lf.lfPitchAndFamily & 0xF0);
    if (wanted != FF_DONTCARE && wanted != rep.family)
        p += rep.family == FF_DONTCARE ? kFamilyUnknown : kFamilyDiffers;
    if (wanted == FF_DONTCARE && rep.family != FF_SWISS)
        p += kNotSans;
    if (!family.truetype())
        p += kNotOutline;
    p += kWidthClassStep * std::abs(width_class_of(rep) - 5);
    return p;
}

// Nearest slant first, then nearest weight; on a tie the lighter face for normal requests and
// the heavier one for bold requests.
const GdiFace *choose_style(const GdiFamily &family, LONG weight, bool italic) {
    const GdiFace *best = nullptr;
    long best_score = LONG_MAX;
    for (const GdiFace *f : family.faces) {
        // The slant term exceeds any weight distance within 1000 (at most 4000). Scaling by 4 lets
        // the 1 added below decide ties alone: for 400, faces of 300 and 500 score 400 and 401;
        // for 700, faces of 600 and 800 score 401 and 400.
        long score = (f->italic != italic ? 100000L : 0L) + 4L * std::abs(f->weight - weight);
        if (f->weight > weight && weight <= FW_MEDIUM)
            score += 1;
        if (f->weight < weight && weight > FW_MEDIUM)
            score += 1;
        if (score < best_score) {
            best = f;
            best_score = score;
        }
    }
    return best;
}

BYTE charset_for(const GdiFamily &family, const GdiFace &face, BYTE requested) {
    if (face.symbol)
        return SYMBOL_CHARSET;
    if (requested != DEFAULT_CHARSET && face.has_charset(requested))
        return requested;
    // The family's charset is reported even when the chosen face itself lacks it.
    if (requested != DEFAULT_CHARSET && family.has_charset(requested))
        return requested;
    if (face.has_charset(ANSI_CHARSET))
        return ANSI_CHARSET;
    // Needs a face with at least one charset.
    return face.charsets.front();
}

// Of several families of one name, the one TrueType-only output asks for, else the first.
const GdiFamily *pick_named(const std::vector<const GdiFamily *> &named, const LOGFONTW &lf) {
    if (named.empty())
        return nullptr;
    if (wants_truetype(lf))
        for (const GdiFamily *f : named)
            if (f->truetype())
                return f;
    return named.front();
}

} // namespace

std::optional<FaceChoice> choose_face(const Catalog &catalog, const LOGFONTW &lf) {
    if (catalog.families.empty())
        return std::nullopt;
    // TrueType-only output binds only while some TrueType family exists; otherwise all families
    // stay eligible.
    bool tt_only = lf.lfOutPrecision == OUT_TT_ONLY_PRECIS &&
                   std::any_of(catalog.families.begin(), catalog.families.end(),
                               [](const GdiFamily &f) { return f.truetype(); });
    auto usable = [&](std::vector<const GdiFamily *> found) {
        if (tt_only)
            std::erase_if(found, [](const GdiFamily *f) { return !f->truetype(); });
        return found;
    };

    std::u16string name = requested_name(lf);
    const GdiFamily *family = pick_named(usable(catalog.find(name)), lf);
    if (!family)
        family = pick_named(usable(catalog.find(substitute_of(name, lf.lfCharSet))), lf);
    if (!family) {
        int best = INT_MAX;
        for (const auto &candidate : catalog.families) {
            if (tt_only && !candidate.truetype())
                continue;
            int p = family_penalty(candidate, lf);
            // Strict comparison keeps the earlier family of the catalogue on equal penalties.
            if (p < best) {
                best = p;
                family = &candidate;
            }
        }
    }
    if (!family)
        return std::nullopt;

    // Zero or negative weights mean normal.
    LONG weight = lf.lfWeight > 0 ? std::min<LONG>(lf.lfWeight, 1000) : FW_NORMAL;
    bool italic = lf.lfItalic != 0;
    FaceChoice choice;
    // Family and face point into the catalogue, so the caller must keep it alive while using the
    // choice.
    choice.family = family;
    choice.face = choose_style(*family, weight, italic);
    choice.charset = charset_for(*family, *choice.face, lf.lfCharSet);
    // A request of 700 on a 400 face is emboldened and reports 700; on a 600 face the gap is 100,
    // so it stays plain and reports 600.
    choice.simulate_bold =
        choice.face->outline() && weight >= FW_SEMIBOLD && weight - choice.face->weight >= 200;
    choice.simulate_italic = choice.face->outline() && italic && !choice.face->italic;
    choice.weight = choice.simulate_bold ? weight : choice.face->weight;
    return choice;
}

} // namespace tvx::gdi
