// Reads the type library description a module registered: checks every pointer, count, name,
// type and call signature before anything is used, copies it into a LibraryData, and builds the
// records that the type information interfaces hand out.
#include <cstring>
#include <map>
#include <optional>

#include "com_internal.h"
#include "tvxplat/resources.h"
#include "type_library.h"

namespace tvx::com {
namespace {

// Limits of a description: a real library stays far below them.
constexpr UINT kMaxTypes = 1024;
constexpr UINT kMaxMembers = 4096;
constexpr UINT kMaxParams = 32;
constexpr size_t kMaxNameLength = 1024;
// Vtable slots before an interface's own functions.
constexpr UINT kDispatchSlots = 7;
constexpr UINT kUnknownSlots = 3;
// Enumeration constants are numbered from here, as the platform numbers them.
constexpr MEMBERID kFirstConstantId = 0x40000000;

// The size of a parameter's value as the C++ function receives it; 0 for a type a description
// may not use.
size_t param_value_size(VARTYPE type) {
    switch (type) {
    case VT_UI1:
    case VT_I2:
    case VT_BOOL:
    case VT_I4:
    case VT_INT:
    case VT_UINT:
    case VT_UI4:
    case VT_R4:
    case VT_R8:
    case VT_I8:
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
    case VT_VARIANT:
        return value_size(type);
    case VT_USERDEFINED: // an enumeration
        return value_size(VT_I4);
    default:
        return 0;
    }
}

class Reader {
public:
    explicit Reader(HMODULE module) : module_(module) {}

    std::unique_ptr<LibraryData> read(const TvxTypeLibrary &d) {
        auto library = std::make_unique<LibraryData>();
        auto name = text(d.name, false);
        auto help = text(d.helpString, true);
        const GUID *libid = object(d.libid);
        if (!name || !help || !libid || d.enumCount > kMaxTypes || d.interfaceCount > kMaxTypes ||
            d.coclassCount > kMaxTypes || !array(d.enums, d.enumCount) ||
            !array(d.interfaces, d.interfaceCount) || !array(d.coclasses, d.coclassCount))
            return nullptr;
        library->name = *name;
        library->help = *help;
        library->attributes = {*libid, d.lcid, SYS_WIN32, d.majorVersion, d.minorVersion, 0};
        library->types.resize(d.enumCount + d.interfaceCount + d.coclassCount);
        auto &types = library->types;
        UINT at = 0;
        for (UINT i = 0; i < d.enumCount; ++i, ++at)
            if (!read_enum(d.enums[i], types[at], at))
                return nullptr;
        for (UINT i = 0; i < d.interfaceCount; ++i, ++at)
            if (!read_interface(d.interfaces[i], types[at], at))
                return nullptr;
        for (UINT i = 0; i < d.coclassCount; ++i, ++at)
            if (!read_coclass(d.coclasses[i], types[at]))
                return nullptr;
        for (auto &type : types)
            describe(type, library->attributes);
        return library;
    }

private:
    bool in_module(const void *p, size_t bytes) const {
        if (!p || TvxModuleFromAddress(p) != module_)
            return false;
        return bytes <= 1 ||
               TvxModuleFromAddress(static_cast<const char *>(p) + bytes - 1) == module_;
    }

    template <typename T> const T *object(const T *p) const {
        return in_module(p, sizeof(T)) ? p : nullptr;
    }

    template <typename T> bool array(const T *p, UINT count) const {
        return count == 0 || in_module(p, sizeof(T) * count);
    }

    // A string of the module (null allowed where `optional`, read as empty).
    std::optional<std::string> text(const char *s, bool optional) const {
        if (!s)
            return optional ? std::optional<std::string>(std::string()) : std::nullopt;
        if (!in_module(s, 1))
            return std::nullopt;
        size_t length = strnlen(s, kMaxNameLength + 1);
        if (length > kMaxNameLength || !in_module(s, length + 1) || (!optional && length == 0))
            return std::nullopt;
        return std::string(s, length);
    }

