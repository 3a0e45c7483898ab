// The stand-in drawing host's sample document, which the tests and the demo publish: three pages
// (A4 portrait, letter landscape, a custom card) of TrueType and Type 1 text, shapes and, on the
// card, an image. The fonts come from the installed font set.
#pragma once

#include <vector>

#include "hosts/drawing_content.h"

namespace tvx::hosts {

inline constexpr const char *kSampleTrueTypeFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char *kSampleType1Font =
    "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1";

struct SamplePageSize {
    double width, height;
    const char *text;
};
inline constexpr SamplePageSize kSamplePages[] = {
    {595.276, 841.89, "Portrait pages hold TrueType words"},
    {792, 612, "Letter landscape carries Roman type"},
    {400, 300, "Custom card with a picture"},
};

inline std::vector<DrawingPage> sample_pages() {
    std::vector<DrawingPage> pages;
    for (int i = 0; i < 3; ++i) {
        DrawingPage page;
        page.width = kSamplePages[i].width;
        page.height = kSamplePages[i].height;
        page.texts.push_back({i == 1 ? kSampleType1Font : kSampleTrueTypeFont, 18, 40, 60,
                              kSamplePages[i].text, 0x000000});
        if (i == 2)
            page.texts.push_back({kSampleType1Font, 12, 40, 90, "and Roman caption", 0x202020});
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

} // namespace tvx::hosts
