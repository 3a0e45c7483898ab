// The PDF engine's COM object and its page objects: what the caller describes, and Publish(),
// which writes the described pages through the PDF writer while reporting through the caller's
// callbacks.
#include <new>
#include <string>
#include <vector>

#include "com/com_object.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "engine_settings.h"
#include "hosts/drawing_host.h"
#include "ovxpdf/pdfengine.h"
#include "pdf_writer.h"
#include "server.h"

namespace tvx::ovxpdf {
namespace {

// Collects a description of pages and callbacks, then publishes it in one synchronous pass.
// CreatePage hands out page objects that the engine also holds, and SetSource ties each one to the
// drawing content it stands for. Publish flattens these into single drawing pages, and write()
// passes them to a PdfWriter one by one, calling back to the host around each. The output path
// comes from the settings object shared through GetSettings, so it has to be set there before
// Publish, and pages without a source add nothing.
class EnginePage final : public tvx::com::TrackedComObject<IPDFEnginePage> {
public:
    ~EnginePage() override {
        if (content_)
            content_->Release();
    }
    STDMETHOD(QueryInterface)(REFIID id, void **out) override {
        return answer(id, out, IID_IUnknown);
    }
    STDMETHOD(SetSource)(void *hostObject) override {
        OVXPDF_RECORD("Page", SetSource, hostObject)
        if (!hostObject)
            return E_POINTER;
        // The pointer arrives untyped and is cast straight to IDrawingObject, so the caller must
        // pass exactly that interface pointer. Any other pointer would send the QueryInterface
        // call through the wrong table.
        IDrawingContent *content = nullptr;
        HRESULT result =
            static_cast<IDrawingObject *>(hostObject)
                ->QueryInterface(IID_IDrawingContent, reinterpret_cast<void **>(&content));
        // A failed query leaves the earlier source in place.
        if (FAILED(result))
            return result;
        // The new reference is already held here, so setting the same object again cannot destroy
        // it in between.
        if (content_)
            content_->Release();
        // QueryInterface has already added the reference that content_ now owns, so no AddRef is
        // needed.
        content_ = content;
        return S_OK;
    }
    STDMETHOD(SetPageValue)(LONG value) override {
        OVXPDF_RECORD("Page", SetPageValue, value) return keep(pageValue, value);
    }
    STDMETHOD(SetElementCount)(LONG count) override {
        OVXPDF_RECORD("Page", SetElementCount, count) return keep(elementCount, count);
    }
    STDMETHOD(SetBase)(LONG base) override {
        OVXPDF_RECORD("Page", SetBase, base) return keep(this->base, base);
    }
    STDMETHOD(SetPairs)(LONG count, const LONG *values) override {
        OVXPDF_RECORD("Page", SetPairs, count, values)
        if (count < 0 || (count > 0 && !values))
            return E_INVALIDARG;
        // The count is in pairs, so twice as many values are read: a count of 3 copies 6 LONGs.
        // The data is copied, and the caller's array may go away after the call.
        pairs.assign(values, values + 2 * size_t(count));
        return S_OK;
    }
    STDMETHOD(SetReals)(LONG count, const double *values) override {
        OVXPDF_RECORD("Page", SetReals, count, values)
        if (count < 0 || (count > 0 && !values))
            return E_INVALIDARG;
        reals.assign(values, values + size_t(count));
        return S_OK;
    }
    STDMETHOD(SetRangeCount)(LONG count) override {
        OVXPDF_RECORD("Page", SetRangeCount, count) return keep(rangeCount, count);
    }
    STDMETHOD(SetRange)(LONG count, const LONG *values) override {
        OVXPDF_RECORD("Page", SetRange, count, values)
        if (count < 0 || (count > 0 && !values))
            return E_INVALIDARG;
        range.assign(values, values + size_t(count));
        return S_OK;
    }
    STDMETHOD(SetRangeFlag)(LONG flag) override {
        OVXPDF_RECORD("Page", SetRangeFlag, flag) return keep(rangeFlag, flag);
    }

    // Borrowed pointer, null until SetSource succeeds; it is valid only while this page lives and
    // keeps the same source.
    IDrawingContent *content() const { return content_; }

