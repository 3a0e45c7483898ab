// The converter program's string table (the introduction and the report messages) and its
// dialog template.
#include "scrimig/resources.h"

#include "scrimig/messages.h"
#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace {

using namespace scrimig::msg;

// Lays out the program's text and its one dialog as constant tables and registers them with the
// platform layer in the last line. Strings are found by id: the opening text by IDS_INTRODUCTION,
// the others by message ids such as those the script code passes to ReportError. The tables point
// at one another, items to template to dialog list to kTables, so each is defined before the one
// that uses it. A text's %s and %d must keep matching, in number, order and type, the arguments it
// is formatted with.
const TvxStringResource kStrings[] = {
    {IDS_INTRODUCTION,
     "This utility converts Orvane 7/8/9 and Tavix Brisel 7/8/9 scripts to version 10 format.  "
     "Drag & drop scripts onto this window, or click the Convert File(s) button below.  Original "
     "files are saved with a .bak extension in the same folder."},
    {FileHeading, " - File: %s"},
    {Summary, "%d Error(s), %d Warning(s).  Finished Converting."},
    {RangeError, "Internal range error!"},
    {ErrorHead, "[%d] ERROR:"},
    {BadExtension, "Invalid file extension!"},
    {InputNotOpened, "Error opening input file!"},
    {TempNotCreated, "Error opening temporary output file!"},
    {TempNotRenamed, "Unable to rename temporary file!  Converted script was not saved."},
    {ReadError, "Error while reading from input file!"},
    {LineTooLong, "Input line too long!"},
    {ArgumentOutOfBounds, "Internal parameter specified is out of bounds!"},
    {OriginalNotRenamed, "Unable to rename original file! (A backup might already exist).  "
                         "Converted script was not saved."},
    {WriteError, "Error while writing to output file!"},
    {PreviouslyConverted, "Script previously converted by CScrimig %s."},
    {Replaced, "Replaced \"%s\" with \"%s\"."},
    {CreatedCall, "Created %s call for %s command."},
    {CreatedCalls, "Created %s calls for %s command."},
    {FixedObjectFill, "Fixed object fill parameter for %s command."},
    {NeedsSevenColors, "%s command must be updated to support seven color values!"},
    {FixedDefault, "Fixed default %s behavior."},
    {WarningHead, "[%d] Warning:"},
    {InfoHead, " %d :"},
    {RemovedObsolete, "Removed obselete function %s."},
};

// The four numbers after a style are x, y, width and height in dialog units. The log ends at 3 +
// 174 = 177, five units above the buttons, which end at 198 within the dialog's 201. In a Windows
// dialog the item order is also the tab order.
const TvxDialogItem kItems[] = {
    {IDCANCEL, "BUTTON", "E&xit", BS_PUSHBUTTON | WS_TABSTOP, 225, 182, 50, 16, 0},
    {IDC_CONVERT_FILES, "BUTTON", "&Convert File(s)...", BS_DEFPUSHBUTTON | WS_TABSTOP, 9, 182, 119,
     16, 0},
    {IDC_LOG, "EDIT", "",
     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 3, 3, 279,
     174, 0},
};

// DS_SETFONT makes the face name and size count. WS_EX_ACCEPTFILES lets files be dropped on the
// window, as the introduction promises.
const TvxDialogTemplate kDialog = {DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                       WS_MINIMIZEBOX,
                                   0,
                                   0,
                                   285,
                                   201,
                                   "TavixScript Conversion Utility",
                                   "MS Sans Serif",
                                   8,
                                   kItems,
                                   sizeof kItems / sizeof kItems[0],
                                   WS_EX_ACCEPTFILES | WS_EX_APPWINDOW};

const TvxDialogResource kDialogs[] = {{{IDD_CSCRIMIG_DIALOG, nullptr}, &kDialog}};

// The dialog count is written by hand, so it must grow with kDialogs; the string count follows its
// array.
const TvxModuleResources kTables = {
    kStrings, sizeof kStrings / sizeof kStrings[0], nullptr, 0, kDialogs, 1};

} // namespace

TVX_MODULE_RESOURCES(kTables)
