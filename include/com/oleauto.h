// Automation's functions: BSTR, VARIANT and SAFEARRAY handling, and type libraries read from the
// description a server module registers as its TYPELIB resource (com/type_description.h).
// liboleaut32.so in the module folder is this library, so "oleaut32.dll" loads it by name.
#pragma once

#include "com/oaidl.h"

extern "C" {

// ---- BSTR: UTF-16 text after a 32-bit prefix holding its length in bytes, always followed by a
// zero; a null BSTR is the empty string. Allocations fail (null) under TVX_FAULT_HEAP_ALLOC.

// A copy of a zero-terminated text; null for null.
TVX_EXPORT BSTR WINAPI SysAllocString(const OLECHAR *text);
// `length` characters copied from `text` (zeros included), or left zero when `text` is null.
TVX_EXPORT BSTR WINAPI SysAllocStringLen(const OLECHAR *text, UINT length);
// `length` bytes copied from `bytes` (left zero when null), zero-terminated.
TVX_EXPORT BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length);
TVX_EXPORT void WINAPI SysFreeString(BSTR text);
TVX_EXPORT UINT WINAPI SysStringLen(BSTR text);
TVX_EXPORT UINT WINAPI SysStringByteLen(BSTR text);

// ---- VARIANT

TVX_EXPORT void WINAPI VariantInit(VARIANTARG *value);
// Frees what the value owns (a BSTR, an interface reference, an array with its elements) and
// leaves it VT_EMPTY; a VT_BYREF value owns nothing. DISP_E_BADVARTYPE for an unknown type.
TVX_EXPORT HRESULT WINAPI VariantClear(VARIANTARG *value);
// Clears `to`, then makes it a deep copy of `from` (a new BSTR, an added reference, a copied
// array); a VT_BYREF value is copied as the reference it is.
TVX_EXPORT HRESULT WINAPI VariantCopy(VARIANTARG *to, const VARIANTARG *from);
// Converts between VT_EMPTY, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_I8,
// VT_UI8, VT_R4, VT_R8, VT_BOOL, VT_BSTR, VT_UNKNOWN and VT_DISPATCH; a VT_BYREF source is
// read through its reference. Reals become integers rounded half to even; numbers that do not
// fit give DISP_E_OVERFLOW; a Boolean is -1 or 0 as a number and "-1" or "0" as text ("True" or
// "False" with VARIANT_ALPHABOOL); text converts as numbers are written in locale 1033, and
// "True"/"False" in any case to Boolean. Every other pair gives DISP_E_TYPEMISMATCH, leaving
// `to` untouched. `to` may be `from`.
TVX_EXPORT HRESULT WINAPI VariantChangeType(VARIANTARG *to, const VARIANTARG *from, USHORT flags,
                                            VARTYPE type);
TVX_EXPORT HRESULT WINAPI VariantChangeTypeEx(VARIANTARG *to, const VARIANTARG *from, LCID lcid,
                                              USHORT flags, VARTYPE type);

// ---- SAFEARRAY: elements of one VARTYPE (fixed-size numbers, VT_BOOL, VT_BSTR, VT_UNKNOWN,
// VT_DISPATCH, VT_VARIANT), zero-filled when made; index vectors name dimension 1 first.
// Creation fails (null) under TVX_FAULT_HEAP_ALLOC.

TVX_EXPORT SAFEARRAY *WINAPI SafeArrayCreate(VARTYPE type, UINT dims, SAFEARRAYBOUND *bounds);
TVX_EXPORT SAFEARRAY *WINAPI SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
// Frees the array and what its elements own; DISP_E_ARRAYISLOCKED while it is locked.
TVX_EXPORT HRESULT WINAPI SafeArrayDestroy(SAFEARRAY *array);
TVX_EXPORT UINT WINAPI SafeArrayGetDim(SAFEARRAY *array);
TVX_EXPORT UINT WINAPI SafeArrayGetElemsize(SAFEARRAY *array);
TVX_EXPORT HRESULT WINAPI SafeArrayGetVartype(SAFEARRAY *array, VARTYPE *type);
// Bounds of dimension `dim` (1 = the first); DISP_E_BADINDEX for a dimension it lacks.
TVX_EXPORT HRESULT WINAPI SafeArrayGetLBound(SAFEARRAY *array, UINT dim, LONG *bound);
TVX_EXPORT HRESULT WINAPI SafeArrayGetUBound(SAFEARRAY *array, UINT dim, LONG *bound);
// Copies an element out: a new BSTR, an added reference or a VariantCopy for those types.
// DISP_E_BADINDEX for an index outside the bounds.
TVX_EXPORT HRESULT WINAPI SafeArrayGetElement(SAFEARRAY *array, LONG *indices, void *value);
// Copies a value in, freeing what the element held. `value` is the BSTR itself for VT_BSTR, the
// interface pointer for VT_UNKNOWN and VT_DISPATCH, else a pointer to the value.
TVX_EXPORT HRESULT WINAPI SafeArrayPutElement(SAFEARRAY *array, LONG *indices, void *value);
TVX_EXPORT HRESULT WINAPI SafeArrayPtrOfIndex(SAFEARRAY *array, LONG *indices, void **element);
TVX_EXPORT HRESULT WINAPI SafeArrayLock(SAFEARRAY *array);
TVX_EXPORT HRESULT WINAPI SafeArrayUnlock(SAFEARRAY *array);
// Locks the array and gives its elements; E_UNEXPECTED from the unaccess of an unlocked one.
TVX_EXPORT HRESULT WINAPI SafeArrayAccessData(SAFEARRAY *array, void **data);
TVX_EXPORT HRESULT WINAPI SafeArrayUnaccessData(SAFEARRAY *array);
// A deep copy; a null array copies as null.
TVX_EXPORT HRESULT WINAPI SafeArrayCopy(SAFEARRAY *array, SAFEARRAY **copy);

// ---- type libraries

// The type library a module registers as its TYPELIB resource 1 ("<path>\\<n>": resource n), read
// whole into memory.
// TYPE_E_CANTLOADLIBRARY when the path is not a module with one, TYPE_E_UNSUPFORMAT when its
// description is damaged.
TVX_EXPORT HRESULT WINAPI LoadTypeLib(LPCOLESTR path, ITypeLib **library);
// LoadTypeLib on the path registered under
// HKEY_CLASSES_ROOT\TypeLib\{libid}\<major.minor>\<lcid>\win32 (the lcid, its language, or 0);
// TYPE_E_LIBNOTREGISTERED when none is.
TVX_EXPORT HRESULT WINAPI LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                         ITypeLib **library);
// Writes HKEY_CLASSES_ROOT\TypeLib\{libid}\<major.minor> (default: the library's help string,
// else its name) with <lcid>\win32 = `path`, FLAGS and HELPDIR (`helpDir`, empty when null);
// the version and the lcid in hex, as the platform writes them. Every dual or
// automation-compatible interface gets Interface\{iid} with its name, the automation proxy and
// the library.
TVX_EXPORT HRESULT WINAPI RegisterTypeLib(ITypeLib *library, LPCOLESTR path, LPCOLESTR helpDir);
// Removes what RegisterTypeLib wrote for that version, lcid and system (the Interface keys of
// the registered file's interfaces that still name this library, then the version key, then the
// library key once it is empty). TYPE_E_REGISTRYACCESS, changing nothing, when that version,
// lcid or system is not registered.
TVX_EXPORT HRESULT WINAPI UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                            SYSKIND system);
}
