// Demo step of the GDI layer: draws a line of text in three installed fonts (a sans and a serif
// TrueType face, and a Type 1 face that GDI realises while the type manager serves the demo)
// into a 24-bit DIB section and writes the picture as a PNG.
#include <cstdio>
#include <string>
#include <vector>

#include "demo_step.h"
#include "dib_picture.h"
#include "png_file.h"
#include "win32/windows.h"

namespace {

constexpr int kWidth = 1040, kLineHeight = 60, kMargin = 16;
constexpr LONG kEm = 36;

// The type manager's client library, bound by name as its clients bind it: while its session is
// open GDI realises the Type 1 faces of the font set.
class TypeManagerSession {
public:
    TypeManagerSession() {
        module_ = LoadLibraryA("atmlib");
        if (!module_)
            return;
        auto start = reinterpret_cast<BOOL (*)()>(
            reinterpret_cast<void *>(GetProcAddress(module_, "ATMProperlyLoaded")));
        finish_ = reinterpret_cast<int (*)()>(
            reinterpret_cast<void *>(GetProcAddress(module_, "ATMFinish")));
        open_ = start && finish_ && start();
    }
    ~TypeManagerSession() {
        if (open_)
            finish_();
        if (module_)
            FreeLibrary(module_);
    }
    TypeManagerSession(const TypeManagerSession &) = delete;
    TypeManagerSession &operator=(const TypeManagerSession &) = delete;

    bool open() const { return open_; }

private:
    HMODULE module_ = nullptr;
    int (*finish_)() = nullptr;
    bool open_ = false;
};

struct Line {
    std::u16string family;
    const char *kind;
    bool type1;
};

std::string narrow(const std::u16string &s) {
    return std::string(s.begin(), s.end()); // the family names here are ASCII
}

// Draws one line at the baseline y; false when the face GDI realised is another one.
bool draw_line(HDC dc, const Line &line, int baseline) {
    LOGFONTW lf{};
    lf.lfHeight = -kEm;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::copy(line.family.begin(), line.family.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    std::u16string text = line.family + u": Sphinx of black quartz, judge my vow!";
    bool drawn = TextOutW(dc, kMargin, baseline, text.c_str(), int(text.size())) != FALSE;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    SelectObject(dc, old);
    DeleteObject(font);
    bool same = std::u16string(face) == line.family;
    std::printf("   %-16s %-22s %s, %d pixels wide%s\n", line.kind, narrow(line.family).c_str(),
                (tm.tmPitchAndFamily & TMPF_TRUETYPE) ? "TrueType" : "Type 1", int(extent.cx),
                same ? "" : (" (realised as " + narrow(face) + ")").c_str());
    return drawn && same;
}

bool draw_text_lines(const demo::Context &context) {
    TypeManagerSession typeManager;
    const Line lines[] = {{u"DejaVu Sans", "sans", false},
                          {u"Liberation Serif", "serif", false},
                          {u"URW Bookman", "Type 1", true}};
    demo::DibPicture picture(kWidth, kMargin * 2 + kLineHeight * 3);
    if (!picture.ok()) {
        std::printf("   no 24-bit DIB section\n");
        return false;
    }
    HDC dc = picture.dc();
    PatBlt(dc, 0, 0, kWidth, kMargin * 2 + kLineHeight * 3, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    const COLORREF colours[] = {RGB(20, 30, 90), RGB(110, 20, 20), RGB(10, 80, 30)};
    bool ok = true;
    int drawn = 0;
    for (int i = 0; i < 3; ++i) {
        if (lines[i].type1 && !typeManager.open()) {
            std::printf("   %-16s the type manager is not installed: no Type 1 line\n",
                        lines[i].kind);
            continue;
        }
        SetTextColor(dc, colours[i]);
        ok = draw_line(dc, lines[i], kMargin + kLineHeight * i + kEm) && ok;
        ++drawn;
    }
    std::string out = context.out + "/gdi32_text.png";
    std::vector<uint8_t> rgb = picture.rgb();
    if (!demo::write_rgb_png(out, kWidth, kMargin * 2 + kLineHeight * 3, rgb.data())) {
        std::printf("   could not write %s\n", out.c_str());
        return false;
    }
    std::printf("   %d lines drawn into a 24-bit DIB section: %s (%d x %d)\n", drawn, out.c_str(),
                kWidth, kMargin * 2 + kLineHeight * 3);
    return ok;
}

} // namespace

TVX_DEMO_STEP("gdi32: a line of text in three installed fonts into a 24-bit DIB", draw_text_lines)
