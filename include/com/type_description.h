// A type library as plain data. A server module describes its enumerations, interfaces and
// classes once, with a call thunk per function, and registers the description as its TYPELIB
// resource 1 (type "TYPELIB", data = the TvxTypeLibrary, size = its sizeof); LoadTypeLib reads it.
//
//   const TvxTypeParam kLoadParams[] = {{"SettingName", VT_BSTR, PARAMFLAG_FIN},
//                                       {"Result", VT_BOOL, PARAMFLAG_FOUT}};
//   const TvxTypeFunction kFunctions[] = {
//       {"Load", 0x60020001, INVOKE_FUNC, kLoadParams, 2,
//        tvx::com::invoke_target<&ISettings::Load>()},
//       ...};
// An interface's functions stand in its vtable order; a property's put and get are two
// functions under one member id.
#pragma once

#include <cstring>
#include <type_traits>
#include <utility>

#include "com/oaidl.h"

#define TVX_TYPELIB_MAGIC 0x4C425954u // "TYBL"

// One parameter. [out] parameters (PARAMFLAG_FOUT, with PARAMFLAG_FRETVAL for the last one
// that a dispatch caller receives as the result) take a pointer to their type.
struct TvxTypeParam {
    const char *name;     // null: unnamed
    VARTYPE type;         // VT_I2, VT_I4, VT_R4, VT_R8, VT_BOOL, VT_BSTR, VT_UNKNOWN, VT_DISPATCH,
                          // VT_VARIANT, VT_I8, VT_UI1, VT_INT, VT_UINT, VT_UI4, or VT_USERDEFINED
    USHORT flags;         // PARAMFLAG_FIN, PARAMFLAG_FOUT, PARAMFLAG_FRETVAL; 0 means [in]
    const char *typeName; // VT_USERDEFINED: an enumeration of the same library (a VT_I4 value;
                          // its C++ type wants a fixed underlying type, `enum E : LONG`, as a
                          // caller may pass any value)
};

// Calls one function of an interface on `instance` (the interface pointer). `args` hold the
// parameters in declaration order: [in] ones as VARIANTs of their type, [out] ones VT_BYREF.
typedef HRESULT (*TvxInvokeThunk)(void *instance, VARIANT *args);

struct TvxInvokeTarget {
    TvxInvokeThunk call;
    UINT arity;             // the C++ function's parameter count
    const BYTE *paramSizes; // sizeof of each C++ parameter, checked against the description
};

struct TvxTypeFunction {
    const char *name;
    MEMBERID id; // a property's put and get share one
    INVOKEKIND kind;
    const TvxTypeParam *params;
    UINT paramCount;
    TvxInvokeTarget target;
    const char *helpString; // may be null
};

struct TvxTypeEnumValue {
    const char *name;
    LONG value;
};

struct TvxTypeEnum {
    const char *name;
    const GUID *guid; // may be null
    const TvxTypeEnumValue *values;
    UINT valueCount;
    const char *helpString;
};

// An interface whose functions stand in slot order after IDispatch's (dual interfaces) or
// IUnknown's.
struct TvxTypeInterface {
    const char *name;
    const IID *iid;
    WORD flags; // TYPEFLAG_FDUAL, TYPEFLAG_FOLEAUTOMATION, ...
    const TvxTypeFunction *functions;
    UINT functionCount;
    const char *helpString;
};

struct TvxTypeCoclass {
    const char *name;
    const CLSID *clsid;
    WORD flags;                    // TYPEFLAG_FCANCREATE, ...
    const char *const *interfaces; // names of interfaces of the library, the default first
    UINT interfaceCount;
    const char *helpString;
};

struct TvxTypeLibrary {
    DWORD magic; // TVX_TYPELIB_MAGIC
    const char *name;
    const GUID *libid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid; // the library's locale attribute, 0 when it names none
    const char *helpString;
    const TvxTypeEnum *enums;
    UINT enumCount;
    const TvxTypeInterface *interfaces;
    UINT interfaceCount;
    const TvxTypeCoclass *coclasses;
    UINT coclassCount;
};

namespace tvx::com {

// A parameter's C++ value from its VARIANT: the VARIANT itself for a VARIANT parameter, else the
// leading bytes of the value union (a number, a BSTR, an interface or an [out] pointer).
template <typename T> T invoke_argument(VARIANT &value) {
    if constexpr (std::is_same_v<T, VARIANT>) {
        return value;
    } else {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(value.llVal),
                      "a parameter travels in a VARIANT's value");
        T v;
        std::memcpy(&v, &value.llVal, sizeof v);
        return v;
    }
}

template <auto Method> struct InvokeThunk;

template <typename Interface, typename... Params,
          HRESULT (STDMETHODCALLTYPE Interface::*Method)(Params...)>
struct InvokeThunk<Method> {
    static HRESULT call(void *instance, VARIANT *args) {
        return call_with(static_cast<Interface *>(instance), args,
                         std::index_sequence_for<Params...>{});
    }
    template <size_t... N>
    static HRESULT call_with(Interface *object, VARIANT *args, std::index_sequence<N...>) {
        return (object->*Method)(invoke_argument<Params>(args[N])...);
    }
    static constexpr BYTE sizes[sizeof...(Params) + 1] = {BYTE(sizeof(Params))..., 0};
};

// The thunk and signature of an interface's member function, for a TvxTypeFunction.
template <auto Method> constexpr TvxInvokeTarget invoke_target() {
    using Thunk = InvokeThunk<Method>;
    return {&Thunk::call, UINT(sizeof(Thunk::sizes) - 1), Thunk::sizes};
}

} // namespace tvx::com
