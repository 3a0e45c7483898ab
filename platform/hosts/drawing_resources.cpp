// The drawing host's own strings: the two style names that PDF settings load through the
// resource chain.
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {22287, "Default"},
    {22288, "Current Settings"},
};
const TvxModuleResources kTables = {kStrings, 2, nullptr, 0, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
