// The component's automation object: bound to a document, with an engine and a settings dialog
// ready, and the document's bleed, author, subject and keywords in its settings.
#include "pdflane/automation_object.h"
#include "pdflane/host_properties.h"
#include "pdflane/pdf_component.h"

namespace pdflane {

// Builds the automation object in stages and hands it out only after the last one, so a failure on
// the way leaves `*out` null. The engine and dialog come first, then the document's values, then a
// trial transfer of its page information, and only then are engine and dialog attached.
int WPDFComponent::CreateAutomationObject(void *, void *document, void **out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!document || !host_)
        return E_FAIL;
    CComObject<WPDFVBASettings> *made = nullptr;
    if (HRESULT result = CComObject<WPDFVBASettings>::CreateInstance(&made); FAILED(result))
        return result;
    // CreateInstance returns an object with no references; this pointer takes the first. `made`
    // stays usable only while `object` holds it.
    CComPtr<IPDFVBASettings> object(made); // released on every failure below

    CComPtr<IPDFEngine> engine;
    CComPtr<IPDFSettings> engineSettings;
    if (FAILED(CreateEngine(engine)) || FAILED(engine->GetSettings(&engineSettings)) ||
        !engineSettings)
        return E_FAIL;
    CComPtr<IPDFSettingsDialog> dialog;
    CComPtr<IPDFSettings> dialogSettings;
    if (FAILED(CreateSettingsUI(dialog)) || FAILED(dialog->GetSettings(&dialogSettings)) ||
        !dialogSettings)
        return E_FAIL;

    // Runs before the four puts, so that a reset cannot undo them.
    object->Reset();
    auto *source = static_cast<IDrawingObject *>(document);
    auto bleed = ReadLong(source, kBleedProperty);
    auto author = ReadText(source, kAuthorProperty);
    auto subject = ReadText(source, kSubjectProperty);
    auto keywords = ReadText(source, kKeywordsProperty);
    if (!bleed || !author || !subject || !keywords || FAILED(object->put_Bleed(*bleed)) ||
        FAILED(object->put_Author(*author)) || FAILED(object->put_Subject(*subject)) ||
        FAILED(object->put_Keywords(*keywords)))
        return E_FAIL;

    CComPtr<IPDFEnginePage> page;
    if (FAILED(engine->CreatePage(&page)) || !page || TransferPageInfo(source, page) != 0)
        return E_FAIL;
    page.Release();

    made->Attach(engine, dialog);
    // The caller gets its own reference here: the count goes from 1 to 2, then back to 1 as
    // `object` goes out of scope.
    return object->QueryInterface(IID_IDispatch, out);
}

} // namespace pdflane
