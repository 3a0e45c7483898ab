// The ATL sample server end to end: self-registration of its scripts and type library and its
// removal, creation by ProgID through one cached class factory, IDispatch through the module's
// type information, and unloading decided by the module's lock count.
#include <filesystem>

#include "atl/atlbase.h"
#include "atl_server_test.h"

namespace {

using tvx::testing::AtlServerTest;
using tvx::testing::Ptr;
using tvx::testing::Var;

constexpr const char *kSampleKey = "CLSID\\{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F03}";
constexpr const char *kLibraryVersionKey = "TypeLib\\{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F05}\\1.0";
constexpr const char *kInterfaceKey = "Interface\\{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F01}";

class AtlServer : public AtlServerTest {};

// Compares the registry before registering with the registry after unregistering, so a key left
// behind or one removed too many both show as a difference.
TEST_F(AtlServer, RegistersItsScriptsAndTypeLibraryAndUnregistersWithoutTrace) {
    // The keys of other software have to be there before the first dump. They make CLSID exist
    // from the start; otherwise the CLSID key that NoRemove leaves behind would itself count as a
    // trace.
    lay_out_machine();
    std::string before = machine_dump();
    ASSERT_EQ(register_server(), S_OK);

    // A null value name reads the key's default value. Programmable is expected to give "(no
    // value)" because the script creates that key without assigning anything, which differs from a
    // key that is missing.
    const struct {
        std::string key;
        const char *value;
        std::string expected;
    } keys[] = {
        {"Tvx.AtlSample.1", nullptr, "AtlSample Class"},
        {"Tvx.AtlSample.1\\CLSID", nullptr, "{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F03}"},
        {"Tvx.AtlSample\\CurVer", nullptr, "Tvx.AtlSample.1"},
        {kSampleKey, nullptr, "AtlSample Class"},
        {std::string(kSampleKey) + "\\ProgID", nullptr, "Tvx.AtlSample.1"},
        {std::string(kSampleKey) + "\\VersionIndependentProgID", nullptr, "Tvx.AtlSample"},
        {std::string(kSampleKey) + "\\Programmable", nullptr, "(no value)"},
        {std::string(kSampleKey) + "\\InprocServer32", nullptr, ATL_SAMPLE_SERVER},
        {std::string(kSampleKey) + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {std::string(kSampleKey) + "\\TypeLib", nullptr, "{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F05}"},
        {"CLSID\\{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F04}\\InprocServer32", nullptr,
         ATL_SAMPLE_SERVER},
        {kLibraryVersionKey, nullptr, "AtlSample 1.0 Type Library"},
        {std::string(kLibraryVersionKey) + "\\0\\win32", nullptr, ATL_SAMPLE_SERVER},
        {std::string(kLibraryVersionKey) + "\\HELPDIR", nullptr,
         std::filesystem::path(ATL_SAMPLE_SERVER).parent_path().string() + "/"},
        {kInterfaceKey, nullptr, "IAtlSample"},
        {std::string(kInterfaceKey) + "\\TypeLib", nullptr,
         "{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F05}"},
    };
    for (const auto &k : keys)
        EXPECT_EQ(class_key(k.key, k.value), k.expected) << k.key;

    ASSERT_EQ(unregister_server(), S_OK);
    EXPECT_EQ(machine_dump(), before) << "NoRemove CLSID stays, everything else goes";
    // Each export call loads the module and frees it again, so nothing may still hold it here.
    EXPECT_FALSE(server_loaded());
}

// Follows the path of a client: ProgID to CLSID, CLSID to class factory, factory to object.
// Objects must be new on each creation while the factory stays the same one.
TEST_F(AtlServer, CreatesByProgIdThroughOneCachedFactory) {
    ASSERT_EQ(register_server(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Tvx.AtlSample", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_AtlSample);

    Ptr<IAtlSample> first, second;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, 7, IID_IAtlSample, first.out()), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, 7, IID_IAtlSample, second.out()), S_OK);
    EXPECT_NE(first.get(), second.get());
    Ptr<IClassFactory> factoryA, factoryB;
    // Both factory pointers are held at once, so equal addresses mean one object and not memory
    // used again after a release.
    ASSERT_EQ(CoGetClassObject(clsid, 7, nullptr, IID_IClassFactory, factoryA.out()), S_OK);
    ASSERT_EQ(CoGetClassObject(clsid, 7, nullptr, IID_IClassFactory, factoryB.out()), S_OK);
    EXPECT_EQ(factoryA.get(), factoryB.get()) << "the module made its factory once";

    LONG sum = 0;
    ASSERT_EQ(first->Add(2, 40, &sum), S_OK);
    EXPECT_EQ(sum, 42);
    Ptr<IAtlExtra> extra;
    ASSERT_EQ(first->QueryInterface(IID_IAtlExtra, extra.out()), S_OK);
    LONG twice = 0;
    ASSERT_EQ(extra->Twice(21, &twice), S_OK);
    EXPECT_EQ(twice, 42);
    // COM promises a stable pointer only for IUnknown, so two interface pointers are compared by
    // asking both for it. Comparing first with extra directly would prove nothing, as they are
    // different interfaces.
    Ptr<IUnknown> identityA, identityB;
    ASSERT_EQ(first->QueryInterface(IID_IUnknown, identityA.out()), S_OK);
    ASSERT_EQ(extra->QueryInterface(IID_IUnknown, identityB.out()), S_OK);
    EXPECT_EQ(identityA.get(), identityB.get()) << "one identity for all its interfaces";
    Ptr<IClassFactory> none;
    // The factory offers IClassFactory, the object it makes does not.
    EXPECT_EQ(first->QueryInterface(IID_IClassFactory, none.out()), E_NOINTERFACE);

    Ptr<IAtlExtra> plain;
    ASSERT_EQ(CoCreateInstance(CLSID_AtlPlain, nullptr, 7, IID_IAtlExtra, plain.out()), S_OK);
    // The result tells the classes apart: AtlSample turned 21 into 42, whereas AtlPlain answers 6
    // for 2, where doubling would give 4. A class map that picked the wrong entry would fail here.
    ASSERT_EQ(plain->Twice(2, &twice), S_OK);
    EXPECT_EQ(twice, 6) << "the second class of the map";
    ASSERT_EQ(unregister_server(), S_OK);
}

// Uses the object the way a script engine does, by names and ids, then checks through the custom
// interface that the call reached the same object.
TEST_F(AtlServer, DispatchGoesThroughTheModulesTypeInformation) {
    ASSERT_EQ(register_server(), S_OK);
    Ptr<IDispatch> dispatch;
    ASSERT_EQ(CoCreateInstance(CLSID_AtlSample, nullptr, 7, IID_IDispatch, dispatch.out()), S_OK);
    UINT count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    Ptr<ITypeInfo> info;
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.put()), S_OK);
    Ptr<ITypeInfo2> info2;
    EXPECT_EQ(info->QueryInterface(IID_ITypeInfo2, info2.out()), S_OK);
    // With a count of 1, index 0 is the only one that exists.
    EXPECT_EQ(dispatch->GetTypeInfo(1, 0, info.put()), DISP_E_BADINDEX);

    // The first name is the member, those after it are its parameters. The case differs from the
    // type library's "Add" and "b" on purpose, since names are matched without regard to case.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"add"), const_cast<LPOLESTR>(u"B")};
    DISPID ids[2] = {};
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
    EXPECT_EQ(ids[0], kAddId);
    EXPECT_EQ(ids[1], 1);
    // DISPPARAMS carries positional arguments last to first, so b comes before a. Sum has no slot
    // here: it is the return value and arrives in result as 42.
    VARIANT args[2];
    Var::set_i4(args[0], 40); // b
    Var::set_i4(args[1], 2);  // a
    DISPPARAMS params{args, nullptr, 2, 0};
    Var result;
    ASSERT_EQ(
        dispatch->Invoke(kAddId, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);

    VARIANT label;
    VariantInit(&label);
    label.vt = VT_BSTR;
    label.bstrVal = SysAllocString(u"first");
    // A property put must name its new value with DISPID_PROPERTYPUT, hence one argument in all
    // and one of them named.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS putParams{&label, &put, 1, 1};
    ASSERT_EQ(dispatch->Invoke(kLabelId, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putParams, nullptr,
                               nullptr, nullptr),
              S_OK);
    // The caller still owns its argument after Invoke. Freeing it before get_Label means that the
    // text read back comes from the object's own copy.
    VariantClear(&label);
    Ptr<IAtlSample> sample;
    ASSERT_EQ(dispatch->QueryInterface(IID_IAtlSample, sample.out()), S_OK);
    CComBSTR got;
    ASSERT_EQ(sample->get_Label(&got), S_OK);
    EXPECT_EQ(std::u16string(got.m_str, got.Length()), u"first");
    ASSERT_EQ(unregister_server(), S_OK);
}

