// WPDFComSettings: the settings record behind the IPDFSettings interface, a reference-counted
// COM object that the publish command and the automation object hand to the engine and dialog.
#pragma once

#include "atl/atlcom.h"
#include "ovxpdf/pdfsettings.h"
#include "pdflane/pdf_settings.h"

// The two operations of an integer pair of the interface.
#define PDFLANE_INT_PAIR(Name)                                                                     \
    STDMETHOD(Set##Name)(int value) override;                                                      \
    STDMETHOD(Get##Name)(int *value) override;
// The body carries its own semicolons, so uses take none. PDFLANE_TEXT_PAIR(Author), for instance,
// declares SetAuthor(BSTR) and GetAuthor(BSTR *), and `override` stops the build if the interface
// has no such method.
#define PDFLANE_TEXT_PAIR(Name)                                                                    \
    STDMETHOD(Set##Name)(BSTR value) override;                                                     \
    STDMETHOD(Get##Name)(BSTR * value) override;
#define PDFLANE_RESOLUTION_PAIR(Name)                                                              \
    STDMETHOD(Set##Name)(uint32_t value) override;                                                 \
    STDMETHOD(Get##Name)(uint32_t * value) override;

// Joins the plain settings values, a reference count and the interface in one object. The private
// constructor rules out wrapping the class in CComObject, so it declares the three IUnknown
// methods itself. CComSingleThreadModel counts with plain increments, not interlocked ones, so
// references must not be taken and dropped on several threads at once.
class WPDFComSettings : public WPDFSettings,
                        public CComObjectRootEx<CComSingleThreadModel>,
                        public IPDFSettings {
public:
    // A new object, with the one reference that `*out` holds; E_POINTER for a null `out`,
    // E_OUTOFMEMORY (and null) when it cannot be made.
    static HRESULT Create(IPDFSettings **out);

    STDMETHOD(QueryInterface)(REFIID iid, void **object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // The source arrives as an interface pointer, so the signature does not promise that it is a
    // WPDFComSettings.
    STDMETHOD(CopyFrom)(IPDFSettings *source) override;
    STDMETHOD(SetIniPath)(BSTR path) override;
    STDMETHOD(SetStyleName)(BSTR name) override;
    // This call and the next two take no path or name, so a caller gives those first through
    // SetIniPath and SetStyleName. The outcome has two channels, the HRESULT and `*result`.
    STDMETHOD(LoadNamedStyle)(int *result) override;
    STDMETHOD(LoadConfig)(int *result) override;
    STDMETHOD(SaveConfig)(int *result) override;

    PDFLANE_TEXT_PAIR(OutputFile)
    PDFLANE_INT_PAIR(IncludeJobTicket)
    PDFLANE_INT_PAIR(EmbedJobTicket)
    PDFLANE_TEXT_PAIR(JobTicketFile)
    STDMETHOD(SetJobTicket)(IUnknown *value) override;
    // By COM's rules an interface pointer handed back this way carries a reference that the caller
    // releases.
    STDMETHOD(GetJobTicket)(IUnknown **value) override;
    PDFLANE_TEXT_PAIR(Author)
    PDFLANE_TEXT_PAIR(Subject)
    PDFLANE_TEXT_PAIR(Keywords)
    PDFLANE_INT_PAIR(ExportRange)
    PDFLANE_TEXT_PAIR(PageRange)
    PDFLANE_INT_PAIR(CompressBitmaps)
    PDFLANE_INT_PAIR(Quality)
    PDFLANE_INT_PAIR(DownsampleColor)
    PDFLANE_INT_PAIR(DownsampleGray)
    PDFLANE_INT_PAIR(DownsampleMono)
    PDFLANE_RESOLUTION_PAIR(ColorResolution)
    PDFLANE_RESOLUTION_PAIR(GrayResolution)
    PDFLANE_RESOLUTION_PAIR(MonoResolution)
    PDFLANE_INT_PAIR(CompressText)
    PDFLANE_INT_PAIR(TextAsText)
    PDFLANE_INT_PAIR(EmbedFonts)
    PDFLANE_INT_PAIR(EmbedBase14)
    PDFLANE_INT_PAIR(ConvertTrueType)
    PDFLANE_INT_PAIR(SubsetFonts)
    PDFLANE_INT_PAIR(SubsetPercent)
    PDFLANE_INT_PAIR(Portability)
    PDFLANE_INT_PAIR(ObjectColors)
    PDFLANE_INT_PAIR(UseColorProfile)
    PDFLANE_INT_PAIR(ProfileType)
    STDMETHOD(SetParentWindow)(HWND value) override;
    STDMETHOD(GetParentWindow)(HWND *value) override;
    PDFLANE_INT_PAIR(FillsAsBitmaps)
    PDFLANE_INT_PAIR(PreserveDocument)
    PDFLANE_INT_PAIR(PreserveHalftone)
    PDFLANE_INT_PAIR(PreserveSpotColor)
    PDFLANE_INT_PAIR(MaintainOPI)
    PDFLANE_INT_PAIR(FountainSteps)
    PDFLANE_INT_PAIR(OutputEPSAs)
    PDFLANE_INT_PAIR(PDFVersion)
    PDFLANE_INT_PAIR(IncludeBleed)
    PDFLANE_INT_PAIR(Bleed)
    PDFLANE_INT_PAIR(Linearize)
    PDFLANE_INT_PAIR(KeepHyperlinks)
    PDFLANE_INT_PAIR(Outlines)
    PDFLANE_INT_PAIR(Thumbnails)
    PDFLANE_INT_PAIR(StartDisplayType)
    STDMETHOD(SetEmbedFileNames)(int count, BSTR *names) override;
    // The names come back as a bare pointer, so `*count` is the only bound for indexing `*names`.
    STDMETHOD(GetEmbedFileNames)(int *count, BSTR **names) override;
    PDFLANE_INT_PAIR(EmbedFile)
    PDFLANE_TEXT_PAIR(Text2)
    PDFLANE_TEXT_PAIR(Text1)
    PDFLANE_INT_PAIR(AllowPrint)
    PDFLANE_INT_PAIR(AllowOther)
    PDFLANE_INT_PAIR(AllowNotes)
    PDFLANE_INT_PAIR(AllowCopy)
    PDFLANE_INT_PAIR(CropMarks)
    PDFLANE_INT_PAIR(RegistrationMarks)
    PDFLANE_INT_PAIR(DensitometerScales)
    PDFLANE_INT_PAIR(FileInformation)

    CString iniPath;
    CString styleName;
    // Null until a window is set. A handle holds no claim on its window, which can be destroyed
    // while this value remains.
    HWND parentWindow = nullptr;

private:
    // Every settings object counts in the module's lock count while it lives.
    WPDFComSettings() : WPDFSettings("") { _Module.Lock(); }
    // Balances the constructor's Lock. DllCanUnloadNow answers S_FALSE while the count is above
    // zero, so one settings object still referenced by a client is enough to report the library as
    // in use.
    ~WPDFComSettings() override { _Module.Unlock(); }
};

#undef PDFLANE_INT_PAIR
#undef PDFLANE_TEXT_PAIR
#undef PDFLANE_RESOLUTION_PAIR
