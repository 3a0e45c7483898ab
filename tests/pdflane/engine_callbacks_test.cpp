// The engine's report functions, called as the engine calls them: the notification each sends
// with its argument array, the host's answer to a progress report, and the page object count
// read from the document's page list with the page number checked against it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "hosts/drawing_host.h"
#include "pdflane/engine_callbacks.h"
#include "pdflane/pdf_component.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/testing.h"

namespace pdflane_test {
namespace {

// A document that records its notifications as "code: vt=value ..." and answers a progress
// report by putting `answer` into element 2 of the argument.
class RecordingDocument final : public IDrawingObject {
public:
    HRESULT QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    HRESULT Notify(int code, VARIANT *argument) override {
        std::string text = std::to_string(code) + ":";
        if (argument && argument->vt == (VT_ARRAY | VT_VARIANT)) {
            LONG upper = -1;
            SafeArrayGetUBound(argument->parray, 1, &upper);
            for (LONG i = 0; i <= upper; ++i) {
                CComVariant element;
                SafeArrayGetElement(argument->parray, &i, static_cast<VARIANT *>(&element));
                text += " " + describe(element);
            }
            if (answer && code == 2) {
                LONG at = 2;
                SafeArrayPutElement(argument->parray, &at, &*answer);
            }
        }
        notifications.push_back(text);
        return result;
    }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT GetPropertyID(GUID *, LONG_PTR *) override { return E_NOTIMPL; }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT GetPropertyValue(LONG_PTR, VARIANT *) override { return E_NOTIMPL; }

    static std::string describe(const VARIANT &v) {
        switch (v.vt) {
        case VT_I4:
            return "i4=" + std::to_string(v.lVal);
        case VT_I2:
            return "i2=" + std::to_string(v.iVal);
        case VT_BOOL:
            return "bool=" + std::to_string(v.boolVal);
        case VT_BSTR:
            return "bstr[" + std::to_string(SysStringLen(v.bstrVal)) + "]";
        default:
            return "vt" + std::to_string(v.vt);
        }
    }

    std::vector<std::string> notifications;
    std::optional<CComVariant> answer;
    HRESULT result = S_OK;
};

class FakeHost final : public IDrawingHostObject {
public:
    HRESULT Reserved0() override { return E_NOTIMPL; }
    HRESULT GetActiveDocument(void **out) override {
        *out = document;
        return result;
    }
    HRESULT GetObjectList(VARIANT *) override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT GetPropertyID(GUID *, LONG_PTR *) override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT GetPropertyValue(LONG_PTR, VARIANT *) override { return E_NOTIMPL; }

    IDrawingObject *document = nullptr;
    HRESULT result = S_OK;
};

class EngineCallbacksTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        host.document = &document;
        component.Initialize(&host);
    }
    void TearDown() override {
        EXPECT_EQ(TvxComLiveObjects(), 0u);
        PlatformTest::TearDown();
    }

    RecordingDocument document;
    FakeHost host;
    pdflane::WPDFComponent component{nullptr};
};

TEST_F(EngineCallbacksTest, EventsNotifyTheObjectWithTheirValues) {
    pdflane::OnEngineEvent(&component, &document, 3, 7, 1);
    EXPECT_EQ(pdflane::OnEngineEvent2(&component, &document, 2, 3, 4, 5, 6), 1);

    EXPECT_EQ(document.notifications,
              (std::vector<std::string>{"0: i4=3 i4=7 bool=1", "4: i4=2 i4=3 i4=4 i4=5 i4=6"}));
    EXPECT_EQ(pdflane::OnEngineEvent2(nullptr, &document, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(pdflane::OnEngineEvent2(&component, nullptr, 1, 0, 0, 0, 0), 0);
    pdflane::OnEngineEvent(&component, nullptr, 1, 0, 0);
    EXPECT_EQ(document.notifications.size(), 2u) << "nothing sent without an object";
}

TEST_F(EngineCallbacksTest, ProgressGivesTheHostsBooleanAnswer) {
    auto boolean = [](VARIANT_BOOL value) {
        CComVariant v;
        v.vt = VT_BOOL;
        v.boolVal = value;
        return v;
    };
    struct Case {
        const char *name;
        std::optional<CComVariant> answer;
        HRESULT notifyResult;
        HRESULT documentResult;
        bool document;
        int expected;
    } cases[] = {
        {"unanswered", std::nullopt, S_OK, S_OK, true, 0},
        {"VARIANT_TRUE", boolean(VARIANT_TRUE), S_OK, S_OK, true, -1},
        {"1", boolean(1), S_OK, S_OK, true, 1},
        {"answer of another type", CComVariant(LONG(1)), S_OK, S_OK, true, 0},
        {"failing notification", boolean(VARIANT_TRUE), E_FAIL, S_OK, true, 0},
        {"failing host", boolean(VARIANT_TRUE), S_OK, E_FAIL, true, 0},
        {"no document", boolean(VARIANT_TRUE), S_OK, S_OK, false, 0},
    };
    for (const Case &c : cases) {
        document.notifications.clear();
        document.answer = c.answer;
        document.result = c.notifyResult;
        host.result = c.documentResult;
        host.document = c.document ? &document : nullptr;

        EXPECT_EQ(pdflane::ReportProgress(&component, 40), c.expected) << c.name;
    }
    document.notifications.clear();
    document.answer.reset();
    document.result = S_OK;
    host.result = S_OK;
    host.document = &document;
    EXPECT_EQ(pdflane::ReportProgress(&component, 40), 0);
    EXPECT_EQ(document.notifications, std::vector<std::string>{"2: i2=40 bstr[0] bool=0"});
    EXPECT_EQ(pdflane::ReportProgress(nullptr, 40), 0);
}

TEST_F(EngineCallbacksTest, PageObjectCountIsReadForPagesInTheList) {
    std::vector<tvx::hosts::DrawingPage> pages(3);
    pages[0].texts.resize(2);
    pages[2].shapes.resize(4);
    tvx::hosts::DrawingDocument drawing(pages, "Counts");
    struct Case {
        int page;
        int count;
    } cases[] = {{1, 2}, {2, 0}, {3, 4}, {0, 0}, {4, 0}, {-1, 0}, {1 << 30, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(pdflane::GetPageObjectCount(&component, drawing.object(), c.page, 0), c.count)
            << "page " << c.page;
    EXPECT_EQ(pdflane::GetPageObjectCount(&component, nullptr, 1, 0), 0);
}

} // namespace
} // namespace pdflane_test