    LONG pageValue = 0, elementCount = 0, base = 0, rangeCount = 0, rangeFlag = 0;
    std::vector<LONG> pairs, range;
    std::vector<double> reals;

private:
    static HRESULT keep(LONG &member, LONG value) {
        member = value;
        return S_OK;
    }
    IDrawingContent *content_ = nullptr;
};

class Engine final : public DispatchObject<IPDFEngine> {
public:
    static Engine *Make() { return new (std::nothrow) Engine; }
    // False when the settings object could not be allocated. GetSettings and Publish use settings_
    // without a check, so such an engine must not be handed out.
    bool ready() const { return settings_ != nullptr; }
    ~Engine() override {
        // Drops just the engine's own reference, so a page that the caller still holds outlives
        // the engine.
        for (auto *page : pages_)
            page->Release();
        if (settings_)
            settings_->Release();
        // This call and the two SysFreeString calls accept null, so values that were never set
        // need no test.
        CoTaskMemFree(hostBlock_);
        SysFreeString(documentName_);
        SysFreeString(text_);
    }

    STDMETHOD(QueryInterface)(REFIID id, void **out) override {
        return answer(id, out, IID_IPDFEngine, IID_IDispatch);
    }
    STDMETHOD(InitializeEngine)() override {
        OVXPDF_RECORD("Engine", InitializeEngine)
        initialized_ = true;
        return S_OK;
    }
    STDMETHOD(SetApplicationValue)(LONG value) override {
        OVXPDF_RECORD("Engine", SetApplicationValue, value)
        applicationValue_ = value;
        return S_OK;
    }
    STDMETHOD(Reserved9)() override { OVXPDF_RECORD("Engine", Reserved9) return S_OK; }
    STDMETHOD(SetEventCallback)(PFN_PDF_ENGINE_EVENT callback) override {
        OVXPDF_RECORD("Engine", SetEventCallback, callback)
        onEvent_ = callback;
        return S_OK;
    }
    STDMETHOD(SetEvent2Callback)(PFN_PDF_ENGINE_EVENT2 callback) override {
        OVXPDF_RECORD("Engine", SetEvent2Callback, callback)
        onEvent2_ = callback;
        return S_OK;
    }
    STDMETHOD(SetPageObjectCountCallback)(PFN_PDF_PAGE_OBJECT_COUNT callback) override {
        OVXPDF_RECORD("Engine", SetPageObjectCountCallback, callback)
        objectCount_ = callback;
        return S_OK;
    }
    STDMETHOD(SetProgressCallback)(PFN_PDF_REPORT_PROGRESS callback) override {
        OVXPDF_RECORD("Engine", SetProgressCallback, callback)
        progress_ = callback;
        return S_OK;
    }
    STDMETHOD(SetHostBlock)(void *block) override {
        OVXPDF_RECORD("Engine", SetHostBlock, block)
        CoTaskMemFree(hostBlock_);
        // The engine takes ownership of the block, which must therefore come from CoTaskMemAlloc.
        // The caller must not free it afterwards.
        hostBlock_ = block;
        return S_OK;
    }
    STDMETHOD(SetWindowObject)(LONG_PTR value) override {
        OVXPDF_RECORD("Engine", SetWindowObject, value)
        windowObject_ = value;
        return S_OK;
    }
    STDMETHOD(SetCallbackContext)(void *context) override {
        // Passed back unchanged as the first argument of every callback; the engine neither reads
        // nor frees it.
        OVXPDF_RECORD("Engine", SetCallbackContext, context)
        context_ = context;
        return S_OK;
    }
    STDMETHOD(Reserved17)() override { OVXPDF_RECORD("Engine", Reserved17) return S_OK; }
    STDMETHOD(SetDocumentName)(BSTR name) override {
        OVXPDF_RECORD("Engine", SetDocumentName, name) return keep(documentName_, name);
    }
    STDMETHOD(Reserved19)() override { OVXPDF_RECORD("Engine", Reserved19) return S_OK; }
    STDMETHOD(SetText)(BSTR text) override {
        OVXPDF_RECORD("Engine", SetText, text) return keep(text_, text);
    }
    STDMETHOD(CreatePage)(IPDFEnginePage **out) override {
        if (out)
            *out = nullptr; // a scripted result gives no object
        OVXPDF_RECORD("Engine", CreatePage, out)
        if (!out)
            return E_POINTER;
        *out = nullptr;
        auto *page = new (std::nothrow) EnginePage;
        if (!page)
            return E_OUTOFMEMORY;
        page->AddRef(); // the engine's own reference: described pages stay for every Publish
        pages_.push_back(page);
        *out = page;
        return S_OK;
    }
    STDMETHOD(GetSettings)(IPDFSettings **out) override {
        if (out)
            *out = nullptr; // a scripted result gives no object
        OVXPDF_RECORD("Engine", GetSettings, out)
        if (!out)
            return E_POINTER;
        // The caller receives the live settings object with a reference of its own, so later
        // changes to it affect the next Publish.
        settings_->AddRef();
        *out = settings_;
        return S_OK;
    }
    STDMETHOD(Publish)() override;

private:
    Engine() : settings_(EngineSettings::Create()) {}

