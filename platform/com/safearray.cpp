// SAFEARRAYs: a descriptor (behind a small header holding its element type) and a separate
// zero-filled data block, both of the run time. Element copies in and out follow the element
// type: BSTRs are duplicated, interfaces referenced, VARIANTs copied deep.
#include <cstddef>
#include <cstring>
#include <vector>

#include "com/oleauto.h"
#include "com_internal.h"

namespace tvx::com {
namespace {

constexpr DWORD kArrayMagic = 0x59524153; // "SARY"
constexpr USHORT kMaxLocks = 0xFFFF;
constexpr uint64_t kMaxDataBytes = 0x7FFFFFFF;

struct ArrayHeader {
    DWORD magic;
    VARTYPE type;
};

// Descriptor header and SAFEARRAY share one block: the header first, then the descriptor with
// as many bounds as it has dimensions.
constexpr size_t kDescriptorOffset =
    (sizeof(ArrayHeader) + alignof(SAFEARRAY) - 1) / alignof(SAFEARRAY) * alignof(SAFEARRAY);

ArrayHeader *header_of(SAFEARRAY *array) {
    return reinterpret_cast<ArrayHeader *>(reinterpret_cast<uint8_t *>(array) - kDescriptorOffset);
}

bool ours(SAFEARRAY *array) {
    return array && header_of(array)->magic == kArrayMagic;
}

SAFEARRAYBOUND *bounds_of(SAFEARRAY *array) {
    return array->rgsabound; // cDims entries, the last dimension first
}

USHORT features_of(VARTYPE type) {
    USHORT kind = type == VT_BSTR       ? FADF_BSTR
                  : type == VT_UNKNOWN  ? FADF_UNKNOWN
                  : type == VT_DISPATCH ? FADF_DISPATCH
                  : type == VT_VARIANT  ? FADF_VARIANT
                                        : 0;
    return USHORT(FADF_HAVEVARTYPE | kind);
}

uint64_t element_count(SAFEARRAY *array) {
    uint64_t count = 1;
    for (USHORT d = 0; d < array->cDims; ++d)
        count *= bounds_of(array)[d].cElements;
    return count;
}

uint8_t *element_at(SAFEARRAY *array, uint64_t index) {
    return static_cast<uint8_t *>(array->pvData) + index * array->cbElements;
}

// The element an index vector names (indices[0] for dimension 1, which varies fastest).
std::optional<uint64_t> element_index(SAFEARRAY *array, const LONG *indices) {
    uint64_t index = 0, stride = 1;
    for (USHORT d = 1; d <= array->cDims; ++d) {
        const SAFEARRAYBOUND &bound = bounds_of(array)[array->cDims - d];
        int64_t offset = int64_t(indices[d - 1]) - bound.lLbound;
        if (offset < 0 || uint64_t(offset) >= bound.cElements)
            return std::nullopt;
        index += uint64_t(offset) * stride;
        stride *= bound.cElements;
    }
    return index;
}

// Frees what one element owns and zeroes it.
void clear_element(VARTYPE type, uint8_t *element, size_t size) {
    if (type == VT_BSTR) {
        BSTR text;
        std::memcpy(&text, element, sizeof text);
        SysFreeString(text);
    } else if (type == VT_UNKNOWN || type == VT_DISPATCH) {
        IUnknown *object;
        std::memcpy(&object, element, sizeof object);
        if (object)
            object->Release();
    } else if (type == VT_VARIANT) {
        VariantClear(reinterpret_cast<VARIANT *>(element));
    }
    std::memset(element, 0, size);
}

// Copies a value into a cleared element, as SafeArrayPutElement takes it.
HRESULT copy_in(VARTYPE type, uint8_t *element, const void *value, size_t size) {
    if (type == VT_BSTR) {
        BSTR copy = nullptr;
        if (HRESULT result = copy_bstr(static_cast<BSTR>(const_cast<void *>(value)), &copy);
            FAILED(result))
            return result;
        std::memcpy(element, &copy, sizeof copy);
        return S_OK;
    }
    if (type == VT_UNKNOWN || type == VT_DISPATCH) {
        auto *object = static_cast<IUnknown *>(const_cast<void *>(value));
        if (object)
            object->AddRef();
        std::memcpy(element, &object, sizeof object);
        return S_OK;
    }
    if (type == VT_VARIANT) {
        auto *slot = reinterpret_cast<VARIANT *>(element);
        VariantInit(slot);
        return VariantCopy(slot, static_cast<const VARIANT *>(value));
    }
    std::memcpy(element, value, size);
    return S_OK;
}

// An element as SafeArrayPutElement takes it: the BSTR or interface pointer it holds, else its
// address.
const void *put_argument(VARTYPE type, const uint8_t *element) {
    if (type != VT_BSTR && type != VT_UNKNOWN && type != VT_DISPATCH)
        return element;
    const void *value;
    std::memcpy(&value, element, sizeof value);
    return value;
}

// Copies an element out into `value` (a BSTR, interface pointer, VARIANT or plain value).
HRESULT copy_out(VARTYPE type, const uint8_t *element, void *value, size_t size) {
    if (type == VT_BSTR) {
        BSTR text;
        std::memcpy(&text, element, sizeof text);
        return copy_bstr(text, static_cast<BSTR *>(value));
    }
    if (type == VT_VARIANT) {
        VariantInit(static_cast<VARIANT *>(value));
        return VariantCopy(static_cast<VARIANT *>(value),
                           reinterpret_cast<const VARIANT *>(element));
    }
    if (type == VT_UNKNOWN || type == VT_DISPATCH) {
        IUnknown *object;
        std::memcpy(&object, element, sizeof object);
        if (object)
            object->AddRef();
    }
    std::memcpy(value, element, size);
    return S_OK;
}

SAFEARRAY *create(VARTYPE type, UINT dims, const SAFEARRAYBOUND *bounds) {
    size_t size = value_size(type);
    if (!size || dims == 0 || dims > 0xFFFF || !bounds)
        return nullptr;
    uint64_t count = 1;
    for (UINT d = 0; d < dims; ++d) {
        count *= bounds[d].cElements;
        if (count * size > kMaxDataBytes)
            return nullptr;
    }
    size_t descriptorBytes =
        kDescriptorOffset + offsetof(SAFEARRAY, rgsabound) + dims * sizeof(SAFEARRAYBOUND);
    auto *block = static_cast<uint8_t *>(allocate(descriptorBytes));
    if (!block)
        return nullptr;
    void *data = allocate(size_t(count * size));
    if (!data) {
        release(block);
        return nullptr;
    }
    std::memset(block, 0, descriptorBytes);
    std::memset(data, 0, size_t(count * size));
    auto *header = reinterpret_cast<ArrayHeader *>(block);
    header->magic = kArrayMagic;
    header->type = type;
    auto *array = reinterpret_cast<SAFEARRAY *>(block + kDescriptorOffset);
    array->cDims = USHORT(dims);
    array->fFeatures = features_of(type);
    array->cbElements = ULONG(size);
    array->pvData = data;
    for (UINT d = 0; d < dims; ++d)
        bounds_of(array)[dims - 1 - d] = bounds[d];
    count_object(1);
    return array;
}

void destroy(SAFEARRAY *array) {
    ArrayHeader *header = header_of(array);
    uint64_t count = element_count(array);
    for (uint64_t i = 0; i < count; ++i)
        clear_element(header->type, element_at(array, i), array->cbElements);
    release(array->pvData);
    header->magic = 0;
    release(header);
    count_object(-1);
}

// The lower or upper bound of dimension `dim` (1 = the first).
HRESULT bound_of(SAFEARRAY *array, UINT dim, bool upper, LONG *bound) {
    if (!ours(array) || !bound)
        return E_INVALIDARG;
    if (dim == 0 || dim > array->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND &b = bounds_of(array)[array->cDims - dim];
    *bound = upper ? LONG(int64_t(b.lLbound) + int64_t(b.cElements) - 1) : b.lLbound;
    return S_OK;
}

// The element an index vector names, or the reason there is none.
HRESULT locate(SAFEARRAY *array, LONG *indices, uint8_t **element) {
    if (!ours(array) || !indices)
        return E_INVALIDARG;
    auto index = element_index(array, indices);
    if (!index)
        return DISP_E_BADINDEX;
    *element = element_at(array, *index);
    return S_OK;
}

} // namespace
} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT SAFEARRAY *WINAPI SafeArrayCreate(VARTYPE type, UINT dims, SAFEARRAYBOUND *bounds) {
    return create(type, dims, bounds);
}

TVX_EXPORT SAFEARRAY *WINAPI SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
    SAFEARRAYBOUND bound{count, lowerBound};
    return create(type, 1, &bound);
}

