// The settings interface over the settings record: checked setters, strings as BSTRs, the job
// ticket and the embedded file names, and the copy between two settings objects.
#include "pdflane/com_settings.h"

#include <new>
#include <optional>
#include <string_view>

#include "atl/atlconv.h"
#include "pdflane/bstr_array.h"
#include "tvxplat/ascii_case.h"

namespace {

constexpr int kLargestBoolean = 1;    // the Boolean-checked pairs take 0 and 1
constexpr int kLargestPdfVersion = 2; // 0, 1 and 2 are the known versions
constexpr std::string_view kIniExtension = ".ini";

// Runs a method's body; a failed allocation becomes E_OUTOFMEMORY, never an exception.
template <class Body> HRESULT guarded(Body &&body) noexcept {
    // The function is noexcept, so an exception of another kind ends the process. Both handlers
    // fall through to the last return. CMemoryException is thrown as a pointer and has to be freed
    // with Delete.
    try {
        return body();
    } catch (CMemoryException *e) {
        e->Delete();
    } catch (const std::bad_alloc &) {
    }
    return E_OUTOFMEMORY;
}

// The length comes from SysStringLen and not from a terminator, because a BSTR may hold null
// characters. It is 0 for a null BSTR, and u"" then gives the converter a valid pointer.
CString text_of(BSTR value) {
    CW2A narrow(value ? value : u"", SysStringLen(value));
    return CString(narrow, int(narrow.length()));
}

// A new BSTR holding the text; null when it cannot be made.
BSTR new_bstr(const CString &text) {
    // Detach hands the string to the caller; without it the destructor of made would free it on
    // return.
    CComBSTR made(text.GetLength(), LPCSTR(text));
    return made.Detach();
}

// The text is converted before the member is touched, so a failed conversion leaves the old text
// in place. A null BSTR is stored as empty text.
HRESULT put_text(CString &member, BSTR value) {
    return guarded([&] {
        member = text_of(value);
        return S_OK;
    });
}

// The caller owns the new string and frees it with SysFreeString. new_bstr can report failure by
// null instead of an exception, so the result is tested as well.
HRESULT get_text(const CString &member, BSTR *value) {
    if (!value)
        return E_POINTER;
    return guarded([&] {
        *value = new_bstr(member);
        return *value ? S_OK : E_OUTOFMEMORY;
    });
}

// T is deduced from both arguments, so the member and the output must have exactly the same type.
// A pointer is copied as it is, with no reference added.
template <class T> HRESULT get_value(T member, T *value) {
    if (!value)
        return E_POINTER;
    *value = member;
    return S_OK;
}

// A pair that takes only 0 to `largest` and reads anything else back as 0.
HRESULT put_checked(int &member, int value, int largest) {
    // A refused value leaves the member as it was: with largest 2, 2 is stored, while 3 and -1
    // give E_INVALIDARG.
    if (value < 0 || value > largest)
        return E_INVALIDARG;
    member = value;
    return S_OK;
}

// The range is applied again on reading: with largest 2, a member holding 5 reads as 0.
HRESULT get_checked(int member, int largest, int *value) {
    return get_value(member >= 1 && member <= largest ? member : 0, value);
}

bool names_ini_file(const CString &path) {
    std::string_view p(path, size_t(path.GetLength()));
    // The size test has to come first, since for a path shorter than the extension the subtraction
    // would wrap round. The case of the letters does not matter: "a.INI" passes and "a.ini.bak"
    // does not.
    return p.size() >= kIniExtension.size() &&
           tvx::ascii::iequals(p.substr(p.size() - kIniExtension.size()), kIniExtension);
}

// Copies values from one settings object to another through their get/put pairs, remembering
// whether a value was lost for lack of memory.
class PairCopier {
public:
    // No references are taken, so both objects must outlive the copier.
    PairCopier(IPDFSettings *from, IPDFSettings *to) : from_(from), to_(to) {}

    // The value copied, or nothing when the source did not give one.
    template <class T>
    std::optional<T> value(HRESULT (IPDFSettings::*get)(T *), HRESULT (IPDFSettings::*put)(T)) {
        T value{};
        // When the getter fails the target keeps its own value. When only the put fails the value
        // is still returned, because CopyFrom uses it to decide which dependent values to copy.
        if (!note((from_->*get)(&value)))
            return std::nullopt;
        note((to_->*put)(value));
        return value;
    }

    void text(HRESULT (IPDFSettings::*get)(BSTR *), HRESULT (IPDFSettings::*put)(BSTR)) {
        CComBSTR value;
        if (note((from_->*get)(&value)))
            note((to_->*put)(value));
    }

