// The automation object: its IDispatch half through the module's type information, its five
// methods, and its properties mapped onto the settings interface.
#include "pdflane/automation_object.h"

#include <new>

namespace {

// The module's one holder of the interface's type information.
CFilterComTypeInfoHolder g_typeInfo;

// Scripts expect VARIANT_TRUE, which is -1 and not 1, so a C++ bool passes through here on its way
// out.
VARIANT_BOOL as_bool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// ---- value maps between the automation enumerations and the settings' values

int export_range_in(int value) {
    // The whole document and any unknown number become 0. The 3 for a page range matters to
    // WPDFComSettings::CopyFrom, which carries the page range text only when the export range is
    // 3.
    switch (value) {
    case pdfCurrentPage:
        return 2;
    case pdfSelection:
        return 4;
    case pdfPageRange:
        return 3;
    default:
        return 0;
    }
}
// Undoes export_range_in for 2, 3 and 4. Anything else, such as a stored 7, reads as the whole
// document, so a script gets a named value of the enumeration.
int export_range_out(int value) {
    switch (value) {
    case 2:
        return pdfCurrentPage;
    case 3:
        return pdfPageRange;
    case 4:
        return pdfSelection;
    default:
        return pdfWholeDocument;
    }
}
int as_it_is(int value) {
    return value;
}
// Keeps the range for settings whose own setters check nothing: 3 stays 3, while 4 and -1 become
// 0.
int up_to_three(int value) {
    return value >= 1 && value <= 3 ? value : 0;
}
// Matches the 0 to 2 that SetPDFVersion takes, so a mapped value is not refused there.
int up_to_two(int value) {
    return value >= 1 && value <= 2 ? value : 0;
}
// Matches the 0 and 1 that SetOutputEPSAs, SetProfileType and SetPortability take; 2 becomes 0,
// not 1.
int only_one(int value) {
    return value == 1 ? 1 : 0;
}

} // namespace

// ---- CFilterComTypeInfoHolder

HRESULT CFilterComTypeInfoHolder::EnsureTI() {
    // Both parts are tested because the type information can load while the name cache fails; a
    // later call then tries the cache again.
    if (info_.m_pInfo && names_)
        return S_OK;
    EnterCriticalSection(&_Module.m_csTypeInfoHolder);
    HRESULT result = info_.EnsureTI();
    // Another thread may have built the cache while this one waited for the lock, so names_ is
    // tested again. A second BuildCache would lose the first array and register Cleanup twice.
    if (SUCCEEDED(result) && !names_)
        result = BuildCache();
    LeaveCriticalSection(&_Module.m_csTypeInfoHolder);
    return result;
}

// Runs under the lock of EnsureTI, once info_ has its type information. The array is filled
// through a local pointer and goes into names_ last, so a failure at any step leaves no
// half-filled cache.
HRESULT CFilterComTypeInfoHolder::BuildCache() {
    ITypeInfo *info = info_.m_pInfo;
    TYPEATTR *attributes = nullptr;
    HRESULT result = info->GetTypeAttr(&attributes);
    if (FAILED(result))
        return result;
    // Copied out first, because attributes must not be read after ReleaseTypeAttr.
    UINT count = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);
    // The array has at least one entry even when there are no functions; a non-null names_ is what
    // tells EnsureTI that the cache is built.
    auto *names = new (std::nothrow) CachedName[count ? count : 1];
    if (!names)
        return E_OUTOFMEMORY;
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC *function = nullptr;
        if (result = info->GetFuncDesc(i, &function); FAILED(result))
            break;
        // A property's getter and setter are separate functions that share one id, so a name can
        // stand in the array twice. The lookup takes the first, and the id is the same.
        names[i].id = function->memid;
        info->ReleaseFuncDesc(function);
        if (result = info->GetDocumentation(names[i].id, &names[i].name, nullptr, nullptr, nullptr);
            FAILED(result))
            break;
        names[i].length = names[i].name.Length();
    }
    // Cleanup is registered before names_ is set. If that fails the array is deleted here, so no
    // cache exists that module termination would not free.
    if (SUCCEEDED(result))
        result = _Module.AddTermFunc(Cleanup, reinterpret_cast<DWORD_PTR>(this));
    if (FAILED(result)) {
        delete[] names;
        return result;
    }
    names_ = names;
    nameCount_ = count;
    return S_OK;
}

