// A type library in memory: what LoadTypeLib read from a module's description, with the
// records (TYPEATTR, FUNCDESC, VARDESC, TLIBATTR) the type information interfaces hand out.
// Built once and never changed, so the records' pointers into it stay valid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/oleauto.h"
#include "com/type_description.h"

namespace tvx::com {

struct ParamData {
    std::string name; // empty: unnamed
    VARTYPE type;     // VT_USERDEFINED for an enumeration
    USHORT flags;
    HREFTYPE enumType;  // VT_USERDEFINED: the enumeration's type index
    TYPEDESC pointee{}; // [out]: what the VT_PTR of its description points to

    bool is_out() const { return flags & PARAMFLAG_FOUT; }
    bool is_retval() const { return flags & PARAMFLAG_FRETVAL; }
    // The VARIANT type the value travels as: an enumeration as VT_I4.
    VARTYPE value_type() const { return type == VT_USERDEFINED ? VARTYPE(VT_I4) : type; }
};

struct FunctionData {
    std::string name;
    MEMBERID id;
    INVOKEKIND kind;
    std::vector<ParamData> params;
    TvxInvokeThunk call;
    std::string help;
    std::vector<ELEMDESC> elements;
    FUNCDESC description{};
};

struct EnumValueData {
    std::string name;
    LONG value;
    VARIANT constant{};
    VARDESC description{};
};

struct TypeData {
    std::string name;
    std::string help;
    TYPEATTR attributes{};
    std::vector<FunctionData> functions; // interfaces
    std::vector<EnumValueData> values;   // enumerations
    std::vector<HREFTYPE> implemented;   // coclasses: their interfaces' type indices
};

struct LibraryData {
    std::string name;
    std::string help;
    TLIBATTR attributes{};
    std::vector<TypeData> types; // enumerations, then interfaces, then coclasses
};

// Reads and checks the description a module registered; every pointer of it must lie in
// `module`. TYPE_E_UNSUPFORMAT for a damaged one.
HRESULT read_description(HMODULE module, const void *data, size_t size,
                         std::unique_ptr<LibraryData> &library);

// A new ITypeLib over read data.
HRESULT make_type_library(std::unique_ptr<LibraryData> data, ITypeLib **library);

// The members of one type (ITypeInfo's GetIDsOfNames and Invoke).
HRESULT ids_of_names(const TypeData &type, LPOLESTR *names, UINT count, MEMBERID *ids);
HRESULT invoke_member(const TypeData &type, void *instance, MEMBERID id, WORD flags,
                      DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                      UINT *argumentError);

// Whether two names are equal ignoring case (code page 1252 folding).
bool same_name(const std::string &name, LPCOLESTR wide);

} // namespace tvx::com