    void names() {
        int count = 0;
        BSTR *names = nullptr;
        if (!note(from_->GetEmbedFileNames(&count, &names)))
            return;
        // Takes over the block, so the strings and the block are freed on return;
        // SetEmbedFileNames makes its own copies.
        pdflane::BstrArray copied(count, names);
        note(to_->SetEmbedFileNames(copied.count(), copied.data()));
    }

    // Only lack of memory fails the copy. A value refused with E_INVALIDARG is left out and the
    // result is still S_OK.
    HRESULT result() const { return outOfMemory_ ? E_OUTOFMEMORY : S_OK; }

private:
    bool note(HRESULT result) {
        // Once set the flag stays set, so later successes do not hide an earlier failure.
        outOfMemory_ = outOfMemory_ || result == E_OUTOFMEMORY;
        return SUCCEEDED(result);
    }

    IPDFSettings *from_;
    IPDFSettings *to_;
    bool outOfMemory_ = false;
};

// A switch that could not be read counts as off, so the values behind it are skipped.
bool nonzero(const std::optional<int> &value) {
    return value && *value != 0;
}

} // namespace

HRESULT WPDFComSettings::Create(IPDFSettings **out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return guarded([&] {
        auto *made = new WPDFComSettings;
        // This reference belongs to the caller, who ends it with Release.
        made->AddRef();
        *out = made;
        return S_OK;
    });
}

STDMETHODIMP WPDFComSettings::QueryInterface(REFIID iid, void **object) {
    if (!object)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IPDFSettings) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IPDFSettings *>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) WPDFComSettings::AddRef() {
    return InternalAddRef();
}

STDMETHODIMP_(ULONG) WPDFComSettings::Release() {
    // The count is kept in a local because the object and its counter are gone after the delete.
    // Objects of this class must therefore come from new, as in Create.
    ULONG left = InternalRelease();
    if (left == 0)
        delete this;
    return left;
}

