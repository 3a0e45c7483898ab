// Accesses on a generated font whose metrics are known exactly: unitsPerEm 1000, advances of
// space 250, A 600, O 700, T 550, V 600 and a 500, and kerning pairs written out of order; and
// memory DCs over DIB sections for accesses to draw into; and the installed URW Type 1 fonts copied
// into the fonts folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font_manager_fixture.h"
#include "fontbay/catalogue.h"
#include "fontbay/fontbay.h"
#include "fontbay/style_word.h"
#include "tvxplat/root.h"
#include "tvxutl/cgi.h"
#include "win32/kernel32.h"

namespace fontbay::testing {

// A memory DC of the layer over a DIB section of a given depth (with a grey colour table for the
// palette depths, or the given 256 colours), freed with the object. Rows are bottom-up.
class MemoryDc {
public:
    explicit MemoryDc(int bitsPerPixel = 32, int width = 64, int height = 64,
                      const RGBQUAD *colours = nullptr) {
        dc_ = CgiCreateCompatibleDC(nullptr);
        // The header with room for a full colour table of 256 entries.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info = {};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = width;
        info.header.biHeight = height;
        info.header.biPlanes = 1;
        info.header.biBitCount = WORD(bitsPerPixel);
        for (int i = 0; i < 256; ++i)
            info.colours[i] = colours ? colours[i] : RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
        bitmap_ = CreateDIBSection(dc_->hdc, reinterpret_cast<const BITMAPINFO *>(&info),
                                   DIB_RGB_COLORS, &bits_, nullptr, 0);
        previous_ = SelectObject(dc_->hdc, bitmap_);
    }
    ~MemoryDc() {
        SelectObject(dc_->hdc, previous_);
        DeleteObject(bitmap_);
        CgiDeleteDC(dc_);
    }
    MemoryDc(const MemoryDc &) = delete;
    MemoryDc &operator=(const MemoryDc &) = delete;
    LPCGIDC get() const { return dc_; }
    // The DIB section's pixel rows.
    uint8_t *bits() const { return static_cast<uint8_t *>(bits_); }

private:
    LPCGIDC dc_;
    HBITMAP bitmap_;
    void *bits_ = nullptr;
    HGDIOBJ previous_;
};

// The URW base-35 Type 1 fonts of the installed font set.
inline constexpr const char *kUrwFolder = "/usr/share/fonts/type1/urw-base35/";

inline std::vector<uint8_t> file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies a URW font and its metrics into the fonts folder (the metrics first, so that the font
// is read with them); false when the font set lacks it.
inline bool install_urw(const std::string &stem) {
    auto metrics = file_bytes(std::string(kUrwFolder) + stem + ".afm");
    auto font = file_bytes(std::string(kUrwFolder) + stem + ".t1");
    if (metrics.empty() || font.empty())
        return false;
    tvx::testing::install_font(stem + ".afm", metrics);
    tvx::testing::install_font(stem + ".t1", font);
    return true;
}

inline tvx::testing::TtfDescription metric_font_description() {
    tvx::testing::TtfDescription d = tvx::testing::sample_ttf(u"Tvx Metric Sans");
    d.glyphs.push_back({'T',
                        550,
                        {{{0, 700},
                          {550, 700},
                          {550, 650},
                          {300, 650},
                          {300, 0},
                          {250, 0},
                          {250, 650},
                          {0, 650}}}});
    d.kern = {{'V', 'A', -60}, {'T', 'a', -40}, {'A', 'V', -80}, {'A', 'T', -50}};
    d.sort_kern = false;
    return d;
}

// The file of a font installed into the fonts folder, for FreeType to render.
inline std::string installed_font_path(const std::string &file) {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return tvx::native_path(std::string(folder) + "\\Fonts\\" + file);
}
// The generated font's file as AccessTest installs it.
inline std::string metric_font_path() {
    return installed_font_path("METRIC.TTF");
}

class AccessTest : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        tvx::testing::install_font("METRIC.TTF",
                                   tvx::testing::build_ttf(metric_font_description()));
        ASSERT_EQ(XFMInitFontManager(), 1);
        font = FMFindFontId("Tvx Metric Sans", 0);
        ASSERT_GT(font, 0);
    }
    void TearDown() override {
        for (int handle : opened)
            XFMEndFontAccess(handle);
        FontManagerTest::TearDown();
        for (LPCGIDC dc : dcs)
            CgiDeleteDC(dc);
    }
    // An access on a memory DC of the display made for it: the effective size is the size.
    int dc_access(int size, FMStyleWord style = kRegular) {
        LPCGIDC dc = CgiCreateCompatibleDC(nullptr);
        EXPECT_NE(dc, nullptr);
        dcs.push_back(dc);
        int handle = XFMBeginFontAccess(dc, font, style, size, nullptr, 0, 0);
        EXPECT_GT(handle, 0);
        opened.push_back(handle);
        return handle;
    }
    // An access on the display's information context (effective size 6000).
    int information_access(int size, FMStyleWord style = kRegular) {
        int handle = XFMBeginFontAccess(nullptr, font, style, size, nullptr, 0, 0);
        EXPECT_GT(handle, 0);
        opened.push_back(handle);
        return handle;
    }

    FMFontId font = 0;
    std::vector<int> opened;
    std::vector<LPCGIDC> dcs; // the DCs dc_access made, deleted after their accesses end
};

} // namespace fontbay::testing
