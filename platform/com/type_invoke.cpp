// Late binding through type information: names to member ids and parameter positions, and
// Invoke, which matches a dispatch call to a function, coerces its arguments, calls the
// function's thunk and hands back [out] values and the [out, retval] result.
#include <cstring>
#include <vector>

#include "com_internal.h"
#include "tvxplat/cp1252.h"
#include "type_library.h"

namespace tvx::com {
namespace {

constexpr UINT kNoArgument = UINT(-1);

const FunctionData *member_named(const TypeData &type, LPCOLESTR name) {
    for (const auto &f : type.functions)
        if (same_name(f.name, name))
            return &f;
    return nullptr;
}

// The 0-based position of a parameter among the functions that share a member id.
std::optional<MEMBERID> parameter_position(const TypeData &type, MEMBERID id, LPCOLESTR name) {
    for (const auto &f : type.functions) {
        if (f.id != id)
            continue;
        for (size_t p = 0; p < f.params.size(); ++p)
            if (!f.params[p].name.empty() && same_name(f.params[p].name, name))
                return MEMBERID(p);
    }
    return std::nullopt;
}

const FunctionData *function_for(const TypeData &type, MEMBERID id, WORD flags) {
    for (const auto &f : type.functions)
        if (f.id == id && (flags & f.kind))
            return &f;
    return nullptr;
}

// One call's arguments: per parameter the VARIANT the thunk receives and what it needs around
// it (a coerced copy to free, storage for an [out] value, the caller's VARIANT to write back).
class CallFrame {
public:
    explicit CallFrame(const FunctionData &function)
        : function_(function), args_(function.params.size()), storage_(function.params.size()),
          writeBack_(function.params.size(), nullptr) {
        for (auto &v : args_)
            VariantInit(&v);
        for (auto &v : storage_)
            VariantInit(&v);
    }
    ~CallFrame() {
        for (auto &v : storage_)
            VariantClear(&v);
    }
    CallFrame(const CallFrame &) = delete;
    CallFrame &operator=(const CallFrame &) = delete;

    // Binds parameter `p` to the caller's argument.
    HRESULT bind(size_t p, VARIANT &given) {
        const ParamData &param = function_.params[p];
        VARTYPE type = param.value_type();
        if (param.is_out()) {
            if (given.vt == (VT_BYREF | type)) {
                args_[p] = given; // the caller's own storage
                return S_OK;
            }
            if (given.vt != (VT_BYREF | VT_VARIANT) || !given.pvarVal)
                return DISP_E_TYPEMISMATCH;
            writeBack_[p] = given.pvarVal;
            point_at_storage(p, type);
            return S_OK;
        }
        if (type == VT_VARIANT) {
            args_[p] =
                given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal ? *given.pvarVal : given;
            return S_OK;
        }
        if (HRESULT result = VariantChangeType(&storage_[p], &given, 0, type); FAILED(result))
            return result;
        args_[p] = storage_[p];
        return S_OK;
    }

    // The [out, retval] parameter gets storage of its own.
    void bind_result(size_t p) { point_at_storage(p, function_.params[p].value_type()); }

    HRESULT call(void *instance) { return function_.call(instance, args_.data()); }

    // Moves [out] values into the caller's VARIANTs, and the result into `result`.
    void hand_back(VARIANT *result) {
        for (size_t p = 0; p < args_.size(); ++p) {
            if (!writeBack_[p] && !function_.params[p].is_retval())
                continue;
            VARIANT value = storage_[p];
            VariantInit(&storage_[p]);
            if (writeBack_[p]) {
                VariantClear(writeBack_[p]);
                *writeBack_[p] = value;
            } else if (result) {
                *result = value;
            } else {
                VariantClear(&value);
            }
        }
    }

private:
    void point_at_storage(size_t p, VARTYPE type) {
        VARIANT &slot = storage_[p];
        VariantInit(&slot);
        args_[p].vt = VARTYPE(VT_BYREF | type);
        if (type == VT_VARIANT) {
            args_[p].pvarVal = &slot;
            return;
        }
        slot.vt = type;
        args_[p].byref = &slot.llVal;
    }

