// scanlink's message strings, which the host shows for the result codes of its calls.
#include "tvxplat/resources.h"

namespace {

// Pairs each message with the numeric id it is looked up by. Ids rise by one from 23359 to 23383,
// and the texts line up with the result codes in two runs: codes 1 to 11 sit at code + 23358, so
// kWrongState, 6, has its text at 23364, while codes 13 to 17 sit at code + 23357, so
// kTooManyConnections, 14, has 23371. kCancelled, 12, falls between the runs and has no text. One
// fixed offset therefore does not fit the whole table, and renumbering a row would put its message
// beside the wrong code.
const TvxStringResource kStrings[] = {
    {23359, "There is not enough memory available to carry on the operation. Please increase "
            "memory and try again."},
    {23360, "Error negotiating capabilities with the twain driver."},
    {23361, "Error negotiating capabilities with the twain driver."},
    {23362, "One or more of the Twain Source Manager required files were not found."},
    {23363, "Couldn't load the Twain Source Manager (twain_32.dll). Please , make sure that it "
            "exists in the windows directory."},
    {23364, "Error in the Twain protocol resulting in a wrong state."},
    {23365, "The current application is not in session with the Twain driver."},
    {23366, "There is not enough memory to load the Twain Source Manager. Please, increase the "
            "memory and try again."},
    {23367, "The Twain driver returned an unknown error code."},
    {23368, "Communication between the application and the Twain driver has been interrupted. "
            "Please try to repeat the scenario again."},
    {23369, "No Twain driver matching the application capabilities could be found."},
    {23370, "There is not enough memory to load the Twain driver. Please, increase the memory "
            "and try again."},
    {23371, "The Twain driver has reached maximum number of connections. Please, release one "
            "or more open sessions and try again."},
    {23372, "An internal error has occured within the Twain driver. Please, try to redo the "
            "scenario again."},
    {23373, "Error negotiating capabilities with the Twain driver."},
    {23374, "Error negotiating capabilities with the Twain driver."},
    {23375, "Error negotiating capabilities with the Twain driver."},
    {23376, "The Twain driver does not support any of the application's image formats. Please, "
            "select another Twain driver."},
    {23377, "There is not enough memory or disk space to acquire the current image. Please, try "
            "either to change the parameters to arrive at a smaller image, or increase the "
            "memory or disk space."},
    {23378, "The application was not able to meet the Twain driver's memory requirement for "
            "acquiring the image."},
    {23379, "The application does not support this combination of  pixel type and  color "
            "depth. Please choose a different combination."},
    {23380, "The application could not inquire about the palette of the image from the Twain "
            "driver. Image acquiring aborted."},
    {23381, "An error occured while the application is assembling the acquired image."},
    {23382, "An error occured while the application was creating a document for the acquired "
            "image."},
    {23383, "_ENG Active scaner interfaces has been detected. Please close scnaner dialogs "
            "first."},
};

// The row count comes from the array itself, so a new message needs no second edit here. The two
// pairs of null and 0 stand for tables that this module leaves empty.
const TvxModuleResources kTables = {
    kStrings, sizeof kStrings / sizeof kStrings[0], nullptr, 0, nullptr, 0};

} // namespace

// The tables above have internal linkage, so this line is their only way out; without it no other
// code could reach the messages.
TVX_MODULE_RESOURCES(kTables)
