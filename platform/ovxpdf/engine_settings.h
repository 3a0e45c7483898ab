// The small settings object that the PDF engine and the settings dialog each keep: one value per
// pair of the settings interface, CopyFrom through the source's getters, and the ini operations
// only recorded.
#pragma once

#include <string>
#include <vector>

#include "com/com_object.h"
#include "ovxpdf/pdfsettings.h"

// The pairs of the interface by the type they carry (laid out by hand: the formatter does not
// settle on these lists).
// clang-format off
#define OVXPDF_INT_PAIRS(X)                                                                        \
    X(IncludeJobTicket) X(EmbedJobTicket) X(ExportRange) X(CompressBitmaps) X(Quality)             \
    X(DownsampleColor) X(DownsampleGray) X(DownsampleMono) X(CompressText) X(TextAsText)           \
    X(EmbedFonts) X(EmbedBase14) X(ConvertTrueType) X(SubsetFonts) X(SubsetPercent)                \
    X(Portability) X(ObjectColors) X(UseColorProfile) X(ProfileType) X(FillsAsBitmaps)             \
    X(PreserveDocument) X(PreserveHalftone) X(PreserveSpotColor) X(MaintainOPI) X(FountainSteps)   \
    X(OutputEPSAs) X(PDFVersion) X(IncludeBleed) X(Bleed) X(Linearize) X(KeepHyperlinks)           \
    X(Outlines) X(Thumbnails) X(StartDisplayType) X(EmbedFile) X(AllowPrint) X(AllowOther)         \
    X(AllowNotes) X(AllowCopy) X(CropMarks) X(RegistrationMarks) X(DensitometerScales)             \
    X(FileInformation)
// Text pairs cross the interface as BSTR but are held as std::u16string, so both directions
// convert. That is why they have a list of their own and go through `keep` and the BSTR overload
// of `give`.
#define OVXPDF_TEXT_PAIRS(X)                                                                       \
    X(OutputFile) X(JobTicketFile) X(Author) X(Subject) X(Keywords) X(PageRange) X(Text2) X(Text1)
// These three carry uint32_t instead of int. A name moved to another list would get the wrong
// signature, and `override` would then stop the build.
#define OVXPDF_RESOLUTION_PAIRS(X) X(ColorResolution) X(GrayResolution) X(MonoResolution)
// clang-format on

namespace tvx::ovxpdf {

// Each pair listed above becomes a setter, a getter and a public field here, so code holding the
// class can read `mQuality` directly while COM callers go through `GetQuality`. Adding or removing
// a name in a list changes all three at once. The order within a list does not affect the vtable,
// because overriding methods keep the slots that the interface gives them.
class EngineSettings final : public tvx::com::TrackedComObject<IPDFSettings> {
public:
    // A new object with one reference, null when out of memory.
    static EngineSettings *Create();

    // The inherited `answer` does the lookup; this class only supplies the one interface ID it
    // offers beyond the base's own.
    STDMETHOD(QueryInterface)(REFIID iid, void **object) override {
        return answer(iid, object, IID_IPDFSettings);
    }

    // Takes any implementation of the interface, not just this class, so only what the getters
    // expose can be copied.
    STDMETHOD(CopyFrom)(IPDFSettings *source) override;
    STDMETHOD(SetIniPath)(BSTR path) override;
    STDMETHOD(SetStyleName)(BSTR name) override;
    STDMETHOD(LoadNamedStyle)(int *result) override;
    STDMETHOD(LoadConfig)(int *result) override;
    STDMETHOD(SaveConfig)(int *result) override;
    STDMETHOD(SetJobTicket)(IUnknown *value) override;
    STDMETHOD(GetJobTicket)(IUnknown **value) override;
    STDMETHOD(SetParentWindow)(HWND value) override;
    STDMETHOD(GetParentWindow)(HWND *value) override;
    STDMETHOD(SetEmbedFileNames)(int count, BSTR *names) override;
    STDMETHOD(GetEmbedFileNames)(int *count, BSTR **names) override;

// For `Quality` this yields SetQuality, GetQuality and `int mQuality = 0`. The setter stores
// whatever it is given, with no range check, so code that uses a field must cope with any int. A
// field that was never set reads as 0.
#define OVXPDF_DECLARE_INT(Name)                                                                   \
    STDMETHOD(Set##Name)(int value) override {                                                     \
        m##Name = value;                                                                           \
        return S_OK;                                                                               \
    }                                                                                              \
    STDMETHOD(Get##Name)(int *value) override {                                                    \
        return give(m##Name, value);                                                               \
    }                                                                                              \
    int m##Name = 0;
// Unlike the int setters, this one returns the result of `keep`, so a caller should check it. The
// field starts as an empty string.
#define OVXPDF_DECLARE_TEXT(Name)                                                                  \
    STDMETHOD(Set##Name)(BSTR value) override {                                                    \
        return keep(m##Name, value);                                                               \
    }                                                                                              \
    STDMETHOD(Get##Name)(BSTR * value) override {                                                  \
        return give(m##Name, value);                                                               \
    }                                                                                              \
    std::u16string m##Name;
// Same shape as the int version, with the value unsigned from end to end, so nothing is converted
// between setter, field and getter.
#define OVXPDF_DECLARE_RESOLUTION(Name)                                                            \
    STDMETHOD(Set##Name)(uint32_t value) override {                                                \
        m##Name = value;                                                                           \
        return S_OK;                                                                               \
    }                                                                                              \
    STDMETHOD(Get##Name)(uint32_t * value) override {                                              \
        return give(m##Name, value);                                                               \
    }                                                                                              \
    uint32_t m##Name = 0;
    // The member lists expand to declarations, which the formatter cannot lay out.
    // clang-format off
    OVXPDF_INT_PAIRS(OVXPDF_DECLARE_INT)
    OVXPDF_TEXT_PAIRS(OVXPDF_DECLARE_TEXT)
    OVXPDF_RESOLUTION_PAIRS(OVXPDF_DECLARE_RESOLUTION)
    // clang-format on
#undef OVXPDF_DECLARE_INT
#undef OVXPDF_DECLARE_TEXT
#undef OVXPDF_DECLARE_RESOLUTION

    // The ini operations asked for, by name, in order.
    std::vector<std::string> iniCalls;
    // A plain window handle: the object does not own the window, and the handle says nothing about
    // whether the window still exists.
    HWND parentWindow = nullptr;
    std::vector<std::u16string> embedFileNames;
    std::u16string iniPath, styleName;

private:
    // Constructor and destructor are private, so an object can be neither placed on the stack nor
    // deleted by outside code. It starts with Create and its life is then governed by its
    // references.
    EngineSettings() = default;
    ~EngineSettings() override;
    // Serves the getters whose field type equals the out type, such as int and uint32_t. A null
    // `out` gives E_POINTER and nothing is written.
    template <class T> static HRESULT give(const T &held, T *out) {
        if (!out)
            return E_POINTER;
        *out = held;
        return S_OK;
    }
    // Chosen for text fields because the template cannot match them: T would have to be both
    // std::u16string and BSTR.
    static HRESULT give(const std::u16string &held, BSTR *out);
    static HRESULT keep(std::u16string &held, BSTR value);

    // A raw interface pointer, so nothing counts references automatically: code that changes this
    // field has to do its AddRef and Release by hand.
    IUnknown *jobTicket_ = nullptr;
};

} // namespace tvx::ovxpdf
