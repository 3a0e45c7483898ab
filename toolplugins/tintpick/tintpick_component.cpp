// tintpick's component constants, item rows and registration.
#include "tintpick_component.h"

#include <iterator>
#include <new>

#include "eyedropper_tool.h"
#include "hosts/app_services.h"
#include "hosts/ui_items.h"
#include "registration.h"

namespace tintpick {

namespace {

const char kName[] = "Tintpick";

// The eyedropper's property bar: its four sample modes.
constexpr int kPropertyBar[] = {50000, 50001, 50002, 50003};

constexpr toolframe::CommandRange kExecuteRanges[] = {{34501, 34537}, {50000, 50005}};
constexpr toolframe::CommandRange kUpdateRanges[] = {
    {34501, 34537}, {50000, 50005}, {30117, 30125}};

const toolframe::ComponentConstants kConstants = {kName,
                                                  TAVIX_HOST_BITMAP_EDITOR,
                                                  kEyedropperCommand,
                                                  kEyedropperId,
                                                  2002,
                                                  {2000, 2001, 0},
                                                  666,
                                                  kPropertyBar,
                                                  kExecuteRanges,
                                                  kUpdateRanges};

const toolframe::Registration kRegistration = {"Tavix.Brisel.Tintpick.1",
                                               "{C29E1FB1-252F-11d4-B6BB-00D0B72C7B7E}",
                                               "Tavix Brisel Tintpick", "1", true};

// An item row: its value travels in the record's first free word, where the host hands it to
// the item object it makes.
constexpr ToolBarItemRecord item(int command, PFN_CONSTRUCT_ITEM factory, int value) {
    ToolBarItemRecord record = {};
    record.command = command;
    record.factory = factory;
    record.words[0] = value;
    record.owner = kName;
    return record;
}

const ToolBarItemRecord kItems[] = {
    item(kEyedropperCommand, &WOrvaneToolBoxButton::__ConstructItem, 0),
};

} // namespace

TintpickComponent::TintpickComponent() : ToolComponent(kConstants, kItems) {}

ITool *TintpickComponent::NewTool() {
    CTintpick *tool = new (std::nothrow) CTintpick;
    return tool ? static_cast<ITool *>(tool) : nullptr;
}

// The host resets the new tool and refreshes the items.
void TintpickComponent::OnToolSelected(IBzlAppServices *services) {
    services->UpdateTools();
}

int RegisterTintpickComponent(HINSTANCE module) {
    return toolframe::RegisterComponent(module, kRegistration);
}

} // namespace tintpick
