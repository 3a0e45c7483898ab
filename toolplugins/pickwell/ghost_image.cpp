// The XOR ghost: scaled to the view, reduced to its edges, made a screen bitmap and inverted onto
// the view's window.
#include "ghost_image.h"

#include <cstdlib>

#include "bitmap_info.h"
#include "hosts/app_services.h"
#include "ovxrip/ovxrip.h"
#include "tvxutl/uimisc.h"
#include "win32/winuser.h"

namespace pickwell {

namespace {

// Turns a picked image into an outline and inverts it onto a window. DrawXorGhost runs the whole
// chain: ScaleGhostImage, OutlineGhostImage, MakeGhostBitmap, then one blit. The caller's image is
// left alive throughout, while the scaled copy, the edge image and the bitmap are made and
// destroyed inside the chain. SelectedBitmap and WindowDC tie device contexts to scopes, and the
// nesting of those scopes sets the order in which GDI objects are let go.
constexpr LONG kSmallestDrawn = 3; // edge images below 3 x 3 pixels are not drawn
constexpr DWORD kEdgeFlags = RIP_EDGE_8CONNECTED | RIP_EDGE_OUTSIDE_OFF; // 34
constexpr int kFatalCode = 1000;
constexpr int kLineScaleFailed = 4130;
constexpr int kLineOutlineFailed = 4237;

// A memory DC compatible with `dc` that has `bitmap` selected while it lives.
class SelectedBitmap {
public:
    SelectedBitmap(HDC dc, HBITMAP bitmap) : dc_(CreateCompatibleDC(dc)) {
        if (dc_)
            old_ = SelectObject(dc_, bitmap);
    }
    ~SelectedBitmap() {
        if (!dc_)
            return;
        // The DC's first bitmap goes back in before the DC is deleted, which frees `bitmap` to be
        // selected elsewhere or deleted.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    SelectedBitmap(const SelectedBitmap &) = delete;
    SelectedBitmap &operator=(const SelectedBitmap &) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A window's DC, released with it.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC &) = delete;
    WindowDC &operator=(const WindowDC &) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

} // namespace

void ReportFatal(const char *unit, int line) {
    UIMSG_FatalError(kFatalCode, unit, line, "Pickwell DLL", 1);
}

RIMAGE *ScaleGhostImage(IBzlAppServices *services, const CRasterizerContext *context,
                        RIMAGE *image) {
    // Returning the same pointer means that no copy was made; DrawXorGhost compares pointers to
    // learn whether it has a scaled image to destroy.
    if (!image || !services || services->IsActualSize(context))
        return image;
    LONG width = RIPDevHIntToLogInt(context, RIPGetImageWidth(image));
    // The vertical conversion can change the sign, as image rows and view rows may run in opposite
    // directions; only the size matters here.
    LONG height = std::labs(RIPDevVIntToLogInt(context, RIPGetImageHeight(image)));
    if (width <= 1 || height <= 1)
        return image;
    RIMAGE *scaled = services->CreateImageLike(image, width, height);
    if (!scaled) {
        ReportFatal("Pickwell", kLineScaleFailed);
        return image;
    }
    // The copy is cleared before the stretch so that a pixel the blit does not write is 0 and not
    // leftover memory.
    RIPMemsetData(scaled, 0);
    RIPStretchBlitInContext(context, image, scaled);
    return scaled;
}

RIMAGE *OutlineGhostImage(IBzlAppServices *services, const CRasterizerContext *, RIMAGE *image,
                          bool destroyInput) {
    RIMAGE *edges = nullptr;
    bool drawable = image && RIPGetImageWidth(image) > 1 && RIPGetImageHeight(image) > 1;
    if (drawable && services) {
        edges = services->CreateImageLike(image, RIPGetImageWidth(image), RIPGetImageHeight(image));
        if (edges)
            RIPEdgeDetectBWImage(image, edges, 0, POINT{0, 0}, kEdgeFlags);
        else
            ReportFatal("Pickwell", kLineOutlineFailed);
    }
    // This also runs when no edge image was made, so after a call with destroyInput the caller
    // must not touch the input again.
    if (destroyInput)
        RIPDestroyImage(image);
    return edges;
}

// The header's kind and the block's rows follow the image's own type, so that the rows
// RIPGetImageData writes always fit the block.
HBITMAP MakeGhostBitmap(IBzlAppServices *services, const RIMAGE *image) {
    if (!image || !services)
        return nullptr;
    LONG width = RIPGetImageWidth(image), height = RIPGetImageHeight(image);
    BITMAPINFO *info = MakeBitmapInfo(RIPGetImageType(image), width, height, image);
    if (!info)
        return nullptr;
    HBITMAP bitmap = nullptr;
    void *block = services->AllocBlock(info->bmiHeader.biSizeImage);
    if (block) {
        // A null window gives the DC of the whole screen. The bitmap is made from this one and not
        // from a memory DC, since a new memory DC holds a monochrome bitmap and would yield a
        // monochrome result.
        WindowDC screen(nullptr);
        bitmap = CreateCompatibleBitmap(screen.dc(), width, height);
        if (bitmap) {
            // A bitmap can be selected into only one DC at a time. This scope ends before the
            // return, so DrawXorGhost can select the bitmap into its own memory DC.
            SelectedBitmap memory(screen.dc(), bitmap);
            RIPGetImageData(image, 0, 0, width, height, block);
            StretchDIBits(memory.dc(), 0, 0, width, height, 0, 0, width, height, block, info,
                          DIB_RGB_COLORS, SRCCOPY);
        }
        services->FreeBlock(block);
    }
    FreeBitmapInfo(info);
    return bitmap;
}

bool DrawXorGhost(const GhostView &view, RIMAGE *image, LONG x, LONG y) {
    if (!image)
        return false;
    RRect at = {x, y, x, y};
    // The point travels as an empty rectangle; after the conversion its left and bottom give the
    // place in the view.
    if (view.context)
        RIPDevRectToLargestLogRect(view.context, &at);
    WindowDC window(view.window);
    if (!window.dc())
        return false;
    RIMAGE *scaled = ScaleGhostImage(view.services, view.context, image);
    // The last argument is true only for a scaled copy, so the caller's own image is never
    // destroyed here.
    RIMAGE *edges = OutlineGhostImage(view.services, view.context, scaled, scaled != image);
    if (!edges)
        return false;
    bool drawn = false;
    LONG width = RIPGetImageWidth(edges), height = RIPGetImageHeight(edges);
    if (width >= kSmallestDrawn && height >= kSmallestDrawn) {
        if (HBITMAP bitmap = MakeGhostBitmap(view.services, edges)) {
            {
                SelectedBitmap memory(window.dc(), bitmap);
                // View rows grow downward, so the height is taken off to find the top: with
                // at.bottom 100 and a height of 20 the ghost covers rows 80 to 99.
                drawn = BitBlt(window.dc(), at.left, at.bottom - height, width, height, memory.dc(),
                               0, 0, SRCINVERT) != FALSE;
            }
            // The inner block has ended by now and taken the bitmap out of its DC; GDI does not
            // delete a bitmap that is still selected.
            DeleteObject(bitmap);
        }
    }
    RIPDestroyImage(edges);
    return drawn;
}

RIMAGE *XorGhost(const GhostView &view, RIMAGE *image, LONG x, LONG y) {
    DrawXorGhost(view, image, x, y);
    return image;
}

} // namespace pickwell
