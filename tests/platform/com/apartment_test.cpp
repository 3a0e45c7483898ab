// Apartments: CoInitialize(Ex) and CoUninitialize balance per thread, a second model is refused
// while the first is entered, and a thread outside every apartment gets no class objects.
#include <thread>

#include "sample_server_test.h"

namespace {

using tvx::testing::PlatformTest;

// Sequences of COM entry and exit calls are checked in two ways: by the HRESULT of each call and
// by in_apartment(), which probes the thread's state without changing it. make_call() maps a Call
// to the COM function, so a whole sequence can be written as a table of Steps. The rows run in
// order on one thread, and each depends on the model and nesting count left by the rows before it.
// A second test repeats the probe on another thread, and the fixture ends each test by checking
// that no COM object is left alive.
enum class Call { EnterApartment, EnterMultithreaded, Initialize, InitializeReserved, Leave };

struct Step {
    const char *name;
    Call call;
    HRESULT expected; // of the entry calls
    bool inside;      // whether the thread is in an apartment afterwards
};

// Whether the calling thread is in an apartment, as a caller of CoGetClassObject sees it: a
// class that is not registered answers REGDB_E_CLASSNOTREG inside, CO_E_NOTINITIALIZED outside.
bool in_apartment() {
    IUnknown *object = nullptr;
    // The probe works only while CLSID_Sample is unregistered. Both accepted answers are failures,
    // so there is no object to release.
    HRESULT result = CoGetClassObject(CLSID_Sample, CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown,
                                      reinterpret_cast<void **>(&object));
    EXPECT_TRUE(result == REGDB_E_CLASSNOTREG || result == CO_E_NOTINITIALIZED) << result;
    return result == REGDB_E_CLASSNOTREG;
}

HRESULT make_call(Call call) {
    int reserved = 0;
    switch (call) {
    case Call::EnterApartment:
        return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    case Call::EnterMultithreaded:
        return CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    case Call::Initialize:
        return CoInitialize(nullptr);
    case Call::InitializeReserved:
        return CoInitializeEx(&reserved, COINIT_MULTITHREADED);
    case Call::Leave:
        CoUninitialize();
        // CoUninitialize returns nothing; S_OK is a fixed answer, and the Leave rows expect it
        // even when the leave had no effect.
        return S_OK;
    }
    return E_FAIL;
}

class Apartments : public PlatformTest {
protected:
    void TearDown() override {
        EXPECT_EQ(TvxComLiveObjects(), 0u);
        PlatformTest::TearDown();
    }
};

TEST_F(Apartments, EntriesNestAndBalancePerModel) {
    // The nesting count runs 0, 1, 2, 3, stays at 3 through the two refused entries, and three
    // leaves bring it back to 0. S_FALSE is a success and needs its own leave; a refused entry
    // needs none.
    const Step steps[] = {
        {"leaving outside any apartment does nothing", Call::Leave, S_OK, false},
        {"the first entry", Call::EnterApartment, S_OK, true},
        {"an entry of the same model nests", Call::EnterApartment, S_FALSE, true},
        {"CoInitialize is the apartment-threaded model", Call::Initialize, S_FALSE, true},
        {"the other model is refused and needs no balance", Call::EnterMultithreaded,
         RPC_E_CHANGED_MODE, true},
        {"a reserved pointer is refused", Call::InitializeReserved, E_INVALIDARG, true},
        {"the third entry is balanced", Call::Leave, S_OK, true},
        {"the second entry is balanced", Call::Leave, S_OK, true},
        {"the first entry is balanced: outside", Call::Leave, S_OK, false},
        {"an unbalanced leave changes nothing", Call::Leave, S_OK, false},
        {"outside, the other model may be entered", Call::EnterMultithreaded, S_OK, true},
        {"it nests as itself", Call::EnterMultithreaded, S_FALSE, true},
        {"and refuses the first model now", Call::EnterApartment, RPC_E_CHANGED_MODE, true},
        {"one balance of two", Call::Leave, S_OK, true},
        {"the last balance", Call::Leave, S_OK, false},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(make_call(step.call), step.expected) << step.name;
        EXPECT_EQ(in_apartment(), step.inside) << step.name;
    }
}

TEST_F(Apartments, EachThreadEntersItsOwn) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    HRESULT otherEntry = E_FAIL;
    // Each starts as the opposite of what is expected, so a thread that did not run would fail the
    // checks.
    bool otherInsideBefore = true, otherInsideAfter = true;
    std::thread other([&] {
        otherInsideBefore = in_apartment();
        otherEntry = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CoUninitialize();
        otherInsideAfter = in_apartment();
    });
    // The results are read only after the join, when the other thread has finished writing them.
    other.join();
    EXPECT_FALSE(otherInsideBefore) << "a new thread starts outside";
    EXPECT_EQ(otherEntry, S_OK) << "another thread's model does not constrain it";
    EXPECT_FALSE(otherInsideAfter);
    EXPECT_TRUE(in_apartment()) << "the other thread's balance leaves this one inside";
    CoUninitialize();
    EXPECT_FALSE(in_apartment());
}

} // namespace
