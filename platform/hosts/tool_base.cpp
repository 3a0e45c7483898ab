// The host's members of the tool base class. Each records its call as "CTool.<member>", so that
// tests see where a tool hands over to its base. The inline members are compiled here too.
#include "call_record.h"
#include "hosts/tool.h"
#include "hosts/tool_members.inl"
#include "hosts/view.h"
#include "win32/winuser.h"

using tvx::hosts::on_call;
using tvx::hosts::scripted_or;

ITool::~ITool() = default;
CTool::CTool() = default;
CTool::~CTool() = default;
CToolAA::~CToolAA() = default;

// The value handed to scripted_or here is 1 when contextMenuID is non-zero and 0 otherwise.
int CTool::OnContextMenu(UINT flags, LONG position) {
    return scripted_or(on_call("CTool", "OnContextMenu", flags, position), contextMenuID ? 1 : 0);
}

void CTool::OnMouseMove(UINT flags, CPoint point) {
    // The cast makes on_call see a plain POINT instead of a CPoint, the same type that the other
    // members pass for their points.
    on_call("CTool", "OnMouseMove", flags, static_cast<const POINT &>(point));
}

void CTool::OnResetTool(IToolSettings *settings) {
    on_call("CTool", "OnResetTool", settings);
    // Only the pointer is kept, so the settings object must outlive its use through
    // GetToolSettingsInterface. A null pointer is stored as it comes and replaces the earlier one.
    toolSettings = settings;
}

// Leaves toolSettings and view as they are; the settings pointer changes in OnNewTool and
// OnResetTool, the view in OnNewView and OnEndView.
void CTool::OnEndTool() {
    on_call("CTool", "OnEndTool");
}

void CTool::OnNewTool(IToolSettings *settings) {
    on_call("CTool", "OnNewTool", settings);
    toolSettings = settings;
}

void CTool::OnNewView(IBzlView *newView) {
    on_call("CTool", "OnNewView", newView);
    // Held as a bare pointer that ToolMouseCapture later calls through, so the view has to stay
    // alive until OnEndView or the next OnNewView.
    view = newView;
}

void CTool::OnEndView() {
    on_call("CTool", "OnEndView");
    // From here on ToolMouseCapture finds no window and does nothing beyond recording, and
    // MouseMoveOnIdle passes 0 instead of 1 to scripted_or.
    view = nullptr;
}

void CTool::UpdateInfoLineTool(int code) {
    on_call("CTool", "UpdateInfoLineTool", code);
}

// A how of 1 takes the mouse capture for the view's window and 2 gives it back; other values are
// recorded and have no further effect.
void CTool::ToolMouseCapture(int how) {
    on_call("CTool", "ToolMouseCapture", how);
    HWND window = view ? view->GetViewWindow() : nullptr;
    // Release happens only while this view's window holds the capture, because ReleaseCapture
    // would otherwise end a capture that another window has taken since. Without a view, window is
    // null and neither branch runs.
    if (how == 1 && window)
        SetCapture(window);
    else if (how == 2 && window && GetCapture() == window)
        ReleaseCapture();
}

void CTool::OnSelectionApply() {
    on_call("CTool", "OnSelectionApply");
}
void CTool::OnSelectionReset() {
    on_call("CTool", "OnSelectionReset");
}
void CTool::OnSelectionCopy() {
    on_call("CTool", "OnSelectionCopy");
}
void CTool::OnSelectionMove() {
    on_call("CTool", "OnSelectionMove");
}
void CTool::OnSelectionCancel() {
    on_call("CTool", "OnSelectionCancel");
}
void CTool::ScrollTool(int dx, int dy) {
    on_call("CTool", "ScrollTool", dx, dy);
}
void CTool::OnPostExecute() {
    on_call("CTool", "OnPostExecute");
}
int CTool::ApplyAndLeave() {
    return scripted_or(on_call("CTool", "ApplyAndLeave"), 0);
}

// The three points arrive by reference, but the base applies no constraint and leaves them
// unchanged.
void CTool::ConstrainTool(POINT &start, POINT &previous, POINT &current) {
    on_call("CTool", "ConstrainTool", start, previous, current);
}

int CTool::MouseMoveOnIdle(POINT point) {
    return scripted_or(on_call("CTool", "MouseMoveOnIdle", point), view ? 1 : 0);
}

int CTool::OnPreExecute(int a, int b) {
    return scripted_or(on_call("CTool", "OnPreExecute", a, b), 1);
}

void CTool::HideToolUI() {
    on_call("CTool", "HideToolUI");
}
void CTool::ShowToolUI() {
    on_call("CTool", "ShowToolUI");
}
void CTool::OnDraw(HDC dc) {
    on_call("CTool", "OnDraw", dc);
}

// Unlike most members, this one and DrawToolUI return a fixed 0 without calling on_call, so they
// leave no entry from here.
int CTool::GetToolID() {
    return 0;
}
int CTool::DrawToolUI(int) {
    return 0;
}
int CTool::IsUpdateStatusBar() {
    return scripted_or(on_call("CTool", "IsUpdateStatusBar"), 1);
}

void CTool::StartDrawTool(POINT &point) {
    on_call("CTool", "StartDrawTool", point);
}
void CTool::ContinueDrawTool(POINT &point) {
    on_call("CTool", "ContinueDrawTool", point);
}
void CTool::EndDrawTool() {
    on_call("CTool", "EndDrawTool");
}

// Plain getter with no record; the result is null after OnEndView until OnNewView supplies another
// view.
IBzlView *CTool::GetViewInterface() {
    return view;
}
IToolSettings *CTool::GetToolSettingsInterface() {
    return toolSettings;
}

void CTool::DrawXORRoundRect(HDC dc, const RECT &rect, int roundToPixels) {
    on_call("CTool", "DrawXORRoundRect", dc, rect, roundToPixels);
}

void CTool::DrawXORLine(HDC dc, POINT from, POINT to) {
    on_call("CTool", "DrawXORLine", dc, from, to);
}

void CTool::DrawXORPolygon(HDC dc, const POINT *points, int count) {
    // Only the first vertex and the count are passed on. With points starting at (5,6) and a count
    // of 3, that is (5,6) and 3. A null array or a count of zero or less yields (0,0), so
    // points[0] is never read when there is no vertex.
    on_call("CTool", "DrawXORPolygon", dc, count > 0 && points ? points[0] : POINT{0, 0}, count);
}

UINT CTool::GetCurrentMode() {
    return currentMode;
}
POINT CTool::GetStartDevicePoint() {
    return startDevicePoint;
}
POINT CTool::GetCurrentDevicePoint() {
    return currentDevicePoint;
}
POINT CTool::GetStartLogicalPoint() {
    return startLogicalPoint;
}
POINT CTool::GetCurrentLogicalPoint() {
    return currentLogicalPoint;
}
POINT CTool::GetPreviousLogicalPoint() {
    return previousLogicalPoint;
}
