// The subset: a flag on faces that hosts set by hand or by the five generic web families.
#pragma once

#include "fontbay/style_word.h"

void FMClearSubsetFlags();
void FMBuildHTMLSubset();
// 1, or 0 for an invalid id.
int FMSetSubsetFlag(FMFontId id, int on);
