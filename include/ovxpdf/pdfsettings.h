// IPDFSettings: the binary interface through which the publish command, the automation object,
// the PDF engine and the settings dialog read and change one set of PDF publishing settings.
// The outside libraries call it by slot number, so the order of the functions is the contract.
//
// Every operation returns an HRESULT. Strings cross as BSTR: a Set copies the text, a Get gives
// a new BSTR that the caller frees. Getters take a pointer to the result (E_POINTER when null).
#pragma once

#include <cstdint>

#include "com/oaidl.h"
#include "com/unknwn.h"
#include "win32/types.h"

// {A2524FD1-50C1-11D3-8EA3-0090271BECDD}
inline constexpr IID IID_IPDFSettings = {
    0xA2524FD1, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
// The job-ticket object's interface, which SetJobTicket asks its argument for. What the object
// does is the engine's and the dialog's business.
// {A2524E64-50C1-11D3-8EA3-0090271BECDD}
inline constexpr IID IID_IPDFJobTicket = {
    0xA2524E64, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};

struct IPDFSettings : IUnknown {
    // Copies the source's settings through its getters and this object's setters; E_POINTER for
    // a null source.
    STDMETHOD(CopyFrom)(IPDFSettings *source) = 0;
    STDMETHOD(SetIniPath)(BSTR path) = 0;
    STDMETHOD(SetStyleName)(BSTR name) = 0;
    // `*result` is 1 when the named style (of the ini file set by SetIniPath, if any) loaded.
    STDMETHOD(LoadNamedStyle)(int *result) = 0;
    STDMETHOD(LoadConfig)(int *result) = 0;
    STDMETHOD(SaveConfig)(int *result) = 0;

    STDMETHOD(SetOutputFile)(BSTR value) = 0;
    STDMETHOD(GetOutputFile)(BSTR *value) = 0;
    STDMETHOD(SetIncludeJobTicket)(int value) = 0;
    STDMETHOD(GetIncludeJobTicket)(int *value) = 0;
    STDMETHOD(SetEmbedJobTicket)(int value) = 0;
    STDMETHOD(GetEmbedJobTicket)(int *value) = 0;
    STDMETHOD(SetJobTicketFile)(BSTR value) = 0;
    STDMETHOD(GetJobTicketFile)(BSTR *value) = 0;
    // Keeps the object's IID_IPDFJobTicket (E_INVALIDARG when it has none); null lets go of the
    // held one. The getter gives the held pointer without adding a reference.
    STDMETHOD(SetJobTicket)(IUnknown *value) = 0;
    STDMETHOD(GetJobTicket)(IUnknown **value) = 0;
    STDMETHOD(SetAuthor)(BSTR value) = 0;
    STDMETHOD(GetAuthor)(BSTR *value) = 0;
    STDMETHOD(SetSubject)(BSTR value) = 0;
    STDMETHOD(GetSubject)(BSTR *value) = 0;
    STDMETHOD(SetKeywords)(BSTR value) = 0;
    STDMETHOD(GetKeywords)(BSTR *value) = 0;
    // 0 whole document, 2 current page, 3 page range, 4 selection.
    STDMETHOD(SetExportRange)(int value) = 0;
    STDMETHOD(GetExportRange)(int *value) = 0;
    STDMETHOD(SetPageRange)(BSTR value) = 0;
    STDMETHOD(GetPageRange)(BSTR *value) = 0;
    // 0 none, 1 LZW, 2 JPEG, 3 ZIP.
    STDMETHOD(SetCompressBitmaps)(int value) = 0;
    STDMETHOD(GetCompressBitmaps)(int *value) = 0;
    STDMETHOD(SetQuality)(int value) = 0;
    STDMETHOD(GetQuality)(int *value) = 0;
    STDMETHOD(SetDownsampleColor)(int value) = 0;
    STDMETHOD(GetDownsampleColor)(int *value) = 0;
    STDMETHOD(SetDownsampleGray)(int value) = 0;
    STDMETHOD(GetDownsampleGray)(int *value) = 0;
    STDMETHOD(SetDownsampleMono)(int value) = 0;
    STDMETHOD(GetDownsampleMono)(int *value) = 0;
    // Resolutions are unsigned 32-bit values kept as reals.
    STDMETHOD(SetColorResolution)(uint32_t value) = 0;
    STDMETHOD(GetColorResolution)(uint32_t *value) = 0;
    // The member kept under ini key "MonoValue".
    STDMETHOD(SetGrayResolution)(uint32_t value) = 0;
    STDMETHOD(GetGrayResolution)(uint32_t *value) = 0;
    // The member kept under ini key "GrayScaleValue".
    STDMETHOD(SetMonoResolution)(uint32_t value) = 0;
    STDMETHOD(GetMonoResolution)(uint32_t *value) = 0;
    STDMETHOD(SetCompressText)(int value) = 0;
    STDMETHOD(GetCompressText)(int *value) = 0;
    STDMETHOD(SetTextAsText)(int value) = 0;
    STDMETHOD(GetTextAsText)(int *value) = 0;
    STDMETHOD(SetEmbedFonts)(int value) = 0;
    STDMETHOD(GetEmbedFonts)(int *value) = 0;
    STDMETHOD(SetEmbedBase14)(int value) = 0;
    STDMETHOD(GetEmbedBase14)(int *value) = 0;
    STDMETHOD(SetConvertTrueType)(int value) = 0;
    STDMETHOD(GetConvertTrueType)(int *value) = 0;
    STDMETHOD(SetSubsetFonts)(int value) = 0;
    STDMETHOD(GetSubsetFonts)(int *value) = 0;
    STDMETHOD(SetSubsetPercent)(int value) = 0;
    STDMETHOD(GetSubsetPercent)(int *value) = 0;
    // 0 or 1 (E_INVALIDARG otherwise); reads back 1 only for 1.
    STDMETHOD(SetPortability)(int value) = 0;
    STDMETHOD(GetPortability)(int *value) = 0;
    // 0 RGB, 1 CMYK, 2 grayscale, 3 native.
    STDMETHOD(SetObjectColors)(int value) = 0;
    STDMETHOD(GetObjectColors)(int *value) = 0;
    STDMETHOD(SetUseColorProfile)(int value) = 0;
    STDMETHOD(GetUseColorProfile)(int *value) = 0;
    // 0 or 1, checked as SetPortability.
    STDMETHOD(SetProfileType)(int value) = 0;
    STDMETHOD(GetProfileType)(int *value) = 0;
    // Kept by the object only, never in the ini file.
    STDMETHOD(SetParentWindow)(HWND value) = 0;
    STDMETHOD(GetParentWindow)(HWND *value) = 0;
    STDMETHOD(SetFillsAsBitmaps)(int value) = 0;
    STDMETHOD(GetFillsAsBitmaps)(int *value) = 0;
    STDMETHOD(SetPreserveDocument)(int value) = 0;
    STDMETHOD(GetPreserveDocument)(int *value) = 0;
    STDMETHOD(SetPreserveHalftone)(int value) = 0;
    STDMETHOD(GetPreserveHalftone)(int *value) = 0;
    STDMETHOD(SetPreserveSpotColor)(int value) = 0;
    STDMETHOD(GetPreserveSpotColor)(int *value) = 0;
    STDMETHOD(SetMaintainOPI)(int value) = 0;
    STDMETHOD(GetMaintainOPI)(int *value) = 0;
    STDMETHOD(SetFountainSteps)(int value) = 0;
    STDMETHOD(GetFountainSteps)(int *value) = 0;
    // 0 or 1, checked as SetPortability.
    STDMETHOD(SetOutputEPSAs)(int value) = 0;
    STDMETHOD(GetOutputEPSAs)(int *value) = 0;
    // 0, 1 or 2 (E_INVALIDARG otherwise); reads back 1 and 2 as they are, anything else as 0.
    STDMETHOD(SetPDFVersion)(int value) = 0;
    STDMETHOD(GetPDFVersion)(int *value) = 0;
    STDMETHOD(SetIncludeBleed)(int value) = 0;
    STDMETHOD(GetIncludeBleed)(int *value) = 0;
    STDMETHOD(SetBleed)(int value) = 0;
    STDMETHOD(GetBleed)(int *value) = 0;
    STDMETHOD(SetLinearize)(int value) = 0;
    STDMETHOD(GetLinearize)(int *value) = 0;
    STDMETHOD(SetKeepHyperlinks)(int value) = 0;
    STDMETHOD(GetKeepHyperlinks)(int *value) = 0;
    STDMETHOD(SetOutlines)(int value) = 0;
    STDMETHOD(GetOutlines)(int *value) = 0;
    STDMETHOD(SetThumbnails)(int value) = 0;
    STDMETHOD(GetThumbnails)(int *value) = 0;
    STDMETHOD(SetStartDisplayType)(int value) = 0;
    STDMETHOD(GetStartDisplayType)(int *value) = 0;
    // The names cross as an array of `count` BSTRs. The setter copies them (E_INVALIDARG for a
    // negative count, E_POINTER for a null array with a positive count). The getter gives a
    // block of CoTaskMemAlloc, null for no names, of new BSTRs: the caller frees each, then the
    // block with CoTaskMemFree. When the copy cannot be made: E_OUTOFMEMORY, 0 and null.
    STDMETHOD(SetEmbedFileNames)(int count, BSTR *names) = 0;
    STDMETHOD(GetEmbedFileNames)(int *count, BSTR **names) = 0;
    STDMETHOD(SetEmbedFile)(int value) = 0;
    STDMETHOD(GetEmbedFile)(int *value) = 0;
    STDMETHOD(SetText2)(BSTR value) = 0;
    STDMETHOD(GetText2)(BSTR *value) = 0;
    STDMETHOD(SetText1)(BSTR value) = 0;
    STDMETHOD(GetText1)(BSTR *value) = 0;
    STDMETHOD(SetAllowPrint)(int value) = 0;
    STDMETHOD(GetAllowPrint)(int *value) = 0;
    STDMETHOD(SetAllowOther)(int value) = 0;
    STDMETHOD(GetAllowOther)(int *value) = 0;
    STDMETHOD(SetAllowNotes)(int value) = 0;
    STDMETHOD(GetAllowNotes)(int *value) = 0;
    STDMETHOD(SetAllowCopy)(int value) = 0;
    STDMETHOD(GetAllowCopy)(int *value) = 0;
    STDMETHOD(SetCropMarks)(int value) = 0;
    STDMETHOD(GetCropMarks)(int *value) = 0;
    STDMETHOD(SetRegistrationMarks)(int value) = 0;
    STDMETHOD(GetRegistrationMarks)(int *value) = 0;
    STDMETHOD(SetDensitometerScales)(int value) = 0;
    STDMETHOD(GetDensitometerScales)(int *value) = 0;
    STDMETHOD(SetFileInformation)(int value) = 0;
    STDMETHOD(GetFileInformation)(int *value) = 0;

protected:
    ~IPDFSettings() = default;
};
