// Shared pieces of the gdi32 tests: a fixture with a pinned font set of generated fonts, and
// small helpers for DCs and fonts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tvxplat/font_testing.h"
#include "tvxplat/gdi_testing.h"
#include "tvxplat/testing.h"
#include "tvxplat/ttf_builder.h"
#include "win32/windows.h"

namespace gdi_test {

inline LOGFONTW logfont(const std::u16string &face, LONG height = -1000, LONG weight = 0,
                        BYTE italic = 0, BYTE charset = DEFAULT_CHARSET) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = charset;
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return lf;
}

// A virtual (outline-less) font of a screen or printer; its descent is height - ascent.
struct VirtualMetrics {
    LONG height, ascent, ave, max, internal = 0;
};
inline TvxVirtualFont virtual_font(const std::u16string &face, DWORD type, BYTE charset,
                                   BYTE pitchAndFamily, VirtualMetrics m) {
    TvxVirtualFont v{};
    std::copy(face.begin(), face.begin() + std::min<size_t>(face.size(), LF_FACESIZE - 1),
              v.faceName);
    v.fontType = type;
    v.charSet = charset;
    v.pitchAndFamily = pitchAndFamily;
    v.weight = FW_NORMAL;
    v.height = m.height;
    v.ascent = m.ascent;
    v.aveCharWidth = m.ave;
    v.maxCharWidth = m.max;
    v.internalLeading = m.internal;
    return v;
}

// A screen DC in MM_ANISOTROPIC with the given window and viewport extents (release it).
inline HDC anisotropic_screen(int windowX, int windowY, int viewportX, int viewportY) {
    HDC dc = GetDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, windowX, windowY, nullptr);
    SetViewportExtEx(dc, viewportX, viewportY, nullptr);
    return dc;
}

// A DC with one font selected, released at the end of the scope.
class SelectedFont {
public:
    explicit SelectedFont(const LOGFONTW &lf, HDC dc = nullptr)
        : dc_(dc ? dc : GetDC(nullptr)), owns_dc_(dc == nullptr) {
        font_ = CreateFontIndirectW(&lf);
        previous_ = SelectObject(dc_, font_);
    }
    ~SelectedFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        if (owns_dc_)
            ReleaseDC(nullptr, dc_);
    }
    HDC dc() const { return dc_; }
    HFONT font() const { return font_; }
    std::u16string face() const {
        WCHAR name[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, name);
        return name;
    }
    TEXTMETRICW metrics() const {
        TEXTMETRICW tm{};
        EXPECT_TRUE(GetTextMetricsW(dc_, &tm));
        return tm;
    }

private:
    HDC dc_;
    bool owns_dc_;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Each test gets a fresh root whose font set holds only the fonts folder (fontconfig off).
class PinnedFontTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        tvx::testing::use_fontconfig(false);
    }
    std::string install(const tvx::testing::TtfDescription &d, const std::string &file) {
        return tvx::testing::install_font(file, tvx::testing::build_ttf(d));
    }
};

// Each test gets a fresh root with the machine's installed fonts.
using InstalledFontTest = tvx::testing::PlatformTest;

inline const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

} // namespace gdi_test
