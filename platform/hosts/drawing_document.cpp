// The drawing host's documents and their host objects: the document slots components call
// (recorded and scriptable through the current host) and the content interface through which
// the PDF engine reads pages.
#include <new>

#include "call_record.h"
#include "com/com_object.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "drawing_properties.h"
#include "hosts/drawing_host.h"

namespace tvx::hosts {
namespace {

// One content object over pages [first, first + count) of a document.
class ContentView final : public tvx::com::TrackedComObject<IDrawingContent> {
public:
    // Holds a reference, not a copy, so the document must outlive each content object made from
    // it.
    ContentView(DrawingDocument &document, int first, int count)
        : document_(document), first_(first), count_(count) {}

    STDMETHODIMP QueryInterface(REFIID id, void **out) override {
        return answer(id, out, IID_IDrawingContent);
    }
    STDMETHOD_(int, PageCount)() override { return count_; }
    // The index counts within this object's own range. For the object of the third page, first is
    // 2 and count is 1, so Page(0) is the document's page 2 and Page(1) is null.
    STDMETHOD_(const DrawingPage *, Page)(int index) override {
        if (index < 0 || index >= count_)
            return nullptr;
        // Points into the document's own page list, so the caller must not free it or keep it past
        // the document.
        return &document_.page(first_ + index);
    }
    // The number is one-based within the whole document: index 0 on the third page's content gives
    // 3.
    STDMETHOD_(int, PageNumber)(int index) override { return first_ + index + 1; }
    // Gives the document's host object even when the content covers a single page. It leaves as a
    // void pointer to IDrawingObject, so the reader must cast it back to exactly that type.
    STDMETHOD_(void *, Document)() override { return document_.object(); }

private:
    DrawingDocument &document_;
    int first_;
    int count_;
};

// A document's or a page's host object; `page` is -1 for the document.
class HostObject final : public IDrawingObject {
public:
    HostObject(DrawingDocument &document, int page) : document_(document), page_(page) {}

    HRESULT QueryInterface(REFIID id, void **out) override;
    HRESULT Notify(int code, VARIANT *argument) override {
        // Only the argument's variant type is recorded, or -1 when there is no argument; its value
        // is not read.
        auto scripted = drawing_call(name(), "Notify", code, argument ? int(argument->vt) : -1);
        return scripted_or(scripted, S_OK);
    }
    // The reserved methods hold places in the vtable. Removing or reordering one would shift the
    // slots through which components reach the others.
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT GetPropertyID(GUID *property, LONG_PTR *out) override {
        std::string id = guid_text(property);
        auto scripted = drawing_call(name(), "GetPropertyID", id.c_str());
        // A scripted result replaces the lookup altogether, so `out` is left unwritten even if the
        // scripted code means success. GetPropertyValue does the same.
        if (scripted)
            return HRESULT(scripted->value);
        return table().id(property, out);
    }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT GetPropertyValue(LONG_PTR handle, VARIANT *out) override {
        auto scripted = drawing_call(name(), "GetPropertyValue", handle);
        if (scripted)
            return HRESULT(scripted->value);
        return table().value(handle, out);
    }

    // Public because DrawingDocument fills in the defaults and later changes values from outside.
    PropertyTable properties;

private:
    const char *name() const { return page_ < 0 ? "Document" : "Page"; }
    PropertyTable &table() { return properties; }
    static std::string guid_text(const GUID *id) {
        if (!id)
            return "null";
        char text[16];
        // Only the first field of the GUID is traced, as eight hex digits: Data1 of 0x60 reads
        // "00000060". Properties that differ only in the later fields look alike in the trace.
        std::snprintf(text, sizeof text, "%08X", unsigned(id->Data1));
        return text;
    }

