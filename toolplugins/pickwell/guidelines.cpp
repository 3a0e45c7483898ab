// The document's guidelines as the pick tools use them: the hit test of a press, selection,
// dragging, the dialog at the end of an interaction, their cursors and their keys.
#include "hosts/view.h"
#include "pick_geometry.h"
#include "pick_tool.h"
#include "tvxplat/rounding.h"
#include "win32/winuser.h"

namespace {

constexpr double kBaseUnitsPerInch = 1e-6; // guideline positions are millionths of an inch
constexpr int kCursorOverGuideline = 97;
constexpr int kCursorDragHorizontal = 77;
constexpr int kCursorDragVertical = 78;
constexpr int kHostCommandFlag = 7;
constexpr int kRedrawAfterScroll = 34;

void deselect_all(IBzlGuidelineList &list) {
    int count = list.GetCount();
    for (int i = 0; i < count; ++i)
        if (IBzlGuideline *g = list.GetAt(i))
            g->SetSelected(0);
}

} // namespace

// Positions become image pixels as x times the resolution times 1e-6, in that order, rounded
// half away from zero; a horizontal guideline is hit within the tolerance of its y, a vertical
// one of its x (left and top edges inclusive, right and bottom exclusive).
int CPickwell::FindGuideline(POINT viewPoint) {
    IBzlAppServices *s = services();
    IBzlGuidelineList *list = guidelineList();
    IBzlCanvas *c = canvas();
    if (!view || !s || !list || !c || !view->ShowsGuidelines())
        return -1;
    double xResolution = c->GetXPixelsPerInch(), yResolution = c->GetYPixelsPerInch();
    const LONG t = guidelineTolerance;
    int count = list->GetCount();
    for (int i = 0; i < count; ++i) {
        IBzlGuideline *g = list->GetAt(i);
        if (!g)
            continue;
        POINT at = g->GetPosition();
        POINT p = {tvx::round_to_long(at.x * xResolution * kBaseUnitsPerInch),
                   tvx::round_to_long(at.y * yResolution * kBaseUnitsPerInch)};
        p = toView(p);
        s->AdjustViewPoint(view, p);
        RECT zone = g->IsHorizontal() ? RECT{viewPoint.x - t, p.y - t, viewPoint.x + t, p.y + t}
                                      : RECT{p.x - t, viewPoint.y - t, p.x + t, viewPoint.y + t};
        if (PtInRect(&zone, viewPoint))
            return i;
    }
    return -1;
}

tagE_PCKACTION CPickwell::GuidelineHit() {
    IBzlGuidelineList *list = guidelineList();
    int hit = FindGuideline(startView);
    IBzlGuideline *g = hit >= 0 && list ? list->GetAt(hit) : nullptr;
    if (!g) {
        if (list && view) {
            deselect_all(*list);
            view->GuidelinesChanged();
        }
        return PCK_NONE;
    }
    guidelineIndex = hit;
    guidelineHorizontal = g->IsHorizontal() ? 1 : 0;
    if (keyDown(VK_SHIFT)) {
        g->SetSelected(g->IsSelected() ? 0 : 1);
        view->GuidelineSelected(g);
    } else if (!g->IsSelected()) {
        deselect_all(*list);
        g->SetSelected(1);
        view->GuidelinesChanged();
    }
    return PCK_GUIDELINE;
}

void CPickwell::GuidelineDrag() {
    if (!dragStarted && !pickwell::beyond_threshold(startView, currentView))
        return;
    dragStarted = 1;
    if (!guidelineDragging) {
        guidelineDragging = 1;
        view->BeginGuidelineDrag(guidelineIndex, previousImage);
    }
    view->MoveGuideline(guidelineHorizontal, previousImage, currentImage);
    BzlFeedback f;
    f.kind = 6;
    f.flag = 1;
    if (IBzlAppServices *s = services())
        s->ShowFeedback(&f);
}

void CPickwell::GuidelineRelease() {
    if (guidelineDragging) {
        guidelineDragging = 0;
        view->MoveGuideline(guidelineHorizontal, startImage, endImage);
        view->EndGuidelineDrag(guidelineHorizontal, startImage, endImage);
    }
    IBzlDocument *doc = document();
    if (scrolled && doc)
        doc->Refresh(kRedrawAfterScroll);
}

// The list may have changed since the press: a position that is no longer in it opens nothing.
void CPickwell::GuidelineDialog() {
    IBzlDocument *doc = document();
    IBzlGuidelineList *list = guidelineList();
    if (!doc || !list || guidelineIndex < 0 || guidelineIndex >= list->GetCount())
        return;
    if (guidelineHorizontal)
        doc->OpenHorizontalGuidelineDialog(guidelineIndex);
    else
        doc->OpenVerticalGuidelineDialog(guidelineIndex);
}

std::optional<HCURSOR> CPickwell::GuidelineCursor(POINT viewPoint) {
    int hit = FindGuideline(viewPoint);
    if (hit < 0)
        return std::nullopt;
    if (!guidelineDragging)
        return hostCursor(kCursorOverGuideline);
    IBzlGuidelineList *list = guidelineList();
    IBzlGuideline *g = list ? list->GetAt(hit) : nullptr;
    return hostCursor(g && g->IsHorizontal() ? kCursorDragHorizontal : kCursorDragVertical);
}

int CPickwell::GuidelineEnter() {
    IBzlAppServices *s = services();
    IBzlGuidelineList *list = guidelineList();
    if (!s || !list || !list->GuidelinesActive())
        return 0;
    return s->GuidelineEnterCommand(document(), view, kHostCommandFlag);
}

void CPickwell::GuidelineKey() {
    IBzlAppServices *s = services();
    IBzlGuidelineList *list = guidelineList();
    if (s && list && list->GuidelinesActive())
        s->GuidelineCommand(document(), view, kHostCommandFlag);
}
