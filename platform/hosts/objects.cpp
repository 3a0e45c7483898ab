// The host's tool settings, canvas and path: each call is recorded and answered from the
// editor's state, unless a script answers it.
#include "call_record.h"
#include "colour_sampling.h"
#include "host_objects.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "ovxrip/ovxrip.h"
#include "tvxutl/matrix.h"

namespace tvx::hosts {

// ---- settings
int HostSettings::GetToolCommand() {
    // The pattern of the getters: on_call records the call and gives a script's answer if there is
    // one, and scripted_or returns that answer or else the value from the state. A scripted 0 is
    // an answer too and differs from having no script.
    return scripted_or(on_call("Settings", "GetToolCommand"), state_.toolCommand);
}
int HostSettings::GetCurveSmoothness() {
    return scripted_or(on_call("Settings", "GetCurveSmoothness"), state_.curveSmoothness);
}
void HostSettings::SetCurveSmoothnessPreview(int value) {
    // The pattern of the setters: the call is recorded and its scripted answer ignored, so a
    // script cannot keep the value from being stored.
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
    // The POINT serves as a plain pair here, and for the scale below it holds the two percentages,
    // x first.
    state_.rollupPosition = POINT{x, y};
}
void HostSettings::SetRollupScale(int percentX, int percentY) {
    on_call("Settings", "SetRollupScale", percentX, percentY);
    state_.rollupScale = POINT{percentX, percentY};
}
int HostSettings::GetSampleMode() {
    return scripted_or(on_call("Settings", "GetSampleMode"), state_.sampleMode);
}
void HostSettings::SetSampleMode(int mode) {
    on_call("Settings", "SetSampleMode", mode);
    state_.sampleMode = mode;
}
void HostSettings::SetCursorShape(int shape) {
    on_call("Settings", "SetCursorShape", shape);
    state_.cursorShape = shape;
}
void HostSettings::SetCursorSize(int size) {
    on_call("Settings", "SetCursorSize", size);
    state_.cursorSize = size;
}
void HostSettings::SetCursorSize2(int size) {
    on_call("Settings", "SetCursorSize2", size);
    state_.cursorSize2 = size;
}
void HostSettings::SetCursorPercent(int percent) {
    on_call("Settings", "SetCursorPercent", percent);
    state_.cursorPercent = percent;
}
int HostSettings::IsContextMenuEnabled() {
    return scripted_or(on_call("Settings", "IsContextMenuEnabled"), state_.contextMenuEnabled);
}
int HostSettings::SetRollupAngles(int rotation, int skewX, int skewY, int flags) {
    // The script is asked first, so the call is recorded with its arguments, but its answer is
    // used only for the result. The state changes either way.
    auto scripted = on_call("Settings", "SetRollupAngles", rotation, skewX, skewY, flags);
    // The order is part of the state's layout: rotation, skewX, skewY, then flags as the fourth
    // entry. rollupAngles must have room for four ints.
    const int angles[4] = {rotation, skewX, skewY, flags};
    std::copy(angles, angles + 4, state_.rollupAngles);
    return scripted_or(scripted, 1);
}

// ---- canvas
HostCanvas::HostCanvas(HostDocument &document, CanvasState &state)
    : document_(document), state_(state), path_(state, document.dpi()) {}

double HostCanvas::GetXPixelsPerInch() {
    // Both axes answer the document's one resolution. They differ only if scripts answer the two
    // calls differently.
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
    // Null tells a tool that there is no path, although path_ itself is there all the time. The
    // cast gives the interface type, so that both outcomes fit what scripted_or returns.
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
    // Nothing is drawn; the call is only recorded. The record holds rectangles by value, so a null
    // area is entered as four zeros and looks the same as a real rectangle of zeros.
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
    IBzlObject *current = state_.currentIndex >= 0  ? objectAt(state_.currentIndex)
                          : state_.hasCurrentObject ? static_cast<IBzlObject *>(&object_)
                                                    : nullptr;
    return scripted_or(on_call("Canvas", "CurrentObject"), current);
}
IBzlObject *HostCanvas::GetFloater() {
    IBzlObject *floater = state_.floaterIndex >= 0 ? objectAt(state_.floaterIndex)
                          : state_.hasFloater      ? static_cast<IBzlObject *>(&object_)
                                                   : nullptr;
    return scripted_or(on_call("Canvas", "GetFloater"), floater);
}
// The selected objects (and the floating selection) move.
void HostCanvas::MoveObjects(LONG dx, LONG dy, int a, int flags, int b) {
    on_call("Canvas", "MoveObjects", dx, dy, a, flags, b);
    // Only the selected flag decides. The object at floaterIndex moves here only if it is selected
    // too; MoveFloater moves it regardless of that flag.
    for (ObjectState &o : state_.objects) {
        if (o.selected) {
            o.origin.x += dx;
            o.origin.y += dy;
        }
    }
}

ObjectState *HostObject::object() {
    return index_ >= 0 && index_ < int(state_.objects.size()) ? &state_.objects[size_t(index_)]
                                                              : nullptr;
}
int HostObject::GetState() {
    ObjectState *o = object();
    int state = !o ? state_.currentObjectState : sub_ ? o->subObjectState : o->state;
    return scripted_or(on_call("Object", "GetState", index_), state);
}
int HostObject::IsSelected() {
    ObjectState *o = object();
    return scripted_or(on_call("Object", "IsSelected", index_), o ? o->selected : 0);
}
int HostObject::GetKind() {
    ObjectState *o = object();
    return scripted_or(on_call("Object", "GetKind", index_), o ? o->kind : 0);
}
int HostObject::IsVisible() {
    ObjectState *o = object();
    return scripted_or(on_call("Object", "IsVisible", index_), o ? o->visible : 0);
}
POINT HostObject::GetOrigin() {
    // The script's answer is not used here: a scripted origin has no effect, and the state's value
    // is returned.
    on_call("Object", "GetOrigin", index_);
    ObjectState *o = object();
    return o ? o->origin : POINT{0, 0};
}
void HostObject::GetRect(RECT &rect) {
    on_call("Object", "GetRect", index_);
    ObjectState *o = object();
    // The empty rectangle: edges are inclusive, so right = left - 1 means a width of 0. It stays
    // when the object is missing or has no mask.
    rect = RECT{0, 0, -1, 0};
    // The origin is the lower left pixel and y grows upwards. A mask of 4 x 3 pixels at (10, 20)
    // gives left 10, top 22, right 13, bottom 20.
    if (o && o->mask)
        rect = RECT{o->origin.x, o->origin.y + RIPGetImageHeight(o->mask) - 1,
                    o->origin.x + RIPGetImageWidth(o->mask) - 1, o->origin.y};
}
RIMAGE *HostObject::GetObjectMask(int flag) {
    on_call("Object", "GetObjectMask", index_, flag);
    ObjectState *o = object();
    return o ? o->mask : nullptr;
}
RIMAGE *HostObject::GetContentMask(int flag) {
    on_call("Object", "GetContentMask", index_, flag);
    ObjectState *o = object();
    return o ? o->mask : nullptr;
}
IBzlObject *HostObject::GetSubObject() {
    on_call("Object", "GetSubObject", index_);
    ObjectState *o = object();
    // Testing sub_ ends the chain: a sub-object has its parent's index, finds the same entry with
    // hasSubObject set, and would otherwise produce sub-objects without end.
    if (!o || sub_ || !o->hasSubObject)
        return nullptr;
    if (!subObject_)
        subObject_ = std::make_unique<HostObject>(state_, index_, true);
    return subObject_.get();
}

// Unlike the interface's ObjectAt, this records nothing, so the canvas can use it inside other
// calls without adding entries to the trace.
HostObject *HostCanvas::objectAt(int index) {
    if (index < 0 || index >= int(state_.objects.size()))
        return nullptr;
    // Fills all positions up to the wanted one, so that a wrapper's position equals its index.
    // Asking for 2 first makes 0, 1 and 2. Wrappers are not removed, and earlier pointers stay
    // good as the vector grows because it holds pointers.
    while (int(objects_.size()) <= index)
        objects_.push_back(std::make_unique<HostObject>(state_, int(objects_.size())));
    return objects_[size_t(index)].get();
}

namespace {

bool object_covers(const ObjectState &o, POINT p) {
    // The point is in image pixels and the mask counts from its own corner, so the origin is taken
    // off: (12, 21) on an object at (10, 20) tests mask pixel (2, 1). A hidden object, or one
    // without a mask, covers nothing.
    return o.visible && o.mask && RIPIsSoftMaskPixelON(o.mask, p.x - o.origin.x, p.y - o.origin.y);
}

} // namespace

int HostCanvas::GetSelectionBounds(RECT &rect, int flag) {
    auto scripted = on_call("Canvas", "GetSelectionBounds", flag);
    bool any = false;
    rect = RECT{0, 0, -1, 0};
    for (int i = 0; i < int(state_.objects.size()); ++i) {
        const ObjectState &o = state_.objects[size_t(i)];
        // A selected object counts even when it is not visible. One without a mask has no size and
        // is left out.
        if (!o.selected || !o.mask)
            continue;
        RECT r = {o.origin.x, o.origin.y + RIPGetImageHeight(o.mask) - 1,
                  o.origin.x + RIPGetImageWidth(o.mask) - 1, o.origin.y};
        // The union takes the larger top and the smaller bottom because y grows upwards. Left 0,
        // top 9, right 9, bottom 0 joined with 5, 14, 14, 5 gives 0, 14, 14, 0. The first object
        // is taken as it is, so the empty starting rectangle does not pull in (0, 0).
        rect = any ? RECT{std::min(rect.left, r.left), std::max(rect.top, r.top),
                          std::max(rect.right, r.right), std::min(rect.bottom, r.bottom)}
                   : r;
        any = true;
    }
    // A script changes only the result; rect keeps what was worked out from the objects.
    return scripted_or(scripted, any ? 1 : 0);
}
IBzlObject *HostCanvas::ObjectAt(int index) {
    on_call("Canvas", "ObjectAt", index);
    return objectAt(index);
}
// The topmost visible object whose mask is on at the point.
IBzlObject *HostCanvas::ObjectUnder(POINT image, int a, int b) {
    auto scripted = on_call("Canvas", "ObjectUnder", image, a, b);
    IBzlObject *found = nullptr;
    // The list runs from the lowest object to the topmost, so the search starts at its end and
    // stops at the first hit. The arguments a and b are recorded but do not affect the search.
    for (int i = int(state_.objects.size()) - 1; i >= 0 && !found; --i)
        if (object_covers(state_.objects[size_t(i)], image))
            found = objectAt(i);
    return scripted_or(scripted, found);
}
// Counting the objects under the point from the top, the one at *depth (from the top again
// past the last); *depth becomes the next one's.
IBzlObject *HostCanvas::ObjectBelow(POINT image, int a, int b, int *depth) {
    // The depth is recorded as it came in, before it is changed below; -1 in the record stands for
    // a null pointer.
    auto scripted = on_call("Canvas", "ObjectBelow", image, a, b, depth ? *depth : -1);
    std::vector<int> under;
    for (int i = int(state_.objects.size()) - 1; i >= 0; --i)
        if (object_covers(state_.objects[size_t(i)], image))
            under.push_back(i);
    // Leaving here before the remainder is taken avoids a division by zero when nothing lies under
    // the point. *depth is then unchanged.
    if (under.empty() || !depth)
        return scripted_or(scripted, static_cast<IBzlObject *>(nullptr));
    // With three objects under the point, a depth of 2 gives the lowest and sets 3; the next call
    // takes 3 % 3 = 0, gives the topmost and sets 1. A negative depth counts as 0. The depth moves
    // on even when a script supplies the object.
    int at = std::max(0, *depth) % int(under.size());
    *depth = at + 1;
    return scripted_or(scripted, static_cast<IBzlObject *>(objectAt(under[size_t(at)])));
}
IBzlObject *HostCanvas::ActiveObject() {
    return scripted_or(on_call("Canvas", "ActiveObject"),
                       static_cast<IBzlObject *>(objectAt(state_.activeIndex)));
}
int HostCanvas::IsSelectionFloating() {
    return scripted_or(on_call("Canvas", "IsSelectionFloating"), state_.selectionFloating);
}
void *HostCanvas::BeginObjectFloat() {
    auto scripted = on_call("Canvas", "BeginObjectFloat");
    // A scripted zero refuses the float before the state changes. A scripted nonzero value merely
    // lets the call go on; it does not become the returned handle.
    if (scripted && !scripted->value)
        return nullptr;
    state_.selectionFloating = 1;
    // The address serves as a handle that is not null. It belongs to the canvas state, so it must
    // not be freed.
    return &state_.objects;
}
int HostCanvas::PrepareObjectFloat() {
    return scripted_or(on_call("Canvas", "PrepareObjectFloat"), 1);
}
void HostCanvas::EndObjectFloat() {
    on_call("Canvas", "EndObjectFloat");
    state_.selectionFloating = 0;
}
int HostCanvas::CanApplyObjects() {
    return scripted_or(on_call("Canvas", "CanApplyObjects"), 1);
}
RIMAGE *HostCanvas::GetSelectionImage(int a, int b, const RECT &rect) {
    auto scripted = on_call("Canvas", "GetSelectionImage", a, b, rect);
    if (scripted && !scripted->value)
        return nullptr;
    // Both edges belong to the rectangle, hence the + 1: left 10 and right 13 make a width of 4.
    LONG width = rect.right - rect.left + 1, height = rect.top - rect.bottom + 1;
    RIMAGE *image = RIPCreateImageEx(RIP_IMAGE_GRAY8, width, height, nullptr);
    if (!image)
        return nullptr;
    // One byte per pixel, with the row rounded up to a multiple of 4 bytes: a width of 5 takes 8.
    // The buffer's size is passed below as the stride.
    std::vector<BYTE> row(size_t((width + 3) / 4 * 4));
    for (LONG y = 0; y < height; ++y) {
        // The one buffer serves all rows, so it is cleared first; otherwise pixels set in the row
        // before would show again.
        std::fill(row.begin(), row.end(), BYTE(0));
        for (LONG x = 0; x < width; ++x)
            for (const ObjectState &o : state_.objects)
                if (o.selected && object_covers(o, POINT{rect.left + x, rect.bottom + y}))
                    row[size_t(x)] = 0xFF;
        RIPSetImageData(image, 0, y, width, 1, LONG(row.size()), row.data(), 0);
    }
    return image;
}
int HostCanvas::TransformObjects(const MATRIX *matrix, int flags, void *undo) {
    // The transform is recorded and reported as done, but the objects' origins and masks in the
    // state stay as they were.
    return scripted_or(on_call("Canvas", "TransformObjects", matrix, flags, undo), 1);
}
int HostCanvas::MapObjectCorners(const RECT &start, const POINT *corners, int a, int b,
                                 void *undo) {
    return scripted_or(
        on_call("Canvas", "MapObjectCorners", start, corners ? corners[0] : POINT{}, a, b, undo),
        1);
}
void HostCanvas::CommitObjectMove(LONG dx, LONG dy, int a, int copy, const RECT &bounds,
                                  int scrolled) {
    on_call("Canvas", "CommitObjectMove", dx, dy, a, copy, bounds, scrolled);
    // Adds the offset to the same origins that MoveObjects changes, so offsets given to both calls
    // add up. The copy flag is only recorded; no object is duplicated.
    for (ObjectState &o : state_.objects) {
        if (o.selected) {
            o.origin.x += dx;
            o.origin.y += dy;
        }
    }
}
int HostCanvas::ApplyObjectMatrix(int a, int b, const MATRIX *matrix, int c) {
    return scripted_or(on_call("Canvas", "ApplyObjectMatrix", a, b, matrix, c), 1);
}
int HostCanvas::ApplyObjectCorners(const POINT *corners, int a, int b, const RECT &bounds) {
    return scripted_or(
        on_call("Canvas", "ApplyObjectCorners", corners ? corners[0] : POINT{}, a, b, bounds), 1);
}
int HostCanvas::MoveFloater(int a, LONG dx, LONG dy, int b, int flags) {
    auto scripted = on_call("Canvas", "MoveFloater", a, dx, dy, b, flags);
    if (state_.floaterIndex >= 0 && state_.floaterIndex < int(state_.objects.size())) {
        POINT &o = state_.objects[size_t(state_.floaterIndex)].origin;
        o.x += dx;
        o.y += dy;
    }
    return scripted_or(scripted, 1);
}
// The selection steps to the next object up (forward) or down (back), one object selected.
void HostCanvas::StepSelectionForward() {
    on_call("Canvas", "StepSelectionForward");
    int count = int(state_.objects.size());
    // An empty list has nothing to step to, and the remainder below would divide by zero.
    if (!count)
        return;
    // Without a current object the step starts at 0; from the last it wraps round. With three
    // objects, 2 is followed by 0.
    int at = state_.currentIndex < 0 ? 0 : (state_.currentIndex + 1) % count;
    for (ObjectState &o : state_.objects)
        o.selected = 0;
    state_.objects[size_t(at)].selected = 1;
    state_.currentIndex = at;
}
void HostCanvas::StepSelectionBack() {
    on_call("Canvas", "StepSelectionBack");
    int count = int(state_.objects.size());
    if (!count)
        return;
    // Both no current object (-1) and the lowest one (0) lead to the topmost, count - 1.
    int at = state_.currentIndex <= 0 ? count - 1 : state_.currentIndex - 1;
    for (ObjectState &o : state_.objects)
        o.selected = 0;
    state_.objects[size_t(at)].selected = 1;
    state_.currentIndex = at;
}
void HostCanvas::ResetFeedback(int flags) {
    on_call("Canvas", "ResetFeedback", flags);
}
namespace {

// The bytes of one row of `width` pixels padded to 32 bits, worked out in 64 bits; 0 when the
// row would not fit a LONG stride.
LONG padded_stride(int64_t width, int bitsPerPixel) {
    // Rounds the bits up to whole 32-bit units and counts 4 bytes for each: 5 pixels of 24 bits
    // are 120 bits, (120 + 31) / 32 = 4 units, 16 bytes. The product is worked out in 64 bits, as
    // it could pass the range of a LONG.
    int64_t bytes = (width * bitsPerPixel + 31) / 32 * 4;
    return bytes > 0 && bytes <= std::numeric_limits<LONG>::max() ? LONG(bytes) : 0;
}

// A new image of the document's pixels in an image rectangle, or null.
RIMAGE *copy_pixels(const RIMAGE *from, const RECT &rect) {
    // The edges are widened before the subtraction, since the distance between two LONGs may not
    // fit a LONG. An empty rectangle, with right = left - 1, gives 0 and is turned away below.
    int64_t wide = int64_t(rect.right) - rect.left + 1, high = int64_t(rect.top) - rect.bottom + 1;
    if (!from || wide <= 0 || high <= 0 || wide > std::numeric_limits<LONG>::max() ||
        high > std::numeric_limits<LONG>::max())
        return nullptr;
    LONG width = LONG(wide), height = LONG(high);
    // The new image has the source's type, so the same bits per pixel serve for reading and
    // writing the rows.
    LONG stride = padded_stride(width, RIPGetBitsPerPixel(from));
    if (!stride)
        return nullptr;
    RIMAGE *copy = RIPCreateImageEx(RIPGetImageType(from), width, height, nullptr);
    if (!copy)
        return nullptr;
    std::vector<BYTE> row(static_cast<size_t>(stride));
    for (LONG y = 0; y < height; ++y) {
        // A row that cannot be read is not written, and the copying goes on with the next one. Row
        // 0 of the copy is the rectangle's bottom row.
        if (RIPGetImageData(from, rect.left, rect.bottom + y, width, 1, row.data()))
            RIPSetImageData(copy, 0, y, width, 1, stride, row.data(), 0);
    }
    return copy;
}

} // namespace

RIMAGE *HostCanvas::CopyMaskedPixels(RECT &rect) {
    auto scripted = on_call("Canvas", "CopyMaskedPixels");
    // This goes through the recorded call, so the trace shows GetMaskRect after CopyMaskedPixels.
    // rect is filled even when the result is null.
    GetMaskRect(rect);
    if ((scripted && !scripted->value) || RIPIsRRectEmpty(&rect))
        return nullptr;
    // Copies the full rectangle around the mask, including pixels where the mask is zero; a caller
    // that wants only the masked ones has to apply the mask itself.
    return copy_pixels(document_.image(), rect);
}
RIMAGE *HostCanvas::GetFloatingImage(RECT &rect) {
    auto scripted = on_call("Canvas", "GetFloatingImage");
    // Uses the interface call, so it is recorded and a script can supply the floater. Without one,
    // rect is left as the caller passed it.
    IBzlObject *floater = GetFloater();
    if ((scripted && !scripted->value) || !floater)
        return nullptr;
    floater->GetRect(rect);
    // A floater without a mask reports the empty rectangle, for which copy_pixels returns null.
    return copy_pixels(document_.image(), rect);
}
RIMAGE *HostCanvas::CopySelectionImage(int a, RECT &rect) {
    auto scripted = on_call("Canvas", "CopySelectionImage", a);
    // The order matters: a scripted refusal ends the test before GetSelectionBounds runs, so that
    // call is then not recorded and rect stays untouched.
    if ((scripted && !scripted->value) || !GetSelectionBounds(rect, 1))
        return nullptr;
    return copy_pixels(document_.image(), rect);
}

void HostCanvas::DeselectAll() {
    on_call("Canvas", "DeselectAll");
    // Clears only the selected flags. currentIndex stays, so a later step of the selection goes on
    // from the same place.
    for (ObjectState &o : state_.objects)
        o.selected = 0;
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
    // Any nonzero value is stored as 1. Nothing happens if the line has left the list.
    if (GuidelineState *l = line())
        l->selected = selected ? 1 : 0;
}

int HostGuidelineList::GuidelinesActive() {
    return scripted_or(on_call("Guidelines", "GuidelinesActive"), state_.active);
}
int HostGuidelineList::GetCount() {
    // A scripted count does not change what GetAt accepts: that call tests against the real list
    // and returns null beyond it.
    return scripted_or(on_call("Guidelines", "GetCount"), int(state_.lines.size()));
}
IBzlGuideline *HostGuidelineList::GetAt(int position) {
    on_call("Guidelines", "GetAt", position);
    if (position < 0 || position >= int(state_.lines.size()))
        return nullptr;
    // Makes the wrappers for all positions up to this one, as HostCanvas::objectAt does, so that
    // each one's position matches its place in the vector.
    while (int(lines_.size()) <= position)
        lines_.push_back(std::make_unique<HostGuideline>(state_, int(lines_.size())));
    return lines_[size_t(position)].get();
}

} // namespace tvx::hosts

