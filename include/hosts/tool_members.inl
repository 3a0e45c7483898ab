// Bodies of the small members of the host's tool classes (hosts/tool.h), of the services
// interface and of the service-lookup object. Every module that carries them (the host and each
// tool plug-in) includes this file in exactly one source file, which exports them by name.
#include <cstdint>

#include "hosts/app_services.h"
#include "hosts/bzlcom.h"
#include "hosts/tool.h"
#include "mfc/atltypes.h"
#include "tvxutl/matrix.h"
#include "win32/msvcrt.h"

// ---- the services interface and the service lookup: install the interfaces, nothing to copy
IBzlAppServices::IBzlAppServices() {}
IBzlAppServices::IBzlAppServices(const IBzlAppServices &) {}
IBzlAppServices &IBzlAppServices::operator=(const IBzlAppServices &) {
    return *this;
}

CBzlCom::CBzlCom() {}
CBzlCom::CBzlCom(const CBzlCom &) : IBzlCom() {}
CBzlCom &CBzlCom::operator=(const CBzlCom &) {
    return *this;
}

// ---- ITool slots
int CTool::IsApplyTool(int &) {
    return 0;
}
_tag_RS *CTool::GetToolRS() {
    return toolRS;
}
int CTool::ShouldUseBlockUndo() {
    return useBlockUndo;
}
int CTool::GetUndoStringID() {
    return undoStringID;
}
int CTool::ShouldUseXORCursor() {
    return useXORCursor;
}
int CTool::IsSymmetryXORCursor() {
    return symmetryXORCursor;
}
int CTool::TransformCoupDeGrace() {
    return 0;
}
int CTool::OnInputLangChange(UINT, LONG) {
    return 0;
}
CRV_DRAWINGINFO *CTool::GetDrawingInfo() {
    return drawingInfo;
}

// ---- state
UINT CTool::GetToolMode() {
    return toolMode;
}
void CTool::SetToolMode(UINT mode) {
    toolMode = mode;
}
CToolStrokeCmd *CTool::GetCmdStroke() {
    return cmdStroke;
}
void CTool::SetCmdStroke(CToolStrokeCmd *command) {
    cmdStroke = command;
}
int CTool::GetRandomSeed() {
    return randomSeed;
}
void CTool::SetRandomSeed(int seed) {
    randomSeed = seed;
}
void CTool::EnableUndo(int enable) {
    undoEnabled = enable;
}
int CTool::GetTimerScroll() {
    return timerScroll;
}
void CTool::SetView(IBzlView *newView) {
    view = newView;
}
IToolSettings *CTool::GetToolSettings() {
    return toolSettings;
}
void CTool::SetToolSettings(IToolSettings *settings) {
    toolSettings = settings;
}
void CTool::SetUndoStringID(int id) {
    undoStringID = id;
}
void CTool::SetToolRS(_tag_RS *rs) {
    toolRS = rs;
}
void CTool::SetUseXORCursor(int use) {
    useXORCursor = use;
}
void CTool::SetSymmetryXORCursor(int symmetry) {
    symmetryXORCursor = symmetry;
}
void CTool::SetUseBlockUndo(int use) {
    useBlockUndo = use;
}
int CTool::GetFrequentUpdate() {
    return frequentUpdate;
}
void CTool::SetFrequentUpdate(int frequent) {
    frequentUpdate = frequent;
}
CUndo *CTool::GetUndo() {
    return undo;
}
void CTool::SetUndo(CUndo *newUndo) {
    undo = newUndo;
}
int CToolAA::IsGetPrecisePoints() {
    return precisePoints;
}
void CToolAA::SetGetPrecisePoints(int precise) {
    precisePoints = precise;
}

// The product wraps as 32-bit arithmetic does; INT32_MIN has no absolute value and is kept.
int CTool::GenerateRandomSeed() {
    uint32_t product = uint32_t(crt_time(nullptr)) * uint32_t(crt_rand());
    int32_t value = int32_t(product);
    if (value == INT32_MIN || value >= 0)
        return value;
    return -value;
}

