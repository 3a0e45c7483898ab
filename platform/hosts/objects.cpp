// The host's tool settings, canvas and path: each call is recorded and answered from the
// editor's state, unless a script answers it.
#include "call_record.h"
#include "host_objects.h"

namespace tvx::hosts {

// ---- settings
int HostSettings::GetToolCommand() {
    return scripted_or(on_call("Settings", "GetToolCommand"), state_.toolCommand);
}
int HostSettings::GetCurveSmoothness() {
    return scripted_or(on_call("Settings", "GetCurveSmoothness"), state_.curveSmoothness);
}
void HostSettings::SetCurveSmoothnessPreview(int value) {
    on_call("Settings", "SetCurveSmoothnessPreview", value);
    state_.curveSmoothnessPreview = value;
}
int HostSettings::GetFreehandSmoothness() {
    return scripted_or(on_call("Settings", "GetFreehandSmoothness"), state_.freehandSmoothness);
}
void HostSettings::SetFreehandSmoothness(int value) {
    on_call("Settings", "SetFreehandSmoothness", value);
    state_.freehandSmoothness = value;
}
int HostSettings::GetElasticMode() {
    return scripted_or(on_call("Settings", "GetElasticMode"), state_.elasticMode);
}
void HostSettings::SetElasticMode(int elastic) {
    on_call("Settings", "SetElasticMode", elastic);
    state_.elasticMode = elastic;
}
int HostSettings::GetSmoothingValue() {
    return scripted_or(on_call("Settings", "GetSmoothingValue"), state_.smoothingValue);
}
void HostSettings::SetPathEditable(int editable) {
    on_call("Settings", "SetPathEditable", editable);
    state_.pathEditable = editable;
}
int HostSettings::GetTransformKind() {
    return scripted_or(on_call("Settings", "GetTransformKind"), state_.transformKind);
}
void HostSettings::SetTransformKind(int kind) {
    on_call("Settings", "SetTransformKind", kind);
    state_.transformKind = kind;
}

// ---- canvas
HostCanvas::HostCanvas(HostDocument &document, CanvasState &state)
    : document_(document), state_(state), path_(state, document.dpi()) {}

double HostCanvas::GetXPixelsPerInch() {
    return scripted_or(on_call("Canvas", "GetXPixelsPerInch"), document_.dpi());
}
double HostCanvas::GetYPixelsPerInch() {
    return scripted_or(on_call("Canvas", "GetYPixelsPerInch"), document_.dpi());
}
int HostCanvas::GetNudgeX() {
    return scripted_or(on_call("Canvas", "GetNudgeX"), state_.nudgeX);
}
int HostCanvas::GetNudgeY() {
    return scripted_or(on_call("Canvas", "GetNudgeY"), state_.nudgeY);
}
void HostCanvas::Refresh() {
    on_call("Canvas", "Refresh");
}
IBzlPath *HostCanvas::GetPath() {
    return scripted_or(on_call("Canvas", "GetPath"),
                       state_.path ? static_cast<IBzlPath *>(&path_) : nullptr);
}
int HostCanvas::GetServiceValue() {
    return scripted_or(on_call("Canvas", "GetServiceValue"), state_.serviceValue);
}
int HostCanvas::GetEditState() {
    return scripted_or(on_call("Canvas", "GetEditState"), state_.editState);
}
void HostCanvas::SetEditState(int state) {
    on_call("Canvas", "SetEditState", state);
    state_.editState = state;
}
int HostCanvas::HasMask() {
    return scripted_or(on_call("Canvas", "HasMask"), state_.hasMask);
}
void HostCanvas::RedrawPath(IBzlPath *path, HDC dc, const CRasterizerContext *context,
                            const RECT *area) {
    on_call("Canvas", "RedrawPath", path, dc, context, area ? *area : RECT{0, 0, 0, 0});
}
void HostCanvas::SetEditing(int editing) {
    on_call("Canvas", "SetEditing", editing);
    state_.editing = editing;
}

} // namespace tvx::hosts
