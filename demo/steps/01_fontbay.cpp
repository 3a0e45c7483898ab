// Demo step: initialises the font manager over the demo root's font set, lists the catalogue's
// faces per script as the LOGFONT entry finds them, and shows the default fonts and the
// per-script stand-ins for faces the machine lacks, then opens accesses on a TrueType and a
// Type 1 face and shows what the access decided.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "demo_step.h"
#include "fontbay/fontbay.h"
#include "win32/windows.h"

namespace {

struct Face {
    std::string family;
    std::string script;
    BYTE charset;
};

// GDI calls this for each face and script. The LOGFONTA is the first member of a larger
// ENUMLOGFONTEXA, so the cast reaches the script name. The extra byte in each buffer keeps the
// copy terminated even when all LF_FACESIZE bytes are used. Returning 1 continues the enumeration;
// 0 would stop it.
int CALLBACK list_face(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM param) {
    const auto &font = *reinterpret_cast<const ENUMLOGFONTEXA *>(lf);
    char family[LF_FACESIZE + 1] = {}, script[LF_FACESIZE + 1] = {};
    std::memcpy(family, lf->lfFaceName, LF_FACESIZE);
    std::memcpy(script, font.elfScript, LF_FACESIZE);
    reinterpret_cast<std::vector<Face> *>(param)->push_back({family, script, lf->lfCharSet});
    return 1;
}

std::vector<Face> installed_faces() {
    std::vector<Face> faces;
    HDC screen = GetDC(nullptr);
    LOGFONTA all = {};
    // With the face name left blank, DEFAULT_CHARSET asks for all families in each character set
    // they support, so one family can come back several times with different scripts.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(screen, &all, list_face, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, screen);
    return faces;
}

// The catalogue font of a LOGFONT, and whether the catalogue holds that very face.
FMFontId catalogue_font(const char *family, BYTE charset, BYTE pitchAndFamily, LONG weight,
                        FMStyleWord *style) {
    LOGFONTA lf = {};
    std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfWeight = weight;
    // Stays -1 if the look-up stores no id; the call's own result is not checked.
    FMFontId id = -1;
    XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, style, nullptr);
    return id;
}

std::string style_text(FMStyleWord style) {
    int flags = 0;
    XFMConvertToOldStyle(&style, &flags, nullptr, nullptr, nullptr);
    // Each flag value stands for one whole style, so bold italic is 8 and not 2 + 4 = 6. Other
    // values print the low 18 bits of the style, at most "style 0x3FFFF": 13 characters and the
    // terminator in a 16-byte buffer.
    switch (flags) {
    case 1:
        return "regular";
    case 2:
        return "bold";
    case 4:
        return "italic";
    case 8:
        return "bold italic";
    default:
        char text[16];
        std::snprintf(text, sizeof text, "style 0x%X", unsigned(style & 0x3FFFF));
        return text;
    }
}

// Opens an access on a face at 36 units on a memory DC, ends it and opens it again (the slot
// and its font are found again); false when the face cannot be opened.
bool show_access(LPCGIDC dc, const char *family) {
    FMStyleWord style = 0;
    FMFontId id = catalogue_font(family, 0, 0, 400, &style);
    int handle = XFMBeginFontAccess(dc, id, style, 36, nullptr, 0, 0);
    if (!handle) {
        std::printf("   access on %s: none\n", family);
        return false;
    }
    FMFontId usedId = 0;
    FMStyleWord usedStyle = 0;
    XFMGetIndexAndStyle(handle, &usedId, &usedStyle);
    double scale = 0;
    XFMGetScaleUp(handle, &scale);
    int first = 0, last = 0, fallback = 0;
    XFMGetFontCharRange(handle, &first, &last, &fallback);
    char face[LF_FACESIZE] = "";
    // GDI names the font selected in the DC at this moment, so it is asked while the access is
    // still open.
    GetTextFaceA(dc->hdc, LF_FACESIZE, face);
    std::printf("   access %d on %s (%s): realised as \"%s\", scale %.2f, characters %d-%d, "
                "internal leading %d\n",
                handle, family, usedId == id ? "as asked" : "default font stands in", face, scale,
                first, last, XFMGetLeadingInfo(handle, 1));
    XFMEndFontAccess(handle);
    int again = XFMBeginFontAccess(dc, id, style, 36, nullptr, 0, 0);
    std::printf("   reopened with the same parameters: access %d (%s)\n", again,
                again == handle ? "the cached slot and font" : "a new slot");
    XFMEndFontAccess(again);
    // An access that fell back to the default font prints its details but counts as a failure.
    return usedId == id;
}

