// The module machinery in this program's own module: Init and Term, the class factory made once
// and released at the end, the lock count of objects and server locks, the termination list,
// and scripts registered from this program's resources with the caller's replacements.
#include <vector>

#include "atl/atlbase.h"

// Drives a CComModule directly, with one class, CLocalThing, in its object map and a registration
// script in this program's own resources. The LocalModule fixture calls Init before each test and
// Term after it, unless the test has ended the module itself. Factories, objects and server locks
// raise and lower the module's lock count, which the tests follow step by step. The module is
// defined ahead of atlcom.h because the ATL templates there refer to it by this name.
CComModule _Module;

#include "atl/atlcom.h"
#include "atl_sample_server.h"
#include "tests/platform/com/com_test.h"
#include "tvxplat/resources.h"

namespace {

using tvx::testing::ComTest;
using tvx::testing::Ptr;

// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F20}
constexpr CLSID CLSID_LocalThing = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x20}};

int g_constructed = 0;

class CLocalThing : public CComObjectRootEx<CComSingleThreadModel>,
                    public CComCoClass<CLocalThing, &CLSID_LocalThing>,
                    public IAtlExtra {
public:
    DECLARE_REGISTRY_RESOURCEID(201)

    BEGIN_COM_MAP(CLocalThing)
    COM_INTERFACE_ENTRY(IAtlExtra)
    END_COM_MAP()

    HRESULT FinalConstruct() {
        // ATL calls FinalConstruct while creating the object, so the counter shows that creation
        // went through that step.
        ++g_constructed;
        return S_OK;
    }
    STDMETHOD(Twice)(LONG value, LONG *result) override {
        *result = 2 * value;
        return S_OK;
    }
};

BEGIN_OBJECT_MAP(LocalMap)
OBJECT_ENTRY(CLSID_LocalThing, CLocalThing)
END_OBJECT_MAP()

const char kLocalScript[] = "HKCR { NoRemove CLSID { ForceRemove "
                            "{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F20} = s '%COLOUR% thing' "
                            "{ InprocServer32 = s '%MODULE%' } } }";
// Number 201 has to match the id declared in CLocalThing. The size includes the script's
// terminating zero.
const TvxBlobResource kBlobs[] = {
    {{0, "REGISTRY"}, {201, nullptr}, kLocalScript, sizeof kLocalScript},
};
const TvxModuleResources kTables = {nullptr, 0, kBlobs, 1, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

std::vector<DWORD_PTR> g_terminated;

void WINAPI note_termination(DWORD_PTR data) {
    g_terminated.push_back(data);
}

class LocalModule : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        // Both records are globals and would otherwise carry over from the test before.
        g_constructed = 0;
        g_terminated.clear();
        ASSERT_EQ(_Module.Init(LocalMap, GetModuleHandleA(nullptr)), S_OK);
    }
    void TearDown() override {
        if (!terminated_)
            _Module.Term();
        ComTest::TearDown();
    }
    // Ends the module in mid-test and notes it, so that TearDown does not call Term a second time.
    void term() {
        _Module.Term();
        terminated_ = true;
    }

    bool terminated_ = false;
};

TEST_F(LocalModule, MakesEachClassFactoryOnceAndReleasesItAtTheEnd) {
    size_t before = TvxComLiveObjects();
    Ptr<IClassFactory> a, b;
    ASSERT_EQ(_Module.GetClassObject(CLSID_LocalThing, IID_IClassFactory, a.out()), S_OK);
    ASSERT_EQ(_Module.GetClassObject(CLSID_LocalThing, IID_IClassFactory, b.out()), S_OK);
    EXPECT_EQ(a.get(), b.get());
    // The map entry holds the factory as IUnknown, so the pointer is converted the same way before
    // comparing.
    EXPECT_EQ(LocalMap[0].pCF, static_cast<IUnknown *>(static_cast<IClassFactory *>(a.get())));
    // The module's own reference to the factory does not count as a lock, and the two held here
    // count as one together, not as two.
    EXPECT_EQ(_Module.GetLockCount(), 1) << "references beyond the module's own lock it";
    b.reset();
    a.reset();
    EXPECT_EQ(_Module.GetLockCount(), 0);
    EXPECT_EQ(TvxComLiveObjects(), before + 1) << "the module keeps its factory";
    term();
    EXPECT_EQ(LocalMap[0].pCF, nullptr);
    EXPECT_EQ(TvxComLiveObjects(), before);

    Ptr<IUnknown> none;
    ASSERT_EQ(_Module.Init(LocalMap, GetModuleHandleA(nullptr)), S_OK);
    EXPECT_EQ(_Module.GetClassObject(CLSID_AtlSample, IID_IClassFactory, none.out()),
              CLASS_E_CLASSNOTAVAILABLE);
    // Init has run again since term(), so TearDown has to end the module once more.
    terminated_ = false;
}

