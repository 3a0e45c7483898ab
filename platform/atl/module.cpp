// The server module: set-up and end, the object map's class factories (each made once under
// the module's lock and kept), registration of the classes and the type library, the
// termination list, and the type information holders' loading.
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "atl/atlcom.h"
#include "tvxplat/cp1252.h"

struct AtlTermFuncNode {
    AtlTermFunc *function;
    DWORD_PTR data;
    AtlTermFuncNode *next;
};

namespace tvx::atl {
namespace {

// The longest module path the module functions read.
constexpr DWORD kMaxModulePath = 4096;

// A module's file path (Windows form where it lies in the root), or nothing.
std::optional<std::string> module_path(HINSTANCE instance) {
    char path[kMaxModulePath];
    DWORD length = GetModuleFileNameA(instance, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::nullopt;
    return std::string(path, length);
}

// The path a script's %MODULE% stands for: every single quote doubled, as quoted strings want.
std::string quoted_for_script(const std::string &path) {
    std::string doubled;
    for (char c : path) {
        doubled += c;
        if (c == '\'')
            doubled += '\'';
    }
    return doubled;
}

std::u16string library_path(const std::string &modulePath, LPCOLESTR index) {
    std::u16string path = cp1252::widen(modulePath);
    if (index && *index)
        path += u"\\" + std::u16string(index);
    return path;
}

bool valid(const AtlModuleData *module) {
    return module && module->cbSize == sizeof(AtlModuleData);
}

void release_type_info(DWORD_PTR data) {
    auto *holder = reinterpret_cast<CComTypeInfoHolder *>(data);
    if (holder->m_pInfo)
        holder->m_pInfo->Release();
    holder->m_pInfo = nullptr;
}

// The type information of `iid` in a library, as ITypeInfo2 where it answers that.
HRESULT interface_info(ITypeLib *library, REFIID iid, ITypeInfo **info) {
    HRESULT result = library->GetTypeInfoOfGuid(iid, info);
    if (FAILED(result))
        return result;
    ITypeInfo2 *info2 = nullptr;
    if (SUCCEEDED((*info)->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void **>(&info2)))) {
        (*info)->Release();
        *info = info2;
    }
    return S_OK;
}

// Each class's (or only `clsid`'s) UpdateRegistry; stops at the first failure.
HRESULT update_classes(AtlModuleData *module, BOOL registering, const CLSID *clsid) {
    if (!valid(module))
        return E_INVALIDARG;
    for (AtlObjectMapEntry *entry = module->m_pObjMap; entry && entry->pclsid; ++entry) {
        if (clsid && *clsid != *entry->pclsid)
            continue;
        if (HRESULT result = entry->pfnUpdateRegistry(registering); FAILED(result))
            return result;
    }
    return S_OK;
}

} // namespace
} // namespace tvx::atl

using namespace tvx::atl;