// Runs at module termination, with the holder's address as data. Deleting the array runs the
// CComBSTR destructors, which free the names.
void WINAPI CFilterComTypeInfoHolder::Cleanup(DWORD_PTR data) {
    auto *holder = reinterpret_cast<CFilterComTypeInfoHolder *>(data);
    delete[] holder->names_;
    holder->names_ = nullptr;
    holder->nameCount_ = 0;
}

HRESULT CFilterComTypeInfoHolder::GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) {
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // There is one type information, at index 0, in step with the 1 that GetTypeInfoCount reports.
    if (index != 0)
        return DISP_E_BADINDEX;
    if (HRESULT result = EnsureTI(); FAILED(result))
        return result;
    return info_.GetTI(lcid, info);
}

HRESULT CFilterComTypeInfoHolder::GetIDsOfNames(LPOLESTR *names, UINT count, DISPID *ids) {
    if (HRESULT result = EnsureTI(); FAILED(result))
        return result;
    // A miss here is not an error. The type information compares names without regard to case and
    // also resolves argument names, so a differently cased name or a request with several names is
    // still answered below.
    if (count == 1 && names && names[0] && ids) {
        std::u16string_view wanted(names[0]);
        for (UINT i = 0; i < nameCount_; ++i) {
            const CachedName &entry = names_[i];
            if (entry.length == wanted.size() &&
                wanted == std::u16string_view(entry.name.m_str, entry.length)) {
                ids[0] = entry.id;
                return S_OK;
            }
        }
    }
    return info_.m_pInfo->GetIDsOfNames(names, count, ids);
}

HRESULT CFilterComTypeInfoHolder::Invoke(IDispatch *object, DISPID member, WORD flags,
                                         DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                                         UINT *argumentError) {
    if (HRESULT r = EnsureTI(); FAILED(r))
        return r;
    // The type information unpacks params and calls the member on the object passed in, so the one
    // holder can serve every WPDFVBASettings.
    return info_.m_pInfo->Invoke(object, member, flags, params, result, exception, argumentError);
}

// ---- WPDFVBASettings: life and IDispatch

HRESULT WPDFVBASettings::FinalConstruct() {
    if (FAILED(WPDFComSettings::Create(&settings_)) || !settings_)
        return E_OUTOFMEMORY;
    // The cast holds because Create makes a WPDFComSettings. No reference is added, so record_ is
    // valid only as long as settings_ is; Save needs it for styleName and SaveStyle.
    record_ = static_cast<WPDFComSettings *>(settings_);
    return S_OK;
}

void WPDFVBASettings::FinalRelease() {
    // Each pointer is cleared before its Release, so code run by that Release cannot reach it
    // through this object.
    if (engine_)
        std::exchange(engine_, nullptr)->Release();
    if (dialog_)
        std::exchange(dialog_, nullptr)->Release();
    if (settings_)
        std::exchange(settings_, nullptr)->Release();
    record_ = nullptr;
}

// New references are taken before old ones are dropped; otherwise attaching the same engine again
// could destroy it in between. Null clears a pointer: ShowDialog answers E_FAIL without a dialog,
// PublishToPDF without an engine.
void WPDFVBASettings::Attach(IPDFEngine *engine, IPDFSettingsDialog *dialog) {
    if (engine)
        engine->AddRef();
    if (dialog)
        dialog->AddRef();
    if (engine_)
        engine_->Release();
    if (dialog_)
        dialog_->Release();
    engine_ = engine;
    dialog_ = dialog;
}

STDMETHODIMP WPDFVBASettings::GetTypeInfoCount(UINT *count) {
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP WPDFVBASettings::GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) {
    return g_typeInfo.GetTypeInfo(index, lcid, info);
}

STDMETHODIMP WPDFVBASettings::GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID,
                                            DISPID *ids) {
    return g_typeInfo.GetIDsOfNames(names, count, ids);
}

STDMETHODIMP WPDFVBASettings::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *exception, UINT *argumentError) {
    return g_typeInfo.Invoke(static_cast<IDispatch *>(this), member, flags, params, result,
                             exception, argumentError);
}

// ---- methods

STDMETHODIMP WPDFVBASettings::Reset() {
    int loaded = 0;
    settings_->LoadConfig(&loaded);
    return S_OK;
}

