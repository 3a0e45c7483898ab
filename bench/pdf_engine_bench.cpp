// Publishing a 100-page text document (A4 pages of 40 lines of 10-point DejaVu Sans each) to a
// PDF file, against cairo alone writing the same text, face and page size to a PDF file in the
// same folder (a temporary platform root made once); the ratio is printed after the table.
// - EnginePublish: the PDF engine made through the registry, the document described once as one
//   source; each run is one Publish(): the five callbacks per page, cairo's PDF surface over a
//   stream that gathers 256 KiB before each WriteFile into a temporary beside the output
//   (GetTempFileNameA, then MoveFileExA over the last run's file). Both sides make the same
//   88.5 KB of PDF; ours takes one WriteFile per run (the "writes" counter reports it).
// - CairoAlone: cairo_pdf_surface_create on the native path, one cairo FreeType face on the
//   same font file, the same 4,000 cairo_show_text calls and 100 pages; cairo writes through
//   stdio's FILE buffer, so about one write(2) per 4 KiB, some 22 per run.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"
#include "ovxpdf/pdfengine.h"
#include "tvxplat/faults.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace {

constexpr int kPages = 100;
constexpr int kLinesPerPage = 40;
constexpr double kFontSize = 10;
constexpr double kPageWidth = 595.276, kPageHeight = 841.89;
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string line_text(int page, int line) {
    return "Page " + std::to_string(page + 1) + ", line " + std::to_string(line + 1) +
           ": the quick brown fox jumps over the lazy dog";
}

std::vector<tvx::hosts::DrawingPage> text_pages() {
    std::vector<tvx::hosts::DrawingPage> pages(kPages);
    for (int p = 0; p < kPages; ++p) {
        pages[size_t(p)].width = kPageWidth;
        pages[size_t(p)].height = kPageHeight;
        for (int l = 0; l < kLinesPerPage; ++l)
            pages[size_t(p)].texts.push_back(
                {kFont, kFontSize, 50, 60 + 18.0 * l, line_text(p, l), 0});
    }
    return pages;
}

// The platform root, the registration and the document, made once.
struct Setup {
    static Setup &the() {
        static Setup setup;
        return setup;
    }
    std::string folder;
    tvx::hosts::DrawingDocument document{text_pages(), "Bench"};

private:
    Setup() {
        char made[] = "/tmp/pdf_engine_bench_XXXXXX";
        if (!::mkdtemp(made))
            std::abort();
        folder = made;
        TvxSetRoot(made);
        CreateDirectoryA("C:\\", nullptr);
        CreateDirectoryA("C:\\bench", nullptr);
        CoInitialize(nullptr);
        if (!tvx::hosts::RegisterPdfServers(OVXPDF_MODULE, ""))
            std::abort();
    }
};

void BM_EnginePublish(benchmark::State &state) {
    Setup &setup = Setup::the();
    IPDFEngine *engine = nullptr;
    if (CoCreateInstance(CLSID_PDFEngine, nullptr, 7, IID_IPDFEngine,
                         reinterpret_cast<void **>(&engine)) != S_OK) {
        state.SkipWithError("no engine");
        return;
    }
    IPDFEnginePage *page = nullptr;
    engine->CreatePage(&page);
    page->SetSource(setup.document.object());
    page->Release();
    IPDFSettings *settings = nullptr;
    engine->GetSettings(&settings);
    const char16_t output[] = u"C:\\bench\\ours.pdf";
    BSTR path = SysAllocString(reinterpret_cast<const OLECHAR *>(output));
    settings->SetOutputFile(path);
    SysFreeString(path);
    settings->Release();
    TvxFaultReset();
    for (auto _ : state) {
        if (engine->Publish() != S_OK)
            state.SkipWithError("publish failed");
    }
    state.counters["writes"] =
        benchmark::Counter(TvxFaultCount(TVX_FAULT_FILE_WRITE), benchmark::Counter::kAvgIterations);
    engine->Release();
}

void BM_CairoAlone(benchmark::State &state) {
    Setup::the(); // the same root and folder
    const std::string path = tvx::native_path("C:\\bench\\plain.pdf");
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    if (FT_New_Face(library, kFont.c_str(), 0, &face)) {
        state.SkipWithError("no font");
        return;
    }
    cairo_font_face_t *cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    for (auto _ : state) {
        cairo_surface_t *surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
        cairo_t *cr = cairo_create(surface);
        for (int p = 0; p < kPages; ++p) {
            cairo_set_font_face(cr, cairoFace);
            cairo_set_font_size(cr, kFontSize);
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (int l = 0; l < kLinesPerPage; ++l) {
                cairo_move_to(cr, 50, 60 + 18.0 * l);
                cairo_show_text(cr, line_text(p, l).c_str());
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    cairo_font_face_destroy(cairoFace);
    // The face stays with cairo's cache; the library lives as long as the process.
}

BENCHMARK(BM_EnginePublish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoAlone)->Unit(benchmark::kMillisecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_EnginePublish", "BM_CairoAlone"})
