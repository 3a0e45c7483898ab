// cdlaunch's string table.
#include "resources.h"

#include "tvxplat/resources.h"

namespace {

// Holds the text that report_no_cdrom loads by id; the entry count follows the array, so rows can
// be added.
const TvxStringResource kStrings[] = {
    {IDS_NO_CDROM, "There was No CD-ROM  detected on this system."},
};

const TvxModuleResources kTables = {
    kStrings, sizeof kStrings / sizeof kStrings[0], nullptr, 0, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
