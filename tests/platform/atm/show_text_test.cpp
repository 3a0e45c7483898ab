// ATMBBoxBaseXYShowTextA on a 32-bit DIB section: the run's ink lies in the box it reports, a
// measuring call draws nothing, steps move the glyphs, the text colour is used, and fonts that
// are not the type manager's are refused.
#include "atm_test_support.h"
#include "tvxplat/atm_testing.h"

using namespace atm_test;

namespace {

// A Canvas supplies a device context for atm.showText, and its at() and ink() then read the
// outcome straight from the bitmap's memory. The bitmap starts white, so each pixel that is no
// longer white counts as drawn. ShowTextTest's SetUp opens the type manager's session first,
// because a Canvas made with "Nimbus Sans" finds that face in GDI only while a session is open.
constexpr int kWidth = 200, kHeight = 80;

// A white 32-bit bitmap in a memory DC with a face of the type manager selected.
class Canvas {
public:
    explicit Canvas(const char16_t *face) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the DIB top-down, so row 0 is the top one and at() needs no
        // flip. With 32 bits per pixel the rows have no padding.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<uint32_t *>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        // A new DIB section is all zero, which is black: without this fill ink() would count all
        // 200 * 80 = 16000 pixels.
        PatBlt(dc_, 0, 0, kWidth, kHeight, WHITENESS);
        LOGFONTW lf{};
        lf.lfHeight = -40;
        std::u16string name = face;
        // Copies no terminator; the zeroed LOGFONTW supplies it, so a name may have at most 31
        // units.
        std::copy(name.begin(), name.end(), lf.lfFaceName);
        font_ = CreateFontIndirectW(&lf);
        oldFont_ = SelectObject(dc_, font_);
    }
    ~Canvas() {
        // The old objects go back first, since GDI objects should not be deleted while selected
        // into a DC.
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // A DIB pixel is 0xRRGGBB, the reverse of a COLORREF: RGB(0, 0, 255) is read here as 0x0000FF.
    // The mask drops the unused top byte.
    uint32_t at(int x, int y) const { return pixels_[y * kWidth + x] & 0xFFFFFF; }
    // Pixels that are not white, and how many of them lie outside a box.
    int ink(const RECT *inside = nullptr, int *outside = nullptr) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (at(x, y) != 0xFFFFFF) {
                    ++n;
                    // Allows one pixel of slack on each side: with left = 10, x = 9 passes and x =
                    // 8 counts. The count is added to *outside, so the caller zeroes it first.
                    if (inside && outside &&
                        (x < inside->left - 1 || x > inside->right + 1 || y < inside->top - 1 ||
                         y > inside->bottom + 1))
                        ++*outside;
                }
        return n;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
    HFONT font_;
    HGDIOBJ oldFont_;
    uint32_t *pixels_ = nullptr;
};

class ShowTextTest : public TypeManagerTest {
protected:
    void SetUp() override {
        TypeManagerTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null entry.
        ASSERT_NE(atm.showText, nullptr);
        ASSERT_TRUE(atm.properlyLoaded());
    }
};

TEST_F(ShowTextTest, DrawsTheRunInsideTheBoxItReports) {
    Canvas canvas(u"Nimbus Sans");
    SetTextColor(canvas.dc(), RGB(0, 0, 255));
    RECT box{};
    ATMFixedPoint next{};
    ASSERT_EQ(
        atm.showText(canvas.dc(), 10, 50, "Hi", 2, nullptr, nullptr, ATM_SHOW_DRAW, &box, &next),
        ATM_NOERR);
    int outside = 0;
    int ink = canvas.ink(&box, &outside);
    EXPECT_GT(ink, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(box.left, 10);
    EXPECT_LT(box.top, 50);    // capitals rise above the baseline
    EXPECT_LE(box.bottom, 51); // and sit on it
    // The end position is 16.16 fixed point, hence the division by 65536.
    EXPECT_GT(next.x / 65536, box.right - 2);
    EXPECT_EQ(next.y / 65536, 50);
    // The ink has the text colour.
    bool blue = false;
    for (int y = box.top; y <= box.bottom && !blue; ++y)
        for (int x = box.left; x <= box.right && !blue; ++x)
            blue = canvas.at(x, y) == 0x0000FF;
    EXPECT_TRUE(blue);
}

TEST_F(ShowTextTest, MeasuringDrawsNothingAndStepsMoveTheGlyphs) {
    Canvas canvas(u"Nimbus Sans");
    RECT packed{}, spread{};
    ASSERT_EQ(atm.showText(canvas.dc(), 10, 50, "ll", 2, nullptr, nullptr, ATM_SHOW_BBOX, &packed,
                           nullptr),
              ATM_NOERR);
    EXPECT_EQ(canvas.ink(), 0);
    // 100 << 16 is 100 pixels in 16.16 fixed point. The bound of 80 below leaves 20 pixels for the
    // spacing the packed run already has.
    const ATMFixedPoint steps[2] = {{0, 0}, {100 << 16, 0}};
    ASSERT_EQ(
        atm.showText(canvas.dc(), 10, 50, "ll", 2, steps, nullptr, ATM_SHOW_BBOX, &spread, nullptr),
        ATM_NOERR);
    EXPECT_EQ(spread.left, packed.left);
    EXPECT_GT(spread.right, packed.right + 80);
}

TEST_F(ShowTextTest, RefusesOtherFontsAndMissingArguments) {
    Canvas other(u"DejaVu Sans");
    RECT box{};
    EXPECT_EQ(
        atm.showText(other.dc(), 0, 40, "A", 1, nullptr, nullptr, ATM_SHOW_DRAW, &box, nullptr),
        ATM_INVALIDFONT);
    EXPECT_EQ(other.ink(), 0);
    Canvas canvas(u"Nimbus Sans");
    EXPECT_EQ(atm.showText(nullptr, 0, 0, "A", 1, nullptr, nullptr, 0, nullptr, nullptr),
              ATM_BADPARAMETER);
    EXPECT_EQ(atm.showText(canvas.dc(), 0, 0, nullptr, 1, nullptr, nullptr, 0, nullptr, nullptr),
              ATM_BADPARAMETER);
    // Comes last, as the checks above need the manager running. The canvas still holds a Type 1
    // face, yet the answer is ATM_NOTUP, not ATM_INVALIDFONT.
    tvx::testing::use_type_manager(false);
    EXPECT_EQ(
        atm.showText(canvas.dc(), 0, 40, "A", 1, nullptr, nullptr, ATM_SHOW_DRAW, &box, nullptr),
        ATM_NOTUP);
}

} // namespace
