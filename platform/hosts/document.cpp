// The host's document (an RGB raster image with its canvas) and its view: a window, and the
// mapping between view points and image pixels that follows the zoom and the scroll position.
#include <cmath>

#include "call_record.h"
#include "editor_private.h"
#include "hosts/tool.h"
#include "ovxrip/ovxrip.h"
#include "win32/winuser.h"

namespace tvx::hosts {

namespace {

// Keeps one document and one view for the editor and answers the calls tools make into them.
// Interface calls mostly go through on_call, which traces them and may supply a scripted result,
// while the editor's own accessors read the same state without leaving a trace. The view refers to
// its document and the document points back to its view, so newDocument builds and tears them down
// in a fixed order. Changes to zoom or scroll must be followed by updateContext, or points are
// converted with the old mapping.
const char kViewClass[] = "BriselView";
constexpr double kMetresPerInchScale = 39370.07874; // pixels per 1000 m for one dot per inch

// Extents of the mapping: a zoom is kept to a thousandth.
constexpr LONG kZoomScale = 1000;

void register_view_class() {
    // The static's initialiser runs once per process, however many views are made; registering the
    // same class name again would fail.
    static bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = kViewClass;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

} // namespace

HostDocument::HostDocument(RIMAGE *image, double dpi, int &busy)
    : image_(image), dpi_(dpi), busy_(busy), canvas_(*this, state_) {}

// The document owns its image and whatever masks its state holds at this point, including one
// passed in through setMask.
HostDocument::~HostDocument() {
    for (ObjectState &o : state_.objects)
        RIPDestroyImage(o.mask);
    RIPDestroyImage(state_.mask);
    RIPDestroyImage(state_.floatMask);
    RIPDestroyImage(image_);
}

int HostDocument::IsBusy() {
    return scripted_or(on_call("Document", "IsBusy"), busy_);
}
double HostDocument::GetXResolution() {
    return scripted_or(on_call("Document", "GetXResolution"), dpi_);
}
double HostDocument::GetYResolution() {
    return scripted_or(on_call("Document", "GetYResolution"), dpi_);
}
IBzlCanvas *HostDocument::GetCanvas() {
    // A scripted zero makes this null; a non-zero script value still gives the real canvas, since
    // a number cannot stand for an object. The other pointer results here follow the same rule.
    return scripted_or(on_call("Document", "GetCanvas"), static_cast<IBzlCanvas *>(&canvas_));
}
void HostDocument::Refresh(int redraw) {
    on_call("Document", "Refresh", redraw);
}
void HostDocument::SetTransformCentre(POINT centre) {
    on_call("Document", "SetTransformCentre", centre);
    transformCentre_ = centre;
}
POINT HostDocument::GetTransformCentre() {
    on_call("Document", "GetTransformCentre");
    return transformCentre_;
}
// The image's pixels as view points, through the view that shows it.
void HostDocument::GetDocRect(RECT &rect) {
    on_call("Document", "GetDocRect");
    RIPSetDevRect(&rect, RIPGetImageWidth(image_), RIPGetImageHeight(image_));
    // Without a view the rectangle stays in image pixels. With one, the context comes through the
    // interface call, so the trace also gets a GetConversionContext entry after this one.
    if (view_)
        RIPDevRectToLargestLogRect(view_->GetConversionContext(), &rect);
}
IBzlGuidelineList *HostDocument::GetGuidelines() {
    return scripted_or(on_call("Document", "GetGuidelines"),
                       static_cast<IBzlGuidelineList *>(&guidelineList_));
}
void HostDocument::OpenHorizontalGuidelineDialog(int position) {
    on_call("Document", "OpenHorizontalGuidelineDialog", position);
}
void HostDocument::OpenVerticalGuidelineDialog(int position) {
    on_call("Document", "OpenVerticalGuidelineDialog", position);
}
void HostDocument::SetDragMode(int dragging) {
    on_call("Document", "SetDragMode", dragging);
}
void HostDocument::AttachDataSource(COleDataSource *source) {
    on_call("Document", "AttachDataSource", source);
}
void HostDocument::DragBegins() {
    on_call("Document", "DragBegins");
}
void HostDocument::DragEnded() {
    on_call("Document", "DragEnded");
}

HostView::HostView(HostDocument &document)
    : document_(document), context_(std::make_unique<CRasterizerContext>()) {
    // The class must be registered before the window is created from it. The window lacks
    // WS_VISIBLE, so creating it shows nothing.
    register_view_class();
    window_ = CreateWindowExA(0, kViewClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
    updateContext();
}

HostView::~HostView() {
    if (window_)
        DestroyWindow(window_);
}

int HostView::GetDocumentUnits() {
    return scripted_or(on_call("View", "GetDocumentUnits"), state_.documentUnits);
}
CRasterizerContext *HostView::GetConversionContext() {
    return scripted_or(on_call("View", "GetConversionContext"), context_.get());
}
IBzlDocument *HostView::GetDocument() {
    return scripted_or(on_call("View", "GetDocument"), static_cast<IBzlDocument *>(&document_));
}
void HostView::InvalidateArea(const RECT *rect, BOOL erase) {
    // A null rectangle is traced as four zeros, but InvalidateRect still gets the null, which
    // means the whole client area.
    on_call("View", "InvalidateArea", rect ? *rect : RECT{0, 0, 0, 0}, erase);
    InvalidateRect(window_, rect, erase);
}
int HostView::ShowsGuidelines() {
    return scripted_or(on_call("View", "ShowsGuidelines"), state_.showsGuidelines);
}
void HostView::GuidelineSelected(IBzlGuideline *guideline) {
    on_call("View", "GuidelineSelected", guideline);
}
void HostView::GuidelinesChanged() {
    on_call("View", "GuidelinesChanged");
}
void HostView::BeginGuidelineDrag(int position, POINT image) {
    on_call("View", "BeginGuidelineDrag", position, image);
}
void HostView::MoveGuideline(int horizontal, POINT from, POINT to) {
    on_call("View", "MoveGuideline", horizontal, from, to);
}
void HostView::EndGuidelineDrag(int horizontal, POINT from, POINT to) {
    on_call("View", "EndGuidelineDrag", horizontal, from, to);
}
// Neither traced nor scriptable, unlike the calls above.
HWND HostView::GetViewWindow() {
    return window_;
}

// View point (0, 0) shows the image pixel at the scroll position; image rows grow upward.
void HostView::updateContext() {
    LONG height = RIPGetImageHeight(document_.image());
    // Zoom 1.5 becomes 1500 to 1000. The lower bound of 1 keeps a tiny zoom such as 0.0001, which
    // rounds to 0, from giving the mapping an empty extent.
    LONG zoom = std::max<LONG>(1, LONG(std::lround(state_.zoom * kZoomScale)));
    // The negative extent turns the rows over. With height 100, no scroll and zoom 2, view point
    // (0, 0) is image row 99, and 10 points further down is 5 rows lower, row 94.
    RIPSetMappingMode(context_.get(), POINT{0, 0},
                      POINT{state_.scroll.x, height - 1 - state_.scroll.y}, SIZE{zoom, zoom},
                      SIZE{kZoomScale, -kZoomScale});
}

// Converts its own copy of the point, and uses the context directly so that nothing is traced.
POINT HostView::toImage(POINT viewPoint) const {
    RIPLogPtToDevPt(context_.get(), &viewPoint, 1);
    return viewPoint;
}

bool BitmapEditor::newDocument(LONG width, LONG height, double dpi) {
    if (dpi <= 0)
        return false;
    // 72 dpi gives 72 * 39370.07874, rounded to 2834646.
    LONG resolution = LONG(std::lround(dpi * kMetresPerInchScale));
    RIMAGE *image = RIPCreateImageEx2(RIP_IMAGE_RGB24, width, height, resolution, resolution, 1, 0,
                                      nullptr, nullptr);
    // Up to here nothing has changed, so a refused resolution or size leaves the old document and
    // view in use.
    if (!image)
        return false;
    RIPMemsetData(image, 0xFF); // a new document is white
    // The tool must let go of the old view while that view and its document still exist.
    CTool *tool = tool_object(d_->tool);
    if (tool && tool->view)
        tool->OnEndView();
    // The view goes before its document because it holds a reference to it; the next line destroys
    // the old document and hands the new image to its successor.
    d_->view.reset();
    d_->document = std::make_unique<HostDocument>(image, dpi, busy);
    d_->view = std::make_unique<HostView>(*d_->document);
    // Set before the tool hears of the view, so that a GetDocRect call from OnNewView is already
    // mapped to view points.
    d_->document->setView(d_->view.get());
    if (tool)
        tool->OnNewView(d_->view.get());
    return d_->view->ok();
}

bool BitmapEditor::hasDocument() const {
    return d_->document != nullptr;
}
RIMAGE *BitmapEditor::image() const {
    return d_->document ? d_->document->image() : nullptr;
}
IBzlView *BitmapEditor::view() const {
    return d_->view.get();
}
IBzlDocument *BitmapEditor::document() const {
    return d_->document.get();
}
IBzlCanvas *BitmapEditor::canvas() const {
    // Bypasses GetCanvas, so a script cannot take the canvas away here and no call is traced.
    return d_->document ? &d_->document->canvasObject() : nullptr;
}
IToolSettings *BitmapEditor::settings() const {
    return &d_->settingsObject;
}
IBzlAppServices *BitmapEditor::services() const {
    return &HostServices::the();
}
HWND BitmapEditor::viewWindow() const {
    return d_->view ? d_->view->GetViewWindow() : nullptr;
}

CanvasState *BitmapEditor::canvasState() {
    return d_->document ? &d_->document->state() : nullptr;
}

// Takes ownership of the mask in every case: with no document to hold it, the mask is destroyed at
// once.
void BitmapEditor::setMask(RIMAGE *mask, POINT origin) {
    CanvasState *state = canvasState();
    if (!state) {
        RIPDestroyImage(mask);
        return;
    }
    // Passing the mask already in place only moves its origin; destroying it first would leave the
    // state with a dead pointer.
    if (state->mask != mask)
        RIPDestroyImage(state->mask);
    state->mask = mask;
    state->maskOrigin = origin;
}

GuidelineListState *BitmapEditor::guidelines() {
    return d_->document ? &d_->document->guidelines() : nullptr;
}

POINT BitmapEditor::transformCentre() const {
    return d_->document ? d_->document->transformCentre() : POINT{0, 0};
}

// The setting lives in the view's state, as zoom and scroll do, so it is dropped when there is no
// view and does not carry over to the next document.
void BitmapEditor::setShowsGuidelines(int shows) {
    if (d_->view)
        d_->view->state().showsGuidelines = shows;
}

const std::vector<BzlFeedback> &BitmapEditor::feedback() const {
    return d_->feedback;
}

int BitmapEditor::liveBlocks() const {
    return d_->liveBlocks;
}

SettingsState &BitmapEditor::settingsState() {
    return d_->settings;
}
ViewState BitmapEditor::viewState() const {
    return d_->view ? d_->view->state() : ViewState{};
}

void BitmapEditor::setZoom(double zoom) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!d_->view || !(zoom > 0))
        return;
    d_->view->state().zoom = zoom;
    d_->view->updateContext();
}

void BitmapEditor::scrollTo(POINT topLeft) {
    if (!d_->view)
        return;
    // The position is in image pixels with y counted from the top: y 10 in an image 100 high puts
    // row 89 at the view's top.
    d_->view->state().scroll = topLeft;
    d_->view->updateContext();
}

const CRasterizerContext *BitmapEditor::conversionContext() const {
    return d_->view ? &d_->view->context() : nullptr;
}

} // namespace tvx::hosts
