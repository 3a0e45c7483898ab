// The automation interface IPDFVBASettings of pdflane's type library "OvxPDFVBA": its ids, its
// enumerations, and its members in slot order. The member list below is the one source of both
// the interface's slots and the type library's description of them.
#pragma once

#include "com/oaidl.h"
#include "win32/types.h"

// {A2524FD2-50C1-11D3-8EA3-0090271BECDD}
inline constexpr GUID LIBID_OvxPDFVBA = {
    0xA2524FD2, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
// {A2524FD3-50C1-11D3-8EA3-0090271BECDD}
inline constexpr IID IID_IPDFVBASettings = {
    0xA2524FD3, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
// {A2524FED-50C1-11D3-8EA3-0090271BECDD}
inline constexpr CLSID CLSID_PDFVBASettings = {
    0xA2524FED, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};

// A member's dispatch id: the first slot of the member counted from 0 after IDispatch's.
inline constexpr DISPID PdfVbaDispId(int n) {
    // The setter and getter of a property share one id and differ only in the invoke kind, so n is
    // the setter's: PublishRange has n 5, both its entries carry 0x60020005, and the next property
    // starts at n 7. IUnknown and IDispatch take slots 0 to 6, which puts member n's first slot at
    // n + 7; the last member, n 94, gets slot 101 and id 0x6002005E. Clients may have these ids
    // compiled in, so an existing member has to keep its n.
    return DISPID(0x60020000 + n);
}

// The enumerations, values from 0 in order. Callers may pass any 32-bit value.
enum pdfExportRange : LONG { pdfWholeDocument, pdfCurrentPage, pdfSelection, pdfPageRange };
// The fixed LONG base makes each 32-bit number a valid value of the type, so a caller's 7 arrives
// here unchanged and without undefined behaviour. Code that switches on the value needs a branch
// for numbers that have no name.
enum pdfBitmapCompressionType : LONG { pdfNone, pdfLZW, pdfJPEG, pdfZIP };
// Its setter and getter are separate members, SetEncoding (n 33) and GetEncoding (n 34), so unlike
// a PROPERTY pair they have different names and different dispatch ids.
enum pdfEncodingType : LONG { pdfASCII85, pdfBinary };
// The type library repeats these numbers by hand in kColorMode. A new name belongs at the end of
// both lists, since one inserted earlier would shift the later values that existing callers pass.
enum pdfColorMode : LONG { pdfRGB, pdfCMYK, pdfGrayscale, pdfNative };
enum pdfColorProfile : LONG { pdfCompositeProfile, pdfSeparationProfile };
enum pdfEPSAs : LONG { pdfPostscript, pdfPreview };
// The property of this type is called Startup; the type library ties the two together through the
// string "pdfDisplayOnStart" in the member list, so renaming the type means changing that string
// as well.
enum pdfDisplayOnStart : LONG { pdfPageOnly, pdfFullScreen, pdfBookmarks, pdfThumbnails };
// A property has the same name as this type. The member list therefore writes the type as
// ::pdfVersion, which names the global enumeration, while the property's name only becomes part of
// put_pdfVersion and get_pdfVersion.
enum pdfVersion : LONG { pdfVersion12, pdfVersion13, pdfVersionPDFX1 };

// The members after the five methods, in slot order:
//   PROPERTY(n, Name, C type, VARTYPE, enumeration name or null, getter's parameter name)
//   PUT_ONLY(n, Name, C type, VARTYPE, enumeration name or null)
//   GET_ONLY(n, Name, C type, VARTYPE, enumeration name or null, parameter name)
// clang-format off
#define PDFVBA_PROPERTIES(PROPERTY, PUT_ONLY, GET_ONLY)                                            \
    PROPERTY(5, PublishRange, pdfExportRange, VT_USERDEFINED, "pdfExportRange", "pExportRange")    \
    PROPERTY(7, PageRange, BSTR, VT_BSTR, nullptr, "pszExportPagesRange")                          \
    PROPERTY(9, Author, BSTR, VT_BSTR, nullptr, "pszAuthor")                                       \
    PROPERTY(11, Subject, BSTR, VT_BSTR, nullptr, "pszSubject")                                    \
    PROPERTY(13, Keywords, BSTR, VT_BSTR, nullptr, "pszKeywords")                                  \
    PROPERTY(15, BitmapCompression, pdfBitmapCompressionType, VT_USERDEFINED,                      \
             "pdfBitmapCompressionType", "pBitmapCompressionType")                                 \
    PROPERTY(17, JPEGQualityFactor, int, VT_INT, nullptr, "pnQuality")                             \
    PROPERTY(19, TextAsCurves, VARIANT_BOOL, VT_BOOL, nullptr, "pbTextAsCurves")                   \
    PROPERTY(21, EmbedFonts, VARIANT_BOOL, VT_BOOL, nullptr, "pbEmbedFonts")                       \
    PROPERTY(23, EmbedBaseFonts, VARIANT_BOOL, VT_BOOL, nullptr, "pbEmbedBaseFonts")               \
    PROPERTY(25, TrueTypeToType1, VARIANT_BOOL, VT_BOOL, nullptr, "pbTrueTypeToType1")             \
    PROPERTY(27, SubsetFonts, VARIANT_BOOL, VT_BOOL, nullptr, "pbSubsetType1Fonts")                \
    PROPERTY(29, SubsetPct, LONG, VT_I4, nullptr, "pnLevel")                                       \
    PROPERTY(31, CompressText, VARIANT_BOOL, VT_BOOL, nullptr, "pbCompressText")                   \
    PUT_ONLY(33, SetEncoding, pdfEncodingType, VT_USERDEFINED, "pdfEncodingType")                  \
    GET_ONLY(34, GetEncoding, pdfEncodingType, VT_USERDEFINED, "pdfEncodingType", "pEncoding")     \
    PROPERTY(35, DownsampleColor, VARIANT_BOOL, VT_BOOL, nullptr, "pbDownsample")                  \
    PROPERTY(37, DownsampleGray, VARIANT_BOOL, VT_BOOL, nullptr, "pbDownsample")                   \
    PROPERTY(39, DownsampleMono, VARIANT_BOOL, VT_BOOL, nullptr, "pbDownsample")                   \
    PROPERTY(41, ColorResolution, LONG, VT_I4, nullptr, "pnDownsampleResolution")                  \
    PROPERTY(43, MonoResolution, LONG, VT_I4, nullptr, "pnDownsampleResolution")                   \
    PROPERTY(45, GrayResolution, LONG, VT_I4, nullptr, "pnDownsampleResolution")                   \
    PROPERTY(47, Hyperlinks, VARIANT_BOOL, VT_BOOL, nullptr, "pbIncludeHyperlinks")                \
    PROPERTY(49, Bookmarks, VARIANT_BOOL, VT_BOOL, nullptr, "pbGenerateBookmarks")                 \
    PROPERTY(51, Thumbnails, VARIANT_BOOL, VT_BOOL, nullptr, "pbGenerateThumbnails")               \
    PROPERTY(53, Startup, pdfDisplayOnStart, VT_USERDEFINED, "pdfDisplayOnStart",                  \
             "pDisplayOnStart")                                                                    \
    PROPERTY(55, ComplexFillsAsBitmaps, VARIANT_BOOL, VT_BOOL, nullptr, "pbComplexFillsAsBitmaps") \
    PROPERTY(57, Overprints, VARIANT_BOOL, VT_BOOL, nullptr, "pbPreserveOverprints")               \
    PROPERTY(59, Halftones, VARIANT_BOOL, VT_BOOL, nullptr, "pbPreserveHalftones")                 \
    PROPERTY(61, SpotColors, VARIANT_BOOL, VT_BOOL, nullptr, "pbPreserveSpotColors")               \
    PROPERTY(63, MaintainOPILinks, VARIANT_BOOL, VT_BOOL, nullptr, "pbMaintainOPILinks")           \
    PROPERTY(65, FountainSteps, LONG, VT_I4, nullptr, "pnFountainSteps")                           \
    PROPERTY(67, EPSAs, pdfEPSAs, VT_USERDEFINED, "pdfEPSAs", "peEPSAs")                           \
    PROPERTY(69, pdfVersion, ::pdfVersion, VT_USERDEFINED, "pdfVersion", "pePDFVersion")           \
    PROPERTY(71, IncludeBleed, VARIANT_BOOL, VT_BOOL, nullptr, "pbIncludeBleed")                   \
    PROPERTY(73, Bleed, int, VT_INT, nullptr, "pnBleed")                                           \
    PROPERTY(75, Linearize, VARIANT_BOOL, VT_BOOL, nullptr, "pbLinearize")                         \
    PROPERTY(77, CropMarks, VARIANT_BOOL, VT_BOOL, nullptr, "pbCropMarks")                         \
    PROPERTY(79, RegistrationMarks, VARIANT_BOOL, VT_BOOL, nullptr, "pbRegistrationMarks")         \
    PROPERTY(81, DensitometerScales, VARIANT_BOOL, VT_BOOL, nullptr, "pbDensitometerScales")       \
    PROPERTY(83, FileInformation, VARIANT_BOOL, VT_BOOL, nullptr, "pbFileInformation")             \
    PROPERTY(85, ColorMode, pdfColorMode, VT_USERDEFINED, "pdfColorMode", "peColorSet")            \
    PROPERTY(87, UseColorProfile, VARIANT_BOOL, VT_BOOL, nullptr, "pbUseColorProfile")             \
    PROPERTY(89, ColorProfile, pdfColorProfile, VT_USERDEFINED, "pdfColorProfile",                 \
             "peColorProfile")                                                                     \
    PUT_ONLY(91, SetEmbedFilename, BSTR, VT_BSTR, nullptr)                                         \
    GET_ONLY(92, GetEmbedFilename, BSTR, VT_BSTR, nullptr, "pszEmbedFilename")                     \
    PUT_ONLY(93, SetEmbedFile, VARIANT_BOOL, VT_BOOL, nullptr)                                     \
    GET_ONLY(94, GetEmbedFile, VARIANT_BOOL, VT_BOOL, nullptr, "pbEmbedFile")
// clang-format on

#define PDFVBA_DECLARE_PROPERTY(n, Name, Type, vt, typeName, param)                                \
    STDMETHOD(put_##Name)(Type value) = 0;                                                         \
    STDMETHOD(get_##Name)(Type * value) = 0;
// Takes one slot where a PROPERTY takes two, so the n after it goes up by one: SetEncoding is n 33
// in slot 40 and GetEncoding follows as n 34 in slot 41.
#define PDFVBA_DECLARE_PUT_ONLY(n, Name, Type, vt, typeName) STDMETHOD(put_##Name)(Type value) = 0;
// The getter writes its result through the pointer and returns an HRESULT, as COM methods do. For
// a BSTR result such as GetEmbedFilename, COM's rule is that the caller owns the returned string
// and frees it.
#define PDFVBA_DECLARE_GET_ONLY(n, Name, Type, vt, typeName, param)                                \
    STDMETHOD(get_##Name)(Type * value) = 0;

// The order of declaration is the binary layout: compiled clients call by slot number, so members
// may not be reordered, removed or given other parameter types. Each method reports failure
// through its HRESULT, and a result for the caller goes through the last parameter.
struct IPDFVBASettings : IDispatch {
    // The first slot after IDispatch's, slot 7, with dispatch id 0x60020000.
    STDMETHOD(Reset)() = 0;                                      // n 0
    // SettingName stays the caller's string under COM's rule for input BSTRs, so an implementation
    // copies what it wants to keep. Result is a VARIANT_BOOL, where true is -1 and not 1.
    STDMETHOD(Load)(BSTR SettingName, VARIANT_BOOL *Result) = 0; // n 1
    // Has the same parameters as Load, and the type library describes both with one table; a
    // change to one signature needs a table of its own.
    STDMETHOD(Save)(BSTR SettingName, VARIANT_BOOL *Result) = 0; // n 2
    STDMETHOD(ShowDialog)(VARIANT_BOOL *Result) = 0;             // n 3
    // Has no result parameter, so the HRESULT is the only thing a caller gets back from the call
    // itself.
    STDMETHOD(PublishToPDF)(BSTR FileName) = 0;                  // n 4
    // The three declaring macros ignore n: a member's slot comes from its place in the list alone,
    // while its dispatch id comes from n. The two agree only as long as each n equals the number
    // of slots before it, counting the five methods above, two for each PROPERTY and one for each
    // PUT_ONLY or GET_ONLY.
    PDFVBA_PROPERTIES(PDFVBA_DECLARE_PROPERTY, PDFVBA_DECLARE_PUT_ONLY, PDFVBA_DECLARE_GET_ONLY)

protected:
    // Protected, so nobody can delete an object through an interface pointer; its lifetime is
    // governed by AddRef and Release. It is also not virtual, because a virtual destructor would
    // add entries to the vtable that COM clients know nothing of.
    ~IPDFVBASettings() = default;
};

#undef PDFVBA_DECLARE_PROPERTY
#undef PDFVBA_DECLARE_PUT_ONLY
#undef PDFVBA_DECLARE_GET_ONLY