// ---- the selection mask
namespace tvx::hosts {

namespace {

constexpr int kUndoContext = 0x2104;

// Lets a unique_ptr own an ovxrip image, so that an early return in TransformMask frees the
// unfinished result.
struct ImageDeleter {
    void operator()(RIMAGE *image) const { RIPDestroyImage(image); }
};

// The mask image's own rectangle in image pixels.
RECT mask_extent(const RIMAGE *mask, POINT origin) {
    // A mask of 8 x 4 pixels at (2, 3) gives left 2, top 6, right 9, bottom 3. This is the full
    // image, unlike GetMaskRect, which shrinks to the nonzero pixels.
    return RECT{origin.x, origin.y + RIPGetImageHeight(mask) - 1,
                origin.x + RIPGetImageWidth(mask) - 1, origin.y};
}

} // namespace

POINT HostMaskObject::GetOrigin() {
    on_call("MaskObject", "GetOrigin");
    return state_.maskOrigin;
}
int HostMaskObject::GetKind() {
    return scripted_or(on_call("MaskObject", "GetKind"), state_.maskKind);
}

RIMAGE *HostCanvas::GetMask() {
    return scripted_or(on_call("Canvas", "GetMask"), state_.mask);
}
IBzlMaskObject *HostCanvas::GetMaskObject() {
    return scripted_or(on_call("Canvas", "GetMaskObject"),
                       state_.mask ? static_cast<IBzlMaskObject *>(&maskObject_) : nullptr);
}

// The bounding rectangle of the mask's nonzero pixels.
void HostCanvas::GetMaskRect(RECT &rect) {
    on_call("Canvas", "GetMaskRect");
    rect = RECT{0, 0, -1, 0};
    RIMAGE *mask = state_.mask;
    // The loop below reads one byte per pixel, so a mask of another type gets the empty rectangle.
    if (!mask || RIPGetImageType(mask) != RIP_IMAGE_GRAY8)
        return;
    LONG width = RIPGetImageWidth(mask), height = RIPGetImageHeight(mask);
    std::vector<BYTE> row(size_t((width + 3) / 4 * 4));
    bool any = false;
    for (LONG y = 0; y < height; ++y) {
        RIPGetImageData(mask, 0, y, width, 1, row.data());
        for (LONG x = 0; x < width; ++x) {
            if (!row[size_t(x)])
                continue;
            POINT p = {state_.maskOrigin.x + x, state_.maskOrigin.y + y};
            // The first nonzero pixel starts the rectangle, as growing the empty one would draw in
            // (0, 0). With the origin at (10, 10), pixels (2, 1) and (5, 3) give left 12, top 13,
            // right 15, bottom 11.
            if (!any) {
                rect = RECT{p.x, p.y, p.x, p.y};
                any = true;
            }
            rect.left = std::min(rect.left, p.x);
            rect.right = std::max(rect.right, p.x);
            rect.bottom = std::min(rect.bottom, p.y);
            rect.top = std::max(rect.top, p.y);
        }
    }
}

int HostCanvas::IsMaskFloating() {
    return scripted_or(on_call("Canvas", "IsMaskFloating"), state_.maskFloating);
}

// The float keeps the mask as it was, so that each transform starts from it.
void *HostCanvas::BeginMaskFloat(const CRasterizerContext *context) {
    auto scripted = on_call("Canvas", "BeginMaskFloat", context);
    // A refusal or a missing mask returns before anything changes, so an earlier float is still in
    // place.
    if ((scripted && !scripted->value) || !state_.mask)
        return nullptr;
    // An earlier float that was not ended is released here, or its image would be lost when the
    // pointer is overwritten.
    RIPDestroyImage(state_.floatMask);
    state_.floatMask = RIPCreateImageEx(RIP_IMAGE_GRAY8, RIPGetImageWidth(state_.mask),
                                        RIPGetImageHeight(state_.mask), nullptr);
    if (!state_.floatMask)
        return nullptr;
    // Both images have the same size, so this is a plain copy of the mask into the float.
    RIPStretchBlitInContext(nullptr, state_.mask, state_.floatMask);
    // Saved together with the pixels: TransformMask needs the position that belongs to the float,
    // and maskOrigin changes with each transform.
    state_.floatOrigin = state_.maskOrigin;
    state_.maskFloating = 1;
    return &state_;
}
int HostCanvas::PrepareMaskFloat(const CRasterizerContext *context) {
    return scripted_or(on_call("Canvas", "PrepareMaskFloat", context), 1);
}
void HostCanvas::EndMaskFloat() {
    on_call("Canvas", "EndMaskFloat");
    state_.maskFloating = 0;
    RIPDestroyImage(state_.floatMask);
    // TransformMask chooses its source by this pointer, so it must be null once the image is gone.
    // The mask itself keeps the result of the last transform.
    state_.floatMask = nullptr;
}
int HostCanvas::CanApplyMask(const CRasterizerContext *context) {
    return scripted_or(on_call("Canvas", "CanApplyMask", context), 1);
}
void HostCanvas::StartMaskApply(const CRasterizerContext *context, void *handle) {
    on_call("Canvas", "StartMaskApply", context, handle);
}
int HostCanvas::MoveMask(LONG dx, LONG dy) {
    auto scripted = on_call("Canvas", "MoveMask", dx, dy);
    // Moves the mask but not floatOrigin. During a float the next TransformMask starts again from
    // the saved position, so this offset is not carried into its result.
    state_.maskOrigin.x += dx;
    state_.maskOrigin.y += dy;
    return scripted_or(scripted, 1);
}

// Every pixel of the new mask takes the float's pixel its inverse lands on (ovxrip's affine
// distortion), in the bounding box of the float's extent through the matrix.
int HostCanvas::TransformMask(const MATRIX *matrix, int flags, void *undo) {
    auto scripted = on_call("Canvas", "TransformMask", flags, undo);
    // Here a script replaces the whole operation: its value is returned and the mask stays as it
    // is, while in MoveMask the state changes in any case.
    if (scripted)
        return int(scripted->value);
    // With a float, two calls that turn by 10 and then by 20 degrees end at 20, not 30, and the
    // pixels are resampled once instead of twice. Without one, each call builds on the mask left
    // by the last.
    RIMAGE *from = state_.floatMask ? state_.floatMask : state_.mask;
    POINT origin = state_.floatMask ? state_.floatOrigin : state_.maskOrigin;
    if (!matrix || !from)
        return 0;
    RECT extent = mask_extent(from, origin);
    POINT corners[4] = {{extent.left, extent.top},
                        {extent.right, extent.top},
                        {extent.right, extent.bottom},
                        {extent.left, extent.bottom}};
    UTLTransformPoint(matrix, corners, 4);
    RECT box;
    // Sizes the new mask to hold the turned one. An extent of left 0, top 1, right 3, bottom 0
    // through a quarter turn that takes (x, y) to (-y, x) has the box left -1, top 3, right 0,
    // bottom 0: 4 x 2 pixels become 2 x 4.
    RIPGetBoundingRRect(&box, corners, 4);
    std::unique_ptr<RIMAGE, ImageDeleter> result(RIPCreateImageEx(
        RIP_IMAGE_GRAY8, box.right - box.left + 1, box.top - box.bottom + 1, nullptr));
    if (!result)
        return 0;
    MATRIX placed;
    UTLGetIdentityMatrix(&placed);
    // The source's pixels count from its own corner while the matrix works in image pixels, so the
    // shift to the origin has to come before the matrix.
    UTLTranslateMatrix(&placed, origin.x, origin.y);
    UTLTransformMatrix(&placed, matrix);
    // The offsets bring the box's lower left corner to pixel (0, 0) of the result. If this fails,
    // the result is freed and the old mask remains.
    if (!RIPAffineDistort(nullptr, from, result.get(), 0, &placed, -box.left, -box.bottom))
        return 0;
    RIPDestroyImage(state_.mask); // the float, when there is one, keeps its own copy
    // The old mask could be destroyed only after the distortion, since without a float it is the
    // source. release() passes the new image to the state, which owns it from now on.
    state_.mask = result.release();
    // The new image starts at the box's lower left corner, so the origin has to change together
    // with the image.
    state_.maskOrigin = POINT{box.left, box.bottom};
    return 1;
}
int HostCanvas::MapMaskCorners(const RECT &start, const POINT *corners, int a, int b, void *undo) {
    return scripted_or(
        on_call("Canvas", "MapMaskCorners", start, corners ? corners[0] : POINT{}, a, b, undo), 1);
}
void HostCanvas::CommitMaskMove(LONG dx, LONG dy, int a, int copy, const RECT &bounds,
                                int scrolled) {
    on_call("Canvas", "CommitMaskMove", dx, dy, a, copy, bounds, scrolled);
    state_.maskOrigin.x += dx;
    state_.maskOrigin.y += dy;
}
int HostCanvas::ApplyMaskMatrix(LONG dx, LONG dy, const MATRIX *matrix, int a) {
    // Recorded and reported as done; the mask's pixels and origin stay as they are. TransformMask
    // is the call that changes the pixels.
    return scripted_or(on_call("Canvas", "ApplyMaskMatrix", dx, dy, matrix, a), 1);
}
int HostCanvas::ApplyMaskCorners(const POINT *corners, int a, int b, const RECT &bounds) {
    return scripted_or(
        on_call("Canvas", "ApplyMaskCorners", corners ? corners[0] : POINT{}, a, b, bounds), 1);
}
void HostCanvas::InvalidateImageArea(const RECT &rect) {
    on_call("Canvas", "InvalidateImageArea", rect);
}
void HostCanvas::UpdateNow(int flags) {
    on_call("Canvas", "UpdateNow", flags);
}
void HostCanvas::Redraw(const RECT *rect, int flags, int c) {
    on_call("Canvas", "Redraw", rect ? *rect : RECT{0, 0, 0, 0}, flags, c);
}
void *HostCanvas::GetUndoContext(int id) {
    on_call("Canvas", "GetUndoContext", id);
    // Static, so the address stays valid after the call. The same one is returned whatever the id.
    static int undoContext = kUndoContext;
    return &undoContext;
}
int HostCanvas::RefreshAfterTransform() {
    return scripted_or(on_call("Canvas", "RefreshAfterTransform"), 1);
}

// ---- the eyedropper's calls

// The object's content lies in the document's image: new images are made like it.
const RIMAGE *HostObject::GetImageDescription(int kind, LONG width, LONG height) {
    auto scripted = on_call("Object", "GetImageDescription", index_, kind, width, height);
    BitmapEditor *editor = BitmapEditor::current();
    // The image comes from the current editor, not from this object's canvas state, and is null
    // without an editor. It is lent as a pattern and stays the editor's.
    return scripted_or(scripted, static_cast<const RIMAGE *>(editor ? editor->image() : nullptr));
}

int HostCanvas::GetCanvasMode() {
    return scripted_or(on_call("Canvas", "GetCanvasMode"), state_.canvasMode);
}
int HostCanvas::GetImageType() {
    // A negative imageType in the state means that none is set, and the document's real type is
    // answered. GetImageKind treats imageKind in the same way.
    int type = state_.imageType >= 0 ? state_.imageType : RIPGetImageType(document_.image());
    return scripted_or(on_call("Canvas", "GetImageType"), type);
}
int HostCanvas::GetImageKind(int which) {
    int kind = state_.imageKind >= 0 ? state_.imageKind : RIPGetImageType(document_.image());
    return scripted_or(on_call("Canvas", "GetImageKind", which), kind);
}
LONG HostCanvas::GetExtentX() {
    return scripted_or(on_call("Canvas", "GetExtentX"), RIPGetImageWidth(document_.image()));
}
LONG HostCanvas::GetExtentY() {
    return scripted_or(on_call("Canvas", "GetExtentY"), RIPGetImageHeight(document_.image()));
}

int HostCanvas::SampleColor(CLR_COLORSPEC &colour, int *index, LONG x, LONG y, int mode, int a,
                            int b) {
    auto scripted = on_call("Canvas", "SampleColor", x, y, mode, a, b);
    // A script can only refuse the sample. With a nonzero answer the colour is still taken from
    // the image.
    if (scripted && !scripted->value)
        return 0;
    RIMAGE *image = document_.image();
    RRect whole;
    RIPSetDevRect(&whole, RIPGetImageWidth(image), RIPGetImageHeight(image));
    POINT at = {x, y};
    // A point outside the image gives 0 and leaves colour and index untouched.
    if (!RIPRPtInRRect(&whole, &at))
        return 0;
    const LONG reach = mode == 1 ? 1 : mode == 2 ? 2 : 0; // 3 x 3, 5 x 5, else the pixel
    // Only the centre point has been tested, so near an edge the window reaches past the image: x
    // = 0 with mode 2 starts at -2. top is y + reach because y grows upwards.
    auto sampled = average_colour(image, RECT{x - reach, y + reach, x + reach, y - reach});
    if (!sampled)
        return 0;
    colour = *sampled;
    if (index)
        *index = -1; // the editor's images have no palette
    return 1;
}

int HostCanvas::CopyPixels(RIMAGE *target, LONG x, LONG y, const RECT &rect, int a, int flags) {
    auto scripted = on_call("Canvas", "CopyPixels", x, y, rect, a, flags);
    if ((scripted && !scripted->value) || !target)
        return 0;
    RIMAGE *image = document_.image();
    RRect whole, inside;
    RIPSetDevRect(&whole, RIPGetImageWidth(image), RIPGetImageHeight(image));
    // The types must match because rows are copied byte for byte. Comparing the intersection with
    // rect finds a rectangle that is not wholly inside the image; even one pixel past an edge
    // refuses the copy.
    if (RIPGetImageType(target) != RIPGetImageType(image) || RIPIsRRectEmpty(&rect) ||
        !RIPIntersectRRect(&inside, &rect, &whole) || inside.left != rect.left ||
        inside.top != rect.top || inside.right != rect.right || inside.bottom != rect.bottom)
        return 0;
    const LONG width = rect.right - rect.left + 1;
    const LONG stride = padded_stride(width, RIPGetBitsPerPixel(image));
    if (!stride)
        return 0;
    std::vector<BYTE> row(static_cast<size_t>(stride));
    // Rows go from the bottom up, and rect.bottom lands on row y of the target: with bottom 10 and
    // y 0, source row 12 goes to row 2. A failing row ends the copy with 0, and the rows before it
    // stay written.
    for (LONG row_y = rect.bottom; row_y <= rect.top; ++row_y)
        if (!RIPGetImageData(image, rect.left, row_y, width, 1, row.data()) ||
            !RIPSetImageData(target, x, y + row_y - rect.bottom, width, 1, stride, row.data(), 0))
            return 0;
    return 1;
}

} // namespace tvx::hosts
