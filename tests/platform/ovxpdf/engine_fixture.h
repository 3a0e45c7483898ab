// The PDF engine tests' fixture: a fresh platform root with the engine registered as the drawing
// host's set-up registers it, an engine made through the registry, the callbacks recorded, and
// the drawing host's three-page sample document.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"
#include "hosts/drawing_sample.h"
#include "ovxpdf/pdfengine.h"
#include "poppler_output.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/faults.h"
#include "tvxplat/testing.h"

namespace tvx::testing {

inline const std::string kTrueTypeFont = tvx::hosts::kSampleTrueTypeFont;
inline const std::string kType1Font = tvx::hosts::kSampleType1Font;
inline constexpr const auto &kPageSizes = tvx::hosts::kSamplePages;

inline std::vector<tvx::hosts::DrawingPage> three_pages() {
    return tvx::hosts::sample_pages();
}

// What the engine called back, in order, as "Name(arguments)"; `context` and `object` are
// checked against the expected ones and recorded as "ctx"/"doc" when they match.
struct CallbackRecord {
    std::vector<std::string> calls;
    void *context = nullptr;
    void *document = nullptr;
    int cancelAtProgressCall = 0; // 1-based ReportProgress call answered 1; 0 never
    int progressCalls = 0;
};
inline CallbackRecord *g_record = nullptr;

inline std::string who(void *pointer, void *expected, const char *name) {
    return pointer == expected ? name : "other";
}

inline void WINAPI record_event(void *context, void *object, int a, int b, int16_t flag) {
    g_record->calls.push_back("OnEngineEvent(" + who(context, g_record->context, "ctx") + ", " +
                              who(object, g_record->document, "doc") + ", " + std::to_string(a) +
                              ", " + std::to_string(b) + ", " + std::to_string(flag) + ")");
}
inline int WINAPI record_event2(void *context, void *object, int a, int b, int c, int d, int e) {
    g_record->calls.push_back("OnEngineEvent2(" + who(context, g_record->context, "ctx") + ", " +
                              who(object, g_record->document, "doc") + ", " + std::to_string(a) +
                              ", " + std::to_string(b) + ", " + std::to_string(c) + ", " +
                              std::to_string(d) + ", " + std::to_string(e) + ")");
    return 1;
}
inline int WINAPI record_object_count(void *context, void *object, int page, int reserved) {
    g_record->calls.push_back("GetPageObjectCount(" + who(context, g_record->context, "ctx") +
                              ", " + who(object, g_record->document, "doc") + ", " +
                              std::to_string(page) + ", " + std::to_string(reserved) + ")");
    return 3;
}
inline int WINAPI record_progress(void *context, int percent) {
    g_record->calls.push_back("ReportProgress(" + who(context, g_record->context, "ctx") + ", " +
                              std::to_string(percent) + ")");
    return ++g_record->progressCalls == g_record->cancelAtProgressCall ? 1 : 0;
}

class PdfEngineTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_TRUE(tvx::hosts::RegisterPdfServers(OVXPDF_MODULE, ""));
        g_record = &record;
        record.context = &record;
        record.document = document.object();
        ASSERT_EQ(CoCreateInstance(CLSID_PDFEngine, nullptr, 7, IID_IPDFEngine,
                                   reinterpret_cast<void **>(&engine)),
                  S_OK);
        ASSERT_EQ(engine->InitializeEngine(), S_OK);
        ASSERT_EQ(engine->SetCallbackContext(record.context), S_OK);
        ASSERT_EQ(engine->SetEventCallback(record_event), S_OK);
        ASSERT_EQ(engine->SetEvent2Callback(record_event2), S_OK);
        ASSERT_EQ(engine->SetPageObjectCountCallback(record_object_count), S_OK);
        ASSERT_EQ(engine->SetProgressCallback(record_progress), S_OK);
        // The output folder exists and is empty.
        write_file("C:\\Out\\made.txt", "");
        std::remove(native("C:\\Out\\made.txt").c_str());
    }
    void TearDown() override {
        if (engine)
            engine->Release();
        g_record = nullptr;
        documentHolder.reset();
        TvxFaultReset();
        CoFreeUnusedLibraries();
        CoUninitialize();
        EXPECT_EQ(TvxComLiveObjects(), 0u) << "COM objects outlived the test";
        PlatformTest::TearDown();
    }

    // Describes a host object (the document or one page) to a new engine page.
    void describe(IDrawingObject *source) {
        IPDFEnginePage *page = nullptr;
        ASSERT_EQ(engine->CreatePage(&page), S_OK);
        EXPECT_EQ(page->SetSource(source), S_OK);
        page->Release();
    }
    void set_output(const std::string &path) {
        IPDFSettings *settings = nullptr;
        ASSERT_EQ(engine->GetSettings(&settings), S_OK);
        std::u16string wide(path.begin(), path.end());
        BSTR text =
            SysAllocStringLen(reinterpret_cast<const OLECHAR *>(wide.data()), UINT(wide.size()));
        EXPECT_EQ(settings->SetOutputFile(text), S_OK);
        SysFreeString(text);
        settings->Release();
    }
    // A poppler tool's output on the native output file.
    std::string run(const std::string &command, const std::string &after = "") {
        return poppler_output(command, native(kOutput), after);
    }
    std::string output_folder() const { return native("C:\\Out"); }

    const std::string kOutput = "C:\\Out\\Brochure.pdf";
    // Its property values are COM objects too: it goes before the live-object check.
    std::optional<tvx::hosts::DrawingDocument> documentHolder{std::in_place, three_pages()};
    tvx::hosts::DrawingDocument &document = *documentHolder;
    CallbackRecord record;
    IPDFEngine *engine = nullptr;
};

} // namespace tvx::testing