void CTool::ActivateRandomSeed() {
    crt_srand(UINT(randomSeed));
}
void CTool::DeactivateRandomSeed() {
    crt_srand(UINT(GenerateRandomSeed()));
}

// ---- defaults with a fixed result
int CTool::DoOLEDragDrop() {
    return 1;
}
int CTool::WorksOnLenses() {
    return 1;
}
int CTool::GetNumStrokes() {
    return -1;
}
UINT CTool::GetLanguagesCursorId(UINT id) {
    return id;
}
POINT CTool::GetOrigin() {
    return POINT{0, 0};
}
POINT CTool::GetSrcPoint() {
    return POINT{0, 0};
}
POINT CTool::GetStartDrawStrokeSrcPoint() {
    return POINT{0, 0};
}
double CTool::GetStretchValue() {
    return 0.0;
}
CRect CTool::GetTextBBox() {
    return CRect(0, 0, 0, 0);
}
int CTool::OnDragColourOver(CPoint, DWORD) {
    return 0;
}
int CTool::OnDropColour(CPoint, DWORD) {
    return 0;
}
int CTool::GetHandleData(int, POINT &, CLR_COLORSPEC &, int &) {
    return 0;
}
int CTool::SetHandles(int, POINT *, CLR_COLORSPEC *, int *) {
    return 0;
}
int CTool::OnDragColourEnter(CLR_COLORSPEC *, CPoint, DWORD) {
    return 0;
}
int CTool::RenderMask(RECT &) {
    return 0;
}
int CTool::ApplyChanges(int, int) {
    return 0;
}
int CTool::BeginObjectReedit(IBzlTextObject *, int) {
    return 0;
}
int CTool::OnIMEComposition(UINT, LONG) {
    return 0;
}
int CTool::OnIMEEndComposition(UINT, LONG) {
    return 0;
}
int CTool::OnIMENotify(UINT, LONG) {
    return 0;
}
int CTool::OnIMERequest(UINT, LONG) {
    return 0;
}
int CTool::OnIMEStartComposition(UINT, LONG) {
    return 0;
}
void CTool::OnChar(UINT, UINT, UINT) {}
void CTool::On_IME_Char(UINT, UINT, UINT) {}
void CTool::SetOrigin(POINT) {}
void CTool::SetSrcPoint(POINT) {}
void CTool::SetStartDrawPoint(int, int) {}
void CTool::SetStartDrawSrcPoint(POINT) {}
void CTool::SetStretchValue(double) {}
void CTool::SetTextOrigin(POINT) {}
void CTool::SetTextBBox(CRect) {}
void CTool::StartDrawTool(POINT &, LONG, int, int, int) {}
void CTool::ContinueDrawTool(POINT &, LONG, int, int, int) {}
void CTool::ApplyRollupChanges(tagE_PCKACTION, MATRIX) {}

// ---- defaults without state
void CTool::AddPreset() {}
void CTool::CancelChanges() {}
void CTool::CreateFillDoc() {}
void CTool::DeletePreset() {}
void CTool::ForceUseCopyOfGhost() {}
void CTool::InvalidateText() {}
void CTool::OnDragColourLeave() {}
void CTool::OnHandleDelete() {}
void CTool::OnHandleDeleteAll() {}
void CTool::OnRelative() {}
void CTool::OnSelectAllText() {}
void CTool::ResetOrigin() {}
void CTool::SetPaintColor() {}
void CTool::SetPaperColor() {}
void CTool::StoreCustomHandles() {}
void CTool::ToggleCropOverlayFlag() {}
void CTool::TogglePortraitMode() {}
void CTool::UpdateDevHandles() {}

