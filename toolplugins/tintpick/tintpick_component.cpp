// tintpick's component constants, item rows and registration.
#include "tintpick_component.h"

#include <iterator>
#include <new>

#include "eyedropper_tool.h"
#include "hosts/app_services.h"
#include "hosts/tool.h"
#include "hosts/tool_settings.h"
#include "hosts/ui_items.h"
#include "hosts/view.h"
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

// The sample-mode commands, 50000 to 50003 for the modes 0 to 3.
constexpr int kFirstModeCommand = 50000;
constexpr int kModeCount = 4;

bool is_mode_command(int command) {
    return command >= kFirstModeCommand && command < kFirstModeCommand + kModeCount;
}

// tintpick's factory of the host's radio text button, which tintpick carries.
const auto kRadioText = &CBriselTBRadioTextButton::__ConstructItem;

const ToolBarItemRecord kItems[] = {
    item(kEyedropperCommand, &WOrvaneToolBoxButton::__ConstructItem, 0),
    item(50000, kRadioText, 1),
    item(50001, kRadioText, 2),
    item(50002, kRadioText, 3),
    item(50003, kRadioText, 4),
};

IToolSettings *current_settings(IBzlAppServices *services, IBzlView **view = nullptr) {
    ITool *tool = services ? services->GetToolState() : nullptr;
    if (view)
        *view = tool ? tool->GetViewInterface() : nullptr;
    return tool ? tool->GetToolSettingsInterface() : nullptr;
}

// A canvas that samples only in the first mode: an image of kind 6, or mode 2 with type 6.
bool samples_one_pixel_only(IBzlCanvas *canvas) {
    return canvas->GetImageKind(0) == 6 ||
           (canvas->GetCanvasMode() == 2 && canvas->GetImageType() == 6);
}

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

// Without a current tool or its settings there is no mode to set: the command is taken all
// the same.
int TintpickComponent::RunCommand(int command, LONG_PTR) {
    if (!is_mode_command(command))
        return 1;
    IBzlAppServices *services = LookUpServices();
    IToolSettings *settings = current_settings(services);
    if (!settings)
        return 0;
    settings->SetSampleMode(command - kFirstModeCommand);
    services->UpdateTools();
    return 0;
}

int TintpickComponent::UpdateCommand(int command, CommandUpdateItem *item) {
    if (!InUpdateRanges(command))
        return 1;
    return RefreshCommand(command, item);
}

int TintpickComponent::RefreshCommand(int command, CommandUpdateItem *item) {
    IBzlAppServices *services = LookUpServices();
    if (!item || !services)
        return 1;
    IBzlView *view = nullptr;
    IToolSettings *settings = current_settings(services, &view);
    const int mode = settings ? settings->GetSampleMode() : 0;
    const bool eyedropperCurrent = settings && settings->GetToolCommand() == kEyedropperCommand;
    if (!eyedropperCurrent)
        item->SetCheck(0);
    IBzlCanvas *canvas = TintpickCanvasOf(view);
    if (settings && canvas && !canvas->IsLocked() && samples_one_pixel_only(canvas) && mode != 0)
        settings->SetSampleMode(0);
    if (command == kEyedropperCommand)
        return UpdateToolCommand(item);
    if (!is_mode_command(command))
        return 1;
    if (settings)
        item->SetCheck(mode == command - kFirstModeCommand ? 1 : 0);
    return 0;
}

int RegisterTintpickComponent(HINSTANCE module) {
    return toolframe::RegisterComponent(module, kRegistration);
}

} // namespace tintpick
