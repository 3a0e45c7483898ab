// The texts of the PANOSE dialogs' lists: display forms and back, and column text fitted to a
// width in a real font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fontbay/panose/dialog_text.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

TEST(PanoseDisplayForm, ShowsTheSecondNameInParenthesesOnlyWhenThereIsOne) {
    EXPECT_EQ(PanoseDisplayForm("Arial", "Western"), "Arial (Western)");
    EXPECT_EQ(PanoseDisplayForm("Arial", ""), "Arial");
    // A null second name is treated like an empty one.
    EXPECT_EQ(PanoseDisplayForm("Arial", nullptr), "Arial");
}

TEST(PanoseDisplayForm, SplitsBackIntoNameAndSecondNameCutToTheirFields) {
    struct Case {
        std::string text, name, second;
    } cases[] = {
        {"Arial (Western)", "Arial", "Western"},
        {"Arial(Western)", "Arial", "Western"},
        {"Arial", "Arial", ""},
        {"Arial (Western", "Arial (Western", ""}, // no final ")"
        {"Arial Western)", "Arial Western)", ""}, // no "("
        {"A (b) (Greek)", "A (b)", "Greek"},      // the last "(" opens the second name
        {"()", "", ""},
        {"", "", ""},
        {std::string(99, 'n'), std::string(63, 'n'), ""},
        {"N (" + std::string(40, 's') + ")", "N", std::string(31, 's')},
    };
    for (const Case &c : cases) {
        char name[64], second[32];
        // With no zero byte left in the buffers, a field that is not written or not terminated
        // can't pass for an empty one. The sizes 64 and 32 explain the cuts at 63 and 31
        // characters in the cases.
        std::memset(name, 'x', sizeof name);
        std::memset(second, 'x', sizeof second);
        PanoseSplitDisplayForm(c.text, name, second);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(PanoseDisplayForm, TrimsSpacesAtBothEnds) {
    EXPECT_EQ(PanoseTrimmed("  Arial Black  "), "Arial Black");
    EXPECT_EQ(PanoseTrimmed("   "), "");
    EXPECT_EQ(PanoseTrimmed(""), "");
}

class ColumnFitting : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A memory DC needs no window. The base class is set up before it and torn down after it
        // is deleted.
        dc_ = CreateCompatibleDC(nullptr);
        // A stock font is not owned by the test, so TearDown deletes only the DC.
        SelectObject(dc_, GetStockObject(ANSI_VAR_FONT));
    }
    void TearDown() override {
        DeleteDC(dc_);
        PlatformTest::TearDown();
    }
    int width(const std::string &text) const {
        // If measuring fails, the width stays 0, which the check on "W" at the start of the test
        // catches.
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc_, text.c_str(), int(text.size()), &size);
        return size.cx;
    }
    HDC dc_ = nullptr;
};

TEST_F(ColumnFitting, RunsOfSpacesShrinkAndATooWideTailGivesWayToDots) {
    ASSERT_GT(width("W"), 0) << "a font to measure with";
    const std::string longText = "Bookman Old Style Demibold Italic (Western)";
    struct Case {
        const char *what;
        std::string text;
        int width;
        std::string expected; // empty: shortened, checked below
        bool shortened;
    } cases[] = {
        {"fits", "Tvx Sans", 1000, "Tvx Sans", false},
        {"runs of spaces", "Tvx   Sans    Bold", 1000, "Tvx Sans Bold", false},
        {"exactly wide enough", "Tvx Sans", width("Tvx Sans"), "Tvx Sans", false},
        {"too wide", longText, width(longText) / 2, "", true},
        {"no room at all", longText, 0, "...", true},
    };
    for (const Case &c : cases) {
        // The flag starts as the opposite of the expected value, so a call that never writes it
        // fails.
        bool shortened = !c.shortened;
        const std::string fitted = PanoseFitColumn(dc_, c.text, c.width, &shortened);
        EXPECT_EQ(shortened, c.shortened) << c.what;
        // With no room at all the dots are returned although they are wider than 0, so that case
        // names its text. Only the half-width case goes on to the checks below, as its cut depends
        // on the font.
        if (!c.expected.empty()) {
            EXPECT_EQ(fitted, c.expected) << c.what;
            continue;
        }
        // The longest head of the text that fits with "...".
        ASSERT_GT(fitted.size(), 3u) << c.what;
        const std::string head = fitted.substr(0, fitted.size() - 3);
        EXPECT_EQ(fitted.substr(head.size()), "...") << c.what;
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // head is a prefix of the text.
        EXPECT_EQ(c.text.rfind(head, 0), 0u) << c.what;
        EXPECT_LE(width(fitted), c.width) << c.what;
        // One more character plus the dots must be too wide. Without this, a cut that came too
        // early would pass.
        EXPECT_GT(width(c.text.substr(0, head.size() + 1) + "..."), c.width) << c.what;
    }
}

TEST(PanoseShellSort, SortsTheOrderByTheElements) {
    const int keys[] = {5, 3, 9, 1, 3, 7, 0, 8};
    uint16_t order[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Only the indices move. Key 3 stands at both 1 and 4, and the loop below accepts either order
    // of the two.
    PanoseShellSort(order, 8, [&](uint16_t a, uint16_t b) { return keys[a] < keys[b]; });
    for (size_t i = 1; i < 8; ++i)
        EXPECT_LE(keys[order[i - 1]], keys[order[i]]) << i;
    uint16_t one[] = {4};
    // A comparison that is always true is no valid ordering, but a single element has nothing to
    // be compared with and must come back unchanged.
    PanoseShellSort(one, 1, [](uint16_t, uint16_t) { return true; });
    EXPECT_EQ(one[0], 4);
}

} // namespace
