// The stand-in drawing host's documents: each holds pages (size, text, shapes, an image) and
// hands out host objects for itself and for each page. Those objects answer the document slots
// the components call (Notify, GetPropertyID, GetPropertyValue) and give their content to the
// PDF engine through IID_IDrawingContent. Host objects are not counted: they live as long as
// their document. Internal to the platform layer, its tests, the benchmarks and the demo.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/oaidl.h"
#include "hosts/drawing_content.h"
#include "win32/types.h"

// A document or a page, as components see it, in slot order.
class IDrawingObject {
public:
    virtual HRESULT QueryInterface(REFIID id, void **out) = 0;           // 0
    virtual HRESULT Notify(int code, VARIANT *argument) = 0;             // 1
    virtual HRESULT Reserved2() = 0;                                     // 2
    virtual HRESULT Reserved3() = 0;                                     // 3
    virtual HRESULT Reserved4() = 0;                                     // 4
    virtual HRESULT Reserved5() = 0;                                     // 5
    virtual HRESULT Reserved6() = 0;                                     // 6
    virtual HRESULT GetPropertyID(GUID *property, LONG_PTR *out) = 0;    // 7
    virtual HRESULT Reserved8() = 0;                                     // 8
    virtual HRESULT GetPropertyValue(LONG_PTR handle, VARIANT *out) = 0; // 9

protected:
    ~IDrawingObject() = default;
};

namespace tvx::hosts {

class TVX_EXPORT_CLASS DrawingDocument {
public:
    explicit DrawingDocument(std::vector<DrawingPage> pages = {});
    ~DrawingDocument();
    DrawingDocument(const DrawingDocument &) = delete;
    DrawingDocument &operator=(const DrawingDocument &) = delete;

    int pageCount() const;
    const DrawingPage &page(int index) const;
    // The host objects of the document and of page `index` (0-based).
    IDrawingObject *object();
    IDrawingObject *pageObject(int index);
    // The notifications the document's objects were sent, as "Notify(code, type)".
    const std::vector<std::string> &notifications() const;
    // The value a property reads as, for the document and every page (a copy is kept).
    void setProperty(const GUID &property, const VARIANT &value);

    // The document's own state, for its host objects.
    struct Private;
    Private &internals() const { return *d_; }

private:
    std::unique_ptr<Private> d_;
};

// The host's set-up of the PDF servers: each class id's HKCR\CLSID key names its module
// (an empty path registers nothing). False when a key cannot be written.
TVX_EXPORT_CLASS bool RegisterPdfServers(const std::string &engineModule,
                                         const std::string &dialogModule);

} // namespace tvx::hosts
