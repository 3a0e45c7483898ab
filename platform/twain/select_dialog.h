// The headless Select Source dialog.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace tvx::twain {

constexpr int kSelectCancelled = -1;
constexpr int kSelectFailed = -2;

// Lets the user choose one of `names`, `preselected` selected at first: the index chosen,
// kSelectCancelled, or kSelectFailed when the dialog cannot be made. With no user at hand (no
// scripted user action waiting) the preselected source is taken without showing the dialog.
int select_source(HWND parent, const std::vector<std::string> &names, int preselected);

} // namespace tvx::twain