    static HRESULT keep(BSTR &held, BSTR value) {
        // SysStringLen reads the stored length, so embedded zero characters survive the copy. A
        // null value clears the held string.
        BSTR copy = value ? SysAllocStringLen(value, SysStringLen(value)) : nullptr;
        if (value && !copy)
            return E_OUTOFMEMORY;
        // The old string is freed only once the copy exists, so running out of memory leaves the
        // earlier value intact.
        SysFreeString(held);
        held = copy;
        return S_OK;
    }

    // One drawing page to write: its content, borrowed from an EnginePage, and its zero-based
    // index within that content.
    struct PublishedPage {
        IDrawingContent *content;
        int index;
    };
    std::vector<PublishedPage> publishedPages() const;
    HRESULT write(const std::string &output, const std::vector<PublishedPage> &pages);

    EngineSettings *settings_;
    std::vector<EnginePage *> pages_;
    bool initialized_ = false;
    LONG applicationValue_ = 0;
    LONG_PTR windowObject_ = 0;
    void *context_ = nullptr;
    void *hostBlock_ = nullptr;
    BSTR documentName_ = nullptr;
    BSTR text_ = nullptr;
    PFN_PDF_ENGINE_EVENT onEvent_ = nullptr;
    PFN_PDF_ENGINE_EVENT2 onEvent2_ = nullptr;
    PFN_PDF_PAGE_OBJECT_COUNT objectCount_ = nullptr;
    PFN_PDF_REPORT_PROGRESS progress_ = nullptr;
};

std::vector<Engine::PublishedPage> Engine::publishedPages() const {
    std::vector<PublishedPage> found;
    for (auto *page : pages_) {
        IDrawingContent *content = page->content();
        if (!content)
            continue;
        // One described page can stand for several drawing pages. If the first content has two
        // pages and the second has one, the list is (first, 0), (first, 1), (second, 0).
        for (int i = 0; i < content->PageCount(); ++i)
            found.push_back({content, i});
    }
    return found;
}

// UTF-8 of a settings text; only the ASCII range and plain two- and three-byte forms arise.
std::string utf8(const std::u16string &text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

STDMETHODIMP Engine::Publish() {
    OVXPDF_RECORD("Engine", Publish)
    std::string output = utf8(settings_->mOutputFile);
    std::vector<PublishedPage> pages = publishedPages();
    int total = int(pages.size());
    // Both events name the document of the first page, or null when there are no pages, even if
    // later pages belong to other documents.
    void *document = pages.empty() ? nullptr : pages.front().content->Document();
    // The last argument is 1 at the start and 0 at the end. The two calls come as a pair whatever
    // the result, so the host can rely on the closing one after a failure or an abort.
    if (onEvent_)
        onEvent_(context_, document, total, 0, 1);
    // With no output path or no pages the writer is never started.
    HRESULT result = output.empty() || pages.empty() ? E_FAIL : write(output, pages);
    if (onEvent_)
        onEvent_(context_, document, total, 0, 0);
    return result;
}

HRESULT Engine::write(const std::string &output, const std::vector<PublishedPage> &pages) {
    PdfWriter writer;
    if (!writer.begin(output))
        return E_FAIL;
    int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        IDrawingContent *content = pages[size_t(i)].content;
        int index = pages[size_t(i)].index;
        // The index addresses the page within its content, while the number is what the callbacks
        // are told. The two need not agree.
        int number = content->PageNumber(index);
        void *document = content->Document();
        // Both callbacks come before the page is fetched and added, so the host hears of a page
        // before its content is read.
        if (objectCount_)
            objectCount_(context_, document, number, 0);
        if (onEvent2_)
            onEvent2_(context_, document, number, total, 0, 0, 0);
        if (!writer.addPage(*content->Page(index)))
            return E_FAIL;
        // Percent of pages done, rounded down: three pages report 33, 66 and 100. A nonzero answer
        // stops the run, and even at 100 it does so before commit().
        if (progress_ && progress_(context_, (i + 1) * 100 / total) != 0)
            return E_ABORT;
    }
    // Reached only when every page was added and no progress call asked to stop.
    return writer.commit() ? S_OK : E_FAIL;
}

ServerFactory<create_server_object<Engine>> g_factory;

} // namespace
} // namespace tvx::ovxpdf

extern "C" {

// The COM entry point through which a client asks this library for a class factory;
// CLSID_PDFEngine is the class it offers.
TVX_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object) {
    return tvx::ovxpdf::class_object(clsid, CLSID_PDFEngine, tvx::ovxpdf::g_factory, riid, object);
}

} // extern "C"
