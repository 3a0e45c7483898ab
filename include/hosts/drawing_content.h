// What the drawing host's documents and pages hold, and the private interface through which the
// PDF engine reads it: a counted object that a document or a page gives for
// IID_IDrawingContent. A document's content is all its pages, a page's content that page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/unknwn.h"
#include "win32/types.h"

// {6E3B1D42-8C0A-4F5E-9B71-2D4C6A8E0F13}
inline constexpr IID IID_IDrawingContent = {
    0x6E3B1D42, 0x8C0A, 0x4F5E, {0x9B, 0x71, 0x2D, 0x4C, 0x6A, 0x8E, 0x0F, 0x13}};

namespace tvx::hosts {

// Lengths are PostScript points from the page's top-left corner; colours are 0xRRGGBB.
struct DrawingText {
    std::string fontFile; // a TrueType or Type 1 file of the host's fonts
    double size = 12;
    double x = 0, y = 0; // the baseline's start
    std::string text;    // UTF-8
    uint32_t colour = 0;
};

enum class ShapeKind { Rectangle, Ellipse, Line };

struct DrawingShape {
    ShapeKind kind = ShapeKind::Rectangle;
    double x = 0, y = 0, width = 0, height = 0; // a line runs from (x, y) to (x+width, y+height)
    uint32_t colour = 0;
    bool filled = true;
    double lineWidth = 1;
};

// Pixels are 32-bit 0xAARRGGBB values, rows top to bottom, premultiplied as cairo keeps them.
struct DrawingImage {
    int pixelWidth = 0, pixelHeight = 0;
    std::vector<uint32_t> pixels;
    double x = 0, y = 0, width = 0, height = 0; // where it lands on the page
};

struct DrawingPage {
    double width = 595.276, height = 841.89; // A4 portrait
    std::vector<DrawingText> texts;
    std::vector<DrawingShape> shapes;
    std::optional<DrawingImage> image;
};

} // namespace tvx::hosts

struct IDrawingContent : IUnknown {
    STDMETHOD_(int, PageCount)() = 0;
    // Page `index` (0-based within this content), null past the end.
    STDMETHOD_(const tvx::hosts::DrawingPage *, Page)(int index) = 0;
    // The 1-based number of page `index` in its document.
    STDMETHOD_(int, PageNumber)(int index) = 0;
    // The host document the pages belong to.
    STDMETHOD_(void *, Document)() = 0;

protected:
    ~IDrawingContent() = default;
};
