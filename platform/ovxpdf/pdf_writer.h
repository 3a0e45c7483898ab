// Draws drawing-host pages into one PDF through cairo. The bytes go, buffered, by kernel32's
// WriteFile into a temporary beside the output file, which replaces the output only when the
// document is complete; a failure or a cancel removes the temporary and leaves the output alone.
#pragma once

#include <memory>
#include <string>

#include "hosts/drawing_content.h"

namespace tvx::ovxpdf {

class PdfWriter {
public:
    PdfWriter();
    ~PdfWriter(); // abandons an unfinished document
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // Makes the temporary beside `outputPath`; false when it cannot be made.
    bool begin(const std::string &outputPath);
    // Draws one page; false once the document has failed.
    bool addPage(const tvx::hosts::DrawingPage &page);
    // Finishes the PDF and moves it over the output file; false (and nothing moved) on failure.
    bool commit();
    // Drops the temporary.
    void abandon();

    struct Private;

private:
    std::unique_ptr<Private> d_;
};

} // namespace tvx::ovxpdf
