// The PDF settings dialog's COM server (ovxpdfui): it keeps what its caller gives it and its own
// settings, and answers its two dialogs, the page selection and every call as the drawing host's
// dialog script and call script say.
#include <new>
#include <string>
#include <vector>

#include "com/oleauto.h"
#include "engine_settings.h"
#include "ovxpdf/pdfengine.h"
#include "server.h"

namespace tvx::ovxpdf {
namespace {

// Stands in for a dialog on screen: no window opens, and the host's script supplies what a user
// would have entered. SetPageList stores the page objects, the two Show calls put the script's
// values into settings_ and report its cancel flag, and GetSelectedPages turns the script's
// indices into those stored objects. GetSettings shares the same settings object that the Show
// calls change, so a caller sees the results through it. SetPageList has to come before
// GetSelectedPages, or there is nothing to select from.
class SettingsDialog final : public DispatchObject<IPDFSettingsDialog> {
public:
    static SettingsDialog *Make() { return new (std::nothrow) SettingsDialog; }
    // False when EngineSettings::Create ran out of memory. show() and GetSettings use settings_
    // without a check, so an object that is not ready must not reach a caller.
    bool ready() const { return settings_ != nullptr; }

    STDMETHOD(QueryInterface)(REFIID id, void **out) override {
        return answer(id, out, IID_IPDFSettingsDialog, IID_IDispatch);
    }
    STDMETHOD(SetDocument)(void *document) override {
        OVXPDF_RECORD("Dialog", SetDocument, document)
        document_ = document;
        return S_OK;
    }
    STDMETHOD(SetApplicationValue)(LONG value) override {
        OVXPDF_RECORD("Dialog", SetApplicationValue, value)
        return S_OK;
    }
    STDMETHOD(SetMode)(LONG mode) override {
        OVXPDF_RECORD("Dialog", SetMode, mode)
        return S_OK;
    }
    STDMETHOD(SetWindowObject)(LONG_PTR value) override {
        OVXPDF_RECORD("Dialog", SetWindowObject, value)
        return S_OK;
    }
    STDMETHOD(SetDocumentValue)(LONG value) override {
        OVXPDF_RECORD("Dialog", SetDocumentValue, value)
        return S_OK;
    }
    STDMETHOD(SetPageValue)(LONG value) override {
        OVXPDF_RECORD("Dialog", SetPageValue, value)
        return S_OK;
    }
    STDMETHOD(SetElementCount)(LONG count) override {
        OVXPDF_RECORD("Dialog", SetElementCount, count)
        return S_OK;
    }
    STDMETHOD(SetBase)(LONG base) override {
        OVXPDF_RECORD("Dialog", SetBase, base)
        return S_OK;
    }
    STDMETHOD(SetRangeFlag)(LONG flag) override {
        OVXPDF_RECORD("Dialog", SetRangeFlag, flag)
        return S_OK;
    }
    STDMETHOD(SetRange)(const LONG *pair) override {
        // Tested before the record line because that line already reads both elements of the pair.
        if (!pair)
            return E_POINTER;
        OVXPDF_RECORD("Dialog", SetRange, pair[0], pair[1])
        return S_OK;
    }
    STDMETHOD(SetPageList)(LONG count, BSTR *names, void **objects) override {
        OVXPDF_RECORD("Dialog", SetPageList, count)
        if (count < 0 || (count > 0 && (!names || !objects)))
            return E_INVALIDARG;
        // Replaces any earlier list, and a count of 0 empties it. The pointers are stored without
        // taking a reference, so the caller has to keep the page objects alive while the dialog
        // may return them.
        objects_.assign(objects, objects + count);
        return S_OK;
    }
    STDMETHOD(GetSelectedPages)(LONG *count, void ***pages) override;
    STDMETHOD(ShowPublishDialog)(int *cancelled) override {
        // Without a current host there is no script, and the dialog counts as not cancelled.
        OVXPDF_RECORD("Dialog", ShowPublishDialog, cancelled)
        return show(cancelled, dialog_script() ? dialog_script()->cancelPublish : 0);
    }
    STDMETHOD(ShowSettingsDialog)(int *cancelled) override {
        OVXPDF_RECORD("Dialog", ShowSettingsDialog, cancelled)
        return show(cancelled, dialog_script() ? dialog_script()->cancelSettings : 0);
    }
    STDMETHOD(SetDocumentName)(BSTR name) override {
        OVXPDF_RECORD("Dialog", SetDocumentName, name)
        return S_OK;
    }
    STDMETHOD(GetSettings)(IPDFSettings **out) override {
        if (out)
            *out = nullptr; // a scripted result gives no object
        OVXPDF_RECORD("Dialog", GetSettings, out)
        if (!out)
            return E_POINTER;
        // The caller gets its own reference to the live object, not a copy, and must release it.
        settings_->AddRef();
        *out = settings_;
        return S_OK;
    }

private:
    SettingsDialog() : settings_(EngineSettings::Create()) {}
    ~SettingsDialog() override {
        if (settings_)
            settings_->Release();
    }

