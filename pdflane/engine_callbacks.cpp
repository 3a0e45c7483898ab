// The engine's report functions: each builds its notification argument, sends it and lets go
// of it.
#include "pdflane/engine_callbacks.h"

#include <initializer_list>

#include "pdflane/host_properties.h"
#include "pdflane/pdf_component.h"

namespace pdflane {
namespace {

// Turns the engine's plain C calls into calls on the host's drawing objects. The three reporting
// functions pack their arguments into a VariantArray with fill and send it with notify, while
// GetPageObjectCount sends nothing and only reads a property. ReportProgress also reads a reply
// out of the array it sent, so that array must outlive the call. No state is kept between calls.
constexpr int kNotifyEvent = 0;
constexpr int kNotifyProgress = 2;
constexpr int kNotifyEvent2 = 4;
constexpr LONG kProgressAnswer = 2; // the element the host answers in

CComVariant i4(LONG value) {
    return CComVariant(value);
}

// Fills a new array with `values`; false when it cannot be made.
bool fill(VariantArray &array, std::initializer_list<CComVariant> values) {
    if (!array)
        return false;
    // Values go in by position, so the list must not be longer than the array: a fourth value for
    // VariantArray(3) would fail in put, and the callers then send nothing.
    LONG at = 0;
    for (const CComVariant &value : values)
        if (FAILED(array.put(at++, value)))
            return false;
    return true;
}

HRESULT notify(IDrawingObject *object, int code, const VariantArray &array) {
    // A plain VARIANT on purpose: it borrows the array and has no destructor. A CComVariant would
    // destroy the array on return, and the holder would then destroy it again.
    VARIANT argument = array.lend();
    return object->Notify(code, &argument);
}

} // namespace

void WINAPI OnEngineEvent(void *context, void *object, int a, int b, int16_t flag) {
    if (!object)
        return;
    VariantArray array(3);
    // BoolVariant keeps the flag's bits, so a flag of 1 reaches the host as 1, not as VARIANT_TRUE
    // (-1).
    if (fill(array, {i4(a), i4(b), BoolVariant(VARIANT_BOOL(flag))}))
        notify(static_cast<IDrawingObject *>(object), kNotifyEvent, array);
}

int WINAPI OnEngineEvent2(void *context, void *object, int a, int b, int c, int d, int e) {
    if (!context || !object)
        return 0;
    VariantArray array(5);
    if (fill(array, {i4(a), i4(b), i4(c), i4(d), i4(e)}))
        notify(static_cast<IDrawingObject *>(object), kNotifyEvent2, array);
    return 1;
}

int WINAPI GetPageObjectCount(void *context, void *object, int pageNumber, int reserved) {
    auto *document = static_cast<IDrawingObject *>(object);
    CComVariant list;
    if (!document || FAILED(ReadProperty(document, kPageListProperty, list)))
        return 0;
    auto entries = AsVariants(list);
    // With three entries, page 3 reads index 2 and page 4 gives 0. The test for less than 1 is
    // needed because page 0 would pass the size test and then index far out of range.
    if (!entries || pageNumber < 1 || size_t(pageNumber) > entries->size())
        return 0;
    return PageObjectCount((*entries)[size_t(pageNumber - 1)]).value_or(0);
}

int WINAPI ReportProgress(void *context, int percent) {
    auto *component = static_cast<WPDFComponent *>(context);
    if (!component || !component->host())
        return 0;
    void *active = nullptr;
    if (FAILED(component->host()->GetActiveDocument(&active)) || !active)
        return 0;
    CComVariant percentValue;
    percentValue.vt = VT_I2;
    percentValue.iVal = SHORT(percent);
    CComVariant empty(u"");
    VariantArray array(3);
    if (!fill(array, {percentValue, empty, BoolVariant(VARIANT_FALSE)}))
        return 0;
    if (FAILED(notify(static_cast<IDrawingObject *>(active), kNotifyProgress, array)))
        return 0;
    CComVariant answer;
    // The element started as VARIANT_FALSE, so a host that writes nothing yields 0, the same value
    // as a failure. A reply of another type also counts as 0.
    if (FAILED(array.get(kProgressAnswer, answer)) || answer.vt != VT_BOOL)
        return 0;
    return int(answer.boolVal); // VARIANT_BOOL is 16-bit: VARIANT_TRUE gives -1
}

} // namespace pdflane