    const FunctionData &function_;
    std::vector<VARIANT> args_;
    std::vector<VARIANT> storage_;
    std::vector<VARIANT *> writeBack_;
};

// Where each visible parameter's argument stands in rgvarg: named ones where the caller named
// them (a put's value as DISPID_PROPERTYPUT), the others in reverse order after them.
HRESULT argument_indices(const FunctionData &function, const DISPPARAMS &params, size_t visible,
                         std::vector<UINT> &indices, UINT *argumentError) {
    indices.assign(visible, kNoArgument);
    if (params.cArgs != visible)
        return DISP_E_BADPARAMCOUNT;
    if (params.cNamedArgs > params.cArgs || (params.cNamedArgs && !params.rgdispidNamedArgs) ||
        (params.cArgs && !params.rgvarg))
        return E_INVALIDARG;
    bool put = function.kind == INVOKE_PROPERTYPUT || function.kind == INVOKE_PROPERTYPUTREF;
    if (put && (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_PARAMNOTFOUND;
    for (UINT n = 0; n < params.cNamedArgs; ++n) {
        DISPID named = params.rgdispidNamedArgs[n];
        LONG position = put ? LONG(visible - 1) : named;
        if (position < 0 || size_t(position) >= visible ||
            indices[size_t(position)] != kNoArgument) {
            if (argumentError)
                *argumentError = n;
            return DISP_E_PARAMNOTFOUND;
        }
        indices[size_t(position)] = n;
    }
    UINT next = params.cArgs;
    for (size_t p = 0; p < visible; ++p)
        if (indices[p] == kNoArgument)
            indices[p] = --next;
    return S_OK;
}

} // namespace

bool same_name(const std::string &name, LPCOLESTR wide) {
    if (!wide)
        return false;
    size_t i = 0;
    for (; i < name.size(); ++i) {
        int b = wide[i] ? cp1252::from_unicode(wide[i]) : -1;
        if (b < 0 || cp1252::to_lower(uint8_t(b)) != cp1252::to_lower(uint8_t(name[i])))
            return false;
    }
    return wide[i] == 0;
}

HRESULT ids_of_names(const TypeData &type, LPOLESTR *names, UINT count, MEMBERID *ids) {
    if (!names || !ids)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (count == 0)
        return S_OK;
    std::optional<MEMBERID> member;
    if (const FunctionData *f = member_named(type, names[0]))
        member = f->id;
    for (const auto &v : type.values)
        if (!member && same_name(v.name, names[0]))
            member = v.description.memid;
    if (!member)
        return DISP_E_UNKNOWNNAME;
    ids[0] = *member;
    HRESULT result = S_OK;
    for (UINT i = 1; i < count; ++i) {
        auto position = parameter_position(type, *member, names[i]);
        if (position)
            ids[i] = *position;
        else
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT invoke_member(const TypeData &type, void *instance, MEMBERID id, WORD flags,
                      DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                      UINT *argumentError) {
    if (!instance || !params)
        return E_INVALIDARG;
    const FunctionData *function = function_for(type, id, flags);
    if (!function)
        return DISP_E_MEMBERNOTFOUND;
    size_t count = function->params.size();
    bool hasResult = count && function->params.back().is_retval();
    size_t visible = hasResult ? count - 1 : count;
    std::vector<UINT> indices;
    if (HRESULT r = argument_indices(*function, *params, visible, indices, argumentError);
        FAILED(r))
        return r;
    CallFrame frame(*function);
    for (size_t p = 0; p < visible; ++p) {
        if (HRESULT r = frame.bind(p, params->rgvarg[indices[p]]); FAILED(r)) {
            if (argumentError)
                *argumentError = indices[p];
            return r;
        }
    }
    if (hasResult)
        frame.bind_result(visible);
    if (result)
        VariantInit(result);
    HRESULT called = frame.call(instance);
    if (FAILED(called)) {
        if (exception) {
            std::memset(exception, 0, sizeof *exception);
            exception->scode = called;
        }
        return DISP_E_EXCEPTION;
    }
    frame.hand_back(result);
    return called;
}

} // namespace tvx::com
