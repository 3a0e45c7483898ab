// nodix's component constants, item table and registration.
#include "nodix_component.h"

#include "hosts/ui_items.h"
#include "path_tool.h"
#include "property_items.h"
#include "registration.h"
#include "tvxfrmwk/uiitem.h"

namespace nodix {

namespace {

// Supplies the fixed data that the frame's ToolComponent works from: the property bar, the command
// ranges and a table of item factories. The table is filled while the library's statics are
// initialised, and the NodixComponent constructor then passes it with the constants to the base
// class. Tool creation, registration and the lookup of the current tool are thin calls that rely
// on the same constants.
const char kName[] = "Nodix";

// The property bar of the path tool, 0 marking a separator.
constexpr int kPropertyBar[] = {36250, 36251, 36252, 0,     36255, 36256, 0, 36257, 36258, 0,
                                36261, 36262, 0,     36263, 36264, 36265, 0, 36253, 36254, 0,
                                36266, 0,     36267, 36268, 0,     36260, 0, 36269};
// Changing the bar means changing this count as well, separators included, or the file does not
// compile.
static_assert(std::size(kPropertyBar) == 28);

// Both lists cover the tool commands and the path commands; 30117 to 30125 are listed for updates
// only.
constexpr toolframe::CommandRange kExecuteRanges[] = {{34501, 34537}, {36250, 36269}};
constexpr toolframe::CommandRange kUpdateRanges[] = {
    {34501, 34537}, {36250, 36269}, {30117, 30125}};

// The values are matched by position, so their order must follow the fields of ComponentConstants.
const toolframe::ComponentConstants kConstants = {kName,
                                                  TAVIX_HOST_BITMAP_EDITOR,
                                                  kPathToolCommand,
                                                  kPathToolId,
                                                  2003,
                                                  {2000, 2001, 2002},
                                                  999,
                                                  kPropertyBar,
                                                  kExecuteRanges,
                                                  kUpdateRanges};

const toolframe::Registration kRegistration = {"Tavix.Brisel.Nodix.1",
                                               "{8223D850-252F-11d4-B6BB-00D0B72C7B7E}",
                                               "Tavix Brisel Nodix", "1", true};

ToolBarItemRecord item(int command, PFN_CONSTRUCT_ITEM factory, int row, int column) {
    // The record starts zeroed, so a field not set below stays zero.
    ToolBarItemRecord record = {};
    record.command = command;
    record.factory = factory;
    record.iconRow = row;
    record.iconColumn = column;
    record.owner = kName;
    return record;
}

// The table is complete before the host can first ask for it.
const bool g_itemTableFilled = (InitNodixItemTable(), true);

} // namespace

// Filled by the initialiser of g_itemTableFilled, which stands earlier in this file.
// ToolBarItemRecord must therefore need no run-time construction, or the table would be
// initialised after it was filled and lose its contents.
ToolBarItemRecord g_itemTable[20];

void InitNodixItemTable() {
    const auto radio = &WCmnUI_UIItem_Radio::__ConstructItem;
    const auto button = &WCmnUI_UIItem_Button::__ConstructItem;
    // The size is the same as that of g_itemTable. A row too many does not compile, but a missing
    // row goes unnoticed and leaves a zeroed record at the end.
    const ToolBarItemRecord table[20] = {
        item(34508, &WOrvaneToolBoxButton::__ConstructItem, 1, 0),    // Path Tool
        item(36250, &CNodeEditToolBarRadio::__ConstructItem, 1, 6),   // Shape Tool
        item(36251, radio, 1, 7),                                     // Bezier Tool
        item(36252, radio, 1, 8),                                     // Freehand Tool
        item(36255, button, 0, 0),                                    // Add
        item(36256, button, 0, 1),                                    // Delete
        item(36257, button, 0, 2),                                    // Join Selected Nodes
        item(36258, button, 0, 3),                                    // Break Selected Nodes
        item(36261, button, 0, 5),                                    // To Line
        item(36262, button, 0, 6),                                    // To Curve
        item(36264, button, 0, 7),                                    // Cusp
        item(36265, button, 0, 8),                                    // Smooth
        item(36263, button, 0, 9),                                    // Symmetrical
        item(36253, button, 1, 2),                                    // Stretch and Scale Nodes
        item(36254, button, 1, 1),                                    // Rotate and Skew Nodes
        item(36260, &CTBSpinSmoothness::__ConstructItem, 1, 9),       // Curve Smoothness
        item(36266, &WCmnUI_UIItem_AutoCheck::__ConstructItem, 1, 3), // Elastic Mode
        item(36267, button, 1, 4),                                    // Path To Mask
        item(36268, button, 1, 5),                                    // Mask To Path
        item(36269, &CPathColorChooser::__ConstructItem, 1, 7),       // Path Color
    };
    // Running this again writes the same values over the old ones.
    std::copy(std::begin(table), std::end(table), g_itemTable);
}

// The base class receives objects of static lifetime, which exist before CreateTavixComponent can
// build the component on its first call.
NodixComponent::NodixComponent() : ToolComponent(kConstants, g_itemTable) {}

ITool *NodixComponent::NewTool() {
    // Each call makes a separate tool and nothing here keeps a pointer to it. Out of memory gives
    // null instead of an exception, which matters to a host calling through a C interface.
    CNodix *tool = new (std::nothrow) CNodix;
    return tool ? static_cast<ITool *>(tool) : nullptr;
}

int RegisterNodixComponent(HINSTANCE module) {
    return toolframe::RegisterComponent(module, kRegistration);
}

toolframe::ServicesAccessor &GetAppServicesAccessor() {
    return toolframe::ServicesAccessor::the();
}

ITool *GetCurrentPathTool() {
    // The lookup goes by the tool's command, not by its id.
    return GetAppServicesAccessor().currentTool(kPathToolCommand);
}

} // namespace nodix
