// The per-font step of the PANOSE lookup over GDI: the font is created on the desktop window's
// device context at 18 points, and its 'OS/2' table is read when the selected font is TrueType
// and carries exactly the requested face name.
#include "fontbay/panose/gdi_font_tables.h"

#include <cstring>

#include "fontbay/panose/selected_font.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

// The table tag as GetFontData takes it: the four bytes in file order.
constexpr DWORD kOs2Tag = DWORD('O') | DWORD('S') << 8 | DWORD('/') << 16 | DWORD('2') << 24;
constexpr int kPointSize = 18;

// The desktop window's device context for the life of a lookup.
class DesktopDc {
public:
    DesktopDc() : window_(GetDesktopWindow()), dc_(GetDC(window_)) {}
    ~DesktopDc() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    DesktopDc(const DesktopDc &) = delete;
    DesktopDc &operator=(const DesktopDc &) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class GdiFontTables final : public PanoseFontTableSource {
public:
    std::optional<std::vector<uint8_t>> os2_table(const char *faceName, int weight,
                                                  bool italic) override {
        DesktopDc dc;
        if (!dc.get() || !faceName)
            return std::nullopt;
        LOGFONTA logfont = {};
        logfont.lfHeight = -MulDiv(kPointSize, GetDeviceCaps(dc.get(), LOGPIXELSY), 72);
        logfont.lfWeight = weight;
        logfont.lfItalic = italic ? 1 : 0;
        logfont.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(logfont.lfFaceName, faceName, LF_FACESIZE);
        SelectedFont font(dc.get(), logfont);
        if (!font.selected())
            return std::nullopt;

        TEXTMETRICA metrics = {};
        if (!GetTextMetricsA(dc.get(), &metrics) || !(metrics.tmPitchAndFamily & TMPF_TRUETYPE))
            return std::nullopt;
        char selectedFace[LF_FACESIZE] = "";
        GetTextFaceA(dc.get(), LF_FACESIZE, selectedFace);
        if (std::strcmp(selectedFace, logfont.lfFaceName) != 0)
            return std::nullopt; // another face stood in for the requested one

        DWORD size = GetFontData(dc.get(), kOs2Tag, 0, nullptr, 0);
        if (size == GDI_ERROR || size == 0)
            return std::nullopt;
        std::vector<uint8_t> table(size);
        if (GetFontData(dc.get(), kOs2Tag, 0, table.data(), size) != size)
            return std::nullopt;
        return table;
    }
};

} // namespace

PanoseFontTableSource &PanoseGdiFontTables() {
    static GdiFontTables tables;
    return tables;
}
