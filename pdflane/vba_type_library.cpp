// The type library "OvxPDFVBA": the eight enumerations, the dual interface IPDFVBASettings with
// each member's dispatch id, parameters and call, and the creatable class PDFVBASettings.
#include "pdflane/vba_type_library.h"

#include <iterator>

#include "pdflane/vba_settings.h"

namespace pdflane {
namespace {

using tvx::com::invoke_target;

// The locale id 0x0409: primary language 9 (English) and sublanguage 1 (United States), 1 * 1024 +
// 9.
constexpr LCID kEnglishUs = 1033;
constexpr USHORT kIn = PARAMFLAG_FIN;
// The return-value flag lets an automation caller read the value as the result of the call instead
// of passing a variable for it; such a parameter has to be the last one. The tables give the type
// pointed to, so the VARIANT_BOOL * of Load is VT_BOOL here.
constexpr USHORT kResult = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;

// The numbers in this and the following value tables are written out by hand and have to match the
// enumerations in vba_settings.h, since nothing here compares them.
const TvxTypeEnumValue kExportRange[] = {
    {"pdfWholeDocument", 0}, {"pdfCurrentPage", 1}, {"pdfSelection", 2}, {"pdfPageRange", 3}};
const TvxTypeEnumValue kCompression[] = {
    {"pdfNone", 0}, {"pdfLZW", 1}, {"pdfJPEG", 2}, {"pdfZIP", 3}};
const TvxTypeEnumValue kEncoding[] = {{"pdfASCII85", 0}, {"pdfBinary", 1}};
const TvxTypeEnumValue kColorMode[] = {
    {"pdfRGB", 0}, {"pdfCMYK", 1}, {"pdfGrayscale", 2}, {"pdfNative", 3}};
const TvxTypeEnumValue kColorProfile[] = {{"pdfCompositeProfile", 0}, {"pdfSeparationProfile", 1}};
const TvxTypeEnumValue kEpsAs[] = {{"pdfPostscript", 0}, {"pdfPreview", 1}};
const TvxTypeEnumValue kDisplayOnStart[] = {
    {"pdfPageOnly", 0}, {"pdfFullScreen", 1}, {"pdfBookmarks", 2}, {"pdfThumbnails", 3}};
const TvxTypeEnumValue kVersion[] = {
    {"pdfVersion12", 0}, {"pdfVersion13", 1}, {"pdfVersionPDFX1", 2}};

// The count is taken from the array itself, so a value added to a table is picked up without
// another edit. `values` must be the array's own name: std::size does not accept a pointer.
#define PDFVBA_ENUM(name, values)                                                                  \
    { name, nullptr, values, UINT(std::size(values)), nullptr }
// Each enumeration name used in the member list has its entry here under exactly the same
// spelling, because a parameter refers to its enumeration by that string. A property with a new
// enumeration needs an entry here too.
const TvxTypeEnum kEnums[] = {
    PDFVBA_ENUM("pdfExportRange", kExportRange),
    PDFVBA_ENUM("pdfBitmapCompressionType", kCompression),
    PDFVBA_ENUM("pdfEncodingType", kEncoding),
    PDFVBA_ENUM("pdfColorMode", kColorMode),
    PDFVBA_ENUM("pdfColorProfile", kColorProfile),
    PDFVBA_ENUM("pdfEPSAs", kEpsAs),
    PDFVBA_ENUM("pdfDisplayOnStart", kDisplayOnStart),
    PDFVBA_ENUM("pdfVersion", kVersion),
};
#undef PDFVBA_ENUM

// Shared by Load and Save. The order is that of the C++ parameters, and the length, 2, is repeated
// by hand in both function entries.
const TvxTypeParam kNameAndResult[] = {{"SettingName", VT_BSTR, kIn, nullptr},
                                       {"Result", VT_BOOL, kResult, nullptr}};
const TvxTypeParam kResultOnly[] = {{"Result", VT_BOOL, kResult, nullptr}};
const TvxTypeParam kFileName[] = {{"FileName", VT_BSTR, kIn, nullptr}};

// Each property's parameters: the setter's value unnamed, the getter's result named.
#define PDFVBA_PUT_PARAMS(n, Name, Type, vt, typeName)                                             \
    const TvxTypeParam kPut##Name[] = {{nullptr, vt, kIn, typeName}};
// typeName is non-null just for the VT_USERDEFINED members; for the plain types the VARTYPE says
// everything. PublishRange gives kGetPublishRange with "pExportRange", VT_USERDEFINED and
// "pdfExportRange".
#define PDFVBA_GET_PARAMS(n, Name, Type, vt, typeName, param)                                      \
    const TvxTypeParam kGet##Name[] = {{param, vt, kResult, typeName}};
#define PDFVBA_PARAMS(n, Name, Type, vt, typeName, param)                                          \
    PDFVBA_PUT_PARAMS(n, Name, Type, vt, typeName)                                                 \
    PDFVBA_GET_PARAMS(n, Name, Type, vt, typeName, param)
// The first of two expansions of the member list in this file. It defines the one-element arrays
// kPutX and kGetX, which the function table below refers to by name, so it has to come first.
// SetEncoding yields only kPutSetEncoding, and GetEncoding only kGetGetEncoding.
PDFVBA_PROPERTIES(PDFVBA_PARAMS, PDFVBA_PUT_PARAMS, PDFVBA_GET_PARAMS)

#define PDFVBA_PUT_FUNCTION(n, Name, Type, vt, typeName)                                           \
    {#Name,                                                                                        \
     PdfVbaDispId(n),                                                                              \
     INVOKE_PROPERTYPUT,                                                                           \
     kPut##Name,                                                                                   \
     1,                                                                                            \
     invoke_target<&IPDFVBASettings::put_##Name>(),                                                \
     nullptr},
#define PDFVBA_GET_FUNCTION(n, Name, Type, vt, typeName, param)                                    \
    {#Name,                                                                                        \
     PdfVbaDispId(n),                                                                              \
     INVOKE_PROPERTYGET,                                                                           \
     kGet##Name,                                                                                   \
     1,                                                                                            \
     invoke_target<&IPDFVBASettings::get_##Name>(),                                                \
     nullptr},
#define PDFVBA_FUNCTIONS(n, Name, Type, vt, typeName, param)                                       \
    PDFVBA_PUT_FUNCTION(n, Name, Type, vt, typeName)                                               \
    PDFVBA_GET_FUNCTION(n, Name, Type, vt, typeName, param)

const TvxTypeFunction kFunctions[] = {
    {"Reset", PdfVbaDispId(0), INVOKE_FUNC, nullptr, 0, invoke_target<&IPDFVBASettings::Reset>(),
     nullptr},
    {"Load", PdfVbaDispId(1), INVOKE_FUNC, kNameAndResult, 2,
     invoke_target<&IPDFVBASettings::Load>(), nullptr},
    {"Save", PdfVbaDispId(2), INVOKE_FUNC, kNameAndResult, 2,
     invoke_target<&IPDFVBASettings::Save>(), nullptr},
    {"ShowDialog", PdfVbaDispId(3), INVOKE_FUNC, kResultOnly, 1,
     invoke_target<&IPDFVBASettings::ShowDialog>(), nullptr},
    {"PublishToPDF", PdfVbaDispId(4), INVOKE_FUNC, kFileName, 1,
     invoke_target<&IPDFVBASettings::PublishToPDF>(), nullptr},
    PDFVBA_PROPERTIES(PDFVBA_FUNCTIONS, PDFVBA_PUT_FUNCTION, PDFVBA_GET_FUNCTION)};

// The dual flag says that the members can be called both through the vtable and through
// IDispatch::Invoke, which is why each needs a slot as well as a dispatch id. The automation flag
// limits parameters to automation types, so a new member may not take, say, a plain struct
// pointer.
const TvxTypeInterface kInterfaces[] = {{"IPDFVBASettings", &IID_IPDFVBASettings,
                                         TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, kFunctions,
                                         UINT(std::size(kFunctions)), "IPDFVBASettings Interface"}};
const char *const kClassInterfaces[] = {"IPDFVBASettings"};
// The class id is the one that the registry script in resources.cpp registers under CLSID, and the
// script's TypeLib value is LIBID_OvxPDFVBA; these ids change together or not at all.
const TvxTypeCoclass kCoclasses[] = {{"PDFVBASettings", &CLSID_PDFVBASettings, TYPEFLAG_FCANCREATE,
                                      kClassInterfaces, 1, "PDFVBASettings Class"}};

} // namespace

// resources.cpp publishes this object's own bytes as the "TYPELIB" resource with id 1. Those bytes
// hold pointers to the tables above, so the tables need static storage and the resource has
// meaning only inside the running process.
const TvxTypeLibrary kOvxPdfVbaLibrary = {TVX_TYPELIB_MAGIC,
                                          "OvxPDFVBA",
                                          &LIBID_OvxPDFVBA,
                                          1,
                                          0,
                                          kEnglishUs,
                                          "PDF VBA type library",
                                          kEnums,
                                          UINT(std::size(kEnums)),
                                          kInterfaces,
                                          UINT(std::size(kInterfaces)),
                                          kCoclasses,
                                          UINT(std::size(kCoclasses))};

// Five methods, 42 properties with two entries each and six single accessors make 95, and slots 7
// to 101 are 95 as well. A member appended to the list starts at n 95, and this count goes up by
// one or two with it. The check covers the number of entries; that each n fits its position is up
// to the list.
static_assert(std::size(kFunctions) == 95, "IPDFVBASettings has slots 7 to 101");

} // namespace pdflane
