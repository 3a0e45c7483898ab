// The per-script default fonts: fourteen roles (seven Latin, seven right-to-left) that stand in
// for a LOGFONT's face by its family and weight when the catalogue lacks the face.
#pragma once

#include "fontbay/style_word.h"

enum FMScriptRole {
    kRoleLightSans,
    kRoleSans,
    kRoleHeavySans,
    kRoleRoman,
    kRoleModern,
    kRoleScript,
    kRoleDecorative,
    kRoleCount
};

struct FMRoleFont {
    FMFontId id; // -1 = missing
    int styleMask;
};

// Looks every role up in the catalogue again; 1.
int FMLookUpScriptFonts();
// A role's font: Latin, or right-to-left (looked up only on Hebrew and Arabic Windows).
FMRoleFont FMScriptRoleFont(FMScriptRole role, bool rightToLeft);
// The role for a LOGFONT's pitch and family and weight.
FMScriptRole FMRoleForLogfont(BYTE pitchAndFamily, LONG weight);
// The access angle of a LOGFONT escapement (tenths of a degree): millionths of a degree in
// [0, 360000000).
int FMAngleFromEscapement(LONG escapement);
