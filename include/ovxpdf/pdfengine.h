// The PDF engine (library ovxpdf) and the PDF settings dialog (library ovxpdfui): their class
// ids, their interfaces in slot order (slots 3 to 6 of the dual interfaces are IDispatch's) and
// the four callbacks through which the engine reports to its caller while it publishes.
#pragma once

#include <cstdint>

#include "com/oaidl.h"
#include "com/unknwn.h"
#include "ovxpdf/pdfsettings.h"
#include "win32/types.h"

// {A2524E67-50C1-11D3-8EA3-0090271BECDD}
inline constexpr CLSID CLSID_PDFEngine = {
    0xA2524E67, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
// {A2524E68-50C1-11D3-8EA3-0090271BECDD}
inline constexpr IID IID_IPDFEngine = {
    0xA2524E68, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
// {A2524E6B-50C1-11D3-8EA3-0090271BECDD}
inline constexpr CLSID CLSID_PDFSettingsDialog = {
    0xA2524E6B, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
// {A2524E6A-50C1-11D3-8EA3-0090271BECDD}
inline constexpr IID IID_IPDFSettingsDialog = {
    0xA2524E6A, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};

// ---- the callbacks: `context` is what SetCallbackContext gave, `object` the host document
// whose pages are being published.
// Start (flag 1, a = page count) and end (flag 0) of a run.
typedef void(WINAPI *PFN_PDF_ENGINE_EVENT)(void *context, void *object, int a, int b, int16_t flag);
// Before each page: (its 1-based number in its document, the page count, 0, 0, 0).
typedef int(WINAPI *PFN_PDF_ENGINE_EVENT2)(void *context, void *object, int a, int b, int c, int d,
                                           int e);
// The object count of a page of the document, by its 1-based number.
typedef int(WINAPI *PFN_PDF_PAGE_OBJECT_COUNT)(void *context, void *object, int pageNumber,
                                               int reserved);
// After each page, with the percentage done; a nonzero answer cancels the run.
typedef int(WINAPI *PFN_PDF_REPORT_PROGRESS)(void *context, int percent);

// One page description: what to publish (a host document or one of its pages) and its values.
struct IPDFEnginePage : IUnknown {
    // The host object (a document or a page) whose content the page publishes.
    STDMETHOD(SetSource)(void *hostObject) = 0;               // 3
    STDMETHOD(SetPageValue)(LONG value) = 0;                  // 4
    STDMETHOD(SetElementCount)(LONG count) = 0;               // 5
    STDMETHOD(SetBase)(LONG base) = 0;                        // 6
    STDMETHOD(SetPairs)(LONG count, const LONG *pairs) = 0;   // 7: `count` pairs
    STDMETHOD(SetReals)(LONG count, const double *reals) = 0; // 8
    STDMETHOD(SetRangeCount)(LONG count) = 0;                 // 9
    STDMETHOD(SetRange)(LONG count, const LONG *values) = 0;  // 10
    STDMETHOD(SetRangeFlag)(LONG flag) = 0;                   // 11

protected:
    ~IPDFEnginePage() = default;
};

struct IPDFEngine : IDispatch {
    STDMETHOD(InitializeEngine)() = 0;                                             // 7
    STDMETHOD(SetApplicationValue)(LONG value) = 0;                                // 8
    STDMETHOD(Reserved9)() = 0;                                                    // 9
    STDMETHOD(SetEventCallback)(PFN_PDF_ENGINE_EVENT callback) = 0;                // 10
    STDMETHOD(SetEvent2Callback)(PFN_PDF_ENGINE_EVENT2 callback) = 0;              // 11
    STDMETHOD(SetPageObjectCountCallback)(PFN_PDF_PAGE_OBJECT_COUNT callback) = 0; // 12
    STDMETHOD(SetProgressCallback)(PFN_PDF_REPORT_PROGRESS callback) = 0;          // 13
    // A block of CoTaskMemAlloc (five 32-bit words) that the engine keeps and frees.
    STDMETHOD(SetHostBlock)(void *block) = 0; // 14
    // The value of the application's window property: a pointer to a host object.
    STDMETHOD(SetWindowObject)(LONG_PTR value) = 0;   // 15
    STDMETHOD(SetCallbackContext)(void *context) = 0; // 16
    STDMETHOD(Reserved17)() = 0;                      // 17
    STDMETHOD(SetDocumentName)(BSTR name) = 0;        // 18
    STDMETHOD(Reserved19)() = 0;                      // 19
    STDMETHOD(SetText)(BSTR text) = 0;                // 20
    STDMETHOD(CreatePage)(IPDFEnginePage **out) = 0;  // 21
    STDMETHOD(GetSettings)(IPDFSettings **out) = 0;   // 22
    // Writes every page described so far to the settings' output file: S_OK, E_ABORT when the
    // progress callback cancelled, E_FAIL when the file could not be made. The output file is
    // replaced only by a complete PDF.
    STDMETHOD(Publish)() = 0; // 23

protected:
    ~IPDFEngine() = default;
};

struct IPDFSettingsDialog : IDispatch {
    STDMETHOD(SetDocument)(void *document) = 0;                          // 7
    STDMETHOD(SetApplicationValue)(LONG value) = 0;                      // 8
    STDMETHOD(SetMode)(LONG mode) = 0;                                   // 9
    STDMETHOD(SetWindowObject)(LONG_PTR value) = 0;                      // 10
    STDMETHOD(SetDocumentValue)(LONG value) = 0;                         // 11
    STDMETHOD(SetPageValue)(LONG value) = 0;                             // 12
    STDMETHOD(SetElementCount)(LONG count) = 0;                          // 13
    STDMETHOD(SetBase)(LONG base) = 0;                                   // 14
    STDMETHOD(SetRangeFlag)(LONG flag) = 0;                              // 15
    STDMETHOD(SetRange)(const LONG *pair) = 0;                           // 16: two values
    STDMETHOD(SetPageList)(LONG count, BSTR *names, void **objects) = 0; // 17
    // The pages chosen from the slot-17 list: a CoTaskMemAlloc block of object pointers that
    // the caller frees.
    STDMETHOD(GetSelectedPages)(LONG *count, void ***pages) = 0; // 18
    STDMETHOD(ShowPublishDialog)(int *cancelled) = 0;            // 19
    STDMETHOD(ShowSettingsDialog)(int *cancelled) = 0;           // 20
    STDMETHOD(SetDocumentName)(BSTR name) = 0;                   // 21
    STDMETHOD(GetSettings)(IPDFSettings **out) = 0;              // 22

protected:
    ~IPDFSettingsDialog() = default;
};
