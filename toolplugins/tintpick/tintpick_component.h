// tintpick's component: the frame's component with tintpick's constants, its item rows and its
// tool, the eyedropper, whose sample mode it switches.
#pragma once

#include "component.h"

class ITool;
class IBzlAppServices;

namespace tintpick {

// The eyedropper's command and id.
inline constexpr int kEyedropperCommand = 34514;
inline constexpr int kEyedropperId = 50005;

class TintpickComponent final : public toolframe::ToolComponent {
public:
    TintpickComponent();

    // Every command of the update ranges goes to RefreshCommand, the tool command included: its
    // item loses its check mark and the mode is put back like the others' before it is set up.
    int UpdateCommand(int command, CommandUpdateItem *item) override;

protected:
    ITool *NewTool() override;
    void OnToolSelected(IBzlAppServices *services) override;
    // The sample modes 50000 to 50003 of the current tool's settings.
    int RunCommand(int command, LONG_PTR parameter) override;
    // The tool item, the sample-mode items, and the check marks of the host's other tools.
    int RefreshCommand(int command, CommandUpdateItem *item) override;
};

// Writes tintpick's registry keys for the module; 1 on success, 0 at the first failure.
int RegisterTintpickComponent(HINSTANCE module);

} // namespace tintpick
