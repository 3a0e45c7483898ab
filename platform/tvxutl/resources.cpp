// The library's string table: the generic family names that font subsets look for (five, then
// five alternatives that this machine's font set offers) and the captions of the host's bars.
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {25232, "Times New Roman"}, {25233, "Arial"},           {25234, "Courier New"},
    {25235, "Symbol"},          {25236, "Verdana"},         {25237, "Liberation Serif"},
    {25238, "Liberation Sans"}, {25239, "Liberation Mono"}, {25240, "Standard Symbols PS"},
    {25241, "DejaVu Sans"},     {29663, "Toolbox"},         {29674, "Property Bar"},
};

const TvxModuleResources kTables = {
    kStrings, sizeof kStrings / sizeof kStrings[0], nullptr, 0, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
