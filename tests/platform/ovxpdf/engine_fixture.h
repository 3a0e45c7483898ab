// The PDF engine tests' fixture: a fresh platform root with the engine registered as the drawing
// host's set-up registers it, an engine made through the registry, the callbacks recorded, and
// a three-page document (A4 portrait, letter landscape, a custom size) of TrueType and Type 1
// text, shapes and an image.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"
#include "ovxpdf/pdfengine.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/faults.h"
#include "tvxplat/testing.h"

namespace tvx::testing {

inline const std::string kTrueTypeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kType1Font = "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1";

struct PageSize {
    double width, height;
    const char *text;
};
inline const PageSize kPageSizes[] = {
    {595.276, 841.89, "Portrait pages hold TrueType words"},
    {792, 612, "Letter landscape carries Roman type"},
    {400, 300, "Custom card with a picture"},
};

inline std::vector<tvx::hosts::DrawingPage> three_pages() {
    using namespace tvx::hosts;
    std::vector<DrawingPage> pages;
    for (int i = 0; i < 3; ++i) {
        DrawingPage page;
        page.width = kPageSizes[i].width;
        page.height = kPageSizes[i].height;
        page.texts.push_back(
            {i == 1 ? kType1Font : kTrueTypeFont, 18, 40, 60, kPageSizes[i].text, 0x000000});
        if (i == 2)
            page.texts.push_back({kType1Font, 12, 40, 90, "and Roman caption", 0x202020});
        page.shapes.push_back({ShapeKind::Rectangle, 30, 100, 120, 60, 0xCC2020, true, 1});
        page.shapes.push_back({ShapeKind::Ellipse, 170, 100, 80, 60, 0x2040CC, false, 2});
        page.shapes.push_back({ShapeKind::Line, 30, 180, 220, 0, 0x108010, false, 3});
        if (i == 2) {
            DrawingImage image;
            image.pixelWidth = 8;
            image.pixelHeight = 8;
            for (int p = 0; p < 64; ++p)
                image.pixels.push_back(0xFF000000u | uint32_t(p * 4) << 16 | uint32_t(255 - p * 4));
            image.x = 260;
            image.y = 180;
            image.width = 100;
            image.height = 100;
            page.image = image;
        }
        pages.push_back(page);
    }
    return pages;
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
        std::string line = command + " '" + native(kOutput) + "'" + after + " 2>&1";
        std::string out;
        FILE *pipe = popen(line.c_str(), "r");
        if (!pipe)
            return out;
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
        return out;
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
