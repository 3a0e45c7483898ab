// A fresh platform root whose font set holds only the fonts a test generates, and a font manager
// that every test starts and leaves uninitialised.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fontbay/access_slots.h"
#include "fontbay/atm_binding.h"
#include "fontbay/catalogue.h"
#include "fontbay/font_manager_state.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/testing.h"
#include "tvxplat/ttf_builder.h"
#include "win32/windows.h"

namespace fontbay::testing {

struct GeneratedFont {
    std::u16string family;
    std::u16string subfamily = u"Regular";
    uint16_t weight = 400;
    uint16_t fsSelection = 0x0040; // bit 0 italic, bit 5 bold, bit 6 regular
    uint32_t codePages = 1;        // ulCodePageRange1: bit 0 Latin 1, 2 Cyrillic, 3 Greek
    bool symbol = false;
};

inline std::vector<uint8_t> font_bytes(const GeneratedFont &font) {
    tvx::testing::TtfDescription d =
        tvx::testing::sample_ttf(font.family, font.symbol ? 0xF000 : 0);
    d.subfamily = font.subfamily;
    d.weight = font.weight;
    d.fs_selection = font.fsSelection;
    d.code_pages[0] = font.codePages;
    d.symbol_cmap = font.symbol;
    return tvx::testing::build_ttf(d);
}

// How many fonts of the family GDI lists.
inline int gdi_fonts_of(const char *family) {
    HDC dc = GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
    int count = 0;
    EnumFontFamiliesExA(
        dc, &lf,
        [](const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM param) {
            ++*reinterpret_cast<int *>(param);
            return 1;
        },
        reinterpret_cast<LPARAM>(&count), 0);
    ReleaseDC(nullptr, dc);
    return count;
}

class FontManagerTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        tvx::testing::use_fontconfig(false);
        reset_font_manager();
    }
    void TearDown() override {
        reset_font_manager();
        PlatformTest::TearDown();
    }

    // Writes a generated font into the fonts folder; its native path.
    static std::string install(const std::string &file, const GeneratedFont &font) {
        return tvx::testing::install_font(file, font_bytes(font));
    }
    // The regular, bold and italic files of a family.
    static void install_family(const std::string &stem, const std::u16string &family,
                               uint32_t codePages = 1) {
        install(stem + ".TTF", {family, u"Regular", 400, 0x40, codePages});
        install(stem + "BD.TTF", {family, u"Bold", 700, 0x20, codePages});
        install(stem + "I.TTF", {family, u"Italic", 400, 0x01, codePages});
    }

    // Copies a Type 1 font of the URW base-35 set (its metrics and outlines) into the fonts
    // folder; false when the set is not installed.
    static bool install_urw_type1(const std::string &stem) {
        const std::string folder = "/usr/share/fonts/type1/urw-base35/";
        bool complete = true;
        for (const char *extension : {".afm", ".t1"}) {
            std::ifstream in(folder + stem + extension, std::ios::binary);
            std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
            complete = complete && !bytes.empty();
            tvx::testing::install_font(stem + extension, bytes);
        }
        return complete;
    }

    static void reset_font_manager() {
        while (FMGlobals::the().referenceCount > 0)
            XFMShutdownFontManager();
        AtmUnload();
        FMResetCatalogue();
        FMFreeCaches();
        FMInitCaches();
        HINSTANCE module = FMGlobals::the().moduleInstance;
        FMGlobals::the() = FMGlobals{};
        FMGlobals::the().moduleInstance = module;
    }

    static int reference_count() { return FMGlobals::the().referenceCount; }
};

// The catalogue of the font list tests: the Tvx Sans family, Tarn Serif, Tiny Mono, a symbol
// font, and a TrueType font named like the URW Type 1 family installed beside it.
class FontListTest : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
        install("TARN.TTF", {u"Tarn Serif"});
        install("TINY.TTF", {u"Tiny Mono"});
        install("SYMB.TTF", {u"Tvx Symbol", u"Regular", 400, 0x40, 1u << 31, true});
        install("NIMBUS.TTF", {u"Nimbus Sans"});
        ASSERT_TRUE(install_urw_type1("NimbusSans-Regular"))
            << "the URW base-35 fonts are installed";
        ASSERT_EQ(XFMInitFontManager(), 1);
    }
};

} // namespace fontbay::testing
