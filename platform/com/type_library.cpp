// ITypeLib and ITypeInfo2 over a library read into memory, and LoadTypeLib, which reads the
// description a module registered as its TYPELIB resource. A type library counts as a live
// object, and so does every type information handed out (each holds its library).
#include <new>
#include <optional>

#include "com/objbase.h"
#include "com_internal.h"
#include "com_object.h"
#include "tvxplat/cp1252.h"
#include "type_library.h"
#include "win32/kernel32.h"

namespace tvx::com {
namespace {

// A run-time object that counts in the live objects.
template <typename Interface> class CountedObject : public ComObject<Interface> {
public:
    CountedObject() { count_object(1); }

protected:
    ~CountedObject() override { count_object(-1); }
};

// Neither object offers a type-binding interface.
HRESULT no_type_comp(ITypeComp **comp) {
    if (comp)
        *comp = nullptr;
    return E_NOTIMPL;
}

// Stores a string into an out pointer that may be null.
HRESULT hand_out(BSTR *out, const std::string &text) {
    return hand_out_bstr(out, text);
}

HRESULT document(const std::string &name, const std::string &help, BSTR *nameOut, BSTR *docOut,
                 DWORD *helpContext, BSTR *helpFile) {
    if (nameOut)
        *nameOut = nullptr;
    if (docOut)
        *docOut = nullptr;
    if (helpFile)
        *helpFile = nullptr;
    if (helpContext)
        *helpContext = 0;
    if (FAILED(hand_out(nameOut, name)) || FAILED(hand_out(docOut, help))) {
        if (nameOut) {
            SysFreeString(*nameOut);
            *nameOut = nullptr;
        }
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

class TypeLibrary;

class TypeInformation final : public CountedObject<ITypeInfo2> {
public:
    TypeInformation(TypeLibrary *library, UINT index);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        return answer(riid, object, IID_ITypeInfo, IID_ITypeInfo2);
    }

    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR **attributes) override {
        if (!attributes)
            return E_INVALIDARG;
        *attributes = const_cast<TYPEATTR *>(&type().attributes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **comp) override { return no_type_comp(comp); }
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC **description) override {
        if (!description)
            return E_INVALIDARG;
        *description = nullptr;
        if (index >= type().functions.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *description = const_cast<FUNCDESC *>(&type().functions[index].description);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC **description) override {
        if (!description)
            return E_INVALIDARG;
        *description = nullptr;
        if (index >= type().values.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *description = const_cast<VARDESC *>(&type().values[index].description);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR *names, UINT maxNames,
                                       UINT *count) override {
        if (!names || !count)
            return E_INVALIDARG;
        *count = 0;
        std::vector<std::string> found = names_of(id);
        if (found.empty())
            return TYPE_E_ELEMENTNOTFOUND;
        for (const auto &name : found) {
            if (*count == maxNames)
                break;
            if (FAILED(hand_out(&names[*count], name))) {
                for (UINT i = 0; i < *count; ++i)
                    SysFreeString(names[i]);
                *count = 0;
                return E_OUTOFMEMORY;
            }
            ++*count;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE *reference) override {
        if (!reference)
            return E_INVALIDARG;
        if (index >= type().implemented.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *reference = type().implemented[index];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT *flags) override {
        if (!flags)
            return E_INVALIDARG;
        if (index >= type().implemented.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *flags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR *names, UINT count, MEMBERID *ids) override {
        return ids_of_names(type(), names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID instance, MEMBERID id, WORD flags, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override {
        return invoke_member(type(), instance, id, flags, params, result, exception, argumentError);
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR *name, BSTR *doc,
                                               DWORD *helpContext, BSTR *helpFile) override {
        if (id == MEMBERID_NIL)
            return document(type().name, type().help, name, doc, helpContext, helpFile);
        for (const auto &f : type().functions)
            if (f.id == id)
                return document(f.name, f.help, name, doc, helpContext, helpFile);
        for (const auto &v : type().values)
            if (v.description.memid == id)
                return document(v.name, {}, name, doc, helpContext, helpFile);
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR *, BSTR *, WORD *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE reference, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID *address) override {
        if (address)
            *address = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, PVOID *object) override {
        if (!object)
            return E_INVALIDARG;
        *object = nullptr;
        if (type().attributes.typekind != TKIND_COCLASS)
            return TYPE_E_WRONGTYPEKIND;
        return CoCreateInstance(type().attributes.guid, outer, CLSCTX_INPROC_SERVER, riid, object);
    }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR *mops) override {
        if (mops)
            *mops = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib **library, UINT *index) override;
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR *) override {}
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC *) override {}
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC *) override {}

    HRESULT STDMETHODCALLTYPE GetTypeKind(TYPEKIND *kind) override {
        if (!kind)
            return E_INVALIDARG;
        *kind = type().attributes.typekind;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeFlags(ULONG *flags) override {
        if (!flags)
            return E_INVALIDARG;
        *flags = type().attributes.wTypeFlags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFuncIndexOfMemId(MEMBERID id, INVOKEKIND kind,
                                                  UINT *index) override {
        if (!index)
            return E_INVALIDARG;
        for (size_t i = 0; i < type().functions.size(); ++i) {
            if (type().functions[i].id == id && type().functions[i].kind == kind) {
                *index = UINT(i);
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetVarIndexOfMemId(MEMBERID id, UINT *index) override {
        if (!index)
            return E_INVALIDARG;
        for (size_t i = 0; i < type().values.size(); ++i) {
            if (type().values[i].description.memid == id) {
                *index = UINT(i);
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // A description carries no custom data: every query finds none.
    HRESULT STDMETHODCALLTYPE GetCustData(REFGUID, VARIANT *value) override {
        return no_data(value);
    }
    HRESULT STDMETHODCALLTYPE GetFuncCustData(UINT, REFGUID, VARIANT *value) override {
        return no_data(value);
    }
    HRESULT STDMETHODCALLTYPE GetParamCustData(UINT, UINT, REFGUID, VARIANT *value) override {
        return no_data(value);
    }
    HRESULT STDMETHODCALLTYPE GetVarCustData(UINT, REFGUID, VARIANT *value) override {
        return no_data(value);
    }
    HRESULT STDMETHODCALLTYPE GetImplTypeCustData(UINT, REFGUID, VARIANT *value) override {
        return no_data(value);
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation2(MEMBERID id, LCID, BSTR *helpString,
                                                DWORD *helpStringContext,
                                                BSTR *helpStringDll) override {
        if (helpStringDll)
            *helpStringDll = nullptr;
        return GetDocumentation(id, nullptr, helpString, helpStringContext, nullptr);
    }
    HRESULT STDMETHODCALLTYPE GetAllCustData(CUSTDATA *data) override { return no_data(data); }
    HRESULT STDMETHODCALLTYPE GetAllFuncCustData(UINT, CUSTDATA *data) override {
        return no_data(data);
    }
    HRESULT STDMETHODCALLTYPE GetAllParamCustData(UINT, UINT, CUSTDATA *data) override {
        return no_data(data);
    }
    HRESULT STDMETHODCALLTYPE GetAllVarCustData(UINT, CUSTDATA *data) override {
        return no_data(data);
    }
    HRESULT STDMETHODCALLTYPE GetAllImplTypeCustData(UINT, CUSTDATA *data) override {
        return no_data(data);
    }

private:
    ~TypeInformation() override;

    const TypeData &type() const;

    // A member's name and then its named parameters', or nothing for an unknown member.
    std::vector<std::string> names_of(MEMBERID id) const {
        for (const auto &f : type().functions) {
            if (f.id != id)
                continue;
            std::vector<std::string> names{f.name};
            for (const auto &p : f.params) {
                if (p.name.empty())
                    break;
                names.push_back(p.name);
            }
            return names;
        }
        for (const auto &v : type().values)
            if (v.description.memid == id)
                return {v.name};
        return {};
    }

    static HRESULT no_data(VARIANT *value) {
        if (!value)
            return E_INVALIDARG;
        VariantInit(value);
        return S_OK;
    }
    static HRESULT no_data(CUSTDATA *data) {
        if (!data)
            return E_INVALIDARG;
        *data = {0, nullptr};
        return S_OK;
    }

    TypeLibrary *library_;
    UINT index_;
};

class TypeLibrary final : public CountedObject<ITypeLib> {
public:
    explicit TypeLibrary(std::unique_ptr<LibraryData> data) : data_(std::move(data)) {}

    const LibraryData &data() const { return *data_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        return answer(riid, object, IID_ITypeLib);
    }
    UINT STDMETHODCALLTYPE GetTypeInfoCount() override { return UINT(data_->types.size()); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo **info) override {
        if (!info)
            return E_INVALIDARG;
        *info = nullptr;
        if (index >= data_->types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *info = new (std::nothrow) TypeInformation(this, index);
        return *info ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND *kind) override {
        if (!kind)
            return E_INVALIDARG;
        if (index >= data_->types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *kind = data_->types[index].attributes.typekind;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **info) override {
        if (!info)
            return E_INVALIDARG;
        *info = nullptr;
        for (size_t i = 0; i < data_->types.size(); ++i)
            if (guid != GUID_NULL && data_->types[i].attributes.guid == guid)
                return GetTypeInfo(UINT(i), info);
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR **attributes) override {
        if (!attributes)
            return E_INVALIDARG;
        *attributes = const_cast<TLIBATTR *>(&data_->attributes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **comp) override { return no_type_comp(comp); }
    HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR *name, BSTR *doc, DWORD *helpContext,
                                               BSTR *helpFile) override {
        if (index == -1)
            return document(data_->name, data_->help, name, doc, helpContext, helpFile);
        if (index < 0 || size_t(index) >= data_->types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        const TypeData &type = data_->types[size_t(index)];
        return document(type.name, type.help, name, doc, helpContext, helpFile);
    }
    // Whether a type, member or parameter has the name (ignoring case); the buffer then takes
    // the library's spelling.
    HRESULT STDMETHODCALLTYPE IsName(LPOLESTR name, ULONG, BOOL *found) override {
        if (!name || !found)
            return E_INVALIDARG;
        *found = FALSE;
        const std::string *match = find_name(name);
        if (!match)
            return S_OK;
        for (size_t i = 0; i < match->size(); ++i)
            name[i] = cp1252::to_unicode(uint8_t((*match)[i]));
        *found = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindName(LPOLESTR, ULONG, ITypeInfo **, MEMBERID *,
                                       USHORT *found) override {
        if (found)
            *found = 0;
        return E_NOTIMPL;
    }
    void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR *) override {}

private:
    const std::string *find_name(LPCOLESTR name) const {
        for (const auto &type : data_->types) {
            if (same_name(type.name, name))
                return &type.name;
            for (const auto &f : type.functions) {
                if (same_name(f.name, name))
                    return &f.name;
                for (const auto &p : f.params)
                    if (!p.name.empty() && same_name(p.name, name))
                        return &p.name;
            }
            for (const auto &v : type.values)
                if (same_name(v.name, name))
                    return &v.name;
        }
        return nullptr;
    }

    std::unique_ptr<LibraryData> data_;
};

TypeInformation::TypeInformation(TypeLibrary *library, UINT index)
    : library_(library), index_(index) {
    library_->AddRef();
}

TypeInformation::~TypeInformation() {
    library_->Release();
}

const TypeData &TypeInformation::type() const {
    return library_->data().types[index_];
}

HRESULT TypeInformation::GetRefTypeInfo(HREFTYPE reference, ITypeInfo **info) {
    return library_->GetTypeInfo(reference, info);
}

HRESULT TypeInformation::GetContainingTypeLib(ITypeLib **library, UINT *index) {
    if (!library)
        return E_INVALIDARG;
    *library = library_;
    library_->AddRef();
    if (index)
        *index = index_;
    return S_OK;
}

// A module held loaded while its description is read.
class DataModule {
public:
    explicit DataModule(const std::string &path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataModule() {
        if (module_)
            FreeLibrary(module_);
    }
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

// A module and which of its TYPELIB resources to read: "<module>\\<n>" names resource n, a plain
// module path resource 1.
struct LibrarySource {
    std::unique_ptr<DataModule> module;
    WORD resource;
};

std::optional<LibrarySource> library_source(const std::string &path) {
    auto module = std::make_unique<DataModule>(path);
    if (module->get())
        return LibrarySource{std::move(module), 1};
    size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash + 1 == path.size() || path.size() - slash > 6)
        return std::nullopt;
    unsigned long number = 0;
    for (char c : path.substr(slash + 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + unsigned(c - '0');
    }
    if (number == 0 || number > 0xFFFF)
        return std::nullopt;
    module = std::make_unique<DataModule>(path.substr(0, slash));
    if (!module->get())
        return std::nullopt;
    return LibrarySource{std::move(module), WORD(number)};
}

} // namespace

HRESULT make_type_library(std::unique_ptr<LibraryData> data, ITypeLib **library) {
    *library = new (std::nothrow) TypeLibrary(std::move(data));
    return *library ? S_OK : E_OUTOFMEMORY;
}

} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT HRESULT WINAPI LoadTypeLib(LPCOLESTR path, ITypeLib **library) {
    if (!library)
        return E_INVALIDARG;
    *library = nullptr;
    if (!path || !*path)
        return E_INVALIDARG;
    auto source = library_source(ansi_of(path));
    if (!source)
        return TYPE_E_CANTLOADLIBRARY;
    HMODULE module = source->module->get();
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(source->resource), "TYPELIB");
    if (!resource)
        return TYPE_E_CANTLOADLIBRARY;
    std::unique_ptr<LibraryData> data;
    HRESULT result = read_description(module, LockResource(LoadResource(module, resource)),
                                      SizeofResource(module, resource), data);
    if (FAILED(result))
        return result;
    return make_type_library(std::move(data), library);
}

} // extern "C"
