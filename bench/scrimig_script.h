// The lines of the converter benchmark's script, repeated in turn: a mix of the lines release
// 7 to 9 scripts are made of (plain statements and REM lines, lines whose command has a rule,
// and lines whose name fits a row but not its count). The golden test of the converter keeps
// what it makes of them fixed.
#pragma once

#include <string_view>

namespace scrimig_bench {

inline constexpr std::string_view kScriptPattern[] = {
    "\tx = x + 1",
    "\t.SetOutlineColor 5, 255, 0, 0, 0",
    "\t.ObjectFeather 5",
    "REM move the object",
    "\t.EffectSwirl 45",
    "\t.ObjectDropShadow 1, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9",
    "\t.FileNew 1, 2",
    "\t.ApplyFountainFill 1, 2, 3, 4, 5, 6, 7, 8",
    "\t.SetFountainFillColor 0, 5, 255, 0, 0, 0",
    "\t.ObjectSkew 2.5, 150, 3",
    "\t.MaskRotate 1, 2, 455, 4",
    "\tCall Draw(\"Orvane.Automation.9\")",
    "\t.TextTool 10, 20, \"abc\"",
    "\t.TextSettings 700, TRUE, FALSE, 1, \"Arial\", 24, x, 5, 2, y, z",
    "\t.ImageReplaceColors 0, 1024, 512, 120, 0, 0, 7, 8",
    "\tFOR i = 1 TO 10",
};

} // namespace scrimig_bench
