// The bitmap editor's tool settings as the tools see them, in slot order. Slots that no plug-in
// calls are left out.
#pragma once

#include "win32/types.h"

class IToolSettings {
public:
    virtual int GetToolCommand() = 0;                      // 81: the current tool's command
    virtual int GetCurveSmoothness() = 0;                  // 142
    virtual void SetCurveSmoothnessPreview(int value) = 0; // 143
    virtual int GetFreehandSmoothness() = 0;               // 144
    virtual void SetFreehandSmoothness(int value) = 0;     // 145
    virtual int GetElasticMode() = 0;                      // 146
    virtual void SetElasticMode(int elastic) = 0;          // 147
    virtual int GetSmoothingValue() = 0;                   // 148
    virtual void SetPathEditable(int editable) = 0;        // 149
    virtual int GetTransformKind() = 0;                    // 152
    virtual void SetTransformKind(int kind) = 0;           // 153
    virtual int GetSelectOption() = 0;                     // 154: the pick tools' selection
    virtual void SetSelectOption(int option) = 0;          // 155
    virtual int GetSelectOption2() = 0;                    // 156
    virtual void SetSelectOption2(int option) = 0;         // 157
    virtual int GetPickKind() = 0;                         // 158: what a pick tool does
    virtual void SetPickKind(int kind) = 0;                // 159
    // 160-162: the transform roll-up's fields; the last answers whether the roll-up took them.
    virtual void SetRollupPosition(int x, int y) = 0;
    virtual void SetRollupScale(int percentX, int percentY) = 0;
    virtual int SetRollupAngles(int rotation, int skewX, int skewY, int flags) = 0;
    // ---- the eyedropper (170-176)
    // The sample mode: 0 one pixel, 1 3 x 3, 2 5 x 5, 3 rectangle average.
    virtual int GetSampleMode() = 0;
    virtual void SetSampleMode(int mode) = 0;
    // The square cursor the host draws around the pointer: its shape, its two sizes (image
    // pixels) and its value in percent.
    virtual void SetCursorShape(int shape) = 0;
    virtual void SetCursorSize(int size) = 0;
    virtual void SetCursorSize2(int size) = 0;
    virtual void SetCursorPercent(int percent) = 0;
    virtual int IsContextMenuEnabled() = 0; // the tool's context menu

protected:
    ~IToolSettings() = default;
};
