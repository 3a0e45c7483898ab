// The picked thing's nine handles: their points in the current handle mode, the hit test, the
// XOR drawing and invalidation, the rotation centre and the handle mode kept in the settings.
#include <algorithm>

#include "hosts/tool_settings.h"
#include "hosts/view.h"
#include "ovxrip/ovxrip.h"
#include "pick_geometry.h"
#include "pick_tool.h"
#include "win32/winuser.h"

namespace {

// Handles 0 to 7 run round the bounds, corners at even numbers and edge midpoints at odd ones. The
// centre's even number lets MakeHandleSet convert it in the same loop as the corners.
constexpr int kCentreHandle = 8;
constexpr int kNoHandleMode = 255; // the settings' handle kind 8: no handles are hit
// The settings' transform kind of each handle mode, and the pick kind SyncSettingsMode writes.
constexpr int kTransformKinds[] = {1, 3, 6, 7};
// Both tables are indexed by handleMode, so they need an entry for each mode from 0 to 3.
// SetHandleMode and SyncSettingsMode test that range before indexing, which keeps kNoHandleMode
// (255) from reading past the end.
constexpr int kPickKinds[] = {0, 1, 5, 6};

// The handle mode of the settings' handle kind.
int handle_mode_of(int kind) {
    // For modes 0 to 3 this reverses kTransformKinds: mode 2 is stored as kind 6, and kind 6 reads
    // back as mode 2. Kind 1 and unlisted kinds give mode 0.
    switch (kind) {
    case 3:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    case 8:
        return kNoHandleMode;
    default:
        return 0;
    }
}

} // namespace

void CPickwell::MakeHandleSet(const RECT &r, POINT *handles) {
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    // Without the services the array is left unwritten, so callers check services() themselves
    // before they use the handles.
    if (!s)
        return;
    s->GetHandlePoints(r, handles);
    if (doc)
        handles[kCentreHandle] = doc->GetTransformCentre();
    // While a distortion or perspective is pending, the corners come from the dragged outline and
    // not from the rectangle. Outline corners 0 to 3 become handles 0, 2, 4 and 6.
    if ((handleMode == 2 || handleMode == 3) && transformPending)
        for (int corner = 0; corner < 4; ++corner)
            handles[2 * corner] = outline[corner];
    // The step of 2 visits the four corners and the centre. They go from image points to view
    // points here, and the host may then adjust them.
    for (int i = 0; i <= kCentreHandle; i += 2) {
        handles[i] = toView(handles[i]);
        s->MapHandlePoint(handles[i], context, i);
    }
    // The midpoints are taken from corners already in view points, so this loop must follow the
    // one above. The remainder closes the ring: handle 7 lies between handles 6 and 0.
    for (int i = 1; i < 8; i += 2)
        handles[i] = pickwell::midpoint(handles[i - 1], handles[(i + 1) % 8]);
}

tagE_PCKACTION CPickwell::HitTestHandleSet(POINT viewPoint, int *index) {
    IBzlAppServices *s = services();
    RECT r;
    *index = -1;
    if (!s || !GetPickBounds(&r))
        return PCK_NONE;
    POINT handles[9];
    MakeHandleSet(r, handles);
    // The host's index is checked against 0 to 8 before it is used. A caller must go by the
    // returned action, since index may hold a number even when the result is PCK_NONE.
    if (!s->HitTestHandles(context, handleMode, handles, viewPoint, index) || *index < 0 ||
        *index > kCentreHandle)
        return PCK_NONE;
    switch (handleMode) {
    case 0:
        return PCK_STRETCH;
    case 1:
        if (*index == kCentreHandle)
            return PCK_CENTRE;
        // In mode 1 an edge midpoint (odd) skews and a corner (even) rotates. The centre is also
        // even, so it has to be tested first.
        return *index % 2 ? PCK_SKEW : PCK_ROTATE;
    case 2:
        return PCK_DISTORT;
    case 3:
        return PCK_PERSPECTIVE;
    default:
        return PCK_NONE;
    }
}

bool CPickwell::IsInsideTransform(POINT viewPoint) {
    RECT r;
    if (!GetPickBounds(&r))
        return false;
    int index = -1;
    // A handle counts as inside even where the picked thing itself is not under the point, so
    // handles are tried before the image hit test.
    if (HitTestHandleSet(viewPoint, &index) != PCK_NONE)
        return true;
    POINT image = toImage(viewPoint);
    return HitTestPicked(image.x, image.y) != 0;
}

