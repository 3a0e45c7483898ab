// The automation object's properties made in-process, each written and read by name through
// IDispatch while the test reads the settings value behind it; the object without its type
// library; and the module lock count of the objects.
#include <gtest/gtest.h>

#include <functional>

#include "atl/atlcom.h"
#include "dispatch_script.h"
#include "pdflane/automation_object.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/testing.h"
#include "win32/kernel32.h"

namespace pdflane_test {
namespace {

// The test program's module over a module that holds the type library (or not).
class InProcessAutomationTest : public tvx::testing::PlatformTest {
protected:
    // COM comes up first, and the library after it, because make() needs the module handle as the
    // place where the type library is found. The module itself is not started here: each test
    // picks its type library's file through make().
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        library = LoadLibraryA(PDFLANE_MODULE);
        ASSERT_NE(library, nullptr);
    }
    // The order matters. The object goes first, as it is counted in the module lock and must be
    // gone before Term; COM closes last, and the live-object count is read after that, when
    // nothing may be left. googletest runs TearDown even when SetUp failed with an ASSERT.
    void TearDown() override {
        object.Release();
        // Term must match an Init that succeeded; a test that stopped before or inside Init leaves
        // `started` false.
        if (started)
            _Module.Term();
        FreeLibrary(library);
        CoFreeUnusedLibraries();
        CoUninitialize();
        EXPECT_EQ(TvxComLiveObjects(), 0u);
        PlatformTest::TearDown();
    }
    // Starts the module with `typeLibrary` as its type library's file, and makes an object.
    void make(HMODULE typeLibrary) {
        // An ASSERT in a helper returns from the helper alone, so the test body carries on after a
        // failed make(). `started` is set right after Init so that TearDown still ends the module
        // when CreateInstance fails.
        ASSERT_EQ(_Module.Init(nullptr, typeLibrary, &LIBID_OvxPDFVBA), S_OK);
        started = true;
        // ATL's CreateInstance hands back an object with a reference count of zero. The assignment
        // to `object` below takes the first reference; without it nothing would own the object.
        ASSERT_EQ(CComObject<WPDFVBASettings>::CreateInstance(&made), S_OK);
        object = static_cast<IPDFVBASettings *>(made);
    }
    // Gives the settings value holder without a reference for the caller: no test releases it, and
    // TearDown expects no live objects at the end.
    IPDFSettings *settings() const { return made->settings(); }

