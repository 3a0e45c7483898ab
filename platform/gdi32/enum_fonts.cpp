// EnumFontFamiliesExA/W: the records GDI hands the callback for each family and charset, or for
// each style of one family. The records are made first and the callbacks run without any lock,
// so a callback may enumerate again.
#include <algorithm>
#include <cstring>

#include "charsets.h"
#include "realized_font.h"

namespace tvx::gdi {
namespace {

// The wide record is the only one made from the catalogue. The ANSI call converts it, so both
// calls report the same fonts in the same order.
struct EnumEntry {
    ENUMLOGFONTEXW logfont{};
    NEWTEXTMETRICEXW metrics{};
    DWORD font_type = 0;
};

template <size_t N> void copy_name(WCHAR (&out)[N], const std::u16string &name) {
    // Longer names are cut to N - 1 characters to leave room for the terminating zero.
    size_t n = std::min(name.size(), N - 1);
    std::copy(name.begin(), name.begin() + n, out);
    out[n] = 0;
}

DWORD ntm_flags(const GdiFace &face) {
    // Bit 0x20 of the font's selection flags means bold, so a face below FW_BOLD that declares
    // itself bold is reported as such.
    bool bold = face.weight >= FW_BOLD || (face.info && (face.info->fs_selection & 0x20));
    DWORD flags = 0;
    if (face.italic)
        flags |= NTM_ITALIC;
    if (bold)
        flags |= NTM_BOLD;
    if (!face.italic && !bold)
        flags |= NTM_REGULAR;
    if (face.source == FaceSource::Type1)
        flags |= NTM_TYPE1;
    return flags;
}

EnumEntry entry_of(const GdiFace &face, BYTE charset) {
    EnumEntry e;
    TEXTMETRICW tm = enumeration_metrics(face, charset);
    LOGFONTW &lf = e.logfont.elfLogFont;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = face.weight;
    // The italic flag is 255 here, not 1, so it should be tested for non-zero.
    lf.lfItalic = face.italic ? 255 : 0;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = face.outline() ? OUT_STROKE_PRECIS : OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    // The pitch of a LOGFONT from the TMPF bit that means variable pitch.
    lf.lfPitchAndFamily = BYTE((tm.tmPitchAndFamily & 0xF1) + 1);
    copy_name(lf.lfFaceName, face.face_name);
    copy_name(e.logfont.elfFullName, face.full_name);
    copy_name(e.logfont.elfStyle, face.style);
    const CharsetEntry *cs = charset_entry(charset);
    copy_name(e.logfont.elfScript, widen(cs ? cs->script : "", LF_FACESIZE - 1));

    NEWTEXTMETRICW &ntm = e.metrics.ntmTm;
    // NEWTEXTMETRICW begins with the same fields as TEXTMETRICW, so the copy fills all but the
    // four ntm fields set below.
    std::memcpy(&ntm, &tm, sizeof tm);
    ntm.ntmFlags = ntm_flags(face);
    // Without font data the em size is the cell height less the internal leading: 16 - 3 gives 13.
    ntm.ntmSizeEM = face.info ? face.info->units_per_em : UINT(tm.tmHeight - tm.tmInternalLeading);
    ntm.ntmCellHeight = UINT(tm.tmHeight);
    ntm.ntmAvgWidth = UINT(tm.tmAveCharWidth);
    e.metrics.ntmFontSig = face.signature;
    e.font_type = face.font_type;
    return e;
}

// The catalogue pointer is held until the end, so the faces stay valid while they are copied into
// records that no longer depend on it.
std::vector<EnumEntry> collect(const LOGFONTW &request) {
    std::vector<EnumEntry> entries;
    auto catalog = current_catalog();
    size_t n = 0;
    // The name may fill the whole array without a terminating zero, so the scan stops at
    // LF_FACESIZE.
    while (n < LF_FACESIZE && request.lfFaceName[n])
        ++n;
    std::u16string name(request.lfFaceName, n);
    BYTE wanted = request.lfCharSet;
    auto charsets_of = [&](const std::vector<BYTE> &available) {
        // DEFAULT_CHARSET asks for one record per available charset. Any other value gives one
        // record, or none where the charset is not available.
        if (wanted == DEFAULT_CHARSET)
            return available;
        std::vector<BYTE> one;
        if (std::find(available.begin(), available.end(), wanted) != available.end())
            one.push_back(wanted);
        return one;
    };
    if (name.empty()) {
        for (const auto &family : catalog->families)
            for (BYTE cs : charsets_of(family.charsets))
                entries.push_back(entry_of(*family.representative(), cs));
        return entries;
    }
    // One name can match several families, since faces of different sources are kept apart.
    for (const GdiFamily *family : catalog->find(name))
        for (const GdiFace *face : family->faces)
            for (BYTE cs : charsets_of(face->charsets))
                entries.push_back(entry_of(*face, cs));
    return entries;
}

template <size_t N> void narrow_into(BYTE (&out)[N], const WCHAR *in) {
    std::string s = narrow(std::u16string(in));
    size_t n = std::min(s.size(), N - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

struct AnsiEntry {
    ENUMLOGFONTEXA logfont{};
    NEWTEXTMETRICEXA metrics{};
};

AnsiEntry narrow_entry(const EnumEntry &w) {
    AnsiEntry a;
    const LOGFONTW &lw = w.logfont.elfLogFont;
    LOGFONTA &la = a.logfont.elfLogFont;
    // Both LOGFONT forms have the same layout up to the face name, so only the name needs
    // converting.
    std::memcpy(&la, &lw, offsetof(LOGFONTW, lfFaceName));
    narrow_into(reinterpret_cast<BYTE(&)[LF_FACESIZE]>(la.lfFaceName), lw.lfFaceName);
    narrow_into(a.logfont.elfFullName, w.logfont.elfFullName);
    narrow_into(a.logfont.elfStyle, w.logfont.elfStyle);
    narrow_into(a.logfont.elfScript, w.logfont.elfScript);
    const NEWTEXTMETRICW &tw = w.metrics.ntmTm;
    NEWTEXTMETRICA &ta = a.metrics.ntmTm;
    // This call takes the common metrics; the four ntm fields that follow them are copied one by
    // one.
    narrow_text_metrics(tw, ta);
    ta.ntmFlags = tw.ntmFlags;
    ta.ntmSizeEM = tw.ntmSizeEM;
    ta.ntmCellHeight = tw.ntmCellHeight;
    ta.ntmAvgWidth = tw.ntmAvgWidth;
    a.metrics.ntmFontSig = w.metrics.ntmFontSig;
    return a;
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT int WINAPI EnumFontFamiliesExW(HDC dc, LPLOGFONTW logfont, FONTENUMPROCW proc,
                                          LPARAM param, DWORD) {
    if (!find_dc(dc) || !logfont || !proc)
        return 0;
    int result = 1;
    // All records exist before the first callback. The last callback's value is returned, so 0
    // both stops the loop and becomes the result. If nothing matches, the result stays 1, unlike
    // the 0 for bad arguments.
    for (const auto &e : collect(*logfont)) {
        // The extended metrics begin with the plain ones, so the pointer is valid as either type.
        result = proc(&e.logfont.elfLogFont, reinterpret_cast<const TEXTMETRICW *>(&e.metrics),
                      e.font_type, param);
        if (!result)
            break;
    }
    return result;
}

TVX_EXPORT int WINAPI EnumFontFamiliesExA(HDC dc, LPLOGFONTA logfont, FONTENUMPROCA proc,
                                          LPARAM param, DWORD) {
    if (!find_dc(dc) || !logfont || !proc)
        return 0;
    // The request starts zeroed, so a name shorter than the field is already terminated after the
    // copy.
    LOGFONTW request{};
    std::memcpy(&request, logfont, offsetof(LOGFONTA, lfFaceName));
    std::u16string face = widen(logfont->lfFaceName, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), request.lfFaceName);
    int result = 1;
    for (const auto &e : collect(request)) {
        AnsiEntry a = narrow_entry(e);
        result = proc(&a.logfont.elfLogFont, reinterpret_cast<const TEXTMETRICA *>(&a.metrics),
                      e.font_type, param);
        if (!result)
            break;
    }
    return result;
}

} // extern "C"