    DrawingDocument &document_;
    int page_;
};

HRESULT HostObject::QueryInterface(REFIID id, void **out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Content is the one interface answered here; any other id, IUnknown included, is refused with
    // `out` already null.
    if (id != IID_IDrawingContent)
        return E_NOINTERFACE;
    // The document's object covers pages 0 to pageCount - 1, a page's object just itself. Each
    // successful query makes a new content object.
    int first = page_ < 0 ? 0 : page_;
    int count = page_ < 0 ? document_.pageCount() : 1;
    auto *view = new (std::nothrow) ContentView(document_, first, count);
    if (!view)
        return E_OUTOFMEMORY;
    *out = static_cast<IDrawingContent *>(view);
    return S_OK;
}

// What a page holds that a component counts as objects.
LONG object_count(const DrawingPage &page) {
    // An image counts as one object: 2 texts, 3 shapes and an image make 6.
    return LONG(page.texts.size() + page.shapes.size() + (page.image ? 1 : 0));
}

// The page list: one VT_ARRAY+VT_VARIANT entry per page of [number, 0, object count].
VARIANT page_list(const std::vector<DrawingPage> &pages) {
    // A first page holding 6 objects gives the entry [1, 0, 6]; no pages give an empty array.
    VARIANT list = array_value(VT_VARIANT, ULONG(pages.size()));
    for (LONG i = 0; i < LONG(pages.size()); ++i) {
        VARIANT entry = array_value(VT_VARIANT, 3);
        LONG at = 0;
        VARIANT number = i4_value(i + 1), zero = i4_value(0),
                count = i4_value(object_count(pages[size_t(i)]));
        SafeArrayPutElement(entry.parray, &at, &number);
        at = 1;
        SafeArrayPutElement(entry.parray, &at, &zero);
        at = 2;
        SafeArrayPutElement(entry.parray, &at, &count);
        SafeArrayPutElement(list.parray, &i, &entry);
        // SafeArrayPutElement stored a copy of the entry with its nested array, so this one must
        // be cleared or it leaks on every page. The three numbers own no memory and need no
        // clearing.
        VariantClear(&entry);
    }
    return list;
}

// The values every document and page reads before a test sets others.
void set_defaults(PropertyTable &table, const std::string &name,
                  const std::vector<DrawingPage> &pages) {
    table.adopt(DrawingPropertyId(0x60), text_value(name));
    table.adopt(DrawingPropertyId(0x62), i4_value(0));
    table.adopt(DrawingPropertyId(0x63), i4_value(0));
    table.adopt(DrawingPropertyId(0x65), array_value(VT_R8, 0));
    table.adopt(DrawingPropertyId(0x66), array_value(VT_VARIANT, 0));
    table.adopt(DrawingPropertyId(0x68), text_value(""));
    table.adopt(DrawingPropertyId(0x69), text_value(""));
    table.adopt(DrawingPropertyId(0x6A), text_value(""));
    table.adopt(DrawingPropertyId(0x6B), array_value(VT_I4, 0));
    table.adopt(DrawingPropertyId(0x6C), i4_value(0));
    table.adopt(DrawingPropertyId(0x70), i4_value(0));
    // The list is built from the pages passed in, so later property changes do not alter it.
    table.adopt(DrawingPropertyId(0x71), page_list(pages));
    table.adopt(DrawingPropertyId(0x72), i4_value(0));
}

} // namespace

// Host objects are held by pointer so that their addresses stay the same while the vector grows.
// The page list must not change after construction, since content objects give out pointers into
// it.
struct DrawingDocument::Private {
    std::vector<DrawingPage> pages;
    std::unique_ptr<HostObject> documentObject;
    std::vector<std::unique_ptr<HostObject>> pageObjects;
};

DrawingDocument::DrawingDocument(std::vector<DrawingPage> pages, const std::string &name)
    : d_(new Private) {
    // The pages move in first because the defaults below are read from the stored list; the
    // parameter must not be used after this.
    d_->pages = std::move(pages);
    // Each host object keeps a reference to this document, so the document has to stay at its
    // address.
    d_->documentObject = std::make_unique<HostObject>(*this, -1);
    set_defaults(d_->documentObject->properties, name, d_->pages);
    for (int i = 0; i < int(d_->pages.size()); ++i) {
        // A page's object gets a list of that page alone, so its single entry is numbered 1
        // whatever the page's place, while its name carries the real number, such as "Page 3".
        d_->pageObjects.push_back(std::make_unique<HostObject>(*this, i));
        set_defaults(d_->pageObjects.back()->properties, "Page " + std::to_string(i + 1),
                     {d_->pages[size_t(i)]});
    }
}

DrawingDocument::~DrawingDocument() = default;

int DrawingDocument::pageCount() const {
    return int(d_->pages.size());
}

const DrawingPage &DrawingDocument::page(int index) const {
    // An index out of range throws std::out_of_range; a negative one becomes a huge size_t and
    // throws too.
    return d_->pages.at(size_t(index));
}

// The document keeps ownership of the object it returns, and pageObject does the same.
IDrawingObject *DrawingDocument::object() {
    return d_->documentObject.get();
}

IDrawingObject *DrawingDocument::pageObject(int index) {
    return d_->pageObjects.at(size_t(index)).get();
}

void DrawingDocument::setProperty(const GUID &property, const VARIANT &value, int page) {
    // A negative page selects the document's own table. Tables are separate, so a value set there
    // does not reach the pages.
    HostObject &object = page < 0 ? *d_->documentObject : *d_->pageObjects.at(size_t(page));
    object.properties.set(property, value);
}

} // namespace tvx::hosts