// Goes on after a failure, so E_OUTOFMEMORY can leave this object with a mix of old and new
// values. Values behind a switch are copied only when the source has it on; otherwise this object
// keeps its own. The ini path, the style name and the parent window are not copied.
STDMETHODIMP WPDFComSettings::CopyFrom(IPDFSettings *source) {
    if (!source)
        return E_POINTER;
    using S = IPDFSettings;
    PairCopier c(source, this);
    c.text(&S::GetOutputFile, &S::SetOutputFile);
    c.text(&S::GetAuthor, &S::SetAuthor);
    c.text(&S::GetSubject, &S::SetSubject);
    c.text(&S::GetKeywords, &S::SetKeywords);
    // If the export range could not be read, the comparison is false and the page range text is
    // left alone.
    if (c.value(&S::GetExportRange, &S::SetExportRange) == 3)
        c.text(&S::GetPageRange, &S::SetPageRange);

    if (nonzero(c.value(&S::GetIncludeJobTicket, &S::SetIncludeJobTicket))) {
        // The ticket's file name is copied only when EmbedJobTicket is 0; the ticket object below
        // is copied in both cases.
        if (c.value(&S::GetEmbedJobTicket, &S::SetEmbedJobTicket) == 0)
            c.text(&S::GetJobTicketFile, &S::SetJobTicketFile);
        // GetJobTicket adds no reference and SetJobTicket takes its own, so the pointer can pass
        // through the copier without a Release.
        c.value(&S::GetJobTicket, &S::SetJobTicket);
    }

    c.value(&S::GetCompressBitmaps, &S::SetCompressBitmaps);
    c.value(&S::GetQuality, &S::SetQuality);
    // A source with DownsampleColor 1 and ColorResolution 300 sets both here. With DownsampleColor
    // 0 only the switch is copied and the old resolution stays.
    if (nonzero(c.value(&S::GetDownsampleColor, &S::SetDownsampleColor)))
        c.value(&S::GetColorResolution, &S::SetColorResolution);
    if (nonzero(c.value(&S::GetDownsampleGray, &S::SetDownsampleGray)))
        c.value(&S::GetGrayResolution, &S::SetGrayResolution);
    if (nonzero(c.value(&S::GetDownsampleMono, &S::SetDownsampleMono)))
        c.value(&S::GetMonoResolution, &S::SetMonoResolution);

    c.value(&S::GetCompressText, &S::SetCompressText);
    c.value(&S::GetTextAsText, &S::SetTextAsText);
    c.value(&S::GetEmbedFonts, &S::SetEmbedFonts);
    c.value(&S::GetEmbedBase14, &S::SetEmbedBase14);
    c.value(&S::GetConvertTrueType, &S::SetConvertTrueType);
    if (nonzero(c.value(&S::GetSubsetFonts, &S::SetSubsetFonts)))
        c.value(&S::GetSubsetPercent, &S::SetSubsetPercent);
    c.value(&S::GetPortability, &S::SetPortability);
    c.value(&S::GetObjectColors, &S::SetObjectColors);
    if (nonzero(c.value(&S::GetUseColorProfile, &S::SetUseColorProfile)))
        c.value(&S::GetProfileType, &S::SetProfileType);

    c.value(&S::GetFillsAsBitmaps, &S::SetFillsAsBitmaps);
    c.value(&S::GetPreserveDocument, &S::SetPreserveDocument);
    c.value(&S::GetPreserveHalftone, &S::SetPreserveHalftone);
    c.value(&S::GetPreserveSpotColor, &S::SetPreserveSpotColor);
    c.value(&S::GetMaintainOPI, &S::SetMaintainOPI);
    c.value(&S::GetFountainSteps, &S::SetFountainSteps);
    c.value(&S::GetOutputEPSAs, &S::SetOutputEPSAs);
    c.value(&S::GetPDFVersion, &S::SetPDFVersion);
    if (nonzero(c.value(&S::GetIncludeBleed, &S::SetIncludeBleed)))
        c.value(&S::GetBleed, &S::SetBleed);

    c.value(&S::GetKeepHyperlinks, &S::SetKeepHyperlinks);
    c.value(&S::GetOutlines, &S::SetOutlines);
    c.value(&S::GetThumbnails, &S::SetThumbnails);
    c.value(&S::GetStartDisplayType, &S::SetStartDisplayType);
    // With the switch off, this object keeps whatever list of names it had.
    if (nonzero(c.value(&S::GetEmbedFile, &S::SetEmbedFile)))
        c.names();

    c.text(&S::GetText2, &S::SetText2);
    c.text(&S::GetText1, &S::SetText1);
    c.value(&S::GetAllowPrint, &S::SetAllowPrint);
    c.value(&S::GetAllowOther, &S::SetAllowOther);
    c.value(&S::GetAllowNotes, &S::SetAllowNotes);
    c.value(&S::GetAllowCopy, &S::SetAllowCopy);
    c.value(&S::GetLinearize, &S::SetLinearize);
    c.value(&S::GetCropMarks, &S::SetCropMarks);
    c.value(&S::GetRegistrationMarks, &S::SetRegistrationMarks);
    c.value(&S::GetFileInformation, &S::SetFileInformation);
    c.value(&S::GetDensitometerScales, &S::SetDensitometerScales);
    return c.result();
}

STDMETHODIMP WPDFComSettings::SetIniPath(BSTR path) {
    return put_text(iniPath, path);
}

// Only stores the name; nothing checks it until LoadNamedStyle runs or the automation object's
// Save reads it.
STDMETHODIMP WPDFComSettings::SetStyleName(BSTR name) {
    return put_text(styleName, name);
}

STDMETHODIMP WPDFComSettings::LoadNamedStyle(int *result) {
    if (!result)
        return E_POINTER;
    *result = 0;
    // A path without the .ini ending, or a file that does not open, gives S_OK with result 0, so a
    // caller has to look at both answers.
    return guarded([&] {
        // The fallback names go into this local copy, so an empty styleName stays empty and is
        // resolved afresh on the next call.
        CString style = styleName;
        if (!iniPath.IsEmpty()) {
            // The writability probe of Open rewrites the file, so only an ini file is reopened.
            if (!names_ini_file(iniPath) || !profiler.Open(iniPath))
                return S_OK;
            // An empty name means the current style when an ini file is set, and the default style
            // when none is.
            if (style.IsEmpty())
                style = PDFStyleName(IDS_PDF_CURRENT_STYLE);
        }
        if (style.IsEmpty())
            style = PDFStyleName(IDS_PDF_DEFAULT_STYLE);
        *result = LoadStyle(style);
        return S_OK;
    });
}

STDMETHODIMP WPDFComSettings::LoadConfig(int *result) {
    if (!result)
        return E_POINTER;
    *result = 0;
    // The qualified name is needed because this method hides the base method of the same name,
    // which takes no argument.
    return guarded([&] {
        *result = WPDFSettings::LoadConfig();
        return S_OK;
    });
}

STDMETHODIMP WPDFComSettings::SaveConfig(int *result) {
    if (!result)
        return E_POINTER;
    *result = 0;
    return guarded([&] {
        *result = WPDFSettings::SaveConfig();
        return S_OK;
    });
}

