// user32's first slice: resource strings, message boxes, wsprintf and code page 1252 helpers.
#include <cstring>

#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

// Embeds a small string and blob table in the test module and reads it back through the Win32
// resource calls, then checks message boxes, wsprintfA and the code page 1252 helpers. Message
// boxes do not wait for a user here: a test queues an answer, the box takes it, and the log is
// read afterwards. The formatting, case and collation tests need no fixture and compare plain
// results.
const TvxStringResource kStrings[] = {{100, "Hello"}, {101, "caf\xe9"}};
const char kBlob[] = "blob!";
// Each entry gives type, name, bytes and length, where type and name are either a number or a
// text. The second blob starts one byte into the first, so its 3 bytes are lob.
const TvxBlobResource kBlobs[] = {{{10, nullptr}, {7, nullptr}, kBlob, 5},
                                  {{0, "CUSTOM"}, {0, "NAMED"}, kBlob + 1, 3}};
const TvxModuleResources kTables = {kStrings, 2, kBlobs, 2, nullptr, 0};
TVX_MODULE_RESOURCES(kTables)

class User32 : public tvx::testing::PlatformTest {};

TEST_F(User32, LoadsStringsAndResourcesOfThisModule) {
    HMODULE self = TvxModuleFromAddress(&kTables);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self, GetModuleHandleA(nullptr));
    char buf[4];
    // Four bytes hold three characters and the terminator, so Hello is cut to Hel, and the count
    // leaves the terminator out.
    EXPECT_EQ(LoadStringA(self, 100, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "Hel");
    WCHAR wide[8];
    EXPECT_EQ(LoadStringW(self, 101, wide, 8), 4);
    EXPECT_EQ(wide[3], u'\u00e9');
    EXPECT_EQ(LoadStringA(self, 999, buf, sizeof buf), 0);
    HRSRC r = FindResourceA(self, MAKEINTRESOURCEA(7), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(self, r), 5u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(self, r)), "blob!", 5), 0);
    EXPECT_NE(FindResourceA(self, "named", "custom"), nullptr);
    EXPECT_NE(FindResourceA(self, "#7", MAKEINTRESOURCEA(10)), nullptr);
    EXPECT_EQ(FindResourceA(self, MAKEINTRESOURCEA(8), RT_RCDATA), nullptr);
}

TEST_F(User32, MessageBoxesAreRecordedAndScripted) {
    TvxMsgBoxPushAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "second", "c2", MB_OK), IDOK);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "text");
    EXPECT_EQ(boxes[0].caption, "caption");
    EXPECT_EQ(boxes[0].style, UINT(MB_OKCANCEL));
    EXPECT_EQ(boxes[1].text, "second");
}

TEST(Wsprintf, FormatsTheIntegerAndStringForms) {
    struct Case {
        std::string out, expected;
    };
    char b[1100];
    auto f = [&](auto... args) {
        wsprintfA(b, args...);
        return std::string(b);
    };
    Case cases[] = {
        {f("%d|%i|%u", -5, 7, 4000000000u), "-5|7|4000000000"},
        {f("%05d|%-4d|%4d", 42, 1, 2), "00042|1   |   2"},
        {f("%x|%X|%#x|%08lX", 255, 255, 255, 0xABCu), "ff|FF|0xff|00000ABC"},
        {f("%s|%.2s|%5s|%c", "abc", "xyz", "r", 'q'), "abc|xy|    r|q"},
        {f("%ls|%S", u"wide", u"W"), "wide|W"},
        {f("100%%"), "100%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, c.expected);
    std::string big(2000, 'a');
    // wsprintfA stops at 1024 bytes including the terminator, so 2000 characters yield 1023; b is
    // larger than that limit.
    EXPECT_EQ(wsprintfA(b, "%s", big.c_str()), 1023);
}

TEST(Codepage1252, CaseMappingAndCollation) {
    char s[] = "abc\xe9\xff\x9a!";
    CharUpperA(s);
    EXPECT_STREQ(s, "ABC\xc9\x9f\x8a!");
    CharLowerA(s);
    EXPECT_STREQ(s, "abc\xe9\xff\x9a!");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t('e')))),
              uintptr_t('E'));
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {{"apple", "Banana", -1}, {"Apple", "apple", 1}, {"apple", "Apple", -1},
                 {"abc", "abc", 0},       {"ab", "abc", -1},     {"ABC", "abd", -1}};
    for (const auto &c : cases) {
        // Letters decide before case: ABC against abd is -1 because c precedes d. Case only breaks
        // a tie, with lower case first, so Apple against apple is 1. Just the sign is compared, as
        // the size of the result is not fixed.
        int r = lstrcmpA(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(lstrcmpiA("HELLO", "hello"), 0);
    WCHAR w[8];
    // A length of -1 means up to and including the terminator, so two characters count as 3.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xe9", -1, w, 8), 3);
    EXPECT_EQ(w[0], u'\u20ac');
    char back[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, w, -1, back, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(back, "\x80\xe9");
}

} // namespace
