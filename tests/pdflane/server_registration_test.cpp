// pdflane's self-registration as a COM server and a drawing-host component, read back from the
// registry store: the keys of its script and its component entry, the type library, what
// unregistration removes and keeps, a module path with a single quote, and the failures.
#include <filesystem>

#include "pdflane/vba_settings.h"
#include "publish_fixture.h"
#include "tests/platform/com/com_test.h"
#include "tvxplat/faults.h"
#include "tvxplat/registry.h"
#include "win32/kernel32.h"

namespace pdflane_test {
namespace {

// The registration tests call pdflane's exported functions as an installer does and read the
// result as text: class_key() and machine_key() for single values, dump() for comparing the store
// before and after. An absent key reads as "(missing)" and a key without the value as "(no
// value)", so the two can be told apart. Two further tests load the module themselves, one to ask
// its class factory for objects and one to see what loading and freeing it does to the thread's
// COM apartment.
constexpr char kClass[] = "CLSID\\{A2524FED-50C1-11d3-8EA3-0090271BECDD}";
constexpr char kComponentClass[] = "CLSID\\{A2524FCD-50C1-11d3-8EA3-0090271BECDD}";
constexpr char kComponentEntry[] = "Software\\TAVIX\\MasterComponentList\\Tavix.PDFEngine.1";
// Written with 11D3 here, while the class's TypeLib value is expected with 11d3: the registry
// ignores case in key names, but the value is compared character by character.
constexpr char kTypeLibrary[] = "TypeLib\\{A2524FD2-50C1-11D3-8EA3-0090271BECDD}";

class ServerRegistrationTest : public tvx::testing::ComTest {
protected:
    // The path as the loader reports it, which is what registration is expected to write under
    // InprocServer32.
    static std::string module_path(const std::string &module = PDFLANE_MODULE) {
        HMODULE loaded = LoadLibraryA(module.c_str());
        char path[1024] = "";
        GetModuleFileNameA(loaded, path, sizeof path);
        FreeLibrary(loaded);
        return path;
    }
    static std::string machine_key(const std::string &path, const char *value) {
        tvx::RegistryKey key;
        if (key.open(HKEY_LOCAL_MACHINE, path))
            return "(missing)";
        return key.string(value).value_or("(no value)");
    }
    // Everything the server writes, and the keys around it, as text.
    static std::string dump() {
        std::string text;
        for (const char *key : {"OvxPDFVBA.PDFVBASettings.1", "OvxPDFVBA.PDFVBASettings", kClass,
                                kComponentClass, kTypeLibrary})
            text += registry_dump(HKEY_CLASSES_ROOT, key);
        return text + registry_dump(HKEY_LOCAL_MACHINE, kComponentEntry);
    }
};

TEST_F(ServerRegistrationTest, WritesTheScriptTheComponentAndTheTypeLibrary) {
    ASSERT_EQ(call_export("DllRegisterServer"), S_OK);
    std::string path = module_path();

    EXPECT_EQ(class_key("OvxPDFVBA.PDFVBASettings.1"), "PDFVBASettings Class");
    EXPECT_EQ(class_key("OvxPDFVBA.PDFVBASettings.1\\CLSID"),
              "{A2524FED-50C1-11d3-8EA3-0090271BECDD}");
    EXPECT_EQ(class_key("OvxPDFVBA.PDFVBASettings"), "PDFVBASettings Class");
    EXPECT_EQ(class_key("OvxPDFVBA.PDFVBASettings\\CLSID"),
              "{A2524FED-50C1-11d3-8EA3-0090271BECDD}");
    EXPECT_EQ(class_key("OvxPDFVBA.PDFVBASettings\\CurVer"), "OvxPDFVBA.PDFVBASettings.1");
    EXPECT_EQ(class_key(kClass), "PDFVBASettings Class");
    EXPECT_EQ(class_key(std::string(kClass) + "\\ProgID"), "OvxPDFVBA.PDFVBASettings.1");
    EXPECT_EQ(class_key(std::string(kClass) + "\\VersionIndependentProgID"),
              "OvxPDFVBA.PDFVBASettings");
    // This key counts by being there: "(no value)" means that it exists without a default value.
    EXPECT_EQ(class_key(std::string(kClass) + "\\Programmable"), "(no value)");
    EXPECT_EQ(class_key(std::string(kClass) + "\\InprocServer32"), path);
    EXPECT_EQ(class_key(std::string(kClass) + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(class_key(std::string(kClass) + "\\TypeLib"),
              "{A2524FD2-50C1-11d3-8EA3-0090271BECDD}");

    EXPECT_EQ(machine_key(kComponentEntry, "CLSID"), "{A2524FCD-50C1-11d3-8EA3-0090271BECDD}");
    EXPECT_EQ(machine_key(kComponentEntry, "HostID"), "3");
    EXPECT_EQ(machine_key(kComponentEntry, nullptr), "(no value)");
    EXPECT_EQ(class_key(kComponentClass), "Tavix PDF Engine");
    EXPECT_EQ(class_key(std::string(kComponentClass) + "\\InprocServer32"), path);

    EXPECT_EQ(class_key(std::string(kTypeLibrary) + "\\1.0"), "PDF VBA type library");
    // Below the library's key come version, locale (409 is US English in hexadecimal) and
    // platform. The path is the module's own, so the type library is read from the module and not
    // from a separate file.
    EXPECT_EQ(class_key(std::string(kTypeLibrary) + "\\1.0\\409\\win32"), path);

    CLSID clsid = {};
    // Goes the way a client goes, from ProgID to class, and shows that the written text parses to
    // the compiled-in identifier.
    EXPECT_EQ(CLSIDFromProgID(u"OvxPDFVBA.PDFVBASettings.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_PDFVBASettings);
}

TEST_F(ServerRegistrationTest, UnregisteringRemovesItAllButWhatNoRemoveKeeps) {
    // A class of another server, so that removing the CLSID key itself or a neighbour would show
    // in the comparison.
    set_class_key("CLSID\\{00000300-0000-0000-C000-000000000046}", "StdOleLink");
    std::string before = dump() + registry_dump(HKEY_CLASSES_ROOT, "CLSID");
    ASSERT_EQ(call_export("DllRegisterServer"), S_OK);
    // Guards the equality below, which would also hold if registering had written nothing. The
    // string before starts with the earlier dump, so its front part is cut to the length of the
    // new one.
    ASSERT_NE(dump(), before.substr(0, dump().size()));

    EXPECT_EQ(call_export("DllUnregisterServer"), S_OK);
    EXPECT_EQ(dump() + registry_dump(HKEY_CLASSES_ROOT, "CLSID"), before);
    EXPECT_EQ(class_key("CLSID\\{00000300-0000-0000-C000-000000000046}"), "StdOleLink")
        << "the CLSID key and its other classes stay";

    EXPECT_EQ(call_export("DllUnregisterServer"), S_OK) << "twice: nothing left is removed";
    EXPECT_EQ(dump() + registry_dump(HKEY_CLASSES_ROOT, "CLSID"), before);
}

TEST_F(ServerRegistrationTest, AHalfRegisteredServerIsRemoved) {
    ASSERT_EQ(call_export("DllRegisterServer"), S_OK);
    tvx::RegistryKey key;
    ASSERT_EQ(key.open(HKEY_CLASSES_ROOT, "", KEY_ALL_ACCESS), ERROR_SUCCESS);
    // One key of the script and the component's entry are taken away, so both parts of
    // unregistering meet an absent key and still have to remove the rest.
    ASSERT_EQ(RegDeleteKeyA(key.get(), "OvxPDFVBA.PDFVBASettings\\CurVer"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kComponentEntry), ERROR_SUCCESS);

    EXPECT_EQ(call_export("DllUnregisterServer"), S_OK);
    EXPECT_EQ(class_key(kClass), "(missing)");
    EXPECT_EQ(class_key(kComponentClass), "(missing)");
    EXPECT_EQ(class_key(kTypeLibrary), "(missing)");
}

TEST_F(ServerRegistrationTest, AModulePathWithASingleQuoteIsWrittenAsItIs) {
    // Registrar scripts enclose strings in single quotes, so a quote in the path that is not
    // escaped would end the value early.
    std::string folder = root() + "/Bob's modules";
    std::filesystem::create_directories(folder);
    std::string copy = folder + "/pdflane.so";
    // Registration writes the path of the module it runs in, so it takes a real copy in this
    // folder to bring the quote into the registry.
    std::filesystem::copy_file(module_path(), copy);

    ASSERT_EQ(call_export("DllRegisterServer", copy), S_OK);

    EXPECT_EQ(class_key(std::string(kClass) + "\\InprocServer32"), copy);
    EXPECT_EQ(class_key(std::string(kComponentClass) + "\\InprocServer32"), copy);
    EXPECT_EQ(call_export("DllUnregisterServer", copy), S_OK);
    EXPECT_EQ(class_key(kClass), "(missing)");
}

TEST_F(ServerRegistrationTest, ServesOnlyTheAutomationClass) {
    HMODULE module = LoadLibraryA(PDFLANE_MODULE);
    auto getClass = reinterpret_cast<HRESULT(WINAPI *)(REFCLSID, REFIID, LPVOID *)>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllGetClassObject")));
    ASSERT_NE(getClass, nullptr);
    // Registration writes this class with an InprocServer32 of its own, yet DllGetClassObject does
    // not serve it.
    const CLSID component = {
        0xA2524FCD, 0x50C1, 0x11D3, {0x8E, 0xA3, 0x00, 0x90, 0x27, 0x1B, 0xEC, 0xDD}};
    // A non-null start value, so that the null afterwards proves that the failing call cleared it.
    void *factory = reinterpret_cast<void *>(1);
    EXPECT_EQ(getClass(component, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(getClass(CLSID_PDFVBASettings, IID_IClassFactory, nullptr), E_POINTER);
    ASSERT_EQ(getClass(CLSID_PDFVBASettings, IID_IClassFactory, &factory), S_OK);
    auto *classFactory = static_cast<IClassFactory *>(factory);
    IUnknown *made = nullptr;
    EXPECT_EQ(classFactory->CreateInstance(nullptr, IID_IPDFVBASettings,
                                           reinterpret_cast<void **>(&made)),
              S_OK);
    ASSERT_NE(made, nullptr);
    made->Release();

    // The object's settings cannot be made: the factory answers, nothing is left alive.
    size_t liveBefore = TvxComLiveObjects();
    made = reinterpret_cast<IUnknown *>(1);
    // Fails the first heap allocation from here on. The live count taken above includes the
    // factory, which is still held.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(classFactory->CreateInstance(nullptr, IID_IPDFVBASettings,
                                           reinterpret_cast<void **>(&made)),
              E_OUTOFMEMORY);
    TvxFaultReset();
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(TvxComLiveObjects(), liveBefore);
    // The factory has to go before DllCanUnloadNow is asked, since that answers S_OK only when no
    // object or lock is left.
    classFactory->Release();
    auto canUnload = reinterpret_cast<HRESULT(WINAPI *)()>(
        reinterpret_cast<void *>(GetProcAddress(module, "DllCanUnloadNow")));
    EXPECT_EQ(canUnload(), S_OK) << "no lock stays behind the failed object";
    FreeLibrary(module);
}

TEST_F(ServerRegistrationTest, ADeniedMachineKeyFailsRegistrationAfterTheServerPart) {
    TvxRegistryDenyAccess("HKLM\\Software\\TAVIX", FALSE);
    EXPECT_EQ(call_export("DllRegisterServer"), E_FAIL);
    EXPECT_EQ(class_key(kClass), "PDFVBASettings Class") << "the server part is still written";
    EXPECT_EQ(class_key(std::string(kTypeLibrary) + "\\1.0"), "PDF VBA type library");
    TvxRegistryDenyAccess(nullptr, FALSE);
    EXPECT_EQ(machine_key(kComponentEntry, "CLSID"), "(missing)");

    // Registering again completes the half-written state and gives the unregistering below a
    // component entry to fail on.
    ASSERT_EQ(call_export("DllRegisterServer"), S_OK);
    TvxRegistryDenyAccess("HKLM", FALSE); // keys are deleted through their parent
    EXPECT_EQ(call_export("DllUnregisterServer"), E_FAIL) << "the component entry stays";
    TvxRegistryDenyAccess(nullptr, FALSE); // the store's reads open keys with rights it denies
    EXPECT_EQ(machine_key(kComponentEntry, "HostID"), "3");
    EXPECT_EQ(class_key(kClass), "(missing)") << "every other step still ran";
    EXPECT_EQ(class_key(kComponentClass), "(missing)");
}

// The entry point's CoInitialize is balanced at unload only when it succeeded: each case puts
// the thread into an apartment, loads and frees pdflane, ends its own apartment and sees whether
// the thread is free for a multithreaded one.
class EntryPointApartmentTest : public tvx::testing::PlatformTest {};

TEST_F(EntryPointApartmentTest, BalancesOnlyTheCoInitializeThatSucceeded) {
    struct Case {
        const char *name;
        // With the first model pdflane's CoInitialize returns S_FALSE, a success that needs a
        // CoUninitialize at unload; with the second it returns RPC_E_CHANGED_MODE, which must not
        // be balanced.
        DWORD model;
    } cases[] = {{"apartment-threaded thread", COINIT_APARTMENTTHREADED},
                 {"multithreaded thread (RPC_E_CHANGED_MODE at load)", COINIT_MULTITHREADED}};
    for (const Case &c : cases) {
        ASSERT_EQ(CoInitializeEx(nullptr, c.model), S_OK) << c.name;
        HMODULE module = LoadLibraryA(PDFLANE_MODULE);
        ASSERT_NE(module, nullptr) << c.name;
        FreeLibrary(module);
        // One CoUninitialize too many at unload would have ended the apartment and made this S_OK.
        EXPECT_EQ(CoInitializeEx(nullptr, c.model), S_FALSE)
            << c.name << ": the thread's own apartment is still there";
        // Two calls, because the S_FALSE above counts as a successful initialization as well.
        CoUninitialize();
        CoUninitialize();
        // A call left open by pdflane would show here, as RPC_E_CHANGED_MODE after the
        // apartment-threaded case and as S_FALSE after the multithreaded one.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK)
            << c.name << ": nothing of pdflane's stays";
        CoUninitialize();
    }
}

} // namespace
} // namespace pdflane_test