// Takes away the reasons for the module to stay one at a time, first the object and then the lock,
// and tries to unload after each step.
TEST_F(AtlServer, TheLockCountDecidesWhenTheModuleEnds) {
    ASSERT_EQ(register_server(), S_OK);
    // The baseline is taken before anything is created, so coming back to it at the end shows that
    // nothing leaked.
    size_t idle = TvxComLiveObjects();
    Ptr<IAtlSample> sample;
    ASSERT_EQ(CoCreateInstance(CLSID_AtlSample, nullptr, 7, IID_IAtlSample, sample.out()), S_OK);
    EXPECT_GT(TvxComLiveObjects(), idle) << "the object and the module's class factory";
    CoFreeUnusedLibraries();
    EXPECT_TRUE(server_loaded()) << "an object is alive";

    Ptr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_AtlSample, 7, nullptr, IID_IClassFactory, factory.out()),
              S_OK);
    // The lock is taken before the object and the factory pointer are released, so that at the
    // next attempt to unload it alone keeps the module.
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    sample.reset();
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(server_loaded()) << "the server is locked";

    // The earlier factory pointer is gone, so a new one is fetched to undo the lock. The lock
    // belongs to the module and not to the pointer it was taken through.
    ASSERT_EQ(CoGetClassObject(CLSID_AtlSample, 7, nullptr, IID_IClassFactory, factory.out()),
              S_OK);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    factory.reset();
    // The module's own factory still counts as a live object but must not count as a reason to
    // stay, or the module would keep itself loaded for ever.
    EXPECT_GT(TvxComLiveObjects(), idle) << "the cached factory lives as long as the module";
    CoFreeUnusedLibraries();
    EXPECT_FALSE(server_loaded());
    EXPECT_EQ(TvxComLiveObjects(), idle) << "the module's end released its factory";
    // Unregistering loads the module again for the call, so it has to follow the checks on
    // unloading.
    ASSERT_EQ(unregister_server(), S_OK);
}

