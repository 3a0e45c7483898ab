// CString: construction, parts, searching, changes, formatting, the buffer and memory failure.
#include <gtest/gtest.h>

#include <cstring>

#include "mfc/afxwin.h"
#include "tvxplat/faults.h"
#include "tvxplat/testing.h"

namespace {

TEST(String, ConstructsAndConverts) {
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_STREQ(CString(), "");
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_STREQ(CString('x', 0), "");
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    EXPECT_STREQ(CString(static_cast<LPCSTR>(nullptr)), "");
    CString none = nullptr;
    EXPECT_TRUE(none.IsEmpty());
    none = "x";
    none = nullptr;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_STREQ(CString(u"Caf\u00e9 \u20ac\u4e00"), "Caf\xe9 \x80?");
    CString a("hello");
    CString b(a);
    b.SetAt(0, 'J');
    EXPECT_STREQ(a, "hello"); // copies do not share their characters
    EXPECT_STREQ(b, "Jello");
    CString moved(std::move(b));
    EXPECT_STREQ(moved, "Jello");
    EXPECT_EQ(moved.GetLength(), 5);
    EXPECT_EQ(moved[1], 'e');
}

TEST(String, ConcatenatesAndAssignsEvenFromItself) {
    CString s = "ab";
    s += s;
    EXPECT_STREQ(s, "abab");
    s += 'c';
    s += "de";
    EXPECT_STREQ(s, "ababcde");
    s = static_cast<LPCSTR>(s) + 2;
    EXPECT_STREQ(s, "abcde");
    s = s;
    EXPECT_STREQ(s, "abcde");
    EXPECT_STREQ(CString("x") + "y" + 'z' + CString("!"), "xyz!");
    EXPECT_STREQ("<" + CString("a") + '>', "<a>");
    EXPECT_STREQ('-' + CString("a"), "-a");
    CString big;
    for (int i = 0; i < 1000; ++i)
        big += "0123456789";
    EXPECT_EQ(big.GetLength(), 10000);
    EXPECT_STREQ(big.Right(3), "789");
}

TEST(String, ComparesBytewiseAndIgnoringAsciiCase) {
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("\xe9").Compare("z"), 0); // bytes compare unsigned
    EXPECT_EQ(CString("Arial").CompareNoCase("ARIAL"), 0);
    EXPECT_LT(CString("Arial").CompareNoCase("arialx"), 0);
    EXPECT_NE(CString("\xc9").CompareNoCase("\xe9"), 0);
    EXPECT_TRUE(CString("a") == "a");
    EXPECT_TRUE("a" == CString("a"));
    EXPECT_TRUE(CString("a") != CString("b"));
    EXPECT_TRUE(CString("a") < "b");
    EXPECT_TRUE("c" > CString("b"));
    EXPECT_TRUE(CString("a") <= CString("a"));
    EXPECT_TRUE(CString("b") >= "a");
}

struct PartCase {
    int first;
    int count;
    const char *mid;
};

TEST(String, PartsClipToTheString) {
    const CString s("abcdef");
    const PartCase cases[] = {
        {0, 3, "abc"}, {2, 2, "cd"},  {4, 10, "ef"}, {6, 1, ""},
        {9, 2, ""},    {-3, 2, "ab"}, {1, -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(s.Mid(c.first, c.count), c.mid) << c.first << "," << c.count;
    EXPECT_STREQ(s.Mid(3), "def");
    EXPECT_STREQ(s.Left(2), "ab");
    EXPECT_STREQ(s.Left(20), "abcdef");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(20), "abcdef");
    EXPECT_STREQ(s.Right(-5), "");
}

TEST(String, Searches) {
    const CString s("C:\\Fonts\\arial.ttf");
    EXPECT_EQ(s.Find('\\'), 2);
    EXPECT_EQ(s.Find('\\', 3), 8);
    EXPECT_EQ(s.Find('\\', 99), -1);
    EXPECT_EQ(s.Find("ttf"), 15);
    EXPECT_EQ(s.Find("Fonts", 4), -1);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 8);
    EXPECT_EQ(s.ReverseFind('#'), -1);
    EXPECT_EQ(s.FindOneOf(".\\"), 2);
    EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(String, ChangesInPlace) {
    CString s("  \tMixed Case \r\n");
    s.TrimLeft();
    EXPECT_STREQ(s, "Mixed Case \r\n");
    s.TrimRight();
    EXPECT_STREQ(s, "Mixed Case");
    s.MakeUpper();
    EXPECT_STREQ(s, "MIXED CASE");
    s.MakeLower();
    EXPECT_STREQ(s, "mixed case");
    s.MakeReverse();
    EXPECT_STREQ(s, "esac dexim");

    CString t("xx,a,b,,xx");
    t.TrimLeft('x');
    t.TrimRight("x,");
    EXPECT_STREQ(t, ",a,b");
    EXPECT_EQ(t.Replace(',', ';'), 2);
    EXPECT_STREQ(t, ";a;b");
    EXPECT_EQ(t.Replace(";", "<>"), 2);
    EXPECT_STREQ(t, "<>a<>b");
    EXPECT_EQ(t.Replace("", "x"), 0);
    EXPECT_EQ(t.Remove('<'), 2);
    EXPECT_STREQ(t, ">a>b");
    EXPECT_EQ(t.Insert(1, "[["), 6);
    EXPECT_STREQ(t, ">[[a>b");
    EXPECT_EQ(t.Insert(99, '!'), 7);
    EXPECT_STREQ(t, ">[[a>b!");
    EXPECT_EQ(t.Delete(1, 2), 5);
    EXPECT_STREQ(t, ">a>b!");
    EXPECT_EQ(t.Delete(3, 50), 3);
    EXPECT_STREQ(t, ">a>");

    CString blank("   ");
    blank.TrimLeft();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(String, Formats) {
    CString s;
    s.Format("%s has %d faces (%.1f%%)", "Arial", 4, 12.5);
    EXPECT_STREQ(s, "Arial has 4 faces (12.5%)");
    s.Format("[%s]", static_cast<LPCSTR>(s)); // the argument may be the string itself
    EXPECT_STREQ(s, "[Arial has 4 faces (12.5%)]");
    std::string wide(5000, 'w');
    s.Format("%s!", wide.c_str());
    EXPECT_EQ(s.GetLength(), 5001);
}

TEST(String, GivesDirectAccessToItsBuffer) {
    CString s("abc");
    char *p = s.GetBuffer(20);
    EXPECT_STREQ(p, "abc");
    std::strcpy(p, "longer text");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "longer text");
    EXPECT_EQ(s.GetLength(), 11);
    s.GetBuffer(0);
    s.ReleaseBuffer(4);
    EXPECT_STREQ(s, "long");
    p = s.GetBufferSetLength(2);
    EXPECT_STREQ(p, "lo");
    EXPECT_EQ(s.GetLength(), 2);
    s.FreeExtra();
    EXPECT_STREQ(s, "lo");
    CString empty;
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
}

class StringMemory : public tvx::testing::PlatformTest {};

TEST_F(StringMemory, AStringThatCannotGrowThrowsAndKeepsItsText) {
    CString s("kept");
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, TRUE);
    bool caught = false;
    try {
        s += " and more text than fits";
    } catch (CMemoryException *e) {
        caught = true;
        e->Delete();
    }
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
    EXPECT_TRUE(caught);
    EXPECT_STREQ(s, "kept");
    EXPECT_EQ(s.GetLength(), 4);
}

} // namespace