// XOR: a second call erases what the first drew.
void CPickwell::DrawHandles(HDC dc) {
    if (handlesHidden)
        return;
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    // This refreshes the member bounds as a side effect. Erasing works only if the bounds, mode,
    // centre and outline are the same as when the handles were drawn.
    if (!s || !GetPickBounds(&bounds))
        return;
    POINT handles[9];
    MakeHandleSet(bounds, handles);
    // A device context passed in is used and left to the caller. One is fetched from the view
    // window only when none was given, and that one is released below.
    HDC own = dc || !viewWindow ? nullptr : GetDC(viewWindow);
    s->DrawHandles(handleMode, handles, viewWindow, dc ? dc : own, 1);
    if (own)
        ReleaseDC(viewWindow, own);
    if (handleMode == 1 && doc) {
        s->SetCentreMark(toView(doc->GetTransformCentre()));
        s->DrawCentreMark(viewWindow);
    }
}

void CPickwell::RefreshHandles() {
    IBzlAppServices *s = services();
    IBzlDocument *doc = document();
    if (!s || !view || !doc)
        return;
    auto invalidateHandles = [&](const RECT &r) {
        POINT handles[9];
        MakeHandleSet(r, handles);
        for (const POINT &handle : handles) {
            RECT area;
            s->GetHandleRect(handle, area);
            InvalidateRect(viewWindow, &area, FALSE);
        }
    };
    // refreshBounds holds the bounds recorded earlier by OnPreExecute or Refresh, so the old
    // handle places are repainted first. The present bounds follow at the end, because handles may
    // lie outside the document rectangle.
    invalidateHandles(refreshBounds);
    RECT docRect = {0, 0, 0, 0};
    doc->GetDocRect(docRect);
    view->InvalidateArea(&docRect, FALSE);
    if (GetPickBounds(&bounds))
        invalidateHandles(bounds);
}

void CPickwell::CentreRotation() {
    IBzlDocument *doc = document();
    if (!doc || !GetPickBounds(&bounds))
        return;
    // Half the extent is added to one edge, with integer division: left 10 and right 21 give 10 +
    // 11 / 2 = 15.
    doc->SetTransformCentre(POINT{bounds.left + (bounds.right - bounds.left) / 2,
                                  bounds.bottom + (bounds.top - bounds.bottom) / 2});
}

void CPickwell::ResetHandleMode(IToolSettings *settings) {
    // The handles are drawn in the old mode before anything changes, which erases them. The last
    // call draws them in the new mode with the new centre.
    DrawHandles();
    int mode = handle_mode_of(settings->GetTransformKind());
    if (mode != 1)
        CentreRotation();
    SetHandleMode(mode);
    CentreRotation();
    DrawHandles();
}

void CPickwell::SetHandleMode(int mode) {
    if (!canvas())
        return;
    handleMode = mode;
    IToolSettings *settings = GetToolSettings();
    // A mode outside 0 to 3, such as kNoHandleMode, is still kept in handleMode but is not written
    // to the settings.
    if (settings && mode >= 0 && mode < 4)
        settings->SetTransformKind(kTransformKinds[mode]);
    UpdateInfoLineTool(-1);
}

void CPickwell::SyncSettingsMode() {
    IToolSettings *settings = GetToolSettings();
    if (settings && handleMode >= 0 && handleMode < 4)
        settings->SetPickKind(kPickKinds[handleMode]);
    refreshData();
    UpdateInfoLineTool(-1);
}

// The outline starts again from the picked thing's bounds.
void CPickwell::StoreCorners() {
    // With nothing picked, the three corner arrays keep their earlier values.
    if (!GetPickBounds(&bounds))
        return;
    pickwell::rect_corners(bounds, outline);
    std::copy(outline, outline + 4, outlineStart);
    std::copy(outline, outline + 4, cornersAtPress);
}

void CPickwell::ClearSkew() {
    skewX = skewY = 0;
    scaleX = scaleY = 1.0;
}

void CPickwell::MarkChanged() {
    // The bits add up over successive gestures until ApplyAndLeave clears them. Mode 255 adds
    // none.
    if (handleMode == 0)
        changeBits |= 0x10;
    else if (handleMode == 1)
        changeBits |= 0x100;
    else if (handleMode == 2 || handleMode == 3)
        changeBits |= 0x1000;
}

void CPickwell::readSelectOptions() {
    if (IToolSettings *settings = GetToolSettings()) {
        selectOption2 = settings->GetSelectOption2();
        selectOption = settings->GetSelectOption();
    }
}

void CPickwell::writeSelectOptions() {
    if (IToolSettings *settings = GetToolSettings()) {
        settings->SetSelectOption2(selectOption2);
        settings->SetSelectOption(selectOption);
    }
}