void CTool::ApplyPresetToTool(void *) {}
void CTool::ImageSprayerChanging(_rimage *) {}
void CTool::OnEditCAP(UINT) {}
void CTool::PresetChanged(int) {}
void CTool::SetApplyShadow(int) {}
void CTool::SetCallMouseMoveAlways(int) {}
void CTool::SetChangeMode(int) {}
void CTool::SetCloneVirtualDoc(IBzlTargetDoc *) {}
void CTool::SetDirection(int) {}
void CTool::SetDistance(int) {}
void CTool::SetDrawing(int) {}
void CTool::SetFeather(int) {}
void CTool::SetFeatherEdge(int) {}
void CTool::SetFeatherType(int) {}
void CTool::SetFlat(int) {}
void CTool::SetGradTrans(int) {}
void CTool::SetMarkerPos(int) {}
void CTool::SetMaskToolExecuting(int) {}
void CTool::SetNumHandles(int) {}
void CTool::SetNumStrokes(int) {}
void CTool::SetOpacity(int) {}
void CTool::SetRemoteTrackMouseMove(int) {}
void CTool::SetSelectedHandleTransparency(int) {}
void CTool::SetSettingOrigin(int) {}
void CTool::SetTextAttributes(FITTEXTDATA &) {}
void CTool::SetTextAttributes(TXT_Attributes &) {}
void CTool::SetTextObject(TEXT *) {}
void CTool::SetViewSrc(IBzlView *) {}
void CTool::SetViewStartDraw(IBzlView *) {}
void CTool::SettingSymmetryCenter(int) {}
void CTool::SetunErrorMessage(UINT) {}

int CTool::AreChangesApplied() {
    return 0;
}
int CTool::CropToCurrentSelection() {
    return 0;
}
int CTool::DoesSelectionExist() {
    return 0;
}
int CTool::GetActualSize() {
    return 0;
}
int CTool::GetDistance() {
    return 0;
}
const char *CTool::GetDocFileName() {
    return nullptr;
}
int CTool::GetFeather() {
    return 0;
}
int CTool::GetGradTrans() {
    return 0;
}
int CTool::GetOpacity() {
    return 0;
}
void *CTool::GetPresetCombo() {
    return nullptr;
}
int CTool::GetSelectedHandleTransparency() {
    return 0;
}
void *CTool::GetShadowToolParams() {
    return nullptr;
}
void *CTool::GetShape() {
    return nullptr;
}
TEXT *CTool::GetTextObject() {
    return nullptr;
}
void *CTool::GetVector() {
    return nullptr;
}
IBzlView *CTool::GetViewSrc() {
    return nullptr;
}
UINT CTool::GetunErrorMessage() {
    return 0;
}
int CTool::HasFarEastCharacter() {
    return 0;
}
int CTool::HasPaintMode() {
    return 0;
}
int CTool::HasRendered() {
    return 0;
}
int CTool::HasShapeJoint() {
    return 0;
}
int CTool::HasTrans() {
    return 0;
}
int CTool::HasWidth() {
    return 0;
}
int CTool::HasWidthTrans() {
    return 0;
}
int CTool::IsANibTool() {
    return 0;
}
int CTool::IsApplyShadow() {
    return 0;
}
int CTool::IsCloneSameView() {
    return 0;
}
int CTool::IsEditing() {
    return 0;
}
int CTool::IsMaskTool() {
    return 0;
}
int CTool::IsNibSizing() {
    return 0;
}
int CTool::IsOLEDraggable() {
    return 0;
}
int CTool::IsSettingSymmetryCenter() {
    return 0;
}
int CTool::IsShapeTool() {
    return 0;
}
int CTool::IsTransformed() {
    return 0;
}
int CTool::IsTransparencyEditable() {
    return 0;
}
int CTool::NeedsActiveImage() {
    return 0;
}
int CTool::NeedsSelectedImage() {
    return 0;
}
int CTool::OnUpdateHandleDelete() {
    return 0;
}
int CTool::SettingOrigin() {
    return 0;
}