STDMETHODIMP WPDFVBASettings::Load(BSTR SettingName, VARIANT_BOOL *Result) {
    if (!Result)
        return E_POINTER;
    *Result = VARIANT_FALSE;
    // LoadNamedStyle loads by the stored name, so the name has to be set first, and it stays set
    // when the load fails. A style that is not loaded gives S_OK with Result false.
    if (HRESULT r = settings_->SetStyleName(SettingName); FAILED(r))
        return r;
    int loaded = 0;
    if (HRESULT r = settings_->LoadNamedStyle(&loaded); FAILED(r))
        return r;
    *Result = as_bool(loaded != 0);
    return S_OK;
}

STDMETHODIMP WPDFVBASettings::Save(BSTR SettingName, VARIANT_BOOL *Result) {
    if (!Result)
        return E_POINTER;
    *Result = VARIANT_FALSE;
    if (HRESULT r = settings_->SetStyleName(SettingName); FAILED(r))
        return r;
    bool saved = true;
    // SysStringLen is 0 for a null BSTR too. A null or empty name skips the style, leaves saved
    // true and writes only the configuration.
    if (SysStringLen(SettingName) > 0) {
        // The name as the settings took it just now.
        try {
            // This goes to the record directly, not through a COM method that turns exceptions
            // into E_OUTOFMEMORY, so the handlers below do that here.
            CString name = record_->styleName;
            saved = record_->SaveStyle(name) == 1;
        } catch (CMemoryException *e) {
            e->Delete();
            return E_OUTOFMEMORY;
        } catch (const std::bad_alloc &) {
            return E_OUTOFMEMORY;
        }
    }
    // The configuration is saved even when the style was not; Result is true only if both worked.
    int config = 0;
    if (HRESULT r = settings_->SaveConfig(&config); FAILED(r))
        return r;
    *Result = as_bool(saved && config != 0);
    return S_OK;
}

STDMETHODIMP WPDFVBASettings::ShowDialog(VARIANT_BOOL *Result) {
    if (!Result)
        return E_POINTER;
    *Result = VARIANT_FALSE;
    if (!dialog_)
        return E_FAIL;
    CComPtr<IPDFSettings> shown;
    if (FAILED(dialog_->GetSettings(&shown)) || !shown)
        return E_FAIL;
    // The dialog edits a settings object of its own, so the current values are copied in before it
    // is shown.
    if (HRESULT r = shown->CopyFrom(settings_); FAILED(r))
        return r;
    int cancelled = 0;
    HRESULT result = dialog_->ShowSettingsDialog(&cancelled);
    bool confirmed = SUCCEEDED(result) && cancelled == 0;
    // After a cancel this object's settings stay untouched. After a confirmation CopyFrom skips
    // values whose switch is off: with colour downsampling turned off, ColorResolution keeps its
    // old number here.
    if (confirmed)
        if (HRESULT r = settings_->CopyFrom(shown); FAILED(r))
            return r;
    *Result = as_bool(confirmed);
    return result;
}

STDMETHODIMP WPDFVBASettings::PublishToPDF(BSTR FileName) {
    if (!engine_)
        return E_FAIL;
    // Must come before the copy below, which is what takes the file name to the engine. The name
    // also stays in this object's settings.
    if (FAILED(settings_->SetOutputFile(FileName)))
        return E_FAIL;
    CComPtr<IPDFSettings> engineSettings;
    if (FAILED(engine_->GetSettings(&engineSettings)) || !engineSettings)
        return E_FAIL;
    if (HRESULT r = engineSettings->CopyFrom(settings_); FAILED(r))
        return r;
    return engine_->Publish();
}

// ---- the mapped pairs

HRESULT WPDFVBASettings::PutFlag(IntPut put, VARIANT_BOOL value) {
    // A script's True arrives as -1 and is stored as 1; any other nonzero value counts as true as
    // well.
    return (settings_->*put)(value != 0 ? 1 : 0);
}

HRESULT WPDFVBASettings::GetFlag(IntGet get, VARIANT_BOOL *value) {
    if (!value)
        return E_POINTER;
    // When the getter fails the script still gets a defined value, VARIANT_FALSE, along with the
    // error.
    int held = 0;
    HRESULT result = (settings_->*get)(&held);
    *value = as_bool(SUCCEEDED(result) && held != 0);
    return result;
}

