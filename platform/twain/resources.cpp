// The source manager's resources: the Select Source dialog.
#include "resources.h"

#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace {

using namespace tvx::twain;

// Describes the Select Source dialog as constant tables, each pointing to the one before: items,
// template, dialog resource, module tables, which the closing macro takes.
const TvxDialogItem kSelectItems[] = {
    {kSourceList, "LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 130, 70,
     0},
    {IDOK, "BUTTON", "Select", BS_DEFPUSHBUTTON | WS_TABSTOP, 145, 7, 50, 14, 0},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 145, 25, 50, 14, 0},
};

// The size follows from the items plus a margin of 7: the buttons end at 145 + 50 = 195, giving a
// width of 202, and the list at 7 + 70 = 77, giving a height of 84.
const TvxDialogTemplate kSelectDialog = {DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION |
                                             WS_SYSMENU,
                                         0,
                                         0,
                                         202,
                                         84,
                                         "Select Source",
                                         "MS Sans Serif",
                                         8,
                                         kSelectItems,
                                         sizeof kSelectItems / sizeof kSelectItems[0],
                                         0};

const TvxDialogResource kDialogs[] = {{{WORD(kSelectSourceDialog), nullptr}, &kSelectDialog}};
// The 1 is the number of entries in kDialogs and must change with it.
const TvxModuleResources kTables = {nullptr, 0, nullptr, 0, kDialogs, 1};

} // namespace

TVX_MODULE_RESOURCES(kTables)
