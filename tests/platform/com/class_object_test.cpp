// Class objects: the sample server created by class id and by ProgID through the registry,
// class objects registered in the process, the class contexts served, the failures a caller
// sees, and the unloading of a server once it says it can go.
#include <atomic>

#include "sample_server_test.h"

namespace {

using tvx::testing::Bstr;
using tvx::testing::Ptr;
using tvx::testing::SampleServerTest;

// {6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E0F}: a class no server serves.
constexpr CLSID kUnservedClass = {
    0x6B0F8A10, 0x3C1E, 0x4D7A, {0x9E, 0x21, 0x5A, 0x1C, 0x0B, 0x7D, 0x3E, 0x0F}};

// Each test starts with the sample server already registered, so an activation by class id or
// ProgID can find it in the registry without further setup.
class ClassObjects : public SampleServerTest {
protected:
    // The base fixture goes first, so the registration runs in an environment that is already
    // prepared.
    void SetUp() override {
        SampleServerTest::SetUp();
        register_sample_server();
    }

    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. After
    // a failure the caller gets whatever pointer was filled in, normally an empty one, which is
    // why callers follow up with ASSERT_TRUE.
    static Ptr<ISample> create(DWORD context = CLSCTX_ALL) {
        Ptr<ISample> sample;
        EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, context, IID_ISample, sample.out()),
                  S_OK);
        return sample;
    }
};

// A class object of the test's own, counting the objects it makes.
class LocalFactory final : public IClassFactory {
public:
    // The out pointer is cleared before the check, so a refused interface leaves null behind. One
    // pointer serves both accepted interfaces, since IClassFactory derives from IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory)
            return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    // The count is only kept, never acted on: the tests create this object on the stack, so
    // Release reaching zero must not delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    // E_NOTIMPL doubles as a marker: a caller that sees it knows this factory answered and not the
    // sample server, which would have made an object.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *, REFIID, void **object) override {
        ++made;
        *object = nullptr;
        return E_NOTIMPL; // the test only counts the requests
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Starts at one for the test's own hold, so a single outside holder shows as 2.
    std::atomic<ULONG> references{1};
    int made = 0;
};

// Two activations and two direct requests for the class object must all be served by one factory,
// while each activation still makes its own object.
TEST_F(ClassObjects, CreatesByClassIdAndProgIdThroughOneClassFactory) {
    Ptr<ISample> first = create();
    ASSERT_TRUE(first);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Tvx.Sample", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Sample);
    Ptr<ISample> second;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, 7, IID_ISample, second.out()), S_OK);
    EXPECT_NE(first.get(), second.get());

    // Both holders stay alive during the comparison, so equal addresses mean the same class object
    // and not a reused allocation.
    Ptr<IClassFactory> factoryA, factoryB;
    ASSERT_EQ(CoGetClassObject(CLSID_Sample, 7, nullptr, IID_IClassFactory, factoryA.out()), S_OK);
    ASSERT_EQ(CoGetClassObject(CLSID_Sample, 7, nullptr, IID_IClassFactory, factoryB.out()), S_OK);
    EXPECT_EQ(factoryA.get(), factoryB.get());
    // Four requests reached the server, yet one factory was made. The two objects are first and
    // second; the factory pointers do not add to that number.
    auto state = sample_server_state();
    EXPECT_EQ(state.factoriesMade, 1);
    EXPECT_EQ(state.objects, 2);
}

TEST_F(ClassObjects, ServesContextsThatIncludeTheInProcessServer) {
    // The deciding point is whether the in-process server bit is among those asked for.
    // CLSCTX_SERVER contains it and succeeds, CLSCTX_LOCAL_SERVER alone does not, and a context of
    // 0 asks for nothing and fails like an unregistered class.
    const struct {
        DWORD context;
        HRESULT expected;
    } cases[] = {
        {CLSCTX_INPROC_SERVER, S_OK},
        {CLSCTX_ALL, S_OK},
        {CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, S_OK},
        {CLSCTX_SERVER, S_OK},
        {CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
        {CLSCTX_INPROC_HANDLER, REGDB_E_CLASSNOTREG},
        {CLSCTX_REMOTE_SERVER, REGDB_E_CLASSNOTREG},
        {0, REGDB_E_CLASSNOTREG},
    };
    for (const auto &c : cases) {
        // Declared inside the loop so that each object is released before the next context is
        // tried.
        Ptr<ISample> sample;
        EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, c.context, IID_ISample, sample.out()),
                  c.expected)
            << "context " << c.context;
        // The pointer must agree with the result: filled on S_OK, null on failure.
        EXPECT_EQ(bool(sample), c.expected == S_OK) << "context " << c.context;
    }
}