TVX_EXPORT HRESULT WINAPI SafeArrayDestroy(SAFEARRAY *array) {
    if (!array)
        return S_OK;
    if (!ours(array))
        return E_INVALIDARG;
    if (array->cLocks)
        return DISP_E_ARRAYISLOCKED;
    destroy(array);
    return S_OK;
}

TVX_EXPORT UINT WINAPI SafeArrayGetDim(SAFEARRAY *array) {
    return ours(array) ? array->cDims : 0;
}

TVX_EXPORT UINT WINAPI SafeArrayGetElemsize(SAFEARRAY *array) {
    return ours(array) ? array->cbElements : 0;
}

TVX_EXPORT HRESULT WINAPI SafeArrayGetVartype(SAFEARRAY *array, VARTYPE *type) {
    if (!ours(array) || !type)
        return E_INVALIDARG;
    *type = header_of(array)->type;
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI SafeArrayGetLBound(SAFEARRAY *array, UINT dim, LONG *bound) {
    return bound_of(array, dim, false, bound);
}

TVX_EXPORT HRESULT WINAPI SafeArrayGetUBound(SAFEARRAY *array, UINT dim, LONG *bound) {
    return bound_of(array, dim, true, bound);
}

TVX_EXPORT HRESULT WINAPI SafeArrayPtrOfIndex(SAFEARRAY *array, LONG *indices, void **element) {
    if (!element)
        return E_INVALIDARG;
    uint8_t *at = nullptr;
    HRESULT result = locate(array, indices, &at);
    *element = at;
    return result;
}

TVX_EXPORT HRESULT WINAPI SafeArrayGetElement(SAFEARRAY *array, LONG *indices, void *value) {
    uint8_t *element = nullptr;
    if (!value)
        return E_INVALIDARG;
    if (HRESULT result = locate(array, indices, &element); FAILED(result))
        return result;
    return copy_out(header_of(array)->type, element, value, array->cbElements);
}

TVX_EXPORT HRESULT WINAPI SafeArrayPutElement(SAFEARRAY *array, LONG *indices, void *value) {
    uint8_t *element = nullptr;
    if (HRESULT result = locate(array, indices, &element); FAILED(result))
        return result;
    VARTYPE type = header_of(array)->type;
    bool byPointer = type != VT_BSTR && type != VT_UNKNOWN && type != VT_DISPATCH;
    if (byPointer && !value)
        return E_INVALIDARG;
    // Copy first, so that a failed copy leaves the element as it was.
    std::vector<uint8_t> copy(array->cbElements);
    if (HRESULT result = copy_in(type, copy.data(), value, array->cbElements); FAILED(result))
        return result;
    clear_element(type, element, array->cbElements);
    std::memcpy(element, copy.data(), copy.size());
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI SafeArrayLock(SAFEARRAY *array) {
    if (!ours(array))
        return E_INVALIDARG;
    if (array->cLocks == kMaxLocks)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI SafeArrayUnlock(SAFEARRAY *array) {
    if (!ours(array))
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI SafeArrayAccessData(SAFEARRAY *array, void **data) {
    if (!data)
        return E_INVALIDARG;
    *data = nullptr;
    if (HRESULT result = SafeArrayLock(array); FAILED(result))
        return result;
    *data = array->pvData;
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI SafeArrayUnaccessData(SAFEARRAY *array) {
    return SafeArrayUnlock(array);
}

TVX_EXPORT HRESULT WINAPI SafeArrayCopy(SAFEARRAY *array, SAFEARRAY **copy) {
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!array)
        return S_OK;
    if (!ours(array))
        return E_INVALIDARG;
    std::vector<SAFEARRAYBOUND> bounds(array->cDims);
    for (USHORT d = 0; d < array->cDims; ++d)
        bounds[d] = bounds_of(array)[array->cDims - 1 - d];
    VARTYPE type = header_of(array)->type;
    SAFEARRAY *made = create(type, array->cDims, bounds.data());
    if (!made)
        return E_OUTOFMEMORY;
    uint64_t count = element_count(array);
    for (uint64_t i = 0; i < count; ++i) {
        const void *from = put_argument(type, element_at(array, i));
        if (HRESULT result = copy_in(type, element_at(made, i), from, array->cbElements);
            FAILED(result)) {
            destroy(made);
            return result;
        }
    }
    *copy = made;
    return S_OK;
}

} // extern "C"
