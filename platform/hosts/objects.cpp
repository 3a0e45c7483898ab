// The host's tool settings, canvas and path: each call is recorded and answered from the
// editor's state, unless a script answers it.
#include "call_record.h"
#include "host_objects.h"

#include <algorithm>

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

int HostSettings::GetSelectOption() {
    return scripted_or(on_call("Settings", "GetSelectOption"), state_.selectOption);
}
void HostSettings::SetSelectOption(int option) {
    on_call("Settings", "SetSelectOption", option);
    state_.selectOption = option;
}
int HostSettings::GetSelectOption2() {
    return scripted_or(on_call("Settings", "GetSelectOption2"), state_.selectOption2);
}
void HostSettings::SetSelectOption2(int option) {
    on_call("Settings", "SetSelectOption2", option);
    state_.selectOption2 = option;
}
int HostSettings::GetPickKind() {
    return scripted_or(on_call("Settings", "GetPickKind"), state_.pickKind);
}
void HostSettings::SetPickKind(int kind) {
    on_call("Settings", "SetPickKind", kind);
    state_.pickKind = kind;
}

void HostSettings::SetRollupPosition(int x, int y) {
    on_call("Settings", "SetRollupPosition", x, y);
    state_.rollupPosition = POINT{x, y};
}
void HostSettings::SetRollupScale(int percentX, int percentY) {
    on_call("Settings", "SetRollupScale", percentX, percentY);
    state_.rollupScale = POINT{percentX, percentY};
}
int HostSettings::SetRollupAngles(int rotation, int skewX, int skewY, int flags) {
    auto scripted = on_call("Settings", "SetRollupAngles", rotation, skewX, skewY, flags);
    const int angles[4] = {rotation, skewX, skewY, flags};
    std::copy(angles, angles + 4, state_.rollupAngles);
    return scripted_or(scripted, 1);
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

int HostCanvas::IsLocked() {
    return scripted_or(on_call("Canvas", "IsLocked"), state_.locked);
}
IBzlObject *HostCanvas::CurrentObject() {
    return scripted_or(on_call("Canvas", "CurrentObject"),
                       state_.hasCurrentObject ? static_cast<IBzlObject *>(&object_) : nullptr);
}
IBzlObject *HostCanvas::GetFloater() {
    return scripted_or(on_call("Canvas", "GetFloater"),
                       state_.hasFloater ? static_cast<IBzlObject *>(&object_) : nullptr);
}
void HostCanvas::MoveObjects(LONG dx, LONG dy, int a, int flags, int b) {
    on_call("Canvas", "MoveObjects", dx, dy, a, flags, b);
}
int HostObject::GetState() {
    return scripted_or(on_call("Object", "GetState"), state_.currentObjectState);
}

// ---- guidelines
GuidelineState *HostGuideline::line() {
    return position_ < int(list_.lines.size()) ? &list_.lines[size_t(position_)] : nullptr;
}
POINT HostGuideline::GetPosition() {
    on_call("Guideline", "GetPosition", position_);
    GuidelineState *l = line();
    return l ? l->position : POINT{0, 0};
}
int HostGuideline::IsHorizontal() {
    GuidelineState *l = line();
    return scripted_or(on_call("Guideline", "IsHorizontal", position_), l ? l->horizontal : 0);
}
int HostGuideline::IsSelected() {
    GuidelineState *l = line();
    return scripted_or(on_call("Guideline", "IsSelected", position_), l ? l->selected : 0);
}
void HostGuideline::SetSelected(int selected) {
    on_call("Guideline", "SetSelected", position_, selected);
    if (GuidelineState *l = line())
        l->selected = selected ? 1 : 0;
}

int HostGuidelineList::GuidelinesActive() {
    return scripted_or(on_call("Guidelines", "GuidelinesActive"), state_.active);
}
int HostGuidelineList::GetCount() {
    return scripted_or(on_call("Guidelines", "GetCount"), int(state_.lines.size()));
}
IBzlGuideline *HostGuidelineList::GetAt(int position) {
    on_call("Guidelines", "GetAt", position);
    if (position < 0 || position >= int(state_.lines.size()))
        return nullptr;
    while (int(lines_.size()) <= position)
        lines_.push_back(std::make_unique<HostGuideline>(state_, int(lines_.size())));
    return lines_[size_t(position)].get();
}

} // namespace tvx::hosts
