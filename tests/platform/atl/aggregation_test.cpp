// Aggregation: an outer object of the test's own holds the sample's inner IUnknown and answers
// the sample's interfaces as its own; the sample's interfaces answer for the outer object.
#include <atomic>

#include "atl_server_test.h"

namespace {

using tvx::testing::AtlServerTest;
using tvx::testing::Ptr;

// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F10}: an interface only the outer object has.
constexpr IID IID_IOuterOnly = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x10}};

// Wraps the sample server's object in an outer object on the test's stack and checks that the two
// behave as one COM object. Outer passes itself to CoCreateInstance, keeps the inner IUnknown,
// answers two interface ids itself and forwards the rest. The sample's interfaces send their
// QueryInterface and reference counting back to Outer, so they must be released before the inner
// object is dropped. The fixture registers the server around each test so that it can be created
// by class id.
class Outer final : public IUnknown {
public:
    // An aggregated object may be asked for IUnknown alone at creation. The pointer received is
    // the inner object's own IUnknown, whose Release acts on the inner object and not on this one.
    HRESULT aggregate(REFCLSID clsid) {
        return CoCreateInstance(clsid, this, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void **>(&inner_));
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (riid == IID_IUnknown || riid == IID_IOuterOnly) {
            *object = static_cast<IUnknown *>(this);
            AddRef();
            return S_OK;
        }
        // COM requires the out pointer to be null when an interface is refused.
        if (!inner_) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return inner_->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Does not delete at zero: the object lives on the stack, and the count is there for the tests
    // to read.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    // The outer object lets its inner one go (an outer object's own end).
    void drop_inner() {
        // Nulling the pointer makes a second call harmless and leaves QueryInterface answering
        // just its own two ids.
        if (inner_)
            inner_->Release();
        inner_ = nullptr;
    }

    std::atomic<ULONG> references{1};

private:
    IUnknown *inner_ = nullptr;
};

class Aggregation : public AtlServerTest {
protected:
    void SetUp() override {
        AtlServerTest::SetUp();
        ASSERT_EQ(register_server(), S_OK);
    }
    void TearDown() override {
        EXPECT_EQ(unregister_server(), S_OK);
        AtlServerTest::TearDown();
    }
};

TEST_F(Aggregation, TheOuterObjectAnswersItsInnersInterfaces) {
    Outer outer;
    ASSERT_EQ(outer.aggregate(CLSID_AtlSample), S_OK);
    EXPECT_EQ(outer.references, 1u) << "the inner object holds no reference to its outer one";

    Ptr<IAtlSample> sample;
    ASSERT_EQ(outer.QueryInterface(IID_IAtlSample, sample.out()), S_OK);
    LONG sum = 0;
    ASSERT_EQ(sample->Add(1, 2, &sum), S_OK);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(outer.references, 2u) << "the inner interface counts on the outer object";

    Ptr<IUnknown> identity, outerOnly;
    ASSERT_EQ(sample->QueryInterface(IID_IUnknown, identity.out()), S_OK);
    // COM compares objects by their IUnknown pointer, so asking through an inner interface must
    // lead to the outer object.
    EXPECT_EQ(identity.get(), static_cast<IUnknown *>(&outer)) << "the aggregate's identity";
    ASSERT_EQ(sample->QueryInterface(IID_IOuterOnly, outerOnly.out()), S_OK)
        << "the inner interface answers for the outer object";
    Ptr<IAtlExtra> extra;
    ASSERT_EQ(sample->QueryInterface(IID_IAtlExtra, extra.out()), S_OK);
    LONG twice = 0;
    ASSERT_EQ(extra->Twice(4, &twice), S_OK);
    EXPECT_EQ(twice, 8);

    // With these four pointers held the count is 5. Their releases go through the sample's
    // interfaces to the outer object, so the inner object must still exist until the count is back
    // at 1.
    extra.reset();
    identity.reset();
    outerOnly.reset();
    sample.reset();
    EXPECT_EQ(outer.references, 1u);
    outer.drop_inner();
}

TEST_F(Aggregation, RefusesWhatAnAggregateCannotHave) {
    // The first case pairs an aggregatable class with a wrong interface, the second a right
    // interface with a class that refuses aggregation, so each failure has a single cause.
    const struct {
        const char *name;
        CLSID clsid;
        IID iid;
    } cases[] = {
        {"an aggregate asks for the inner IUnknown only", CLSID_AtlSample, IID_IAtlSample},
        {"the class is not aggregatable", CLSID_AtlPlain, IID_IUnknown},
    };
    for (const auto &c : cases) {
        Outer outer;
        Ptr<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(c.clsid, &outer, CLSCTX_INPROC_SERVER, c.iid, object.out()),
                  CLASS_E_NOAGGREGATION)
            << c.name;
        EXPECT_FALSE(object) << c.name;
        EXPECT_EQ(outer.references, 1u) << c.name;
    }
}

} // namespace