TEST_F(ClassObjects, ReportsWhyNoObjectCanBeMade) {
    // Four class ids that differ in their last byte, 10 to 13, each break activation at a
    // different stage: the file is absent, the module lacks the entry point, the path is empty, or
    // the server loads but does not know the class.
    set_class_key("CLSID\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E10}\\InprocServer32",
                  "C:\\Missing\\server.dll");
    set_class_key("CLSID\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E11}\\InprocServer32", COM_RUNTIME);
    set_class_key("CLSID\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E12}\\InprocServer32", "");
    set_class_key("CLSID\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E13}\\InprocServer32",
                  COM_SAMPLE_SERVER);
    // A text that does not parse is reported here, so a typing slip in the table is not mistaken
    // for an activation failure.
    auto clsid = [](const char16_t *text) {
        CLSID c{};
        EXPECT_EQ(CLSIDFromString(text, &c), S_OK);
        return c;
    };
    // The expected codes tell the stages apart, from the registry lookup through loading the
    // module and asking it for the class to the object's own refusal. The name is printed with a
    // failing case.
    const struct {
        const char *name;
        CLSID clsid;
        IID iid;
        bool aggregate;
        HRESULT expected;
    } cases[] = {
        {"a class without a key", kUnservedClass, IID_ISample, false, REGDB_E_CLASSNOTREG},
        {"a server file that is missing", clsid(u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E10}"),
         IID_IUnknown, false, CO_E_DLLNOTFOUND},
        {"a module without DllGetClassObject", clsid(u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E11}"),
         IID_IUnknown, false, CO_E_ERRORINDLL},
        {"an empty server path", clsid(u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E12}"), IID_IUnknown,
         false, REGDB_E_CLASSNOTREG},
        {"a class the server does not serve", clsid(u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E13}"),
         IID_IUnknown, false, CLASS_E_CLASSNOTAVAILABLE},
        {"an interface the object lacks", CLSID_Sample, IID_IClassFactory, false, E_NOINTERFACE},
        {"aggregation the class refuses", CLSID_Sample, IID_IUnknown, true, CLASS_E_NOAGGREGATION},
    };
    // The aggregation case asks for IID_IUnknown because COM allows no other interface together
    // with an outer unknown. The refusal is then about aggregation and not about the interface.
    LocalFactory outerObject; // only its address is handed over as the outer unknown
    for (const auto &c : cases) {
        Ptr<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(c.clsid, c.aggregate ? &outerObject : nullptr, CLSCTX_ALL, c.iid,
                                   object.out()),
                  c.expected)
            << c.name;
        EXPECT_FALSE(object) << c.name;
    }
    // Stands outside the table because the loop always passes a valid out pointer.
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr),
              E_INVALIDARG);
}

TEST_F(ClassObjects, RegisteredClassObjectsServeBeforeTheRegistryUntilRevoked) {
    LocalFactory local;
    DWORD cookie = 0;
    // Taken before registering, so the check below measures what the registration itself adds.
    size_t before = TvxComLiveObjects();
    ASSERT_EQ(CoRegisterClassObject(CLSID_Sample, &local, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(local.references, 2u) << "the registration holds a reference";
    EXPECT_EQ(TvxComLiveObjects(), before + 1) << "a registration counts as a live object";

    Ptr<ISample> sample;
    // E_NOTIMPL comes from LocalFactory, so the class object registered in the process won over
    // the registry entry for the same class id.
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, 7, IID_ISample, sample.out()), E_NOTIMPL);
    EXPECT_EQ(local.made, 1) << "the registered class object was asked";
    EXPECT_FALSE(sample_server_loaded()) << "the registry's server was not needed";

    // Revoking gives back the registration's reference, taking the count from 2 to 1. It has to
    // happen before local goes out of scope, or the registration would point at a dead stack
    // object.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(local.references, 1u);
    // A cookie is good for one revocation; the second attempt finds nothing registered under it.
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    // With the registration gone the same request falls through to the registry's server and
    // succeeds, and made stays at 1.
    EXPECT_EQ(CoCreateInstance(CLSID_Sample, nullptr, 7, IID_ISample, sample.out()), S_OK);
    EXPECT_EQ(local.made, 1);
}

TEST_F(ClassObjects, FreesAServerOnlyOnceItCanUnload) {
    Ptr<ISample> sample = create();
    ASSERT_TRUE(sample);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(sample_server_loaded()) << "an object is alive";
    EXPECT_EQ(TvxComLiveObjects(), 1u) << "the busy server counts once";

    // The lock is taken while sample is still alive, so the server is never without something
    // holding it. Both pointers are then dropped, which leaves the lock as the sole reason to stay
    // loaded.
    Ptr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Sample, 7, nullptr, IID_IClassFactory, factory.out()), S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory.reset();
    sample.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(sample_server_loaded()) << "a lock is held";

    // The earlier factory pointer was released, so a new one is fetched to undo the lock. It is
    // released in turn before the server is expected to go.
    ASSERT_EQ(CoGetClassObject(CLSID_Sample, 7, nullptr, IID_IClassFactory, factory.out()), S_OK);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    factory.reset();
    // The count drops to zero before the library is freed: a server that is loaded but idle is not
    // a live object.
    EXPECT_EQ(TvxComLiveObjects(), 0u);
    CoFreeUnusedLibraries();
    EXPECT_FALSE(sample_server_loaded());

    Ptr<ISample> again = create();
    ASSERT_TRUE(again) << "a freed server loads again";
    EXPECT_EQ(sample_server_state().factoriesMade, 1) << "its module was loaded afresh";
}

