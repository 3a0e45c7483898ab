// Late binding through the sample server's registered description: names to ids (any case,
// parameter names by position), Invoke of methods with [out] and [out, retval] parameters,
// property puts and gets, argument coercion, and the errors a script host sees.
#include <initializer_list>
#include <vector>

#include "sample_server_test.h"

namespace {

using tvx::testing::Bstr;
using tvx::testing::Ptr;
using tvx::testing::SampleServerTest;
using tvx::testing::Var;

// The VARIANT owns a newly allocated BSTR. Pass it to call, which clears it, or clear it with
// VariantClear.
VARIANT text_arg(const char16_t *text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

VARIANT long_arg(LONG value) {
    VARIANT v;
    Var::set_i4(v, value);
    return v;
}

VARIANT bool_arg(VARIANT_BOOL value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

// Holds just the address, so target must outlive the call. Its tag must match what target is:
// VT_I4 for a LONG, VT_VARIANT for a whole VARIANT.
VARIANT ref_arg(VARTYPE type, void *target) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VARTYPE(VT_BYREF | type);
    v.byref = target;
    return v;
}

class Dispatch : public SampleServerTest {
protected:
    void SetUp() override {
        SampleServerTest::SetUp();
        register_sample_server();
        ASSERT_EQ(
            CoCreateInstance(CLSID_Sample, nullptr, CLSCTX_ALL, IID_IDispatch, dispatch_.out()),
            S_OK);
    }
    // The pointer is released before the base fixture is torn down; as a member it would otherwise
    // keep the object alive until the fixture itself is destroyed, after TearDown.
    void TearDown() override {
        dispatch_.reset();
        SampleServerTest::TearDown();
    }

    // The ids of a member name and its parameter names, and the call's result.
    std::pair<HRESULT, std::vector<DISPID>> ids(std::initializer_list<const char16_t *> names) {
        std::vector<LPOLESTR> pointers;
        for (const char16_t *n : names)
            pointers.push_back(const_cast<LPOLESTR>(n));
        // The filler 12345 makes an entry that the call left untouched easy to recognise.
        std::vector<DISPID> out(names.size(), 12345);
        HRESULT result = dispatch_->GetIDsOfNames(IID_NULL, pointers.data(), UINT(names.size()),
                                                  1033, out.data());
        return {result, out};
    }

    DISPID id(const char16_t *name) {
        auto [result, found] = ids({name});
        EXPECT_EQ(result, S_OK) << tvx::cp1252::narrow(name);
        return found[0];
    }

    // Invokes a member by name; `args` in the caller's order (reversed into rgvarg here) and
    // freed after the call.
    HRESULT call(const char16_t *name, WORD flags, std::vector<VARIANT> args, VARIANT *result,
                 std::vector<DISPID> named = {}) {
        // Automation expects the last argument first. These are shallow copies that share their
        // BSTRs with args, so only one of the two sets may be cleared.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), named.empty() ? nullptr : named.data(),
                          UINT(reversed.size()), UINT(named.size())};
        // A property put must name its new value DISPID_PROPERTYPUT, so that is supplied unless
        // the caller gave names of its own. The id is static because params keeps its address
        // beyond this block.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF) && named.empty()) {
            static DISPID put = DISPID_PROPERTYPUT;
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        // Both are reset so that a test never reads details left by an earlier call; 999 marks an
        // argument index that Invoke did not set.
        exception_ = {};
        argumentError_ = 999;
        HRESULT r = dispatch_->Invoke(id(name), IID_NULL, 1033, flags, &params, result, &exception_,
                                      &argumentError_);
        // Frees the strings made by text_arg. Clearing a by-reference VARIANT leaves its target
        // alone, so [out] values remain for the test to read.
        for (auto &v : reversed)
            VariantClear(&v);
        return r;
    }

    Ptr<IDispatch> dispatch_;
    // Filled by the latest call, for tests to inspect after a failure.
    EXCEPINFO exception_{};
    UINT argumentError_ = 0;
};

TEST_F(Dispatch, NamesResolveIgnoringCaseWithParametersByPosition) {
    // The first name is the member and the others are its parameters, numbered from 0: for Split,
    // text is 0, head 1, Length 2 and Empty 3. An unknown parameter gets DISPID_UNKNOWN while its
    // neighbours still resolve, but an unknown member leaves every entry unknown.
    const struct {
        std::vector<const char16_t *> names;
        HRESULT expected;
        std::vector<DISPID> ids;
    } cases[] = {
        {{u"Describe"}, S_OK, {kDescribeId}},
        {{u"dEsCrIbE"}, S_OK, {kDescribeId}},
        {{u"Split", u"Length", u"text", u"Empty"}, S_OK, {kSplitId, 2, 0, 3}},
        {{u"Split", u"Length", u"Bogus", u"head"},
         DISP_E_UNKNOWNNAME,
         {kSplitId, 2, DISPID_UNKNOWN, 1}},
        {{u"Name", u"pName"}, S_OK, {kNameId, 0}},
        {{u"Missing"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        {{u"Missing", u"Label"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, DISPID_UNKNOWN}},
    };
    for (const auto &c : cases) {
        std::vector<LPOLESTR> names;
        for (const char16_t *n : c.names)
            names.push_back(const_cast<LPOLESTR>(n));
        std::vector<DISPID> found(names.size(), 12345);
        EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, names.data(), UINT(names.size()), 1033,
                                           found.data()),
                  c.expected)
            << tvx::cp1252::narrow(c.names[0]);
        EXPECT_EQ(found, c.ids) << tvx::cp1252::narrow(c.names[0]);
    }
}

TEST_F(Dispatch, MethodsHandBackOutParametersAndTheirResult) {
    Var result;
    ASSERT_EQ(call(u"Describe", DISPATCH_METHOD, {text_arg(u"ab"), long_arg(3)}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"ab-ab-ab");

    // Split takes the text up to the first space, "head" with length 4, and its [out, retval]
    // Empty arrives as the call's result.
    Bstr head;
    LONG length = 0;
    Var empty;
    ASSERT_EQ(call(u"Split", DISPATCH_METHOD,
                   {text_arg(u"head tail"), ref_arg(VT_BSTR, head.put()), ref_arg(VT_I4, &length)},
                   &empty),
              S_OK);
    EXPECT_EQ(head.text(), u"head");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(empty.vt, VT_BOOL);
    EXPECT_EQ(empty.boolVal, VARIANT_FALSE);

    // With the space in front, the head is empty and the length 0. The holders start as VT_EMPTY,
    // so the types checked below were set by the call.
    Var headHolder, lengthHolder;
    ASSERT_EQ(call(u"Split", DISPATCH_METHOD,
                   {text_arg(u" x"), ref_arg(VT_VARIANT, &headHolder),
                    ref_arg(VT_VARIANT, &lengthHolder)},
                   nullptr),
              S_OK)
        << "[out] parameters may be VARIANTs by reference; the result may be dropped";
    EXPECT_EQ(headHolder.vt, VT_BSTR);
    // SysStringLen accepts a null BSTR as well, so either form of an empty string passes.
    EXPECT_EQ(SysStringLen(headHolder.bstrVal), 0u);
    EXPECT_EQ(lengthHolder.vt, VT_I4);
    EXPECT_EQ(lengthHolder.lVal, 0);
}

TEST_F(Dispatch, ArgumentsAreCoercedToTheDeclaredTypes) {
    Var result;
    // Both arguments have the wrong type: the number 7 becomes the text "7" and the text "2" the
    // count 2, which gives "7-7".
    ASSERT_EQ(call(u"Describe", DISPATCH_METHOD, {long_arg(7), text_arg(u"2")}, &result), S_OK);
    EXPECT_EQ(std::u16string(result.bstrVal), u"7-7");
    Var scaled;
    // The text "2.5" reaches the object unconverted, and scaled by 4 it comes back as the double
    // 10.0.
    ASSERT_EQ(call(u"Scale", DISPATCH_METHOD, {text_arg(u"2.5"), long_arg(4)}, &scaled), S_OK)
        << "a VARIANT parameter takes the argument as it is";
    EXPECT_EQ(scaled.vt, VT_R8);
    EXPECT_EQ(scaled.dblVal, 10.0);
}

TEST_F(Dispatch, PropertiesArePutAndGot) {
    ASSERT_EQ(call(u"Name", DISPATCH_PROPERTYPUT, {text_arg(u"alpha")}, nullptr), S_OK);
    Var name;
    ASSERT_EQ(call(u"Name", DISPATCH_PROPERTYGET, {}, &name), S_OK);
    EXPECT_EQ(std::u16string(name.bstrVal), u"alpha");
    Var again;
    // Script hosts often cannot tell a call from a get and set both flags, so the pair must still
    // reach the property.
    ASSERT_EQ(call(u"NAME", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &again), S_OK)
        << "a script host's get";
    EXPECT_EQ(std::u16string(again.bstrVal), u"alpha");

    ASSERT_EQ(call(u"Mode", DISPATCH_PROPERTYPUT, {long_arg(SampleFast)}, nullptr), S_OK);
    Var mode;
    ASSERT_EQ(call(u"Mode", DISPATCH_PROPERTYGET, {}, &mode), S_OK);
    EXPECT_EQ(mode.vt, VT_I4) << "an enumeration travels as VT_I4";
    EXPECT_EQ(mode.lVal, SampleFast);

    // Any nonzero number counts as true, and the get must return exactly VARIANT_TRUE, not the 5
    // that was put.
    ASSERT_EQ(call(u"Enabled", DISPATCH_PROPERTYPUT, {long_arg(5)}, nullptr), S_OK);
    Var enabled;
    ASSERT_EQ(call(u"Enabled", DISPATCH_PROPERTYGET, {}, &enabled), S_OK);
    EXPECT_EQ(enabled.vt, VT_BOOL);
    EXPECT_EQ(enabled.boolVal, VARIANT_TRUE);
    ASSERT_EQ(call(u"Enabled", DISPATCH_PROPERTYPUT, {bool_arg(VARIANT_FALSE)}, nullptr), S_OK);
    ASSERT_EQ(call(u"Enabled", DISPATCH_PROPERTYGET, {}, &enabled), S_OK);
    EXPECT_EQ(enabled.boolVal, VARIANT_FALSE);
}

TEST_F(Dispatch, NamedArgumentsStandWhereTheirPositionSays) {
    // Count named (position 1) first in rgvarg, Label positional after it.
    VARIANT args[2] = {long_arg(2), text_arg(u"n")};
    // names args[0] as position 1, the count. The remaining argument "n" fills position 0, so the
    // result is "n" repeated twice.
    DISPID named[1] = {1};
    DISPPARAMS params{args, named, 2, 1};
    Var result;
    ASSERT_EQ(dispatch_->Invoke(kDescribeId, IID_NULL, 1033, DISPATCH_METHOD, &params, &result,
                                nullptr, nullptr),
              S_OK);
    EXPECT_EQ(std::u16string(result.bstrVal), u"n-n");
    // Invoke was called directly here, so the test frees the string itself; the number in args[0]
    // owns nothing.
    VariantClear(&args[1]);
}

TEST_F(Dispatch, ReportsWhatACallerGotWrong) {
    Var result;
    EXPECT_EQ(call(u"Describe", DISPATCH_METHOD, {text_arg(u"a")}, &result), DISP_E_BADPARAMCOUNT);
    // "many" cannot become a count. It is the second argument but stands at index 0 after the
    // reversal, and that rgvarg index is what the caller is told.
    EXPECT_EQ(call(u"Describe", DISPATCH_METHOD, {text_arg(u"a"), text_arg(u"many")}, &result),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError_, 0u) << "the last argument stands first in rgvarg";
    EXPECT_EQ(result.vt, VT_EMPTY);

    DISPPARAMS noNamed{nullptr, nullptr, 0, 0};
    VARIANT value = text_arg(u"x");
    // One value and no named argument: call would add the name, so this put goes to Invoke
    // directly.
    DISPPARAMS unnamedPut{&value, nullptr, 1, 0};
    EXPECT_EQ(dispatch_->Invoke(kNameId, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamedPut, nullptr,
                                nullptr, nullptr),
              DISP_E_PARAMNOTFOUND)
        << "a put names its value DISPID_PROPERTYPUT";
    VariantClear(&value);
    // 99 is no member's id, and in the next check the id exists but not as a property; both count
    // as member not found.
    EXPECT_EQ(
        dispatch_->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &noNamed, &result, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispatch_->Invoke(kDescribeId, IID_NULL, 0, DISPATCH_PROPERTYPUT, &noNamed, nullptr,
                                nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND)
        << "a method is no property";

    // A failure inside the method is not returned directly: Invoke answers DISP_E_EXCEPTION and
    // the method's own code travels in scode.
    EXPECT_EQ(call(u"Fail", DISPATCH_METHOD, {}, &result), DISP_E_EXCEPTION);
    EXPECT_EQ(exception_.scode, SAMPLE_E_FAILED);
    // The value 7 is a valid number, so it passes coercion and is refused by the object, unlike
    // the type mismatch above.
    EXPECT_EQ(call(u"Mode", DISPATCH_PROPERTYPUT, {long_arg(7)}, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(exception_.scode, E_INVALIDARG) << "the object's own answer";
}

} // namespace