// A quote ends a string in a registry script, so the path must have its quote doubled before it
// replaces %MODULE%. Undoubled, the text would break off after "C:\Tavix" and the script would be
// refused.
TEST_F(AtlServer, AModulePathWithAQuoteIsRegisteredAsItIs) {
    std::string folder = native("C:\\Tavix's Tools");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ATL_SAMPLE_SERVER, folder + "/atlsampleserver.so");
    // The same file under its Windows name. The server is loaded by this name, and exactly this
    // text is expected in the registry.
    const std::string copy = "C:\\Tavix's Tools\\atlsampleserver.so";
    ASSERT_EQ(call_export("DllRegisterServer", copy), S_OK);
    EXPECT_EQ(class_key(std::string(kSampleKey) + "\\InprocServer32"), copy);
    EXPECT_EQ(class_key(std::string(kLibraryVersionKey) + "\\0\\win32"), copy);

    Ptr<IAtlSample> sample;
    ASSERT_EQ(CoCreateInstance(CLSID_AtlSample, nullptr, 7, IID_IAtlSample, sample.out()), S_OK)
        << "the registered path loads";
    // The object goes first, because the copy cannot be unloaded while one is alive.
    sample.reset();
    CoFreeUnusedLibraries();
    EXPECT_EQ(call_export("DllUnregisterServer", copy), S_OK);
    EXPECT_EQ(class_key(kSampleKey), "(missing)");
}

} // namespace
