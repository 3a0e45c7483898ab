// What the path tool's commands and items work on: the current tool with its settings and view,
// the view's document and the document's canvas, each link null when the one before it is.
#pragma once

#include "hosts/tool.h"
#include "hosts/tool_settings.h"
#include "hosts/view.h"

namespace nodix {

struct PathContext {
    ITool *tool = nullptr;
    IToolSettings *settings = nullptr;
    IBzlView *view = nullptr;
    IBzlDocument *document = nullptr;
    IBzlCanvas *canvas = nullptr;
};

inline PathContext path_context(ITool *tool) {
    PathContext context;
    context.tool = tool;
    if (!tool)
        return context;
    context.settings = tool->GetToolSettingsInterface();
    context.view = tool->GetViewInterface();
    context.document = context.view ? context.view->GetDocument() : nullptr;
    context.canvas = context.document ? context.document->GetCanvas() : nullptr;
    return context;
}

// The canvas's sub-tool states.
inline constexpr int kShapeState = 350;
inline constexpr int kBezierState = 351;
inline constexpr int kFreehandState = 398;

} // namespace nodix