extern "C" {

TVX_EXPORT HRESULT WINAPI AtlModuleInit(AtlModuleData *module, AtlObjectMapEntry *map,
                                        HINSTANCE instance, const GUID *libid) {
    if (!valid(module))
        return E_INVALIDARG;
    module->m_hInst = module->m_hInstResource = module->m_hInstTypeLib = instance;
    module->m_pObjMap = map;
    module->m_nLockCnt = 0;
    module->m_plibid = libid;
    module->m_pTermFuncs = nullptr;
    InitializeCriticalSection(&module->m_csTypeInfoHolder);
    InitializeCriticalSection(&module->m_csObjMap);
    for (AtlObjectMapEntry *entry = map; entry && entry->pclsid; ++entry) {
        entry->pCF = nullptr;
        if (entry->pfnObjectMain)
            entry->pfnObjectMain(true);
    }
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI AtlModuleTerm(AtlModuleData *module) {
    if (!valid(module))
        return E_INVALIDARG;
    for (AtlObjectMapEntry *entry = module->m_pObjMap; entry && entry->pclsid; ++entry) {
        if (IUnknown *factory = std::exchange(entry->pCF, nullptr))
            factory->Release();
        if (entry->pfnObjectMain)
            entry->pfnObjectMain(false);
    }
    while (AtlTermFuncNode *node = module->m_pTermFuncs) {
        module->m_pTermFuncs = node->next;
        node->function(node->data);
        delete node;
    }
    DeleteCriticalSection(&module->m_csTypeInfoHolder);
    DeleteCriticalSection(&module->m_csObjMap);
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI AtlModuleGetClassObject(AtlModuleData *module, REFCLSID clsid,
                                                  REFIID riid, LPVOID *object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!valid(module))
        return E_INVALIDARG;
    for (AtlObjectMapEntry *entry = module->m_pObjMap; entry && entry->pclsid; ++entry) {
        if (*entry->pclsid != clsid)
            continue;
        HRESULT result = S_OK;
        EnterCriticalSection(&module->m_csObjMap);
        if (!entry->pCF)
            result = entry->pfnGetClassObject(reinterpret_cast<void *>(entry->pfnCreateInstance),
                                              IID_IUnknown, reinterpret_cast<void **>(&entry->pCF));
        IUnknown *factory = entry->pCF;
        LeaveCriticalSection(&module->m_csObjMap);
        if (FAILED(result))
            return result;
        return factory->QueryInterface(riid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

TVX_EXPORT HRESULT WINAPI AtlModuleRegisterServer(AtlModuleData *module, BOOL typeLibrary,
                                                  const CLSID *clsid) {
    HRESULT result = update_classes(module, TRUE, clsid);
    if (FAILED(result) || !typeLibrary)
        return result;
    return AtlModuleRegisterTypeLib(module, nullptr);
}

TVX_EXPORT HRESULT WINAPI AtlModuleUnregisterServer(AtlModuleData *module, BOOL typeLibrary,
                                                    const CLSID *clsid) {
    HRESULT result = update_classes(module, FALSE, clsid);
    if (FAILED(result) || !typeLibrary)
        return result;
    return AtlModuleUnRegisterTypeLib(module, nullptr);
}

TVX_EXPORT HRESULT WINAPI AtlModuleUpdateRegistryFromResource(
    AtlModuleData *module, UINT id, BOOL registering, const AtlRegistrarReplacement *replacements) {
    if (!valid(module))
        return E_INVALIDARG;
    HRSRC resource = FindResourceA(module->m_hInstResource, MAKEINTRESOURCEA(id), "REGISTRY");
    if (!resource)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    auto path = module_path(module->m_hInst);
    if (!path)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    std::string modulePath = quoted_for_script(*path);
    std::vector<AtlRegistrarReplacement> all{{"MODULE", modulePath.c_str()}};
    for (const AtlRegistrarReplacement *r = replacements; r && r->key; ++r)
        all.push_back(*r);
    all.push_back({nullptr, nullptr});
    const auto *script =
        static_cast<const char *>(LockResource(LoadResource(module->m_hInstResource, resource)));
    return AtlRegistrarApply(script, SizeofResource(module->m_hInstResource, resource), all.data(),
                             registering);
}

TVX_EXPORT HRESULT WINAPI AtlModuleLoadTypeLib(AtlModuleData *module, LPCOLESTR index, BSTR *path,
                                               ITypeLib **library) {
    if (path)
        *path = nullptr;
    if (!library)
        return E_POINTER;
    *library = nullptr;
    if (!valid(module))
        return E_INVALIDARG;
    auto modulePath = module_path(module->m_hInstTypeLib);
    if (!modulePath)
        return TYPE_E_CANTLOADLIBRARY;
    std::u16string file = library_path(*modulePath, index);
    HRESULT result = LoadTypeLib(file.c_str(), library);
    if (SUCCEEDED(result) && path)
        *path = SysAllocStringLen(file.data(), UINT(file.size()));
    return result;
}

TVX_EXPORT HRESULT WINAPI AtlModuleRegisterTypeLib(AtlModuleData *module, LPCOLESTR index) {
    CComPtr<ITypeLib> library;
    CComBSTR path;
    HRESULT result = AtlModuleLoadTypeLib(module, index, &path, &library);
    if (FAILED(result))
        return result;
    std::u16string file(path.m_str, path.Length());
    std::u16string folder = file.substr(0, file.find_last_of(u"\\/") + 1);
    return RegisterTypeLib(library, path, folder.c_str());
}

TVX_EXPORT HRESULT WINAPI AtlModuleUnRegisterTypeLib(AtlModuleData *module, LPCOLESTR index) {
    CComPtr<ITypeLib> library;
    HRESULT result = AtlModuleLoadTypeLib(module, index, nullptr, &library);
    if (FAILED(result))
        return result;
    TLIBATTR *attributes = nullptr;
    if (result = library->GetLibAttr(&attributes); FAILED(result))
        return result;
    TLIBATTR a = *attributes;
    library->ReleaseTLibAttr(attributes);
    // Looked up at run time, as a server must on systems whose run time may lack it.
    HMODULE oleaut = LoadLibraryA("oleaut32.dll");
    if (!oleaut)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    auto unregister = reinterpret_cast<decltype(&UnRegisterTypeLib)>(
        reinterpret_cast<void *>(GetProcAddress(oleaut, "UnRegisterTypeLib")));
    result =
        unregister ? unregister(a.guid, a.wMajorVerNum, a.wMinorVerNum, a.lcid, a.syskind) : S_OK;
    FreeLibrary(oleaut);
    return result;
}

TVX_EXPORT HRESULT WINAPI AtlModuleAddTermFunc(AtlModuleData *module, AtlTermFunc *function,
                                               DWORD_PTR data) {
    if (!valid(module) || !function)
        return E_INVALIDARG;
    auto *node = new (std::nothrow) AtlTermFuncNode{function, data, module->m_pTermFuncs};
    if (!node)
        return E_OUTOFMEMORY;
    module->m_pTermFuncs = node;
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI AtlTypeInfoHolderLoad(AtlModuleData *module, CComTypeInfoHolder *holder) {
    if (!valid(module) || !holder || !holder->m_pguid)
        return E_INVALIDARG;
    EnterCriticalSection(&module->m_csTypeInfoHolder);
    HRESULT result = S_OK;
    if (!holder->m_pInfo) {
        CComPtr<ITypeLib> library;
        result = AtlModuleLoadTypeLib(module, nullptr, nullptr, &library);
        ITypeInfo *info = nullptr;
        if (SUCCEEDED(result))
            result = interface_info(library, *holder->m_pguid, &info);
        if (SUCCEEDED(result))
            result = AtlModuleAddTermFunc(module, release_type_info,
                                          reinterpret_cast<DWORD_PTR>(holder));
        if (SUCCEEDED(result))
            holder->m_pInfo = info;
        else if (info)
            info->Release();
    }
    LeaveCriticalSection(&module->m_csTypeInfoHolder);
    return result;
}

} // extern "C"
