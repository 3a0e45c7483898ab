// nodix's component: the frame's component with nodix's constants, item table and tool.
#pragma once

#include "component.h"
#include "services_accessor.h"

class ITool;
class IBzlAppServices;
class IBzlCanvas;
class IBzlPath;

namespace nodix {

// The path tool's command and id.
inline constexpr int kPathToolCommand = 34508;
inline constexpr int kPathToolId = 50350;

// The 20 property-bar and tool-box items, filled when the library loads.
extern ToolBarItemRecord g_itemTable[20];
void InitNodixItemTable();

class NodixComponent final : public toolframe::ToolComponent {
public:
    NodixComponent();

protected:
    ITool *NewTool() override;
    // The path commands 36250 to 36269 and their items.
    int RunCommand(int command, LONG_PTR parameter) override;
    int RefreshCommand(int command, CommandUpdateItem *item) override;

private:
    void handShapeToBezier(IBzlAppServices *services, IBzlCanvas *canvas, IBzlPath *path);
    bool handingOver_ = false;
};

// Writes nodix's registry keys for the module; 1 on success, 0 at the first failure.
int RegisterNodixComponent(HINSTANCE module);

toolframe::ServicesAccessor &GetAppServicesAccessor();
// The host's current tool when it is the path tool, else null.
ITool *GetCurrentPathTool();

} // namespace nodix