// The setter's answer is not passed on, so the map has to yield a value that the setter takes.
HRESULT WPDFVBASettings::PutMapped(IntPut put, LONG value, Map map) {
    (settings_->*put)(map(int(value)));
    return S_OK;
}

// A failed getter sends 0 through the map, so PublishRange would read as pdfWholeDocument, and the
// error is returned with it.
template <class T> HRESULT WPDFVBASettings::GetMapped(IntGet get, T *value, Map map) {
    if (!value)
        return E_POINTER;
    int held = 0;
    HRESULT result = (settings_->*get)(&held);
    *value = T(map(SUCCEEDED(result) ? held : 0));
    return result;
}

// Nothing is mapped or limited here, and the setter's own answer reaches the script.
HRESULT WPDFVBASettings::PutNumber(IntPut put, LONG value) {
    return (settings_->*put)(int(value));
}

// Pair must name both a Set and a Get method of IPDFSettings that work on int.
#define PDFVBA_FLAG(Name, Pair)                                                                    \
    STDMETHODIMP WPDFVBASettings::put_##Name(VARIANT_BOOL value) {                                 \
        return PutFlag(&IPDFSettings::Set##Pair, value);                                           \
    }                                                                                              \
    STDMETHODIMP WPDFVBASettings::get_##Name(VARIANT_BOOL *value) {                                \
        return GetFlag(&IPDFSettings::Get##Pair, value);                                           \
    }
// The in map turns a script's value into the stored one and the out map turns it back. They differ
// only for PublishRange; the other properties use one map for both.
#define PDFVBA_MAPPED(Name, Type, Pair, in, out)                                                   \
    STDMETHODIMP WPDFVBASettings::put_##Name(Type value) {                                         \
        return PutMapped(&IPDFSettings::Set##Pair, LONG(value), in);                               \
    }                                                                                              \
    STDMETHODIMP WPDFVBASettings::get_##Name(Type *value) {                                        \
        return GetMapped(&IPDFSettings::Get##Pair, value, out);                                    \
    }
// Type is the property's type in the automation interface, int or LONG; the settings pair behind
// it takes int either way.
#define PDFVBA_NUMBER(Name, Type, Pair)                                                            \
    STDMETHODIMP WPDFVBASettings::put_##Name(Type value) {                                         \
        return PutNumber(&IPDFSettings::Set##Pair, LONG(value));                                   \
    }                                                                                              \
    STDMETHODIMP WPDFVBASettings::get_##Name(Type *value) {                                        \
        return GetMapped(&IPDFSettings::Get##Pair, value, as_it_is);                               \
    }
// Strings go straight through. The settings getter makes a new BSTR, which the caller owns, and
// answers E_POINTER to a null pointer.
#define PDFVBA_TEXT(Name, Pair)                                                                    \
    STDMETHODIMP WPDFVBASettings::put_##Name(BSTR value) {                                         \
        return settings_->Set##Pair(value);                                                        \
    }                                                                                              \
    STDMETHODIMP WPDFVBASettings::get_##Name(BSTR *value) {                                        \
        return settings_->Get##Pair(value);                                                        \
    }
// Resolutions are unsigned 32-bit values in the settings.
#define PDFVBA_RESOLUTION(Name, Pair)                                                              \
    STDMETHODIMP WPDFVBASettings::put_##Name(LONG value) {                                         \
        return settings_->Set##Pair(uint32_t(value));                                              \
    }                                                                                              \
    STDMETHODIMP WPDFVBASettings::get_##Name(LONG *value) {                                        \
        if (!value)                                                                                \
            return E_POINTER;                                                                      \
        uint32_t held = 0;                                                                         \
        HRESULT result = settings_->Get##Pair(&held);                                              \
        *value = LONG(held);                                                                       \
        return result;                                                                             \
    }

// The first name is the one scripts use and the pair is the settings' own, and they can differ:
// Bookmarks is kept as Outlines. A property declared in the class but not defined here or below
// would fail to link.
PDFVBA_MAPPED(PublishRange, pdfExportRange, ExportRange, export_range_in, export_range_out)
PDFVBA_TEXT(PageRange, PageRange)
PDFVBA_TEXT(Author, Author)
PDFVBA_TEXT(Subject, Subject)
PDFVBA_TEXT(Keywords, Keywords)
PDFVBA_MAPPED(BitmapCompression, pdfBitmapCompressionType, CompressBitmaps, up_to_three,
              up_to_three)
