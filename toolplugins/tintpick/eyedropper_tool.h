// CTintpick, the eyedropper: pressed or dragged on the image it samples the colour under the
// pointer and makes it the paint, paper or fill colour by the modifier keys. Every member is
// exported under its name.
#pragma once

#include "hosts/tool.h"

class CBzlCom;

class TVX_EXPORT_CLASS CTintpick : public CTool {
public:
    CTintpick();
    ~CTintpick() override;

    // ---- CTool, in the host's order
    // 0 while the context menu is switched off, else the base's answer.
    int OnContextMenu(UINT flags, LONG position) override;
    // Shows the pointer's feedback (kind 1) before the base's handling.
    void OnMouseMove(UINT flags, CPoint point) override;
    // Does nothing: the eyedropper takes the points as they come.
    void ConstrainTool(POINT &start, POINT &previous, POINT &current) override;

    CBzlCom *com = nullptr; // made by the constructor (null when that failed)
    int contextMenuOff = 0; // the settings switched the tool's context menu off
};
