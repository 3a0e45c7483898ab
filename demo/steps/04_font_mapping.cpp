// Demo step: maps the fonts a sample document names in one mapping session and shows, for every
// font the machine lacks, the face the font manager chose and why (found as named, substituted
// by the PANOSE engine, the font manager's default or the matching preferences' default).
#include <cstdio>
#include <string>

#include "demo_step.h"
#include "fontbay/fontbay.h"
#include "win32/windows.h"

namespace {

struct DocumentFont {
    const char *name;
    BYTE charset;
    FMStyleWord style; // 0: asked without a style
};

// The fonts of a sample brochure: some installed, most not.
constexpr DocumentFont kDocument[] = {
    {"DejaVu Sans", ANSI_CHARSET, 0},    {"Liberation Serif", ANSI_CHARSET, 0x1000},
    {"Geneva", ANSI_CHARSET, 0},         {"New York", ANSI_CHARSET, 0x80},
    {"Letter Gothic", ANSI_CHARSET, 0},  {"Lucida Calligraphy", ANSI_CHARSET, 0},
    {"Gill Sans", ANSI_CHARSET, 0x1000}, {"Baskerville", ANSI_CHARSET, 0},
    {"Dingbats", SYMBOL_CHARSET, 0},     {"Tavix Brochure Display", ANSI_CHARSET, 0},
    {"Arial", RUSSIAN_CHARSET, 0},
};

const char *kind_text(int kind) {
    switch (kind) {
    case FM_MAPPED_AS_NAMED:
        return "found as named";
    case FM_MAPPED_SUBSTITUTE:
        return "substituted by the PANOSE engine";
    case FM_MAPPED_FM_DEFAULT:
        return "the font manager's default";
    case FM_MAPPED_PREFS_DEFAULT:
        return "the matching preferences' default";
    default:
        return "?";
    }
}

bool show_font_mapping(const demo::Context &) {
    HMODULE module = LoadLibraryA("fontbay");
    if (!module || XFMInitFontManager() != 1) {
        std::printf("   the font manager did not start\n");
        if (module)
            FreeLibrary(module);
        return false;
    }
    FMMapSessionHandle session = XFMBeginMapFonts();
    for (const DocumentFont &f : kDocument)
        XFMSetMapFont(session, f.name, f.charset, f.style ? &f.style : nullptr, nullptr, nullptr);
    const int result = XFMMapFonts(session, 1, nullptr);
    int missing = 0;
    for (int i = 0; i < int(std::size(kDocument)); ++i) {
        FMFontId id = -1;
        FMStyleWord style = 0;
        int kind = -1;
        XFMGetFontMappingEx(session, i, &id, &style, &kind);
        FMFaceInfo face = {};
        XFMGetFace(id, &face);
        if (kind == FM_MAPPED_AS_NAMED) {
            std::printf("   \"%s\" is installed\n", kDocument[i].name);
            continue;
        }
        ++missing;
        std::printf("   missing \"%s\" -> %s (%s face), kind %d: %s\n", kDocument[i].name,
                    face.typefaceName, face.faceName, kind, kind_text(kind));
    }
    XFMEndMapFonts(session);
    XFMShutdownFontManager();
    FreeLibrary(module);
    std::printf("   %d of %d document fonts mapped to stand-ins\n", missing,
                int(std::size(kDocument)));
    return result == 0 && missing > 0;
}

} // namespace

TVX_DEMO_STEP("fontbay: mapping a document's missing fonts", show_font_mapping)
