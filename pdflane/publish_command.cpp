// Publish To PDF: the engine and the settings dialog made by class id and primed from the host,
// the settings filled from the ini file and the document, the dialog, the pages described to the
// engine, and the run with its notifications to the document.
#include <cstring>
#include <string>
#include <vector>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "pdflane/engine_callbacks.h"
#include "pdflane/host_properties.h"
#include "pdflane/pdf_component.h"
#include "win32/user32.h"

namespace pdflane {
namespace {

constexpr DWORD kServerContext = 7; // in-process server, in-process handler, local server
constexpr size_t kHostBlockSize = 20;
constexpr int kTextSize = 256;

constexpr size_t kLargestRange = 2; // {A2524F6B} holds zero to two values
constexpr int kExportSelectedPages = 1;

// Notifications around a run.
constexpr int kNotifyBusy = 5;  // VT_BOOL
constexpr int kNotifyState = 3; // VT_I4
constexpr int kProgressDone = 100;

constexpr int kTransferFailed = 1;

// The dialog's mode value for the application's mode value.
LONG dialog_mode(LONG applicationMode) {
    // Values 1 and 2 change places between application and dialog, and anything else becomes 0. An
    // application mode of 2 therefore reaches the dialog as 1.
    if (applicationMode == 1)
        return 2;
    if (applicationMode == 2)
        return 1;
    return 0;
}

// An HRESULT step: failed calls and missing values alike give E_FAIL.
HRESULT step(HRESULT result) {
    // Success codes other than S_OK are flattened too, so callers see just two results.
    return FAILED(result) ? E_FAIL : S_OK;
}
// Tells only whether the read worked. A value of 0 was read and is not missing; where 0 is not
// acceptable, the caller tests for it as well.
template <class T> bool missing(const std::optional<T> &value) {
    return !value.has_value();
}

// The block of page pointers that the dialog's GetSelectedPages hands over.
class SelectedPages {
public:
    SelectedPages() = default;
    // Frees the array alone; the page objects it points to are not released here. CoTaskMemFree
    // accepts null, so an object that was never filled needs no test. Copying is deleted because
    // two owners would free the block twice.
    ~SelectedPages() { CoTaskMemFree(pages); }
    SelectedPages(const SelectedPages &) = delete;
    SelectedPages &operator=(const SelectedPages &) = delete;
    LONG count = 0;
    void **pages = nullptr;
};

// `value` is taken by copy so that the call gets the address of a variable that lives until it
// returns. The document's result is ignored, so a failing notification does not stop a run.
void notify(IDrawingObject *document, int code, CComVariant value) {
    document->Notify(code, &value);
}

// The joined text "first second" that the engine receives; null when it cannot be made.
CComBSTR joined(const CComBSTR &first, const CComBSTR &second) {
    // A null BSTR stands for an empty string, hence the substitutes. The space is added
    // regardless: "A" and "B" give "A B", and two empty texts give a single space.
    std::u16string text(first.m_str ? first.m_str : u"", first.Length());
    text += u' ';
    text.append(second.m_str ? second.m_str : u"", second.Length());
    return CComBSTR(int(text.size()), text.c_str());
}

} // namespace

void WPDFComponent::ShowError(UINT text, UINT caption) const {
    // Both buffers start out empty, so a string that cannot be loaded shows as blank text and the
    // box still appears.
    char message[kTextSize] = "", title[kTextSize] = "";
    LoadStringA(module_, text, message, kTextSize);
    LoadStringA(module_, caption, title, kTextSize);
    MessageBoxA(nullptr, message, title, MB_OK | MB_ICONERROR);
}

// There are three outcomes: nothing when the property cannot be read, which callers treat as
// failure; a null window when the value is 0, which they accept; otherwise the window the object
// gives.
std::optional<HWND> WPDFComponent::ParentWindow() {
    auto value = ReadPointer(host_, kWindowProperty);
    if (!value)
        return std::nullopt;
    if (*value == 0)
        return HWND(nullptr);
    return reinterpret_cast<IDrawingWindowSource *>(*value)->GetParentWindow();
}

HRESULT WPDFComponent::CreateEngine(CComPtr<IPDFEngine> &out) {
    // The pointer must be empty before its address is handed to CoCreateInstance, or the old
    // reference would be overwritten without a release.
    out.Release();
    if (FAILED(CoCreateInstance(CLSID_PDFEngine, nullptr, kServerContext, IID_IPDFEngine,
                                reinterpret_cast<void **>(&out)))) {
        ShowError(IDS_PDF_ENGINE_MISSING, IDS_PDF_DLL_NOT_FOUND);
        return E_FAIL;
    }
    // Only this failure and the one above show a message box. The later steps fail silently with
    // E_FAIL while `out` still holds the engine, so callers must go by the result and not by the
    // pointer.
    if (FAILED(out->InitializeEngine())) {
        ShowError(IDS_PDF_ENGINE_INIT_FAILED, IDS_PDF_INIT_FAILED_CAPTION);
        return E_FAIL;
    }
    IPDFEngine *engine = out;
    // The engine gets a plain pointer to this component as its context, so the component must
    // outlive the engine's callbacks. The chain stops at the first call that fails.
    if (FAILED(engine->SetCallbackContext(this)) ||
        FAILED(engine->SetEventCallback(OnEngineEvent)) ||
        FAILED(engine->SetEvent2Callback(OnEngineEvent2)) ||
        FAILED(engine->SetPageObjectCountCallback(GetPageObjectCount)) ||
        FAILED(engine->SetProgressCallback(ReportProgress)))
        return E_FAIL;

    auto applicationValue = ReadLong(host_, kApplicationValueProperty);
    if (missing(applicationValue) || FAILED(engine->SetApplicationValue(*applicationValue)))
        return E_FAIL;
    auto window = ReadPointer(host_, kWindowProperty);
    if (missing(window) || FAILED(engine->SetWindowObject(*window)))
        return E_FAIL;

    CComPtr<IPDFSettings> settings;
    if (FAILED(engine->GetSettings(&settings)) || !settings)
        return E_FAIL;
    auto parent = ParentWindow();
    if (missing(parent) || FAILED(settings->SetParentWindow(*parent)))
        return E_FAIL;

    auto block = ReadPointer(host_, kHostBlockProperty);
    // Here 0 is refused as well, since the value is an address that is read from just below.
    if (missing(block) || *block == 0)
        return E_FAIL;
    // The engine receives its own copy in COM task memory and not the host's block. Once
    // SetHostBlock succeeds the copy is no longer ours to free; it is freed here only when the
    // call fails.
    void *copy = CoTaskMemAlloc(kHostBlockSize);
    if (!copy)
        return E_FAIL;
    std::memcpy(copy, reinterpret_cast<const void *>(*block), kHostBlockSize);
    if (FAILED(engine->SetHostBlock(copy))) {
        CoTaskMemFree(copy); // not taken
        return E_FAIL;
    }

    void *active = nullptr;
    if (FAILED(host_->GetActiveDocument(&active)) || !active)
        return E_FAIL;
    auto name = ReadText(static_cast<IDrawingObject *>(active), kNameProperty);
    if (missing(name) || FAILED(engine->SetDocumentName(*name)))
        return E_FAIL;

    auto first = ReadText(host_, kTextFirstProperty);
    auto second = ReadText(host_, kTextSecondProperty);
    if (missing(first) || missing(second))
        return E_FAIL;
    CComBSTR text = joined(*first, *second);
    // A null string here means the allocation failed, as the joined text always holds at least the
    // space.
    if (!text.m_str)
        return E_FAIL;
    return step(engine->SetText(text));
}

HRESULT WPDFComponent::CreateSettingsUI(CComPtr<IPDFSettingsDialog> &out) {
    out.Release();
    if (FAILED(CoCreateInstance(CLSID_PDFSettingsDialog, nullptr, kServerContext,
                                IID_IPDFSettingsDialog, reinterpret_cast<void **>(&out)))) {
        ShowError(IDS_PDF_DIALOG_MISSING, IDS_PDF_DLL_NOT_FOUND);
        return E_FAIL;
    }
    IPDFSettingsDialog *dialog = out;
    void *active = nullptr;
    // The host's own failure code is passed on from here, while the other failures in this method
    // become E_FAIL.
    HRESULT result = host_->GetActiveDocument(&active);
    if (FAILED(result))
        return result;
    if (!active || FAILED(dialog->SetDocument(active)))
        return E_FAIL;
    auto *document = static_cast<IDrawingObject *>(active);

    auto applicationValue = ReadLong(host_, kApplicationValueProperty);
    if (missing(applicationValue) || FAILED(dialog->SetApplicationValue(*applicationValue)))
        return E_FAIL;
    auto name = ReadText(document, kNameProperty);
    if (missing(name) || FAILED(dialog->SetDocumentName(*name)))
        return E_FAIL;
    auto mode = ReadLong(host_, kModeProperty);
    if (missing(mode) || FAILED(dialog->SetMode(dialog_mode(*mode))))
        return E_FAIL;
    auto window = ReadPointer(host_, kWindowProperty);
    if (missing(window) || FAILED(dialog->SetWindowObject(*window)))
        return E_FAIL;
    auto documentValue = ReadLong(document, kDocumentValueProperty);
    if (missing(documentValue) || FAILED(dialog->SetDocumentValue(*documentValue)))
        return E_FAIL;

    // The listed objects with their names.
    CComVariant list;
    if (FAILED(host_->GetObjectList(&list)))
        return E_FAIL;
    auto objects = AsPointers(list);
    if (!objects)
        return E_FAIL;
    // `nameArray` only borrows the strings that `names` owns, so `names` has to live until
    // SetPageList has returned. `nameArray` and `objectArray` run in parallel: the same index
    // means the same object.
    std::vector<CComBSTR> names;
    std::vector<BSTR> nameArray;
    std::vector<void *> objectArray;
    for (LONG_PTR object : *objects) {
        // One null object or unreadable name gives up the whole dialog. Skipping it would leave
        // the user with an incomplete list.
        if (object == 0)
            return E_FAIL;
        auto listedName = ReadText(reinterpret_cast<IDrawingObject *>(object), kNameProperty);
        if (!listedName)
            return E_FAIL;
        names.push_back(std::move(*listedName));
        nameArray.push_back(names.back());
        objectArray.push_back(reinterpret_cast<void *>(object));
    }
    if (FAILED(dialog->SetPageList(LONG(objectArray.size()), nameArray.data(), objectArray.data())))
        return E_FAIL;

    auto base = ReadLong(document, kBaseProperty);
    if (missing(base) || FAILED(dialog->SetBase(*base)))
        return E_FAIL;
    auto range = ReadLongs(document, kRangeProperty);
    // An empty range is valid and means "no range"; more than two values would not fit the pair
    // below.
    if (missing(range) || range->size() > kLargestRange)
        return E_FAIL;
    if (range->empty()) {
        if (FAILED(dialog->SetRangeFlag(0)))
            return E_FAIL;
    } else {
        // The document's range is relative to its base. With base 1, the range {0, 3} is sent as
        // {1, 4} and the single value {2} as {3, 0}, because the dialog is handed a pair in both
        // cases.
        LONG pair[2] = {WrappedSum(*base, (*range)[0]),
                        range->size() == 2 ? WrappedSum(*base, (*range)[1]) : 0};
        if (FAILED(dialog->SetRangeFlag(1)) || FAILED(dialog->SetRange(pair)))
            return E_FAIL;
    }

    auto count = ReadLong(document, kElementCountProperty);
    if (missing(count) || FAILED(dialog->SetElementCount(*count)))
        return E_FAIL;
    auto pageValue = ReadLong(document, kPageValueProperty);
    if (missing(pageValue))
        return E_FAIL;
    return step(dialog->SetPageValue(*pageValue));
}

// Every step must succeed, and a failure leaves the engine page partly filled, so a caller must
// give up on the page when the result is not 0.
int WPDFComponent::TransferPageInfo(IDrawingObject *source, IPDFEnginePage *page) {
    if (!source || !page || FAILED(page->SetSource(source)))
        return kTransferFailed;
    auto count = ReadLong(source, kElementCountProperty);
    // A negative count is refused at once because `*count` is later cast to size_t and compared
    // with the array sizes.
    if (missing(count) || *count < 0 || FAILED(page->SetElementCount(*count)))
        return kTransferFailed;
    auto base = ReadLong(source, kBaseProperty);
    if (missing(base) || FAILED(page->SetBase(*base)))
        return kTransferFailed;
    auto pageValue = ReadLong(source, kPageValueProperty);
    if (missing(pageValue) || FAILED(page->SetPageValue(*pageValue)))
        return kTransferFailed;

    auto range = ReadLongs(source, kRangeProperty);
    if (missing(range) || range->size() > kLargestRange)
        return kTransferFailed;
    if (range->empty()) {
        if (FAILED(page->SetRangeFlag(0)))
            return kTransferFailed;
    } else {
        for (LONG &value : *range)
            value = WrappedSum(value, *base);
        // Unlike the dialog, the engine page is told how many values follow, so a single value is
        // sent with count 1 and no filler.
        LONG m = LONG(range->size());
        if (FAILED(page->SetRangeFlag(1)) || FAILED(page->SetRangeCount(m)) ||
            FAILED(page->SetRange(m, range->data())))
            return kTransferFailed;
    }

    CComVariant realsValue;
    if (FAILED(ReadProperty(source, kRealsProperty, realsValue)))
        return kTransferFailed;
    auto reals = AsReals(realsValue);
    // SetReals gets a bare pointer and the element count, so the array must hold exactly that many
    // values.
    if (!reals || reals->size() != size_t(*count) || FAILED(page->SetReals(*count, reals->data())))
        return kTransferFailed;

    CComVariant pairsValue;
    if (FAILED(ReadProperty(source, kPairsProperty, pairsValue)))
        return kTransferFailed;
    auto entries = AsVariants(pairsValue);
    if (!entries || entries->size() != size_t(*count))
        return kTransferFailed;
    std::vector<LONG> pairs;
    for (const CComVariant &entry : *entries) {
        auto values = AsLongs(entry);
        if (!values || values->size() < 2)
            return kTransferFailed;
        // The pairs are laid out flat: entries {10, 20} and {30, 40} become 10, 20, 30, 40.
        // SetPairs receives the number of pairs, here 2, not of values. Values after the second in
        // an entry are ignored.
        pairs.push_back((*values)[0]);
        pairs.push_back((*values)[1]);
    }
    return FAILED(page->SetPairs(*count, pairs.data())) ? kTransferFailed : 0;
}

// Runs in a fixed order: engine, dialog, settings, user's choice, pages, run. Failing to make the
// engine or dialog, or to fill the dialog's settings, ends the command with 0, as cancelling does.
// Once the user has confirmed, failures are returned to the caller.
int WPDFComponent::PublishToPdf() {
    void *active = nullptr;
    HRESULT result = host_->GetActiveDocument(&active);
    if (FAILED(result))
        return result;
    if (!active)
        return 0;
    auto *document = static_cast<IDrawingObject *>(active);

    CComPtr<IPDFEngine> engine;
    CComPtr<IPDFSettings> engineSettings;
    if (FAILED(CreateEngine(engine)) || FAILED(engine->GetSettings(&engineSettings)) ||
        !engineSettings)
        return 0;
    CComPtr<IPDFSettingsDialog> dialog;
    CComPtr<IPDFSettings> dialogSettings;
    if (FAILED(CreateSettingsUI(dialog)))
        return 0;
    result = dialog->GetSettings(&dialogSettings);
    if (FAILED(result))
        return result;
    if (!dialogSettings)
        return 0;

    // `loaded` is not examined, so only a failed call stops the command. The document's bleed,
    // author, subject and keywords are set after LoadConfig so that loading cannot replace them.
    int loaded = 0;
    if (FAILED(dialogSettings->LoadConfig(&loaded)))
        return 0;
    auto bleed = ReadLong(document, kBleedProperty);
    if (missing(bleed) || FAILED(dialogSettings->SetBleed(*bleed)))
        return 0;
    auto author = ReadText(document, kAuthorProperty);
    if (missing(author) || FAILED(dialogSettings->SetAuthor(*author)))
        return 0;
    auto subject = ReadText(document, kSubjectProperty);
    if (missing(subject) || FAILED(dialogSettings->SetSubject(*subject)))
        return 0;
    auto keywords = ReadText(document, kKeywordsProperty);
    if (missing(keywords) || FAILED(dialogSettings->SetKeywords(*keywords)))
        return 0;

    int cancelled = 0;
    if (FAILED(dialog->ShowPublishDialog(&cancelled)))
        return 0;
    if (!cancelled) {
        result = engineSettings->CopyFrom(dialogSettings);
        if (FAILED(result))
            return result;
        // The window is set again after CopyFrom, so the engine's settings hold it whatever the
        // copy brought along.
        auto parent = ParentWindow();
        if (missing(parent))
            return E_FAIL;
        result = engineSettings->SetParentWindow(*parent);
        if (FAILED(result))
            return result;
        int exportRange = 0;
        result = engineSettings->GetExportRange(&exportRange);
        if (FAILED(result))
            return result;
        std::vector<IDrawingObject *> sources;
        if (exportRange == kExportSelectedPages) {
            // The block is freed at the end of this branch, after its pointers have been copied to
            // `sources`. The sources are used below without a reference of their own.
            SelectedPages selected;
            result = dialog->GetSelectedPages(&selected.count, &selected.pages);
            if (FAILED(result))
                return result;
            if (selected.count < 0 || (selected.count > 0 && !selected.pages))
                return E_FAIL;
            for (LONG i = 0; i < selected.count; ++i)
                sources.push_back(static_cast<IDrawingObject *>(selected.pages[i]));
        } else {
            // With any other export range the document itself is described as the one engine page.
            sources.push_back(document);
        }
        for (IDrawingObject *source : sources) {
            // Declared inside the loop so that each turn starts with an empty pointer and drops
            // its reference at the end.
            CComPtr<IPDFEnginePage> page;
            result = engine->CreatePage(&page);
            if (FAILED(result))
                return result;
            if (!page || TransferPageInfo(source, page) != 0)
                return E_FAIL;
        }
    }
    // The dialog goes away before the run starts, and on the cancelled path too. It must not move
    // above the loop, which still uses the page objects that the dialog supplied.
    dialogSettings.Release();
    dialog.Release();
    if (cancelled)
        return 0;

    notify(document, kNotifyBusy, BoolVariant(1));
    notify(document, kNotifyState, CComVariant(LONG(1)));
    // The result is kept and not returned at once, so that progress reaches 100 and the busy and
    // state notifications are taken back even when the run fails.
    result = engine->Publish();
    ReportProgress(this, kProgressDone);
    notify(document, kNotifyBusy, BoolVariant(0));
    notify(document, kNotifyState, CComVariant(LONG(0)));
    // Success codes other than S_OK also come out as 0.
    return FAILED(result) ? result : 0;
}

} // namespace pdflane
