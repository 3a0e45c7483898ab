// BSTRs, VARIANTs and SAFEARRAYs: one table of named cases, each a small scene with what a
// caller sees; every case ends with nothing of the run time left alive.
#include <cstring>
#include <functional>
#include <string>

#include "com_test.h"
#include "win32/kernel32.h"

namespace {

using tvx::testing::Bstr;
using tvx::testing::ComTest;
using tvx::testing::Var;

// A value as "TYPE:text" for comparisons: the type's name and its value.
std::string shown(const VARIANT &v) {
    // Switches on the whole vt, flags included, so arrays and references fall to the default and
    // show only their number.
    switch (v.vt) {
    case VT_EMPTY:
        return "EMPTY";
    case VT_I2:
        return "I2:" + std::to_string(v.iVal);
    case VT_I4:
        return "I4:" + std::to_string(v.lVal);
    case VT_I8:
        return "I8:" + std::to_string(v.llVal);
    case VT_UI1:
        return "UI1:" + std::to_string(v.bVal);
    case VT_BOOL:
        return "BOOL:" + std::to_string(v.boolVal);
    case VT_R8: {
        char text[64];
        // 17 significant digits tell any two doubles apart, but 0.1 would show as
        // 0.10000000000000001; the expected strings therefore use values such as 1.25 that are
        // exact in binary.
        std::snprintf(text, sizeof text, "R8:%.17g", v.dblVal);
        return text;
    }
    case VT_BSTR:
        // The length comes from the BSTR and not from a search for a zero, so embedded zeros are
        // kept and a null BSTR shows as empty text.
        return "BSTR:" +
               tvx::cp1252::narrow(std::u16string_view(v.bstrVal, SysStringLen(v.bstrVal)));
    default:
        return "VT " + std::to_string(v.vt);
    }
}

// Writes the full 64-bit member; the smaller members share its low bytes, so a VT_I4 made from 7
// reads lVal 7 and a VT_BOOL made from -1 reads boolVal -1. Clearing first frees a BSTR from an
// earlier use, which lets a case reuse one Var. The pointer returned lets the call stand inside
// convert(). Meant for types that own nothing.
Var *make(Var &v, VARTYPE type, LONGLONG value) {
    VariantClear(&v);
    v.vt = type;
    v.llVal = value;
    return &v;
}

Var *make_real(Var &v, double value) {
    VariantClear(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return &v;
}

// The new BSTR belongs to v, and the next make call or VariantClear on v frees it.
Var *make_text(Var &v, const char16_t *text) {
    VariantClear(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return &v;
}

// VariantChangeType of one value: the result as shown, or the failure with the untouched
// destination.
std::string convert(const VARIANT &from, VARTYPE type, USHORT flags = 0) {
    Var to;
    to.vt = VT_I2;
    to.iVal = 99; // a failure must leave it
    HRESULT result = VariantChangeType(&to, &from, flags, type);
    if (FAILED(result)) {
        EXPECT_EQ(shown(to), "I2:99");
        // The two failures the cases expect become words; any other code keeps its number, so a
        // wrong result can be read from the failed comparison.
        return result == DISP_E_TYPEMISMATCH ? "mismatch"
               : result == DISP_E_OVERFLOW   ? "overflow"
                                             : "error " + std::to_string(result);
    }
    return shown(to);
}

// A case is a name and a function to run. The name also becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores. PrintTo makes GoogleTest print that
// name in place of the object's bytes.
struct ValueCase {
    const char *name;
    std::function<void()> check;

    friend void PrintTo(const ValueCase &c, std::ostream *out) { *out << c.name; }
};

// The checks are lambdas returning void, which the ASSERT macros require; a failed ASSERT leaves
// only its own lambda.
const ValueCase kCases[] = {
    // ---- BSTR
    {"BstrHoldsItsByteLengthInThePrefixAndEndsWithAZero",
     [] {
         Bstr b(u"abc");
         uint32_t prefix = 0;
         // A BSTR points at its first character and the 32-bit length lies in the four bytes
         // before it. It counts bytes without the terminator: 3 units of 2 bytes give 6.
         std::memcpy(&prefix, reinterpret_cast<const uint8_t *>(b.get()) - 4, 4);
         EXPECT_EQ(prefix, 6u);
         EXPECT_EQ(SysStringLen(b.get()), 3u);
         EXPECT_EQ(SysStringByteLen(b.get()), 6u);
         EXPECT_EQ(b.get()[3], 0);
     }},
    {"BstrKeepsAnEmbeddedZero",
     [] {
         BSTR b = SysAllocStringLen(u"a\0b", 3);
         EXPECT_EQ(SysStringLen(b), 3u);
         EXPECT_EQ(std::u16string(b, 3), std::u16string(u"a\0b", 3));
         Var v;
         v.vt = VT_BSTR;
         // From here v owns b, which is why this case has no SysFreeString.
         v.bstrVal = b;
         Var c;
         ASSERT_EQ(VariantCopy(&c, &v), S_OK);
         EXPECT_EQ(SysStringLen(c.bstrVal), 3u) << "a copy keeps it too";
         EXPECT_NE(c.bstrVal, b);
     }},
    {"BstrOfOddByteLengthKeepsItsBytes",
     [] {
         BSTR b = SysAllocStringByteLen("abc", 3);
         EXPECT_EQ(SysStringByteLen(b), 3u);
         // The length in characters is the byte length halved and rounded down: 3 / 2 = 1. The
         // byte length is the one that still tells all three bytes.
         EXPECT_EQ(SysStringLen(b), 1u);
         EXPECT_EQ(std::memcmp(b, "abc", 4), 0) << "the bytes and a zero";
         SysFreeString(b);
     }},
    {"NullBstrIsEmptyAndFreesAsNothing",
     [] {
         EXPECT_EQ(SysStringLen(nullptr), 0u);
         EXPECT_EQ(SysStringByteLen(nullptr), 0u);
         EXPECT_EQ(SysAllocString(nullptr), nullptr);
         SysFreeString(nullptr);
         // With no source text the call still allocates; index 2 in the check below is the
         // terminator after the two characters.
         BSTR zeros = SysAllocStringLen(nullptr, 2);
         EXPECT_EQ(SysStringLen(zeros), 2u);
         EXPECT_EQ(zeros[0] | zeros[1] | zeros[2], 0);
         SysFreeString(zeros);
     }},
    {"CodePage1252HighBytesTravelThroughBstrBothWays",
     [] {
         char bytes[32];
         for (int i = 0; i < 32; ++i)
             bytes[i] = char(0x80 + i);
         // An output size of 0 asks for the length needed. The input length is given explicitly,
         // so no terminator is counted and 32 bytes give 32 units.
         int units = MultiByteToWideChar(CP_ACP, 0, bytes, 32, nullptr, 0);
         ASSERT_EQ(units, 32);
         // Used as a buffer to fill: the 32 units fit exactly, and the terminator lies beyond
         // them.
         BSTR b = SysAllocStringLen(nullptr, UINT(units));
         MultiByteToWideChar(CP_ACP, 0, bytes, 32, b, units);
         EXPECT_EQ(b[0], u'\u20AC') << "0x80 is the euro sign";
         EXPECT_EQ(b[0x8A - 0x80], u'\u0160');
         EXPECT_EQ(b[0x81 - 0x80], u'\u0081') << "an unassigned byte stands for itself";
         EXPECT_EQ(b[0x9F - 0x80], u'\u0178');
         char back[32];
         ASSERT_EQ(
             WideCharToMultiByte(CP_ACP, 0, b, int(SysStringLen(b)), back, 32, nullptr, nullptr),
             32);
         EXPECT_EQ(std::memcmp(back, bytes, 32), 0);
         SysFreeString(b);
     }},
    {"AllocationsFailUnderTheHeapFault",
     [] {
         // Arms a failure of the first heap allocation that follows. It serves for one failure, so
         // it is armed again before every call that should fail.
         TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
         EXPECT_EQ(SysAllocString(u"x"), nullptr);
         TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
         EXPECT_EQ(SysAllocStringLen(u"x", 1), nullptr);
         TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
         EXPECT_EQ(CoTaskMemAlloc(16), nullptr);
         TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
         EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0, 4), nullptr);
         // Here the first allocation succeeds and the second fails, so the creating call has to
         // give back what it already holds before it returns null.
         TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 2, FALSE);
         EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0, 4), nullptr) << "its data block";
         void *block = CoTaskMemAlloc(16);
         EXPECT_NE(block, nullptr) << "the fault was for one call";
         CoTaskMemFree(block);
         Var text;
         // The text is made before the fault is armed; otherwise its own allocation would be the
         // one to fail, and not the copy's.
         make_text(text, u"12");
         TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
         Var copy;
         EXPECT_EQ(VariantCopy(&copy, &text), E_OUTOFMEMORY);
         EXPECT_EQ(copy.vt, VT_EMPTY);
     }},
    // ---- VARIANT conversions
    {"NumbersBecomeBooleansAndBack",
     [] {
         Var v;
         // True is VARIANT_TRUE, which is -1 and not 1, and it keeps that value when converted to
         // an integer.
         EXPECT_EQ(convert(*make(v, VT_I4, 7), VT_BOOL), "BOOL:-1");
         EXPECT_EQ(convert(*make(v, VT_I4, 0), VT_BOOL), "BOOL:0");
         EXPECT_EQ(convert(*make(v, VT_BOOL, VARIANT_TRUE), VT_I4), "I4:-1");
         // The real is compared with zero as it stands. Rounding it to an integer first would turn
         // 0.25 into 0 and so into false.
         EXPECT_EQ(convert(*make_real(v, 0.25), VT_BOOL), "BOOL:-1");
     }},
    {"BooleansAndNumbersBecomeText",
     [] {
         Var v;
         EXPECT_EQ(convert(*make(v, VT_BOOL, VARIANT_TRUE), VT_BSTR), "BSTR:-1");
         // Words appear only under this flag; without it a Boolean becomes the text of its number,
         // as in the line above.
         EXPECT_EQ(convert(*make(v, VT_BOOL, VARIANT_TRUE), VT_BSTR, VARIANT_ALPHABOOL),
                   "BSTR:True");
         EXPECT_EQ(convert(*make(v, VT_BOOL, 0), VT_BSTR, VARIANT_ALPHABOOL), "BSTR:False");
         EXPECT_EQ(convert(*make(v, VT_I4, -17), VT_BSTR), "BSTR:-17");
         // The text is the short form, not the 17 digits that shown() prints for a VT_R8.
         EXPECT_EQ(convert(*make_real(v, 0.1), VT_BSTR), "BSTR:0.1");
         EXPECT_EQ(convert(*make_real(v, 1e20), VT_BSTR), "BSTR:1E+20");
         EXPECT_EQ(convert(*make_real(v, 2.5), VT_BSTR), "BSTR:2.5");
     }},
    {"TextBecomesNumbersAndBooleans",
     [] {
         Var v;
         // Blanks around a number are skipped, but a blank inside it is a mismatch, as the case
         // with "1 2" shows.
         EXPECT_EQ(convert(*make_text(v, u" 42 "), VT_I4), "I4:42");
         EXPECT_EQ(convert(*make_text(v, u"1.25"), VT_R8), "R8:1.25");
         // An exponent is accepted even when the target is an integer: -3 times 100 is the whole
         // number -300.
         EXPECT_EQ(convert(*make_text(v, u"-3e2"), VT_I4), "I4:-300");
         EXPECT_EQ(convert(*make_text(v, u"True"), VT_BOOL), "BOOL:-1");
         EXPECT_EQ(convert(*make_text(v, u"false"), VT_BOOL), "BOOL:0");
         // Besides the two words, numeric text is accepted and judged by whether it is zero.
         EXPECT_EQ(convert(*make_text(v, u"2"), VT_BOOL), "BOOL:-1");
     }},
    {"RealsRoundHalfToEven",
     [] {
         Var v;
         // A tie goes to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2. Adding a half and
         // cutting off would give 3 for the first. 2.6 is no tie and goes to the nearer 3.
         EXPECT_EQ(convert(*make_real(v, 2.5), VT_I4), "I4:2");
         EXPECT_EQ(convert(*make_real(v, 3.5), VT_I4), "I4:4");
         EXPECT_EQ(convert(*make_real(v, -2.5), VT_I4), "I4:-2");
         // Text follows the same rule as a real: 0.5 lies between 0 and 1, and 0 is even.
         EXPECT_EQ(convert(*make_text(v, u"0.5"), VT_I4), "I4:0");
         EXPECT_EQ(convert(*make_real(v, 2.6), VT_I2), "I2:3");
     }},
    {"ValuesThatDoNotFitOverflow",
     [] {
         Var v;
         // 1e10 is beyond 2147483647, the largest VT_I4.
         EXPECT_EQ(convert(*make_real(v, 1e10), VT_I4), "overflow");
         // VT_UI1 holds 0 to 255. Plain narrowing would turn 256 into 0 and -1 into 255, so the
         // range has to be tested before the value is stored.
         EXPECT_EQ(convert(*make(v, VT_I4, 256), VT_UI1), "overflow");
         EXPECT_EQ(convert(*make(v, VT_I4, -1), VT_UI1), "overflow");
         EXPECT_EQ(convert(*make(v, VT_I4, 255), VT_UI1), "UI1:255");
         // Twenty nines exceed the largest VT_I8, 9223372036854775807. The text is still a valid
         // number, so the answer is overflow and not a mismatch.
         EXPECT_EQ(convert(*make_text(v, u"99999999999999999999"), VT_I8), "overflow");
     }},
    {"PairsWithoutAConversionMismatch",
     [] {
         Var v;
         EXPECT_EQ(convert(*make_text(v, u"abc"), VT_I4), "mismatch");
         // A hexadecimal prefix is not read as a number, and the 0 in front of the x is not taken
         // alone.
         EXPECT_EQ(convert(*make_text(v, u"0x10"), VT_I4), "mismatch");
         EXPECT_EQ(convert(*make_text(v, u"1 2"), VT_R8), "mismatch");
         // Empty text is not a number, whereas a VT_EMPTY value below converts to 0 or to empty
         // text. VT_NULL converts to neither an integer nor zero.
         EXPECT_EQ(convert(*make_text(v, u""), VT_I4), "mismatch");
         EXPECT_EQ(convert(*make(v, VT_I4, 1), VT_DISPATCH), "mismatch");
         EXPECT_EQ(convert(*make(v, VT_NULL, 0), VT_I4), "mismatch");
         EXPECT_EQ(convert(*make(v, VT_EMPTY, 0), VT_I4), "I4:0");
         EXPECT_EQ(convert(*make(v, VT_EMPTY, 0), VT_BSTR), "BSTR:");
     }},
    {"PointersTravelAsI8",
     [] {
         int target = 0;
         Var v;
         make(v, VT_I8, LONGLONG(reinterpret_cast<intptr_t>(&target)));
         Var copy;
         ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
         EXPECT_EQ(reinterpret_cast<int *>(intptr_t(copy.llVal)), &target);
         EXPECT_EQ(convert(v, VT_I8), shown(v));
         // Relies on the address of a local lying beyond the 32-bit range, as stacks do in a
         // 64-bit process. The small VT_I8 below shows that the value decides, not the type.
         EXPECT_EQ(convert(v, VT_I4), "overflow") << "a pointer never loses its upper half";
         EXPECT_EQ(convert(*make(v, VT_I8, 123), VT_I4), "I4:123");
     }},
    {"AReferenceIsReadThrough",
     [] {
         LONG value = 12;
         Var v;
         // A reference owns nothing: v only points at value, which is declared first and so
         // outlives it.
         v.vt = VT_BYREF | VT_I4;
         v.plVal = &value;
         EXPECT_EQ(convert(v, VT_R8), "R8:12");
         Var inner;
         make_text(inner, u"7");
         Var ref;
         // Two steps are needed to reach the number: from ref to inner, then from inner's text "7"
         // to the integer.
         ref.vt = VT_BYREF | VT_VARIANT;
         ref.pvarVal = &inner;
         EXPECT_EQ(convert(ref, VT_I4), "I4:7");
         Var copy;
         // Unlike a conversion, a copy does not follow the pointer: no new BSTR is made, and inner
         // must outlive the copy as well.
         ASSERT_EQ(VariantCopy(&copy, &ref), S_OK);
         EXPECT_EQ(copy.pvarVal, &inner) << "a reference is copied as the reference";
     }},
    {"AValueConvertsInPlace",
     [] {
         Var v;
         make_text(v, u"12");
         // Source and destination are the same object, so the text has to be read before the old
         // BSTR is freed and the type overwritten.
         ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
         EXPECT_EQ(shown(v), "I4:12");
         ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
         EXPECT_EQ(shown(v), "BSTR:12");
     }},
    {"ClearingRefusesAnUnknownType",
     [] {
         // A raw VARIANT and not a Var, since it ends with a type that VariantClear refuses. It
         // owns nothing, so there is nothing to free.
         VARIANT v;
         VariantInit(&v);
         v.vt = 0x0FFF;
         EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
         v.vt = VT_VARIANT;
         EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE) << "a VARIANT only by reference";
     }},
    // ---- SAFEARRAY
    {"VectorsKeepTheirBoundsAndDimensions",
     [] {
         // The arguments are the lower bound and the element count, so the upper bound is 5 + 3 -
         // 1 = 7.
         SAFEARRAY *a = SafeArrayCreateVector(VT_I4, 5, 3);
         ASSERT_NE(a, nullptr);
         LONG low = 0, high = 0;
         EXPECT_EQ(SafeArrayGetDim(a), 1u);
         EXPECT_EQ(SafeArrayGetLBound(a, 1, &low), S_OK);
         EXPECT_EQ(SafeArrayGetUBound(a, 1, &high), S_OK);
         EXPECT_EQ(low, 5);
         EXPECT_EQ(high, 7);
         // Dimensions are numbered from 1, which puts both 2 and 0 outside a vector.
         EXPECT_EQ(SafeArrayGetLBound(a, 2, &low), DISP_E_BADINDEX);
         EXPECT_EQ(SafeArrayGetUBound(a, 0, &high), DISP_E_BADINDEX);
         VARTYPE type = 0;
         EXPECT_EQ(SafeArrayGetVartype(a, &type), S_OK);
         EXPECT_EQ(type, VT_I4);
         EXPECT_EQ(SafeArrayGetElemsize(a), 4u);
         EXPECT_EQ(SafeArrayDestroy(a), S_OK);
     }},
    {"ElementsOutsideTheBoundsAreRefused",
     [] {
         SAFEARRAY *a = SafeArrayCreateVector(VT_I4, 1, 2);
         LONG value = 41;
         // Two elements from 1 make 1 and 2 the valid indexes. 0 and 3 lie just outside, and -1
         // covers a negative index.
         for (LONG index : {0L, 3L, -1L}) {
             EXPECT_EQ(SafeArrayPutElement(a, &index, &value), DISP_E_BADINDEX) << index;
             EXPECT_EQ(SafeArrayGetElement(a, &index, &value), DISP_E_BADINDEX) << index;
         }
         LONG last = 2;
         EXPECT_EQ(SafeArrayPutElement(a, &last, &value), S_OK);
         LONG out = 0;
         EXPECT_EQ(SafeArrayGetElement(a, &last, &out), S_OK);
         EXPECT_EQ(out, 41);
         LONG first = 1;
         EXPECT_EQ(SafeArrayGetElement(a, &first, &out), S_OK);
         EXPECT_EQ(out, 0) << "elements start as zero";
         SafeArrayDestroy(a);
     }},
    {"TwoDimensionsIndexTheFirstFastest",
     [] {
         // Each bound is a count followed by a lower bound: the first dimension runs from 0 to 1,
         // the second from 10 to 12.
         SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 10}};
         SAFEARRAY *a = SafeArrayCreate(VT_I2, 2, bounds);
         ASSERT_NE(a, nullptr);
         LONG low = 0;
         EXPECT_EQ(SafeArrayGetLBound(a, 2, &low), S_OK);
         EXPECT_EQ(low, 10);
         EXPECT_EQ(a->rgsabound[0].cElements, 3u) << "the last dimension's bound comes first";
         // Indexes are passed with the first dimension first. Less the lower bounds they are 1 - 0
         // = 1 and 11 - 10 = 1, and as the first dimension has 2 elements the value lands at 1 + 1
         // * 2 = 3 in the data.
         LONG at[2] = {1, 11};
         SHORT value = 5;
         ASSERT_EQ(SafeArrayPutElement(a, at, &value), S_OK);
         SHORT *data = nullptr;
         ASSERT_EQ(SafeArrayAccessData(a, reinterpret_cast<void **>(&data)), S_OK);
         EXPECT_EQ(data[1 + 1 * 2], 5);
         // SafeArrayAccessData locks the array, and a locked array cannot be destroyed. One
         // unaccess removes the lock; a second has no lock to match and fails.
         EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
         EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
         EXPECT_EQ(SafeArrayUnaccessData(a), E_UNEXPECTED);
         EXPECT_EQ(SafeArrayDestroy(a), S_OK);
     }},
    {"ArraysOfTextCopyDeep",
     [] {
         SAFEARRAY *a = SafeArrayCreateVector(VT_BSTR, 0, 2);
         LONG index = 1;
         Bstr text(u"page");
         // For VT_BSTR the element argument is the BSTR itself and not a pointer to it. The array
         // stores its own copy, so text still owns the original.
         ASSERT_EQ(SafeArrayPutElement(a, &index, text.get()), S_OK);
         SAFEARRAY *copy = nullptr;
         ASSERT_EQ(SafeArrayCopy(a, &copy), S_OK);
         // The source goes before the copy is read; a copy that shared its BSTR would now point at
         // freed memory.
         SafeArrayDestroy(a);
         Bstr out;
         // SafeArrayGetElement hands out a new BSTR, which out then owns independently of the
         // array.
         ASSERT_EQ(SafeArrayGetElement(copy, &index, out.put()), S_OK);
         EXPECT_EQ(out.text(), u"page");
         SafeArrayDestroy(copy);
     }},
    {"ClearingAnArrayOfVariantsClearsEachElement",
     [] {
         size_t before = TvxComLiveObjects();
         Var v;
         v.vt = VT_ARRAY | VT_VARIANT;
         v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 3);
         Var element;
         make_text(element, u"page 1");
         // Each put stores a copy of element with its own BSTR, so three puts add three live
         // strings beside the one element keeps.
         for (LONG i = 0; i < 3; ++i)
             ASSERT_EQ(SafeArrayPutElement(v.parray, &i, &element), S_OK);
         Var inner;
         inner.vt = VT_ARRAY | VT_I4;
         inner.parray = SafeArrayCreateVector(VT_I4, 0, 2);
         LONG last = 2;
         // The array copies inner, so inner still owns its own array and is cleared separately
         // below.
         ASSERT_EQ(SafeArrayPutElement(v.parray, &last, &inner), S_OK) << "replaces a BSTR";
         // The sum is 1 + 1 + 2 + 1 + 1 = 6. If the put had not freed the BSTR it replaced, it
         // would be 7.
         EXPECT_EQ(TvxComLiveObjects(), before + 6)
             << "the outer array, the element's BSTR, two BSTRs and a copy of the inner array "
                "in it, and the inner array";
         Var copy;
         ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
         // The copy is cleared while v is still in use, so it must free only what it duplicated.
         // All four owners are cleared by hand, because the count is compared before their scope
         // ends.
         ASSERT_EQ(VariantClear(&copy), S_OK);
         ASSERT_EQ(VariantClear(&v), S_OK);
         ASSERT_EQ(VariantClear(&element), S_OK);
         ASSERT_EQ(VariantClear(&inner), S_OK);
         EXPECT_EQ(TvxComLiveObjects(), before);
     }},
};

class AutomationValues : public ComTest, public ::testing::WithParamInterface<ValueCase> {};

// Every case runs as a test of its own, with a fresh ComTest fixture around it.
TEST_P(AutomationValues, Behave) {
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomationValues, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