TEST_F(LocalModule, ObjectsAndServerLocksHoldTheLockCount) {
    Ptr<IClassFactory> factory;
    ASSERT_EQ(_Module.GetClassObject(CLSID_LocalThing, IID_IClassFactory, factory.out()), S_OK);
    Ptr<IAtlExtra> thing;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IAtlExtra, thing.out()), S_OK);
    EXPECT_EQ(g_constructed, 1) << "FinalConstruct ran";
    EXPECT_EQ(_Module.GetLockCount(), 2) << "the factory reference and the object";
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    // The count is 3 at this point: factory reference, object and server lock. Letting the first
    // two go leaves 1.
    factory.reset();
    thing.reset();
    EXPECT_EQ(_Module.GetLockCount(), 1) << "the server lock";
    // Fetching the factory again raises the count to 2; unlocking and releasing it bring it to 0.
    ASSERT_EQ(_Module.GetClassObject(CLSID_LocalThing, IID_IClassFactory, factory.out()), S_OK);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    factory.reset();
    EXPECT_EQ(_Module.GetLockCount(), 0);

    CComObject<CLocalThing> *direct = nullptr;
    ASSERT_EQ(CComObject<CLocalThing>::CreateInstance(&direct), S_OK);
    // CComObject's CreateInstance returns an object with a reference count of zero. This AddRef
    // makes the Release below the one that destroys it.
    direct->AddRef();
    EXPECT_EQ(_Module.GetLockCount(), 1);
    LONG twice = 0;
    EXPECT_EQ(direct->Twice(5, &twice), S_OK);
    EXPECT_EQ(twice, 10);
    direct->Release();
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

TEST_F(LocalModule, RunsTheTerminationListNewestFirst) {
    ASSERT_EQ(_Module.AddTermFunc(note_termination, 1), S_OK);
    ASSERT_EQ(_Module.AddTermFunc(note_termination, 2), S_OK);
    // A null function is refused and not listed, which is why 3 is missing from the result.
    EXPECT_EQ(_Module.AddTermFunc(nullptr, 3), E_INVALIDARG);
    EXPECT_TRUE(g_terminated.empty());
    term();
    EXPECT_EQ(g_terminated, (std::vector<DWORD_PTR>{2, 1}));
}

TEST_F(LocalModule, RegistersScriptsWithTheCallersReplacements) {
    // The pair of nulls ends the list.
    const AtlRegistrarReplacement colour[] = {{"COLOUR", "blue"}, {nullptr, nullptr}};
    ASSERT_EQ(_Module.UpdateRegistryFromResource(201, TRUE, colour), S_OK);
    const std::string key = "CLSID\\{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F20}";
    EXPECT_EQ(class_key(key), "blue thing");
    char program[4096];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    // The script's %MODULE% is filled in by the module itself with the program's path; the caller
    // supplies just COLOUR.
    EXPECT_EQ(class_key(key + "\\InprocServer32"), std::string(program, length));
    EXPECT_EQ(_Module.RegisterServer(), DISP_E_EXCEPTION)
        << "without the replacement the script names an unknown %COLOUR%";
    // FALSE runs the same script to remove what it registered, and the replacement is still
    // passed.
    ASSERT_EQ(_Module.UpdateRegistryFromResource(201, FALSE, colour), S_OK);
    EXPECT_EQ(class_key(key), "(missing)");
    EXPECT_EQ(_Module.UpdateRegistryFromResource(999, TRUE),
              HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(AtlModuleData, RefusesAModuleOfAnotherSize) {
    AtlModuleData data{};
    // A size that differs from the library's own structure marks a caller with another layout,
    // which must be refused.
    data.cbSize = sizeof data - 1;
    EXPECT_EQ(AtlModuleInit(&data, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(AtlModuleTerm(nullptr), E_INVALIDARG);
}

} // namespace
