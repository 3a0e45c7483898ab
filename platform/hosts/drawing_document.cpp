// The drawing host's documents and their host objects: the document slots components call and
// the content interface through which the PDF engine reads pages.
#include <new>

#include "com/com_object.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"

namespace tvx::hosts {
namespace {

// One content object over pages [first, first + count) of a document.
class ContentView final : public tvx::com::TrackedComObject<IDrawingContent> {
public:
    ContentView(DrawingDocument &document, IDrawingObject *documentObject, int first, int count)
        : document_(document), documentObject_(documentObject), first_(first), count_(count) {}

    STDMETHODIMP QueryInterface(REFIID id, void **out) override {
        return answer(id, out, IID_IDrawingContent);
    }
    STDMETHOD_(int, PageCount)() override { return count_; }
    STDMETHOD_(const DrawingPage *, Page)(int index) override {
        if (index < 0 || index >= count_)
            return nullptr;
        return &document_.page(first_ + index);
    }
    STDMETHOD_(int, PageNumber)(int index) override { return first_ + index + 1; }
    STDMETHOD_(void *, Document)() override { return documentObject_; }

private:
    DrawingDocument &document_;
    IDrawingObject *documentObject_;
    int first_;
    int count_;
};

// A document's or a page's host object; `page` is -1 for the document.
class HostObject final : public IDrawingObject {
public:
    HostObject(DrawingDocument &document, int page) : document_(document), page_(page) {}

    HRESULT QueryInterface(REFIID id, void **out) override;
    HRESULT Notify(int code, VARIANT *argument) override;
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT GetPropertyID(GUID *property, LONG_PTR *out) override;
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT GetPropertyValue(LONG_PTR handle, VARIANT *out) override;

private:
    DrawingDocument &document_;
    int page_;
};

} // namespace

struct DrawingDocument::Private {
    std::vector<DrawingPage> pages;
    std::unique_ptr<HostObject> documentObject;
    std::vector<std::unique_ptr<HostObject>> pageObjects;
    std::vector<std::string> notifications;
    std::vector<std::pair<GUID, VARIANT>> properties; // a handle is the index + 1
};

namespace {

HRESULT HostObject::QueryInterface(REFIID id, void **out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (id != IID_IDrawingContent)
        return E_NOINTERFACE;
    int first = page_ < 0 ? 0 : page_;
    int count = page_ < 0 ? document_.pageCount() : 1;
    auto *view = new (std::nothrow) ContentView(document_, document_.object(), first, count);
    if (!view)
        return E_OUTOFMEMORY;
    *out = static_cast<IDrawingContent *>(view);
    return S_OK;
}

} // namespace

DrawingDocument::DrawingDocument(std::vector<DrawingPage> pages) : d_(new Private) {
    d_->pages = std::move(pages);
    d_->documentObject = std::make_unique<HostObject>(*this, -1);
    for (int i = 0; i < int(d_->pages.size()); ++i)
        d_->pageObjects.push_back(std::make_unique<HostObject>(*this, i));
}

DrawingDocument::~DrawingDocument() {
    for (auto &[guid, value] : d_->properties)
        VariantClear(&value);
}

int DrawingDocument::pageCount() const {
    return int(d_->pages.size());
}

const DrawingPage &DrawingDocument::page(int index) const {
    return d_->pages.at(size_t(index));
}

IDrawingObject *DrawingDocument::object() {
    return d_->documentObject.get();
}

IDrawingObject *DrawingDocument::pageObject(int index) {
    return d_->pageObjects.at(size_t(index)).get();
}

const std::vector<std::string> &DrawingDocument::notifications() const {
    return d_->notifications;
}

void DrawingDocument::setProperty(const GUID &property, const VARIANT &value) {
    VARIANT copy;
    VariantInit(&copy);
    VariantCopy(&copy, &value);
    for (auto &[guid, held] : d_->properties) {
        if (guid == property) {
            VariantClear(&held);
            held = copy;
            return;
        }
    }
    d_->properties.emplace_back(property, copy);
}

namespace {

HRESULT HostObject::Notify(int code, VARIANT *argument) {
    document_.internals().notifications.push_back("Notify(" + std::to_string(code) + ", " +
                                                  std::to_string(argument ? argument->vt : -1) +
                                                  ")");
    return S_OK;
}

HRESULT HostObject::GetPropertyID(GUID *property, LONG_PTR *out) {
    if (!property || !out)
        return E_POINTER;
    auto &properties = document_.internals().properties;
    for (size_t i = 0; i < properties.size(); ++i) {
        if (properties[i].first == *property) {
            *out = LONG_PTR(i + 1);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT HostObject::GetPropertyValue(LONG_PTR handle, VARIANT *out) {
    if (!out)
        return E_POINTER;
    auto &properties = document_.internals().properties;
    if (handle < 1 || size_t(handle) > properties.size())
        return E_INVALIDARG;
    VariantInit(out);
    return VariantCopy(out, &properties[size_t(handle - 1)].second);
}

} // namespace
} // namespace tvx::hosts