    bool read_enum(const TvxTypeEnum &e, TypeData &type, UINT index) {
        auto name = text(e.name, false);
        auto help = text(e.helpString, true);
        if (!name || !help || e.valueCount > kMaxMembers || !array(e.values, e.valueCount))
            return false;
        if (e.guid && !object(e.guid))
            return false;
        type.name = *name;
        type.help = *help;
        type.attributes.typekind = TKIND_ENUM;
        type.attributes.guid = e.guid ? *e.guid : GUID_NULL;
        for (UINT i = 0; i < e.valueCount; ++i) {
            auto valueName = text(e.values[i].name, false);
            if (!valueName)
                return false;
            type.values.push_back({*valueName, e.values[i].value});
        }
        enums_[type.name] = index;
        return true;
    }

    bool read_param(const TvxTypeParam &p, BYTE cppSize, ParamData &param) {
        auto name = text(p.name, true);
        USHORT flags = p.flags ? p.flags : USHORT(PARAMFLAG_FIN);
        if (!name || (flags & ~(PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FRETVAL)) ||
            ((flags & PARAMFLAG_FRETVAL) && !(flags & PARAMFLAG_FOUT)) || !param_value_size(p.type))
            return false;
        param = {*name, p.type, flags, 0};
        if (p.type == VT_USERDEFINED) {
            auto typeName = text(p.typeName, false);
            if (!typeName || !enums_.count(*typeName))
                return false;
            param.enumType = enums_[*typeName];
        }
        size_t expected = param.is_out() ? sizeof(void *) : param_value_size(p.type);
        return cppSize == expected;
    }

    bool read_function(const TvxTypeFunction &f, FunctionData &function) {
        auto name = text(f.name, false);
        auto help = text(f.helpString, true);
        const TvxInvokeTarget &target = f.target;
        if (!name || !help || f.paramCount > kMaxParams || !array(f.params, f.paramCount) ||
            !in_module(reinterpret_cast<const void *>(target.call), 1) ||
            target.arity != f.paramCount || !array(target.paramSizes, target.arity))
            return false;
        if (f.kind != INVOKE_FUNC && f.kind != INVOKE_PROPERTYGET && f.kind != INVOKE_PROPERTYPUT &&
            f.kind != INVOKE_PROPERTYPUTREF)
            return false;
        function.name = *name;
        function.help = *help;
        function.id = f.id;
        function.kind = f.kind;
        function.call = target.call;
        function.params.resize(f.paramCount);
        for (UINT i = 0; i < f.paramCount; ++i) {
            if (!read_param(f.params[i], target.paramSizes[i], function.params[i]))
                return false;
            // Only the last parameter may be the return value.
            if (function.params[i].is_retval() && i + 1 != f.paramCount)
                return false;
        }
        bool put = f.kind == INVOKE_PROPERTYPUT || f.kind == INVOKE_PROPERTYPUTREF;
        return !put || (!function.params.empty() && !function.params.back().is_out());
    }

    bool read_interface(const TvxTypeInterface &i, TypeData &type, UINT index) {
        auto name = text(i.name, false);
        auto help = text(i.helpString, true);
        const IID *iid = object(i.iid);
        if (!name || !help || !iid || i.functionCount > kMaxMembers ||
            !array(i.functions, i.functionCount))
            return false;
        type.name = *name;
        type.help = *help;
        bool dual = i.flags & TYPEFLAG_FDUAL;
        type.attributes.typekind = dual ? TKIND_DISPATCH : TKIND_INTERFACE;
        type.attributes.guid = *iid;
        type.attributes.wTypeFlags = WORD(i.flags | (dual ? TYPEFLAG_FDISPATCHABLE : 0));
        type.functions.resize(i.functionCount);
        for (UINT f = 0; f < i.functionCount; ++f)
            if (!read_function(i.functions[f], type.functions[f]))
                return false;
        interfaces_[type.name] = index;
        return true;
    }