TEST_F(ClassObjects, ProgIdsFollowTheirCurrentVersion) {
    // These two ProgIDs name each other as current version and have no CLSID, so following them
    // never reaches a class. The lookup must end with an error instead of circling.
    set_class_key("Tvx.Loop\\CurVer", "Tvx.Loop.1");
    set_class_key("Tvx.Loop.1\\CurVer", "Tvx.Loop");
    set_class_key("Tvx.Broken\\CLSID", "not a class id");
    set_class_key("Tvx.Direct\\CLSID", "{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E0F}");
    // Tvx.Direct succeeds although no server has its class, since the lookup maps a name to an id
    // and activates nothing. A name with a backslash is refused even though it would form a path
    // below a ProgID's key.
    const struct {
        const char16_t *progId;
        HRESULT expected;
        CLSID clsid;
    } cases[] = {
        {u"Tvx.Sample", S_OK, CLSID_Sample},
        {u"Tvx.Sample.1", S_OK, CLSID_Sample},
        {u"tvx.SAMPLE", S_OK, CLSID_Sample},
        {u"Tvx.Direct", S_OK, kUnservedClass},
        {u"Tvx.Nothing", CO_E_CLASSSTRING, GUID_NULL},
        {u"", CO_E_CLASSSTRING, GUID_NULL},
        {u"Tvx.Sample.1\\CLSID", CO_E_CLASSSTRING, GUID_NULL},
        {u"Tvx.Loop", CO_E_CLASSSTRING, GUID_NULL},
        {u"Tvx.Broken", CO_E_CLASSSTRING, GUID_NULL},
    };
    for (const auto &c : cases) {
        CLSID clsid = GUID_NULL;
        EXPECT_EQ(CLSIDFromProgID(c.progId, &clsid), c.expected) << tvx::cp1252::narrow(c.progId);
        // Failed lookups must leave GUID_NULL, so a caller cannot pick up a half-read id.
        EXPECT_EQ(clsid, c.clsid) << tvx::cp1252::narrow(c.progId);
    }
}

TEST_F(ClassObjects, GuidsReadBackFromTheirTextInEitherCase) {
    OLECHAR text[CHARS_IN_GUID];
    // The returned length counts the terminator: 32 digits, 4 dashes and 2 braces make 38, plus
    // one. A buffer one character shorter therefore gets 0 and no text.
    ASSERT_EQ(StringFromGUID2(CLSID_Sample, text, CHARS_IN_GUID), CHARS_IN_GUID);
    EXPECT_EQ(std::u16string(text), u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}");
    EXPECT_EQ(StringFromGUID2(CLSID_Sample, text, CHARS_IN_GUID - 1), 0);
    // Each malformed text breaks one rule: no braces, no closing brace, a missing dash, a digit
    // that is not hexadecimal, a trailing space. The missing dash is made up for by an X, so the
    // length still fits and the layout itself must be checked.
    const struct {
        const char16_t *text;
        HRESULT expected;
    } cases[] = {
        {u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}", S_OK},
        {u"{6b0f8a10-3c1e-4d7a-9e21-5a1c0b7d3e02}", S_OK},
        {u"6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02", CO_E_CLASSSTRING},
        {u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02", CO_E_CLASSSTRING},
        {u"{6B0F8A10-3C1E-4D7A-9E215A1C0B7D3E02X}", CO_E_CLASSSTRING},
        {u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3EG2}", CO_E_CLASSSTRING},
        {u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02} ", CO_E_CLASSSTRING},
        {u"", CO_E_CLASSSTRING},
    };
    for (const auto &c : cases) {
        CLSID clsid = GUID_NULL;
        EXPECT_EQ(CLSIDFromString(c.text, &clsid), c.expected) << tvx::cp1252::narrow(c.text);
        EXPECT_EQ(clsid == CLSID_Sample, c.expected == S_OK) << tvx::cp1252::narrow(c.text);
    }
    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(CLSID_Sample, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), u"{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}");
    // StringFromCLSID allocates with the COM task allocator, so the caller frees the text with the
    // matching function.
    CoTaskMemFree(allocated);
}

} // namespace
