// Shared pieces of the gdi32 tests: a fixture with a pinned font set of generated fonts, and
// small helpers for DCs and fonts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tvxplat/font_testing.h"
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