// The new ticket is queried before the old one is released. A refused value therefore leaves the
// old ticket in place, and setting the same ticket again cannot drop its last reference in
// between. Null clears the ticket.
STDMETHODIMP WPDFComSettings::SetJobTicket(IUnknown *value) {
    IUnknown *ticket = nullptr;
    if (value &&
        (FAILED(value->QueryInterface(IID_IPDFJobTicket, reinterpret_cast<void **>(&ticket))) ||
         !ticket))
        return E_INVALIDARG;
    if (jobTicket)
        jobTicket->Release();
    jobTicket = ticket; // the one reference the query gave
    return S_OK;
}

// The pointer is lent without a reference: the caller must not release it, and needs an AddRef to
// keep it past the next SetJobTicket.
STDMETHODIMP WPDFComSettings::GetJobTicket(IUnknown **value) {
    return get_value(jobTicket, value);
}

STDMETHODIMP WPDFComSettings::SetParentWindow(HWND value) {
    parentWindow = value;
    return S_OK;
}

STDMETHODIMP WPDFComSettings::GetParentWindow(HWND *value) {
    return get_value(parentWindow, value);
}

STDMETHODIMP WPDFComSettings::SetEmbedFileNames(int count, BSTR *names) {
    if (count < 0)
        return E_INVALIDARG;
    // A count of 0 with null names is accepted and empties the list.
    if (count > 0 && !names)
        return E_POINTER;
    return guarded([&] {
        // The list is built aside and swapped in when complete, so running out of memory halfway
        // leaves the old one. A null entry becomes empty text.
        std::vector<CString> copied;
        copied.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            copied.push_back(text_of(names[i]));
        embedFileNames.swap(copied);
        return S_OK;
    });
}

// An empty list gives S_OK with count 0 and a null block.
STDMETHODIMP WPDFComSettings::GetEmbedFileNames(int *count, BSTR **names) {
    if (!count || !names)
        return E_POINTER;
    *count = 0;
    *names = nullptr;
    return guarded([&] {
        pdflane::BstrArray made;
        if (!made.allocate(int(embedFileNames.size())))
            return E_OUTOFMEMORY;
        // If a string cannot be made, the destructor of made frees those before it. The slots
        // after it are still null from allocate, which SysFreeString ignores, and the caller's
        // outputs stay 0 and null.
        for (int i = 0; i < made.count(); ++i)
            if (!(made[i] = new_bstr(embedFileNames[size_t(i)])))
                return E_OUTOFMEMORY;
        // From here the caller owns the strings, freed with SysFreeString, and the block, freed
        // with CoTaskMemFree.
        made.release(count, names);
        return S_OK;
    });
}

// ---- the plain pairs

#define PDFLANE_TEXT_PAIR(Name, member)                                                            \
    STDMETHODIMP WPDFComSettings::Set##Name(BSTR value) {                                          \
        return put_text(member, value);                                                            \
    }                                                                                              \
    STDMETHODIMP WPDFComSettings::Get##Name(BSTR *value) {                                         \
        return get_text(member, value);                                                            \
    }

// Any int is stored and read back unchanged, so a limit is up to the caller; the automation object
// narrows CompressBitmaps to 0 to 3 with its map.
#define PDFLANE_INT_PAIR(Name, member)                                                             \
    STDMETHODIMP WPDFComSettings::Set##Name(int value) {                                           \
        member = value;                                                                            \
        return S_OK;                                                                               \
    }                                                                                              \
    STDMETHODIMP WPDFComSettings::Get##Name(int *value) {                                          \
        return get_value(member, value);                                                           \
    }

// Unlike the plain int setters, these can refuse a value, and CopyFrom then leaves this object's
// old one.
#define PDFLANE_CHECKED_PAIR(Name, member, largest)                                                \
    STDMETHODIMP WPDFComSettings::Set##Name(int value) {                                           \
        return put_checked(member, value, largest);                                                \
    }                                                                                              \
    STDMETHODIMP WPDFComSettings::Get##Name(int *value) {                                          \
        return get_checked(member, largest, value);                                                \
    }

// The member is a double, which holds every 32-bit value exactly: 300 is kept as 300.0.
// ResolutionWord has to return uint32_t, since get_value needs equal types.
#define PDFLANE_RESOLUTION_PAIR(Name, member)                                                      \
    STDMETHODIMP WPDFComSettings::Set##Name(uint32_t value) {                                      \
        member = double(value);                                                                    \
        return S_OK;                                                                               \
    }                                                                                              \
    STDMETHODIMP WPDFComSettings::Get##Name(uint32_t *value) {                                     \
        return get_value(ResolutionWord(member), value);                                           \
    }