bool show_accesses() {
    std::printf("   type manager %s\n", XFMIsATMProperlyLoaded()
                                            ? "loaded: Type 1 faces are in the catalogue"
                                            : "not installed");
    LPCGIDC dc = CgiCreateCompatibleDC(nullptr);
    bool trueType = show_access(dc, "Liberation Serif");
    bool type1 = show_access(dc, "Nimbus Roman");
    CgiDeleteDC(dc);
    const double c = 0.8660254037844387, s = 0.5;
    // The entries come to 1.5 x 0.866 = 1.299 and 1.5 x 0.5 = 0.75; the root of 1.299 squared plus
    // 0.75 squared is 1.5, so the turn adds no scaling of its own.
    MATRIX turned = {1.5 * c, 1.5 * s, 0, -1.5 * s, 1.5 * c, 0};
    MATRIX skewed = {1, 0, 0, 1, 1, 0};
    std::printf("   transformed sizes of 1000: turned by 30 degrees at 1.5 -> %d, skewed by 45 "
                "degrees -> %d\n",
                XFMGetTransformedSize(1000, &turned), XFMGetTransformedSize(1000, &skewed));
    // The Type 1 face may be absent without the type manager, so its failure counts only when the
    // manager is loaded.
    return trueType && (type1 || !XFMIsATMProperlyLoaded());
}

bool show_fontbay(const demo::Context &context) {
    HMODULE module = LoadLibraryA("fontbay"); // as a host loads it: the library's module entry
    if (!module || !XFMInitFontManager()) {
        std::printf("   the font manager could not start\n");
        return false;
    }
    std::printf("   %d font families, %d symbol families\n", XFMNumberOfFontFamilies(),
                XFMNumberOfSymbolFamilies());

    // Faces per script, each with its catalogue id and styles.
    std::map<std::string, std::vector<std::string>> perScript;
    std::map<FMFontId, std::string> names;
    for (const Face &face : installed_faces()) {
        FMStyleWord style = 0;
        FMFontId id = catalogue_font(face.family.c_str(), face.charset, 0, 400, &style);
        int mask = 0;
        XFMGetTypefaceStyles(id, &mask);
        char line[160];
        std::snprintf(line, sizeof line, "%-32s id 0x%06X styles 0x%05X", face.family.c_str(),
                      unsigned(id), unsigned(mask));
        perScript[face.script].push_back(line);
        // emplace keeps the first name given to an id, so a font listed under several scripts is
        // shown later with the script met first.
        names.emplace(id, face.family + " (" + face.script + ")");
    }
    std::string folder = context.out + "/fontbay";
    std::filesystem::create_directories(folder);
    std::ofstream list(folder + "/faces.txt");
    for (const auto &[script, faces] : perScript) {
        // The name is padded to 32 columns, so the last non-blank up to index 31 ends it: for
        // "Liberation Serif" that is index 15, and 15 + 1 = 16 characters are kept.
        std::printf("   %-18s %3zu faces, e.g. %s\n", script.c_str(), faces.size(),
                    faces.front().substr(0, faces.front().find_last_not_of(' ', 31) + 1).c_str());
        list << script << "\n";
        for (const auto &face : faces)
            list << "  " << face << "\n";
    }

    auto name_of = [&](FMFontId id) {
        auto it = names.find(id);
        return it == names.end() ? std::string("(none)") : it->second;
    };
    FMFontId id = 0;
    FMStyleWord style = 0;
    XFMGetDefaultFont(&id, &style);
    std::printf("   default font: %s, %s\n", name_of(id).c_str(), style_text(style).c_str());
    XFMGetDefaultRTLFont(&id, nullptr);
    std::printf("   default right-to-left font: %s\n", name_of(id).c_str());
    XFMGetDefaultFarEastFont(&id, nullptr);
    std::printf("   default Far East font: %s\n", name_of(id).c_str());

    // Faces the machine lacks: through win.ini's substitutes, else by family and weight.
    WriteProfileStringA("FontSubstitutes", "Helvetica", "Liberation Sans");
    WriteProfileStringA("FontSubstitutes", "Times", "Liberation Serif");
    struct Missing {
        const char *face;
        BYTE pitchAndFamily;
        LONG weight;
    };
    // The first two have a substitute written above; the other two get none here and rely on
    // pitch, family and weight.
    for (Missing m : {Missing{"Helvetica", FF_SWISS, 700}, Missing{"Times", FF_ROMAN, 400},
                      Missing{"Letter Gothic", FF_MODERN | FIXED_PITCH, 400},
                      Missing{"Impact Heavy", FF_SWISS, 900}}) {
        FMStyleWord found = 0;
        FMFontId standIn = catalogue_font(m.face, 0, m.pitchAndFamily, m.weight, &found);
        std::printf("   missing \"%s\" (weight %d) -> %s, %s\n", m.face, int(m.weight),
                    name_of(standIn).c_str(), style_text(found).c_str());
    }
    std::printf("   face list in %s/faces.txt\n", folder.c_str());
    bool accesses = show_accesses();
    XFMShutdownFontManager();
    FreeLibrary(module);
    return !perScript.empty() && accesses;
}

} // namespace

// Registers before main starts; the text is also the key that decides the step's place in the run
// order.
TVX_DEMO_STEP("fontbay: the font manager's catalogue, defaults and per-script fonts", show_fontbay)
