// The layer's holders: CComBSTR from code-page 1252 text and CW2A back, zeros kept where a length
// is given; CComPtr's references; CComVariant's copies and conversions.
#include <cstring>

#include "atl/atlbase.h"
#include "tests/platform/com/com_test.h"

namespace {

using tvx::testing::ComTest;

class Holders : public ComTest {};

TEST_F(Holders, TextTravelsThroughCodePage1252BothWays) {
    // The bytes 0x80 to 0x9F are where code page 1252 departs from Latin-1: 0x80 is the euro sign,
    // U+20AC. Widening each byte unchanged would fail here.
    char high[33];
    for (int i = 0; i < 32; ++i)
        high[i] = char(0x80 + i);
    // The constructor below gets no length and stops at this zero.
    high[32] = 0;
    CComBSTR wide(high);
    ASSERT_EQ(wide.Length(), 32u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(wide.m_str[i], tvx::cp1252::to_unicode(uint8_t(0x80 + i))) << i;
    EXPECT_EQ(wide.m_str[0], u'\u20AC');
    CW2A back(wide.m_str, wide.Length());
    // 33 bytes take in the terminating zero, which CW2A has to add itself.
    EXPECT_EQ(std::memcmp(static_cast<LPCSTR>(back), high, 33), 0);

    // With a length given, the zero in the middle is text and does not end it.
    CComBSTR withZero(3, "a\0b");
    EXPECT_EQ(withZero.Length(), 3u);
    EXPECT_EQ(CW2A(withZero.m_str, 3).length(), 3u);
    EXPECT_STREQ(CW2A(u"\u4E2D x"), "? x") << "what the code page lacks";
    EXPECT_EQ(CComBSTR(static_cast<LPCSTR>(nullptr)).Length(), 0u);
}

TEST_F(Holders, BstrsCopyAndHandOver) {
    CComBSTR a(u"text");
    CComBSTR b = a;
    EXPECT_NE(a.m_str, b.m_str);
    BSTR out = nullptr;
    ASSERT_EQ(b.CopyTo(&out), S_OK);
    EXPECT_EQ(std::u16string(out), u"text");
    SysFreeString(out);
    // Detach gives up ownership and leaves null behind, so b does not free the string that a takes
    // over.
    BSTR taken = b.Detach();
    EXPECT_EQ(b.m_str, nullptr);
    a.Attach(taken);
    EXPECT_EQ(a.Length(), 4u);
}

TEST_F(Holders, PointersHoldOneReferenceEach) {
    IStream *stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
        CComPtr<IStream> held(stream);
        CComPtr<IStream> copy = held;
        // AddRef returns the new count: 1 + 2 + 1 = 4. The Release that follows takes this probe
        // back.
        EXPECT_EQ(stream->AddRef(), 4u) << "the creator's, two holders', this one";
        stream->Release();
        CComPtr<IUnknown> unknown;
        ASSERT_EQ(held.QueryInterface(IID_IUnknown, &unknown), S_OK);
    }
    EXPECT_EQ(stream->Release(), 0u) << "every holder let its reference go";
}

TEST_F(Holders, VariantsCopyDeepAndConvert) {
    CComVariant text(u"12");
    CComVariant copy(text);
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    // Converts in place; the copy owns its string, so text is unaffected.
    ASSERT_EQ(copy.ChangeType(VT_I4), S_OK);
    EXPECT_EQ(copy.vt, VT_I4);
    EXPECT_EQ(copy.lVal, 12);
    CComVariant flag(true);
    // VARIANT_TRUE is -1, not 1.
    EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
    EXPECT_EQ(CComVariant(LONG(3)).lVal, 3);
}

} // namespace