// The first name is the interface's, the second the record's member. Raising the limit of a
// checked pair takes a change in two places: its bound, and the map in the automation object,
// which would otherwise still turn the new value into 0.
PDFLANE_TEXT_PAIR(OutputFile, outputFile)
PDFLANE_INT_PAIR(IncludeJobTicket, includeJobTicket)
PDFLANE_INT_PAIR(EmbedJobTicket, embedJobTicket)
PDFLANE_TEXT_PAIR(JobTicketFile, jobTicketFile)
PDFLANE_TEXT_PAIR(Author, author)
PDFLANE_TEXT_PAIR(Subject, subject)
PDFLANE_TEXT_PAIR(Keywords, keywords)
PDFLANE_INT_PAIR(ExportRange, exportRange)
PDFLANE_TEXT_PAIR(PageRange, pageRange)
PDFLANE_INT_PAIR(CompressBitmaps, compressBitmaps)
PDFLANE_INT_PAIR(Quality, quality)
PDFLANE_INT_PAIR(DownsampleColor, downsampleColor)
PDFLANE_INT_PAIR(DownsampleGray, downsampleGray)
PDFLANE_INT_PAIR(DownsampleMono, downsampleMono)
PDFLANE_RESOLUTION_PAIR(ColorResolution, colorResolution)
PDFLANE_RESOLUTION_PAIR(GrayResolution, monoValue) // bound as the interface fixes it
PDFLANE_RESOLUTION_PAIR(MonoResolution, grayScaleValue)
PDFLANE_INT_PAIR(CompressText, compressText)
PDFLANE_INT_PAIR(TextAsText, textAsText)
PDFLANE_INT_PAIR(EmbedFonts, embedFonts)
PDFLANE_INT_PAIR(EmbedBase14, embedBase14)
PDFLANE_INT_PAIR(ConvertTrueType, convertTrueType)
PDFLANE_INT_PAIR(SubsetFonts, subsetFonts)
PDFLANE_INT_PAIR(SubsetPercent, subsetPercent)
PDFLANE_CHECKED_PAIR(Portability, portability, kLargestBoolean)
PDFLANE_INT_PAIR(ObjectColors, objectColors)
PDFLANE_INT_PAIR(UseColorProfile, useColorProfile)
PDFLANE_CHECKED_PAIR(ProfileType, profileType, kLargestBoolean)
PDFLANE_INT_PAIR(FillsAsBitmaps, fillsAsBitmaps)
PDFLANE_INT_PAIR(PreserveDocument, preserveDocument)
PDFLANE_INT_PAIR(PreserveHalftone, preserveHalftone)
PDFLANE_INT_PAIR(PreserveSpotColor, preserveSpotColor)
PDFLANE_INT_PAIR(MaintainOPI, maintainOPI)
PDFLANE_INT_PAIR(FountainSteps, fountainSteps)
PDFLANE_CHECKED_PAIR(OutputEPSAs, outputEPSAs, kLargestBoolean)
PDFLANE_CHECKED_PAIR(PDFVersion, pdfVersion, kLargestPdfVersion)
PDFLANE_INT_PAIR(IncludeBleed, includeBleed)
PDFLANE_INT_PAIR(Bleed, bleed)
PDFLANE_INT_PAIR(Linearize, linearize)
PDFLANE_INT_PAIR(KeepHyperlinks, keepHyperlinks)
PDFLANE_INT_PAIR(Outlines, outlines)
PDFLANE_INT_PAIR(Thumbnails, thumbnails)
PDFLANE_INT_PAIR(StartDisplayType, startDisplayType)
PDFLANE_INT_PAIR(EmbedFile, embedFile)
PDFLANE_TEXT_PAIR(Text2, text2)
PDFLANE_TEXT_PAIR(Text1, text1)
PDFLANE_INT_PAIR(AllowPrint, allowPrint)
PDFLANE_INT_PAIR(AllowOther, allowOther)
PDFLANE_INT_PAIR(AllowNotes, allowNotes)
PDFLANE_INT_PAIR(AllowCopy, allowCopy)
PDFLANE_INT_PAIR(CropMarks, cropMarks)
PDFLANE_INT_PAIR(RegistrationMarks, registrationMarks)
PDFLANE_INT_PAIR(DensitometerScales, densitometerScales)
PDFLANE_INT_PAIR(FileInformation, fileInformation)