    bool read_coclass(const TvxTypeCoclass &c, TypeData &type) {
        auto name = text(c.name, false);
        auto help = text(c.helpString, true);
        const CLSID *clsid = object(c.clsid);
        if (!name || !help || !clsid || c.interfaceCount > kMaxMembers ||
            !array(c.interfaces, c.interfaceCount))
            return false;
        type.name = *name;
        type.help = *help;
        type.attributes.typekind = TKIND_COCLASS;
        type.attributes.guid = *clsid;
        type.attributes.wTypeFlags = c.flags;
        for (UINT i = 0; i < c.interfaceCount; ++i) {
            auto interfaceName = text(c.interfaces[i], false);
            if (!interfaceName || !interfaces_.count(*interfaceName))
                return false;
            type.implemented.push_back(interfaces_[*interfaceName]);
        }
        return true;
    }

    // The records handed out, pointing into the finished data.
    static void describe(TypeData &type, const TLIBATTR &library) {
        TYPEATTR &a = type.attributes;
        a.lcid = library.lcid;
        a.memidConstructor = a.memidDestructor = MEMBERID_NIL;
        a.cbSizeInstance = a.typekind == TKIND_ENUM ? sizeof(LONG) : sizeof(void *);
        a.cFuncs = WORD(type.functions.size());
        a.cVars = WORD(type.values.size());
        a.cImplTypes = WORD(type.implemented.size());
        a.cbAlignment = sizeof(void *);
        a.wMajorVerNum = library.wMajorVerNum;
        a.wMinorVerNum = library.wMinorVerNum;
        UINT firstSlot = a.typekind == TKIND_DISPATCH ? kDispatchSlots : kUnknownSlots;
        if (a.typekind == TKIND_DISPATCH || a.typekind == TKIND_INTERFACE)
            a.cbSizeVft = WORD((firstSlot + type.functions.size()) * sizeof(void *));
        for (size_t f = 0; f < type.functions.size(); ++f)
            describe_function(type.functions[f], SHORT((firstSlot + f) * sizeof(void *)));
        for (size_t v = 0; v < type.values.size(); ++v) {
            EnumValueData &value = type.values[v];
            value.constant.vt = VT_I4;
            value.constant.lVal = value.value;
            value.description.memid = MEMBERID(kFirstConstantId + v);
            value.description.lpvarValue = &value.constant;
            value.description.elemdescVar.tdesc.vt = VT_I4;
            value.description.varkind = VAR_CONST;
        }
    }

    static void describe_function(FunctionData &function, SHORT slotOffset) {
        function.elements.resize(function.params.size());
        for (size_t p = 0; p < function.params.size(); ++p) {
            ParamData &param = function.params[p];
            TYPEDESC value{};
            value.vt = param.type;
            if (param.type == VT_USERDEFINED)
                value.hreftype = param.enumType;
            ELEMDESC &element = function.elements[p];
            element.tdesc = value;
            if (param.is_out()) {
                param.pointee = value;
                element.tdesc = {};
                element.tdesc.lptdesc = &param.pointee;
                element.tdesc.vt = VT_PTR;
            }
            element.paramdesc.wParamFlags = param.flags;
        }
        FUNCDESC &d = function.description;
        d.memid = function.id;
        d.lprgelemdescParam = function.elements.empty() ? nullptr : function.elements.data();
        d.funckind = FUNC_PUREVIRTUAL;
        d.invkind = function.kind;
        d.callconv = CC_STDCALL;
        d.cParams = SHORT(function.params.size());
        d.oVft = slotOffset;
        d.elemdescFunc.tdesc.vt = VT_HRESULT;
    }

    HMODULE module_;
    std::map<std::string, UINT> enums_;
    std::map<std::string, UINT> interfaces_;
};

} // namespace

HRESULT read_description(HMODULE module, const void *data, size_t size,
                         std::unique_ptr<LibraryData> &library) {
    auto *d = static_cast<const TvxTypeLibrary *>(data);
    // The description must be the module's own data, not bytes of a resource file.
    if (size != sizeof(TvxTypeLibrary) || TvxModuleFromAddress(data) != module ||
        d->magic != TVX_TYPELIB_MAGIC)
        return TYPE_E_UNSUPFORMAT;
    library = Reader(module).read(*d);
    return library ? S_OK : TYPE_E_UNSUPFORMAT;
}

} // namespace tvx::com