    HMODULE library = nullptr;
    bool started = false;
    // Not an owner. It points at the object that `object` keeps alive and is no longer valid once
    // `object` is released.
    CComObject<WPDFVBASettings> *made = nullptr;
    CComPtr<IPDFVBASettings> object;
};

CComVariant number(LONG value) {
    return CComVariant(value);
}
// Sets the type and the raw value by hand. The bool constructor would reduce its argument to true
// or false, and a VARIANT_BOOL passed to the constructor is a short and would give VT_I2. This way
// flag(5) really carries 5 in a VT_BOOL.
CComVariant flag(VARIANT_BOOL value) {
    CComVariant v;
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

using Getter = HRESULT (STDMETHODCALLTYPE IPDFSettings::*)(int *);
using Setter = HRESULT (STDMETHODCALLTYPE IPDFSettings::*)(int);

// One arrow each way: the value put by name, the settings value it becomes, the value read back.
struct PropertyCase {
    const char *put;
    const char *get; // the same member, or the get-only partner
    CComVariant value;
    // Read straight from the settings, so a put and a get that were wrong in the same way would
    // still be noticed.
    Getter stored;
    int expectedStored;
    // VARIANT_TRUE is -1, so a true property expects 1 in the settings and -1 when read by name.
    LONG expectedGet; // VT_BOOL properties compare boolVal
};

// S(Bleed) becomes &IPDFSettings::GetBleed. The macro is undefined after the table so that its
// short name does not reach the code below.
#define S(name) &IPDFSettings::Get##name
// The rows run in order on one object. PublishRange maps 0, 1, 2, 3 to 0, 2, 4, 3 and back. A
// value out of range becomes 0, and its row follows one that stored a nonzero value: after 3,
// putting 9 must overwrite the 3, not leave it. Plain numbers such as Bleed -3175 pass unchanged,
// and a boolean of 5 is stored as 1 and reads as VARIANT_TRUE. TextAsCurves is not inverted on its
// way to TextAsText: true stores 1.
const PropertyCase kPropertyCases[] = {
    {"PublishRange", "PublishRange", number(0), S(ExportRange), 0, 0},
    {"PublishRange", "PublishRange", number(1), S(ExportRange), 2, 1},
    {"PublishRange", "PublishRange", number(2), S(ExportRange), 4, 2},
    {"PublishRange", "PublishRange", number(3), S(ExportRange), 3, 3},
    {"PublishRange", "PublishRange", number(9), S(ExportRange), 0, 0},
    {"BitmapCompression", "BitmapCompression", number(3), S(CompressBitmaps), 3, 3},
    {"BitmapCompression", "BitmapCompression", number(4), S(CompressBitmaps), 0, 0},
    {"Startup", "Startup", number(2), S(StartDisplayType), 2, 2},
    {"Startup", "Startup", number(-1), S(StartDisplayType), 0, 0},
    {"ColorMode", "ColorMode", number(3), S(ObjectColors), 3, 3},
    {"ColorMode", "ColorMode", number(7), S(ObjectColors), 0, 0},
    {"EPSAs", "EPSAs", number(1), S(OutputEPSAs), 1, 1},
    {"EPSAs", "EPSAs", number(2), S(OutputEPSAs), 0, 0},
    {"pdfVersion", "pdfVersion", number(2), S(PDFVersion), 2, 2},
    {"pdfVersion", "pdfVersion", number(3), S(PDFVersion), 0, 0},
    {"ColorProfile", "ColorProfile", number(1), S(ProfileType), 1, 1},
    {"ColorProfile", "ColorProfile", number(2), S(ProfileType), 0, 0},
    {"SetEncoding", "GetEncoding", number(1), S(Portability), 1, 1},
    {"SetEncoding", "GetEncoding", number(5), S(Portability), 0, 0},
    {"JPEGQualityFactor", "JPEGQualityFactor", number(7), S(Quality), 7, 7},
    {"SubsetPct", "SubsetPct", number(60), S(SubsetPercent), 60, 60},
    {"FountainSteps", "FountainSteps", number(128), S(FountainSteps), 128, 128},
    {"Bleed", "Bleed", number(-3175), S(Bleed), -3175, -3175},
    {"TextAsCurves", "TextAsCurves", flag(VARIANT_TRUE), S(TextAsText), 1, VARIANT_TRUE},
    {"TextAsCurves", "TextAsCurves", flag(VARIANT_FALSE), S(TextAsText), 0, VARIANT_FALSE},
    {"EmbedFonts", "EmbedFonts", flag(VARIANT_FALSE), S(EmbedFonts), 0, VARIANT_FALSE},
    {"EmbedBaseFonts", "EmbedBaseFonts", flag(VARIANT_FALSE), S(EmbedBase14), 0, VARIANT_FALSE},
    {"TrueTypeToType1", "TrueTypeToType1", flag(VARIANT_FALSE), S(ConvertTrueType), 0,
     VARIANT_FALSE},
    {"SubsetFonts", "SubsetFonts", flag(5), S(SubsetFonts), 1, VARIANT_TRUE},
    {"CompressText", "CompressText", flag(VARIANT_TRUE), S(CompressText), 1, VARIANT_TRUE},
    {"DownsampleColor", "DownsampleColor", flag(VARIANT_TRUE), S(DownsampleColor), 1, VARIANT_TRUE},
    {"DownsampleGray", "DownsampleGray", flag(VARIANT_TRUE), S(DownsampleGray), 1, VARIANT_TRUE},
    {"DownsampleMono", "DownsampleMono", flag(VARIANT_TRUE), S(DownsampleMono), 1, VARIANT_TRUE},
    {"Hyperlinks", "Hyperlinks", flag(VARIANT_FALSE), S(KeepHyperlinks), 0, VARIANT_FALSE},
    {"Bookmarks", "Bookmarks", flag(VARIANT_FALSE), S(Outlines), 0, VARIANT_FALSE},
    {"Thumbnails", "Thumbnails", flag(VARIANT_FALSE), S(Thumbnails), 0, VARIANT_FALSE},
    {"ComplexFillsAsBitmaps", "ComplexFillsAsBitmaps", flag(VARIANT_FALSE), S(FillsAsBitmaps), 0,
     VARIANT_FALSE},
    {"Overprints", "Overprints", flag(VARIANT_TRUE), S(PreserveDocument), 1, VARIANT_TRUE},
    {"Overprints", "Overprints", flag(VARIANT_FALSE), S(PreserveDocument), 0, VARIANT_FALSE},
    {"Halftones", "Halftones", flag(VARIANT_TRUE), S(PreserveHalftone), 1, VARIANT_TRUE},
    {"Halftones", "Halftones", flag(VARIANT_FALSE), S(PreserveHalftone), 0, VARIANT_FALSE},
    {"SpotColors", "SpotColors", flag(VARIANT_TRUE), S(PreserveSpotColor), 1, VARIANT_TRUE},
    {"MaintainOPILinks", "MaintainOPILinks", flag(VARIANT_TRUE), S(MaintainOPI), 1, VARIANT_TRUE},
    {"IncludeBleed", "IncludeBleed", flag(VARIANT_TRUE), S(IncludeBleed), 1, VARIANT_TRUE},
    {"Linearize", "Linearize", flag(VARIANT_TRUE), S(Linearize), 1, VARIANT_TRUE},
    {"CropMarks", "CropMarks", flag(VARIANT_TRUE), S(CropMarks), 1, VARIANT_TRUE},
    {"RegistrationMarks", "RegistrationMarks", flag(VARIANT_TRUE), S(RegistrationMarks), 1,
     VARIANT_TRUE},
    {"DensitometerScales", "DensitometerScales", flag(VARIANT_TRUE), S(DensitometerScales), 1,
     VARIANT_TRUE},
    {"FileInformation", "FileInformation", flag(VARIANT_TRUE), S(FileInformation), 1, VARIANT_TRUE},
    {"UseColorProfile", "UseColorProfile", flag(VARIANT_FALSE), S(UseColorProfile), 0,
     VARIANT_FALSE},
    {"SetEmbedFile", "GetEmbedFile", flag(VARIANT_TRUE), S(EmbedFile), 1, VARIANT_TRUE},
};
#undef S

// Widens char by char without decoding, so it suits ASCII names and paths; a byte above 127 would
// not become the right UTF-16 unit.
std::u16string wide(const char *text) {
    return std::u16string(text, text + std::strlen(text));
}

TEST_F(InProcessAutomationTest, EachPropertyMapsOntoItsSetting) {
    make(library);
    DispatchScript script(object);
    for (const PropertyCase &c : kPropertyCases) {
        std::string row = std::string(c.put) + " " + std::to_string(c.value.lVal);
        ASSERT_EQ(script.put(wide(c.put), c.value), S_OK) << row;
        // No row expects -99, so a getter that succeeds without writing its result fails the
        // comparison.
        int stored = -99;
        ASSERT_EQ((settings()->*c.stored)(&stored), S_OK) << row;
        EXPECT_EQ(stored, c.expectedStored) << row;
        CComVariant got;
        ASSERT_EQ(script.get(wide(c.get), got), S_OK) << row;
        // Integer properties come back as VT_INT or as another integer type, and each type has its
        // own union member. boolVal is a signed 16-bit value, so VARIANT_TRUE widens to -1 and
        // matches the table.
        LONG value = got.vt == VT_BOOL ? got.boolVal : got.vt == VT_INT ? got.intVal : got.lVal;
        EXPECT_EQ(value, c.expectedGet) << row;
        // The value alone cannot tell VARIANT_TRUE from the integer -1, so the type is compared
        // too: what went in as a boolean must come out as one, and a number must not.
        EXPECT_EQ(got.vt == VT_BOOL, c.value.vt == VT_BOOL) << row;
    }
}

// The reverse direction on its own: values are stored through the settings interface, past the put
// side, and read by name. It reaches stored values that no put in the table above produces, such
// as export range 1, which must read as pdfWholeDocument.
TEST_F(InProcessAutomationTest, SettingsValuesReadBackThroughTheirMaps) {
    make(library);
    DispatchScript script(object);
    struct Case {
        const char *name;
        Setter store;
        int stored;
        LONG read;
    } cases[] = {
        {"PublishRange", &IPDFSettings::SetExportRange, 1, pdfWholeDocument},
        {"PublishRange", &IPDFSettings::SetExportRange, 2, pdfCurrentPage},
        {"PublishRange", &IPDFSettings::SetExportRange, 4, pdfSelection},
        {"PublishRange", &IPDFSettings::SetExportRange, 3, pdfPageRange},
        {"BitmapCompression", &IPDFSettings::SetCompressBitmaps, 2, pdfJPEG},
        {"Startup", &IPDFSettings::SetStartDisplayType, 3, pdfThumbnails},
        {"TextAsCurves", &IPDFSettings::SetTextAsText, 1, VARIANT_TRUE},
        {"Overprints", &IPDFSettings::SetPreserveDocument, 1, VARIANT_TRUE},
        {"Halftones", &IPDFSettings::SetPreserveHalftone, 1, VARIANT_TRUE},
    };
    for (const Case &c : cases) {
        ASSERT_EQ((settings()->*c.store)(c.stored), S_OK) << c.name;
        CComVariant got;
        ASSERT_EQ(script.get(wide(c.name), got), S_OK) << c.name;
        // The cast gives both arms of the conditional the type LONG, so that a true boolean is
        // compared as -1 with VARIANT_TRUE.
        EXPECT_EQ(got.vt == VT_BOOL ? LONG(got.boolVal) : got.lVal, c.read)
            << c.name << " from " << c.stored;
    }
}

// Three different numbers, 300, 1800 and 150, make any exchange between the colour, mono and gray
// resolutions visible.
TEST_F(InProcessAutomationTest, ResolutionsAndTextsReachTheirOwnSettings) {
    make(library);
    DispatchScript script(object);
    ASSERT_EQ(script.put(u"ColorResolution", number(300)), S_OK);
    ASSERT_EQ(script.put(u"MonoResolution", number(1800)), S_OK);
    ASSERT_EQ(script.put(u"GrayResolution", number(150)), S_OK);
    // The calls below are not checked for their result; a getter that failed to write would leave
    // 0 and miss the expected number.
    uint32_t color = 0, mono = 0, gray = 0;
    settings()->GetColorResolution(&color);
    settings()->GetMonoResolution(&mono); // slots 43 and 44
    settings()->GetGrayResolution(&gray); // slots 41 and 42
    EXPECT_EQ(color, 300u);
    EXPECT_EQ(mono, 1800u);
    EXPECT_EQ(gray, 150u);
    CComVariant read;
    ASSERT_EQ(script.get(u"MonoResolution", read), S_OK);
    EXPECT_EQ(read.lVal, 1800);

    // The accented letter lies outside ASCII and must come back as the same single UTF-16 unit.
    // PageRange takes such text too, so the object does not check it as a range.
    for (const char16_t *name : {u"PageRange", u"Author", u"Subject", u"Keywords"}) {
        ASSERT_EQ(script.put(name, text(u"1-3 \u00e9")), S_OK);
        ASSERT_EQ(script.get(name, read), S_OK);
        EXPECT_EQ(std::u16string(read.bstrVal, SysStringLen(read.bstrVal)), u"1-3 \u00e9");
    }
    CComBSTR author;
    settings()->GetAuthor(&author);
    EXPECT_EQ(std::u16string(author.m_str, author.Length()), u"1-3 \u00e9");

    // The put succeeds although nothing is kept, so a script that sets this name runs on; the get
    // then gives an empty string rather than an error.
    EXPECT_EQ(script.put(u"SetEmbedFilename", text(u"a.txt")), S_OK);
    ASSERT_EQ(script.get(u"GetEmbedFilename", read), S_OK);
    EXPECT_EQ(SysStringLen(read.bstrVal), 0u) << "no setting behind the name";
}

// The object itself can still be made without the library. What fails is the part of IDispatch
// that needs the type information, and it reports the load error as it is.
TEST_F(InProcessAutomationTest, WithoutItsTypeLibraryDispatchGivesTheLoadFailure) {
    make(GetModuleHandleA(nullptr)); // the test program holds no type library
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Author")};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), TYPE_E_CANTLOADLIBRARY);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    CComVariant result;
    // The id is passed directly, since the name lookup has just failed. It is the id of Author, so
    // the failure comes from the missing type information and not from an unknown member.
    EXPECT_EQ(object->Invoke(PdfVbaDispId(9), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                             nullptr, nullptr),
              TYPE_E_CANTLOADLIBRARY);
    CComPtr<ITypeInfo> info;
    EXPECT_EQ(object->GetTypeInfo(0, 0, &info), TYPE_E_CANTLOADLIBRARY);
    UINT count = 0;
    // The count says that the object offers type information and needs no loaded library: it stays
    // 1 although GetTypeInfo fails.
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    CComBSTR direct(u"Ada");
    EXPECT_EQ(object->put_Author(direct), S_OK) << "the vtable side does not need it";
}

TEST_F(InProcessAutomationTest, ObjectsAndTheirSettingsCountInTheModuleLock) {
    make(library);
    // One count for each of the two objects that a single make() brings to life. Starting the
    // module adds none, as the 0 at the end shows.
    EXPECT_EQ(_Module.GetLockCount(), 2) << "the automation object and its settings";
    IPDFSettings *alone = nullptr;
    ASSERT_EQ(WPDFComSettings::Create(&alone), S_OK);
    EXPECT_EQ(_Module.GetLockCount(), 3);
    alone->Release();
    // This drops the last reference to the automation object, which takes its settings with it:
    // after `alone` is gone the count falls from 2 to 0. From here on `made` must not be used.
    object.Release();
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

} // namespace
} // namespace pdflane_test
