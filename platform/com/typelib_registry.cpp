// Type libraries in the registry: RegisterTypeLib writes a library's keys under
// HKEY_CLASSES_ROOT\TypeLib and its interfaces' under Interface, UnRegisterTypeLib takes them
// away again, and LoadRegTypeLib loads a library by its registered path.
#include <strings.h>

#include <cstdio>

#include "com_internal.h"
#include "tvxplat/cp1252.h"
#include "tvxplat/registry_key.h"

namespace tvx::com {
namespace {

// {00020424-0000-0000-C000-000000000046}: the automation marshaler, every dual interface's
// proxy.
constexpr const char *kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

// Lowercase digits without prefix or leading zeros: 1033 gives "409", 0 gives "0". Keys are found
// again because writing and reading both build their names here.
std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// The registry writes versions and locales in hex.
std::string version_name(WORD major, WORD minor) {
    return hex(major) + "." + hex(minor);
}

const char *system_name(SYSKIND system) {
    switch (system) {
    case SYS_WIN16:
        return "win16";
    case SYS_WIN64:
        return "win64";
    default:
        return "win32";
    }
}

std::string library_key(REFGUID libid) {
    return "TypeLib\\" + guid_text(libid);
}

// A pure dispinterface gets no key: TKIND_DISPATCH passes only when dual, TKIND_INTERFACE when
// dual or marked for automation. Registration and removal both use this test, so they pick
// interfaces by the same rule.
bool registers_interface(const TYPEATTR &a) {
    return (a.typekind == TKIND_DISPATCH && (a.wTypeFlags & TYPEFLAG_FDUAL)) ||
           (a.typekind == TKIND_INTERFACE &&
            (a.wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)));
}

// Calls `visit(attributes, name)` for each interface of a library that gets an Interface key.
template <typename Visit> HRESULT for_each_registered_interface(ITypeLib *library, Visit visit) {
    // Types whose information cannot be read are skipped; a failure from `visit` ends the walk and
    // is returned.
    for (UINT i = 0, n = library->GetTypeInfoCount(); i < n; ++i) {
        ITypeInfo *info = nullptr;
        if (FAILED(library->GetTypeInfo(i, &info)))
            continue;
        TYPEATTR *attributes = nullptr;
        // Kept until the attributes and the type information are released, so a failing visit
        // leaks neither.
        HRESULT result = S_OK;
        if (SUCCEEDED(info->GetTypeAttr(&attributes))) {
            if (registers_interface(*attributes)) {
                BSTR name = nullptr;
                info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
                result = visit(*attributes, ansi_of(name));
                SysFreeString(name);
            }
            info->ReleaseTypeAttr(attributes);
        }
        info->Release();
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// Sets the default value of `path` under `parent`, creating it.
bool write_default(HKEY parent, const std::string &path, const std::string &text) {
    RegistryKey key;
    return key.create(parent, path) == ERROR_SUCCESS && key.set_string(nullptr, text) == 0;
}

// The TypeLib subkey names the owning library by GUID in its default value and by version in
// "Version"; unregister_interface relies on that GUID.
HRESULT register_interface(const TYPEATTR &a, const std::string &name, const TLIBATTR &library) {
    std::string key = "Interface\\" + guid_text(a.guid);
    RegistryKey typeLib;
    // The chain stops at the first failed write, and keys already written stay. The TypeLib subkey
    // has to be created before it is opened for the Version value.
    bool written = write_default(HKEY_CLASSES_ROOT, key, name) &&
                   write_default(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid", kAutomationProxy) &&
                   write_default(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid32", kAutomationProxy) &&
                   write_default(HKEY_CLASSES_ROOT, key + "\\TypeLib", guid_text(library.guid)) &&
                   typeLib.open(HKEY_CLASSES_ROOT, key + "\\TypeLib", KEY_ALL_ACCESS) == 0 &&
                   typeLib.set_string(
                       "Version", version_name(library.wMajorVerNum, library.wMinorVerNum)) == 0;
    return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Removes an interface's key if it still names this library.
void unregister_interface(REFGUID iid, REFGUID libid) {
    std::string key = "Interface\\" + guid_text(iid);
    RegistryKey typeLib;
    if (typeLib.open(HKEY_CLASSES_ROOT, key + "\\TypeLib"))
        return;
    auto named = typeLib.string(nullptr);
    typeLib.reset();
    // Compared as GUIDs, not as text, so the spelling of the registered value does not matter. A
    // key that another library has since taken over is left alone.
    if (named && parse_guid(*named) == std::optional<GUID>(libid))
        delete_registry_tree(HKEY_CLASSES_ROOT, key);
}

// Whether a version key still has locales (subkeys other than FLAGS and HELPDIR).
bool has_locales(const RegistryKey &version) {
    // FLAGS and HELPDIR are siblings of the locale keys, so with subkeys 409, FLAGS and HELPDIR
    // the answer is true, and with the last two alone it is false.
    for (DWORD i = 0; auto name = version.subkey(i); ++i)
        if (::strcasecmp(name->c_str(), "FLAGS") != 0 &&
            ::strcasecmp(name->c_str(), "HELPDIR") != 0)
            return true;
    return false;
}

} // namespace
} // namespace tvx::com

using namespace tvx::com;

extern "C" {

TVX_EXPORT HRESULT WINAPI RegisterTypeLib(ITypeLib *library, LPCOLESTR path, LPCOLESTR helpDir) {
    if (!library || !path)
        return E_INVALIDARG;
    TLIBATTR *attributes = nullptr;
    if (HRESULT result = library->GetLibAttr(&attributes); FAILED(result))
        return result;
    // A copy, because the library's record is given back at once while the values are needed down
    // to the last interface.
    TLIBATTR a = *attributes;
    library->ReleaseTLibAttr(attributes);
    BSTR name = nullptr, doc = nullptr;
    library->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
    std::string title = SysStringLen(doc) ? ansi_of(doc) : ansi_of(name);
    SysFreeString(name);
    SysFreeString(doc);

    // For version 1.10, locale 1033 and a 32-bit system, the path becomes the default value of
    // 1.a\409\win32 under the library's key.
    std::string version = library_key(a.guid) + "\\" + version_name(a.wMajorVerNum, a.wMinorVerNum);
    bool written =
        write_default(HKEY_CLASSES_ROOT, version, title) &&
        write_default(HKEY_CLASSES_ROOT,
                      version + "\\" + hex(a.lcid) + "\\" + system_name(a.syskind),
                      ansi_of(path)) &&
        write_default(HKEY_CLASSES_ROOT, version + "\\FLAGS", std::to_string(a.wLibFlags)) &&
        write_default(HKEY_CLASSES_ROOT, version + "\\HELPDIR", ansi_of(helpDir));
    if (!written)
        return TYPE_E_REGISTRYACCESS;
    return for_each_registered_interface(library, [&](const TYPEATTR &t, const std::string &n) {
        return register_interface(t, n, a);
    });
}

// Undoes one registration from the inside out: interfaces, system key, then the locale, version
// and library keys as each is left without other registrations.
TVX_EXPORT HRESULT WINAPI UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                            SYSKIND system) {
    std::string libraryKey = library_key(libid);
    std::string versionKey = libraryKey + "\\" + version_name(major, minor);
    std::string locale = hex(lcid);
    std::string fileKey = locale + "\\" + system_name(system);
    tvx::RegistryKey version, file;
    // Exactly this version, locale and system must be registered, otherwise nothing is changed.
    if (version.open(HKEY_CLASSES_ROOT, versionKey, KEY_ALL_ACCESS) ||
        file.open(version.get(), fileKey))
        return TYPE_E_REGISTRYACCESS;
    // Read before the key is deleted below: the library file is what lists the interfaces to
    // remove.
    auto path = file.string(nullptr);
    file.reset();

    ITypeLib *library = nullptr;
    // If the file no longer loads, the interface keys stay, but the library's own keys are still
    // removed.
    if (path && SUCCEEDED(LoadTypeLib(tvx::cp1252::widen(*path).c_str(), &library))) {
        for_each_registered_interface(library, [&](const TYPEATTR &t, const std::string &) {
            unregister_interface(t.guid, libid);
            return S_OK;
        });
        library->Release();
    }

    tvx::delete_registry_tree(version.get(), fileKey);
    tvx::RegistryKey localeKey;
    // With win32 and win64 both under locale 409, removing one leaves a subkey and the locale
    // stays.
    if (localeKey.open(version.get(), locale) == 0 && localeKey.subkey_count() == 0) {
        localeKey.reset();
        RegDeleteKeyA(version.get(), locale.c_str());
    }
    // FLAGS and HELPDIR do not keep a version alive; they go with its tree.
    if (!has_locales(version)) {
        version.reset();
        tvx::delete_registry_tree(HKEY_CLASSES_ROOT, versionKey);
    }
    version.reset();
    tvx::RegistryKey libraryEntry;
    if (libraryEntry.open(HKEY_CLASSES_ROOT, libraryKey) == 0 && libraryEntry.subkey_count() == 0) {
        libraryEntry.reset();
        RegDeleteKeyA(HKEY_CLASSES_ROOT, libraryKey.c_str());
    }
    return S_OK;
}

TVX_EXPORT HRESULT WINAPI LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                         ITypeLib **library) {
    if (!library)
        return E_INVALIDARG;
    *library = nullptr;
    // The version must match exactly; only the locale is relaxed. For locale 0x40C the keys tried
    // are 40c, c and 0.
    std::string versionKey = library_key(libid) + "\\" + version_name(major, minor);
    // The locale asked for, then its language alone, then the neutral one.
    for (LCID locale : {lcid, LCID(lcid & 0x3FF), LCID(0)}) {
        tvx::RegistryKey file;
        if (file.open(HKEY_CLASSES_ROOT, versionKey + "\\" + hex(locale) + "\\win32"))
            continue;
        auto path = file.string(nullptr);
        if (!path)
            continue;
        // The first locale with a path decides: if its file fails to load, that error is returned
        // and no other locale is tried.
        return LoadTypeLib(tvx::cp1252::widen(*path).c_str(), library);
    }
    return TYPE_E_LIBNOTREGISTERED;
}

} // extern "C"