PDFVBA_NUMBER(JPEGQualityFactor, int, Quality)
PDFVBA_FLAG(TextAsCurves, TextAsText)
PDFVBA_FLAG(EmbedFonts, EmbedFonts)
PDFVBA_FLAG(EmbedBaseFonts, EmbedBase14)
PDFVBA_FLAG(TrueTypeToType1, ConvertTrueType)
PDFVBA_FLAG(SubsetFonts, SubsetFonts)
PDFVBA_NUMBER(SubsetPct, LONG, SubsetPercent)
PDFVBA_FLAG(CompressText, CompressText)
PDFVBA_FLAG(DownsampleColor, DownsampleColor)
PDFVBA_FLAG(DownsampleGray, DownsampleGray)
PDFVBA_FLAG(DownsampleMono, DownsampleMono)
PDFVBA_RESOLUTION(ColorResolution, ColorResolution)
PDFVBA_RESOLUTION(MonoResolution, MonoResolution)
PDFVBA_RESOLUTION(GrayResolution, GrayResolution)
PDFVBA_FLAG(Hyperlinks, KeepHyperlinks)
PDFVBA_FLAG(Bookmarks, Outlines)
PDFVBA_FLAG(Thumbnails, Thumbnails)
PDFVBA_MAPPED(Startup, pdfDisplayOnStart, StartDisplayType, up_to_three, up_to_three)
PDFVBA_FLAG(ComplexFillsAsBitmaps, FillsAsBitmaps)
PDFVBA_FLAG(Overprints, PreserveDocument)
PDFVBA_FLAG(Halftones, PreserveHalftone)
PDFVBA_FLAG(SpotColors, PreserveSpotColor)
PDFVBA_FLAG(MaintainOPILinks, MaintainOPI)
PDFVBA_NUMBER(FountainSteps, LONG, FountainSteps)
PDFVBA_MAPPED(EPSAs, pdfEPSAs, OutputEPSAs, only_one, only_one)
PDFVBA_MAPPED(pdfVersion, ::pdfVersion, PDFVersion, up_to_two, up_to_two)
PDFVBA_FLAG(IncludeBleed, IncludeBleed)
PDFVBA_NUMBER(Bleed, int, Bleed)
PDFVBA_FLAG(Linearize, Linearize)
PDFVBA_FLAG(CropMarks, CropMarks)
PDFVBA_FLAG(RegistrationMarks, RegistrationMarks)
PDFVBA_FLAG(DensitometerScales, DensitometerScales)
PDFVBA_FLAG(FileInformation, FileInformation)
PDFVBA_MAPPED(ColorMode, pdfColorMode, ObjectColors, up_to_three, up_to_three)
PDFVBA_FLAG(UseColorProfile, UseColorProfile)
PDFVBA_MAPPED(ColorProfile, pdfColorProfile, ProfileType, only_one, only_one)

// The encoding is the settings' portability, written through its put-only and get-only pair.
STDMETHODIMP WPDFVBASettings::put_SetEncoding(pdfEncodingType value) {
    // The map turns everything but 1 into 0, the two values that SetPortability takes.
    return PutMapped(&IPDFSettings::SetPortability, LONG(value), only_one);
}
STDMETHODIMP WPDFVBASettings::get_GetEncoding(pdfEncodingType *value) {
    return GetMapped(&IPDFSettings::GetPortability, value, only_one);
}
// The embedded file's name has no setting behind it.
STDMETHODIMP WPDFVBASettings::put_SetEmbedFilename(BSTR) {
    // The name is accepted and dropped, so a script that sets it goes on without an error.
    return S_OK;
}
// Gives a null BSTR, which automation treats as an empty string.
STDMETHODIMP WPDFVBASettings::get_GetEmbedFilename(BSTR *value) {
    if (value)
        *value = nullptr;
    return S_OK;
}
// CopyFrom takes the list of embedded file names along only when this flag is nonzero.
STDMETHODIMP WPDFVBASettings::put_SetEmbedFile(VARIANT_BOOL value) {
    return PutFlag(&IPDFSettings::SetEmbedFile, value);
}
STDMETHODIMP WPDFVBASettings::get_GetEmbedFile(VARIANT_BOOL *value) {
    return GetFlag(&IPDFSettings::GetEmbedFile, value);
}