    static tvx::hosts::PdfDialogScript *dialog_script() {
        // Looked up on every call and not cached, so the answer follows whichever host is current
        // at that moment.
        tvx::hosts::DrawingHost *host = tvx::hosts::DrawingHost::current();
        return host ? &host->dialogScript() : nullptr;
    }
    // The dialog is up: the script's values go into the dialog's own settings.
    HRESULT show(int *cancelled, int cancel) {
        if (!cancelled)
            return E_POINTER;
        if (auto *script = dialog_script()) {
            // With no scripted output file the settings keep the path they already had.
            if (script->outputFile) {
                BSTR path =
                    SysAllocStringLen(reinterpret_cast<const OLECHAR *>(script->outputFile->data()),
                                      UINT(script->outputFile->size()));
                settings_->SetOutputFile(path);
                // The string is freed as soon as it is handed over, so SetOutputFile must keep its
                // own copy.
                SysFreeString(path);
            }
            // Runs after the output file is set, so the callback sees that path and can still
            // change it. Changes made here stay in settings_ even when the dialog is then reported
            // as cancelled.
            if (script->whileUp)
                script->whileUp(settings_);
        }
        *cancelled = cancel;
        return S_OK;
    }

    EngineSettings *settings_;
    void *document_ = nullptr;
    std::vector<void *> objects_;
};

STDMETHODIMP SettingsDialog::GetSelectedPages(LONG *count, void ***pages) {
    // Cleared first so that every early return below leaves a count of 0 and a null list.
    if (count)
        *count = 0;
    if (pages)
        *pages = nullptr;
    OVXPDF_RECORD("Dialog", GetSelectedPages, count, pages)
    if (!count || !pages)
        return E_POINTER;
    std::vector<void *> chosen;
    // Order and repeats follow the script, and indices outside the list are dropped. With three
    // stored objects, a selection of 2, 5, 0, 2 gives objects 2, 0, 2.
    if (auto *script = dialog_script())
        for (int index : script->selected)
            if (index >= 0 && size_t(index) < objects_.size())
                chosen.push_back(objects_[size_t(index)]);
    // An empty selection is a success, with the cleared outputs as its answer.
    if (chosen.empty())
        return S_OK;
    // The array comes from the COM task allocator because the caller has to free it with
    // CoTaskMemFree. The page pointers in it carry no added reference.
    auto *block = static_cast<void **>(CoTaskMemAlloc(sizeof(void *) * chosen.size()));
    if (!block)
        return E_OUTOFMEMORY;
    std::copy(chosen.begin(), chosen.end(), block);
    *count = LONG(chosen.size());
    *pages = block;
    return S_OK;
}

ServerFactory<create_server_object<SettingsDialog>> g_factory;

} // namespace
} // namespace tvx::ovxpdf

extern "C" {

TVX_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object) {
    return tvx::ovxpdf::class_object(clsid, CLSID_PDFSettingsDialog, tvx::ovxpdf::g_factory, riid,
                                     object);
}

} // extern "C"
