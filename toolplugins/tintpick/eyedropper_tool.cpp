// The eyedropper tool.
#include "eyedropper_tool.h"

#include <cstdlib>

#include "hosts/app_services.h"
#include "hosts/bzlcom.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "mfc/atltypes.h"
#include "ovxrip/ovxrip.h"
#include "tvxutl/uimisc.h"
#include "win32/winuser.h"

namespace {

constexpr int kContextMenu = 11;    // the eyedropper's context menu in the host
constexpr int kHint = 28789;        // the host's hint for the eyedropper
constexpr int kSquareCursor = 1;    // the cursor shape that frames the sampled pixels
constexpr int kCursorPercent = 100; // the cursor's value, in percent
constexpr int kRectangleMode = 3;   // the sample mode that averages a dragged rectangle
constexpr UINT kPaperFlag = 8;      // mode flags of the event: the paper colour,
constexpr UINT kFillFlags = 4 | 2;  // the fill colour, else the paint colour
constexpr WORD kNoColourKind = 8;   // sampleColor after a rectangle that gave nothing
constexpr WORD kColourFields = 5;   // the colour record's first two fields at the start
constexpr int kPaint = 1, kPaper = 0;

// Host event codes of DrawToolUI.
constexpr int kPress = 1, kRelease = 2, kDrag = 3, kCancel = 15;

void set_fields(CLR_COLORSPEC &colour, WORD kind, WORD model) {
    colour = CLR_COLORSPEC{};
    colour.kind = kind;
    colour.model = model;
}

// The host's application services through the tool's lookup; null without them.
IBzlAppServices *services(CBzlCom *com) {
    void *out = nullptr;
    if (!com || !com->QueryInterface(BZL_APP_SERVICES, &out))
        return nullptr;
    return static_cast<IBzlAppServices *>(out);
}

// A canvas in mode 2 with an image of type 3 or 6: no square cursor, and always the rectangle.
bool is_special(IBzlCanvas *canvas) {
    if (!canvas || canvas->GetCanvasMode() != 2)
        return false;
    int type = canvas->GetImageType();
    return type == 3 || type == 6;
}

int sample_mode(IToolSettings *settings) {
    return settings ? settings->GetSampleMode() : 0;
}

bool holds_capture(IBzlView *view) {
    HWND window = view ? view->GetViewWindow() : nullptr;
    return window && GetCapture() == window;
}

// A view point moved onto the corner of its image pixel.
POINT whole_pixel(IBzlView *view, POINT point) {
    const CRasterizerContext *context = view->GetConversionContext();
    if (!context)
        return point;
    RIPLogPtToDevPt(context, &point, 1);
    RIPDevPtToLogPt(context, &point, 1);
    return point;
}

RECT rect_between(IBzlView *view, POINT from, POINT to) {
    POINT a = whole_pixel(view, from), b = whole_pixel(view, to);
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace

IBzlCanvas *TintpickCanvasOf(IBzlView *view) {
    IBzlDocument *document = view ? view->GetDocument() : nullptr;
    return document ? document->GetCanvas() : nullptr;
}

CTintpick::CTintpick() : com(new (std::nothrow) CBzlCom) {
    set_fields(sampleColor, kColourFields, kColourFields);
    set_fields(hoverColor, kColourFields, kColourFields);
    contextMenuID = kContextMenu;
    useXORCursor = 0;
    symmetryXORCursor = 0;
    useBlockUndo = 0;
    buttonDown = 0;
    keyRepeat = 0;
    frequentUpdate = 0;
}

CTintpick::~CTintpick() {
    delete com;
}

// ---- the square cursor and the context menu

namespace {

// Asks the settings for the square cursor in modes 1 and 2 on an ordinary canvas; whether it
// is used.
int set_up_square_cursor(IBzlView *view, IToolSettings *settings) {
    int mode = sample_mode(settings);
    if (!view || !settings || is_special(TintpickCanvasOf(view)) || (mode != 1 && mode != 2))
        return 0;
    settings->SetCursorShape(kSquareCursor);
    settings->SetCursorSize(mode == 1 ? 3 : 5);
    settings->SetCursorSize2(mode == 1 ? 3 : 5);
    settings->SetCursorPercent(kCursorPercent);
    return 1;
}

int menu_off(IToolSettings *settings) {
    return settings && !settings->IsContextMenuEnabled() ? 1 : 0;
}

} // namespace

void CTintpick::OnNewView(IBzlView *newView) {
    useXORCursor = symmetryXORCursor = set_up_square_cursor(newView, toolSettings);
    contextMenuOff = menu_off(toolSettings);
    CTool::OnNewView(newView);
}

void CTintpick::OnResetTool(IToolSettings *settings) {
    useXORCursor = symmetryXORCursor = 0;
    int square = set_up_square_cursor(view, settings);
    CTool::OnResetTool(settings);
    contextMenuOff = menu_off(settings);
    useXORCursor = symmetryXORCursor = square;
}

void CTintpick::OnNewTool(IToolSettings *settings) {
    CTool::OnNewTool(settings);
    contextMenuOff = menu_off(settings);
}

int CTintpick::OnContextMenu(UINT flags, LONG position) {
    if (contextMenuOff)
        return 0;
    return CTool::OnContextMenu(flags, position);
}

// ---- sampling

int CTintpick::GetCurrentColor(CLR_COLORSPEC &colour) {
    IBzlCanvas *canvas = TintpickCanvasOf(view);
    if (!canvas)
        return 0;
    POINT at = GetCurrentDevicePoint();
    return canvas->SampleColor(colour, &sampleIndex, at.x, at.y, sample_mode(toolSettings), 0, 0)
               ? 1
               : 0;
}

void CTintpick::UpdateColor() {
    IBzlAppServices *host = services(com);
    if (!host)
        return;
    UINT mode = GetCurrentMode();
    if (mode & kPaperFlag)
        host->SetColor(kPaper, sampleColor);
    else if (mode & kFillFlags)
        host->SetFillColor(sampleColor);
    else
        host->SetColor(kPaint, sampleColor);
}

void CTintpick::GetAverageColor(_rimage *image, RECT &rect) {
    if (IBzlAppServices *host = services(com))
        host->AverageImageColor(image, rect, toolRS, &sampleColor, 1, 0);
}

namespace {

// The colour under the pointer, sent on at once where it follows the pointer: on an ordinary
// canvas in the modes other than the rectangle.
void sample_under_pointer(CTintpick &tool) {
    tool.colorValid = tool.GetCurrentColor(tool.sampleColor);
    if (tool.view && tool.colorValid && !is_special(TintpickCanvasOf(tool.view)) &&
        sample_mode(tool.toolSettings) != kRectangleMode)
        tool.UpdateColor();
}

} // namespace

void CTintpick::StartDrawTool(POINT &point) {
    CTool::StartDrawTool(point);
    sample_under_pointer(*this);
}

void CTintpick::ContinueDrawTool(POINT &point) {
    CTool::ContinueDrawTool(point);
    sample_under_pointer(*this);
}

namespace {

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() { UICUR_SetWaitCursor(); }
    ~WaitCursor() { UICUR_ResetWaitCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A raster image the tool made through the host, destroyed when it goes.
class OwnedImage {
public:
    explicit OwnedImage(RIMAGE *image) : image_(image) {}
    ~OwnedImage() {
        if (image_)
            RIPDestroyImage(image_);
    }
    OwnedImage(const OwnedImage &) = delete;
    OwnedImage &operator=(const OwnedImage &) = delete;
    RIMAGE *get() const { return image_; }

private:
    RIMAGE *image_;
};

// An image of width x height pixels like the active object's; null without an object or
// memory.
RIMAGE *make_image_like_active(IBzlAppServices *host, IBzlCanvas *canvas, LONG width, LONG height) {
    IBzlObject *object = canvas->ActiveObject();
    const RIMAGE *like = object ? object->GetImageDescription(1, width, height) : nullptr;
    return like ? host->CreateImageLike(like, width, height) : nullptr;
}

} // namespace

void CTintpick::EndDrawTool() {
    CTool::EndDrawTool();
    IBzlCanvas *canvas = TintpickCanvasOf(view);
    if (!canvas || rectCancelled)
        return;
    if (!is_special(canvas) && sample_mode(toolSettings) != kRectangleMode) {
        if (colorValid)
            UpdateColor();
        return;
    }
    POINT start = GetStartDevicePoint(), end = GetCurrentDevicePoint();
    RRect dragged = {start.x, start.y, end.x, end.y}, extent, inside;
    RIPMakeGoodRRect(&dragged);
    RIPSetDevRect(&extent, canvas->GetExtentX(), canvas->GetExtentY());
    if (!RIPIntersectRRect(&inside, &dragged, &extent)) {
        set_fields(sampleColor, kNoColourKind, kColourFields);
        return;
    }
    IBzlAppServices *host = services(com);
    WaitCursor wait;
    const LONG width = std::abs(inside.right - inside.left) + 1;
    const LONG height = std::abs(inside.top - inside.bottom) + 1;
    OwnedImage image(host ? make_image_like_active(host, canvas, width, height) : nullptr);
    if (!image.get()) {
        set_fields(sampleColor, kNoColourKind, kColourFields);
        return;
    }
    // Pixels that were not copied, or an average the host could not make, set no colour: the
    // record keeps the mark of no colour unless the host wrote one.
    set_fields(sampleColor, kNoColourKind, kColourFields);
    if (!canvas->CopyPixels(image.get(), 0, 0, inside, 1, 16))
        return;
    RECT whole;
    RIPSetDevRect(&whole, width, height);
    GetAverageColor(image.get(), whole);
    if (sampleColor.kind != kNoColourKind)
        UpdateColor();
}

// ---- the rectangle's feedback

int CTintpick::DrawToolUI(int code) {
    if (!view)
        return 0;
    if (code == kPress)
        rectCancelled = 0;
    const bool rectangle =
        !is_special(TintpickCanvasOf(view)) && sample_mode(toolSettings) == kRectangleMode;
    if (!rectangle) {
        if (code == kPress || code == kRelease) {
            buttonDown = code == kPress ? 1 : 0;
            return 1;
        }
        return 0;
    }
    const RECT current = rect_between(view, GetStartLogicalPoint(), GetCurrentLogicalPoint());
    switch (code) {
    case kPress:
        buttonDown = 1;
        DrawXORRoundRect(nullptr, current, 0);
        return 1;
    case kRelease:
        buttonDown = 0;
        if (holds_capture(view))
            DrawXORRoundRect(nullptr, current, 0);
        return 1;
    case kDrag:
        DrawXORRoundRect(nullptr,
                         rect_between(view, GetStartLogicalPoint(), GetPreviousLogicalPoint()), 0);
        DrawXORRoundRect(nullptr, current, 0);
        return 1;
    case kCancel:
        if (holds_capture(view) && !rectCancelled) {
            rectCancelled = 1;
            DrawXORRoundRect(nullptr, current, 0);
            ReleaseCapture();
        }
        return 1;
    default:
        return 0;
    }
}

namespace {

bool shows_rectangle(IBzlView *view, IToolSettings *settings) {
    return view && !is_special(TintpickCanvasOf(view)) && sample_mode(settings) == kRectangleMode;
}

// The rectangle from the start view point to the current one, on whole image pixels.
RECT dragged_rect(CTintpick &tool) {
    return rect_between(tool.view, tool.GetStartLogicalPoint(), tool.GetCurrentLogicalPoint());
}

// Draws the rectangle being dragged once more (XOR: erases or restores it), while the view
// holds the capture and the drag was not cancelled.
void toggle_dragged_rect(CTintpick &tool) {
    if (holds_capture(tool.view) && !tool.rectCancelled && tool.buttonDown &&
        shows_rectangle(tool.view, tool.toolSettings))
        tool.DrawXORRoundRect(nullptr, dragged_rect(tool), 0);
}

} // namespace

void CTintpick::HideToolUI() {
    CTool::HideToolUI();
    toggle_dragged_rect(*this);
}

void CTintpick::ShowToolUI() {
    CTool::ShowToolUI();
    toggle_dragged_rect(*this);
}

void CTintpick::OnEndView() {
    if (holds_capture(view) && shows_rectangle(view, toolSettings)) {
        DrawXORRoundRect(nullptr, dragged_rect(*this), 0);
        ReleaseCapture();
    }
    CTool::OnEndView();
}

// ---- the status bar and colours on request

void CTintpick::UpdateInfoLineTool(int) {
    if (!view || !IsUpdateStatusBar())
        return;
    hoverValid = GetCurrentColor(hoverColor);
    if (IBzlAppServices *host = services(com))
        host->SetStatusHint(kHint);
}

void CTintpick::OnMouseMove(UINT flags, CPoint point) {
    if (IBzlAppServices *host = view ? services(com) : nullptr) {
        BzlFeedback feedback;
        feedback.kind = 1;
        feedback.flag = 1;
        host->ShowFeedback(&feedback);
    }
    CTool::OnMouseMove(flags, point);
}

void CTintpick::ConstrainTool(POINT &, POINT &, POINT &) {}

void CTintpick::SetPaintColor() {
    IBzlAppServices *host = services(com);
    if (host && hoverValid)
        host->SetColor(kPaint, hoverColor);
}

void CTintpick::SetPaperColor() {
    IBzlAppServices *host = services(com);
    if (host && hoverValid)
        host->SetColor(kPaper, hoverColor);
}
